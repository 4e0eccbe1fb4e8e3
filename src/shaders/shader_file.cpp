#include "shaders/shader_file.h"

#include <fstream>

namespace {

// Line ends, the DOS end-of-file byte and the other control bytes: below 0x20, or 0x7F.
bool isControlByte(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

// The length of the vertex section, or -1 when it runs to the end of the content.
std::int32_t vertexLength(std::size_t vertexStart, std::size_t fragmentMarker) {
    if (fragmentMarker == std::string_view::npos) {
        return -1;
    }
    // Both positions are at most MAX_SHADER_FILE_SIZE, so the difference fits.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(fragmentMarker) -
                                     static_cast<std::int64_t>(vertexStart));
}

std::int32_t fragmentLength(std::string_view content, std::size_t fragmentStart) {
    std::size_t end = content.size();
    // The marker ends in ']', so a final control byte always lies past fragmentStart.
    if (isControlByte(static_cast<unsigned char>(content.back()))) {
        --end;
    }
    return static_cast<std::int32_t>(end - fragmentStart);
}

} // namespace

ShaderSections findShaderSections(std::string_view content) {
    ShaderSections sections;
    if (content.size() > MAX_SHADER_FILE_SIZE) {
        return sections;
    }
    const std::size_t vertexMarker = content.find(VERTEX_MARKER);
    const std::size_t fragmentMarker = content.find(FRAGMENT_MARKER);
    if (vertexMarker != std::string_view::npos) {
        sections.vertex.present = true;
        sections.vertex.offset = vertexMarker + VERTEX_MARKER.size();
        sections.vertex.length = vertexLength(sections.vertex.offset, fragmentMarker);
    }
    if (fragmentMarker != std::string_view::npos) {
        sections.fragment.present = true;
        sections.fragment.offset = fragmentMarker + FRAGMENT_MARKER.size();
        sections.fragment.length = fragmentLength(content, sections.fragment.offset);
    }
    return sections;
}

void readWholeFile(std::string& buffer, const char* fileName) {
    std::ifstream file(fileName, std::ios::in | std::ios::binary);
    if (!file) {
        return;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size < 0 || static_cast<std::uint64_t>(size) > MAX_SHADER_FILE_SIZE) {
        return;
    }
    buffer.assign(static_cast<std::size_t>(size), '\0');
    file.seekg(0, std::ios::beg);
    file.read(buffer.data(), static_cast<std::streamsize>(size));
}

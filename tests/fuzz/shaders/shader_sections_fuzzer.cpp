// Any byte sequence as a shader file: the sections found must lie inside the content, start right
// after the first occurrence of their marker, and end where the driver will stop reading.
#include "shaders/shader_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkSection(std::string_view content, std::string_view marker, const ShaderSection& section,
                  std::size_t expectedEnd) {
    const std::size_t first = content.find(marker);
    require(section.present == (first != std::string_view::npos));
    if (!section.present) {
        return;
    }
    require(section.offset == first + marker.size());
    require(section.offset <= content.size());
    // A negative length reads up to the terminating zero, the end of the content.
    const std::size_t end = section.length < 0
                                ? content.size()
                                : section.offset + static_cast<std::size_t>(section.length);
    require(end == expectedEnd);
    require(end <= content.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    const ShaderSections sections = findShaderSections(content);

    const std::size_t fragmentMarker = content.find(FRAGMENT_MARKER);
    const std::size_t vertexStart = content.find(VERTEX_MARKER) + VERTEX_MARKER.size();
    // The vertex section stops at "[frag]" only when that comes after it.
    const std::size_t vertexEnd =
        fragmentMarker != std::string::npos && fragmentMarker >= vertexStart ? fragmentMarker
                                                                             : content.size();
    checkSection(content, VERTEX_MARKER, sections.vertex, vertexEnd);

    // A final control byte (line feed, carriage return, DOS end of file, ...) is not shader text.
    const auto last = size > 0 ? static_cast<unsigned char>(content.back()) : 'x';
    const bool finalControlByte = last < 0x20 || last == 0x7F;
    checkSection(content, FRAGMENT_MARKER, sections.fragment, size - (finalControlByte ? 1 : 0));
    return 0;
}

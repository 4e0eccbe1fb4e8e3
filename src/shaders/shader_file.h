#pragma once
// A shader file holds a vertex shader and a fragment shader, each after its marker: "[vert]" and
// "[frag]". Bytes before the first marker are ignored. The sections are handed to the driver as a
// start and a signed length, where a negative length means "up to the terminating zero", which is
// the zero byte that follows the file content in memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr std::string_view VERTEX_MARKER = "[vert]";
constexpr std::string_view FRAGMENT_MARKER = "[frag]";

// Section lengths travel as GLint, so longer content cannot be described.
constexpr std::size_t MAX_SHADER_FILE_SIZE = INT32_MAX;

struct ShaderSection {
    bool present = false;    // the section's marker occurs in the file
    std::size_t offset = 0;  // first byte of the section: the byte right after the marker
    std::int32_t length = 0; // bytes from offset; negative: up to the end of the content
};

struct ShaderSections {
    ShaderSection vertex;
    ShaderSection fragment;
};

// Finds both sections in a file's content. Only the first occurrence of each marker counts, and
// the two are searched independently.
// - The vertex section runs up to the first "[frag]"; when that is missing or comes earlier, its
//   length is negative, so the section runs to the end of the content.
// - The fragment section runs to the end of the content, less a final control byte (below 0x20,
//   or 0x7F): the line feed or carriage return that ends the file, or the end-of-file byte (0x1A)
//   that DOS editors add after the last line break, is not shader text. Any other final byte
//   (the closing brace of a file without a last line break) stays in the section.
// Content longer than MAX_SHADER_FILE_SIZE has no sections.
ShaderSections findShaderSections(std::string_view content);

// Replaces buffer with the whole file, byte for byte (no line-end translation). Leaves buffer
// untouched when the file cannot be opened, its size cannot be found, or it is longer than
// MAX_SHADER_FILE_SIZE. A read that comes up short leaves the rest of the buffer zero.
void readWholeFile(std::string& buffer, const char* fileName);

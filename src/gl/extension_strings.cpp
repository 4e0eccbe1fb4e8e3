/*
 * Searches one extension string per call for ExtensionStrings::supports.
 */
#include "gl/extension_strings.h"

#include <cstring>

bool extensionStringContains(const char* extensions, const char* name) {
    // Null checks come first: strstr needs valid strings.
    return extensions && name && std::strstr(extensions, name) != nullptr;
}

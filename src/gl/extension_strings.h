#pragma once
// Which extensions the driver offers, from its OpenGL and WGL extension strings.

// True when `name` occurs anywhere in `extensions`. This is a plain substring test, not a match
// of whole space-separated names, so "GL_EXT_texture" is also found in "GL_EXT_texture3D". A
// missing (null) string contains nothing.
bool extensionStringContains(const char* extensions, const char* name);

// The two extension strings, each kept from the first time the driver gives it. The strings
// belong to the driver and are never copied or freed; a string the driver did not give is asked
// for again on the next test.
class ExtensionStrings {
public:
    // readGlString, readWglString: const char*() giving the driver's string, or null. Both strings
    // are fetched before the test, so the same calls are made whatever `name` is.
    template <typename ReadGlString, typename ReadWglString>
    bool supports(const char* name, ReadGlString&& readGlString, ReadWglString&& readWglString) {
        if (!glExtensions_) {
            glExtensions_ = readGlString();
        }
        if (!wglExtensions_) {
            wglExtensions_ = readWglString();
        }
        return extensionStringContains(glExtensions_, name) ||
               extensionStringContains(wglExtensions_, name);
    }

private:
    const char* glExtensions_ = nullptr;
    const char* wglExtensions_ = nullptr;
};

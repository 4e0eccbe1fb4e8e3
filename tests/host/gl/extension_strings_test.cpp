#include "gl/extension_strings.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* MESA_GL = "GL_ARB_multisample GL_EXT_abgr GL_EXT_texture3D "
                                "GL_EXT_texture_filter_anisotropic GL_ARB_vertex_buffer_object";
constexpr const char* MESA_WGL = "WGL_ARB_extensions_string WGL_ARB_pixel_format "
                                 "WGL_ARB_multisample WGL_EXT_swap_control";

TEST(ExtensionStringContains, IsAPlainSubstringSearch) {
    EXPECT_TRUE(extensionStringContains(MESA_GL, "GL_EXT_texture_filter_anisotropic"));
    EXPECT_TRUE(extensionStringContains(MESA_GL, "GL_ARB_multisample"));          // first name
    EXPECT_TRUE(extensionStringContains(MESA_GL, "GL_ARB_vertex_buffer_object")); // last name
    // Not whole names: a prefix of a listed name is found too.
    EXPECT_TRUE(extensionStringContains(MESA_GL, "GL_EXT_texture"));
    EXPECT_TRUE(extensionStringContains(MESA_GL, "abgr GL_EXT"));
    EXPECT_FALSE(extensionStringContains(MESA_GL, "GL_EXT_texture_compression_s3tc"));
    EXPECT_FALSE(extensionStringContains(MESA_GL, "gl_ext_abgr")); // case matters
}

TEST(ExtensionStringContains, AMissingStringContainsNothing) {
    EXPECT_FALSE(extensionStringContains(nullptr, "GL_EXT_abgr"));
    EXPECT_FALSE(extensionStringContains("", "GL_EXT_abgr"));
}

// A driver's string source that counts how often it was asked.
struct StringSource {
    const char* answer;
    int asked = 0;
    const char* operator()() {
        ++asked;
        return answer;
    }
};

class ExtensionStringsTest : public ::testing::Test {
protected:
    bool supports(const char* name) {
        // NOTE: the sources are named first: clang-format 14 and 19 break a call with two lambda
        // arguments differently, and the style check has to pass under either.
        auto glSource = [this] { return gl(); };
        auto wglSource = [this] { return wgl(); };
        return strings.supports(name, glSource, wglSource);
    }

    ExtensionStrings strings;
    StringSource gl{MESA_GL};
    StringSource wgl{MESA_WGL};
};

TEST_F(ExtensionStringsTest, NameIsLookedForInBothStrings) {
    EXPECT_TRUE(supports("GL_EXT_texture_filter_anisotropic"));
    EXPECT_TRUE(supports("WGL_EXT_swap_control"));
    EXPECT_FALSE(supports("GL_NV_fence"));
}

TEST_F(ExtensionStringsTest, StringsAreFetchedOnceAndKept) {
    supports("GL_EXT_abgr");
    supports("WGL_ARB_pixel_format");
    supports("GL_NV_fence");
    EXPECT_EQ(gl.asked, 1);
    EXPECT_EQ(wgl.asked, 1);
}

TEST_F(ExtensionStringsTest, AMissingWglStringIsAskedForAgainAndStillSearchesTheOther) {
    wgl.answer = nullptr;
    EXPECT_TRUE(supports("GL_EXT_abgr"));
    EXPECT_FALSE(supports("WGL_EXT_swap_control"));
    EXPECT_EQ(wgl.asked, 2);

    wgl.answer = MESA_WGL; // the function is there now
    EXPECT_TRUE(supports("WGL_EXT_swap_control"));
    EXPECT_TRUE(supports("WGL_ARB_multisample"));
    EXPECT_EQ(wgl.asked, 3);
    EXPECT_EQ(gl.asked, 1);
}

TEST_F(ExtensionStringsTest, WithoutBothStringsNothingIsSupported) {
    gl.answer = nullptr;
    wgl.answer = nullptr;
    EXPECT_FALSE(supports("GL_EXT_texture_filter_anisotropic"));
    EXPECT_FALSE(supports("WGL_EXT_swap_control"));
}

} // namespace

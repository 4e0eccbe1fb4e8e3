#include "gl_test_context.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

// The fixture every GL test stands on: a hidden window whose back buffer can be drawn and read.
TEST(GlTestContext, HiddenWindowBackBufferReadsBack) {
    GlTestContext context(64, 32);
    ASSERT_TRUE(context.ready());
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 8, 8); // bottom-left corner in GL terms
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    const Rgba8 topLeft = readBackPixel(context, 0, 0);
    const Rgba8 bottomLeft = readBackPixel(context, 0, 31);
    EXPECT_EQ(topLeft.r, 255);
    EXPECT_EQ(topLeft.b, 0);
    EXPECT_EQ(bottomLeft.r, 0);
    EXPECT_EQ(bottomLeft.b, 255);
}

} // namespace

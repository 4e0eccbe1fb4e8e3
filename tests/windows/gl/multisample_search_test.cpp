/*
 * Checks the search for a multisample pixel format, which works on a hidden window of its own and
 * gives a format index, or 0 with a sample count of 1 when there is none. Some tests replace or
 * hide the driver's wglChoosePixelFormatARB through a LookupStandIn, run the search, and compare
 * the index, demoState.msaaSamples and the lookups made. The list chooseRequests is shared, so it
 * is cleared before a search whose requests are examined. The last tests drive the hidden window's
 * own functions directly.
 */
#include "gl/win32/WGL_ARB_multisample.h"

#include "gl_test_context.h"
#include "scene/demo_state.h"
#include "test_window.h"
#include "wgl_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tokens of the WGL pixel format and multisample extensions, which the Windows SDK's own headers
// do not define.
constexpr int WGL_ACCELERATION = 0x2003;
constexpr int WGL_FULL_ACCELERATION = 0x2027;
constexpr int WGL_DOUBLE_BUFFER = 0x2011;
constexpr int WGL_SAMPLE_BUFFERS = 0x2041;
constexpr int WGL_SAMPLES = 0x2042;

// After every search, found or not: no hidden window or class, no current context, and the
// hidden window's quit message consumed.
void expectNothingLeftBehind() {
    EXPECT_FALSE(dummyWindowExists());
    EXPECT_FALSE(dummyWindowClassRegistered());
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_FALSE(quitMessagePending());
}

// Written by countingWindowProc, which has no object of its own to count in.
int messagesSeen = 0;

LRESULT CALLBACK countingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        ++messagesSeen;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(MultisampleSearch, FoundFormatHasTheRecordedSamplesAndNothingIsLeftBehind) {
    // The main window already exists during the search; its queued messages are dispatched.
    TestWindow mainWindow(0, 0, 320, 240, WS_OVERLAPPEDWINDOW, countingWindowProc);
    // Posted rather than sent: a sent message would reach the window procedure at once and prove
    // nothing about the search's message loop.
    PostMessageA(mainWindow.handle(), WM_APP, 0, 0);

    // Neither "none" nor a real index, so a search that left its output unset would not pass for
    // one that found nothing.
    int pixelFormat = -1;
    findMultisamplePixelFormat(pixelFormat);
    expectNothingLeftBehind();
    EXPECT_EQ(messagesSeen, 1);

    GlTestContext context; // asking about a format needs a current context
    ASSERT_TRUE(context.ready());
    // A display without multisample formats is a valid outcome; then only the fallback count can
    // be checked.
    if (pixelFormat == 0) {
        EXPECT_EQ(demoState.msaaSamples, 1);
        return;
    }
    EXPECT_EQ(pixelFormatAttribute(context.deviceContext(), pixelFormat, WGL_SAMPLES),
              demoState.msaaSamples);
    EXPECT_EQ(pixelFormatAttribute(context.deviceContext(), pixelFormat, WGL_SAMPLE_BUFFERS), 1);
    EXPECT_EQ(pixelFormatAttribute(context.deviceContext(), pixelFormat, WGL_ACCELERATION),
              WGL_FULL_ACCELERATION);
    EXPECT_EQ(pixelFormatAttribute(context.deviceContext(), pixelFormat, WGL_DOUBLE_BUFFER), 1);
}

TEST(MultisampleSearch, DriverIsAskedOnTheHiddenWindowFromSixteenSamplesDown) {
    LookupStandIn lookup;
    lookup.replace("wglChoosePixelFormatARB", asProc(recordingChoosePixelFormat));
    chooseRequests.clear();
    int pixelFormat = 0;
    findMultisamplePixelFormat(pixelFormat);
    expectNothingLeftBehind();

    ASSERT_FALSE(chooseRequests.empty());
    EXPECT_EQ(lookup.lookups("wglChoosePixelFormatARB"), 1);
    const std::vector<int> all = {16, 8, 4, 2, 1};
    // The search stops at the first count the driver accepts, so the requests are a prefix of the
    // full list: a driver that accepts 4 has been asked for 16, 8 and 4.
    const std::vector<int> expected(all.begin(), all.begin() + chooseRequests.size());
    EXPECT_EQ(samplesRequested(), expected);
    for (const ChooseRequest& request : chooseRequests) {
        EXPECT_EQ(request.windowClass, "DummyGLWindowClass");
        EXPECT_FALSE(request.windowVisible);
        EXPECT_TRUE(request.onCurrentContext);
        EXPECT_TRUE(request.noFloatList);
        EXPECT_EQ(request.maxFormats, 1u);
        EXPECT_EQ(request.attributes.size(), 20u);
    }
    // Every request but the last was refused; the last gave the result.
    for (size_t i = 0; i + 1 < chooseRequests.size(); ++i) {
        // A refusal has two forms: a FALSE return, or TRUE with a format count of 0.
        EXPECT_FALSE(chooseRequests[i].result == TRUE && chooseRequests[i].count != 0);
    }
    const ChooseRequest& last = chooseRequests.back();
    if (last.result == TRUE && last.count != 0) {
        EXPECT_EQ(pixelFormat, last.format);
        EXPECT_EQ(demoState.msaaSamples, samplesRequested().back());
    } else {
        // The list ran out without a hit, so all five counts were asked for.
        EXPECT_EQ(chooseRequests.size(), 5u);
        EXPECT_EQ(pixelFormat, 0);
        EXPECT_EQ(demoState.msaaSamples, 1);
    }
}

TEST(MultisampleSearch, DriverWithoutMultisampleFormatsGivesNoneAfterFiveRequests) {
    LookupStandIn lookup;
    lookup.replace("wglChoosePixelFormatARB", asProc(refusingChoosePixelFormat));
    chooseRequests.clear();
    int pixelFormat = -1;
    // The search never records 0, so the 1 expected below must have been written by it.
    demoState.msaaSamples = 0;
    findMultisamplePixelFormat(pixelFormat);
    EXPECT_EQ(pixelFormat, 0);
    EXPECT_EQ(demoState.msaaSamples, 1);
    EXPECT_EQ(samplesRequested(), (std::vector<int>{16, 8, 4, 2, 1}));
    expectNothingLeftBehind();
}

TEST(MultisampleSearch, DriverWithoutChoosePixelFormatIsReportedAndTheSearchGoesOn) {
    LookupStandIn lookup;
    lookup.hide("wglChoosePixelFormatARB");
    int pixelFormat = -1;
    // The failed check reports to stderr, so the capture has to start before the search and end
    // right after it.
    testing::internal::CaptureStderr();
    findMultisamplePixelFormat(pixelFormat);
    const std::string report = testing::internal::GetCapturedStderr();
    // Still running: the failed check did not end the process.
    EXPECT_NE(report.find("WGL_ARB_multisample: check failed: pfnChoosePixelFormatARB != 0"),
              std::string::npos)
        << report;
    EXPECT_EQ(pixelFormat, 0);
    EXPECT_EQ(demoState.msaaSamples, 1);
    EXPECT_EQ(pfnChoosePixelFormatARB, nullptr);
    EXPECT_EQ(lookup.lookups("wglChoosePixelFormatARB"), 1); // not asked for every sample count
    expectNothingLeftBehind();
}

TEST(MultisampleSearch, HiddenWindowThatCannotBeMadeSkipsTheSearch) {
    // The class name is taken, so the hidden window's class cannot be registered.
    WNDCLASSEXA taken = {};
    taken.cbSize = sizeof taken;
    taken.lpfnWndProc = DefWindowProcA;
    taken.hInstance = GetModuleHandleA(nullptr);
    taken.lpszClassName = "DummyGLWindowClass";
    ASSERT_NE(RegisterClassExA(&taken), 0);

    LookupStandIn lookup;
    int pixelFormat = -1;
    findMultisamplePixelFormat(pixelFormat);
    EXPECT_EQ(pixelFormat, 0);
    EXPECT_EQ(demoState.msaaSamples, 1);
    // The search gives up before it asks for the driver's function, because a lookup needs the
    // hidden window's context.
    EXPECT_EQ(lookup.lookups("wglChoosePixelFormatARB"), 0);
    expectNothingLeftBehind(); // the class is unregistered in every case
}

TEST(MultisampleSearch, QuitFromAHiddenWindowThatFailedCreationIsNotLeftForTheMainLoop) {
    // What the system does when the window procedure fails WM_CREATE: the window is destroyed
    // before CreateWindowExA returns, so no handle was ever recorded.
    dummyWindowProc(nullptr, WM_DESTROY, 0, 0);
    // The message has to be there first; otherwise its absence after destroyDummyWindow would
    // prove nothing.
    ASSERT_TRUE(quitMessagePending());
    destroyDummyWindow();
    EXPECT_FALSE(quitMessagePending());
}

TEST(MultisampleSearch, HiddenWindowCarriesACurrentContextAndIsReleasedOnce) {
    ASSERT_TRUE(createDummyWindow());
    const HDC deviceContext = wglGetCurrentDC();
    ASSERT_NE(wglGetCurrentContext(), nullptr);
    // The window is reached through the current device context, so the comparison with
    // findDummyWindow shows that the context really draws to the hidden window.
    const HWND window = WindowFromDC(deviceContext);
    EXPECT_EQ(window, findDummyWindow());
    EXPECT_EQ(GetWindowTextLengthA(window), 0);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)) & WS_OVERLAPPEDWINDOW,
              static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
    // With CS_OWNDC a window keeps one private device context for its whole life, instead of
    // borrowing one from the shared pool.
    EXPECT_EQ(GetClassLongPtrA(window, GCL_STYLE) & CS_OWNDC, static_cast<ULONG_PTR>(CS_OWNDC));
    PIXELFORMATDESCRIPTOR format = {};
    ASSERT_NE(
        DescribePixelFormat(deviceContext, GetPixelFormat(deviceContext), sizeof format, &format),
        0);
    EXPECT_EQ(format.dwFlags & 0x24, 0x24u); // drawn to a window with OpenGL
    EXPECT_GE(format.cDepthBits, 16);

    destroyDummyWindow();
    expectNothingLeftBehind();
    destroyDummyWindow(); // again, with nothing left to release
    expectNothingLeftBehind();
}

} // namespace

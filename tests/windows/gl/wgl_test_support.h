#pragma once
// What the multisample and rendering-context tests share: stand-ins for wglChoosePixelFormatARB
// that record what they were asked, and queries of what a search or a context left behind. The
// stand-ins take their place through the entry-point lookup stand-in.

#include "entry_point_stand_in.h"

#include <windows.h>

#include <string>
#include <vector>

// A hidden window whose class has no device context of its own. Its device contexts come from the
// system's cache, so one that was released no longer belongs to the window (WindowFromDC gives
// null), which makes a ReleaseDC visible. The real main window owns its DC, where ReleaseDC
// changes nothing that could be seen.
class CommonDcWindow {
public:
    CommonDcWindow();
    ~CommonDcWindow();
    CommonDcWindow(const CommonDcWindow&) = delete;
    CommonDcWindow& operator=(const CommonDcWindow&) = delete;

    HWND handle() const { return window_; }

private:
    HWND window_ = nullptr;
};

// One call of a wglChoosePixelFormatARB stand-in, with the circumstances it was made in.
struct ChooseRequest {
    std::vector<int> attributes; // up to and including the terminating 0, 0
    bool noFloatList = false;
    UINT maxFormats = 0;
    std::string windowClass; // of the window the device context belongs to
    bool windowVisible = true;
    bool onCurrentContext = false; // a context is current on that same device context
    BOOL result = FALSE;
    int format = 0;
    UINT count = 0;
};

extern std::vector<ChooseRequest> chooseRequests;

// Records the request and passes it to the driver's wglChoosePixelFormatARB.
BOOL WINAPI recordingChoosePixelFormat(HDC deviceContext, const int* integerAttributes,
                                       const FLOAT* floatAttributes, UINT maxFormats, int* formats,
                                       UINT* formatCount);

// Records the request and refuses it, like a driver without multisample formats.
BOOL WINAPI refusingChoosePixelFormat(HDC deviceContext, const int* integerAttributes,
                                      const FLOAT* floatAttributes, UINT maxFormats, int* formats,
                                      UINT* formatCount);

// The WGL_SAMPLES_ARB value of each request, in order.
std::vector<int> samplesRequested();

// A quit message waits in this thread's queue.
bool quitMessagePending();

// This process's window of class "DummyGLWindowClass", or null; whether there is one; whether the
// class is registered for this module.
HWND findDummyWindow();
bool dummyWindowExists();
bool dummyWindowClassRegistered();

// What the driver answers when asked for a pixel format with a multisample buffer of 2 samples or
// more for the demo's request (a window's double-buffered 24-bit colour, 8-bit alpha, 24-bit
// depth, 8-bit stencil, fully accelerated), asked of wglChoosePixelFormatARB on a context of its
// own: what the display offers, since an X server may have no multisampled GLX configuration at
// all. Only an answer counts as one: when the question cannot be put or the call fails, `failure`
// says what failed.
struct MultisampleOffer {
    std::string failure;  // empty when the driver answered
    bool offered = false; // the driver named a format
};
MultisampleOffer driverMultisampleOffer();

// Attribute `attribute` of pixel format `format`, asked with wglGetPixelFormatAttribivARB on
// `deviceContext`, whose context must be current; -1 when it cannot be asked.
int pixelFormatAttribute(HDC deviceContext, int format, int attribute);

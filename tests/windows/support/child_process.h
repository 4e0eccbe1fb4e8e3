#pragma once
// Runs a child process and answers the message box it shows. A Win32 message box is a dialog
// (class "#32770") whose text is the static control with id 0xFFFF; the dialog is found among the
// child's windows, read, and confirmed with OK. What the child writes to its standard output and
// error streams is kept for the test to show.

#include <windows.h>

#include <string>

struct ChildOutcome {
    bool started = false;
    bool finished = false; // exited before the time limit (otherwise it was terminated)
    DWORD exitCode = 0;
    bool sawMessageBox = false;
    std::string messageBoxCaption;
    std::string messageBoxText;
    HWND messageBoxOwner = nullptr; // the dialog's owner window; null for a box without owner
    std::string output;             // standard output and error, interleaved as written
};

ChildOutcome runChildAnsweringMessageBox(const std::string& commandLine, DWORD timeoutMs,
                                         const char* workingDirectory = nullptr);

// Runs this same test program with only the named test, also when it is disabled: the usual way to
// give a test a child process of its own.
ChildOutcome runThisProgramTest(const std::string& testName, DWORD timeoutMs);

// The first message-box dialog of process `processId`, or null.
HWND findMessageBoxOf(DWORD processId);

// The text of message box `box`, however long: a start-up box may hold many thousands of
// characters.
std::string messageBoxText(HWND box);

#include "child_process.h"

#include <vector>

namespace {

struct Search {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK findDialog(HWND window, LPARAM parameter) {
    Search* search = reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    if (owner == search->processId && lstrcmpA(className, "#32770") == 0 &&
        GetDlgItem(window, 0xFFFF) != nullptr) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

std::string windowText(HWND window) {
    const int length = GetWindowTextLengthA(window);
    std::vector<char> text(static_cast<size_t>(length) + 2, '\0');
    GetWindowTextA(window, text.data(), length + 1);
    return text.data();
}

} // namespace

HWND findMessageBoxOf(DWORD processId) {
    Search search = {processId, nullptr};
    EnumWindows(findDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

ChildOutcome runChildAnsweringMessageBox(const std::string& commandLine, DWORD timeoutMs,
                                         const char* workingDirectory) {
    ChildOutcome outcome;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::vector<char> command(commandLine.begin(), commandLine.end());
    command.push_back('\0');
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workingDirectory, &startup, &process)) {
        return outcome;
    }
    outcome.started = true;
    const DWORD start = GetTickCount();
    for (;;) {
        if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0) {
            outcome.finished = true;
            break;
        }
        if (!outcome.sawMessageBox) {
            if (HWND box = findMessageBoxOf(process.dwProcessId)) {
                outcome.sawMessageBox = true;
                outcome.messageBoxCaption = windowText(box);
                char text[4096] = {};
                GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
                outcome.messageBoxText = text;
                outcome.messageBoxOwner = GetWindow(box, GW_OWNER);
                PostMessageA(box, WM_COMMAND, IDOK, 0);
            }
        }
        if (GetTickCount() - start > timeoutMs) {
            TerminateProcess(process.hProcess, 255);
            WaitForSingleObject(process.hProcess, 5000);
            break;
        }
    }
    GetExitCodeProcess(process.hProcess, &outcome.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return outcome;
}

ChildOutcome runThisProgramTest(const std::string& testName, DWORD timeoutMs) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string commandLine = std::string("\"") + path + "\" --gtest_filter=" + testName +
                                    " --gtest_also_run_disabled_tests";
    return runChildAnsweringMessageBox(commandLine, timeoutMs);
}

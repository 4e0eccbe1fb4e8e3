#include "child_process.h"

#include <vector>

namespace {

// NOTE: Wine starts its debugger on a crash whatever the error mode says, and on the virtual
// display the debugger's crash dialog waits for ever. A test program that runs itself as a child
// (this file is linked into every such program) ends a crashed process at once instead, with the
// exception code as its exit code, which the parent then reports.
LONG WINAPI endCrashedProcess(EXCEPTION_POINTERS*) {
    return EXCEPTION_EXECUTE_HANDLER;
}
const LPTOP_LEVEL_EXCEPTION_FILTER previousCrashFilter =
    SetUnhandledExceptionFilter(endCrashedProcess);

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

// A temporary file the child inherits as its standard output and error; its content is read and
// the file deleted when the object goes.
class OutputFile {
public:
    OutputFile() {
        char directory[MAX_PATH] = {};
        if (!GetTempPathA(MAX_PATH, directory) || !GetTempFileNameA(directory, "vto", 0, path_)) {
            return;
        }
        SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
        handle_ = CreateFileA(path_, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) {
            handle_ = nullptr;
        }
    }
    ~OutputFile() {
        close();
        if (path_[0]) {
            DeleteFileA(path_);
        }
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    HANDLE handle() const { return handle_; }

    // Everything written so far; the file is closed first.
    std::string read() {
        close();
        std::string content;
        const HANDLE file = CreateFileA(path_, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return content;
        }
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            content.append(buffer, got);
        }
        CloseHandle(file);
        return content;
    }

private:
    void close() {
        if (handle_) {
            CloseHandle(handle_);
            handle_ = nullptr;
        }
    }

    char path_[MAX_PATH] = {};
    HANDLE handle_ = nullptr;
};

std::string windowText(HWND window) {
    const int length = GetWindowTextLengthA(window);
    std::vector<char> text(static_cast<size_t>(length) + 2, '\0');
    GetWindowTextA(window, text.data(), length + 1);
    return text.data();
}

} // namespace

std::string messageBoxText(HWND box) {
    const HWND item = GetDlgItem(box, 0xFFFF);
    const LRESULT length = item != nullptr ? SendMessageA(item, WM_GETTEXTLENGTH, 0, 0) : 0;
    std::vector<char> text(static_cast<size_t>(length) + 2, '\0');
    GetDlgItemTextA(box, 0xFFFF, text.data(), static_cast<int>(text.size()));
    return text.data();
}

HWND findMessageBoxOf(DWORD processId) {
    Search search = {processId, nullptr};
    EnumWindows(findDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

ChildOutcome runChildAnsweringMessageBox(const std::string& commandLine, DWORD timeoutMs,
                                         const char* workingDirectory) {
    ChildOutcome outcome;
    OutputFile output;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (output.handle()) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output.handle();
        startup.hStdError = output.handle();
    }
    PROCESS_INFORMATION process = {};
    std::vector<char> command(commandLine.begin(), commandLine.end());
    command.push_back('\0');
    // GoogleTest read the runner's file of a run cut short when this program's tests started; a
    // child of this program that is a GoogleTest program too would make and remove the same
    // file, and the runner could no longer see this program's run cut short. The child's own
    // exit code speaks for it.
    SetEnvironmentVariableA("TEST_PREMATURE_EXIT_FILE", nullptr);
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, output.handle() != nullptr, 0,
                        nullptr, workingDirectory, &startup, &process)) {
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
                outcome.messageBoxText = messageBoxText(box);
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
    outcome.output = output.read();
    return outcome;
}

ChildOutcome runThisProgramTest(const std::string& testName, DWORD timeoutMs) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string commandLine = std::string("\"") + path + "\" --gtest_filter=" + testName +
                                    " --gtest_also_run_disabled_tests";
    return runChildAnsweringMessageBox(commandLine, timeoutMs);
}

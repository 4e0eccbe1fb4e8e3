// wine-launch.exe: runs the command line that follows its own name as a child process, waits for
// it, and writes the child's exit code to the file that VANTOREL_EXIT_CODE_FILE names (a Windows
// path), for the Wine runner. The code in the file is the child's own, whatever becomes of this
// process afterwards: Wine's server may kill it a moment after its last thread has ended, and the
// runner then still knows how the test program ended.
#include <windows.h>

#include <cstring>
#include <cwchar>

namespace {

const wchar_t codeFileVariable[] = L"VANTOREL_EXIT_CODE_FILE";

// Exit codes of our own, for what goes wrong before the child has ended; none is written to the
// file, so the runner never takes them for the child's.
constexpr UINT usageFailure = 120;
constexpr UINT startFailure = 121;
constexpr UINT waitFailure = 122;

// Everything after the program's own name in a command line. The name follows the rule Windows
// documents for it: inside quotes up to the closing quote, otherwise up to the first blank, with
// no escapes.
const wchar_t* afterProgramName(const wchar_t* commandLine) {
    const wchar_t* p = commandLine;
    if (*p == L'"') {
        ++p;
        while (*p != L'\0' && *p != L'"')
            ++p;
        if (*p == L'"')
            ++p;
    } else {
        while (*p != L'\0' && *p != L' ' && *p != L'\t')
            ++p;
    }
    while (*p == L' ' || *p == L'\t')
        ++p;
    return p;
}

void say(const char* text) {
    HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    DWORD written = 0;
    if (errors != nullptr && errors != INVALID_HANDLE_VALUE)
        WriteFile(errors, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

// The child gets our standard handles; they must be inheritable for that.
HANDLE inheritable(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
        SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    return handle;
}

bool writeCode(const wchar_t* path, DWORD code) {
    char digits[16];
    int start = sizeof digits - 1;
    digits[start] = '\n';
    do {
        digits[--start] = static_cast<char>('0' + code % 10);
        code /= 10;
    } while (code != 0);
    const char* bytes = digits + start;
    int length = static_cast<int>(sizeof digits) - start;
    HANDLE file =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool whole = WriteFile(file, bytes, static_cast<DWORD>(length), &written, nullptr) &&
                 written == static_cast<DWORD>(length) && FlushFileBuffers(file);
    return CloseHandle(file) && whole;
}

} // namespace

int main() {
    wchar_t codeFile[MAX_PATH];
    DWORD pathLength = GetEnvironmentVariableW(codeFileVariable, codeFile, MAX_PATH);
    if (pathLength == 0 || pathLength >= MAX_PATH) {
        say("wine-launch: VANTOREL_EXIT_CODE_FILE names no file\n");
        return usageFailure;
    }
    // The child's environment is ours without the runner's word to us.
    SetEnvironmentVariableW(codeFileVariable, nullptr);

    // CreateProcessW may write into the command line it is given, so it gets a copy.
    const wchar_t* rest = afterProgramName(GetCommandLineW());
    size_t restLength = std::wcslen(rest);
    if (restLength == 0) {
        say("wine-launch: no program to run\n");
        return usageFailure;
    }
    HANDLE heap = GetProcessHeap();
    auto* commandLine =
        static_cast<wchar_t*>(HeapAlloc(heap, 0, (restLength + 1) * sizeof(wchar_t)));
    if (commandLine == nullptr) {
        say("wine-launch: out of memory\n");
        return startFailure;
    }
    std::wmemcpy(commandLine, rest, restLength + 1);

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritable(STD_INPUT_HANDLE);
    startup.hStdOutput = inheritable(STD_OUTPUT_HANDLE);
    startup.hStdError = inheritable(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child = {};
    BOOL started = CreateProcessW(nullptr, commandLine, nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                  &startup, &child);
    HeapFree(heap, 0, commandLine);
    if (!started) {
        say("wine-launch: could not start the program\n");
        return startFailure;
    }
    CloseHandle(child.hThread);

    DWORD code = 0;
    bool ended = WaitForSingleObject(child.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                 GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hProcess);
    if (!ended) {
        say("wine-launch: could not wait for the program's end\n");
        return waitFailure;
    }
    if (!writeCode(codeFile, code)) {
        say("wine-launch: could not write the program's exit code\n");
        return waitFailure;
    }
    return static_cast<int>(code);
}

/*
 * Makes one directory per object and remembers each file that write() is given, because
 * RemoveDirectoryA removes only an empty directory and the destructor must delete those files
 * first.
 */
#include "temp_directory.h"

#include <windows.h>

#include <fstream>

TempDirectory::TempDirectory() {
    char base[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(sizeof base, base);
    // GetTempPathA returns 0 on failure and the size it needs when the buffer is too small; either
    // way directory_ stays empty and ready() false.
    if (length == 0 || length > MAX_PATH) {
        return;
    }
    // The process id keeps tests that run side by side apart; the sequence number keeps apart two
    // directories of one process.
    static unsigned sequence = 0;
    const std::string candidate = std::string(base) + "vantorel-test-" +
                                  std::to_string(GetCurrentProcessId()) + "-" +
                                  std::to_string(++sequence);
    // Creation fails when the name exists, so the object never adopts, and later removes, a
    // directory it did not make.
    if (CreateDirectoryA(candidate.c_str(), nullptr)) {
        directory_ = candidate;
    }
}

TempDirectory::~TempDirectory() {
    for (const std::string& file : files_) {
        DeleteFileA(file.c_str());
    }
    if (!directory_.empty()) {
        RemoveDirectoryA(directory_.c_str());
    }
}

std::string TempDirectory::path(const std::string& name) const {
    return directory_ + "\\" + name;
}

std::string TempDirectory::write(const std::string& name, const std::string& bytes) {
    const std::string file = path(name);
    std::ofstream(file, std::ios::binary) << bytes;
    files_.push_back(file);
    return file;
}

std::string TempDirectory::write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return write(name, std::string(bytes.begin(), bytes.end()));
}

#pragma once
// A directory of its own under the user's temporary directory, removed with everything written
// into it when the object goes.

#include <cstdint>
#include <string>
#include <vector>

class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    bool ready() const { return !directory_.empty(); }
    // The full path of name inside the directory; the file need not exist.
    std::string path(const std::string& name) const;
    // Writes bytes, untranslated, to name and returns its full path.
    std::string write(const std::string& name, const std::string& bytes);
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes);
    // The directory itself.
    const std::string& directory() const { return directory_; }

private:
    std::string directory_;
    std::vector<std::string> files_;
};

#pragma once
// A fresh temporary folder for one test, removed again afterwards.

#include <filesystem>
#include <string>

namespace vasq::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes raw bytes to a file relative to the folder, creating sub-folders.
    std::filesystem::path Write(const std::string& relative, const std::string& bytes) const;
    // Reads a file relative to the folder as raw bytes; empty when missing.
    std::string Read(const std::string& relative) const;

private:
    std::filesystem::path path_;
};

}  // namespace vasq::test

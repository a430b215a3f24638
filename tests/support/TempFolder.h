#pragma once
// A fresh temporary folder for one test, removed with everything in it afterwards.

#include <filesystem>
#include <string>

namespace Quorvane::Tests {

class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    // Writes a file below the folder (making its folders) and returns its full path.
    std::string Write(const std::string& relativePath, const std::string& content) const;

private:
    std::filesystem::path mPath;
};

}  // namespace Quorvane::Tests

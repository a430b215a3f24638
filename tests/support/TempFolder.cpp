/*
 * Makes a uniquely named folder under the system's temporary directory, writes files into it on
 * request and deletes it on destruction.
 */
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <vector>

namespace Quorvane::Tests {

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) != nullptr)
    {
        mPath = buffer.data();
    }
}

TempFolder::~TempFolder()
{
    if (!mPath.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
}

std::string TempFolder::Write(const std::string& relativePath, const std::string& content) const
{
    const std::filesystem::path file = mPath / relativePath;
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream is closed at the end of this statement, so the content is flushed before
    // the path is returned.
    std::ofstream(file, std::ios::binary) << content;
    return file.string();
}

}  // namespace Quorvane::Tests

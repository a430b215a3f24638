/*
 * Runs the openssl command line tool once to write a key and a certificate into a new folder, and
 * reports through IsValid() whether that worked.
 */
#include "tests/support/TestCertificate.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace Quorvane::Tests {

TestCertificate::TestCertificate()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-cert-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
    {
        // mValid is still false and mFolder empty, so the destructor has nothing to remove.
        return;
    }
    mFolder = buffer.data();
    mCertificateFile = mFolder + "/cert.pem";
    mKeyFile = mFolder + "/key.pem";
    // With -nodes the key is left unencrypted, so openssl asks for no passphrase. The paths are
    // quoted for the shell.
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
        " -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1"
        " -keyout '" +
        mKeyFile + "' -out '" + mCertificateFile + "' >/dev/null 2>&1";
    mValid = std::system(command.c_str()) == 0 && std::filesystem::exists(mCertificateFile);
}

TestCertificate::~TestCertificate()
{
    if (!mFolder.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
}

}  // namespace Quorvane::Tests

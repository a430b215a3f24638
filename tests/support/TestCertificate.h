#pragma once
// A throw-away self-signed TLS certificate for 127.0.0.1, made with the openssl tool in a fresh
// temporary folder that is removed again. Its certificate file doubles as the CA file a client
// trusts; a second instance is a certificate that client does not trust.

#include <string>

namespace Quorvane::Tests {

class TestCertificate
{
public:
    TestCertificate();
    ~TestCertificate();

    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    bool IsValid() const { return mValid; }
    const std::string& CertificateFile() const { return mCertificateFile; }
    const std::string& KeyFile() const { return mKeyFile; }

private:
    std::string mFolder;
    std::string mCertificateFile;
    std::string mKeyFile;
    bool mValid = false;
};

}  // namespace Quorvane::Tests

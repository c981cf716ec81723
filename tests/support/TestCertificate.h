#pragma once

#include <memory>
#include <string>

// A self-signed certificate and its key, made by the test (never shipped):
// a P-256 key, valid from a minute ago for a day, marked as an authority so
// the certificate itself can be handed to a client as its CA file. The
// subject alternative name is `altName` ("IP:127.0.0.1", "DNS:x.example").
class TestCertificate {
public:
    explicit TestCertificate(const std::string& altName);
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    bool valid() const { return m_valid; }
    const std::string& certificatePem() const { return m_certPem; }
    const std::string& keyPem() const { return m_keyPem; }

private:
    bool m_valid = false;
    std::string m_certPem;
    std::string m_keyPem;
};

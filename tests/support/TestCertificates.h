#pragma once

#include <filesystem>

namespace testing_support {

// A certificate authority and a server certificate it signed, made at test time with OpenSSL
// (EC P-256, valid from an hour ago for 30 days), written as PEM files into `folder`:
//   ca.pem          the authority's certificate (the CA bundle a client trusts)
//   server.pem      the server's certificate: CN and subjectAltName 127.0.0.1 and localhost
//   server-key.pem  the server's private key
//   other-ca.pem    an unrelated authority that did not sign server.pem (a wrong CA bundle)
struct TestCertificates {
    explicit TestCertificates(const std::filesystem::path& folder);

    std::filesystem::path caFile;
    std::filesystem::path certFile;
    std::filesystem::path keyFile;
    std::filesystem::path otherCaFile;
};

}  // namespace testing_support

/*
 * Builds a small certificate chain in memory with OpenSSL and writes it out as PEM. The
 * constructor makes an authority, a server certificate signed with the authority's key, and a
 * second self-signed authority. NewCertificate serves both kinds: a null issuer yields an
 * authority, any other a server certificate. Failures reported through Check throw, so the
 * constructor does not finish with a partial set. The authorities' private keys are not written
 * and vanish when the constructor returns.
 */
#include "support/TestCertificates.h"

#include <memory>
#include <stdexcept>
#include <string>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace testing_support {
namespace {

// Lets unique_ptr release the OpenSSL object, also when Check throws halfway through.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void Check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("test certificate: ") + what);
    }
}

Key NewKey() {
    Key key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "EVP_EC_gen");
    return key;
}

// Some values are computed from the certificates in the context: "hash" uses the subject's public
// key and "keyid" the issuer's key identifier. Both must therefore be in place before this is
// called.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Check(extension != nullptr, "X509V3_EXT_conf_nid");
    // X509_add_ext stores a copy, so the extension made here is still ours to free; -1 appends it
    // at the end.
    Check(X509_add_ext(cert, extension, -1) == 1, "X509_add_ext");
    X509_EXTENSION_free(extension);
}

// A certificate for `key` named `commonName`, signed by `issuerKey` (self-signed when `issuer` is
// null).
Cert NewCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer,
                    EVP_PKEY* issuerKey) {
    Cert cert(X509_new());
    Check(cert != nullptr, "X509_new");
    // The encoded version counts from zero: 2 means X.509 v3, the version that has extensions.
    Check(X509_set_version(cert.get(), 2) == 1, "X509_set_version");
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Starting an hour in the past keeps the certificate valid for a peer whose clock runs
    // slightly behind.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 3600);
    Check(X509_set_pubkey(cert.get(), key) == 1, "X509_set_pubkey");
    // This pointer belongs to the certificate, so the entries are added in place and the name is
    // not freed.
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Lasso Ranch tests"), -1, -1,
                               0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // A self-signed certificate takes its own subject as issuer, so the subject must be filled in
    // before this step.
    X509* signer = issuer != nullptr ? issuer : cert.get();
    Check(X509_set_issuer_name(cert.get(), X509_get_subject_name(signer)) == 1,
          "X509_set_issuer_name");
    if (issuer == nullptr) {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        // The server branch needs this identifier on its issuer: "keyid:always" fails if the
        // issuer has none.
        AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    } else {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
        AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        AddExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
        AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    }
    // Signing comes last because the signature covers all the fields and extensions above. It
    // returns the signature's size, hence the test for a positive number.
    Check(X509_sign(cert.get(), issuerKey, EVP_sha256()) > 0, "X509_sign");
    return cert;
}

void WriteCertificate(const std::filesystem::path& file, X509* cert) {
    BIO* out = BIO_new_file(file.c_str(), "w");
    Check(out != nullptr, "BIO_new_file");
    const bool ok = PEM_write_bio_X509(out, cert) == 1;
    // The file is closed before the result is checked, so a failed write does not leave it open.
    BIO_free(out);
    Check(ok, "PEM_write_bio_X509");
}

void WriteKey(const std::filesystem::path& file, EVP_PKEY* key) {
    BIO* out = BIO_new_file(file.c_str(), "w");
    Check(out != nullptr, "BIO_new_file");
    // The null cipher writes the key unencrypted, so a server can load it without a passphrase.
    const bool ok = PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    BIO_free(out);
    Check(ok, "PEM_write_bio_PrivateKey");
}

}  // namespace

TestCertificates::TestCertificates(const std::filesystem::path& folder)
    : caFile(folder / "ca.pem"),
      certFile(folder / "server.pem"),
      keyFile(folder / "server-key.pem"),
      otherCaFile(folder / "other-ca.pem") {
    std::filesystem::create_directories(folder);
    const Key caKey = NewKey();
    const Cert ca = NewCertificate(caKey.get(), "Lasso Ranch Test CA", 1, nullptr, caKey.get());
    const Key serverKey = NewKey();
    // Signed with caKey but carrying serverKey, so a client that trusts ca.pem accepts it and one
    // that trusts only other-ca.pem does not.
    const Cert server = NewCertificate(serverKey.get(), "127.0.0.1", 2, ca.get(), caKey.get());
    const Key otherKey = NewKey();
    const Cert other =
        NewCertificate(otherKey.get(), "Unrelated Test CA", 3, nullptr, otherKey.get());
    WriteCertificate(caFile, ca.get());
    WriteCertificate(certFile, server.get());
    WriteKey(keyFile, serverKey.get());
    WriteCertificate(otherCaFile, other.get());
}

}  // namespace testing_support

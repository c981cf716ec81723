/*
 * Makes a key and a certificate signed with it in memory through OpenSSL and keeps both as PEM
 * text. The constructor does all the work; if a checked step fails, valid() stays false.
 */
#include "TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

std::string bioText(BIO* bio) {
    char* data = nullptr;
    // The pointer leads into the BIO's own memory, so the text is copied before the BIO is freed.
    long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? std::string(data, static_cast<size_t>(size)) : std::string();
}

bool addExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is both issuer and subject here, as it signs itself.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    // X509_add_ext stores a copy, so the extension is freed here either way.
    bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

}  // namespace

TestCertificate::TestCertificate(const std::string& altName) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (key && cert) {
        // Version numbers count from zero: 2 means X.509 v3, which extensions need.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("court test"),
                                   -1, -1, 0);
        X509_set_issuer_name(cert, name);
        // The public key must already be set, since "hash" is computed from it. Signing comes last
        // because the signature covers the fields and extensions.
        bool ok = addExtension(cert, NID_basic_constraints, "critical,CA:TRUE") &&
                  addExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign") &&
                  addExtension(cert, NID_subject_key_identifier, "hash") &&
                  addExtension(cert, NID_subject_alt_name, altName.c_str()) && X509_sign(cert, key, EVP_sha256()) > 0;
        if (ok) {
            BIO* certBio = BIO_new(BIO_s_mem());
            BIO* keyBio = BIO_new(BIO_s_mem());
            if (PEM_write_bio_X509(certBio, cert) == 1 &&
                PEM_write_bio_PrivateKey(keyBio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1) {
                m_certPem = bioText(certBio);
                m_keyPem = bioText(keyBio);
                m_valid = !m_certPem.empty() && !m_keyPem.empty();
            }
            BIO_free(certBio);
            BIO_free(keyBio);
        }
    }
    // Both free functions accept null, so a failed allocation ends here too.
    X509_free(cert);
    EVP_PKEY_free(key);
}

TestCertificate::~TestCertificate() = default;

/*
 * Builds a P-256 key and a certificate in memory with OpenSSL and keeps just their PEM text. All
 * the work happens in the constructor, which frees the OpenSSL objects before it returns. Every
 * field and extension has to be set before the signing step, since the signature covers them.
 */
#pragma once
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <string>
#include <utility>

/// A freshly made self-signed certificate for one host name or IP address, and its key, both PEM.
/// Nobody vouches for it unless a test trusts exactly this certificate.
struct TestCertificate {
    std::string certPem, keyPem;

    explicit TestCertificate(const std::string& host = "localhost") {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        // Versions are stored counting from zero, so 2 means v3, the version that allows
        // extensions.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from an hour ago to an hour ahead, which tolerates small clock differences.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(host.c_str()), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        bool ip = host.find_first_not_of("0123456789.") == std::string::npos;
        std::string altName = (ip ? "IP:" : "DNS:") + host;
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, altName.c_str()},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            // The certificate takes its own copy, so the extension is freed here.
            X509_add_ext(cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
        X509_sign(cert, key, EVP_sha256());
        certPem = Pem([&](BIO* b) { PEM_write_bio_X509(b, cert); });
        keyPem =
            Pem([&](BIO* b) { PEM_write_bio_PrivateKey(b, key, nullptr, nullptr, 0, nullptr, nullptr); });
        X509_free(cert);
        EVP_PKEY_free(key);
    }

private:
    template <class F>
    static std::string Pem(F write) {
        BIO* bio = BIO_new(BIO_s_mem());
        write(bio);
        char* data = nullptr;
        // The pointer leads into the BIO's own memory, so the text must be copied before the BIO
        // is freed.
        long n = BIO_get_mem_data(bio, &data);
        std::string out(data, static_cast<size_t>(n));
        BIO_free(bio);
        return out;
    }
};

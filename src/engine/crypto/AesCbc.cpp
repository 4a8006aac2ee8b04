/*
 * Encrypts and decrypts whole buffers in memory through OpenSSL's EVP interface. Both directions
 * share Run, which checks the key and IV sizes before it creates a context and then goes through
 * init, update and final in that order. OpenSSL failures surface as CipherError, with the
 * library's own reason added when it has one.
 */
#include "engine/crypto/AesCbc.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>

namespace eng {
namespace {

const EVP_CIPHER* CipherFor(size_t keySize) {
    switch (keySize) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        case 32:
            return EVP_aes_256_cbc();
        default:
            throw CipherError("AES key must be 16, 24 or 32 bytes, not " + std::to_string(keySize));
    }
}

[[noreturn]] void Fail(const char* what) {
    unsigned long code = ERR_get_error();
    std::string text = what;
    if (code != 0) {
        char buf[256];
        ERR_error_string_n(code, buf, sizeof buf);
        text += ": ";
        text += buf;
    }
    // Drops whatever else is queued, so a later failure does not report a stale reason.
    ERR_clear_error();
    throw CipherError(text);
}

std::vector<uint8_t> Run(bool encrypt, std::span<const uint8_t> in, std::span<const uint8_t> key,
                         std::span<const uint8_t> iv) {
    const EVP_CIPHER* cipher = CipherFor(key.size());
    if (iv.size() != 16) throw CipherError("AES IV must be 16 bytes, not " + std::to_string(iv.size()));
    // The deleter frees the context also when Fail throws.
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx) Fail("cannot create cipher context");
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        Fail("cannot start AES");
    // Padding adds 1 to 16 bytes, so one extra block is enough: 16 bytes in give 32 out, and 20
    // also give 32.
    std::vector<uint8_t> out(in.size() + 16);
    int written = 0;
    // Empty input skips the update. Encrypting it still yields one block of padding from the final
    // step, while decrypting it fails there.
    if (!in.empty() &&
        EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) != 1)
        Fail(encrypt ? "AES encryption failed" : "AES decryption failed");
    int last = 0;
    // Decryption holds back the last block until here, where its padding is checked and removed.
    // For 20 bytes encrypted to 32, the update writes 16 and this step 4.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1)
        Fail(encrypt ? "AES encryption failed"
                     : "AES decryption failed (bad padding: wrong key or damaged data)");
    out.resize(static_cast<size_t>(written + last));
    return out;
}

}  // namespace

std::vector<uint8_t> AesCbc::Encrypt(std::span<const uint8_t> plain, std::span<const uint8_t> key,
                                     std::span<const uint8_t> iv) {
    return Run(true, plain, key, iv);
}

std::vector<uint8_t> AesCbc::Decrypt(std::span<const uint8_t> cipher, std::span<const uint8_t> key,
                                     std::span<const uint8_t> iv) {
    return Run(false, cipher, key, iv);
}

}  // namespace eng

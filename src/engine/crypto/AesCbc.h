#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

/// Thrown when the cipher refuses its input (a bad key or IV size, damaged data, a wrong key).
class CipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// AES in CBC mode with PKCS#7 padding; the key size (16, 24 or 32 bytes) picks AES-128, -192 or -256.
class AesCbc {
public:
    /// Encrypts the plain bytes; the result is padded to whole 16-byte blocks.
    static std::vector<uint8_t> Encrypt(std::span<const uint8_t> plain, std::span<const uint8_t> key,
                                        std::span<const uint8_t> iv);
    /// Decrypts and strips the padding; throws CipherError when the padding does not check out.
    static std::vector<uint8_t> Decrypt(std::span<const uint8_t> cipher, std::span<const uint8_t> key,
                                        std::span<const uint8_t> iv);
};

}  // namespace eng

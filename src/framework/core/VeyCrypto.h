#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/crypto/AesCbc.h"

/// String cipher: AES-CBC with PKCS#7 padding and Base64 text, with the build's key and IV.
class VeyCrypto {
public:
    /// A missing or empty argument; ParamName() names it ("plainText", "cipherText", "Key", "IV").
    class ArgumentError : public std::invalid_argument {
    public:
        explicit ArgumentError(std::string paramName)
            : std::invalid_argument("Value cannot be null or empty. (Parameter '" + paramName + "')"),
              paramName_(std::move(paramName)) {}
        const std::string& ParamName() const { return paramName_; }

    private:
        std::string paramName_;
    };
    /// Failures of the cipher itself (bad key size, damaged data, a wrong key) and of Base64 decoding.
    using CipherError = eng::CipherError;

    /// The AES key (16 bytes), a setting of the build ("CipherKey" in BuildSettings).
    static const std::vector<uint8_t>& KEY();
    /// The AES initialisation vector (16 bytes), a setting of the build ("CipherIV" in BuildSettings).
    static const std::vector<uint8_t>& IV();

    /// Base64 of the AES encryption of the text's UTF-8 bytes.
    static std::string EncryptToAesBase64(std::string_view srcText);
    /// Decodes the Base64 text and decrypts it.
    static std::string DecryptFromAesBase64(std::string_view base64);
    /// Decrypts raw cipher bytes (no Base64 step, despite the name).
    static std::string DecryptFromBase64Bytes(std::span<const uint8_t> encrypted_bytes);

private:
    friend struct VeyCryptoTestAccess;

    static std::vector<uint8_t> EncryptStringToBytes_Aes(std::string_view plainText,
                                                         std::span<const uint8_t> Key,
                                                         std::span<const uint8_t> IV);
    static std::string DecryptStringFromBytes_Aes(std::span<const uint8_t> cipherText,
                                                  std::span<const uint8_t> Key, std::span<const uint8_t> IV);
};

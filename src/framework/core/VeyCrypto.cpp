/*
 * Encrypts text to Base64 and back with the key and IV held by BuildSettings. The public methods
 * fetch both on each call and hand them to the two private methods, which check the arguments
 * before running AES-CBC. An unset key therefore shows up as an ArgumentError on use, not at load
 * time.
 */
#include "framework/core/VeyCrypto.h"

#include "engine/crypto/Base64.h"
#include "framework/core/BuildSettings.h"

// The reference points into the BuildSettings object, so it must not be kept across
// BuildSettings::Reset().
const std::vector<uint8_t>& VeyCrypto::KEY() {
    return BuildSettings::Inst().CipherKey;
}
const std::vector<uint8_t>& VeyCrypto::IV() {
    return BuildSettings::Inst().CipherIV;
}

std::string VeyCrypto::EncryptToAesBase64(std::string_view srcText) {
    // Padding fills whole 16-byte blocks: 5 bytes of text become 16 cipher bytes and 24 Base64
    // characters, while 16 bytes become 32 and 44.
    return eng::Base64::Encode(EncryptStringToBytes_Aes(srcText, KEY(), IV()));
}

std::string VeyCrypto::DecryptFromAesBase64(std::string_view base64) {
    auto bytes = eng::Base64::Decode(base64);
    if (!bytes) throw CipherError("the text is not valid Base64");
    return DecryptStringFromBytes_Aes(*bytes, KEY(), IV());
}

std::string VeyCrypto::DecryptFromBase64Bytes(std::span<const uint8_t> encrypted_bytes) {
    return DecryptStringFromBytes_Aes(encrypted_bytes, KEY(), IV());
}

std::vector<uint8_t> VeyCrypto::EncryptStringToBytes_Aes(std::string_view plainText,
                                                         std::span<const uint8_t> Key,
                                                         std::span<const uint8_t> IV) {
    // An empty text is refused rather than encrypted to a lone padding block.
    if (plainText.empty()) throw ArgumentError("plainText");
    if (Key.empty()) throw ArgumentError("Key");
    if (IV.empty()) throw ArgumentError("IV");
    auto plain =
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(plainText.data()), plainText.size());
    return eng::AesCbc::Encrypt(plain, Key, IV);
}

std::string VeyCrypto::DecryptStringFromBytes_Aes(std::span<const uint8_t> cipherText,
                                                  std::span<const uint8_t> Key, std::span<const uint8_t> IV) {
    if (cipherText.empty()) throw ArgumentError("cipherText");
    if (Key.empty()) throw ArgumentError("Key");
    if (IV.empty()) throw ArgumentError("IV");
    auto plain = eng::AesCbc::Decrypt(cipherText, Key, IV);
    size_t skip = 0;
    // A UTF-8 byte-order mark inside the decrypted text is dropped: EF BB BF 41 gives "A".
    if (plain.size() >= 3 && plain[0] == 0xEF && plain[1] == 0xBB && plain[2] == 0xBF) skip = 3;
    return std::string(plain.begin() + static_cast<std::ptrdiff_t>(skip), plain.end());
}

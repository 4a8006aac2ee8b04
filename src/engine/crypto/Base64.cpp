/*
 * Converts between bytes and Base64 text, leaving the arithmetic to OpenSSL's block functions.
 * Decode first strips white space and checks length, alphabet and padding itself, then corrects
 * the decoded size by the padding it counted.
 */
#include "engine/crypto/Base64.h"

#include <openssl/evp.h>

namespace eng {
namespace {
bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return {};
    // The extra character is for the terminating NUL that EVP_EncodeBlock writes: 4 bytes give 8
    // characters in a buffer of 9, and the resize drops the last.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string Base64::Encode(std::string_view bytes) {
    return Encode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    // OpenSSL's block decoder is lenient about padding and length, so the text is checked here first.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (!IsSpace(c)) clean.push_back(c);
    if (clean.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    for (size_t i = 0; i < clean.size(); ++i) {
        char c = clean[i];
        if (c == '=') {
            if (i + 2 < clean.size()) return std::nullopt;  // padding only in the last two places
            // Once padding has begun, only more padding may follow, so "ab=c" is refused.
            ++pad;
        } else if (!IsBase64Char(c) || pad > 0) {
            return std::nullopt;
        }
    }
    // Empty or all-blank text is valid and gives no bytes, unlike the empty optional for bad text.
    if (clean.empty()) return std::vector<uint8_t>{};
    std::vector<uint8_t> out(clean.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                            static_cast<int>(clean.size()));
    if (n < 0) return std::nullopt;
    // The block decoder counts padding as zero bytes: "TQ==" reports 3, and taking off 2 leaves
    // the one real byte.
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

}  // namespace eng

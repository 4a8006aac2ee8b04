/*
 * Converts between bytes and strict Base64 text with OpenSSL's block functions, adding the checks
 * and length corrections they leave to the caller.
 */
#include "engine/platform/Base64.h"

#include <openssl/evp.h>

namespace eng {
namespace {

bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
    // Each started group of three bytes takes four characters: 4 bytes give 4 * (6 / 3) = 8.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    if (bytes.empty()) return out;
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    if (!text.empty() && text.back() == '=') pad = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    // Checked here because EVP_DecodeBlock itself would skip white space at the ends.
    for (size_t i = 0; i < text.size() - pad; ++i)
        if (!IsAlphabet(text[i])) return std::nullopt;
    std::string out(3 * (text.size() / 4), '\0');
    if (text.empty()) return out;
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // Padding is decoded as zero bytes: "TQ==" gives n = 3 with pad = 2, leaving one byte.
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

}  // namespace eng

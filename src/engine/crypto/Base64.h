#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Standard Base64 (RFC 4648 alphabet, with "=" padding).
class Base64 {
public:
    /// Encodes bytes; the result is padded to a multiple of four characters.
    static std::string Encode(std::span<const uint8_t> bytes);
    static std::string Encode(std::string_view bytes);
    /// Decodes a padded Base64 text; white space is skipped. Nothing when the text is not Base64.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace eng

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks).
class Base64 {
public:
    /// Encodes bytes to Base64 text.
    static std::string Encode(std::string_view bytes);
    /// Decodes strict Base64 text (length a multiple of four, padding only at the end, no white space);
    /// nothing when the text is not valid Base64.
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace eng

#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Hexadecimal text of bytes (two digits a byte).
class Hex {
public:
    /// Lower-case digits, two for each byte.
    static std::string Encode(std::span<const uint8_t> bytes);
    static std::string Encode(std::string_view bytes);
    /// The bytes of an even-length run of hex digits (either case). Nothing when the text is not that.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace eng

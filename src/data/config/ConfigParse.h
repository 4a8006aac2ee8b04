#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

/// A decimal 32-bit integer with optional white space around it and an optional leading sign
/// ("  -12 "); nothing for anything else (empty text, other characters, out of range).
std::optional<int32_t> ParseConfigInt(std::string_view text);

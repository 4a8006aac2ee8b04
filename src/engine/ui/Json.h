#pragma once
#include <nlohmann/json.hpp>

namespace eng {

/// The JSON value type of layout and sprite files (keeps the order of keys as written).
using Json = nlohmann::ordered_json;

}  // namespace eng

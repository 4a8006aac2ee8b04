#pragma once
#include <type_traits>

#include "data/backend/NetJson.h"
#include "engine/core/Fields.h"

/// Base of the plain records the game exchanges with the back end and the rank service.
class NetData {};

/// nlohmann-json conversions of every record with a field list (the back end's and the saved ones; what
/// the save store uses), by the same field list and rules as the network mapping.
template <class BasicJson, eng::DescribedRecord R,
          std::enable_if_t<nlohmann::detail::is_basic_json<BasicJson>::value, int> = 0>
void to_json(BasicJson& j, const R& record) {
    j = BasicJson(netjson::ToJson(record));
}

template <class BasicJson, eng::DescribedRecord R,
          std::enable_if_t<nlohmann::detail::is_basic_json<BasicJson>::value, int> = 0>
void from_json(const BasicJson& j, R& record) {
    netjson::FromJson(netjson::Json(j), record);
}

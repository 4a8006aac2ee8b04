#pragma once
#include <type_traits>

#include "data/backend/NetJson.h"

/// Base of the plain records the game exchanges with the back end and the rank service.
class NetData {};

/// nlohmann-json conversions of every record (what the save store uses), by the same field list and rules
/// as the network mapping.
template <class BasicJson, class R,
          std::enable_if_t<std::is_base_of_v<NetData, R> && nlohmann::detail::is_basic_json<BasicJson>::value,
                           int> = 0>
void to_json(BasicJson& j, const R& record) {
    j = BasicJson(netjson::ToJson(record));
}

template <class BasicJson, class R,
          std::enable_if_t<std::is_base_of_v<NetData, R> && nlohmann::detail::is_basic_json<BasicJson>::value,
                           int> = 0>
void from_json(const BasicJson& j, R& record) {
    netjson::FromJson(netjson::Json(j), record);
}

/*
 * Builds, tests and logs the item record; only the id decides whether it counts as filled, so
 * amounts of 0 still pass.
 */
#include "data/backend/NetItemsInfo.h"

#include "engine/core/Log.h"

NetItemsInfo::NetItemsInfo(std::string id, int32_t power, int32_t refresh, int32_t life)
    : id(std::move(id)), item_power(power), item_refresh(refresh), item_life(life) {}

bool NetItemsInfo::IsNull() const {
    return id.empty();
}
bool NetItemsInfo::IsOk() const {
    return !id.empty();
}

void NetItemsInfo::ShowInfo() const {
    eng::Log::Info("id: {0}, power: {1}, refresh: {2}, life: {3}", id, item_power, item_refresh, item_life);
}

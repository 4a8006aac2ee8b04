/*
 * Builds, tests and logs the account record and keeps its local copy through the save-store
 * helpers.
 */
#include "data/backend/NetUserInfo.h"

#include "data/backend/NetLocalCopy.h"
#include "engine/core/Log.h"

NetUserInfo::NetUserInfo(std::string id, std::string name, std::string lang)
    : id(std::move(id)), name(std::move(name)), lang(std::move(lang)) {}

bool NetUserInfo::IsNull() const {
    return id.empty();
}
// Not the opposite of IsNull: with an id but an empty name, both return false.
bool NetUserInfo::IsOk() const {
    return !id.empty() && !name.empty();
}

void NetUserInfo::ShowInfo() const {
    eng::Log::Info("id: {0}, name: {1}, lang: {2}", id, name, lang);
}

// A stored value of the wrong type leaves the whole record unchanged.
bool NetUserInfo::LoadFromLocal() {
    if (LoadLocalCopy(kLocalKey, *this)) return true;
    return false;
}

void NetUserInfo::SaveToLocal() const {
    if (!SaveLocalCopy(kLocalKey, *this)) eng::Log::Error("NetUserInfo Save Failed!");
}

#include "data/backend/NetUserInfo.h"

#include "engine/core/Log.h"
#include "engine/platform/SaveStore.h"
#include "framework/core/NetDataModels.h"

NetUserInfo::NetUserInfo(std::string id, std::string name, std::string lang)
    : id(std::move(id)), name(std::move(name)), lang(std::move(lang)) {}

bool NetUserInfo::IsNull() const { return id.empty(); }
bool NetUserInfo::IsOk() const { return !id.empty() && !name.empty(); }

void NetUserInfo::ShowInfo() const { eng::Log::Info("id: {0}, name: {1}, lang: {2}", id, name, lang); }

bool NetUserInfo::LoadFromLocal() {
    try {
        // Stored fields replace this record's, the others keep their values; a value that does not fit
        // the record changes nothing.
        if (auto json = eng::SaveStore::Default().LoadJson(kLocalKey, NetDataModels::saveSetting())) {
            auto loaded = *this;
            from_json(*json, loaded);
            *this = std::move(loaded);
            return true;
        }
    } catch (const std::exception&) {
    }
    return false;
}

void NetUserInfo::SaveToLocal() const {
    try {
        if (eng::SaveStore::Default().Save(kLocalKey, *this, NetDataModels::saveSetting())) return;
    } catch (const std::exception&) {
    }
    eng::Log::Error("NetUserInfo Save Failed!");
}

#pragma once
#include <exception>

#include "engine/platform/SaveStore.h"
#include "framework/core/NetDataModels.h"

/// Fills a record from its save-store entry: stored fields replace the record's, the others keep their
/// values; a value that does not fit the record changes nothing. False on any failure.
template <class R>
bool LoadLocalCopy(const char* key, R& record) {
    try {
        if (auto json = eng::SaveStore::Default().LoadJson(key, NetDataModels::saveSetting())) {
            R loaded = record;
            from_json(*json, loaded);
            record = std::move(loaded);
            return true;
        }
    } catch (const std::exception&) {
    }
    return false;
}

/// Saves a record under its save-store entry; false on any failure.
template <class R>
bool SaveLocalCopy(const char* key, const R& record) {
    try {
        return eng::SaveStore::Default().Save(key, record, NetDataModels::saveSetting());
    } catch (const std::exception&) {
        return false;
    }
}

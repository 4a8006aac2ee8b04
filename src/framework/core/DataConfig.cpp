/*
 * Loads the analytics and advertising ids from one JSON resource on the first Inst() and keeps
 * them until Reset(). Callers get a plain pointer into the held object, which Reset() makes
 * invalid.
 */
#include "framework/core/DataConfig.h"

#include "framework/core/JsonTextResource.h"

std::unique_ptr<DataConfig> DataConfig::_inst;

DataConfig* DataConfig::Inst() {
    if (!_inst) LoadConfig();
    return _inst.get();
}

void DataConfig::Reset() {
    _inst.reset();
}

void DataConfig::LoadConfig() {
    // Stored before the text is read, so a missing or malformed resource leaves empty ids for good.
    _inst = std::make_unique<DataConfig>();
    auto obj = JsonTextResource::LoadObject(FILE_DATA_CONFIG);
    if (!obj) return;
    // Ids may be written as text or as numbers: "123" and 123 both give 123 as text. Missing or
    // null keys keep the empty id.
    auto take = [&](const char* key, std::string& field) {
        auto it = obj->find(key);
        if (it == obj->end() || it->is_null()) return;
        field = it->is_string() ? it->get<std::string>() : it->dump();
    };
    take("AnalyticsAppId", _inst->AnalyticsAppId);
    take("AdGameIdAndroid", _inst->AdGameIdAndroid);
    take("AdGameIdiOS", _inst->AdGameIdiOS);
    take("AdGameIdAndroidEn", _inst->AdGameIdAndroidEn);
    take("AdGameIdiOSEn", _inst->AdGameIdiOSEn);
}

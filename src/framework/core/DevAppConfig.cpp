/*
 * Fills the desktop editor's configuration with fixed values, then takes the save-store password
 * from a text resource, logging when none is obtained.
 */
#include "framework/core/DevAppConfig.h"

#include "engine/core/Log.h"
#include "framework/core/JsonTextResource.h"

DevAppConfig::DevAppConfig() {
    ChannelName = "Development";
    Privacy = true;
    VERSION = "1.0.0";
    Lang = "zh";
    JsonTextStatus status;
    if (auto obj = JsonTextResource::LoadObject(FILE_LOAD_NAME, &status))
        JsonTextResource::ReadString(*obj, FILE_LOAD_NAME, "CustomKey", CustomKey);
    else if (status == JsonTextStatus::Missing)
        eng::Log::Error("Text resource \"{0}\" is missing: the development save-store password is unset",
                        FILE_LOAD_NAME);
    // Reached with an empty password when the key is absent, null, of another type or an empty
    // text. A malformed resource is logged by LoadObject instead.
    if (status == JsonTextStatus::Ok && CustomKey.empty())
        eng::Log::Error(
            "Text resource \"{0}\" gives no \"CustomKey\": the development save-store password is unset",
            FILE_LOAD_NAME);
}

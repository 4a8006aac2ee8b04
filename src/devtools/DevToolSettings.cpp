/*
 * Reads the tools' settings from a text resource and works out the folder they write to.
 */
#include "devtools/DevToolSettings.h"

#include "engine/core/DataDirectory.h"
#include "framework/core/JsonTextResource.h"

DevToolSettings DevToolSettings::Load() {
    DevToolSettings s;
    // Without the resource all three strings stay empty, and OutputDir then falls back to the data
    // folder.
    if (auto obj = JsonTextResource::LoadObject("DevToolSettings")) {
        JsonTextResource::ReadString(*obj, "DevToolSettings", "outputDir", s.outputDir);
        JsonTextResource::ReadString(*obj, "DevToolSettings", "asyncTestUrl", s.asyncTestUrl);
        JsonTextResource::ReadString(*obj, "DevToolSettings", "webSocketAddress", s.webSocketAddress);
    }
    return s;
}

std::filesystem::path DevToolSettings::OutputDir() const {
    std::filesystem::path dir =
        outputDir.empty() ? eng::DataDirectory::Get() / "devtools" : std::filesystem::path(outputDir);
    // With an error code the call does not throw. The path is returned even if the folder could
    // not be created, so a failure first shows when a tool writes.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

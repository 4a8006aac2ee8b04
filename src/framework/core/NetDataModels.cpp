#include "framework/core/NetDataModels.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "framework/core/AppConfig.h"

namespace {
std::unique_ptr<eng::SaveSetting>& Slot() {
    static std::unique_ptr<eng::SaveSetting> setting;
    return setting;
}
}  // namespace

const eng::SaveSetting& NetDataModels::saveSetting() {
    auto& slot = Slot();
    if (!slot) {
        const AppConfig* config = AppConfig::Inst();
        // Without a build configuration there is no password: the store then refuses every save and load
        // with its own error line instead of writing anything in the clear.
        if (!config)
            eng::Log::Error("No build configuration for platform {0}: every save and load is refused",
                            eng::Platform::Name(eng::Platform::Current()));
        slot = std::make_unique<eng::SaveSetting>(eng::SaveSetting::Aes(config ? config->CustomKey : ""));
    }
    return *slot;
}

void NetDataModels::ResetForTests() {
    Slot().reset();
}

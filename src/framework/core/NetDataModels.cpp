#include "framework/core/NetDataModels.h"

#include <memory>

#include "framework/core/AppConfig.h"

namespace {
std::unique_ptr<eng::SaveSetting>& Slot() {
    static std::unique_ptr<eng::SaveSetting> setting;
    return setting;
}
}  // namespace

const eng::SaveSetting& NetDataModels::saveSetting() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<eng::SaveSetting>(eng::SaveSetting::Aes(AppConfig::Inst()->CustomKey));
    return *slot;
}

void NetDataModels::ResetForTests() {
    Slot().reset();
}

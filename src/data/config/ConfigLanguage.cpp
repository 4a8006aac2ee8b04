#include "data/config/ConfigLanguage.h"

#include "framework/core/AppConfig.h"

namespace {
std::optional<std::string>& Override() {
    static std::optional<std::string> lang;
    return lang;
}
}  // namespace

std::string ConfigLanguage::Lang() {
    if (Override()) return *Override();
    // A build whose configuration cannot be read has no language code (and so shows English).
    if (auto* config = AppConfig::Inst()) return config->Lang;
    return std::string();
}

bool ConfigLanguage::IsChinese() {
    if (Override()) return *Override() == "zh";
    if (auto* config = AppConfig::Inst()) return config->IsChinese();
    return false;
}

void ConfigLanguage::SetOverride(std::optional<std::string> lang) {
    Override() = std::move(lang);
}

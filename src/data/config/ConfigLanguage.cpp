#include "data/config/ConfigLanguage.h"

namespace {
std::optional<std::string>& Override() {
    static std::optional<std::string> lang;
    return lang;
}
// The language of a build without its own configuration, as the development build uses.
constexpr const char* kDefaultLang = "zh";
}  // namespace

std::string ConfigLanguage::Lang() {
    if (Override()) return *Override();
    return kDefaultLang;
}

bool ConfigLanguage::IsChinese() { return Lang() == "zh"; }

void ConfigLanguage::SetOverride(std::optional<std::string> lang) { Override() = std::move(lang); }

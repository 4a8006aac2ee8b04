#pragma once
#include <optional>
#include <string>

/// The build's language as the configuration tables read it: the language code and whether it is
/// Chinese. Tests and tools may pin a code; otherwise the build configuration decides.
class ConfigLanguage {
public:
    /// The language code ("zh" for Chinese).
    static std::string Lang();
    /// Whether the code is exactly "zh".
    static bool IsChinese();
    /// Pins the language code (nothing: back to the build configuration).
    static void SetOverride(std::optional<std::string> lang);
};

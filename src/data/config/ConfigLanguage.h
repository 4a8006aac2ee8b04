#pragma once
#include <optional>
#include <string>

/// The build's language as the configuration tables read it (AppConfig's Lang and IsChinese, read
/// anew on every call). Tests and tools may pin a language code instead.
class ConfigLanguage {
public:
    /// The language code ("zh" for Chinese); empty when the build configuration cannot be read.
    static std::string Lang();
    /// Whether the build is Chinese.
    static bool IsChinese();
    /// Pins the language code (nothing: back to the build configuration).
    static void SetOverride(std::optional<std::string> lang);
};

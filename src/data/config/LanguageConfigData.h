#pragma once
#include <optional>
#include <string>

/// One interface text in both languages.
struct LanguageConfigData {
    int id = 0;                          ///< text id
    std::optional<std::string> chinese;  ///< the Chinese text, or nothing
    std::optional<std::string> english;  ///< the English text, or nothing
};

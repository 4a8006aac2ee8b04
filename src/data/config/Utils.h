#pragma once
#include <string>

/// Shortcuts the screens use.
class Utils {
public:
    Utils() = delete;
    /// The text of a language id in the build's language ("Undefine_<id>" for an unknown id).
    static std::string GetLanguage(int lanId);
};

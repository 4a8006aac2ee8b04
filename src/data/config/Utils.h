#pragma once
#include <string>
#include <utility>

#include "engine/core/Log.h"

/// Shortcuts the screens use.
class Utils {
public:
    Utils() = delete;
    /// The text of a language id in the build's language ("Undefine_<id>" for an unknown id).
    static std::string GetLanguage(int lanId);
    /// The text of a language id with its placeholders filled in, for the screen. A text whose placeholders
    /// do not fit its values shows as it stands; the fault is logged once per text.
    template <class... Args>
    static std::string FormatLanguage(int lanId, Args&&... args) {
        return FormatText(lanId, GetLanguage(lanId), std::forward<Args>(args)...);
    }
    /// As FormatLanguage, for the text of language id lanId as the caller has read it.
    template <class... Args>
    static std::string FormatText(int lanId, const std::string& text, Args&&... args) {
        if (auto shown = eng::Log::TryFormat(text, std::forward<Args>(args)...)) return *shown;
        ReportBadText(lanId, text);
        return text;
    }

private:
    static void ReportBadText(int lanId, const std::string& text);
};

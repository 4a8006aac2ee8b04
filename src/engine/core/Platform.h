#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Where the game believes it runs; chosen at launch so every branch can run on the desktop.
enum class RuntimePlatform { Android, IPhonePlayer, WindowsEditor, OSXEditor, Other };

class Platform {
public:
    static RuntimePlatform Current();
    static void SetCurrent(RuntimePlatform platform);
    /// The desktop editor on Windows or macOS.
    static bool IsEditor();
    /// Parses "android", "ios", "editor" (Windows editor), "editor-mac", "other".
    static std::optional<RuntimePlatform> Parse(std::string_view name);
    static std::string Name(RuntimePlatform platform);
};

}  // namespace eng

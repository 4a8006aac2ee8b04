/*
 * Holds the one platform setting of the process and translates between platforms and their option
 * names. Android stands until SetCurrent replaces it.
 */
#include "engine/core/Platform.h"

namespace eng {
namespace {
RuntimePlatform gPlatform = RuntimePlatform::Android;
}

RuntimePlatform Platform::Current() {
    return gPlatform;
}
void Platform::SetCurrent(RuntimePlatform platform) {
    gPlatform = platform;
}

bool Platform::IsEditor() {
    return gPlatform == RuntimePlatform::WindowsEditor || gPlatform == RuntimePlatform::OSXEditor;
}

// The match is exact and case-sensitive. "editor-windows" is a second spelling of "editor", so
// Name gives back "editor" for it, while each platform survives a trip through Name and Parse.
std::optional<RuntimePlatform> Platform::Parse(std::string_view name) {
    if (name == "android") return RuntimePlatform::Android;
    if (name == "ios") return RuntimePlatform::IPhonePlayer;
    if (name == "editor" || name == "editor-windows") return RuntimePlatform::WindowsEditor;
    if (name == "editor-mac") return RuntimePlatform::OSXEditor;
    if (name == "other") return RuntimePlatform::Other;
    return std::nullopt;
}

std::string Platform::Name(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android:
            return "android";
        case RuntimePlatform::IPhonePlayer:
            return "ios";
        case RuntimePlatform::WindowsEditor:
            return "editor";
        case RuntimePlatform::OSXEditor:
            return "editor-mac";
        case RuntimePlatform::Other:
            return "other";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "other";
}

}  // namespace eng

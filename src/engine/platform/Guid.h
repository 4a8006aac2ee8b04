#pragma once
#include <functional>
#include <string>

namespace eng {

/// Random GUIDs from the system's random generator.
class Guid {
public:
    /// A new GUID as 32 lower-case hexadecimal digits without hyphens or braces.
    static std::string NewText();
    /// Makes NewText return what `source` gives instead (tests); nullptr puts the system's generator back.
    static void SetSource(std::function<std::string()> source);
};

}  // namespace eng

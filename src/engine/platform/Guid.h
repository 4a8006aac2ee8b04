#pragma once
#include <string>

namespace eng {

/// Random GUIDs from the system's random generator.
class Guid {
public:
    /// A new GUID as 32 lower-case hexadecimal digits without hyphens or braces.
    static std::string NewText();
};

}  // namespace eng

#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

/// A published release as the version file describes it.
class VersionInfo {
public:
    std::string version;                     ///< dot-separated release version, such as "1.2.0"
    int num_version = 0;                     ///< the same version as one number (dots removed)
    std::string update_content;              ///< release notes
    std::vector<std::string> data_url_list;  ///< data addresses

    /// Reads a version file; missing keys keep their defaults, a value of the wrong type or text that is
    /// not a JSON object throws.
    static VersionInfo FromJson(const std::string& text);
    /// Writes the version, the number and each data address to the log between two rules.
    void DebugInfo() const;
};

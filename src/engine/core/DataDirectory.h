#pragma once
#include <filesystem>

namespace eng {

/// The folder where this installation keeps its saves, preferences and device id.
/// Resolved in this order: the folder set with Set (the --data-dir option), the environment variable
/// POEM_DATA_DIR, $XDG_DATA_HOME/poemquiz, ~/.local/share/poemquiz.
class DataDirectory {
public:
    /// Environment variable that points the game at another data folder.
    static constexpr const char* kEnvVar = "POEM_DATA_DIR";
    /// Name of the game's folder inside the user's data directory.
    static constexpr const char* kGameFolder = "poemquiz";

    /// The data folder, created (owner-only) when missing.
    static std::filesystem::path Get();
    /// Uses this folder from now on; an empty path goes back to the environment and XDG defaults.
    static void Set(const std::filesystem::path& dir);
    /// The folder the environment alone names (without Set), not created.
    static std::filesystem::path FromEnvironment();
};

}  // namespace eng

#pragma once
#include <string>
#include <vector>

/// The developer scenes the game can start instead of itself (--scene NAME); nothing in the game reaches
/// them. Each is a scene file "Scenes/Dev/<name>".
class DevScenes {
public:
    struct Entry {
        std::string name;
        std::string summary;
    };
    /// Every scene, in the order --list-scenes prints them.
    static const std::vector<Entry>& All();
    /// Whether a scene of that name exists.
    static bool Has(const std::string& name);
    /// One line per scene: name and summary.
    static std::string ListText();
    /// Registers the developer components and builds the scene; false (logged) when it is unknown or broken.
    static bool Show(const std::string& name);
};

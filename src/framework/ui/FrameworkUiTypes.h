#pragma once

namespace eng {
class ComponentRegistry;
}

/// Registers the framework's UI components (common controls, static texts, recycling lists) with the
/// layout registry, so layout files can place them and set their fields.
class FrameworkUiTypes {
public:
    /// Registers them with the given registry (again replaces the earlier registration).
    static void RegisterAll(eng::ComponentRegistry& registry);
    /// Registers them with the shared registry.
    static void RegisterAll();
};

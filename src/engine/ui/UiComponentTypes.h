#pragma once

namespace eng {

class ComponentRegistry;

/// Registers the engine's UI components (and their fields) with a registry.
class UiComponentTypes {
public:
    static void RegisterAll(ComponentRegistry& registry);
};

}  // namespace eng

#pragma once

namespace eng {

class ComponentRegistry;

/// Registers the engine's UI components (and their fields) with a registry.
class UiComponentTypes {
public:
    static void RegisterAll(ComponentRegistry& registry);

private:
    // A translation unit each, so that none takes long to compile.
    static void RegisterLayoutTypes(ComponentRegistry& r);   // UiComponentTypes.cpp
    static void RegisterGraphicTypes(ComponentRegistry& r);  // UiGraphicTypes.cpp
    static void RegisterControlTypes(ComponentRegistry& r);  // UiControlTypes.cpp
    static void RegisterMotionTypes(ComponentRegistry& r);   // UiMotionTypes.cpp
};

}  // namespace eng

#pragma once

/// Registers the store screens, the item-lacking dialog and their widgets with the layout loader.
class StoreComponentTypes {
public:
    static void RegisterAll();
};

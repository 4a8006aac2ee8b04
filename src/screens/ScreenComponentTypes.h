#pragma once

/// Registers the screens' components with the layout loader (and the framework's first). Idempotent.
class ScreenComponentTypes {
public:
    static void RegisterAll();
};

#pragma once

/// Registers the question widgets (poem, choices, result marks) and the solo screens with the layout loader.
class SoloComponentTypes {
public:
    static void RegisterAll();
};

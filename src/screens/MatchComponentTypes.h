#pragma once

/// Registers the match screens and their rows with the layout loader.
class MatchComponentTypes {
public:
    static void RegisterAll();
};

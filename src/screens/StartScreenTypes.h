#pragma once

/// Registers the start-up and home screens (loading, consent, new player, main, settings) and the
/// start-up object with the layout loader.
class StartScreenTypes {
public:
    static void RegisterAll();
    /// Registers only what the first scene itself places: the start-up object and the frame-rate overlay.
    static void RegisterSceneTypes();
};

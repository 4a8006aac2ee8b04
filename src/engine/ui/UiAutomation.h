#pragma once
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/Vec2.h"

namespace eng {

/// Drives the UI the way a player does, for tests and tools: finds objects, and clicks, types, drags and
/// scrolls through the real input queue. Events are dispatched in the next frame's input phase, so step
/// a frame after each action.
class UiAutomation {
public:
    /// An object by "/"-separated path from the scene roots, or nullptr.
    static GameObject* Find(std::string_view path);
    /// The first live object with a name, depth first (under a given object, or in the whole scene).
    static GameObject* FindByName(std::string_view name, GameObject* under = nullptr);
    /// The centre of an object's rectangle in screen pixels (y down).
    static Vec2 ScreenCenter(GameObject* obj);
    /// Whether a press at the object's centre would land on it (or on something inside it).
    static bool IsHittable(GameObject* obj);
    /// Queues a press and release at the object's centre; returns whether the press lands on it.
    static bool Click(GameObject* obj);
    /// Queues a press and release at a screen point.
    static void ClickAt(Vec2 screen);
    /// Clicks an input field to focus it, types the text and (with submit) presses Return.
    static bool Type(GameObject* inputField, std::string_view text, bool submit = true);
    /// The text of a Text component on the object or, failing that, the first one below it.
    static std::string ReadText(GameObject* obj);
    /// Queues a press at the object's centre, a move by delta (screen pixels, y down) in steps, a release.
    static bool Drag(GameObject* obj, Vec2 delta, int steps = 5);
    /// Queues wheel steps over the object (y up = away from the user).
    static void Wheel(GameObject* obj, Vec2 steps);
};

}  // namespace eng

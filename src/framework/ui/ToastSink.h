#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

/// The one queue of toast texts, shared by the toast screen and the code below the screens. Popping a text
/// while no toast screen is alive asks the panel manager to open it (when the scene has one); the live toast
/// screen registers itself here and takes one text per frame.
class ToastSink {
public:
    /// Queues a toast text and makes sure a toast screen is coming.
    static void Pop(const std::string& text);
    /// Takes every queued text, oldest first.
    static std::vector<std::string> TakeAll();
    /// Takes the oldest queued text, or nothing.
    static bool TakeOne(std::string& text);
    static size_t Pending();
    static void Clear();

    /// The live toast screen, or nullptr (never registered, or destroyed).
    static eng::Component* Screen();
    /// Registers the live toast screen (the toast panel does this when it is created).
    static void SetScreen(eng::Component* screen);
};

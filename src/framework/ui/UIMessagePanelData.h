#pragma once
#include <functional>
#include <string>

/// What a message box shows and does: the message, the two button labels (empty hides a button) and the
/// action of each button (may be empty).
class UIMessagePanelData {
public:
    std::string msg;
    std::string confirmText;
    std::string cancelText;
    std::function<void()> confirmCallback;
    std::function<void()> cancelCallback;
};

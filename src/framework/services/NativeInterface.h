#pragma once

/// Questions the game asks the device.
class NativeInterface {
public:
    /// Whether the screen has a notch: answered false on every device, so screens always keep clear of
    /// the status bar.
    static bool IsNotchScreen() { return false; }
};

#pragma once
#include <functional>
#include <string>
#include <vector>

/// Where short toast messages go from code below the screens; the toast screen drains it.
class ToastSink {
public:
    /// Queues a toast text.
    static void Pop(const std::string& text);
    /// Takes every queued text, oldest first.
    static std::vector<std::string> TakeAll();
    /// Takes the oldest queued text, or nothing.
    static bool TakeOne(std::string& text);
    static size_t Pending();
    static void Clear();
};

#include "framework/ui/ToastSink.h"

#include <deque>

namespace {
std::deque<std::string>& Queue() {
    static std::deque<std::string> queue;
    return queue;
}
}  // namespace

void ToastSink::Pop(const std::string& text) { Queue().push_back(text); }

std::vector<std::string> ToastSink::TakeAll() {
    std::vector<std::string> out(Queue().begin(), Queue().end());
    Queue().clear();
    return out;
}

bool ToastSink::TakeOne(std::string& text) {
    if (Queue().empty()) return false;
    text = std::move(Queue().front());
    Queue().pop_front();
    return true;
}

size_t ToastSink::Pending() { return Queue().size(); }
void ToastSink::Clear() { Queue().clear(); }

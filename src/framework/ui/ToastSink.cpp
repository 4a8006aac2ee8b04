/*
 * Holds toast texts in a process-wide FIFO until a toast screen takes them: Pop appends at the
 * back, TakeOne and TakeAll remove from the front. The queue and the screen reference are
 * function-local statics, built on first use, so callers do not depend on static initialization
 * order.
 */
#include "framework/ui/ToastSink.h"

#include <deque>

#include "engine/core/Ref.h"
#include "framework/ui/UIEnums.h"
#include "framework/ui/UIManager.h"

namespace {
std::deque<std::string>& Queue() {
    static std::deque<std::string> queue;
    return queue;
}
eng::Ref<eng::Component>& ScreenRef() {
    static eng::Ref<eng::Component> screen;
    return screen;
}
}  // namespace

void ToastSink::Pop(const std::string& text) {
    // Queued before the panel is requested; further pops before the screen registers ask for the
    // same key and signature, which the manager matches to its existing entry.
    Queue().push_back(text);
    // Until a panel manager is placed the texts wait; the toast screen shows them once it exists.
    if (!Screen() && UIManager::Inst()) UIManager::OpenPanel(UIEnums::UIPopMessagePanel, 1);
}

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

size_t ToastSink::Pending() {
    return Queue().size();
}
void ToastSink::Clear() {
    Queue().clear();
}

eng::Component* ToastSink::Screen() {
    return ScreenRef().Get();
}
void ToastSink::SetScreen(eng::Component* screen) {
    ScreenRef() = eng::Ref<eng::Component>(screen);
}

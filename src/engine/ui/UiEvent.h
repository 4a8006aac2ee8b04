#pragma once
#include <algorithm>
#include <functional>
#include <vector>

namespace eng {

/// A list of handlers that a control calls (a click, a value change). Handlers added or removed while
/// it is being invoked take effect from the next invocation.
template <class... Args>
class UiEvent {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler; returns an id for RemoveListener.
    int AddListener(Handler handler) {
        int id = nextId_++;
        handlers_.push_back({id, std::move(handler)});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(handlers_, [&](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { handlers_.clear(); }
    size_t ListenerCount() const { return handlers_.size(); }
    /// Calls every handler in the order they were added.
    void Invoke(Args... args) const {
        auto copy = handlers_;
        for (auto& e : copy)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

}  // namespace eng

#pragma once
#include <memory>

namespace eng {

/// A non-owning handle to a scene object or component. It tests as none once its target is
/// destroyed (at once, not at the end of the frame) and never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// From a live target (or null); the target must be owned by the scene.
    Ref(T* target) {
        if (target) weak_ = std::static_pointer_cast<T>(target->SharedFromThis());
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : weak_(other.Weak()) {}

    /// The target when it is alive, else nullptr.
    T* Get() const {
        auto p = weak_.lock();
        if (!p || !p->IsAlive()) return nullptr;
        return p.get();
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { weak_.reset(); }
    const std::weak_ptr<T>& Weak() const { return weak_; }

    friend bool operator==(const Ref& a, const Ref& b) {
        return !a.weak_.owner_before(b.weak_) && !b.weak_.owner_before(a.weak_);
    }

private:
    std::weak_ptr<T> weak_;
};

/// Whether a raw pointer names a live target (the engine's "destroyed counts as none").
template <class T>
bool IsAlive(const T* target) {
    return target && target->IsAlive();
}

}  // namespace eng

#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <typeindex>

#include "framework/core/VeyEventParam.h"

/// An event handler bound to a target. Two handlers are equal when they name the same target and
/// the same operation, even when made separately.
class VeyEventCallback {
public:
    using Fn = std::function<void(int eventId, VeyEventParam* param)>;

    VeyEventCallback() = default;

    /// A handler calling target->method(eventId, param).
    template <class C>
    VeyEventCallback(C* target, void (C::*method)(int, VeyEventParam*))
        : target_(target), operation_(typeid(method)) {
        static_assert(sizeof(method) <= sizeof(key_));
        std::memcpy(key_.data(), &method, sizeof(method));
        fn_ = [target, method](int id, VeyEventParam* p) { (target->*method)(id, p); };
    }

    /// A handler with an explicit identity: the target and an operation key of the caller's choice.
    VeyEventCallback(const void* target, const void* operationKey, Fn fn)
        : target_(target), operation_(typeid(void)), fn_(std::move(fn)) {
        std::memcpy(key_.data(), &operationKey, sizeof(operationKey));
    }

    void operator()(int eventId, VeyEventParam* param) const {
        if (fn_) fn_(eventId, param);
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    const void* Target() const { return target_; }

    friend bool operator==(const VeyEventCallback& a, const VeyEventCallback& b) {
        return a.target_ == b.target_ && a.operation_ == b.operation_ && a.key_ == b.key_;
    }

private:
    const void* target_ = nullptr;
    std::type_index operation_{typeid(void)};
    std::array<unsigned char, 16> key_{};
    Fn fn_;
};

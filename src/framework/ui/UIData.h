#pragma once
#include <memory>
#include <optional>
#include <typeindex>
#include <variant>

/// The opaque data a screen is opened with: nothing, a record (shared, compared by identity) or a number
/// (the play screens' start times, compared by value). Two values are equal only when they hold the same
/// kind: the same record object, or equal numbers of the same type.
class UIData {
public:
    /// No data.
    UIData() = default;
    UIData(std::nullptr_t) {}
    /// A whole number (the solo play screen's start second).
    UIData(int value) : value_(value) {}
    /// A float (the rank play screen's start time).
    UIData(float value) : value_(value) {}
    /// A record; an empty pointer is no data.
    template <class T>
    UIData(std::shared_ptr<T> record) {
        if (record) value_ = Record{std::static_pointer_cast<const void>(record), typeid(T)};
    }

    /// Whether any data is held.
    bool HasValue() const { return !std::holds_alternative<std::monostate>(value_); }
    explicit operator bool() const { return HasValue(); }

    /// The record when it is a T, else nullptr.
    template <class T>
    std::shared_ptr<T> As() const {
        auto* r = std::get_if<Record>(&value_);
        if (!r || r->type != typeid(T)) return nullptr;
        return std::const_pointer_cast<T>(std::static_pointer_cast<const T>(r->ptr));
    }
    /// The whole number held, if any.
    std::optional<int> AsInt() const {
        if (auto* v = std::get_if<int>(&value_)) return *v;
        return std::nullopt;
    }
    /// The float held, if any.
    std::optional<float> AsFloat() const {
        if (auto* v = std::get_if<float>(&value_)) return *v;
        return std::nullopt;
    }

    friend bool operator==(const UIData& a, const UIData& b) { return a.value_ == b.value_; }

private:
    struct Record {
        std::shared_ptr<const void> ptr;
        std::type_index type{typeid(void)};
        friend bool operator==(const Record& a, const Record& b) { return a.ptr == b.ptr; }
    };
    std::variant<std::monostate, int, float, Record> value_;
};

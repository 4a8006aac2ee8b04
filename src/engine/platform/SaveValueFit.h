#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng::savefit {

// Whether a stored value can become a T without changing it: nlohmann-json's own conversion narrows
// (1.9 -> 1, true -> 1) and converts out-of-range numbers with undefined behaviour, so the save store
// checks the shape first. Records are checked after conversion by Agrees().

/// True when stored has the kinds of value a prototype has (integer, bool, number, text) wherever both
/// have a field; a record's defaults written out are its prototype.
inline bool Resembles(const nlohmann::json& stored, const nlohmann::json& proto) {
    if (proto.is_object()) {
        if (!stored.is_object()) return false;
        for (const auto& [key, value] : proto.items()) {
            auto it = stored.find(key);
            if (it != stored.end() && !Resembles(*it, value)) return false;
        }
        return true;
    }
    if (proto.is_boolean()) return stored.is_boolean();
    if (proto.is_number_integer()) return stored.is_number_integer();
    if (proto.is_number()) return stored.is_number();
    if (proto.is_string()) return stored.is_string();
    return true;  // lists and empty values of a default record say nothing about their elements
}

/// Records: their stored fields must be of the kinds their defaults are (no number is cast into a field
/// that cannot hold it); Agrees() then checks the values after conversion.
template <class T>
struct Shape {
    static bool Fits(const nlohmann::json& j) {
        if constexpr (std::is_default_constructible_v<T> &&
                      std::is_constructible_v<nlohmann::json, const T&>) {
            return Resembles(j, nlohmann::json(T{}));
        } else {
            return true;
        }
    }
};

/// True when j holds exactly a T (numbers within its range, no bool for a number or a number for a bool).
template <class T>
bool Fits(const nlohmann::json& j) {
    return Shape<std::remove_cvref_t<T>>::Fits(j);
}

template <>
struct Shape<bool> {
    static bool Fits(const nlohmann::json& j) { return j.is_boolean(); }
};

template <class T>
requires std::is_integral_v<T>
struct Shape<T> {
    static bool Fits(const nlohmann::json& j) {
        if (j.is_number_unsigned())
            return j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        if (!j.is_number_integer()) return false;
        const auto v = j.get<std::int64_t>();
        if constexpr (std::is_signed_v<T>) {
            return v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
        } else {
            return v >= 0 && static_cast<std::uint64_t>(v) <= std::numeric_limits<T>::max();
        }
    }
};

template <class T>
requires std::is_floating_point_v<T>
struct Shape<T> {
    static bool Fits(const nlohmann::json& j) {
        if (!j.is_number()) return false;
        if (!j.is_number_float()) return true;
        const double v = j.get<double>();
        return !std::isfinite(v) || std::fabs(v) <= static_cast<double>(std::numeric_limits<T>::max());
    }
};

template <>
struct Shape<std::string> {
    static bool Fits(const nlohmann::json& j) { return j.is_string(); }
};

template <class A, class B>
struct Shape<std::pair<A, B>> {
    static bool Fits(const nlohmann::json& j) {
        return j.is_array() && j.size() == 2 && savefit::Fits<A>(j[0]) && savefit::Fits<B>(j[1]);
    }
};

template <class E, class Alloc>
struct Shape<std::vector<E, Alloc>> {
    static bool Fits(const nlohmann::json& j) {
        if (!j.is_array()) return false;
        for (const auto& e : j)
            if (!savefit::Fits<E>(e)) return false;
        return true;
    }
};

/// Maps: an object when keys are texts, else an array of [key, value] pairs (how nlohmann-json writes them).
template <class K, class V>
bool FitsMap(const nlohmann::json& j) {
    if constexpr (std::is_convertible_v<std::string, K>) {
        if (j.is_object()) {
            for (const auto& [k, v] : j.items())
                if (!savefit::Fits<V>(v)) return false;
            return true;
        }
    }
    if (!j.is_array()) return false;
    for (const auto& e : j)
        if (!savefit::Fits<std::pair<K, V>>(e)) return false;
    return true;
}

template <class K, class V, class C, class A>
struct Shape<std::map<K, V, C, A>> {
    static bool Fits(const nlohmann::json& j) { return FitsMap<K, V>(j); }
};

template <class K, class V, class H, class E, class A>
struct Shape<std::unordered_map<K, V, H, E, A>> {
    static bool Fits(const nlohmann::json& j) { return FitsMap<K, V>(j); }
};

/// True when every number, bool and text stored survives in what was read from it: the stored value and
/// the converted one written back agree wherever both have a field (fields the record does not know, and
/// fields the stored value lacks, do not count).
inline bool Agrees(const nlohmann::json& stored, const nlohmann::json& read) {
    if (stored.is_object() && read.is_object()) {
        for (const auto& [key, value] : stored.items()) {
            auto it = read.find(key);
            if (it != read.end() && !Agrees(value, *it)) return false;
        }
        return true;
    }
    if (stored.is_array() && read.is_array()) {
        if (stored.size() != read.size()) return false;
        for (size_t i = 0; i < stored.size(); ++i)
            if (!Agrees(stored[i], read[i])) return false;
        return true;
    }
    if (stored.is_number() && read.is_number()) {
        if (stored.is_number_float() && read.is_number_float()) {
            // A double read into a float field keeps its value to float precision.
            const double a = stored.get<double>(), b = read.get<double>();
            return a == b || (std::isnan(a) && std::isnan(b)) ||
                   std::fabs(a - b) <= 1e-7 * std::max(std::fabs(a), std::fabs(b));
        }
        return stored == read;
    }
    return stored == read;
}

}  // namespace eng::savefit

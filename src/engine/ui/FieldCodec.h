#pragma once
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Color.h"
#include "engine/ui/EnumTable.h"
#include "engine/ui/Json.h"
#include "engine/ui/LayoutContext.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Vec3.h"

namespace eng {

/// Reads a field value of type T from layout JSON and writes it back. Specialize for new field types
/// (game records, lists of structs); Read fails through ctx.Fail with a clear message.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static bool Read(const Json& j, LayoutReadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail("expected true or false");
        return j.get<bool>();
    }
    static Json Write(bool v, LayoutWriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static T Read(const Json& j, LayoutReadContext& ctx) {
        if (!j.is_number()) ctx.Fail("expected a number");
        if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer()) ctx.Fail("expected a whole number");
        }
        return j.get<T>();
    }
    static Json Write(T v, LayoutWriteContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static std::string Read(const Json& j, LayoutReadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a text");
        return j.get<std::string>();
    }
    static Json Write(const std::string& v, LayoutWriteContext&) { return v; }
};

namespace detail {
inline std::vector<float> Numbers(const Json& j, size_t n, LayoutReadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != n) ctx.Fail(std::string("expected ") + what);
    std::vector<float> out;
    for (auto& e : j) {
        if (!e.is_number()) ctx.Fail(std::string("expected ") + what);
        out.push_back(e.get<float>());
    }
    return out;
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
    static Vec2 Read(const Json& j, LayoutReadContext& ctx) {
        auto v = detail::Numbers(j, 2, ctx, "[x, y]");
        return {v[0], v[1]};
    }
    static Json Write(Vec2 v, LayoutWriteContext&) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3> {
    static Vec3 Read(const Json& j, LayoutReadContext& ctx) {
        if (j.is_array() && j.size() == 2) {
            auto v = detail::Numbers(j, 2, ctx, "[x, y] or [x, y, z]");
            return {v[0], v[1], 0};
        }
        auto v = detail::Numbers(j, 3, ctx, "[x, y] or [x, y, z]");
        return {v[0], v[1], v[2]};
    }
    static Json Write(Vec3 v, LayoutWriteContext&) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Rect> {
    static Rect Read(const Json& j, LayoutReadContext& ctx) {
        auto v = detail::Numbers(j, 4, ctx, "[x, y, width, height]");
        return {v[0], v[1], v[2], v[3]};
    }
    static Json Write(const Rect& r, LayoutWriteContext&) {
        return Json::array({r.x, r.y, r.width, r.height});
    }
};

template <>
struct FieldCodec<Color> {
    static Color Read(const Json& j, LayoutReadContext& ctx) {
        if (j.is_string()) {
            auto c = Color::FromHex(j.get<std::string>());
            if (!c) ctx.Fail("not a colour (\"#RRGGBB\" or \"#RRGGBBAA\"): " + j.get<std::string>());
            return *c;
        }
        auto v = detail::Numbers(j, 4, ctx, "a colour: \"#RRGGBBAA\" or [r, g, b, a] from 0 to 1");
        return {v[0], v[1], v[2], v[3]};
    }
    static Json Write(const Color& c, LayoutWriteContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static E Read(const Json& j, LayoutReadContext& ctx) {
        if (j.is_string()) {
            for (auto& [value, name] : EnumTable<E>::Entries())
                if (name == j.get<std::string>()) return value;
            std::string names;
            for (auto& [value, name] : EnumTable<E>::Entries())
                names += (names.empty() ? "" : ", ") + std::string(name);
            ctx.Fail("unknown value \"" + j.get<std::string>() + "\" (one of: " + names + ")");
        }
        if (j.is_number_integer()) {
            int v = j.get<int>();
            for (auto& [value, name] : EnumTable<E>::Entries())
                if (static_cast<int>(value) == v) return value;
            ctx.Fail("unknown value " + std::to_string(v));
        }
        ctx.Fail("expected a value name");
    }
    static Json Write(E v, LayoutWriteContext&) {
        for (auto& [value, name] : EnumTable<E>::Entries())
            if (value == v) return std::string(name);
        return static_cast<int>(v);
    }
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static Ref<GameObject> Read(const Json& j, LayoutReadContext& ctx) {
        return Ref<GameObject>(ctx.ResolveObject(j));
    }
    static Json Write(const Ref<GameObject>& r, LayoutWriteContext& ctx) { return ctx.ObjectRef(r.Get()); }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static Ref<T> Read(const Json& j, LayoutReadContext& ctx) {
        if (j.is_null()) return {};
        Component* c =
            ctx.ResolveComponent(j, [](const Component* x) { return dynamic_cast<const T*>(x) != nullptr; });
        auto* t = dynamic_cast<T*>(c);
        if (!t) ctx.Fail("the referenced component has the wrong type");
        return Ref<T>(t);
    }
    static Json Write(const Ref<T>& r, LayoutWriteContext& ctx) { return ctx.ComponentRef(r.Get()); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::vector<T> Read(const Json& j, LayoutReadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected a list");
        std::vector<T> out;
        out.reserve(j.size());
        std::string base = ctx.where;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.where = base + "[" + std::to_string(i) + "]";
            out.push_back(FieldCodec<T>::Read(j[i], ctx));
        }
        ctx.where = base;
        return out;
    }
    static Json Write(const std::vector<T>& v, LayoutWriteContext& ctx) {
        Json out = Json::array();
        for (auto& e : v) out.push_back(FieldCodec<T>::Write(e, ctx));
        return out;
    }
};

/// One member of a record read by StructFieldCodec: its key in the layout and its pointer.
template <class S, class V>
struct StructMember {
    const char* key;
    V S::*member;
};

/// A codec for a plain record from its members: a JSON object with one key per member (missing keys keep
/// the record's defaults, unknown keys fail). Use it as
///     template <> struct FieldCodec<CompItem> : StructFieldCodec<CompItem> {
///         static auto Members() { return std::make_tuple(StructMember<CompItem, std::string>{"Name",
///         &CompItem::Name},
///                                                        StructMember<CompItem, Ref<GameObject>>{"Obj",
///                                                        &CompItem::Obj}); }
///     };
template <class S>
struct StructFieldCodec {
    static S Read(const Json& j, LayoutReadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected an object");
        auto members = FieldCodec<S>::Members();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            bool known = false;
            std::apply([&](auto&... m) { ((known = known || key == m.key), ...); }, members);
            if (!known) ctx.Fail("unknown key \"" + key + "\"");
        }
        S out{};
        std::string base = ctx.where;
        std::apply(
            [&](auto&... m) {
                ((j.contains(m.key)
                      ? (ctx.where = base + "." + m.key,
                         out.*(m.member) =
                             FieldCodec<std::remove_reference_t<decltype(out.*(m.member))>>::Read(j[m.key],
                                                                                                  ctx),
                         0)
                      : 0),
                 ...);
            },
            members);
        ctx.where = base;
        return out;
    }
    static Json Write(const S& v, LayoutWriteContext& ctx) {
        Json out = Json::object();
        auto members = FieldCodec<S>::Members();
        std::apply(
            [&](const auto&... m) {
                ((out[m.key] =
                      FieldCodec<std::remove_cv_t<std::remove_reference_t<decltype(v.*(m.member))>>>::Write(
                          v.*(m.member), ctx)),
                 ...);
            },
            members);
        return out;
    }
};

/// Sprites: an address text ("Sprites/Button"), an inline shape description, or null.
template <>
struct FieldCodec<SpritePtr> {
    static SpritePtr Read(const Json& j, LayoutReadContext& ctx);
    static Json Write(const SpritePtr& s, LayoutWriteContext& ctx);
};

}  // namespace eng

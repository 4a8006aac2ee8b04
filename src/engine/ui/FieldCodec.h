#pragma once
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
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

class AudioClip;

/// Reads a field value of type T from layout JSON and writes it back. Records with a field list
/// (Fields.h) and enums with an EnumTable need nothing more; specialize it only for a value with a form
/// of its own. Read fails through ctx.Fail with a clear message.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static bool Read(const Json& j, LayoutReadContext& ctx);
    static Json Write(bool v, LayoutWriteContext&) { return v; }
};

namespace detail {
[[noreturn]] void NotANumber(LayoutReadContext& ctx, bool whole);
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static T Read(const Json& j, LayoutReadContext& ctx) {
        if (!j.is_number()) detail::NotANumber(ctx, false);
        if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer()) detail::NotANumber(ctx, true);
        }
        return j.get<T>();
    }
    static Json Write(T v, LayoutWriteContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static std::string Read(const Json& j, LayoutReadContext& ctx);
    static Json Write(const std::string& v, LayoutWriteContext&) { return v; }
};

/// [x, y]
template <>
struct FieldCodec<Vec2> {
    static Vec2 Read(const Json& j, LayoutReadContext& ctx);
    static Json Write(Vec2 v, LayoutWriteContext&);
};

/// [x, y] or [x, y, z]
template <>
struct FieldCodec<Vec3> {
    static Vec3 Read(const Json& j, LayoutReadContext& ctx);
    static Json Write(Vec3 v, LayoutWriteContext&);
};

/// [x, y, width, height]
template <>
struct FieldCodec<Rect> {
    static Rect Read(const Json& j, LayoutReadContext& ctx);
    static Json Write(const Rect& r, LayoutWriteContext&);
};

/// "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] from 0 to 1.
template <>
struct FieldCodec<Color> {
    static Color Read(const Json& j, LayoutReadContext& ctx);
    static Json Write(const Color& c, LayoutWriteContext&);
};

/// Sprites: an address text ("Sprites/Button"), an inline shape description, or null.
template <>
struct FieldCodec<SpritePtr> {
    static SpritePtr Read(const Json& j, LayoutReadContext& ctx);
    static Json Write(const SpritePtr& s, LayoutWriteContext& ctx);
};

/// A sound clip by address ("Audio/Click"), or null.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static std::shared_ptr<AudioClip> Read(const Json& j, LayoutReadContext& ctx);
    static Json Write(const std::shared_ptr<AudioClip>& clip, LayoutWriteContext&);
};

/// Enum values by the names of their EnumTable (or their number).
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

/// An optional value: null (or a missing key) for none.
template <class T>
struct FieldCodec<std::optional<T>> {
    static std::optional<T> Read(const Json& j, LayoutReadContext& ctx) {
        if (j.is_null()) return std::nullopt;
        return FieldCodec<T>::Read(j, ctx);
    }
    static Json Write(const std::optional<T>& v, LayoutWriteContext& ctx) {
        return v ? FieldCodec<T>::Write(*v, ctx) : Json();
    }
};

namespace detail {
/// The keys of a record's fields.
struct RecordKeys {
    std::vector<const char*> keys;
    template <class V, class... Option>
    void operator()(const char* key, V&, Option&&...) {
        keys.push_back(key);
    }
};

/// Reads the keys an object gives into a record's fields (a field with an option reads through it).
struct RecordReader {
    const Json& in;
    LayoutReadContext& ctx;
    const std::string& base;

    template <class V, class... Option>
    void operator()(const char* key, V& field, Option&&... option) {
        auto it = in.find(key);
        if (it == in.end()) return;
        ctx.where = base + "." + key;
        if constexpr (sizeof...(Option) == 0)
            field = FieldCodec<V>::Read(*it, ctx);
        else
            (option.Read(*it, field, ctx), ...);
    }
};

/// Writes a record's fields, leaving out those equal to a new record's (when fresh is given).
struct RecordWriter {
    Json& out;
    LayoutWriteContext& ctx;
    const Json* fresh = nullptr;

    template <class V, class... Option>
    void operator()(const char* key, const V& field, Option&&... option) {
        std::optional<Json> value;
        if constexpr (sizeof...(Option) == 0)
            value = FieldCodec<V>::Write(field, ctx);
        else
            ((value = option.Write(field, ctx)), ...);
        if (!value || (fresh && fresh->contains(key) && (*fresh)[key] == *value)) return;
        out[key] = std::move(*value);
    }
};

void UnknownKeys(const Json& j, const std::vector<const char*>& keys, LayoutReadContext& ctx);

/// A record as a JSON object, one key per field of its field list.
template <class S>
struct RecordCodec {
    static S Read(const Json& j, LayoutReadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected an object");
        S out{};
        RecordKeys names;
        S::Fields(out, names);
        UnknownKeys(j, names.keys, ctx);
        std::string base = ctx.where;
        RecordReader reader{j, ctx, base};
        S::Fields(out, reader);
        ctx.where = base;
        if constexpr (requires { S::Check(out, j, ctx); }) S::Check(out, j, ctx);
        return out;
    }
    static Json Write(const S& v, LayoutWriteContext& ctx) {
        static const Json fresh = [] {
            LayoutWriteContext none;
            Json out = Json::object();
            RecordWriter w{out, none};
            const S s{};
            S::Fields(s, w);
            return out;
        }();
        Json out = Json::object();
        RecordWriter w{out, ctx, &fresh};
        S::Fields(v, w);
        return out;
    }
};
}  // namespace detail

/// Records with a field list (Fields.h): a JSON object with one key per field; missing keys keep the
/// record's defaults, unknown keys fail, and a static Check(record, json, ctx) may refuse the result.
/// Written with the fields that differ from a new record's. A field may name an option as the third
/// argument of its visit: an object with Read(json, field, ctx) and Write(field, ctx) -> optional<Json>
/// (nothing leaves the key out), for a field whose form is not its type's.
template <DescribedRecord S>
struct FieldCodec<S> : detail::RecordCodec<S> {};

}  // namespace eng

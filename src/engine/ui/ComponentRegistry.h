#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/ui/FieldCodec.h"

namespace eng {

class RectTransform;

namespace detail {
/// Whether values of V can be compared with == (looking inside lists, whose == does not check).
template <class V>
struct Comparable : std::bool_constant<std::equality_comparable<V>> {};
template <class E, class A>
struct Comparable<std::vector<E, A>> : Comparable<E> {};
template <class E>
struct Comparable<std::optional<E>> : Comparable<E> {};
}  // namespace detail

/// One field a layout can set on a component, with its reader and writer.
struct ComponentFieldInfo {
    using ReadFn = void (*)(const void* access, Component&, const Json&, LayoutReadContext&);
    using WriteFn = Json (*)(const void* access, const Component&, LayoutWriteContext&);
    using DefaultFn = bool (*)(const void* access, const Component&);

    std::string name;
    /// What the functions reach the value through (a member pointer or a getter and setter).
    std::shared_ptr<const void> access;
    ReadFn readFn = nullptr;
    WriteFn writeFn = nullptr;
    /// Whether the field still holds the value a new component starts with (copies leave such fields
    /// out); none when that cannot be told.
    DefaultFn defaultFn = nullptr;

    void read(Component& c, const Json& j, LayoutReadContext& ctx) const { readFn(access.get(), c, j, ctx); }
    Json write(const Component& c, LayoutWriteContext& ctx) const { return writeFn(access.get(), c, ctx); }
    bool isDefault(const Component& c) const { return defaultFn && defaultFn(access.get(), c); }
};

/// A component type as layouts know it: its name, how to add it to an object, and its fields.
struct ComponentTypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    Component* (*add)(GameObject&) = nullptr;
    bool (*is)(const Component*) = nullptr;  ///< of this type or derived
    std::vector<ComponentFieldInfo> fields;

    const ComponentFieldInfo* FindField(std::string_view field) const {
        for (auto& f : fields)
            if (f.name == field) return &f;
        return nullptr;
    }
    /// Adds a field, or replaces the one of that name.
    void PutField(ComponentFieldInfo field);
};

namespace detail {
/// A newly made T (off the scene, made on first use), whose values copies leave out.
template <class T>
const T& Fresh() {
    static const std::shared_ptr<T> fresh = std::make_shared<T>();
    return *fresh;
}

template <class T, class V, class C>
struct MemberField {
    using Member = V C::*;
    static void Read(const void* a, Component& c, const Json& j, LayoutReadContext& ctx) {
        static_cast<T&>(c).*(*static_cast<const Member*>(a)) = FieldCodec<V>::Read(j, ctx);
    }
    static Json Write(const void* a, const Component& c, LayoutWriteContext& ctx) {
        return FieldCodec<V>::Write(static_cast<const T&>(c).*(*static_cast<const Member*>(a)), ctx);
    }
    static bool IsDefault(const void* a, const Component& c) {
        Member m = *static_cast<const Member*>(a);
        return static_cast<const T&>(c).*m == Fresh<T>().*m;
    }
};

template <class T, class V, class Get, class Set>
struct PropertyField {
    struct Access {
        Get get;
        Set set;
    };
    static void Read(const void* a, Component& c, const Json& j, LayoutReadContext& ctx) {
        static_cast<const Access*>(a)->set(static_cast<T&>(c), FieldCodec<V>::Read(j, ctx));
    }
    static Json Write(const void* a, const Component& c, LayoutWriteContext& ctx) {
        return FieldCodec<V>::Write(static_cast<const Access*>(a)->get(static_cast<const T&>(c)), ctx);
    }
};

/// "type" names the component in a layout entry, so no field may take it.
void CheckFieldName(const std::string& name);
}  // namespace detail

/// Declares the fields of one registered type.
template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentTypeInfo& info) : info_(&info) {}

    /// A public data member (of T or a base of T). Copies leave it out while it equals the value of a newly
    /// made T (one is made, off the scene, on the first copy), so T's constructor must not touch the scene.
    template <class V, class C>
    ComponentTypeBuilder& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        detail::CheckFieldName(name);
        using Ops = detail::MemberField<T, V, C>;
        ComponentFieldInfo f{std::move(name), std::make_shared<V C::*>(member), &Ops::Read, &Ops::Write,
                             nullptr};
        if constexpr (detail::Comparable<V>::value) f.defaultFn = &Ops::IsDefault;
        info_->PutField(std::move(f));
        return *this;
    }
    /// A value read and written through functions (state with side effects, such as a toggle's value).
    template <class V, class Get, class Set>
    ComponentTypeBuilder& Property(std::string name, Get get, Set set) {
        detail::CheckFieldName(name);
        using Ops = detail::PropertyField<T, V, Get, Set>;
        auto access = std::make_shared<const typename Ops::Access>(
            typename Ops::Access{std::move(get), std::move(set)});
        info_->PutField({std::move(name), std::move(access), &Ops::Read, &Ops::Write, nullptr});
        return *this;
    }

    /// The fields of a base type registered before (copies always write them: T may start with other
    /// values than B).
    template <class B>
    ComponentTypeBuilder& FieldsOf();

private:
    ComponentTypeInfo* info_;
};

/// Maps component type names to factories and field readers and writers, so layout files can create any
/// registered component (engine or game) and copies can clone it. The engine's UI types are registered on
/// first use; each layer registers its own types once, before loading layouts that use them.
class ComponentRegistry {
public:
    static ComponentRegistry& Get();

    /// Registers (or replaces) a type under a name; declare its fields on the returned builder. Every
    /// type but RectTransform has the field "enabled" already.
    template <class T>
    ComponentTypeBuilder<T> Register(std::string name) {
        auto info = std::make_unique<ComponentTypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        info->add = [](GameObject& obj) -> Component* { return obj.AddComponent<T>(); };
        info->is = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        ComponentTypeInfo& ref = *info;
        Put(std::move(info));
        if constexpr (!std::is_same_v<T, RectTransform>) AddEnabled(ref);
        return ComponentTypeBuilder<T>(ref);
    }
    /// The type registered under a name, or nullptr.
    const ComponentTypeInfo* Find(std::string_view name) const;
    /// The registration of a component's exact type, or nullptr.
    const ComponentTypeInfo* FindFor(const Component& c) const;
    template <class T>
    const ComponentTypeInfo* FindType() const {
        return FindByType(typeid(T));
    }
    const ComponentTypeInfo* FindByType(std::type_index type) const;

private:
    ComponentRegistry();
    void Put(std::unique_ptr<ComponentTypeInfo> info);
    static void AddEnabled(ComponentTypeInfo& info);

    std::vector<std::unique_ptr<ComponentTypeInfo>> types_;
};

template <class T>
template <class B>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::FieldsOf() {
    static_assert(std::is_base_of_v<B, T>);
    const ComponentTypeInfo* base = ComponentRegistry::Get().FindType<B>();
    if (!base) throw std::logic_error("register the base type before the types that take its fields");
    for (auto field : base->fields) {
        field.defaultFn = field.name == "enabled" ? field.defaultFn : nullptr;
        info_->PutField(std::move(field));
    }
    return *this;
}

}  // namespace eng

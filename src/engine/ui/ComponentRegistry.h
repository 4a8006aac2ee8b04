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

namespace detail {
/// Whether values of V can be compared with == (looking inside lists, whose == does not check).
template <class V>
struct Comparable : std::bool_constant<std::equality_comparable<V>> {};
template <class E, class A>
struct Comparable<std::vector<E, A>> : Comparable<E> {};
}  // namespace detail

/// One field a layout can set on a component, with its reader and writer.
struct ComponentFieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, LayoutReadContext&)> read;
    std::function<Json(const Component&, LayoutWriteContext&)> write;
    /// Whether the field still holds the value a new component starts with (copies leave such fields
    /// out); empty when that cannot be told.
    std::function<bool(const Component&)> isDefault;
};

/// A component type as layouts know it: its name, how to add it to an object, and its fields.
struct ComponentTypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<Component*(GameObject&)> add;
    std::function<bool(const Component*)> is;  ///< of this type or derived
    std::vector<ComponentFieldInfo> fields;

    const ComponentFieldInfo* FindField(std::string_view field) const {
        for (auto& f : fields)
            if (f.name == field) return &f;
        return nullptr;
    }
};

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
        CheckName(name);
        info_->fields.push_back({std::move(name),
                                 [member](Component& c, const Json& j, LayoutReadContext& ctx) {
                                     static_cast<T&>(c).*member = FieldCodec<V>::Read(j, ctx);
                                 },
                                 [member](const Component& c, LayoutWriteContext& ctx) {
                                     return FieldCodec<V>::Write(static_cast<const T&>(c).*member, ctx);
                                 },
                                 nullptr});
        if constexpr (detail::Comparable<V>::value) {
            info_->fields.back().isDefault = [member](const Component& c) {
                static const std::shared_ptr<T> fresh = std::make_shared<T>();  // made on first copy
                return static_cast<const T&>(c).*member == (*fresh).*member;
            };
        }
        return *this;
    }
    /// A value read and written through functions (state with side effects, such as a toggle's value).
    template <class V>
    ComponentTypeBuilder& Property(std::string name, std::function<V(const T&)> get,
                                   std::function<void(T&, V)> set) {
        CheckName(name);
        info_->fields.push_back({std::move(name),
                                 [set](Component& c, const Json& j, LayoutReadContext& ctx) {
                                     set(static_cast<T&>(c), FieldCodec<V>::Read(j, ctx));
                                 },
                                 [get](const Component& c, LayoutWriteContext& ctx) {
                                     return FieldCodec<V>::Write(get(static_cast<const T&>(c)), ctx);
                                 },
                                 nullptr});
        return *this;
    }

private:
    /// "type" names the component in a layout entry, so no field may take it.
    static void CheckName(const std::string& name) {
        if (name == "type") throw std::logic_error("a component field cannot be called \"type\"");
    }

    ComponentTypeInfo* info_;
};

/// Maps component type names to factories and field readers and writers, so layout files can create any
/// registered component (engine or game) and copies can clone it. The engine's UI types are registered on
/// first use; game code registers its own types before loading layouts that use them.
class ComponentRegistry {
public:
    static ComponentRegistry& Get();

    /// Registers (or replaces) a type under a name; declare its fields on the returned builder.
    template <class T>
    ComponentTypeBuilder<T> Register(std::string name) {
        auto info = std::make_unique<ComponentTypeInfo>();
        info->name = name;
        info->type = typeid(T);
        info->add = [](GameObject& obj) -> Component* { return obj.AddComponent<T>(); };
        info->is = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        ComponentTypeInfo& ref = *info;
        Put(std::move(info));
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

    std::vector<std::unique_ptr<ComponentTypeInfo>> types_;
};

}  // namespace eng

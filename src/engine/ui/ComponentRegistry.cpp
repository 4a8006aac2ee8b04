/*
 * Holds the component types and fields that layouts can use, found by linear scans over name or
 * C++ type. Building the single registry registers the UI types, so the first caller already finds
 * them.
 */
#include "engine/ui/ComponentRegistry.h"

#include "engine/ui/UiComponentTypes.h"

namespace eng {

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

ComponentRegistry::ComponentRegistry() {
    UiComponentTypes::RegisterAll(*this);
}

void ComponentRegistry::Put(std::unique_ptr<ComponentTypeInfo> info) {
    for (auto& t : types_) {
        if (t->name == info->name) {
            // Replacing keeps the position but destroys the old info, so pointers to it from an
            // earlier Find dangle. Adding other types is harmless, since each info has its own
            // allocation.
            t = std::move(info);
            return;
        }
    }
    types_.push_back(std::move(info));
}

void ComponentRegistry::AddEnabled(ComponentTypeInfo& info) {
    ComponentFieldInfo f;
    f.name = "enabled";
    f.readFn = [](const void*, Component& c, const Json& j, LayoutReadContext& ctx) {
        c.SetEnabled(FieldCodec<bool>::Read(j, ctx));
    };
    f.writeFn = [](const void*, const Component& c, LayoutWriteContext&) { return Json(c.IsEnabled()); };
    f.defaultFn = [](const void*, const Component& c) { return c.IsEnabled(); };  // components start enabled
    info.PutField(std::move(f));
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) const {
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

const ComponentTypeInfo* ComponentRegistry::FindFor(const Component& c) const {
    // typeid on the reference gives the dynamic type, so an unregistered subclass finds nothing
    // even when its base is registered.
    return FindByType(typeid(c));
}

const ComponentTypeInfo* ComponentRegistry::FindByType(std::type_index type) const {
    // A type registered under two names resolves to the earlier entry.
    for (auto& t : types_)
        if (t->type == type) return t.get();
    return nullptr;
}

void ComponentTypeInfo::PutField(ComponentFieldInfo field) {
    for (auto& f : fields) {
        if (f.name == field.name) {
            f = std::move(field);
            return;
        }
    }
    fields.push_back(std::move(field));
}

void detail::CheckFieldName(const std::string& name) {
    if (name == "type") throw std::logic_error("a component field cannot be called \"type\"");
}

}  // namespace eng

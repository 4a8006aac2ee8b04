#include "engine/ui/ComponentRegistry.h"

#include "engine/ui/SpriteLibrary.h"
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
            t = std::move(info);
            return;
        }
    }
    types_.push_back(std::move(info));
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) const {
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

const ComponentTypeInfo* ComponentRegistry::FindFor(const Component& c) const {
    return FindByType(typeid(c));
}

const ComponentTypeInfo* ComponentRegistry::FindByType(std::type_index type) const {
    for (auto& t : types_)
        if (t->type == type) return t.get();
    return nullptr;
}

SpritePtr FieldCodec<SpritePtr>::Read(const Json& j, LayoutReadContext& ctx) {
    if (j.is_null()) return nullptr;
    try {
        if (j.is_string()) return SpriteLibrary::Get(j.get<std::string>());
        if (j.is_object()) return std::make_shared<Sprite>(SpriteLibrary::FromJson(j));
    } catch (const std::runtime_error& e) {
        ctx.Fail(e.what());
    }
    ctx.Fail("expected a sprite address or a shape description");
}

Json FieldCodec<SpritePtr>::Write(const SpritePtr& s, LayoutWriteContext&) {
    if (!s) return nullptr;
    if (!s->address.empty()) return s->address;
    return SpriteLibrary::ToJson(*s);
}

}  // namespace eng

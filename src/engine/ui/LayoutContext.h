#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Json.h"
#include "engine/ui/LayoutError.h"

namespace eng {

class Component;
class GameObject;

/// Objects and components outside a copied subtree that its fields refer to: copies keep pointing at them.
struct LayoutExterns {
    std::vector<std::weak_ptr<GameObject>> objects;
    std::vector<std::weak_ptr<Component>> components;
};

/// What a field reader needs while a layout is read: the instance's root to resolve references by path,
/// and the place being read for error messages.
class LayoutReadContext {
public:
    std::string file;
    GameObject* root = nullptr;  // non-owning: the instance being built
    /// The place being read, for errors: object path, component type and field (set by the loader), and
    /// where inside the field's value ("[2].name"; codecs of lists and records extend it).
    const std::string* objectPath = nullptr;
    const std::string* typeName = nullptr;
    const std::string* fieldName = nullptr;
    std::string where;
    const LayoutExterns* externs = nullptr;

    /// Fails the load with an error naming the file and the current place.
    [[noreturn]] void Fail(const std::string& message) const { throw LayoutError(file, Place(), message); }
    /// "Panel/Box [Text.fontSize][0]" for the current place.
    std::string Place() const {
        std::string place = objectPath ? *objectPath : std::string();
        if (typeName && fieldName) place += " [" + *typeName + "." + *fieldName + "]";
        return place + where;
    }
    /// The object a reference names ({"ref": "A/B"}, "" for the root; {"extern": n} in copies), or nullptr
    /// for null. Fails on a dangling reference.
    GameObject* ResolveObject(const Json& ref) const;
    /// The component a reference names ({"ref": path, "component": "Type", "index": n}). With no type
    /// given, accept is used to pick the first matching component. Fails when there is none.
    Component* ResolveComponent(const Json& ref, bool (*accept)(const Component*)) const;
    /// A path inside the root: names separated by "/", "@n" for the n-th child.
    GameObject* FindPath(std::string_view path) const;
};

/// What a field writer needs while a live subtree is written out: paths for references inside it,
/// extern slots for references outside it.
class LayoutWriteContext {
public:
    GameObject* root = nullptr;  // non-owning
    LayoutExterns externs;

    Json ObjectRef(GameObject* obj);
    Json ComponentRef(Component* c);
    /// The path of a descendant of root (names, "@n" where a name is ambiguous), or nothing if outside.
    bool PathOf(const GameObject* obj, std::string& out) const;
};

}  // namespace eng

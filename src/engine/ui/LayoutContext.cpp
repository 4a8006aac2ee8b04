/*
 * Turns references between objects and components into JSON and back. Writing climbs from an
 * object to the root to build a path, and reading walks that path down again, so both sides must
 * count children and components alike: live ones only, in order. What cannot be given a path goes
 * into an extern slot, and the reader needs that same slot table to find it.
 */
#include "engine/ui/LayoutContext.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ComponentRegistry.h"

namespace eng {

// Walks down one part at a time and returns nullptr as soon as a part has no match. An empty path
// gives the root, and empty or "." parts are skipped, so "A//./B" means "A/B".
GameObject* LayoutReadContext::FindPath(std::string_view path) const {
    GameObject* cur = root;
    while (cur && !path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        GameObject* next = nullptr;
        auto& kids = cur->Children();
        // "@2" is the third live child. A lone "@" is looked up as a name, while "@2x" fails at
        // the "x".
        if (part.size() > 1 && part[0] == '@') {
            size_t idx = 0;
            for (char ch : part.substr(1)) {
                if (ch < '0' || ch > '9') return nullptr;
                idx = idx * 10 + static_cast<size_t>(ch - '0');
            }
            size_t live = 0;
            for (auto& k : kids) {
                if (!k->IsAlive()) continue;
                if (live++ == idx) {
                    next = k.get();
                    break;
                }
            }
        } else {
            for (auto& k : kids)
                if (k->IsAlive() && k->GetName() == part) {
                    next = k.get();
                    break;
                }
        }
        cur = next;
    }
    return cur;
}

GameObject* LayoutReadContext::ResolveObject(const Json& ref) const {
    if (ref.is_null()) return nullptr;
    if (!ref.is_object()) Fail("expected a reference {\"ref\": \"path\"} or null");
    if (ref.contains("extern")) {
        const Json& n = ref["extern"];
        if (!externs || !n.is_number_unsigned() || n.get<size_t>() >= externs->objects.size())
            Fail("a reference to an outside object is only valid in a copy");
        auto obj = externs->objects[n.get<size_t>()].lock();
        // An outside object that has since died reads as null rather than failing the load.
        return obj && obj->IsAlive() ? obj.get() : nullptr;
    }
    if (!ref.contains("ref") || !ref["ref"].is_string())
        Fail("expected a reference {\"ref\": \"path\"} or null");
    std::string path = ref["ref"].get<std::string>();
    GameObject* obj = FindPath(path);
    if (!obj) Fail("reference to a missing object \"" + path + "\"");
    return obj;
}

// Index counts matching live components only, from 0, so index 1 takes the second match. With a
// type named, that type alone decides what matches, and accept then checks the chosen component,
// failing the load if the field cannot hold it.
Component* LayoutReadContext::ResolveComponent(const Json& ref, bool (*accept)(const Component*)) const {
    if (ref.is_null()) return nullptr;
    if (ref.is_object() && ref.contains("externComponent")) {
        const Json& n = ref["externComponent"];
        if (!externs || !n.is_number_unsigned() || n.get<size_t>() >= externs->components.size())
            Fail("a reference to an outside component is only valid in a copy");
        auto c = externs->components[n.get<size_t>()].lock();
        return c && c->IsAlive() ? c.get() : nullptr;
    }
    GameObject* obj = ResolveObject(ref);
    if (!obj) return nullptr;
    // Used in error messages only; an extern reference has no path to show.
    std::string path = ref.contains("ref") ? ref["ref"].get<std::string>() : std::string("<outside>");
    const ComponentTypeInfo* type = nullptr;
    if (ref.contains("component")) {
        if (!ref["component"].is_string()) Fail("\"component\" must be a type name");
        type = ComponentRegistry::Get().Find(ref["component"].get<std::string>());
        if (!type)
            Fail("unknown component type \"" + ref["component"].get<std::string>() + "\" in a reference");
    }
    size_t index = 0;
    if (ref.contains("index")) {
        if (!ref["index"].is_number_unsigned()) Fail("\"index\" must be a whole number");
        index = ref["index"].get<size_t>();
    }
    size_t seen = 0;
    for (auto& c : obj->Components()) {
        if (!c->IsAlive()) continue;
        bool match = type ? type->is(c.get()) : accept(c.get());
        if (match && seen++ == index) {
            if (!accept(c.get())) Fail("the component referenced at \"" + path + "\" has the wrong type");
            return c.get();
        }
    }
    Fail("reference to a missing component on \"" + path + "\"" +
         (type ? " (" + type->name + ")" : std::string()));
}

// Collects names from obj upwards and joins them in reverse once root is met; root itself gives an
// empty path. On false, out is left untouched.
bool LayoutWriteContext::PathOf(const GameObject* obj, std::string& out) const {
    std::vector<std::string> parts;
    for (const GameObject* o = obj; o; o = o->GetParent()) {
        if (o == root) {
            out.clear();
            for (auto it = parts.rbegin(); it != parts.rend(); ++it) out += (out.empty() ? "" : "/") + *it;
            return true;
        }
        const GameObject* parent = o->GetParent();
        if (!parent) return false;
        // A name that an earlier sibling shares (or that looks like an index) is written by index.
        size_t live = 0, index = 0;
        bool ambiguous = o->GetName().empty() || o->GetName()[0] == '@' || o->GetName() == "." ||
                         o->GetName().find('/') != std::string::npos;
        // Stops at the object itself, since FindPath takes the first child of a name and later
        // namesakes do no harm. Of two live children called "A", the first is written "A" and the
        // second "@1".
        for (auto& k : parent->Children()) {
            if (!k->IsAlive()) continue;
            if (k.get() == o) {
                index = live;
                break;
            }
            if (k->GetName() == o->GetName()) ambiguous = true;
            ++live;
        }
        parts.push_back(ambiguous ? "@" + std::to_string(index) : o->GetName());
    }
    return false;
}

Json LayoutWriteContext::ObjectRef(GameObject* obj) {
    if (!obj || !obj->IsAlive()) return nullptr;
    std::string path;
    if (PathOf(obj, path)) return Json{{"ref", path}};
    // The slot number is the position in this list, so entries must not be removed or reordered
    // after a reference is written.
    externs.objects.push_back(obj->SharedFromThis());
    return Json{{"extern", externs.objects.size() - 1}};
}

Json LayoutWriteContext::ComponentRef(Component* c) {
    if (!c || !c->IsAlive()) return nullptr;
    std::string path;
    const ComponentTypeInfo* type = ComponentRegistry::Get().FindFor(*c);
    // A component whose type is not registered goes to a slot even inside root, as it has no type
    // name to write.
    if (!type || !PathOf(c->gameObject(), path)) {
        externs.components.push_back(c->SharedFromThis());
        return Json{{"externComponent", externs.components.size() - 1}};
    }
    Json j{{"ref", path}, {"component", type->name}};
    size_t index = 0;
    // Counts earlier live matches with the same test ResolveComponent uses, so the third match
    // gets index 2. Index 0 is left out because the reader assumes it.
    for (auto& other : c->GetGameObject().Components()) {
        if (other.get() == c) break;
        if (other->IsAlive() && type->is(other.get())) ++index;
    }
    if (index > 0) j["index"] = index;
    return j;
}

}  // namespace eng

/*
 * Turns JSON layouts into trees of live objects, and live trees back into JSON. Builder works in
 * passes over the whole tree: objects first, then components, then fields, then the named
 * children, so a field can refer to an object that stands later in the file. The passes hand on
 * records that point into the JSON, which therefore has to outlive the build. Copying an object is
 * a write followed by a build, with the writer's externs passed along for references that leave
 * the subtree.
 */
#include "engine/ui/LayoutLoader.h"

#include <algorithm>
#include <deque>
#include <map>

#include "engine/assets/Assets.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/LayoutInstantiator.h"
#include "engine/ui/NamedChildren.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

// The transparent std::less<> lets find take a string_view without building a string. Entries are
// shared and const: a document handed out survives ClearCache, and nobody may edit it in place.
std::map<std::string, std::shared_ptr<const Json>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const Json>, std::less<>> cache;
    return cache;
}

// An object waiting for its components. json is borrowed from the document or from
// Builder::includes_; path starts with the root's name and serves error messages.
struct PendingObject {
    GameObject* obj;
    const Json* json;
    std::string path;
};
struct PendingComponent {
    Component* component;
    const ComponentTypeInfo* type;
    const Json* json;
    std::string path;
};

/// Deeper trees are refused rather than risking the stack on a damaged file.
constexpr int kMaxDepth = 200;

// Good for one Build only: Create takes an empty objects_ to mean "this is the root", and the
// pending lists are not cleared afterwards.
class Builder {
public:
    // externs is null for a layout from a file; Copy passes its writer's table, which is kept by
    // pointer and must outlive the build.
    Builder(std::string file, const LayoutExterns* externs) {
        ctx_.file = std::move(file);
        ctx_.externs = externs;
    }

    GameObject* Build(const Json& doc, GameObject* parent, bool keepWorld) {
        if (!doc.is_object()) Fail("", "a layout must be a JSON object");
        for (auto& [key, value] : doc.items())
            if (key != "root" && key != "names") Fail("", "unknown key \"" + key + "\"");
        // operator[] on a const Json must not be given a missing key, so contains is asked first,
        // here and in the checks below.
        if (!doc.contains("root") || !doc["root"].is_object()) Fail("", "a layout needs a \"root\" object");
        const Json& rootJson = doc["root"];
        GameObject* root = nullptr;
        try {
            root = Create(rootJson, keepWorld ? nullptr : parent, "");
            ctx_.root = root;
            // Each pass finishes for the whole tree before the next starts; reading fields right
            // after adding a component would leave later objects without the components a field
            // may refer to.
            for (auto& p : objects_) AddComponents(p);
            for (auto& c : components_) ReadFields(c);
            if (doc.contains("names")) ReadNames(doc["names"], root);
        } catch (...) {
            // root is still null when Create itself threw; Create has then destroyed the root
            // already, so it is not destroyed twice.
            if (root) GameObject::Destroy(root);
            throw;
        }
        // Moved under the parent before activation, so creation hooks run with the object in its
        // final place. Without a parent the root stays at the top.
        if (keepWorld && parent) RectTransform::SetParent(root, parent, true);
        bool active = !rootJson.contains("active") || rootJson["active"].get<bool>();
        root->SetActive(active);
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& path, const std::string& message) {
        throw LayoutError(ctx_.file, path, message);
    }

    // path is for messages and includes the root's name, refPath is for references and leaves it
    // out: for Msg in Box in the root Panel they are "Panel/Box/Msg" and "Box/Msg". The root has
    // depth 0, so depth 200 still passes and 201 fails.
    GameObject* Create(const Json& j, GameObject* parent, const std::string& parentPath, int depth = 0,
                       const std::string& refPath = "") {
        std::string name = "GameObject";
        if (depth > kMaxDepth) Fail(parentPath, "objects nested deeper than " + std::to_string(kMaxDepth));
        if (j.contains("name")) {
            if (!j["name"].is_string()) Fail(parentPath, "an object's \"name\" must be a text");
            name = j["name"].get<std::string>();
        }
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        for (auto& [key, value] : j.items())
            if (key != "name" && key != "active" && key != "components" && key != "children" &&
                key != "layout")
                Fail(path, "unknown object key \"" + key + "\"");
        // Decided before anything is created or recorded: the including entry makes no object of
        // its own, and the merged root comes back through this method.
        if (j.contains("layout")) return CreateIncluded(j, parent, parentPath, path, depth, refPath);
        if (j.contains("active") && !j["active"].is_boolean()) Fail(path, "\"active\" must be true or false");
        // Has to be read before the push_back below. An included root is recognised too when the
        // document's own root is a "layout" entry.
        bool isRoot = objects_.empty();
        GameObject* obj = GameObject::New(name, parent);
        // The root stays inactive until every field is set; the others take their own flag at once.
        if (isRoot || (j.contains("active") && !j["active"].get<bool>())) obj->SetActive(false);
        // Recorded before its children, so later passes meet a parent ahead of its descendants.
        objects_.push_back({obj, &j, path});
        try {
            if (isRoot) ctx_.root = obj;
            if (j.contains("children")) {
                if (!j["children"].is_array()) Fail(path, "\"children\" must be a list");
                for (auto& child : j["children"]) {
                    if (!child.is_object()) Fail(path, "every child must be an object");
                    std::string childName = child.contains("name") && child["name"].is_string()
                                                ? child["name"].get<std::string>()
                                                : "GameObject";
                    Create(child, obj, path, depth + 1, isRoot ? childName : refPath + "/" + childName);
                }
            }
        } catch (...) {
            // Only the outermost call destroys, taking the partly built tree with it; nested calls
            // just pass the error up.
            if (isRoot) GameObject::Destroy(obj);
            throw;
        }
        return obj;
    }

    /// An object built from another layout's root: the entry's name and active flag replace the root's,
    /// its components set fields of the root's components of the same type (or are added), its children
    /// follow the root's. References inside the included layout are taken relative to this object.
    GameObject* CreateIncluded(const Json& j, GameObject* parent, const std::string& parentPath,
                               const std::string& path, int depth, const std::string& refPath) {
        if (!j["layout"].is_string()) Fail(path, "\"layout\" must be a layout address");
        if (!j.contains("name")) Fail(path, "an included layout needs a \"name\"");
        std::string address = j["layout"].get<std::string>();
        // Only layouts being expanded right now are on the stack, so the same piece may be used
        // twice side by side. The outermost file is not on it: with A including B and B including
        // A, the loop is caught when B comes up the second time.
        if (std::find(includeStack_.begin(), includeStack_.end(), address) != includeStack_.end())
            Fail(path, "layout \"" + address + "\" includes itself");
        std::shared_ptr<const Json> doc;
        try {
            // A synchronous load on a cache miss, even when the outer layout came through the
            // asynchronous Instantiate.
            doc = LayoutLoader::LoadDocument(address);
        } catch (const LayoutError& e) {
            Fail(path, std::string("included layout: ") + e.what());
        }
        if (!doc->is_object() || !doc->contains("root") || !(*doc)["root"].is_object())
            Fail(path, "included layout \"" + address + "\" needs a \"root\" object");
        // A deep copy, because the cached document is shared by later instances and the merging
        // below changes it.
        Json merged = (*doc)["root"];
        // Must come before the entry's components and children are merged in: their references are
        // already relative to the outer tree and would get the prefix twice.
        PrefixRefs(merged, refPath);
        if (j.contains("name")) merged["name"] = j["name"];
        if (j.contains("active")) merged["active"] = j["active"];
        if (j.contains("components")) {
            if (!j["components"].is_array()) Fail(path, "\"components\" must be a list");
            if (!merged.contains("components")) merged["components"] = Json::array();
            for (auto& c : j["components"]) {
                // The first component of the same type takes the values, field by field: an entry
                // with only "type" and "color" leaves the piece's other Image fields alone. A
                // given field is replaced whole, lists included.
                Json* same = nullptr;
                if (c.is_object() && c.contains("type"))
                    for (auto& own : merged["components"])
                        if (own.is_object() && own.contains("type") && own["type"] == c["type"]) {
                            same = &own;
                            break;
                        }
                if (!same) {
                    merged["components"].push_back(c);
                    continue;
                }
                for (auto& [key, value] : c.items()) (*same)[key] = value;
            }
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) Fail(path, "\"children\" must be a list");
            if (!merged.contains("children")) merged["children"] = Json::array();
            for (auto& child : j["children"]) merged["children"].push_back(child);
        }
        // push_back on a deque leaves references to earlier elements valid. Nested includes add
        // more roots while this one is still being walked, and the pending records keep pointing
        // here until the fields are read.
        includes_.push_back(std::move(merged));
        includeStack_.push_back(address);
        GameObject* obj = Create(includes_.back(), parent, parentPath, depth, refPath);
        includeStack_.pop_back();
        return obj;
    }

    /// Makes every reference of an included tree relative to the object that includes it.
    static void PrefixRefs(Json& j, const std::string& prefix) {
        if (prefix.empty()) return;
        if (j.is_object()) {
            if (j.contains("ref") && j["ref"].is_string()) {
                // With the prefix "Box/Quiz", "Title" becomes "Box/Quiz/Title", and an empty
                // reference, the piece's own root, becomes "Box/Quiz".
                std::string ref = j["ref"].get<std::string>();
                j["ref"] = ref.empty() ? prefix : prefix + "/" + ref;
            }
            for (auto& [key, value] : j.items())
                if (key != "ref") PrefixRefs(value, prefix);
        } else if (j.is_array()) {
            for (auto& v : j) PrefixRefs(v, prefix);
        }
    }

    // Checks and sorts the object's whole list before adding anything, so the RectTransform comes
    // first wherever the file puts it; the others keep the file's order.
    void AddComponents(const PendingObject& p) {
        const Json& j = *p.json;
        auto& registry = ComponentRegistry::Get();
        const ComponentTypeInfo* rtType = registry.FindType<RectTransform>();
        const Json* rtJson = nullptr;
        std::vector<std::pair<const ComponentTypeInfo*, const Json*>> entries;
        if (j.contains("components")) {
            if (!j["components"].is_array()) Fail(p.path, "\"components\" must be a list");
            for (auto& c : j["components"]) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    Fail(p.path, "every component needs a \"type\"");
                std::string type = c["type"].get<std::string>();
                const ComponentTypeInfo* info = registry.Find(type);
                if (!info) Fail(p.path, "unknown component type \"" + type + "\"");
                if (info == rtType) {
                    if (rtJson) Fail(p.path, "more than one RectTransform");
                    rtJson = &c;
                } else {
                    entries.push_back({info, &c});
                }
            }
        }
        // Every UI object has a rect transform, and it comes first.
        Component* rt = p.obj->AddComponent<RectTransform>();
        // Without an entry nothing is queued, and the transform keeps its starting values.
        if (rtJson) components_.push_back({rt, rtType, rtJson, p.path});
        for (auto& [info, cj] : entries) components_.push_back({info->add(*p.obj), info, cj, p.path});
    }

    // Points ctx_ at the current object, type and field while the readers run, so that an error
    // can name the place.
    void ReadFields(const PendingComponent& c) {
        ctx_.objectPath = &c.path;
        ctx_.typeName = &c.type->name;
        for (auto it = c.json->begin(); it != c.json->end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            const ComponentFieldInfo* field = c.type->FindField(key);
            if (!field) Fail(c.path + " [" + c.type->name + "]", "unknown field \"" + key + "\"");
            ctx_.fieldName = &key;
            ctx_.where.clear();
            try {
                field->read(*c.component, *it, ctx_);
            } catch (const LayoutError&) {
                throw;
            } catch (const std::exception& e) {
                ctx_.Fail(e.what());
            }
        }
        ctx_.objectPath = ctx_.typeName = ctx_.fieldName = nullptr;
        ctx_.where.clear();
    }

    // Resolves each path to a live object, so it needs the finished tree. One missing object fails
    // the whole build; repeated names are all kept, in order.
    void ReadNames(const Json& names, GameObject* root) {
        if (!names.is_array()) Fail("names", "\"names\" must be a list of {\"name\", \"path\"}");
        auto* list = root->AddComponent<NamedChildren>();
        for (size_t i = 0; i < names.size(); ++i) {
            const Json& n = names[i];
            std::string where = "names[" + std::to_string(i) + "]";
            if (!n.is_object() || !n.contains("name") || !n["name"].is_string() || !n.contains("path") ||
                !n["path"].is_string())
                Fail(where, "expected {\"name\": ..., \"path\": ...}");
            GameObject* obj = ctx_.FindPath(n["path"].get<std::string>());
            if (!obj)
                Fail(where, "\"" + n["name"].get<std::string>() + "\" names a missing object \"" +
                                n["path"].get<std::string>() + "\"");
            list->items.push_back({n["name"].get<std::string>(), Ref<GameObject>(obj)});
        }
    }

    LayoutReadContext ctx_;
    std::deque<Json> includes_;  // expanded included roots; objects_ point into them
    std::vector<std::string> includeStack_;
    std::vector<PendingObject> objects_;
    std::vector<PendingComponent> components_;
};

// Writes one object and, by recursion, its living children. Dead components and children are
// skipped, while an unregistered component type throws, since leaving it out would lose data
// silently.
Json WriteObject(GameObject* obj, LayoutWriteContext& ctx, const std::string& file) {
    Json j = Json::object();
    j["name"] = obj->GetName();
    if (!obj->ActiveSelf()) j["active"] = false;
    Json comps = Json::array();
    auto& registry = ComponentRegistry::Get();
    for (auto& c : obj->Components()) {
        if (!c->IsAlive()) continue;
        const ComponentTypeInfo* info = registry.FindFor(*c);
        if (!info) {
            // typeid applied to a reference to a polymorphic object gives its actual class rather
            // than Component.
            const Component& unknown = *c;
            throw LayoutError(file, obj->Path(),
                              std::string("component type ") + typeid(unknown).name() + " is not registered");
        }
        Json cj = Json::object();
        cj["type"] = info->name;
        for (auto& f : info->fields) {
            // A comparison that throws counts as changed: the field is written out rather than
            // lost.
            bool unchanged = false;
            try {
                unchanged = f.isDefault(*c);  // a new component starts with it anyway
            } catch (const std::exception&) {
                unchanged = false;
            }
            if (unchanged) continue;
            cj[f.name] = f.write(*c, ctx);
        }
        // Added even when it holds nothing but "type", because the component's presence is itself
        // part of the object.
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    Json kids = Json::array();
    for (auto& k : obj->Children())
        if (k->IsAlive()) kids.push_back(WriteObject(k.get(), ctx, file));
    if (!kids.empty()) j["children"] = std::move(kids);
    return j;
}

}  // namespace

// Failures are not cached, so a later call tries the address again.
std::shared_ptr<const Json> LayoutLoader::LoadDocument(std::string_view address) {
    auto& cache = Cache();
    if (auto it = cache.find(address); it != cache.end()) return it->second;
    auto text = Assets::LoadTextNow(address);
    if (!text) throw LayoutError(std::string(address), "", "layout not found");
    Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded()) throw LayoutError(std::string(address), "", "not valid JSON");
    auto shared = std::make_shared<const Json>(std::move(doc));
    cache.emplace(std::string(address), shared);
    return shared;
}

GameObject* LayoutLoader::InstantiateDocument(const Json& doc, std::string_view file, GameObject* parent,
                                              bool keepWorld) {
    // The Builder ends with this call, so doc need not live longer than that.
    Builder b{std::string(file), nullptr};
    return b.Build(doc, parent, keepWorld);
}

GameObject* LayoutLoader::InstantiateNow(std::string_view address, GameObject* parent, bool keepWorld) {
    // Holding the shared pointer keeps the document alive through the build, even if the cache is
    // cleared meanwhile.
    auto doc = LoadDocument(address);
    return InstantiateDocument(*doc, address, parent, keepWorld);
}

Task<GameObject*> LayoutLoader::Instantiate(std::string address, Ref<GameObject> parent, bool keepWorld) {
    // Noted before the wait: afterwards a null parent could mean either "none was given" or "it
    // died".
    bool hadParent = parent.Get() != nullptr;
    std::shared_ptr<const Json> doc;
    {
        // The braces end the iterator's life before the co_await, during which other code may
        // change the map.
        auto& cache = Cache();
        if (auto it = cache.find(address); it != cache.end()) doc = it->second;
    }
    if (!doc) {
        std::string text;
        try {
            text = co_await Assets::LoadText(address);
        } catch (const AssetNotFound&) {
            throw LayoutError(address, "", "layout not found");
        }
        Json parsed = Json::parse(text, nullptr, false);
        if (parsed.is_discarded()) throw LayoutError(address, "", "not valid JSON");
        doc = std::make_shared<const Json>(std::move(parsed));
        // emplace leaves an entry that appeared during the wait in place; this call goes on with
        // its own parsed copy.
        Cache().emplace(address, doc);
    }
    if (hadParent && !parent.Get()) co_return nullptr;
    co_return InstantiateDocument(*doc, address, parent.Get(), keepWorld);
}

// The externs gathered in ctx are discarded on return, and the document gets a "root" but no
// "names" list.
Json LayoutLoader::Write(GameObject* root) {
    LayoutWriteContext ctx;
    ctx.root = root;
    Json doc = Json::object();
    doc["root"] = WriteObject(root, ctx, "<write of " + root->GetName() + ">");
    return doc;
}

// A null or dead original gives nullptr instead of an error. wctx has to stay in scope until Build
// returns, as the Builder reads its externs by pointer.
GameObject* LayoutLoader::Copy(GameObject* original, GameObject* parent, bool keepWorld) {
    if (!original || !original->IsAlive()) return nullptr;
    std::string file = "<copy of " + original->GetName() + ">";
    LayoutWriteContext wctx;
    wctx.root = original;
    Json doc = Json::object();
    doc["root"] = WriteObject(original, wctx, file);
    if (!parent) parent = original->GetParent();
    Builder b{file, &wctx.externs};
    return b.Build(doc, parent, keepWorld);
}

void LayoutLoader::Install() {
    static bool installed = false;
    // Later calls stop here, so an instantiator set elsewhere after the first call is not
    // replaced.
    if (installed) return;
    installed = true;
    Assets::SetInstantiator(std::make_shared<LayoutInstantiator>());
}

void LayoutLoader::ClearCache() {
    Cache().clear();
}

}  // namespace eng

#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace eng {

/// One bound child of a layout: the binding name ("R_Msg_Text") and the object.
struct NamedChild {
    std::string name;
    Ref<GameObject> obj;

    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("name", r.name);
        v("obj", r.obj);
    }
    /// Layouts give both.
    static void Check(const NamedChild&, const auto& json, auto& ctx) {
        if (!json.contains("name") || !json.contains("obj"))
            ctx.Fail("expected {\"name\": ..., \"obj\": {\"ref\": ...}}");
    }
};

/// The named children a layout lists (its "names"), kept on the instance's root for widgets to bind.
/// Lookups take the first entry of a name.
class NamedChildren : public Component {
public:
    std::vector<NamedChild> items;

    /// The object bound to a name, or nullptr (unknown name, or the object is gone).
    GameObject* Get(std::string_view name) const {
        for (auto& item : items)
            if (item.name == name) return item.obj.Get();
        return nullptr;
    }
    /// The T component of the object bound to a name, or nullptr.
    template <class T>
    T* Get(std::string_view name) const {
        GameObject* obj = Get(name);
        return obj ? obj->GetComponent<T>() : nullptr;
    }
};

}  // namespace eng

#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Json.h"
#include "engine/ui/LayoutError.h"

namespace eng {

/// Layout files: JSON under assets/ (addressed "UI/<Name>") describing a tree of objects with their
/// components and fields, references by path inside the layout, and the named children the widgets bind:
///
///     {"root": {"name": "Panel", "active": true,
///               "components": [{"type": "RectTransform", "anchorMin": [0, 0], ...}, {"type": "Text", ...}],
///               "children": [ ...objects... ]},
///      "names": [{"name": "R_Msg_Text", "path": "Box/Msg"}]}
///
/// An object {"name": "Quiz", "layout": "UI/Widgets/PoemComp", "components": [...], "children": [...]} is
/// built from another layout's root (a reusable piece): its name and active flag win, its components set
/// fields of the piece root's components of the same type (or are added), its children follow the piece's;
/// references inside the piece stay relative to the piece, and the piece's own "names" are not read.
///
/// An instance is built inactive, every field set, and then activated, so each component's creation hook
/// sees its fields. A malformed layout, an unknown component type or field, or a dangling reference fails
/// the load with a LayoutError naming the file and the place; nothing of the failed instance stays alive.
class LayoutLoader {
public:
    /// The parsed layout at an address (cached; layouts are never released). Throws LayoutError.
    static std::shared_ptr<const Json> LoadDocument(std::string_view address);
    /// Instantiates a layout under parent. keepWorld keeps the root where the layout puts it on the
    /// screen; otherwise its own rect transform places it relative to the parent. Throws LayoutError.
    static GameObject* InstantiateNow(std::string_view address, GameObject* parent = nullptr,
                                      bool keepWorld = false);
    /// The same, loading the file on a worker; yields nullptr when the parent died meanwhile.
    static Task<GameObject*> Instantiate(std::string address, Ref<GameObject> parent = {},
                                         bool keepWorld = false);
    /// Instantiates a parsed layout; file names it in errors.
    static GameObject* InstantiateDocument(const Json& doc, std::string_view file, GameObject* parent,
                                           bool keepWorld);
    /// A deep copy of a live object (its subtree, components and fields) under parent (the original's
    /// parent when nullptr); references inside the subtree point into the copy, others stay. Throws
    /// LayoutError when a component's type is not registered.
    static GameObject* Copy(GameObject* original, GameObject* parent = nullptr, bool keepWorld = false);
    /// A live subtree written as a layout document (references outside it are dropped to null).
    static Json Write(GameObject* root);
    /// Makes Assets::InstantiateAsync build layouts through this loader (idempotent).
    static void Install();
    /// Forgets the parsed layouts (tests that swap asset roots).
    static void ClearCache();
};

}  // namespace eng

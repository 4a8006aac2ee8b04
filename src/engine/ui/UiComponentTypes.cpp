/*
 * Describes the layout components to a registry: each type gets a string name, and each exposed
 * value a string key tied to a member or to a getter and setter pair. RegisterAll is the entry
 * point and runs four groups in turn, of which the layout group is defined here.
 */
#include "engine/ui/UiComponentTypes.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/NamedChildren.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// A type added to one of the four groups needs no change here; a new group does.
void UiComponentTypes::RegisterAll(ComponentRegistry& r) {
    RegisterLayoutTypes(r);
    RegisterGraphicTypes(r);
    RegisterControlTypes(r);
    RegisterMotionTypes(r);
}

void UiComponentTypes::RegisterLayoutTypes(ComponentRegistry& r) {
    // Keys need not match member names: "rotation" is bound to localEulerAngles and "scale" to
    // localScale. The anchored position and the two offsets go through accessors instead of a
    // plain member, and "anchoredPosition" carries three components, so depth is included.
    r.Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Property<Vec3>(
            "anchoredPosition", [](const RectTransform& t) { return t.AnchoredPosition3D(); },
            [](RectTransform& t, Vec3 p) { t.SetAnchoredPosition3D(p); })
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Property<Vec2>(
            "offsetMin", [](const RectTransform& t) { return t.OffsetMin(); },
            [](RectTransform& t, Vec2 v) { t.SetOffsetMin(v); })
        .Property<Vec2>(
            "offsetMax", [](const RectTransform& t) { return t.OffsetMax(); },
            [](RectTransform& t, Vec2 v) { t.SetOffsetMax(v); })
        .Field("rotation", &RectTransform::localEulerAngles)
        .Field("scale", &RectTransform::localScale);
    r.Register<Canvas>("Canvas")
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting);
    r.Register<CanvasScaler>("CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
    r.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    // Registered by name alone, with no keys to set.
    r.Register<GraphicRaycaster>("GraphicRaycaster");
    r.Register<RectMask2D>("RectMask2D");
    r.Register<NamedChildren>("NamedChildren").Field("items", &NamedChildren::items);
}

}  // namespace eng

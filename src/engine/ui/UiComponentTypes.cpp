#include "engine/ui/UiComponentTypes.h"

#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/NamedChildren.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SnapScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiFieldCodecs.h"

namespace eng {

namespace {

template <class T>
void GraphicFields(ComponentTypeBuilder<T>& b) {
    b.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

template <class T>
void SelectableFields(ComponentTypeBuilder<T>& b) {
    b.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("transition", &Selectable::transition)
        .Field("colors", &Selectable::colors);
}

template <class T>
void EnabledField(ComponentTypeBuilder<T>& b) {
    b.template Property<bool>(
        "enabled", [](const T& c) { return c.IsEnabled(); }, [](T& c, bool on) { c.SetEnabled(on); });
}

}  // namespace

void UiComponentTypes::RegisterAll(ComponentRegistry& r) {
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

    {
        auto b = r.Register<Canvas>("Canvas");
        b.Field("sortingOrder", &Canvas::sortingOrder).Field("overrideSorting", &Canvas::overrideSorting);
        EnabledField(b);
    }
    r.Register<CanvasScaler>("CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
    r.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    {
        auto b = r.Register<GraphicRaycaster>("GraphicRaycaster");
        EnabledField(b);
    }
    r.Register<RectMask2D>("RectMask2D");
    r.Register<NamedChildren>("NamedChildren").Field("items", &NamedChildren::items);

    {
        auto b = r.Register<Text>("Text");
        GraphicFields(b);
        b.Field("text", &Text::text)
            .Field("font", &Text::font)
            .Field("fontSize", &Text::fontSize)
            .Field("fontStyle", &Text::fontStyle)
            .Field("alignment", &Text::alignment)
            .Field("horizontalOverflow", &Text::horizontalOverflow)
            .Field("verticalOverflow", &Text::verticalOverflow)
            .Field("lineSpacing", &Text::lineSpacing)
            .Field("richText", &Text::supportRichText);
        EnabledField(b);
    }
    {
        auto b = r.Register<Image>("Image");
        GraphicFields(b);
        b.Field("sprite", &Image::sprite)
            .Field("imageType", &Image::type)
            .Field("fillMethod", &Image::fillMethod)
            .Field("fillOrigin", &Image::fillOrigin)
            .Field("fillAmount", &Image::fillAmount)
            .Field("fillClockwise", &Image::fillClockwise)
            .Field("preserveAspect", &Image::preserveAspect);
        EnabledField(b);
    }
    {
        auto b = r.Register<RawImage>("RawImage");
        GraphicFields(b);
        b.Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);
        EnabledField(b);
    }

    {
        auto b = r.Register<Button>("Button");
        SelectableFields(b);
        EnabledField(b);
    }
    {
        auto b = r.Register<Toggle>("Toggle");
        SelectableFields(b);
        b.Field("graphic", &Toggle::graphic)
            .Property<Ref<ToggleGroup>>(
                "group", [](const Toggle& t) { return Ref<ToggleGroup>(t.GetGroup()); },
                [](Toggle& t, Ref<ToggleGroup> g) { t.SetGroup(g.Get()); })
            .Property<bool>(
                "isOn", [](const Toggle& t) { return t.IsOn(); },
                [](Toggle& t, bool on) { t.SetIsOnWithoutNotify(on); });
        EnabledField(b);
    }
    r.Register<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    {
        auto b = r.Register<InputField>("InputField");
        SelectableFields(b);
        b.Field("textComponent", &InputField::textComponent)
            .Field("placeholder", &InputField::placeholder)
            .Field("characterLimit", &InputField::characterLimit)
            .Property<std::string>(
                "text", [](const InputField& f) { return f.GetText(); },
                [](InputField& f, std::string s) { f.SetTextWithoutNotify(std::move(s)); });
        EnabledField(b);
    }
    {
        auto b = r.Register<Animator>("Animator");
        b.Field("parameters", &Animator::parameters)
            .Field("states", &Animator::states)
            .Field("transitions", &Animator::transitions)
            .Field("defaultState", &Animator::defaultState);
        EnabledField(b);
    }
    {
        auto b = r.Register<SnapScrollList>("SnapScrollList");
        b.Field("items", &SnapScrollList::items)
            .Field("pivot", &SnapScrollList::pivot)
            .Field("vertical", &SnapScrollList::vertical)
            .Field("spacing", &SnapScrollList::spacing)
            .Field("endless", &SnapScrollList::endless)
            .Field("snapDuration", &SnapScrollList::snapDuration);
        EnabledField(b);
    }
    {
        auto b = r.Register<ScrollRect>("ScrollRect");
        b.Field("content", &ScrollRect::content)
            .Field("viewport", &ScrollRect::viewport)
            .Field("horizontal", &ScrollRect::horizontal)
            .Field("vertical", &ScrollRect::vertical)
            .Field("movementType", &ScrollRect::movementType)
            .Field("elasticity", &ScrollRect::elasticity)
            .Field("inertia", &ScrollRect::inertia)
            .Field("decelerationRate", &ScrollRect::decelerationRate)
            .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
        EnabledField(b);
    }
}

}  // namespace eng

/*
 * Registers the interactive controls and their values. Button, Toggle and InputField first take
 * the fields of their common base through SelectableFields and then add their own, while
 * ToggleGroup and ScrollRect list only their own. The on state and the text are written through
 * setters that do not notify, so setting them through the registry leaves the change handlers
 * alone.
 */
#include "engine/ui/Button.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiComponentTypes.h"

namespace eng {
namespace {

/// The fields every control shares.
template <class T>
ComponentTypeBuilder<T> SelectableFields(ComponentTypeBuilder<T> b) {
    // The member pointers belong to Selectable, so T must derive from it. The builder is returned
    // to let the caller chain the fields of its own type.
    return b.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("transition", &Selectable::transition)
        .Field("colors", &Selectable::colors);
}

}  // namespace

void UiComponentTypes::RegisterControlTypes(ComponentRegistry& r) {
    SelectableFields(r.Register<Button>("Button"));
    // Writing isOn skips onValueChanged, but the toggle's group still turns the others off. The
    // group is set through SetGroup, not stored directly, so that the toggle really joins it;
    // nullptr means no group.
    SelectableFields(r.Register<Toggle>("Toggle"))
        .Field("graphic", &Toggle::graphic)
        .Property<Ref<ToggleGroup>>(
            "group", [](const Toggle& t) { return Ref<ToggleGroup>(t.GetGroup()); },
            [](Toggle& t, Ref<ToggleGroup> g) { t.SetGroup(g.Get()); })
        .Property<bool>(
            "isOn", [](const Toggle& t) { return t.IsOn(); },
            [](Toggle& t, bool on) { t.SetIsOnWithoutNotify(on); });
    // ToggleGroup's Start reads this flag through EnsureValidState. If it is still false by then
    // and no toggle is on, the first one is turned on.
    r.Register<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    SelectableFields(r.Register<InputField>("InputField"))
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Property<std::string>(
            "text", [](const InputField& f) { return f.GetText(); },
            [](InputField& f, std::string s) { f.SetTextWithoutNotify(std::move(s)); });
    // Not passed through SelectableFields, so it has no interactable, transition or colors
    // entries.
    r.Register<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

}  // namespace eng

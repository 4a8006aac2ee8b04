#pragma once
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FieldCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/NamedChildren.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextStyle.h"

// Layout names of the UI's enums and the codecs of its small records, for every component that has
// fields of these types (engine or game).

namespace eng {

ENG_ENUM_TABLE(FontStyle, {FontStyle::Normal, "Normal"}, {FontStyle::Bold, "Bold"})
ENG_ENUM_TABLE(TextAnchor, {TextAnchor::UpperLeft, "UpperLeft"}, {TextAnchor::UpperCenter, "UpperCenter"},
               {TextAnchor::UpperRight, "UpperRight"}, {TextAnchor::MiddleLeft, "MiddleLeft"},
               {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
               {TextAnchor::LowerLeft, "LowerLeft"}, {TextAnchor::LowerCenter, "LowerCenter"},
               {TextAnchor::LowerRight, "LowerRight"})
ENG_ENUM_TABLE(HorizontalWrapMode, {HorizontalWrapMode::Wrap, "Wrap"},
               {HorizontalWrapMode::Overflow, "Overflow"})
ENG_ENUM_TABLE(VerticalWrapMode, {VerticalWrapMode::Truncate, "Truncate"},
               {VerticalWrapMode::Overflow, "Overflow"})
ENG_ENUM_TABLE(ImageType, {ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"},
               {ImageType::Filled, "Filled"})
ENG_ENUM_TABLE(FillMethod, {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"},
               {FillMethod::Radial360, "Radial360"})
ENG_ENUM_TABLE(SelectionTransition, {SelectionTransition::None, "None"},
               {SelectionTransition::ColorTint, "ColorTint"})
ENG_ENUM_TABLE(ScrollMovementType, {ScrollMovementType::Unrestricted, "Unrestricted"},
               {ScrollMovementType::Elastic, "Elastic"}, {ScrollMovementType::Clamped, "Clamped"})
ENG_ENUM_TABLE(CanvasScaleMode, {CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
               {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"})

/// Named children as {"name": "R_Msg_Text", "obj": {"ref": "Box/Msg"}}.
template <>
struct FieldCodec<NamedChild> {
    static NamedChild Read(const Json& j, LayoutReadContext& ctx) {
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("obj"))
            ctx.Fail("expected {\"name\": ..., \"obj\": {\"ref\": ...}}");
        return {j["name"].get<std::string>(), Ref<GameObject>(ctx.ResolveObject(j["obj"]))};
    }
    static Json Write(const NamedChild& n, LayoutWriteContext& ctx) {
        return Json{{"name", n.name}, {"obj", ctx.ObjectRef(n.obj.Get())}};
    }
};

/// Colour tints of a control: {"normal": c, "pressed": c, "disabled": c, "multiplier": x}.
template <>
struct FieldCodec<ColorBlock> {
    static ColorBlock Read(const Json& j, LayoutReadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected {\"normal\", \"pressed\", \"disabled\", \"multiplier\"}");
        ColorBlock b;
        for (auto& [key, value] : j.items()) {
            if (key == "normal")
                b.normalColor = FieldCodec<Color>::Read(value, ctx);
            else if (key == "pressed")
                b.pressedColor = FieldCodec<Color>::Read(value, ctx);
            else if (key == "disabled")
                b.disabledColor = FieldCodec<Color>::Read(value, ctx);
            else if (key == "multiplier")
                b.colorMultiplier = FieldCodec<float>::Read(value, ctx);
            else
                ctx.Fail("unknown colour state \"" + key + "\"");
        }
        return b;
    }
    static Json Write(const ColorBlock& b, LayoutWriteContext& ctx) {
        return Json{{"normal", FieldCodec<Color>::Write(b.normalColor, ctx)},
                    {"pressed", FieldCodec<Color>::Write(b.pressedColor, ctx)},
                    {"disabled", FieldCodec<Color>::Write(b.disabledColor, ctx)},
                    {"multiplier", b.colorMultiplier}};
    }
};

ENG_ENUM_TABLE(Ease, {Ease::Linear, "Linear"}, {Ease::InQuad, "InQuad"}, {Ease::OutQuad, "OutQuad"},
               {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"}, {Ease::OutCubic, "OutCubic"},
               {Ease::InOutCubic, "InOutCubic"}, {Ease::OutBack, "OutBack"})
ENG_ENUM_TABLE(AnimatedProperty, {AnimatedProperty::AnchoredPosition, "anchoredPosition"},
               {AnimatedProperty::Scale, "scale"}, {AnimatedProperty::RotationZ, "rotation"},
               {AnimatedProperty::Alpha, "alpha"})

namespace detail {
/// Checks that an object holds only the given keys.
inline void OnlyKeys(const Json& j, std::initializer_list<std::string_view> keys, LayoutReadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an object");
    for (auto& [key, value] : j.items()) {
        bool ok = false;
        for (auto k : keys) ok = ok || key == k;
        if (!ok) ctx.Fail("unknown key \"" + key + "\"");
    }
}
template <class T>
void ReadKey(const Json& j, const char* key, T& out, LayoutReadContext& ctx) {
    if (!j.contains(key)) return;
    std::string base = ctx.where;
    ctx.where = base + "." + key;
    out = FieldCodec<T>::Read(j[key], ctx);
    ctx.where = base;
}
}  // namespace detail

/// {"name": "State", "value": 0} or {"name": "Refresh", "trigger": true}.
template <>
struct FieldCodec<AnimatorParameter> {
    static AnimatorParameter Read(const Json& j, LayoutReadContext& ctx) {
        detail::OnlyKeys(j, {"name", "value", "trigger"}, ctx);
        AnimatorParameter p;
        detail::ReadKey(j, "name", p.name, ctx);
        detail::ReadKey(j, "value", p.value, ctx);
        detail::ReadKey(j, "trigger", p.isTrigger, ctx);
        if (p.name.empty()) ctx.Fail("a parameter needs a name");
        return p;
    }
    static Json Write(const AnimatorParameter& p, LayoutWriteContext&) {
        Json j{{"name", p.name}, {"value", p.value}};
        if (p.isTrigger) j["trigger"] = true;
        return j;
    }
};

/// {"target": ref, "property": "scale", "from": [..], "to": [..], "duration": 0.3, "ease": "OutBack"};
/// numbers are accepted for alpha and rotation.
template <>
struct FieldCodec<AnimatorTween> {
    static Vec3 Value(const Json& j, LayoutReadContext& ctx) {
        if (j.is_number()) return {j.get<float>(), 0, 0};
        return FieldCodec<Vec3>::Read(j, ctx);
    }
    static AnimatorTween Read(const Json& j, LayoutReadContext& ctx) {
        detail::OnlyKeys(j, {"target", "property", "from", "to", "duration", "ease"}, ctx);
        AnimatorTween t;
        if (!j.contains("target") || !j.contains("to")) ctx.Fail("a tween needs a \"target\" and \"to\"");
        detail::ReadKey(j, "target", t.target, ctx);
        detail::ReadKey(j, "property", t.property, ctx);
        t.to = Value(j["to"], ctx);
        if (j.contains("from")) {
            t.hasFrom = true;
            t.from = Value(j["from"], ctx);
        }
        detail::ReadKey(j, "duration", t.duration, ctx);
        detail::ReadKey(j, "ease", t.ease, ctx);
        return t;
    }
    static Json Write(const AnimatorTween& t, LayoutWriteContext& ctx) {
        Json j{{"target", FieldCodec<Ref<Component>>::Write(t.target, ctx)},
               {"property", FieldCodec<AnimatedProperty>::Write(t.property, ctx)},
               {"to", FieldCodec<Vec3>::Write(t.to, ctx)},
               {"duration", t.duration},
               {"ease", FieldCodec<Ease>::Write(t.ease, ctx)}};
        if (t.hasFrom) j["from"] = FieldCodec<Vec3>::Write(t.from, ctx);
        return j;
    }
};

/// {"name": "Right", "activate": [refs], "deactivate": [refs], "tweens": [...]}.
template <>
struct FieldCodec<AnimatorState> {
    static AnimatorState Read(const Json& j, LayoutReadContext& ctx) {
        detail::OnlyKeys(j, {"name", "activate", "deactivate", "tweens"}, ctx);
        AnimatorState s;
        detail::ReadKey(j, "name", s.name, ctx);
        if (s.name.empty()) ctx.Fail("a state needs a name");
        detail::ReadKey(j, "activate", s.activate, ctx);
        detail::ReadKey(j, "deactivate", s.deactivate, ctx);
        detail::ReadKey(j, "tweens", s.tweens, ctx);
        return s;
    }
    static Json Write(const AnimatorState& s, LayoutWriteContext& ctx) {
        return Json{{"name", s.name},
                    {"activate", FieldCodec<std::vector<Ref<GameObject>>>::Write(s.activate, ctx)},
                    {"deactivate", FieldCodec<std::vector<Ref<GameObject>>>::Write(s.deactivate, ctx)},
                    {"tweens", FieldCodec<std::vector<AnimatorTween>>::Write(s.tweens, ctx)}};
    }
};

/// {"from": "*", "to": "Spin", "trigger": "Refresh"} or {"from": "*", "to": "Right", "param": "State",
/// "equals": 1} (also "notEquals", "greater", "less").
template <>
struct FieldCodec<AnimatorTransition> {
    static AnimatorTransition Read(const Json& j, LayoutReadContext& ctx) {
        detail::OnlyKeys(j, {"from", "to", "trigger", "param", "equals", "notEquals", "greater", "less"},
                         ctx);
        AnimatorTransition t;
        detail::ReadKey(j, "from", t.from, ctx);
        detail::ReadKey(j, "to", t.to, ctx);
        detail::ReadKey(j, "trigger", t.trigger, ctx);
        detail::ReadKey(j, "param", t.parameter, ctx);
        const std::pair<const char*, AnimatorCondition> ops[] = {{"equals", AnimatorCondition::Equals},
                                                                 {"notEquals", AnimatorCondition::NotEquals},
                                                                 {"greater", AnimatorCondition::Greater},
                                                                 {"less", AnimatorCondition::Less}};
        for (auto& [key, op] : ops) {
            if (!j.contains(key)) continue;
            if (t.condition != AnimatorCondition::None) ctx.Fail("a transition takes one condition");
            t.condition = op;
            detail::ReadKey(j, key, t.value, ctx);
        }
        if (t.to.empty()) ctx.Fail("a transition needs \"to\"");
        if (t.trigger.empty() && t.condition == AnimatorCondition::None)
            ctx.Fail("a transition needs a \"trigger\" or a parameter condition");
        if (t.condition != AnimatorCondition::None && t.parameter.empty())
            ctx.Fail("a condition needs \"param\"");
        return t;
    }
    static Json Write(const AnimatorTransition& t, LayoutWriteContext&) {
        Json j{{"from", t.from}, {"to", t.to}};
        if (!t.trigger.empty()) j["trigger"] = t.trigger;
        if (t.condition != AnimatorCondition::None) {
            j["param"] = t.parameter;
            const char* key = t.condition == AnimatorCondition::Equals      ? "equals"
                              : t.condition == AnimatorCondition::NotEquals ? "notEquals"
                              : t.condition == AnimatorCondition::Greater   ? "greater"
                                                                            : "less";
            j[key] = t.value;
        }
        return j;
    }
};

}  // namespace eng

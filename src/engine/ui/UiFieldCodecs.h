#pragma once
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
ENG_ENUM_TABLE(HorizontalWrapMode, {HorizontalWrapMode::Wrap, "Wrap"}, {HorizontalWrapMode::Overflow, "Overflow"})
ENG_ENUM_TABLE(VerticalWrapMode, {VerticalWrapMode::Truncate, "Truncate"}, {VerticalWrapMode::Overflow, "Overflow"})
ENG_ENUM_TABLE(ImageType, {ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"}, {ImageType::Filled, "Filled"})
ENG_ENUM_TABLE(FillMethod, {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"},
               {FillMethod::Radial360, "Radial360"})
ENG_ENUM_TABLE(SelectionTransition, {SelectionTransition::None, "None"}, {SelectionTransition::ColorTint, "ColorTint"})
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
            if (key == "normal") b.normalColor = FieldCodec<Color>::Read(value, ctx);
            else if (key == "pressed") b.pressedColor = FieldCodec<Color>::Read(value, ctx);
            else if (key == "disabled") b.disabledColor = FieldCodec<Color>::Read(value, ctx);
            else if (key == "multiplier") b.colorMultiplier = FieldCodec<float>::Read(value, ctx);
            else ctx.Fail("unknown colour state \"" + key + "\"");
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

}  // namespace eng

#pragma once
#include "engine/audio/Audio.h"
#include "engine/ui/FieldCodec.h"
#include "engine/ui/UiFieldCodecs.h"
#include "framework/services/AudioController.h"
#include "framework/ui/UILayerConfig.h"
#include "framework/ui/UIWidget.h"

// How layouts write the framework's records: layer entries, named children, sound clips and effect entries.

namespace eng {

ENG_ENUM_TABLE(EnAudioType, {MessagePanelOpen, "MessagePanelOpen"}, {ClickBack, "ClickBack"},
               {Click, "Click"}, {MatchLose, "MatchLose"}, {MatchWin, "MatchWin"}, {PopUp, "PopUp"},
               {RankEnd, "RankEnd"}, {SoloLose, "SoloLose"}, {PoemSelect, "PoemSelect"})

/// Reads the keys of an object record, failing on one it does not know.
inline void ReadRecordKeys(const Json& j, LayoutReadContext& ctx, const char* shape,
                           const std::function<bool(const std::string&, const Json&)>& read) {
    if (!j.is_object()) ctx.Fail(std::string("expected ") + shape);
    for (auto& [key, value] : j.items())
        if (!read(key, value)) ctx.Fail("unknown key \"" + key + "\" (expected " + shape + ")");
}

/// {"layer": "Popup", "parent": {"ref": "Popup"}, "startSortingLayer": 100}
template <>
struct FieldCodec<UILayerConfig> {
    static UILayerConfig Read(const Json& j, LayoutReadContext& ctx) {
        UILayerConfig c;
        ReadRecordKeys(j, ctx, "{\"layer\", \"parent\", \"startSortingLayer\"}",
                       [&](const std::string& k, const Json& v) {
                           if (k == "layer")
                               c.layer = FieldCodec<UILayer>::Read(v, ctx);
                           else if (k == "parent")
                               c.parent = FieldCodec<Ref<GameObject>>::Read(v, ctx);
                           else if (k == "startSortingLayer")
                               c.startSortingLayer = FieldCodec<int>::Read(v, ctx);
                           else
                               return false;
                           return true;
                       });
        return c;
    }
    static Json Write(const UILayerConfig& c, LayoutWriteContext& ctx) {
        return Json{{"layer", FieldCodec<UILayer>::Write(c.layer, ctx)},
                    {"parent", ctx.ObjectRef(c.parent.Get())},
                    {"startSortingLayer", c.startSortingLayer}};
    }
};

/// {"Name": "R_Msg_Text", "Obj": {"ref": "Box/Msg"}}
template <>
struct FieldCodec<UIWidget::CompItem> {
    static UIWidget::CompItem Read(const Json& j, LayoutReadContext& ctx) {
        UIWidget::CompItem item;
        ReadRecordKeys(j, ctx, "{\"Name\", \"Obj\"}", [&](const std::string& k, const Json& v) {
            if (k == "Name")
                item.Name = FieldCodec<std::string>::Read(v, ctx);
            else if (k == "Obj")
                item.Obj = FieldCodec<Ref<GameObject>>::Read(v, ctx);
            else
                return false;
            return true;
        });
        return item;
    }
    static Json Write(const UIWidget::CompItem& item, LayoutWriteContext& ctx) {
        return Json{{"Name", item.Name}, {"Obj", ctx.ObjectRef(item.Obj.Get())}};
    }
};

/// A sound clip by address ("Audio/Click"), or null.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static std::shared_ptr<AudioClip> Read(const Json& j, LayoutReadContext& ctx) {
        if (j.is_null()) return nullptr;
        if (!j.is_string()) ctx.Fail("expected a sound clip address such as \"Audio/Click\"");
        auto clip = Audio::LoadClipNow(j.get<std::string>());
        if (!clip) ctx.Fail("sound clip cannot be loaded: " + j.get<std::string>());
        return clip;
    }
    static Json Write(const std::shared_ptr<AudioClip>& clip, LayoutWriteContext&) {
        return clip ? Json(clip->Address()) : Json(nullptr);
    }
};

/// {"audioType": "Click", "audioClip": "Audio/Click", "volumn": 0.8}
template <>
struct FieldCodec<AudioConfig> {
    static AudioConfig Read(const Json& j, LayoutReadContext& ctx) {
        AudioConfig c;
        ReadRecordKeys(j, ctx, "{\"audioType\", \"audioClip\", \"volumn\"}",
                       [&](const std::string& k, const Json& v) {
                           if (k == "audioType")
                               c.audioType = FieldCodec<EnAudioType>::Read(v, ctx);
                           else if (k == "audioClip")
                               c.audioClip = FieldCodec<std::shared_ptr<AudioClip>>::Read(v, ctx);
                           else if (k == "volumn")
                               c.volumn = FieldCodec<float>::Read(v, ctx);
                           else
                               return false;
                           return true;
                       });
        return c;
    }
    static Json Write(const AudioConfig& c, LayoutWriteContext& ctx) {
        return Json{{"audioType", FieldCodec<EnAudioType>::Write(c.audioType, ctx)},
                    {"audioClip", FieldCodec<std::shared_ptr<AudioClip>>::Write(c.audioClip, ctx)},
                    {"volumn", c.volumn}};
    }
};

}  // namespace eng

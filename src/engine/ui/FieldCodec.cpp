/*
 * Converts single layout values between JSON and engine types, for the codecs that are not
 * templates. Each Read tests the JSON's shape before taking values from it and reports a mismatch
 * through ctx.Fail. The code after such a check relies on Fail not returning, so a Fail that came
 * back would let bad input through. Write gives a form that the matching Read accepts.
 */
#include "engine/ui/FieldCodec.h"

#include <stdexcept>

#include "engine/audio/Audio.h"
#include "engine/ui/SpriteLibrary.h"

namespace eng {
namespace {

// Returns exactly n floats, so callers index the result without checking its size. The text in
// what completes the message after "expected ".
std::vector<float> Numbers(const Json& j, size_t n, LayoutReadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != n) ctx.Fail(std::string("expected ") + what);
    std::vector<float> out;
    for (auto& e : j) {
        if (!e.is_number()) ctx.Fail(std::string("expected ") + what);
        out.push_back(e.get<float>());
    }
    return out;
}

}  // namespace

void detail::NotANumber(LayoutReadContext& ctx, bool whole) {
    ctx.Fail(whole ? "expected a whole number" : "expected a number");
}

// Compares key text by content against the record's field list. RecordCodec::Read calls this
// before it fills any field, so a misspelt key fails instead of quietly leaving a default in
// place.
void detail::UnknownKeys(const Json& j, const std::vector<const char*>& keys, LayoutReadContext& ctx) {
    for (auto& [key, value] : j.items()) {
        bool known = false;
        for (auto* k : keys) known = known || key == k;
        if (!known) ctx.Fail("unknown key \"" + key + "\"");
    }
}

bool FieldCodec<bool>::Read(const Json& j, LayoutReadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("expected true or false");
    return j.get<bool>();
}

std::string FieldCodec<std::string>::Read(const Json& j, LayoutReadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a text");
    return j.get<std::string>();
}

Vec2 FieldCodec<Vec2>::Read(const Json& j, LayoutReadContext& ctx) {
    auto v = Numbers(j, 2, ctx, "[x, y]");
    return {v[0], v[1]};
}

Json FieldCodec<Vec2>::Write(Vec2 v, LayoutWriteContext&) {
    return Json::array({v.x, v.y});
}

Vec3 FieldCodec<Vec3>::Read(const Json& j, LayoutReadContext& ctx) {
    // Two numbers get z = 0. Every other shape falls through to the three-number read, whose
    // message names both forms.
    if (j.is_array() && j.size() == 2) {
        auto v = Numbers(j, 2, ctx, "[x, y] or [x, y, z]");
        return {v[0], v[1], 0};
    }
    auto v = Numbers(j, 3, ctx, "[x, y] or [x, y, z]");
    return {v[0], v[1], v[2]};
}

Json FieldCodec<Vec3>::Write(Vec3 v, LayoutWriteContext&) {
    return Json::array({v.x, v.y, v.z});
}

Rect FieldCodec<Rect>::Read(const Json& j, LayoutReadContext& ctx) {
    auto v = Numbers(j, 4, ctx, "[x, y, width, height]");
    return {v[0], v[1], v[2], v[3]};
}

Json FieldCodec<Rect>::Write(const Rect& r, LayoutWriteContext&) {
    return Json::array({r.x, r.y, r.width, r.height});
}

Color FieldCodec<Color>::Read(const Json& j, LayoutReadContext& ctx) {
    if (j.is_string()) {
        auto c = Color::FromHex(j.get<std::string>());
        if (!c) ctx.Fail("not a colour (\"#RRGGBB\" or \"#RRGGBBAA\"): " + j.get<std::string>());
        // Dereferencing is valid only because Fail has already left the function when the text did
        // not parse.
        return *c;
    }
    auto v = Numbers(j, 4, ctx, "a colour: \"#RRGGBBAA\" or [r, g, b, a] from 0 to 1");
    return {v[0], v[1], v[2], v[3]};
}

Json FieldCodec<Color>::Write(const Color& c, LayoutWriteContext&) {
    // Written as four numbers rather than hex text, which would round each component to 8-bit
    // steps.
    return Json::array({c.r, c.g, c.b, c.a});
}

SpritePtr FieldCodec<SpritePtr>::Read(const Json& j, LayoutReadContext& ctx) {
    if (j.is_null()) return nullptr;
    try {
        if (j.is_string()) return SpriteLibrary::Get(j.get<std::string>());
        if (j.is_object()) return std::make_shared<Sprite>(SpriteLibrary::FromJson(j));
    } catch (const std::runtime_error& e) {
        // Turns a runtime_error from the sprite library into a read failure of this layout.
        ctx.Fail(e.what());
    }
    ctx.Fail("expected a sprite address or a shape description");
}

Json FieldCodec<SpritePtr>::Write(const SpritePtr& s, LayoutWriteContext&) {
    if (!s) return nullptr;
    // A sprite with an address is stored by that address, and only one without is written out
    // inline as a shape.
    if (!s->address.empty()) return s->address;
    return SpriteLibrary::ToJson(*s);
}

std::shared_ptr<AudioClip> FieldCodec<std::shared_ptr<AudioClip>>::Read(const Json& j,
                                                                        LayoutReadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) ctx.Fail("expected a sound clip address such as \"Audio/Click\"");
    auto clip = Audio::LoadClipNow(j.get<std::string>());
    if (!clip) ctx.Fail("sound clip cannot be loaded: " + j.get<std::string>());
    return clip;
}

Json FieldCodec<std::shared_ptr<AudioClip>>::Write(const std::shared_ptr<AudioClip>& clip,
                                                   LayoutWriteContext&) {
    // Both branches are spelled as Json because the conditional operator needs one common type.
    return clip ? Json(clip->Address()) : Json(nullptr);
}

}  // namespace eng

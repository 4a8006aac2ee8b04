/*
 * Builds sprites from JSON descriptions or image paths, turns sprites back into descriptions, and
 * keeps those fetched by address in one shared map. Get resolves an address, then sends a .json
 * file through Parse and FromJson, while for other files it records just the path. Parse and
 * FromJson leave the map alone, so sprites made through them directly are not shared.
 */
#include "engine/ui/SpriteLibrary.h"

#include <map>

#include "engine/assets/Assets.h"

namespace eng {
namespace {

// Being a function-local static, the map is built on first use, whatever the order of static
// initialization. std::less<> lets find take a string_view without making a std::string first.
std::map<std::string, SpritePtr, std::less<>>& Cache() {
    static std::map<std::string, SpritePtr, std::less<>> cache;
    return cache;
}

// The fallback covers a missing key only; a key that is present but has the wrong type or an
// unreadable colour throws.
Color ReadColor(const Json& j, const char* key, Color fallback) {
    if (!j.contains(key)) return fallback;
    const Json& v = j[key];
    if (!v.is_string())
        throw std::runtime_error(std::string("\"") + key + "\" must be a colour text like \"#RRGGBBAA\"");
    auto c = Color::FromHex(v.get<std::string>());
    if (!c) throw std::runtime_error(std::string("\"") + key + "\" is not a colour: " + v.get<std::string>());
    return *c;
}

float ReadNumber(const Json& j, const char* key, float fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) throw std::runtime_error(std::string("\"") + key + "\" must be a number");
    return j[key].get<float>();
}

}  // namespace

Sprite SpriteLibrary::FromJson(const Json& j, std::string address) {
    if (!j.is_object()) throw std::runtime_error("a sprite description must be an object");
    static const char* known[] = {"shape",       "radius", "fill",  "border",
                                  "borderWidth", "size",   "slice", "image"};
    // Unknown keys are refused, so a misspelt "raduis" throws instead of quietly leaving the
    // radius at 0.
    for (auto& [key, value] : j.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) throw std::runtime_error("unknown sprite field \"" + key + "\"");
    }
    Sprite s;
    s.address = std::move(address);
    // A description without "shape" counts as "none", which suits one that only names an image.
    std::string shape = j.value("shape", std::string("none"));
    if (shape == "roundedRect")
        s.shape = SpriteShape::RoundedRect;
    else if (shape == "circle")
        s.shape = SpriteShape::Circle;
    else if (shape == "none")
        s.shape = SpriteShape::None;
    else
        throw std::runtime_error("unknown sprite shape \"" + shape + "\"");
    s.cornerRadius = ReadNumber(j, "radius", 0);
    s.fillColor = ReadColor(j, "fill", Color::White());
    s.borderColor = ReadColor(j, "border", Color::Clear());
    s.borderWidth = ReadNumber(j, "borderWidth", 0);
    if (j.contains("size")) {
        const Json& v = j["size"];
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            throw std::runtime_error("\"size\" must be [width, height]");
        s.size = {v[0].get<float>(), v[1].get<float>()};
    }
    if (j.contains("slice")) {
        const Json& v = j["slice"];
        if (!v.is_array() || v.size() != 4)
            throw std::runtime_error("\"slice\" must be [left, bottom, right, top]");
        for (auto& e : v)
            if (!e.is_number()) throw std::runtime_error("\"slice\" must hold numbers");
        // The array follows the member order of SpriteBorder: [1, 2, 3, 4] gives left 1, bottom 2,
        // right 3, top 4. ToJson must write the same order.
        s.border = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
    }
    if (j.contains("image")) {
        if (!j["image"].is_string()) throw std::runtime_error("\"image\" must be an asset address");
        // Resolved while parsing, so a missing image fails here, with its address in the message,
        // and not later when it is drawn.
        auto path = Assets::Resolve(j["image"].get<std::string>());
        if (!path) throw std::runtime_error("image not found: " + j["image"].get<std::string>());
        s.imagePath = path->string();
    }
    return s;
}

Json SpriteLibrary::ToJson(const Sprite& s) {
    Json j = Json::object();
    j["shape"] = s.shape == SpriteShape::RoundedRect ? "roundedRect"
                 : s.shape == SpriteShape::Circle    ? "circle"
                                                     : "none";
    // A zero radius can be left out because FromJson reads a missing one as 0; size and slice
    // below follow the same rule.
    if (s.cornerRadius != 0) j["radius"] = s.cornerRadius;
    j["fill"] = s.fillColor.ToHex();
    if (s.borderWidth != 0) {
        j["border"] = s.borderColor.ToHex();
        j["borderWidth"] = s.borderWidth;
    }
    if (s.size.x != 0 || s.size.y != 0) j["size"] = Json::array({s.size.x, s.size.y});
    if (!s.border.IsZero())
        j["slice"] = Json::array({s.border.left, s.border.bottom, s.border.right, s.border.top});
    return j;
}

Sprite SpriteLibrary::Parse(std::string_view text, std::string address) {
    // The last argument turns off the parser's exceptions: bad text comes back as a discarded
    // value, which the next line turns into a runtime_error.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) throw std::runtime_error("sprite description is not valid JSON");
    return FromJson(j, std::move(address));
}

SpritePtr SpriteLibrary::Get(std::string_view address) {
    auto& cache = Cache();
    // A hit returns before the file is looked at, so changes on disk go unseen until Clear.
    if (auto it = cache.find(address); it != cache.end()) return it->second;
    auto path = Assets::Resolve(address);
    if (!path) throw std::runtime_error("sprite not found: " + std::string(address));
    std::shared_ptr<Sprite> sprite;
    if (path->extension() == ".json") {
        auto text = Assets::LoadTextNow(address);
        if (!text) throw std::runtime_error("sprite cannot be read: " + std::string(address));
        try {
            sprite = std::make_shared<Sprite>(Parse(*text, std::string(address)));
        } catch (const std::exception& e) {
            throw std::runtime_error("sprite " + std::string(address) + ": " + e.what());
        }
    } else {
        sprite = std::make_shared<Sprite>();
        sprite->address = std::string(address);
        sprite->imagePath = path->string();
    }
    // Reached only after a successful load: a failed address is not remembered, and the next Get
    // tries it again.
    cache.emplace(std::string(address), sprite);
    return sprite;
}

// Only the map's references go; a sprite still held elsewhere lives on, and the next Get for its
// address makes a new object.
void SpriteLibrary::Clear() {
    Cache().clear();
}

}  // namespace eng

/*
 * Renders each text once in white and draws it tinted from then on. Draw picks a whole pixel size,
 * takes the run from Get and scales the result. Get looks the run up or renders it, then lets Trim
 * drop the oldest runs. The list owns the strings that the map's keys view, which dictates the
 * order of insertion and removal.
 */
#include "engine/render/TextRunCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderDevice.h"

namespace eng {

TextRunCache::TextRunCache(RenderDevice& device, FontLibrary& fonts, size_t maxRuns, size_t maxBytes)
    : device_(device), fonts_(fonts), maxRuns_(std::max<size_t>(1, maxRuns)), maxBytes_(maxBytes) {}

TextRunCache::~TextRunCache() = default;

// The run belongs to the cache, so the pointer holds only until a later Get trims that run or
// Clear is called.
const TextRun* TextRunCache::Get(std::string_view text, int pixelSize, FontStyle style) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    pixelSize = std::min(pixelSize, 1024);
    if (auto it = index_.find(Key{text, pixelSize, style}); it != index_.end()) {
        ++hits_;
        if (it->second != lru_.begin()) lru_.splice(lru_.begin(), lru_, it->second);
        return &it->second->run;
    }
    // Failures are not stored, so a text that cannot be rendered counts as a miss and is tried
    // again on each call.
    ++misses_;
    TTF_Font* font = fonts_.Get(pixelSize, style);
    if (!font) return nullptr;
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    std::string owned(text);
    TextRun run;
    run.ascent = TTF_FontAscent(font);
    if (device_.ProducesPixels()) {
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, owned.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) {
            Log::Error("Text cannot be rendered: {0}", TTF_GetError());
            return nullptr;
        }
        run.texture = device_.CreateTexture(surface);
        run.width = surface->w;
        run.height = surface->h;
        SDL_FreeSurface(surface);
        if (!run.texture) return nullptr;
    } else {
        if (TTF_SizeUTF8(font, owned.c_str(), &run.width, &run.height) != 0) return nullptr;
        run.texture = std::make_shared<Texture>(nullptr, run.width, run.height, std::weak_ptr<void>{});
    }
    lru_.push_front(Entry{std::move(owned), pixelSize, style, std::move(run)});
    auto& entry = lru_.front();
    // The key must view the entry's own string, not the caller's text, which may be gone by the
    // next lookup. List nodes do not move, so the view holds.
    index_.emplace(Key{entry.text, entry.size, entry.style}, lru_.begin());
    bytes_ += entry.run.texture->ByteSize();
    Trim();
    return &lru_.front().run;
}

void TextRunCache::Trim() {
    // The newest run always stays, however large.
    while (lru_.size() > 1 && (lru_.size() > maxRuns_ || bytes_ > maxBytes_)) {
        auto& last = lru_.back();
        bytes_ -= last.run.texture->ByteSize();
        index_.erase(Key{last.text, last.size, last.style});
        lru_.pop_back();
    }
}

bool TextRunCache::Draw(std::string_view text, float pixelSize, FontStyle style, float x, float y,
                        RenderColor color, float width) {
    // Written as a negation so that NaN is refused too.
    if (color.a == 0 || !(pixelSize > 0)) return false;
    int whole = std::max(1, static_cast<int>(std::lround(pixelSize)));
    const TextRun* run = Get(text, whole, style);
    if (!run) return false;
    // A size of 17.4 is rendered at 17 and scaled by about 1.024, so a run 20 pixels high is drawn
    // about 20.5 high.
    float scale = pixelSize / static_cast<float>(whole);
    float w = width > 0 ? width : run->width * scale;
    device_.DrawTexture(*run->texture, nullptr, RenderRect{x, y, w, run->height * scale}, color);
    return true;
}

void TextRunCache::Clear() {
    index_.clear();
    lru_.clear();
    bytes_ = 0;
}

}  // namespace eng

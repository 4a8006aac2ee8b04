#pragma once
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/ui/FontStyle.h"

namespace eng {

class FontLibrary;
class RenderDevice;

/// One line of text rendered white at a pixel size, ready to be tinted.
struct TextRun {
    std::shared_ptr<Texture> texture;  ///< size-only on a device that makes no pixels
    int width = 0;                     ///< pixels
    int height = 0;
    int ascent = 0;  ///< pixels from the top to the baseline
};

/// Rendered text runs keyed by (text, pixel size, style), so a text that does not change costs one
/// lookup per frame. Runs are rendered white and tinted when drawn; the least recently used runs
/// are dropped once the count or the pixel memory passes its cap.
class TextRunCache {
public:
    TextRunCache(RenderDevice& device, FontLibrary& fonts, size_t maxRuns = 1024,
                 size_t maxBytes = 64u << 20);
    ~TextRunCache();

    /// The run of a text, rendered on first use; null for an empty text or when rendering fails.
    const TextRun* Get(std::string_view text, int pixelSize, FontStyle style);
    /// Draws a text with its top-left corner at (x, y): rendered at the whole pixel size nearest to
    /// pixelSize and scaled to pixelSize; stretched to width pixels when width > 0 (to meet a layout
    /// measured apart). Returns false when there was nothing to draw.
    bool Draw(std::string_view text, float pixelSize, FontStyle style, float x, float y, RenderColor color,
              float width = 0);

    size_t Count() const { return lru_.size(); }
    size_t ByteSize() const { return bytes_; }
    long Hits() const { return hits_; }
    long Misses() const { return misses_; }
    void Clear();

private:
    struct Key {
        std::string_view text;
        int size;
        FontStyle style;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<std::string_view>{}(k.text) ^
                   (static_cast<size_t>(k.size) * 0x9E3779B97F4A7C15ull) ^ static_cast<size_t>(k.style);
        }
    };
    struct Entry {
        std::string text;  // the map's key views point here
        int size;
        FontStyle style;
        TextRun run;
    };
    void Trim();

    RenderDevice& device_;
    FontLibrary& fonts_;
    size_t maxRuns_;
    size_t maxBytes_;
    size_t bytes_ = 0;
    long hits_ = 0;
    long misses_ = 0;
    std::list<Entry> lru_;  // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
};

}  // namespace eng

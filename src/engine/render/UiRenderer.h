#pragma once
#include <optional>
#include <vector>

#include "engine/render/GeometryBuilder.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ShapeTextureCache.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiMesh.h"

namespace eng {

class Image;
class RawImage;
class Text;
class TextRunCache;

/// Draws the UI of the running scene: canvases by sorting order and each canvas's graphics in hierarchy
/// order, as the UI's draw list gives them, with canvas-group alpha, tints and mask clipping applied.
/// Images (simple, sliced, filled bars and radial fills) and raw images are drawn from their meshes
/// through the world transform, so rotated and scaled objects come out right; texts are drawn run by
/// run from their layouts with cached glyph runs. UI world space is screen pixels with y up.
class UiRenderer {
public:
    /// Draws with a device; text goes through a run cache (null: texts are skipped).
    UiRenderer(RenderDevice& device, TextRunCache* text);

    /// What the last Draw did.
    struct FrameStats {
        int items = 0;     ///< graphics in the draw list
        int drawn = 0;     ///< graphics that produced draw calls
        int textRuns = 0;  ///< glyph runs drawn
    };

    /// Builds the draw list of the current scene and draws it into the frame begun on the device.
    void DrawScene();
    /// Draws a built list; screenHeight is the height of the UI's screen in pixels.
    void Draw(const UiDrawList& list, float screenHeight);
    const FrameStats& Stats() const { return stats_; }
    ShapeTextureCache& Shapes() { return shapes_; }

private:
    void DrawItem(const UiDrawItem& item);
    void DrawImage(Image& image, const UiDrawItem& item);
    void DrawRawImage(RawImage& raw, const UiDrawItem& item);
    bool DrawRoundedRect(const struct Sprite& sprite, const UiDrawItem& item, Color color);
    void DrawText(Text& text, const UiDrawItem& item);
    void DrawMesh(const UiMesh& mesh, const UiDrawItem& item, const Texture* texture);
    bool DrawAsRect(const RenderVertex* quad, const Texture* texture);
    void ApplyClip(const UiDrawItem& item);
    RenderPoint ToScreen(Vec2 world) const { return {world.x, screenHeight_ - world.y}; }

    RenderDevice& device_;
    TextRunCache* text_;
    ShapeTextureCache shapes_;
    UiDrawList list_;
    float screenHeight_ = 0;
    std::optional<RenderRect> clip_;
    bool clipSet_ = false;
    std::vector<RenderVertex> vertices_;
    UiMesh mesh_;  // an image's triangles, rebuilt per item into the same storage
    FrameStats stats_;
};

}  // namespace eng

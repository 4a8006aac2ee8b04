#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

struct SDL_Surface;

namespace eng {

class TextureCache;

/// How a render device is made.
struct RenderDeviceOptions {
    int width = 540;  ///< window size in window units, or the offscreen picture's size in pixels
    int height = 960;
    std::string title = "诗词填空";
    bool resizable = true;
    bool highDpi = true;
};

/// A drawing backend selected by name: "window" (an SDL window), "offscreen" (a software renderer
/// into a picture in memory, no display needed, PNG screenshots) or "null" (draws nothing, counts
/// calls). Coordinates are output pixels, x right and y down, origin at the top-left corner.
///
/// A device that makes pixels keeps a frame's draws until the frame ends; a frame that asks for exactly
/// the picture on show (same clear colour, same draws with the same arguments and textures) is then
/// neither drawn nor shown, so a screen standing still costs no drawing. Reading the pixels inside a
/// frame draws what it holds so far first. Draws outside a frame are drawn at once.
class RenderDevice {
public:
    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    /// Makes the backend of the given name; nothing and a reason when it cannot be made.
    static std::unique_ptr<RenderDevice> Create(std::string_view name, const RenderDeviceOptions& options,
                                                std::string& error);

    /// "window", "offscreen" or "null".
    virtual std::string_view Name() const = 0;
    /// Size of the drawing surface in pixels (larger than the window size on high-DPI screens).
    virtual RenderSize OutputSize() const = 0;
    /// Size of the window in the units of mouse positions; the output size when there is no window.
    virtual RenderSize WindowSize() const { return OutputSize(); }
    /// Whether draws make pixels; the null device only measures and counts.
    virtual bool ProducesPixels() const = 0;

    /// Starts a frame: clears to a colour and lifts any clip rectangle.
    void BeginFrame(RenderColor clear);
    /// Ends the frame and shows it (the window) or keeps it for a screenshot (offscreen); a frame that
    /// repeats the picture on show is skipped.
    void EndFrame();
    /// Draws the current frame's draws so far, so its pixels can be read before it ends.
    void DrawPending();
    /// Forgets the picture on show, so the next frame is drawn and shown whatever it holds.
    void Invalidate() { shownValid_ = false; }

    /// A filled rectangle, blended by its alpha. An opaque one over the whole picture (no clip) hides
    /// everything drawn before it in the frame: a device that keeps its draws drops those unseen, and
    /// one whose fills land on known pixels leaves out what an opaque fill covers of earlier translucent
    /// fills under the same clip.
    void FillRect(const RenderRect& rect, RenderColor color);
    /// The border of a rectangle, drawn inside it, thickness in pixels.
    void DrawRectOutline(const RenderRect& rect, RenderColor color, float thickness = 1);
    /// A filled convex quadrilateral, corners in order around it.
    void FillQuad(const RenderPoint (&corners)[4], RenderColor color);
    /// A filled rectangle rotated by degrees (clockwise on screen) about its centre.
    void FillRotatedRect(RenderPoint center, float width, float height, float degrees, RenderColor color);
    /// Part of a texture (texel rectangle, the whole when null) into a rectangle, tinted by a colour
    /// (white keeps the texture's colours; alpha fades it), rotated by degrees about its centre.
    void DrawTexture(const Texture& texture, const RenderRect* source, const RenderRect& dest,
                     RenderColor tint, float degrees = 0);
    /// Triangles with per-vertex colours, textured when a texture is given; indices may be empty
    /// (then every three vertices make one triangle).
    void DrawGeometry(const Texture* texture, std::span<const RenderVertex> vertices,
                      std::span<const int> indices);
    /// Limits drawing to a rectangle; nothing lifts the limit.
    void SetClipRect(const std::optional<RenderRect>& clip);

    /// A texture with a copy of a surface's pixels (the surface stays the caller's); null on failure.
    std::shared_ptr<Texture> CreateTexture(SDL_Surface* surface);
    /// Textures from image files by address, cached by address.
    TextureCache& Textures() { return *textures_; }

    /// Writes what was drawn last as a PNG file (written beside and renamed, so a failed write leaves
    /// no half file); false and a reason when the device has no pixels or the file cannot be written.
    bool SaveScreenshot(const std::filesystem::path& path, std::string& error);

    /// Draw counters since the last reset.
    const RenderStats& Stats() const { return stats_; }
    void ResetStats() { stats_ = {}; }

protected:
    RenderDevice();

    virtual void DoBeginFrame(RenderColor clear) = 0;
    virtual void DoEndFrame() = 0;
    virtual void DoFillRect(const RenderRect& rect, RenderColor color) = 0;
    virtual void DoFillQuad(const RenderPoint (&corners)[4], RenderColor color) = 0;
    virtual void DoDrawTexture(const Texture& texture, const RenderRect* source, const RenderRect& dest,
                               RenderColor tint, float degrees) = 0;
    virtual void DoDrawGeometry(const Texture* texture, std::span<const RenderVertex> vertices,
                                std::span<const int> indices) = 0;
    virtual void DoSetClipRect(const std::optional<RenderRect>& clip) = 0;
    virtual std::shared_ptr<Texture> DoCreateTexture(SDL_Surface* surface) = 0;
    /// The last frame's pixels as a new surface the caller frees; null with a reason when there are none.
    virtual SDL_Surface* ReadPixels(std::string& error) = 0;

    /// Handed to every texture made here; reset first thing on destruction so textures let go.
    std::shared_ptr<int> alive_;
    /// Whether the picture on show was lost since the last frame (a window uncovered); asked once a frame.
    virtual bool TakePictureLost() { return false; }
    /// Lets go of the kept frames and their textures (before the renderer goes).
    void ForgetFrames();
    /// Whether every fill lands on the whole pixels its corners cut towards zero (at least one pixel each
    /// way), one pixel for one unit: then an opaque fill's pixels are known before it is drawn.
    virtual bool CutsFillsToWholePixels() const { return false; }

private:
    /// One draw as it reaches the backend.
    struct Command {
        enum class Kind : uint8_t { Fill, Quad, Texture, Geometry, Clip };
        explicit Command(Kind k) : kind(k) {}
        Kind kind;
        bool hasSource = false;  // Texture: a texel rectangle; Clip: a rectangle (else lifted)
        RenderColor color;       // the fill's colour or the texture's tint
        RenderRect rect;         // fill, texture destination or clip
        RenderRect source;
        RenderPoint corners[4] = {};
        float degrees = 0;
        std::shared_ptr<const Texture> texture;  // kept alive while the frame is kept
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    };
    struct Frame {
        RenderColor clear;
        std::vector<Command> commands;
        std::vector<RenderVertex> vertices;
        std::vector<int> indices;
        bool covered = false;  // the first draw is an opaque fill over the whole picture: no clear needed
        void Clear();
        bool Same(const Frame& other) const;
    };
    /// Whether a draw goes straight to the backend (outside a frame, or a device that keeps nothing).
    bool DrawsAtOnce();
    void Record(Command&& command);
    void Execute(const Frame& frame, const Command& command);
    void Replay();
    /// Cuts the parts an opaque fill about to be kept covers out of the frame's earlier translucent fills.
    void LeaveOutCoveredFills(const RenderRect& opaque);

    Frame frame_;  // the frame being drawn
    Frame shown_;  // the picture on show
    bool inFrame_ = false;
    bool keeping_ = false;     // this frame's draws are kept (a device that makes pixels)
    bool drawn_ = false;       // this frame's draws so far are on the backend
    bool comparable_ = false;  // this frame holds only draws that can be compared
    bool shownValid_ = false;  // shown_ is what the backend shows
    RenderStats stats_;
    bool clipEmpty_ = false;  // an empty clip rectangle: every draw is skipped
    bool clipped_ = false;    // a clip rectangle limits this frame's draws
    std::unique_ptr<TextureCache> textures_;
};

}  // namespace eng

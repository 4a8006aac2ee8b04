/*
 * Public draw calls count themselves, drop draws that can't show, then either go straight to the
 * backend's Do methods or become commands in frame_. BeginFrame opens a frame, and EndFrame
 * compares its commands with shown_, replays them if they differ, and swaps the two. A draw that
 * can't be kept, a screenshot or DrawPending forces the replay early; drawn_ records that, and
 * later draws are then both kept and executed. shownValid_ guards the comparison: whatever changes
 * the picture behind the kept frame must clear it.
 */
#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/render/NullRenderDevice.h"
#include "engine/render/OffscreenRenderDevice.h"
#include "engine/render/TextureCache.h"
#include "engine/render/WindowRenderDevice.h"

namespace eng {

// alive_ is declared before textures_, so the token already exists when the cache receives it.
RenderDevice::RenderDevice()
    : alive_(std::make_shared<int>(0)), textures_(std::make_unique<TextureCache>(*this, alive_)) {}

RenderDevice::~RenderDevice() {
    // Members die in reverse order of declaration, so without this reset the token would outlast
    // the cache and both kept frames, whose textures are released after the derived device is
    // gone.
    alive_.reset();
}

std::unique_ptr<RenderDevice> RenderDevice::Create(std::string_view name, const RenderDeviceOptions& options,
                                                   std::string& error) {
    if (name == "null") return std::make_unique<NullRenderDevice>(options.width, options.height);
    if (name == "offscreen") return OffscreenRenderDevice::Create(options.width, options.height, error);
    if (name == "window") return WindowRenderDevice::Create(options, error);
    error = "unknown render device '" + std::string(name) + "' (window, offscreen, null)";
    return nullptr;
}

// On a device that keeps draws nothing reaches the backend here; the colour is only stored, and
// Replay does the clearing if it is needed.
void RenderDevice::BeginFrame(RenderColor clear) {
    ++stats_.frames;
    clipEmpty_ = false;
    clipped_ = false;
    inFrame_ = true;
    keeping_ = ProducesPixels();
    comparable_ = keeping_;
    drawn_ = false;
    frame_.Clear();
    frame_.clear = clear;
    if (!keeping_) {
        DoSetClipRect(std::nullopt);
        DoBeginFrame(clear);
        // Marked as drawn, so EndFrame goes directly to DoEndFrame with no comparison and no
        // replay.
        drawn_ = true;
    }
}

void RenderDevice::EndFrame() {
    // Without a matching BeginFrame there is no frame to compare or count, so the backend is
    // simply told to finish.
    if (!inFrame_) {
        DoEndFrame();
        return;
    }
    inFrame_ = false;
    // Asked before the comparison, because an identical frame must still be redrawn when its
    // picture is gone.
    if (TakePictureLost()) shownValid_ = false;
    // A frame already replayed early has touched the backend, so it is finished and shown even if
    // it equals the last one.
    if (!drawn_ && shownValid_ && frame_.Same(shown_)) {
        ++stats_.framesSkipped;
    } else {
        if (!drawn_) Replay();
        DoEndFrame();
        ++stats_.framesShown;
    }
    // After the swap shown_ keeps this frame's textures alive for the next comparison, and
    // clearing frame_ lets go of those of the frame before.
    std::swap(frame_, shown_);
    // A frame with a draw missing from its command list must not be matched later, since the lists
    // could agree while the pictures differ.
    shownValid_ = comparable_;
    frame_.Clear();
}

void RenderDevice::DrawPending() {
    if (inFrame_ && !drawn_) Replay();
}

void RenderDevice::ForgetFrames() {
    frame_.Clear();
    shown_.Clear();
    // An emptied shown_ would otherwise equal a new frame with no draws and the same clear colour,
    // and that frame would be skipped.
    shownValid_ = false;
}

// The clear colour stays, since FillRect also calls this in the middle of a frame. It resets
// covered too, so a caller that wants the flag sets it afterwards.
void RenderDevice::Frame::Clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
    covered = false;
}

// Order counts, and textures are compared by identity, not by pixels. Both frames own their
// textures, so a freed texture's address can't be reused and mistaken for the old one.
bool RenderDevice::Frame::Same(const Frame& o) const {
    if (!(clear == o.clear) || commands.size() != o.commands.size() || vertices.size() != o.vertices.size() ||
        indices.size() != o.indices.size())
        return false;
    for (size_t i = 0; i < commands.size(); ++i) {
        const Command &a = commands[i], &b = o.commands[i];
        if (a.kind != b.kind || a.hasSource != b.hasSource || !(a.color == b.color) || !(a.rect == b.rect) ||
            !(a.source == b.source) || a.degrees != b.degrees || a.texture != b.texture ||
            a.firstVertex != b.firstVertex || a.vertexCount != b.vertexCount ||
            a.firstIndex != b.firstIndex || a.indexCount != b.indexCount)
            return false;
        for (int k = 0; k < 4; ++k)
            if (!(a.corners[k] == b.corners[k])) return false;
    }
    for (size_t i = 0; i < vertices.size(); ++i) {
        const RenderVertex &a = vertices[i], &b = o.vertices[i];
        if (!(a.position == b.position) || !(a.color == b.color) || !(a.uv == b.uv)) return false;
    }
    return indices == o.indices;
}

// Asking has a side effect, so callers do it only once a draw has passed the checks that would
// drop it.
bool RenderDevice::DrawsAtOnce() {
    if (!inFrame_) shownValid_ = false;  // outside a frame a draw goes over the picture on show
    return !inFrame_ || !keeping_;
}

// Geometry must already have its vertices and indices in frame_ when it gets here, as Execute may
// read them at once.
void RenderDevice::Record(Command&& command) {
    frame_.commands.push_back(std::move(command));
    if (drawn_) Execute(frame_, frame_.commands.back());
}

void RenderDevice::Execute(const Frame& f, const Command& c) {
    switch (c.kind) {
        case Command::Kind::Fill:
            DoFillRect(c.rect, c.color);
            break;
        case Command::Kind::Quad:
            DoFillQuad(c.corners, c.color);
            break;
        case Command::Kind::Texture:
            DoDrawTexture(*c.texture, c.hasSource ? &c.source : nullptr, c.rect, c.color, c.degrees);
            break;
        case Command::Kind::Geometry:
            DoDrawGeometry(c.texture.get(), std::span(f.vertices).subspan(c.firstVertex, c.vertexCount),
                           std::span(f.indices).subspan(c.firstIndex, c.indexCount));
            break;
        case Command::Kind::Clip:
            DoSetClipRect(c.hasSource ? std::optional<RenderRect>(c.rect) : std::nullopt);
            break;
    }
}

void RenderDevice::Replay() {
    // The clip left from earlier drawing would otherwise limit the clear and the first draws.
    DoSetClipRect(std::nullopt);
    if (!frame_.covered) DoBeginFrame(frame_.clear);
    drawn_ = true;
    for (const Command& c : frame_.commands) Execute(frame_, c);
}

void RenderDevice::FillRect(const RenderRect& rect, RenderColor color) {
    ++stats_.fillRects;
    // Empty rectangles must stop here: a backend that rounds sizes up to one pixel would paint
    // them.
    if (clipEmpty_ || color.a == 0 || rect.w <= 0 || rect.h <= 0) return;
    if (DrawsAtOnce()) return DoFillRect(rect, color);
    // Earlier draws can be dropped only while none has reached the backend and no clip limits this
    // fill. On a picture 540 wide, x -0.9 with width 540.2 cuts to 0 and 540, which reaches the
    // edge, but the uncut right edge is 539.3, so the fill does not count as covering.
    if (color.a == 255 && !clipped_ && !drawn_ && rect.x <= 0 && rect.y <= 0) {
        // Whole pixels as the backends cut them: the fill must reach past the last row and column.
        RenderSize size = OutputSize();
        if (rect.x + rect.w >= static_cast<float>(size.width) &&
            rect.y + rect.h >= static_cast<float>(size.height) &&
            static_cast<int>(rect.x) + static_cast<int>(rect.w) >= size.width &&
            static_cast<int>(rect.y) + static_cast<int>(rect.h) >= size.height) {
            // Recorded clip changes are in this count too. Dropping them is harmless because the
            // clip is lifted at this point and Replay starts with none.
            stats_.drawsHidden += static_cast<long>(frame_.commands.size());
            frame_.Clear();
            frame_.covered = true;
        }
    }
    if (color.a == 255 && !drawn_ && CutsFillsToWholePixels()) LeaveOutCoveredFills(rect);
    Command c(Command::Kind::Fill);
    c.rect = rect;
    c.color = color;
    Record(std::move(c));
}

namespace {

// The whole pixels a fill covers, as the software renderer cuts them: corners towards zero, at least one
// pixel each way. Right and bottom are one past the last pixel.
struct PixelBox {
    // For example x 10.7 with width 0.4 gives left 10 and right 11.
    int left, top, right, bottom;
    explicit PixelBox(const RenderRect& r)
        : left(static_cast<int>(r.x)),
          top(static_cast<int>(r.y)),
          right(left + std::max(static_cast<int>(r.w), 1)),
          bottom(top + std::max(static_cast<int>(r.h), 1)) {}
    PixelBox(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    bool Empty() const { return left >= right || top >= bottom; }
    long Area() const { return static_cast<long>(right - left) * (bottom - top); }
    // The values are whole numbers, so cutting the result again gives the same box.
    RenderRect Rect() const {
        return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                static_cast<float>(bottom - top)};
    }
};

}  // namespace

void RenderDevice::LeaveOutCoveredFills(const RenderRect& opaque) {
    // Whatever a translucent fill put under an opaque one is painted over unseen, whatever came between.
    // Under the same clip (no clip change between them) the covered pixels are left out of the earlier
    // fill: it keeps only the up to four bands around the opaque one, blended as before.
    const PixelBox cover(opaque);
    // Walks from newest to oldest. Bands are put back at index i and the next step looks below i,
    // so they are not visited again.
    for (size_t i = frame_.commands.size(); i-- > 0;) {
        const Command& c = frame_.commands[i];
        if (c.kind == Command::Kind::Clip) break;
        if (c.kind != Command::Kind::Fill || c.color.a == 255) continue;
        const PixelBox fill(c.rect);
        const PixelBox hidden(std::max(fill.left, cover.left), std::max(fill.top, cover.top),
                              std::min(fill.right, cover.right), std::min(fill.bottom, cover.bottom));
        if (hidden.Empty()) continue;
        stats_.fillPixelsHidden += hidden.Area();
        // The bands don't overlap, so no pixel is blended twice. A fill from (0,0) to (10,10)
        // under a cover from (2,3) to (6,8) hides 20 pixels and leaves bands of 30, 20, 10 and 20,
        // together 100.
        const PixelBox bands[4] = {{fill.left, fill.top, fill.right, hidden.top},
                                   {fill.left, hidden.bottom, fill.right, fill.bottom},
                                   {fill.left, hidden.top, hidden.left, hidden.bottom},
                                   {hidden.right, hidden.top, fill.right, hidden.bottom}};
        // Copied first, because the erase below makes the reference c invalid.
        const RenderColor color = c.color;
        auto at = frame_.commands.erase(frame_.commands.begin() + static_cast<std::ptrdiff_t>(i));
        int kept = 0;
        for (const PixelBox& band : bands) {
            if (band.Empty()) continue;
            Command piece(Command::Kind::Fill);
            piece.rect = band.Rect();
            piece.color = color;
            // Inserting where the fill stood keeps the drawing order, and taking the returned
            // iterator matters because the insert may reallocate.
            at = frame_.commands.insert(at, std::move(piece)) + 1;
            ++kept;
        }
        if (kept == 0) ++stats_.drawsHidden;
    }
}

void RenderDevice::DrawRectOutline(const RenderRect& rect, RenderColor color, float thickness) {
    ++stats_.outlineRects;
    if (clipEmpty_ || color.a == 0 || rect.w <= 0 || rect.h <= 0 || thickness <= 0) return;
    // At most half of the shorter side, so opposite sides never overlap. The left and right sides
    // fit between the other two, which keeps corners from being blended twice: 100x50 with
    // thickness 2 gives two 100x2 strips and two 2x46 strips.
    float t = std::min({thickness, rect.w * 0.5f, rect.h * 0.5f});
    const RenderRect sides[4] = {{rect.x, rect.y, rect.w, t},
                                 {rect.x, rect.Bottom() - t, rect.w, t},
                                 {rect.x, rect.y + t, t, rect.h - 2 * t},
                                 {rect.Right() - t, rect.y + t, t, rect.h - 2 * t}};
    bool now = DrawsAtOnce();
    for (const RenderRect& side : sides) {
        if (now) {
            DoFillRect(side, color);
            continue;
        }
        Command c(Command::Kind::Fill);
        c.rect = side;
        c.color = color;
        Record(std::move(c));
    }
}

void RenderDevice::FillQuad(const RenderPoint (&corners)[4], RenderColor color) {
    ++stats_.quads;
    if (clipEmpty_ || color.a == 0) return;
    if (DrawsAtOnce()) return DoFillQuad(corners, color);
    Command c(Command::Kind::Quad);
    std::copy(std::begin(corners), std::end(corners), c.corners);
    c.color = color;
    Record(std::move(c));
}

void RenderDevice::FillRotatedRect(RenderPoint center, float width, float height, float degrees,
                                   RenderColor color) {
    float rad = degrees * static_cast<float>(M_PI) / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    float hw = width * 0.5f, hh = height * 0.5f;
    auto corner = [&](float x, float y) {
        // With y pointing down this turns clockwise. At 90 degrees, a 4x2 rectangle centred on
        // (10,10) has its top-left corner (8,9) moved to (11,8).
        return RenderPoint{center.x + x * c - y * s, center.y + x * s + y * c};
    };
    const RenderPoint quad[4] = {corner(-hw, -hh), corner(hw, -hh), corner(hw, hh), corner(-hw, hh)};
    FillQuad(quad, color);
}

void RenderDevice::DrawTexture(const Texture& texture, const RenderRect* source, const RenderRect& dest,
                               RenderColor tint, float degrees) {
    ++stats_.textureDraws;
    if (clipEmpty_ || tint.a == 0 || dest.w == 0 || dest.h == 0) return;
    if (DrawsAtOnce()) return DoDrawTexture(texture, source, dest, tint, degrees);
    Command c(Command::Kind::Texture);
    // Shares ownership with the caller, so the texture survives until the replay even if the
    // caller drops it; null when no shared_ptr owns it.
    c.texture = texture.weak_from_this().lock();
    if (!c.texture) {
        // A texture nobody shares cannot be kept past this call: the frame is drawn from here on.
        comparable_ = false;
        // Earlier draws must land first so that this one goes on top of them.
        DrawPending();
        return DoDrawTexture(texture, source, dest, tint, degrees);
    }
    c.hasSource = source != nullptr;
    if (source) c.source = *source;
    c.rect = dest;
    c.color = tint;
    c.degrees = degrees;
    Record(std::move(c));
}

void RenderDevice::DrawGeometry(const Texture* texture, std::span<const RenderVertex> vertices,
                                std::span<const int> indices) {
    ++stats_.geometryDraws;
    stats_.vertices += static_cast<long>(vertices.size());
    if (clipEmpty_ || vertices.size() < 3) return;
    // Checked before anything is kept, so a bad list leaves no trace in the frame.
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return;  // a bad index draws nothing
    if (DrawsAtOnce()) return DoDrawGeometry(texture, vertices, indices);
    Command c(Command::Kind::Geometry);
    if (texture) {
        c.texture = texture->weak_from_this().lock();
        if (!c.texture) {
            comparable_ = false;
            DrawPending();
            return DoDrawGeometry(texture, vertices, indices);
        }
    }
    // Offsets rather than pointers, since the shared arrays grow. Indices stay relative to their
    // own draw: after a draw of 4 vertices the next has firstVertex 4, and its index 0 still means
    // its own first vertex.
    c.firstVertex = static_cast<uint32_t>(frame_.vertices.size());
    c.vertexCount = static_cast<uint32_t>(vertices.size());
    c.firstIndex = static_cast<uint32_t>(frame_.indices.size());
    c.indexCount = static_cast<uint32_t>(indices.size());
    frame_.vertices.insert(frame_.vertices.end(), vertices.begin(), vertices.end());
    frame_.indices.insert(frame_.indices.end(), indices.begin(), indices.end());
    Record(std::move(c));
}

void RenderDevice::SetClipRect(const std::optional<RenderRect>& clip) {
    ++stats_.clipChanges;
    clipEmpty_ = clip && (clip->w <= 0 || clip->h <= 0);
    clipped_ = clip.has_value();
    // An empty clip is not sent to the backend; the flag alone drops draws until the next clip
    // change or frame.
    if (clipEmpty_) return;
    if (DrawsAtOnce()) return DoSetClipRect(clip);
    Command c(Command::Kind::Clip);
    c.hasSource = clip.has_value();
    if (clip) c.rect = *clip;
    Record(std::move(c));
}

std::shared_ptr<Texture> RenderDevice::CreateTexture(SDL_Surface* surface) {
    if (!surface) return nullptr;
    auto texture = DoCreateTexture(surface);
    if (texture) ++stats_.texturesCreated;
    return texture;
}

bool RenderDevice::SaveScreenshot(const std::filesystem::path& path, std::string& error) {
    DrawPending();
    SDL_Surface* pixels = ReadPixels(error);
    if (!pixels) return false;
    std::error_code ec;
    // A failure here is not reported by itself, as the write below then fails and gives the
    // reason.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    auto temp = path;
    temp += ".part";
    bool ok = IMG_SavePNG(pixels, temp.string().c_str()) == 0;
    // The message is read before further SDL calls can replace it.
    if (!ok) error = "cannot write " + path.string() + ": " + SDL_GetError();
    SDL_FreeSurface(pixels);
    if (ok) {
        std::filesystem::rename(temp, path, ec);
        if (ec) {
            ok = false;
            error = "cannot write " + path.string() + ": " + ec.message();
        }
    }
    // Passing ec keeps the removal from throwing, and a missing temporary file is no error.
    if (!ok)
        std::filesystem::remove(temp, ec);
    else
        ++stats_.screenshots;
    return ok;
}

}  // namespace eng

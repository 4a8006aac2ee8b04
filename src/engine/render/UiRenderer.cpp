/*
 * Turns a UI draw list into device draw calls, flipping y on the way because the UI counts it up
 * from the bottom and the device down from the top. Draw resets the state of the pass, then each
 * item is filtered, clipped and handed to the routine for its kind of graphic. Images and raw
 * images fill the shared mesh_, which DrawMesh converts into vertices_ and sends out as rectangles
 * where DrawAsRect accepts a quad and as triangles otherwise. Plain rounded boxes and texts take
 * shorter paths of their own. The mesh, the vertices and the remembered clip are reused from item
 * to item, and ToScreen needs screenHeight_ set first.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextRunCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

// Alpha is multiplied as a float and turned into a byte once, so a fading group adds no second
// rounding.
RenderColor ToRender(const Color& c, float alpha) {
    return {c.R8(), c.G8(), c.B8(), Color(c.r, c.g, c.b, c.a * alpha).A8()};
}

// Output pixels per local unit along each local axis.
float ScaleX(const Matrix2D& m) {
    // Length of the transformed x axis, so rotation does not change it: a = 0, b = 2 gives 2.
    // Mirroring is lost, as the result is never negative.
    return std::sqrt(m.a * m.a + m.b * m.b);
}
float ScaleY(const Matrix2D& m) {
    return std::sqrt(m.c * m.c + m.d * m.d);
}

// The 0.01 keeps float noise from adding a pixel: 100.004 gives 100, while 100.5 still gives 101.
// An empty size becomes one pixel, as a texture needs at least that.
int PixelSize(float units, float scale) {
    return std::clamp(static_cast<int>(std::ceil(units * scale - 0.01f)), 1, 4096);
}

}  // namespace

// The device and the run cache are held without ownership, so both must outlive the renderer.
UiRenderer::UiRenderer(RenderDevice& device, TextRunCache* text)
    : device_(device), text_(text), shapes_(device) {}

void UiRenderer::DrawScene() {
    list_.Build();
    Draw(list_, UiSystem::Get().ScreenSize().y);
}

void UiRenderer::Draw(const UiDrawList& list, float screenHeight) {
    screenHeight_ = screenHeight;
    stats_ = {};
    // Forget the clip of the last pass: the device may have been given another since, so the first
    // item drawn must send its own.
    clipSet_ = false;
    clip_.reset();
    // List order is paint order; later items cover earlier ones.
    for (const auto& batch : list.Batches())
        for (const auto& item : batch.items) DrawItem(item);
    // Leaves the device unclipped for whatever is drawn next; not needed when the last clip sent
    // was already none.
    if (clipSet_ && clip_) device_.SetClipRect(std::nullopt);
}

// Sends a clip only when it differs from the last one sent. clipSet_ tells "nothing sent yet" from
// "sent no clip", since clip_ is empty in both cases.
void UiRenderer::ApplyClip(const UiDrawItem& item) {
    std::optional<RenderRect> want;
    // The top edge in UI space, YMax, becomes the device's y: on a screen 600 high, a clip from y
    // 100 to 300 starts at 300 and stays 200 high.
    if (item.clipped)
        want = RenderRect{item.clip.x, screenHeight_ - item.clip.YMax(), item.clip.width, item.clip.height};
    if (clipSet_ && want == clip_) return;
    device_.SetClipRect(want);
    clip_ = want;
    clipSet_ = true;
}

void UiRenderer::DrawItem(const UiDrawItem& item) {
    // Counted before the filters below, so skipped graphics are included.
    ++stats_.items;
    Graphic* g = item.graphic;
    // Dead or fully faded graphics leave before ApplyClip, so they cost no device call.
    if (!g || !g->IsAlive() || item.groupAlpha <= 0) return;
    if (item.clipped && (item.clip.width <= 0 || item.clip.height <= 0)) return;
    ApplyClip(item);
    // Each routine may decide to draw nothing, so the device's call counter is compared before and
    // after. An item counts once however many calls it took.
    long before = device_.Stats().DrawCalls();
    if (auto* text = dynamic_cast<Text*>(g))
        DrawText(*text, item);
    else if (auto* image = dynamic_cast<Image*>(g))
        DrawImage(*image, item);
    else if (auto* raw = dynamic_cast<RawImage*>(g))
        DrawRawImage(*raw, item);
    if (device_.Stats().DrawCalls() != before) ++stats_.drawn;
}

// True means the quad has been drawn; false means nothing was drawn and the caller must keep the
// triangles. v must point at six vertices.
bool UiRenderer::DrawAsRect(const RenderVertex* v, const Texture* texture) {
    // The quads the UI builds are two triangles (a, b, c) and (a, c, d); an upright one is drawn as a
    // rectangle or a texture copy, which the software renderer does many times faster than triangles.
    const RenderVertex &a = v[0], &b = v[1], &c = v[2], &d = v[5];
    // Corners shared by the two triangles went through the same arithmetic, so they can be
    // compared exactly.
    if (!(v[3].position == a.position && v[4].position == c.position)) return false;
    // A fill or a copy carries a single colour, so a quad with differing corner colours stays
    // triangles.
    for (int i = 1; i < 6; ++i)
        if (!(v[i].color == a.color)) return false;
    // The tolerance absorbs rounding from the world transform: a thousandth of a pixel for
    // positions, a thousandth of the picture for texture coordinates.
    auto same = [](float x, float y) { return std::fabs(x - y) < 1e-3f; };
    // Either a-b runs vertically and b-c horizontally, or the other way round.
    bool vertical = same(a.position.x, b.position.x) && same(b.position.y, c.position.y) &&
                    same(c.position.x, d.position.x) && same(d.position.y, a.position.y);
    bool horizontal = same(a.position.y, b.position.y) && same(b.position.x, c.position.x) &&
                      same(c.position.y, d.position.y) && same(d.position.x, a.position.x);
    if (!vertical && !horizontal) return false;
    // a and c are opposite corners in both layouts. Width or height comes out negative when c lies
    // left of or above a.
    RenderRect dest{a.position.x, a.position.y, c.position.x - a.position.x, c.position.y - a.position.y};
    if (!texture) {
        if (dest.w < 0) dest = {dest.x + dest.w, dest.y, -dest.w, dest.h};
        if (dest.h < 0) dest = {dest.x, dest.y + dest.h, dest.w, -dest.h};
        device_.FillRect(dest, a.color);
        return true;
    }
    // Texture coordinates must change along the same screen axes as the positions.
    bool uvVertical =
        same(a.uv.x, b.uv.x) && same(b.uv.y, c.uv.y) && same(c.uv.x, d.uv.x) && same(d.uv.y, a.uv.y);
    bool uvHorizontal =
        same(a.uv.y, b.uv.y) && same(b.uv.x, c.uv.x) && same(c.uv.y, d.uv.y) && same(d.uv.x, a.uv.x);
    // A picture turned a quarter within its quad cannot be expressed as a straight copy from
    // source to dest.
    if (!(vertical ? uvVertical : uvHorizontal)) return false;
    float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    RenderRect source{a.uv.x * tw, a.uv.y * th, (c.uv.x - a.uv.x) * tw, (c.uv.y - a.uv.y) * th};
    // A source running backwards mirrors the picture: flip both so the source runs forwards.
    if (source.w < 0) {
        source = {source.x + source.w, source.y, -source.w, source.h};
        dest = {dest.x + dest.w, dest.y, -dest.w, dest.h};
    }
    // A quad listed from its bottom left has both heights negative, say dest y 200, h -50 and
    // source y 64, h -64. Flipping both gives dest y 150, h 50 and source y 0, h 64. If only the
    // source ran backwards, dest keeps a negative size, which carries the mirroring.
    if (source.h < 0) {
        source = {source.x, source.y + source.h, source.w, -source.h};
        dest = {dest.x, dest.y + dest.h, dest.w, -dest.h};
    }
    // Texture coordinates squeezed to a point or a line leave no source area to copy, but
    // triangles can still sample them.
    if (source.w < 0.5f || source.h < 0.5f) return false;
    device_.DrawTexture(*texture, &source, dest, a.color);
    return true;
}

void UiRenderer::DrawMesh(const UiMesh& mesh, const UiDrawItem& item, const Texture* texture) {
    if (mesh.vertices.size() < 3) return;
    vertices_.clear();
    vertices_.reserve(mesh.vertices.size());
    for (const auto& v : mesh.vertices) {
        // The UI's texture coordinates start at the bottom of a picture, SDL's at the top.
        vertices_.push_back(RenderVertex{ToScreen(item.world.Apply(v.position)),
                                         ToRender(v.color, item.groupAlpha),
                                         RenderPoint{v.uv.x, 1.0f - v.uv.y}});
    }
    // Upright quads become rectangles; the rest (radial fills, turned objects) stay triangles.
    size_t kept = 0;
    // Quads already drawn are dropped and the others move down over them. kept never passes i, so
    // no vertex is overwritten before it is read: with 18 vertices whose middle six are upright,
    // kept ends at 12. Rectangles go out during the loop and triangles after it, so paint order
    // within one mesh is not preserved.
    size_t i = 0;
    for (; i + 6 <= vertices_.size(); i += 6) {
        if (DrawAsRect(&vertices_[i], texture)) continue;
        for (size_t k = 0; k < 6; ++k) vertices_[kept++] = vertices_[i + k];
    }
    // A tail of fewer than six vertices cannot be a quad and goes straight to the triangles.
    for (; i < vertices_.size(); ++i) vertices_[kept++] = vertices_[i];
    // Cuts to whole triangles: 8 vertices become 6.
    vertices_.resize(kept - kept % 3);
    if (!vertices_.empty()) device_.DrawGeometry(texture, vertices_, {});
}

void UiRenderer::DrawImage(Image& image, const UiDrawItem& item) {
    Color color = image.color * image.tint;
    // Tested before BuildMesh, so an invisible image costs no mesh.
    if (color.a * item.groupAlpha <= 0) return;
    image.BuildMesh(item.rect, color, mesh_);
    if (mesh_.vertices.empty()) return;
    const Sprite* shape = image.sprite.get();
    // A generated rounded box without a picture file can be put together from pieces. When
    // DrawRoundedRect declines, the mesh built above is drawn instead.
    if (shape && shape->shape == SpriteShape::RoundedRect && shape->imagePath.empty() &&
        device_.ProducesPixels() && (image.type == ImageType::Simple || image.type == ImageType::Sliced) &&
        !image.preserveAspect && DrawRoundedRect(*shape, item, color))
        return;
    std::shared_ptr<Texture> texture;
    if (const Sprite* sprite = image.sprite.get()) {
        if (!sprite->imagePath.empty()) {
            texture = device_.Textures().GetFile(sprite->imagePath);
            if (!texture) return;  // an unreadable picture draws nothing rather than a plain box
        } else if (sprite->shape != SpriteShape::None && device_.ProducesPixels()) {
            // Sliced shapes are drawn at the sprite's own size so the slices meet its borders; others at
            // the size they cover on screen, so corners stay round and edges sharp.
            float sx = ScaleX(item.world), sy = ScaleY(item.world);
            // A sliced sprite of 32 by 32 asks for a 32 by 32 shape whatever the image covers.
            // Otherwise a 200 by 50 image under a scale of 2 asks for 400 by 100.
            bool sliced = image.type == ImageType::Sliced && !sprite->border.IsZero() && sprite->size.x > 0 &&
                          sprite->size.y > 0;
            if (sliced)
                texture = shapes_.Get(*sprite, PixelSize(sprite->size.x, 1), PixelSize(sprite->size.y, 1), 1);
            else
                texture = shapes_.Get(*sprite, PixelSize(item.rect.width, sx),
                                      PixelSize(item.rect.height, sy), std::min(sx, sy));
        }
    }
    // With no sprite, no shape or a device that produces no pixels, texture is null and the mesh
    // is drawn in plain colour.
    DrawMesh(mesh_, item, texture.get());
}

// Draws four corners, four stretched edges and a filled middle. Every false return comes before
// the first draw call, so the caller can still use the mesh.
bool UiRenderer::DrawRoundedRect(const Sprite& sprite, const UiDrawItem& item, Color color) {
    const Matrix2D& m = item.world;
    // The pieces are upright copies, so a rotated, skewed or mirrored box is refused.
    if (std::fabs(m.b) > 1e-6f || std::fabs(m.c) > 1e-6f || m.a <= 0 || m.d <= 0) return false;
    // Whole pixels, so the nine pieces meet without seams.
    RenderPoint p0 = ToScreen(m.Apply(item.rect.Min())), p1 = ToScreen(m.Apply(item.rect.Max()));
    // Min is the bottom left in UI space, so after the flip the top edge y0 comes from p1 and the
    // bottom edge y1 from p0.
    float x0 = std::round(p0.x), x1 = std::round(p1.x), y0 = std::round(p1.y), y1 = std::round(p0.y);
    float scale = std::min(m.a, m.d);
    float radius = sprite.cornerRadius * scale, border = sprite.borderWidth * scale;
    // A radius of 8 and a border of 2 give k = 9 and a piece 19 pixels wide.
    float k = std::ceil(std::max(radius, border) + 1);  // beyond this from every edge it is plain fill
    // Both sides need two corners and at least one pixel between them; with k = 9, anything under
    // 19 is refused.
    if (x1 - x0 < 2 * k + 1 || y1 - y0 < 2 * k + 1) return false;
    // The corners of a rounded rectangle do not depend on its size: a small one gives all nine pieces.
    int side = static_cast<int>(2 * k + 1);
    auto piece = shapes_.Get(sprite, side, side, scale);
    if (!piece) return false;
    RenderColor tint = ToRender(color, item.groupAlpha);
    float w = x1 - x0 - 2 * k, h = y1 - y0 - 2 * k;
    struct Part {
        RenderRect source, dest;
    };
    const Part parts[8] = {
        {{0, 0, k, k}, {x0, y0, k, k}},         {{k + 1, 0, k, k}, {x1 - k, y0, k, k}},
        {{0, k + 1, k, k}, {x0, y1 - k, k, k}}, {{k + 1, k + 1, k, k}, {x1 - k, y1 - k, k, k}},
        {{k, 0, 1, k}, {x0 + k, y0, w, k}},     {{k, k + 1, 1, k}, {x0 + k, y1 - k, w, k}},
        {{0, k, k, 1}, {x0, y0 + k, k, h}},     {{k + 1, k, k, 1}, {x1 - k, y0 + k, k, h}},
    };
    for (const auto& part : parts) device_.DrawTexture(*piece, &part.source, part.dest, tint);
    // The middle uses no texture, so the sprite's fill colour is multiplied in here, while the
    // pieces get only the tint. The nine areas touch without overlapping, so a translucent box
    // shows no darker joins.
    device_.FillRect({x0 + k, y0 + k, w, h}, ToRender(sprite.fillColor * color, item.groupAlpha));
    return true;
}

void UiRenderer::DrawRawImage(RawImage& raw, const UiDrawItem& item) {
    Color color = raw.color * raw.tint;
    if (color.a * item.groupAlpha <= 0) return;
    std::shared_ptr<Texture> texture;
    // A picture in memory wins over an address when both are set.
    if (raw.textureData) {
        texture = device_.Textures().GetPixels(raw.textureData);
        if (!texture) return;
    } else if (!raw.texture.empty()) {
        // A texture already cached under this name skips the disk check below.
        texture = device_.Textures().Find(raw.texture);
        if (!texture) {
            std::error_code ec;
            // A leading slash and an existing file mean a path; anything else is an asset address.
            // With ec, a path that cannot be checked counts as no file instead of throwing.
            bool isFile = raw.texture.front() == '/' && std::filesystem::is_regular_file(raw.texture, ec);
            texture = isFile ? device_.Textures().GetFile(raw.texture) : device_.Textures().Get(raw.texture);
        }
        if (!texture) return;  // a picture that is not there yet draws nothing
        // Writes the picture's size back to the component; a picture from textureData leaves it
        // unchanged.
        raw.textureSize = {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    }
    // With neither a picture nor an address, texture stays null and the quad is a plain coloured
    // box.
    mesh_.vertices.clear();
    const Rect& r = item.rect;
    const Rect& uv = raw.uvRect;
    mesh_.AddQuad(r.Min(), r.Max(), {uv.x, uv.y}, {uv.x + uv.width, uv.y + uv.height}, color);
    DrawMesh(mesh_, item, texture.get());
}

void UiRenderer::DrawText(Text& text, const UiDrawItem& item) {
    if (!text_) return;
    const TextLayoutResult& layout = text.GetLayout(item.rect.Size());
    const Matrix2D& m = item.world;
    float sx = ScaleX(m), sy = ScaleY(m);
    // A flattened object has nothing to show, and sy is a divisor below.
    if (sx <= 0 || sy <= 0) return;
    bool upright = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && m.a > 0 && m.d > 0;
    for (const GlyphRun& run : layout.runs) {
        Color c = run.color * text.tint;
        RenderColor color = ToRender(c, item.groupAlpha);
        if (color.a == 0 || run.width <= 0) continue;  // transparent runs keep their place but draw nothing
        // all_of also holds for an empty run, so that is skipped too.
        if (std::all_of(run.text.begin(), run.text.end(), [](char ch) { return ch == ' '; })) continue;
        float pixelSize = run.fontSize * sy;
        // Runs are requested at whole pixel sizes, so nearby scales share one. A font of 15 at
        // scale 1.5 is 22.5 pixels and uses the 23 pixel run; k is then about 0.652, and a run 30
        // pixels high covers about 29.3 on screen.
        int whole = std::max(1, static_cast<int>(std::lround(pixelSize)));
        const TextRun* tr = text_->Get(run.text, whole, run.style);
        if (!tr) continue;
        // Rendered pixels to local units; the run is stretched to the width the layout gave it.
        float k = pixelSize / static_cast<float>(whole) / sy;
        float left = item.rect.x + run.x;
        // Baselines count down from the top of the rect while local y runs up, hence the
        // subtraction; the ascent then leads up to the texture's top edge.
        float baseline = item.rect.YMax() - run.baseline;
        float top = baseline + tr->ascent * k;
        float height = tr->height * k;
        float width = run.width;
        if (upright) {
            RenderPoint p = ToScreen(m.Apply({left, top}));
            device_.DrawTexture(*tr->texture, nullptr, RenderRect{p.x, p.y, width * sx, height * sy}, color);
        } else {
            // The corners run clockwise from the top left. Texture coordinates here already start
            // at the top, so unlike in DrawMesh they are not flipped.
            RenderPoint p0 = ToScreen(m.Apply({left, top})), p1 = ToScreen(m.Apply({left + width, top}));
            RenderPoint p2 = ToScreen(m.Apply({left + width, top - height}));
            RenderPoint p3 = ToScreen(m.Apply({left, top - height}));
            const RenderVertex quad[6] = {{p0, color, {0, 0}}, {p1, color, {1, 0}}, {p2, color, {1, 1}},
                                          {p0, color, {0, 0}}, {p2, color, {1, 1}}, {p3, color, {0, 1}}};
            device_.DrawGeometry(tr->texture.get(), quad, {});
        }
        ++stats_.textRuns;
    }
}

}  // namespace eng

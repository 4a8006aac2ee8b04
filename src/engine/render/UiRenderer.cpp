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

RenderColor ToRender(const Color& c, float alpha) {
    return {c.R8(), c.G8(), c.B8(), Color(c.r, c.g, c.b, c.a * alpha).A8()};
}

// Output pixels per local unit along each local axis.
float ScaleX(const Matrix2D& m) { return std::sqrt(m.a * m.a + m.b * m.b); }
float ScaleY(const Matrix2D& m) { return std::sqrt(m.c * m.c + m.d * m.d); }

int PixelSize(float units, float scale) { return std::clamp(static_cast<int>(std::ceil(units * scale - 0.01f)), 1, 4096); }

}  // namespace

UiRenderer::UiRenderer(RenderDevice& device, TextRunCache* text) : device_(device), text_(text), shapes_(device) {}

void UiRenderer::DrawScene() {
    list_.Build();
    Draw(list_, UiSystem::Get().ScreenSize().y);
}

void UiRenderer::Draw(const UiDrawList& list, float screenHeight) {
    screenHeight_ = screenHeight;
    stats_ = {};
    clipSet_ = false;
    clip_.reset();
    for (const auto& batch : list.Batches())
        for (const auto& item : batch.items) DrawItem(item);
    if (clipSet_ && clip_) device_.SetClipRect(std::nullopt);
}

void UiRenderer::ApplyClip(const UiDrawItem& item) {
    std::optional<RenderRect> want;
    if (item.clipped) want = RenderRect{item.clip.x, screenHeight_ - item.clip.YMax(), item.clip.width, item.clip.height};
    if (clipSet_ && want == clip_) return;
    device_.SetClipRect(want);
    clip_ = want;
    clipSet_ = true;
}

void UiRenderer::DrawItem(const UiDrawItem& item) {
    ++stats_.items;
    Graphic* g = item.graphic;
    if (!g || !g->IsAlive() || item.groupAlpha <= 0) return;
    if (item.clipped && (item.clip.width <= 0 || item.clip.height <= 0)) return;
    ApplyClip(item);
    long before = device_.Stats().DrawCalls();
    if (auto* text = dynamic_cast<Text*>(g)) DrawText(*text, item);
    else if (auto* image = dynamic_cast<Image*>(g)) DrawImage(*image, item);
    else if (auto* raw = dynamic_cast<RawImage*>(g)) DrawRawImage(*raw, item);
    if (device_.Stats().DrawCalls() != before) ++stats_.drawn;
}

void UiRenderer::DrawMesh(const UiMesh& mesh, const UiDrawItem& item, const Texture* texture) {
    if (mesh.vertices.size() < 3) return;
    vertices_.clear();
    vertices_.reserve(mesh.vertices.size());
    for (const auto& v : mesh.vertices) {
        // The UI's texture coordinates start at the bottom of a picture, SDL's at the top.
        vertices_.push_back(RenderVertex{ToScreen(item.world.Apply(v.position)), ToRender(v.color, item.groupAlpha),
                                         RenderPoint{v.uv.x, 1.0f - v.uv.y}});
    }
    device_.DrawGeometry(texture, vertices_, {});
}

void UiRenderer::DrawImage(Image& image, const UiDrawItem& item) {
    Color color = image.color * image.tint;
    if (color.a * item.groupAlpha <= 0) return;
    UiMesh mesh = image.BuildMesh(item.rect, color);
    if (mesh.vertices.empty()) return;
    std::shared_ptr<Texture> texture;
    if (const Sprite* sprite = image.sprite.get()) {
        if (!sprite->imagePath.empty()) {
            texture = device_.Textures().GetFile(sprite->imagePath);
        } else if (sprite->shape != SpriteShape::None && device_.ProducesPixels()) {
            // Sliced shapes are drawn at the sprite's own size so the slices meet its borders; others at
            // the size they cover on screen, so corners stay round and edges sharp.
            float sx = ScaleX(item.world), sy = ScaleY(item.world);
            bool sliced = image.type == ImageType::Sliced && !sprite->border.IsZero() && sprite->size.x > 0 &&
                          sprite->size.y > 0;
            if (sliced)
                texture = shapes_.Get(*sprite, PixelSize(sprite->size.x, 1), PixelSize(sprite->size.y, 1), 1);
            else
                texture = shapes_.Get(*sprite, PixelSize(item.rect.width, sx), PixelSize(item.rect.height, sy),
                                      std::min(sx, sy));
        }
    }
    DrawMesh(mesh, item, texture.get());
}

void UiRenderer::DrawRawImage(RawImage& raw, const UiDrawItem& item) {
    Color color = raw.color * raw.tint;
    if (color.a * item.groupAlpha <= 0) return;
    std::shared_ptr<Texture> texture;
    if (!raw.texture.empty()) {
        texture = device_.Textures().Find(raw.texture);
        if (!texture) {
            std::error_code ec;
            bool isFile = raw.texture.front() == '/' && std::filesystem::is_regular_file(raw.texture, ec);
            texture = isFile ? device_.Textures().GetFile(raw.texture) : device_.Textures().Get(raw.texture);
        }
        if (!texture) return;  // a picture that is not there yet draws nothing
        raw.textureSize = {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    }
    UiMesh mesh;
    const Rect& r = item.rect;
    const Rect& uv = raw.uvRect;
    mesh.AddQuad(r.Min(), r.Max(), {uv.x, uv.y}, {uv.x + uv.width, uv.y + uv.height}, color);
    DrawMesh(mesh, item, texture.get());
}

void UiRenderer::DrawText(Text& text, const UiDrawItem& item) {
    if (!text_) return;
    const TextLayoutResult& layout = text.GetLayout(item.rect.Size());
    const Matrix2D& m = item.world;
    float sx = ScaleX(m), sy = ScaleY(m);
    if (sx <= 0 || sy <= 0) return;
    bool upright = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && m.a > 0 && m.d > 0;
    for (const GlyphRun& run : layout.runs) {
        Color c = run.color * text.tint;
        RenderColor color = ToRender(c, item.groupAlpha);
        if (color.a == 0 || run.width <= 0) continue;  // transparent runs keep their place but draw nothing
        if (std::all_of(run.text.begin(), run.text.end(), [](char ch) { return ch == ' '; })) continue;
        float pixelSize = run.fontSize * sy;
        int whole = std::max(1, static_cast<int>(std::lround(pixelSize)));
        const TextRun* tr = text_->Get(run.text, whole, run.style);
        if (!tr) continue;
        // Rendered pixels to local units; the run is stretched to the width the layout gave it.
        float k = pixelSize / static_cast<float>(whole) / sy;
        float left = item.rect.x + run.x;
        float baseline = item.rect.YMax() - run.baseline;
        float top = baseline + tr->ascent * k;
        float height = tr->height * k;
        float width = run.width;
        if (upright) {
            RenderPoint p = ToScreen(m.Apply({left, top}));
            device_.DrawTexture(*tr->texture, nullptr, RenderRect{p.x, p.y, width * sx, height * sy}, color);
        } else {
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

/*
 * Draws small frames through render devices and checks what comes out. Tests of the offscreen
 * device bracket their draws with BeginFrame and EndFrame, then read single pixels back or save a
 * screenshot. Two tests repeat the same draws with SDL's software renderer on a surface of equal
 * size and require identical ARGB values. The null device produces no pixels, so it is checked by
 * its call counters. The last test lets a texture outlive the device that made it.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "engine/render/NullRenderDevice.h"
#include "engine/render/OffscreenRenderDevice.h"
#include "engine/render/RenderDevice.h"

namespace eng {
namespace {

constexpr RenderColor kBlack{0, 0, 0, 255};
constexpr RenderColor kRed{255, 0, 0, 255};
constexpr RenderColor kBlue{0, 0, 255, 255};

// ASSERT_ macros need a function returning void, so a failed creation is reported with EXPECT_TRUE
// and its error text.
std::unique_ptr<OffscreenRenderDevice> Offscreen(int w = 100, int h = 100) {
    std::string error;
    auto device = OffscreenRenderDevice::Create(w, h, error);
    EXPECT_TRUE(device) << error;
    return device;
}

// A 2x2 texture: red, green / blue, white, fully opaque.
std::shared_ptr<Texture> Checker(RenderDevice& device) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<uint32_t*>(s->pixels);
    // pitch is in bytes and may include padding at the end of a row. Dividing by the 4 bytes of a
    // pixel gives the index step to the second row.
    int stride = s->pitch / 4;
    px[0] = 0xFFFF0000;
    px[1] = 0xFF00FF00;
    px[stride] = 0xFF0000FF;
    px[stride + 1] = 0xFFFFFFFF;
    auto t = device.CreateTexture(s);
    // The surface is freed before the texture is drawn, so the texture has to hold its own copy of
    // the pixels.
    SDL_FreeSurface(s);
    return t;
}

TEST(RenderDeviceTest, BackendsAreChosenByName) {
    std::string error;
    RenderDeviceOptions options;
    options.width = 64;
    options.height = 32;
    auto null = RenderDevice::Create("null", options, error);
    ASSERT_TRUE(null);
    EXPECT_EQ(null->Name(), "null");
    EXPECT_FALSE(null->ProducesPixels());
    EXPECT_EQ(null->OutputSize(), (RenderSize{64, 32}));

    auto off = RenderDevice::Create("offscreen", options, error);
    ASSERT_TRUE(off) << error;
    EXPECT_EQ(off->Name(), "offscreen");
    EXPECT_TRUE(off->ProducesPixels());
    EXPECT_EQ(off->OutputSize(), (RenderSize{64, 32}));

    EXPECT_FALSE(RenderDevice::Create("vulkan", options, error));
    EXPECT_NE(error.find("unknown render device 'vulkan'"), std::string::npos) << error;

    // The height is still 32, so one zero dimension is enough for the size to be refused.
    options.width = 0;
    EXPECT_FALSE(RenderDevice::Create("offscreen", options, error));
    EXPECT_NE(error.find("offscreen size"), std::string::npos) << error;
}

TEST(RenderDeviceTest, OffscreenFillsOutlinesAndBlends) {
    auto d = Offscreen();
    d->BeginFrame(kBlack);
    // Right and bottom edges are exclusive: x runs from 10 to 39 and y from 10 to 29. Hence (39,
    // 29) is the last red pixel and (40, 30) is already background.
    d->FillRect({10, 10, 30, 20}, kRed);
    // The 3 pixel border grows inwards from the rectangle, covering 50 to 52 and 87 to 89 on each
    // axis. That is why 51 and 88 are blue while 70 is untouched.
    d->DrawRectOutline({50, 50, 40, 40}, kBlue, 3);
    d->FillRect({0, 80, 20, 20}, RenderColor{255, 255, 255, 128});
    d->EndFrame();
    EXPECT_EQ(d->PixelAt(0, 0), kBlack);
    EXPECT_EQ(d->PixelAt(10, 10), kRed);
    EXPECT_EQ(d->PixelAt(39, 29), kRed);
    EXPECT_EQ(d->PixelAt(40, 30), kBlack);
    EXPECT_EQ(d->PixelAt(51, 70), kBlue);   // left border
    EXPECT_EQ(d->PixelAt(70, 70), kBlack);  // inside stays clear
    EXPECT_EQ(d->PixelAt(88, 88), kBlue);   // bottom-right border, inside the rectangle
    RenderColor half = d->PixelAt(5, 90);
    // White at alpha 128 over black gives 255 * 128 / 255 = 128. The tolerance of 2 leaves room
    // for rounding in the blend.
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_EQ(half.r, half.g);
    // Reading outside the picture yields transparent black, which differs from the opaque black
    // background.
    EXPECT_EQ(d->PixelAt(-1, 5), (RenderColor{0, 0, 0, 0}));
}

// Translucent fills give exactly the pixels of SDL's software renderer doing the same draws: over a noisy
// picture of every channel value (alpha too), at fractional, partly outside and thinner-than-a-pixel
// rectangles, with and without clip rectangles.
TEST(RenderDeviceTest, TranslucentFillsGiveTheSoftwareRenderersPixels) {
    constexpr int w = 64, h = 48;
    SDL_Surface* noise = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // A fixed seed gives the same noise on each run, so a failing pixel can be reproduced. The
    // unsigned multiplication wraps at 32 bits, which is well defined.
    uint32_t seed = 12345;
    for (int i = 0; i < w * h; ++i)
        static_cast<uint32_t*>(noise->pixels)[i] = seed = seed * 1664525u + 1013904223u;
    // An absent clip means no clipping at all, which is a different case from a clip of size 0 by
    // 0.
    struct Case {
        RenderRect rect;
        RenderColor color;
        std::optional<RenderRect> clip;
    };
    const Case cases[] = {
        {{4, 4, 40, 30}, {200, 100, 50, 1}, std::nullopt},
        {{4.7f, 3.2f, 20.6f, 9.9f}, {48, 48, 48, 8}, std::nullopt},
        {{-10.5f, -3, 30, 20}, {255, 255, 255, 102}, std::nullopt},
        {{50, 40, 40, 40}, {0, 0, 0, 128}, std::nullopt},
        {{10, 10, 0.3f, 20}, {10, 250, 90, 200}, std::nullopt},
        {{0, 0, 64, 48}, {77, 11, 240, 254}, RenderRect{10.5f, 5, 20, 17.2f}},
        {{20, 0, 30, 48}, {90, 90, 0, 60}, RenderRect{0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rect.x << "," << c.rect.y << " " << c.rect.w << "x" << c.rect.h
                                          << " alpha " << int(c.color.a));
        // Each case gets a new device, so no clip or pixels carry over from the case before.
        auto d = Offscreen(w, h);
        auto picture = d->CreateTexture(noise);
        // The clear colour is itself translucent, so errors in the alpha written to the target
        // show up as well as errors in colour.
        d->BeginFrame(RenderColor{10, 20, 30, 90});
        d->DrawTexture(*picture, nullptr, {0, 0, w, h}, RenderColor{255, 255, 255, 255});
        // Set after the background is drawn, so the clip limits the fill alone and the noise
        // covers the whole picture.
        d->SetClipRect(c.clip);
        d->FillRect(c.rect, c.color);
        d->EndFrame();

        SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(expected);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl, noise);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, 10, 20, 30, 90);
        SDL_RenderClear(sdl);
        SDL_RenderCopy(sdl, texture, nullptr, nullptr);
        if (c.clip) {
            // The clip is widened to whole pixels: left and top are cut down, right and bottom
            // rounded up. For {10.5, 5, 20, 17.2} the right edge 30.5 becomes 31 and the bottom
            // 22.2 becomes 23, giving x 10, y 5, width 21, height 18.
            SDL_Rect clip{static_cast<int>(c.clip->x), static_cast<int>(c.clip->y),
                          static_cast<int>(std::ceil(c.clip->Right())) - static_cast<int>(c.clip->x),
                          static_cast<int>(std::ceil(c.clip->Bottom())) - static_cast<int>(c.clip->y)};
            SDL_RenderSetClipRect(sdl, &clip);
        }
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_FRect rect{c.rect.x, c.rect.y, c.rect.w, c.rect.h};
        SDL_RenderFillRectF(sdl, &rect);
        // SDL queues render commands. Without the flush, the loop below could read the surface
        // before the draws have reached it.
        SDL_RenderFlush(sdl);

        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t want = static_cast<const uint32_t*>(expected->pixels)[y * expected->pitch / 4 + x];
                RenderColor got = d->PixelAt(x, y);
                // Packs the channels in ARGB8888 order so that one comparison covers all four. The
                // clear colour 10, 20, 30, 90 becomes 0x5A0A141E.
                uint32_t have = uint32_t(got.a) << 24 | uint32_t(got.r) << 16 | uint32_t(got.g) << 8 | got.b;
                // The counter is raised only on a mismatch because && stops early. All differences
                // are counted, but just the first three are printed.
                if (have != want && differing++ < 3) ADD_FAILURE() << "pixel " << x << "," << y;
            }
        EXPECT_EQ(differing, 0);
        // The order matters: destroying the renderer also destroys its textures, so the texture
        // goes first. The surface goes last because the renderer draws into it.
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(expected);
    }
    SDL_FreeSurface(noise);
}

// Strips one texel across stretched along their length (the edges of rounded shapes) give exactly the
// pixels of SDL's software renderer: tinted and faded, at fractional places, and where they fall partly
// off the picture, outside a clip or are not stretched at all.
TEST(RenderDeviceTest, StretchedStripsGiveTheSoftwareRenderersPixels) {
    constexpr int w = 64, h = 48, side = 16;
    uint32_t seed = 777;
    // The seed is captured by reference, so the second picture continues the number sequence
    // instead of repeating the first. The caller owns the returned surface.
    auto noise = [&](int sw, int sh) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int i = 0; i < sw * sh; ++i)
            static_cast<uint32_t*>(s->pixels)[i] = seed = seed * 1664525u + 1013904223u;
        return s;
    };
    SDL_Surface* background = noise(w, h);
    SDL_Surface* piece = noise(side, side);
    struct Case {
        RenderRect source, dest;
        RenderColor tint;
        std::optional<RenderRect> clip;
    };
    constexpr RenderColor kWhite{255, 255, 255, 255};
    // The first strip is 1x9 texels stretched to 50 pixels wide with its height kept; the second
    // is 9x1 stretched to 40.7 high. The fifth keeps its size of 1x9. The sixth starts 5 pixels
    // left of the picture, and the seventh ends at x 69, past the width of 64. The last clip
    // equals the whole picture and so must change nothing.
    const Case cases[] = {
        {{7, 0, 1, 9}, {3, 4, 50, 9}, kWhite, std::nullopt},
        {{0, 7, 9, 1}, {4.6f, 2.3f, 9, 40.7f}, kWhite, std::nullopt},
        {{7, 3, 1, 12}, {10.5f, 30.9f, 41.2f, 12}, {200, 120, 40, 102}, std::nullopt},
        {{2, 15, 14, 1}, {40, 0, 14, 48}, {255, 255, 255, 8}, std::nullopt},
        {{7, 0, 1, 9}, {3, 4, 1, 9}, {90, 255, 255, 200}, std::nullopt},
        {{7, 0, 1, 9}, {-5, 4, 50, 9}, kWhite, std::nullopt},
        {{0, 7, 9, 1}, {60, 10, 9, 20}, kWhite, std::nullopt},
        {{7, 0, 1, 9}, {3, 4, 50, 9}, kWhite, RenderRect{10, 0, 20, 48}},
        {{7, 0, 1, 9}, {3, 4, 50, 9}, kWhite, RenderRect{0, 0, 64, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dest.x << "," << c.dest.y << " " << c.dest.w << "x" << c.dest.h
                                          << " from " << c.source.w << "x" << c.source.h);
        auto d = Offscreen(w, h);
        auto picture = d->CreateTexture(background);
        auto strip = d->CreateTexture(piece);
        d->BeginFrame(RenderColor{10, 20, 30, 90});
        d->DrawTexture(*picture, nullptr, {0, 0, w, h}, kWhite);
        d->SetClipRect(c.clip);
        d->DrawTexture(*strip, &c.source, c.dest, c.tint);
        d->EndFrame();

        SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(expected);
        SDL_Texture* back = SDL_CreateTextureFromSurface(sdl, background);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl, piece);
        SDL_SetTextureBlendMode(back, SDL_BLENDMODE_BLEND);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, 10, 20, 30, 90);
        SDL_RenderClear(sdl);
        SDL_RenderCopy(sdl, back, nullptr, nullptr);
        if (c.clip) {
            // The clips in this table are whole numbers, so plain casts lose nothing and no
            // rounding up is needed.
            SDL_Rect clip{static_cast<int>(c.clip->x), static_cast<int>(c.clip->y),
                          static_cast<int>(c.clip->w), static_cast<int>(c.clip->h)};
            SDL_RenderSetClipRect(sdl, &clip);
        }
        // SDL keeps the tint as texture state in two parts, colour and alpha, where the device
        // takes both in a single colour per draw.
        SDL_SetTextureColorMod(texture, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaMod(texture, c.tint.a);
        // SDL takes the source in whole texels and only the destination in fractions, so the
        // sources in the table are whole numbers.
        SDL_Rect source{static_cast<int>(c.source.x), static_cast<int>(c.source.y),
                        static_cast<int>(c.source.w), static_cast<int>(c.source.h)};
        SDL_FRect dest{c.dest.x, c.dest.y, c.dest.w, c.dest.h};
        SDL_RenderCopyF(sdl, texture, &source, &dest);
        SDL_RenderFlush(sdl);

        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t want = static_cast<const uint32_t*>(expected->pixels)[y * expected->pitch / 4 + x];
                RenderColor got = d->PixelAt(x, y);
                uint32_t have = uint32_t(got.a) << 24 | uint32_t(got.r) << 16 | uint32_t(got.g) << 8 | got.b;
                if (have != want && differing++ < 3) ADD_FAILURE() << "pixel " << x << "," << y;
            }
        EXPECT_EQ(differing, 0);
        SDL_DestroyTexture(texture);
        SDL_DestroyTexture(back);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(expected);
    }
    SDL_FreeSurface(piece);
    SDL_FreeSurface(background);
}

TEST(RenderDeviceTest, RotatedRectangleCoversItsDiamond) {
    auto d = Offscreen();
    d->BeginFrame(kBlack);
    // The point is the centre. Half the diagonal is 20 * 1.414, about 28.3, so a pixel is inside
    // when its x and y distances from the centre add up to less than that. (50, 25) gives 25 and
    // is covered; (32, 32) gives 36 and is not.
    d->FillRotatedRect({50, 50}, 40, 40, 45, kRed);
    d->EndFrame();
    EXPECT_EQ(d->PixelAt(50, 50), kRed);
    EXPECT_EQ(d->PixelAt(50, 25), kRed);    // the diamond reaches 28 px up
    EXPECT_EQ(d->PixelAt(32, 32), kBlack);  // a corner of the unrotated square
    EXPECT_EQ(d->PixelAt(68, 68), kBlack);
}

TEST(RenderDeviceTest, TexturesAreTintedFadedMirroredAndCut) {
    auto d = Offscreen();
    auto t = Checker(*d);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Width(), 2);
    d->BeginFrame(kBlack);
    d->DrawTexture(*t, nullptr, {0, 0, 20, 20}, RenderColor{255, 255, 255, 255});
    // The tint multiplies each channel, so the green texel turns black and the white one magenta.
    d->DrawTexture(*t, nullptr, {20, 0, 20, 20}, RenderColor{255, 0, 255, 255});  // tint kills green
    d->DrawTexture(*t, nullptr, {40, 0, 20, 20}, RenderColor{255, 255, 255, 0});  // invisible
    // Source rectangles are in texels: column 0, row 1 is the blue one.
    RenderRect blueTexel{0, 1, 1, 1};
    d->DrawTexture(*t, &blueTexel, {60, 0, 20, 20}, RenderColor{255, 255, 255, 255});
    // A negative width runs leftwards from x 20, covering 0 to 20 with left and right swapped. The
    // green texel from the top right therefore appears at (2, 42).
    d->DrawTexture(*t, nullptr, {20, 40, -20, 20}, RenderColor{255, 255, 255, 255});  // mirrored
    d->EndFrame();
    EXPECT_EQ(d->PixelAt(2, 2), kRed);
    // Each texel fills a 10x10 block, and the samples stay clear of the block edges.
    EXPECT_EQ(d->PixelAt(17, 2), (RenderColor{0, 255, 0, 255}));
    EXPECT_EQ(d->PixelAt(37, 2), kBlack);
    EXPECT_EQ(d->PixelAt(37, 17), (RenderColor{255, 0, 255, 255}));
    EXPECT_EQ(d->PixelAt(45, 5), kBlack);
    EXPECT_EQ(d->PixelAt(70, 10), kBlue);
    EXPECT_EQ(d->PixelAt(2, 42), (RenderColor{0, 255, 0, 255}));
    // The draw with alpha 0 is counted too.
    EXPECT_EQ(d->Stats().textureDraws, 5);
    EXPECT_EQ(d->Stats().texturesCreated, 1);
}

TEST(RenderDeviceTest, GeometryHasPerVertexColours) {
    auto d = Offscreen();
    d->BeginFrame(kBlack);
    RenderVertex v[3] = {{{0, 0}, kRed, {}}, {{100, 0}, kBlue, {}}, {{0, 100}, kRed, {}}};
    // With no indices the vertices are used in order, giving one triangle over the upper left half
    // of the picture.
    d->DrawGeometry(nullptr, v, {});
    int badIndex[3] = {0, 1, 7};
    d->DrawGeometry(nullptr, v, badIndex);  // refused, not read past the end
    d->EndFrame();
    EXPECT_EQ(d->PixelAt(2, 2).r > 240, true);
    // Halfway between the red and blue corners each channel is near 127, so a limit of 90 leaves
    // ample room.
    RenderColor mid = d->PixelAt(50, 2);
    EXPECT_GT(mid.b, 90);
    EXPECT_GT(mid.r, 90);
    EXPECT_EQ(d->PixelAt(90, 90), kBlack);
    // The refused call with index 7 still counts as a draw.
    EXPECT_EQ(d->Stats().geometryDraws, 2);
}

TEST(RenderDeviceTest, ClipRectanglesLimitDrawingAndAnEmptyOneHidesAll) {
    auto d = Offscreen();
    d->BeginFrame(kBlack);
    d->SetClipRect(RenderRect{0, 0, 50, 100});
    d->FillRect({0, 0, 100, 10}, kRed);
    // A clip of zero width hides everything; it does not switch clipping off. Only nullopt does
    // that, as the next fill shows.
    d->SetClipRect(RenderRect{60, 60, 0, 10});
    d->FillRect({0, 50, 100, 50}, kBlue);
    d->SetClipRect(std::nullopt);
    d->FillRect({0, 20, 100, 10}, kBlue);
    d->EndFrame();
    EXPECT_EQ(d->PixelAt(49, 5), kRed);
    EXPECT_EQ(d->PixelAt(50, 5), kBlack);
    EXPECT_EQ(d->PixelAt(60, 60), kBlack);
    EXPECT_EQ(d->PixelAt(99, 25), kBlue);
}

TEST(RenderDeviceTest, ScreenshotWritesAPngWithThePixels) {
    auto d = Offscreen(40, 30);
    d->BeginFrame(kBlack);
    d->FillRect({0, 0, 20, 30}, kRed);
    d->EndFrame();
    auto dir = std::filesystem::path(POEM_BINARY_DIR) / "test-output" / "render";
    auto path = dir / "sub" / "shot.png";
    // Removing the folder means the screenshot has to create it, and a picture left by an earlier
    // run cannot make the test pass.
    std::filesystem::remove_all(dir / "sub");
    std::string error;
    ASSERT_TRUE(d->SaveScreenshot(path, error)) << error;
    // The .part name must be gone once the picture is saved.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));
    SDL_Surface* png = IMG_Load(path.string().c_str());
    ASSERT_TRUE(png) << IMG_GetError();
    EXPECT_EQ(png->w, 40);
    EXPECT_EQ(png->h, 30);
    // The loaded PNG may have another pixel layout, so it is converted before being read as 32-bit
    // ARGB.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    auto* px = static_cast<uint32_t*>(rgba->pixels);
    // Both samples lie in the first row, so the pitch plays no part. Column 5 is in the red half,
    // which ends at 19, and column 35 is in the black one. The mask drops alpha.
    EXPECT_EQ(px[5] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(px[35] & 0xFFFFFF, 0x000000u);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
    EXPECT_EQ(d->Stats().screenshots, 1);

    // A folder in the way of the file: a clear error and no leftover part file.
    auto blocked = dir / "blocked.png";
    std::filesystem::create_directories(blocked);
    EXPECT_FALSE(d->SaveScreenshot(blocked, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(blocked.string() + ".part"));
}

TEST(RenderDeviceTest, NullDeviceCountsCallsAndHasNoScreenshot) {
    NullRenderDevice d(100, 50);
    d.BeginFrame(kBlack);
    d.FillRect({0, 0, 10, 10}, kRed);
    // A fully transparent fill still counts, hence two fills below.
    d.FillRect({0, 0, 10, 10}, RenderColor{0, 0, 0, 0});
    d.DrawRectOutline({0, 0, 10, 10}, kRed);
    d.FillRotatedRect({5, 5}, 4, 4, 30, kRed);
    auto t = d.MakeTexture(8, 4);
    d.DrawTexture(*t, nullptr, {0, 0, 8, 4}, kRed);
    RenderVertex v[3] = {};
    d.DrawGeometry(t.get(), v, {});
    d.SetClipRect(RenderRect{0, 0, 1, 1});
    d.EndFrame();
    const RenderStats& s = d.Stats();
    EXPECT_EQ(s.frames, 1);
    EXPECT_EQ(s.fillRects, 2);
    EXPECT_EQ(s.outlineRects, 1);
    EXPECT_EQ(s.quads, 1);
    EXPECT_EQ(s.textureDraws, 1);
    EXPECT_EQ(s.geometryDraws, 1);
    // Only the geometry call adds vertices; the fills, outline, rotated rectangle and texture draw
    // add none.
    EXPECT_EQ(s.vertices, 3);
    EXPECT_EQ(s.clipChanges, 1);
    // Two fills, one outline, one rotated rectangle, one texture draw and one geometry draw make
    // 6. Frames and clip changes are left out.
    EXPECT_EQ(s.DrawCalls(), 6);
    std::string error;
    EXPECT_FALSE(d.SaveScreenshot("never.png", error));
    EXPECT_NE(error.find("null renderer"), std::string::npos);
    d.ResetStats();
    EXPECT_EQ(d.Stats().DrawCalls(), 0);
}

TEST(RenderDeviceTest, TexturesOutlivingTheirDeviceAreHarmless) {
    // Declared outside the block so that it still holds the texture when the device is destroyed
    // at the closing brace.
    std::shared_ptr<Texture> t;
    {
        auto d = Offscreen(8, 8);
        t = Checker(*d);
        ASSERT_TRUE(t->Handle());
    }
    // Destroying the device clears the handle, while the size stays readable.
    EXPECT_EQ(t->Handle(), nullptr);
    EXPECT_EQ(t->Width(), 2);
    t.reset();  // must not touch the freed renderer (the sanitizer build checks)
}

}  // namespace
}  // namespace eng

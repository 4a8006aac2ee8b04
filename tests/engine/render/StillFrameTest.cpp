/*
 * Drives an offscreen render device and a game-loop scene on top of it, and judges them by two
 * things: counters from Stats() and single pixels from PixelAt(). The device tests wrap a few
 * draws in BeginFrame and EndFrame and check whether framesShown or framesSkipped moved, or how
 * much an opaque fill took off the draws before it. Where draws are left out, a second device gets
 * the same calls outside a frame and its pixels are the expected picture. The scene tests change
 * one thing in a small UI, run frames of the loop and count how many of them reached the screen.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/render/OffscreenRenderDevice.h"
#include "engine/render/RenderHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

constexpr RenderColor kClear{0, 0, 0, 255};
constexpr RenderColor kRed{255, 0, 0, 255};
constexpr RenderColor kBlue{0, 0, 255, 255};

// ASSERT_TRUE needs a function returning void, so a failed Create is reported here by EXPECT_TRUE
// together with its error text.
std::unique_ptr<OffscreenRenderDevice> Offscreen() {
    std::string error;
    auto device = OffscreenRenderDevice::Create(40, 40, error);
    EXPECT_TRUE(device) << error;
    return device;
}

// ARGB8888 keeps alpha in the top byte, so the argument is itself the pixel value SDL_FillRect
// wants: 0xFFFF0000 is opaque red. The surface is freed as soon as the texture is made and stays
// the caller's to free; the texture must not need it later.
std::shared_ptr<Texture> Plain(RenderDevice& device, uint32_t argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    auto t = device.CreateTexture(s);
    SDL_FreeSurface(s);
    return t;
}

// The device on its own: a frame that asks for the picture on show is skipped, anything else is drawn.
TEST(StillFrameDeviceTest, AFrameRepeatingThePictureOnShowIsSkippedAndAnyOtherIsDrawn) {
    auto device = Offscreen();
    auto red = Plain(*device, 0xFFFF0000);
    // Runs one whole frame and tells whether it was shown, by comparing the counter before and
    // after, so calls can follow each other in any order without resetting the statistics.
    auto frame = [&](const std::function<void()>& draw) {
        long shown = device->Stats().framesShown;
        device->BeginFrame(kClear);
        draw();
        device->EndFrame();
        return device->Stats().framesShown > shown;
    };
    auto square = [&] { device->FillRect({10, 10, 10, 10}, kRed); };
    EXPECT_TRUE(frame(square)) << "the first frame";
    EXPECT_FALSE(frame(square));
    EXPECT_FALSE(frame(square));
    EXPECT_EQ(device->Stats().framesSkipped, 2);
    EXPECT_EQ(device->PixelAt(15, 15), kRed) << "the picture stays on show";

    // Each kind of draw, and each argument of one, counts.
    const std::vector<std::function<void()>> others = {
        [&] {
            // One pixel taller than the square; the position and colour stay the same.
            device->FillRect({10, 10, 10, 11}, kRed);
        },
        [&] {
            device->FillRect({10, 10, 10, 10}, kBlue);
        },
        [&] {
            // An opaque red texture over the square's own rectangle gives the same pixels as the
            // red fill, yet the frame has to be shown: what is compared is the draws asked for,
            // not the resulting picture.
            device->DrawTexture(*red, nullptr, {10, 10, 10, 10}, {255, 255, 255, 255});
        },
        [&] {
            device->DrawTexture(*red, nullptr, {10, 10, 10, 10}, {255, 255, 255, 128});
        },
        [&] {
            // The corners are those of the square, so here too just the kind of draw differs.
            const RenderPoint quad[4] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
            device->FillQuad(quad, kRed);
        },
        [&] {
            // The fill itself is unchanged; the clip leaves columns 10 to 14 of it and cuts off 15
            // to 19.
            device->SetClipRect(RenderRect{0, 0, 15, 40});
            square();
        },
    };
    // Three frames per entry: the change is shown, its repeat is skipped, and the return to the
    // square is shown again. The third also puts the square back on show, so the next entry is
    // compared with the square and not with the entry before it.
    for (size_t i = 0; i < others.size(); ++i) {
        EXPECT_TRUE(frame(others[i])) << "change " << i;
        EXPECT_FALSE(frame(others[i])) << "change " << i << " repeated";
        EXPECT_TRUE(frame(square)) << "back from change " << i;
    }
    // Written out because frame() clears with kClear. The draws are the same as in the last frame,
    // and the pixel read at (0, 0) lies outside the square, where the clear colour shows.
    device->BeginFrame(kBlue);
    square();
    device->EndFrame();
    EXPECT_EQ(device->PixelAt(0, 0), kBlue) << "another clear colour is drawn";
}

// An opaque fill over the whole picture hides what the frame drew before it: those draws are dropped
// unseen and the picture is the same; a fill that is translucent, clipped or falls short keeps them.
TEST(StillFrameDeviceTest, AnOpaqueFillOverTheWholePictureDropsTheDrawsItHides) {
    struct Case {
        const char* what;
        RenderRect fill;
        RenderColor color;
        bool clipped;
        // How many of the two draws before the fill, the texture and the red rectangle, are
        // dropped. The small fill after it is never among them.
        long hidden;
    };
    // Position and size are each cut to whole pixels before the comparison with the 40x40 picture.
    // Width 39.5 becomes 39 and leaves column 39 open; {0.5, 0.5, 40, 39.9} becomes 40x39 from the
    // origin and leaves row 39 open. {-3.5, -2, 50, 45} still reaches past all four edges, so it
    // hides both draws.
    const Case cases[] = {
        {"whole", {0, 0, 40, 40}, kBlue, false, 2},
        {"past the edges", {-3.5f, -2, 50, 45}, kBlue, false, 2},
        {"translucent", {0, 0, 40, 40}, {0, 0, 255, 200}, false, 0},
        {"clipped", {0, 0, 40, 40}, kBlue, true, 0},
        {"a column short", {0, 0, 39.5f, 40}, kBlue, false, 0},
        {"a row short", {0.5f, 0.5f, 40, 39.9f}, kBlue, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new device per case, so its counters start from nothing and the expected numbers are
        // exact.
        auto device = Offscreen();
        auto red = Plain(*device, 0xFFFF0000);
        // Leaves the frame open on purpose: the caller reads the counters and pixels first and
        // calls EndFrame itself.
        auto draw = [&](RenderDevice& d) {
            d.BeginFrame(kClear);
            d.DrawTexture(*red, nullptr, {0, 0, 20, 20}, {255, 255, 255, 255});
            d.FillRect({20, 20, 20, 20}, kRed);
            // With this clip the fill reaches columns and rows 0 to 29, and the part of the red
            // rectangle from 30 on stays visible, so nothing may be dropped.
            if (c.clipped) d.SetClipRect(RenderRect{0, 0, 30, 30});
            d.FillRect(c.fill, c.color);
            d.SetClipRect(std::nullopt);
            // Drawn over the big fill, so it has to survive in the picture; dropping draws by
            // mistake after the fill would show up here.
            d.FillRect({5, 25, 5, 5}, kRed);
        };
        draw(*device);
        EXPECT_EQ(device->Stats().drawsHidden, c.hidden);
        // The same draws straight to the backend, outside any frame, give the picture to match.
        auto reference = Offscreen();
        // A texture is made by one device, so the reference device needs its own copy.
        auto red2 = Plain(*reference, 0xFFFF0000);
        // There is no BeginFrame here to clear the picture, so an opaque fill in the clear colour
        // takes its place.
        reference->FillRect({0, 0, 40, 40}, kClear);
        reference->DrawTexture(*red2, nullptr, {0, 0, 20, 20}, {255, 255, 255, 255});
        reference->FillRect({20, 20, 20, 20}, kRed);
        if (c.clipped) reference->SetClipRect(RenderRect{0, 0, 30, 30});
        reference->FillRect(c.fill, c.color);
        reference->SetClipRect(std::nullopt);
        reference->FillRect({5, 25, 5, 5}, kRed);
        // ASSERT_EQ ends the test at the first differing pixel, where EXPECT_EQ could report up to
        // 1600 of them. Reading happens while the device's frame is still open, so this also
        // covers pixels fetched before EndFrame.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(device->PixelAt(x, y), reference->PixelAt(x, y)) << x << "," << y;
        device->EndFrame();
        // The next frame asking for the same picture is still skipped.
        long skipped = device->Stats().framesSkipped;
        // Dropped draws and the mid-frame pixel reads must not spoil the record of the frame: the
        // same calls again have to be recognised as the picture on show.
        draw(*device);
        device->EndFrame();
        EXPECT_EQ(device->Stats().framesSkipped, skipped + 1);
    }
}

// An opaque fill that hides part of an earlier translucent fill spares just the covered pixels of
// it. They are counted in fillPixelsHidden, and a fill covered completely counts in drawsHidden as
// well. The comparison with the reference device shows that the remaining pieces blend to the same
// picture.
TEST(StillFrameDeviceTest, AnOpaqueFillLeavesOutThePartsOfEarlierTranslucentFillsItCovers) {
    constexpr RenderColor kShade{20, 10, 0, 100};
    constexpr RenderColor kFaint{200, 220, 240, 17};
    struct Case {
        const char* what;
        RenderRect fill;  // the shade covers the whole pixels x 3..32, y 4..33; the faint band y 30..39
        RenderColor color;
        bool clipBefore;   // one clip rectangle over both fills
        bool clipBetween;  // a clip rectangle set between the shade and the opaque fill
        // Summed over the earlier fills, so a pixel lying under both the shade and the faint band
        // counts twice. The texture between them adds nothing to it.
        long pixelsHidden;
        long drawsHidden;
    };
    // "over all of it" covers x and y 2 to 37: all 30x30 pixels of the shade (900) and 36 columns
    // by 8 rows, 30 to 37, of the band (288), 1188 in all; the shade alone is gone completely.
    // "past one side" meets the shade in columns 20 to 32 and rows 10 to 19, 13 x 10 = 130. A size
    // below one pixel still covers one, and alpha 254 already counts as translucent.
    const Case cases[] = {
        {"inside", {8, 8, 20, 20}, kBlue, false, false, 400, 0},
        {"over all of it", {2, 2, 36, 36}, kBlue, false, false, 900 + 36 * 8, 1},
        {"fractional corners", {7.6f, 8.2f, 20.9f, 20.5f}, kBlue, false, false, 400, 0},
        {"past one side", {20, 10, 30, 10}, kBlue, false, false, 130, 0},
        {"less than a pixel", {10.2f, 10.7f, 0.5f, 0.5f}, kBlue, false, false, 1, 0},
        {"translucent", {8, 8, 20, 20}, {0, 0, 255, 254}, false, false, 0, 0},
        {"apart", {34, 0, 6, 6}, kBlue, false, false, 0, 0},
        {"under one clip", {8, 8, 20, 20}, kBlue, true, false, 400, 0},
        {"another clip", {8, 8, 20, 20}, kBlue, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto draws = [&](RenderDevice& d, const Texture& red) {
            // Same rectangle as the clip further down, but set before the shade, so both fills
            // share it and the covered pixels can be left out.
            if (c.clipBefore) d.SetClipRect(RenderRect{0, 0, 30, 30});
            d.FillRect({3.7f, 4.2f, 30.5f, 30.9f}, kShade);
            d.DrawTexture(red, nullptr, {12, 0, 6, 40}, {255, 255, 255, 120});
            d.FillRect({0, 30, 40, 10}, kFaint);
            // The opaque fill lies wholly inside this clip, and would cover the same 400 pixels of
            // the shade. Nothing is left out all the same, because the two fills were made under
            // different clips.
            if (c.clipBetween) d.SetClipRect(RenderRect{0, 0, 30, 30});
            d.FillRect(c.fill, c.color);
            d.FillRect({6, 6, 10, 10}, kFaint);  // after the opaque fill: drawn whole
            d.SetClipRect(std::nullopt);
        };
        auto device = Offscreen();
        auto red = Plain(*device, 0xFFFF0000);
        device->BeginFrame(kClear);
        draws(*device, *red);
        EXPECT_EQ(device->Stats().fillPixelsHidden, c.pixelsHidden);
        EXPECT_EQ(device->Stats().drawsHidden, c.drawsHidden);
        // The same draws straight to the backend, outside any frame, give the picture to match.
        auto reference = Offscreen();
        auto red2 = Plain(*reference, 0xFFFF0000);
        reference->FillRect({0, 0, 40, 40}, kClear);
        draws(*reference, *red2);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(device->PixelAt(x, y), reference->PixelAt(x, y)) << x << "," << y;
        device->EndFrame();
        // The next frame asking for the same picture is still skipped.
        long skipped = device->Stats().framesSkipped;
        device->BeginFrame(kClear);
        draws(*device, *red);
        device->EndFrame();
        EXPECT_EQ(device->Stats().framesSkipped, skipped + 1);
    }
}

// A skipped frame relies on the picture on show being the one last drawn. Both ways of breaking
// that, a draw outside a frame and Invalidate(), must make the next frame drawn even though its
// calls are the same as before.
TEST(StillFrameDeviceTest, APictureDrawnOverOrInvalidatedIsDrawnAgain) {
    auto device = Offscreen();
    auto frame = [&] {
        long shown = device->Stats().framesShown;
        device->BeginFrame(kClear);
        device->FillRect({10, 10, 10, 10}, kRed);
        device->EndFrame();
        return device->Stats().framesShown > shown;
    };
    ASSERT_TRUE(frame());
    device->FillRect({0, 0, 40, 40}, kBlue);  // outside a frame: drawn at once, over the picture on show
    EXPECT_EQ(device->PixelAt(15, 15), kBlue);
    EXPECT_TRUE(frame());
    EXPECT_EQ(device->PixelAt(15, 15), kRed);
    // The redrawn picture is on show again, so skipping resumes; this also makes sure the next
    // result comes from Invalidate() alone.
    EXPECT_FALSE(frame());
    device->Invalidate();
    EXPECT_TRUE(frame());
}

// Freeing the red texture lets the allocator hand its address to the blue one. All other arguments
// of the draw are equal, so a comparison by address would skip the blue frame and leave red on
// show. The test holds whether or not the address is reused.
TEST(StillFrameDeviceTest, ANewTextureAtAFreedOnesAddressIsDrawn) {
    auto device = Offscreen();
    auto frame = [&](const Texture& t) {
        device->BeginFrame(kClear);
        device->DrawTexture(t, nullptr, {0, 0, 40, 40}, {255, 255, 255, 255});
        device->EndFrame();
    };
    auto red = Plain(*device, 0xFFFF0000);
    frame(*red);
    frame(*red);
    EXPECT_EQ(device->Stats().framesSkipped, 1);
    red.reset();
    auto blue = Plain(*device, 0xFF0000FF);
    frame(*blue);
    EXPECT_EQ(device->PixelAt(20, 20), kBlue);
}

TEST(StillFrameDeviceTest, TheFramesPixelsCanBeReadBeforeItEnds) {
    auto device = Offscreen();
    device->BeginFrame(kClear);
    device->FillRect({0, 0, 40, 40}, kRed);
    EXPECT_EQ(device->PixelAt(5, 5), kRed);
    device->FillRect({0, 0, 40, 40}, kBlue);  // the rest of the frame is drawn as it comes
    EXPECT_EQ(device->PixelAt(5, 5), kBlue);
    device->EndFrame();
    // Reading pixels in mid-frame forces drawing but is not a showing: the frame counts once, at
    // its end.
    EXPECT_EQ(device->Stats().framesShown, 1);
    EXPECT_EQ(device->PixelAt(5, 5), kBlue);
}

/// The game loop's frames of a small scene offscreen (540x960 pixels, one UI unit half a pixel).
class StillFrameTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RenderHostOptions options;
        options.device = "offscreen";
        std::string error;
        host_ = RenderHost::Create(options, error);
        ASSERT_TRUE(host_) << error;
        auto* canvas = GameObject::New("Canvas");
        canvas->AddComponent<RectTransform>()->Stretch();
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        group_ = canvas->AddComponent<CanvasGroup>();
        auto* box = GameObject::New("Card", canvas);
        card_ = box->AddComponent<RectTransform>();
        // Lower-left corner at (100, 100) and 400x300 units, so the card spans x 100 to 500 and y
        // 100 to 400; the points read by the tests are chosen from this.
        card_->Set({0, 0}, {0, 0}, {100, 100}, {400, 300}, {0, 0});
        image_ = box->AddComponent<Image>();
        image_->color = {1, 0, 0, 1};
        auto sprite = std::make_shared<Sprite>();
        sprite->shape = SpriteShape::RoundedRect;
        sprite->cornerRadius = 24;
        // White leaves the tint to image_->color, so the card's inside reads as plain red.
        sprite->fillColor = {1, 1, 1, 1};
        image_->sprite = sprite;
        auto* label = GameObject::New("Label", canvas);
        label->AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {100, 600}, {800, 80}, {0, 0});
        text_ = label->AddComponent<Text>();
        text_->fontSize = 40;
        text_->text = "床前明月光";
        // Lets the new scene be drawn and come to rest, so that the tests start from a still
        // picture and count just their own changes.
        Frames(2);
    }
    void TearDown() override {
        // The host was created after the engine's set-up, so it goes before the engine's
        // tear-down.
        host_.reset();
        EngineFixture::TearDown();
    }
    // The cast holds because SetUp asks for the "offscreen" device.
    OffscreenRenderDevice& Device() { return static_cast<OffscreenRenderDevice&>(host_->Device()); }
    /// Frames run and how many of them were shown.
    long Shown(int frames) {
        long before = Device().Stats().framesShown;
        Frames(frames);
        return Device().Stats().framesShown - before;
    }
    /// The pixel at a UI point (units from the lower-left corner, y up).
    RenderColor At(float x, float yUp) {
        // Halves units to pixels and turns y over, as pixel rows count down from the top: At(300,
        // 250) reads column 150, row 959 - 125 = 834.
        return Device().PixelAt(static_cast<int>(x * 0.5f), static_cast<int>(959 - yUp * 0.5f));
    }

    std::unique_ptr<RenderHost> host_;
    CanvasGroup* group_ = nullptr;
    RectTransform* card_ = nullptr;
    Image* image_ = nullptr;
    Text* text_ = nullptr;
};

TEST_F(StillFrameTest, AStillSceneIsNeitherDrawnNorShownWhileUpdatesGoOn) {
    struct Counter : Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    auto* counter = card_->GetGameObject().AddComponent<Counter>();
    // One frame passes before the baseline is taken, so the arrival of the new component is not
    // part of the 30 counted frames.
    Frames(1);
    int updates = counter->updates;
    EXPECT_EQ(Shown(30), 0);
    EXPECT_EQ(counter->updates, updates + 30) << "updates run every frame";
    EXPECT_EQ(At(300, 250), kRed);
}

// The changes build on one another, in list order: "shown" needs "hidden" before it, and the last
// check reads the sum of them, a blue card moved to x 140 and faded to half. Each is followed by
// three frames that must not be shown, so the next starts from rest.
TEST_F(StillFrameTest, EveryKindOfChangeIsShownInTheFrameItHappens) {
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"colour",
         [&] {
             image_->color = {0, 0, 1, 1};
         }},
        {"layout",
         [&] {
             card_->anchoredPosition = {140, 100};
         }},
        {"text", [&] { text_->text = "疑是地上霜"; }},
        {"group alpha", [&] { group_->alpha = 0.5f; }},
        {"hidden", [&] { card_->GetGameObject().SetActive(false); }},
        {"shown", [&] { card_->GetGameObject().SetActive(true); }},
        {"corner radius",
         [&] {
             auto sprite = std::make_shared<Sprite>(*image_->sprite);
             sprite->cornerRadius = 40;
             image_->sprite = sprite;
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        EXPECT_EQ(Shown(1), 1) << what;
        EXPECT_EQ(Shown(3), 0) << what << ", then still";
    }
    // The middle of the moved card, which now spans x 140 to 540. Half of 255 is 127.5, and the
    // tolerance of 2 takes in the rounding.
    RenderColor faded = At(340, 250);
    EXPECT_EQ(faded.r, 0);
    EXPECT_NEAR(faded.b, 128, 2) << "blue at half alpha over black";
}

TEST_F(StillFrameTest, ARunningTweenIsShownEveryFrameAndTheSceneRestsWhenItEnds) {
    // The numbers below need 20 frames to fit in the half second and 40 to outlast it, so the
    // fixture's frame step has to lie between about 0.0125 and 0.025 s.
    Tween::AnchorPos(card_, {300, 100}, 0.5);
    EXPECT_EQ(Shown(20), 20);
    Frames(20);
    EXPECT_EQ(Shown(10), 0);
    // The card ends at x 300 to 700. Before the move it stopped at 500, so red at 550 proves that
    // the last position was drawn.
    EXPECT_EQ(At(550, 250), kRed);
}

TEST_F(StillFrameTest, AScreenshotHoldsThePictureOfItsFrameStillOrChanged) {
    // Makes sure the scene is at rest, so the first shot below falls on a frame that would
    // otherwise be skipped.
    EXPECT_EQ(Shown(5), 0);
    auto dir = std::filesystem::path(POEM_BINARY_DIR) / "test-output" / "render";
    // The pixel of a picture file at a UI point.
    auto shot = [&](const char* name, bool change) -> uint32_t {
        auto path = dir / name;
        // Removes a picture left by an earlier run, which could otherwise be loaded and pass for
        // this one.
        std::filesystem::remove(path);
        // Asks for the very next frame, the one Frames(1) runs; the colour change comes after the
        // request and still has to be in the picture.
        host_->RequestScreenshot(path, engine().GetTime().frameCount + 1, false);
        if (change) image_->color = {0, 0, 1, 1};
        Frames(1);
        EXPECT_TRUE(host_->ScreenshotWritten()) << host_->ScreenshotError();
        SDL_Surface* loaded = IMG_Load(path.string().c_str());
        // Zero matches neither expected colour, so a picture that cannot be loaded fails the
        // check.
        if (!loaded) return 0;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        // The pitch is in bytes and may exceed the width times four, so the row is found through a
        // byte pointer. Row 834 and column 150 are the pixel of At(300, 250).
        auto* row = static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(959 - 125) * argb->pitch;
        uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[150];
        SDL_FreeSurface(argb);
        return pixel;
    };
    EXPECT_EQ(shot("still-frame.png", false), 0xFFFF0000u) << "the red card of the still frame";
    EXPECT_EQ(shot("changed-frame.png", true), 0xFF0000FFu) << "the card turned blue in the shot's frame";
}

}  // namespace
}  // namespace eng

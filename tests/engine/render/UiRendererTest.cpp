/*
 * Drives the UI drawing path from GameObjects to pixels: a test builds objects under a canvas,
 * renders through a RenderHost and reads the offscreen device back. Most tests render directly
 * with Draw, while those about touches and screenshots step the engine with Frames, because they
 * depend on input or frame numbers. Positions are in UI units with y up, and the fixture's helpers
 * halve and flip them into pixels. The last two tests build their own engine to cover a missing
 * font and the null device.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/core/Resources.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/OffscreenRenderDevice.h"
#include "engine/render/RenderHost.h"
#include "engine/render/TextRunCache.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

// What the tests expect to read wherever nothing was drawn.
constexpr RenderColor kClear{0, 0, 0, 255};

/// An offscreen host of 540x960 pixels over a fresh engine: the 1080x1920 reference layout drawn at half
/// size, so one UI unit is half a pixel.
class UiRendererTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RenderHostOptions options;
        options.device = "offscreen";
        std::string error;
        host_ = RenderHost::Create(options, error);
        ASSERT_TRUE(host_) << error;
        canvas_ = MakeCanvas("Canvas", 0);
    }
    void TearDown() override {
        // The host was created over a running engine, so it goes before the fixture takes the
        // engine down.
        host_.reset();
        EngineFixture::TearDown();
    }

    // Makes a root canvas; a higher order draws over a lower one whatever was created first. Each
    // canvas also gets a raycaster, so the touch test can share this helper with the pixel tests.
    GameObject* MakeCanvas(const char* name, int order) {
        auto* obj = GameObject::New(name);
        obj->AddComponent<RectTransform>()->Stretch();
        obj->AddComponent<Canvas>()->sortingOrder = order;
        obj->AddComponent<CanvasScaler>();
        obj->AddComponent<GraphicRaycaster>();
        return obj;
    }
    /// A box anchored at the parent's lower-left corner with its lower-left corner at pos (UI units).
    GameObject* Box(GameObject* parent, const char* name, Vec2 pos, Vec2 size) {
        auto* obj = GameObject::New(name, parent);
        obj->AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, pos, size, {0, 0});
        return obj;
    }
    // Without a sprite the image is drawn as a plain rectangle in its colour. Tests that need a
    // fill, a turn or a sprite set it on the returned component before drawing.
    Image* ImageBox(GameObject* parent, const char* name, Vec2 pos, Vec2 size, Color color) {
        auto* image = Box(parent, name, pos, size)->AddComponent<Image>();
        image->color = color;
        return image;
    }
    // The cast is unchecked and holds because SetUp asks for the "offscreen" device.
    OffscreenRenderDevice& Device() { return static_cast<OffscreenRenderDevice&>(host_->Device()); }
    /// The pixel at a UI point (units from the lower-left corner, y up).
    RenderColor At(float x, float yUp) {
        // Row 959 is the bottom one, so UI point (150, 150) reads pixel (75, 884). x has to stay
        // below 1080 and yUp below 1920: a yUp of 1920 would give row -1.
        return Device().PixelAt(static_cast<int>(x * 0.5f), static_cast<int>(959 - yUp * 0.5f));
    }
    // Renders at once through the host, without stepping an engine frame.
    void Draw() { host_->RenderFrame(); }
    /// Pixels of a row (UI y) whose colour is near c, between two UI x values.
    int CountRow(float yUp, float x0, float x1, RenderColor c) {
        int n = 0;
        int y = static_cast<int>(959 - yUp * 0.5f);
        // The right end is excluded, so a range of 0 to 1080 covers pixels 0 to 539.
        for (int x = static_cast<int>(x0 * 0.5f); x < static_cast<int>(x1 * 0.5f); ++x) {
            RenderColor p = Device().PixelAt(x, y);
            // Each colour channel may differ by up to 7, which allows for rounding and blending;
            // alpha is not compared.
            if (std::abs(p.r - c.r) < 8 && std::abs(p.g - c.g) < 8 && std::abs(p.b - c.b) < 8) ++n;
        }
        return n;
    }

    std::unique_ptr<RenderHost> host_;
    GameObject* canvas_ = nullptr;
};

TEST_F(UiRendererTest, ImagesAreDrawnScaledFromTheReferenceResolution) {
    ImageBox(canvas_, "Red", {100, 100}, {200, 100}, {1, 0, 0, 1});
    Draw();
    EXPECT_EQ(At(150, 150), (RenderColor{255, 0, 0, 255}));
    // These three points lie 10 units, or 5 pixels, outside the left, right and top edges of the
    // box, so a wrong scale or offset shows up here.
    EXPECT_EQ(At(90, 150), kClear);
    EXPECT_EQ(At(310, 150), kClear);
    EXPECT_EQ(At(150, 210), kClear);
    EXPECT_EQ(CountRow(150, 0, 1080, {255, 0, 0, 255}), 100);  // 200 units at half a pixel each
}

TEST_F(UiRendererTest, AFillAmountOfHalfFillsHalfABar) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
    } cases[] = {{FillMethod::Horizontal, 0, 0.5f},
                 {FillMethod::Horizontal, 1, 0.5f},
                 {FillMethod::Horizontal, 0, 0.25f},
                 {FillMethod::Horizontal, 0, 0.0f},
                 {FillMethod::Horizontal, 0, 1.0f}};
    Image* bar = ImageBox(canvas_, "Bar", {40, 800}, {1000, 40}, {0, 1, 0, 1});
    bar->type = ImageType::Filled;
    for (const auto& c : cases) {
        bar->fillMethod = c.method;
        bar->fillOrigin = c.origin;
        bar->fillAmount = c.amount;
        Draw();
        int filled = CountRow(820, 0, 1080, {0, 255, 0, 255});
        // The bar is 1000 units wide and so 500 pixels: an amount of 0.25 has to give 125 filled
        // pixels, one more or less.
        EXPECT_NEAR(filled, 500 * c.amount, 1) << "origin " << c.origin << " amount " << c.amount;
        // The count alone cannot tell which end is filled. UI x 100 lies in the left half of the
        // bar (40 to 540), which is filled from origin 0 and empty from origin 1.
        if (c.amount == 0.5f) {
            bool leftFilled = At(100, 820).g == 255;
            EXPECT_EQ(leftFilled, c.origin == 0);
        }
    }
    // The bar covers y 800 to 840, so half of it ends at 820, between the two points sampled
    // below.
    bar->fillMethod = FillMethod::Vertical;
    bar->fillAmount = 0.5f;
    bar->fillOrigin = 0;
    Draw();
    EXPECT_EQ(At(500, 805).g, 255);  // lower half
    EXPECT_EQ(At(500, 835).g, 0);
}

TEST_F(UiRendererTest, RadialFillsSweepFromTheirOrigin) {
    // The dial covers 200 to 600 both ways with its centre at (400, 400), so the four points read
    // below lie one in each quadrant, 100 units from the centre on both axes.
    Image* dial = ImageBox(canvas_, "Dial", {200, 200}, {400, 400}, {1, 1, 1, 1});
    dial->type = ImageType::Filled;
    dial->fillMethod = FillMethod::Radial360;
    dial->fillOrigin = 2;  // top
    dial->fillAmount = 0.25f;
    dial->fillClockwise = true;
    Draw();
    // From the top, a clockwise quarter covers the upper-right quadrant only.
    EXPECT_EQ(At(500, 500).r, 255);
    EXPECT_EQ(At(300, 500).r, 0);
    EXPECT_EQ(At(500, 300).r, 0);
    EXPECT_EQ(At(300, 300).r, 0);
}

TEST_F(UiRendererTest, ACanvasGroupAtAlphaZeroDrawsNothing) {
    auto* group = Box(canvas_, "Group", {0, 0}, {1080, 1920});
    auto* cg = group->AddComponent<CanvasGroup>();
    cg->alpha = 0;
    ImageBox(group, "Hidden", {100, 100}, {400, 400}, {1, 1, 1, 1});
    auto* label = Box(group, "Label", {100, 600}, {800, 200})->AddComponent<Text>();
    label->text = "看不见";
    label->fontSize = 80;
    Draw();
    // Reading every third row and column takes 57,600 samples instead of 518,400 pixels and would
    // still hit a stray box or large glyph. The assertion is fatal, so the first stray pixel ends
    // the test instead of flooding the output.
    for (int y = 0; y < 960; y += 3)
        for (int x = 0; x < 540; x += 3) ASSERT_EQ(Device().PixelAt(x, y), kClear) << x << "," << y;
    // Hidden items are left out of the draw count, not merely drawn with alpha 0.
    EXPECT_EQ(host_->Renderer().Stats().drawn, 0);

    cg->alpha = 0.5f;
    Draw();
    RenderColor half = At(300, 300);
    // White at half alpha over black gives 255 * 0.5, about 128. The point sampled is inside the
    // box and below the label.
    EXPECT_NEAR(half.r, 128, 3);
}

TEST_F(UiRendererTest, HigherSortingOrdersDrawOnTopAndMasksClip) {
    auto* top = MakeCanvas("Top", 5);
    ImageBox(top, "Blue", {100, 100}, {200, 200}, {0, 0, 1, 1});
    ImageBox(canvas_, "Red", {100, 100}, {200, 200}, {1, 0, 0, 1});  // made later, but below

    auto* viewport = Box(canvas_, "Viewport", {500, 100}, {100, 100});
    viewport->AddComponent<RectMask2D>();
    // Relative to the viewport at x 500, the image runs from 400 to 800, while the mask keeps only
    // 500 to 600. The points at 450 and 650 are therefore inside the image but clipped.
    ImageBox(viewport, "Wide", {-100, 0}, {400, 100}, {0, 1, 0, 1});
    Draw();
    EXPECT_EQ(At(200, 200), (RenderColor{0, 0, 255, 255}));
    EXPECT_EQ(At(550, 150), (RenderColor{0, 255, 0, 255}));
    EXPECT_EQ(At(450, 150), kClear);
    EXPECT_EQ(At(650, 150), kClear);
}

TEST_F(UiRendererTest, RotatedImagesAndShapeSpritesKeepTheirForm) {
    auto* diamond = ImageBox(canvas_, "Diamond", {300, 300}, {200, 200}, {1, 1, 0, 1});
    diamond->GetRectTransform()->localEulerAngles = {0, 0, 45};
    // Box puts the pivot in the lower-left corner. Turning about the centre needs the pivot moved
    // there, and the position then names the centre, so (400, 400) keeps the square where it was
    // made.
    diamond->GetRectTransform()->pivot = {0.5f, 0.5f};
    diamond->GetRectTransform()->anchoredPosition = {400, 400};

    auto sprite = std::make_shared<Sprite>();
    sprite->shape = SpriteShape::Circle;
    sprite->fillColor = Color(1, 1, 1, 1);
    Image* dot = ImageBox(canvas_, "Dot", {600, 600}, {200, 200}, {0, 1, 1, 1});
    dot->sprite = sprite;
    Draw();
    EXPECT_EQ(At(400, 400), (RenderColor{255, 255, 0, 255}));
    // Half the diagonal is 100 * 1.414, about 141 units, so the turned tip reaches y 541. The
    // unturned square would end at 500 and miss this point.
    EXPECT_EQ(At(400, 530), (RenderColor{255, 255, 0, 255}));  // a corner turned to the top
    EXPECT_EQ(At(310, 310), kClear);                           // an unturned corner
    EXPECT_EQ(At(700, 700), (RenderColor{0, 255, 255, 255}));  // tinted circle centre
    // The point is 90 units from the centre on both axes, about 127 away, and the radius is 100;
    // it is still inside the image's rectangle, so a plain box would fail here.
    EXPECT_EQ(At(610, 610), kClear);                           // outside the circle
}

TEST_F(UiRendererTest, ChineseTextAndColourRunsProduceGlyphs) {
    auto* label = Box(canvas_, "Label", {0, 1000}, {1080, 200})->AddComponent<Text>();
    // The last two digits of a colour tag are its alpha: the first tag is opaque red, the second a
    // green that is fully transparent.
    label->text = "床前<color=#FF0000FF>明月</color>光<color=#00FF0000>藏</color>";
    label->fontSize = 100;
    label->color = Color(1, 1, 1, 1);
    Draw();
    int white = 0, red = 0, green = 0;
    // The label covers UI y 1000 to 1200, which is 500 to 600 pixels above the bottom, or rows 360
    // to 459.
    for (int y = 960 - 600; y < 960 - 500; ++y)
        for (int x = 0; x < 540; ++x) {
            // Green has a much lower threshold than the other two, so even a faint trace of the
            // transparent run would count. Grey edges of white glyphs cannot match it, since their
            // red is as high as their green.
            RenderColor p = Device().PixelAt(x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200)
                ++white;
            else if (p.r > 200 && p.g < 60 && p.b < 60)
                ++red;
            else if (p.g > 60 && p.r < 60)
                ++green;
        }
    EXPECT_GT(white, 300);
    EXPECT_GT(red, 200);
    EXPECT_EQ(green, 0);  // the transparent run is not drawn
    // The visible runs are the white text before the red pair, the red pair itself and the white
    // character after it.
    EXPECT_GE(host_->Renderer().Stats().textRuns, 3);
    // Text runs are cached: a second frame renders nothing new.
    long misses = host_->Text()->Misses();
    Draw();
    EXPECT_EQ(host_->Text()->Misses(), misses);
}

TEST_F(UiRendererTest, TurnedTextIsDrawnAlongItsTurn) {
    auto* box = Box(canvas_, "Label", {0, 0}, {800, 100});
    auto* rt = box->GetComponent<RectTransform>();
    rt->pivot = {0.5f, 0.5f};
    // With the pivot in the middle this is the centre of the canvas, pixel (270, 480), which the
    // column check below is built around.
    rt->anchoredPosition = {540, 960};
    rt->localEulerAngles = {0, 0, 90};  // reads from bottom to top
    auto* label = box->AddComponent<Text>();
    label->text = "春眠不觉晓处处闻啼鸟";
    label->fontSize = 80;
    label->alignment = TextAnchor::MiddleCenter;
    Draw();
    int inColumn = 0, outside = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x) {
            // Dim edge pixels are ignored; only those at least half bright are sorted.
            if (Device().PixelAt(x, y).r < 128) continue;
            // Ten characters of 80 units make a line of about 400 by 40 pixels. Turned upright it
            // reaches about 20 to each side and 200 up and down, so both limits leave 10 pixels of
            // slack. Text drawn level would fall mostly outside.
            if (std::abs(x - 270) <= 30 && std::abs(y - 480) <= 210)
                ++inColumn;
            else
                ++outside;
        }
    EXPECT_GT(inColumn, 1000);
    EXPECT_EQ(outside, 0);
}

TEST_F(UiRendererTest, SdlTouchesReachTheButtonOnTop) {
    int below = 0, above = 0;
    auto* b1 = ImageBox(canvas_, "Below", {100, 100}, {400, 200}, {1, 0, 0, 1})->gameObject();
    b1->AddComponent<Button>()->onClick.AddListener([&] { ++below; });
    auto* b2 = ImageBox(canvas_, "Above", {300, 100}, {400, 200}, {0, 0, 1, 1})->gameObject();
    b2->AddComponent<Button>()->onClick.AddListener([&] { ++above; });
    Frames(1);
    // SDL gives finger positions as fractions of the window with y growing downwards, so UI point
    // (400, 200) becomes about (0.370, 0.896).
    auto touch = [](Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        // Press and release carry the same finger id, which makes them one touch.
        e.tfinger.fingerId = 3;
        e.tfinger.x = x;
        e.tfinger.y = y;
        // SDL copies the event into its queue, so the local may go out of scope; the touch takes
        // effect when the next frame reads the queue.
        SDL_PushEvent(&e);
    };
    // The overlap (UI x 300..500) belongs to the later, upper button; x 200 only to the lower one.
    float overlapX = 400.0f / 1080, y = 1.0f - 200.0f / 1920;
    // Press and release are queued before one single frame, so a tap shorter than a frame must
    // still click.
    touch(SDL_FINGERDOWN, overlapX, y);
    touch(SDL_FINGERUP, overlapX, y);
    Frames(1);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    touch(SDL_FINGERDOWN, 200.0f / 1080, y);
    touch(SDL_FINGERUP, 200.0f / 1080, y);
    Frames(1);
    EXPECT_EQ(below, 1);
    // The counters are not reset between the taps: a 1 here means the second tap did not reach the
    // upper button.
    EXPECT_EQ(above, 1);
}

TEST_F(UiRendererTest, RawImagesShowTheirPartOfATextureByAddress) {
    auto root = std::filesystem::path(POEM_BINARY_DIR) / "test-output" / "raw-image";
    std::filesystem::create_directories(root / "HeadIcon");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    // With a single row the pitch plays no part, so the two pixels can be indexed directly: opaque
    // red on the left, opaque blue on the right.
    static_cast<uint32_t*>(s->pixels)[0] = 0xFFFF0000;
    static_cast<uint32_t*>(s->pixels)[1] = 0xFF0000FF;
    IMG_SavePNG(s, (root / "HeadIcon" / "Two.png").string().c_str());
    SDL_FreeSurface(s);
    Assets::AddSearchRoot(root);
    auto* raw = Box(canvas_, "Head", {100, 100}, {200, 200})->AddComponent<RawImage>();
    raw->texture = "HeadIcon/Two";
    raw->uvRect = Rect(0.5f, 0, 0.5f, 1);  // the right half: blue only
    auto* missing = Box(canvas_, "Missing", {400, 100}, {200, 200})->AddComponent<RawImage>();
    missing->texture = "HeadIcon/Nobody";
    Draw();
    // The root has to stay until Draw has loaded the pictures. It is static state, so it is
    // removed before later tests can see it.
    Assets::ClearSearchRoots();
    // Opposite corners are both blue, so the chosen half is stretched over the whole box; with the
    // full picture the left corner would be red.
    EXPECT_EQ(At(110, 110), (RenderColor{0, 0, 255, 255}));
    EXPECT_EQ(At(290, 290), (RenderColor{0, 0, 255, 255}));
    // The size reported is that of the whole picture, not of the part selected by uvRect.
    EXPECT_EQ(raw->textureSize, Vec2(2, 1));
    EXPECT_EQ(At(500, 200), kClear);  // a picture that is not there draws nothing
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Texture not found: HeadIcon/Nobody"));
}

TEST_F(UiRendererTest, ImageSpritesShowTheirPicture) {
    auto dir = std::filesystem::path(POEM_BINARY_DIR) / "test-output" / "image-sprite";
    std::filesystem::create_directories(dir);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    static_cast<uint32_t*>(s->pixels)[0] = 0xFFFF0000;
    static_cast<uint32_t*>(s->pixels)[1] = 0xFF0000FF;
    IMG_SavePNG(s, (dir / "TwoColours.png").string().c_str());
    SDL_FreeSurface(s);
    // This file exists, so the failure must come from decoding and not from the lookup.
    std::ofstream(dir / "Broken.png") << "no picture";
    auto picture = std::make_shared<Sprite>();
    // A sprite names its picture by file path, so no search root is registered here.
    picture->imagePath = (dir / "TwoColours.png").string();
    ImageBox(canvas_, "Picture", {100, 100}, {400, 200}, {1, 1, 1, 1})->sprite = picture;
    auto broken = std::make_shared<Sprite>();
    broken->imagePath = (dir / "Broken.png").string();
    ImageBox(canvas_, "Broken", {600, 100}, {200, 200}, {1, 1, 1, 1})->sprite = broken;
    Draw();
    // The picture is stretched over x 100 to 500 and changes colour at 300; the two samples lie
    // well away from that border.
    EXPECT_EQ(At(150, 200), (RenderColor{255, 0, 0, 255}));
    EXPECT_EQ(At(450, 200), (RenderColor{0, 0, 255, 255}));
    EXPECT_EQ(At(700, 200), kClear);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Texture cannot be decoded"));
}

TEST_F(UiRendererTest, AScreenshotIsTakenInTheRenderPhaseOfTheAskedFrame) {
    ImageBox(canvas_, "Red", {0, 0}, {1080, 1920}, {1, 0, 0, 1});
    auto path = std::filesystem::path(POEM_BINARY_DIR) / "test-output" / "ui-frame3.png";
    // A picture left by an earlier run would make the check after two frames fail.
    std::filesystem::remove(path);
    host_->RequestScreenshot(path, 3, true);
    // Two frames must leave the request pending; the third both writes the file and asks the
    // engine to quit.
    Frames(2);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(engine().QuitRequested());
    Frames(1);
    EXPECT_TRUE(host_->ScreenshotWritten()) << host_->ScreenshotError();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(engine().QuitRequested());
}

TEST(RenderHostTest, FontMetricsFollowTheHostAndAMissingFontOnlyCostsTheTexts) {
    Engine engine(std::make_unique<ManualClock>());
    LogCapture log;
    RenderHostOptions options;
    options.device = "offscreen";
    std::string error;
    {
        auto host = RenderHost::Create(options, error);
        ASSERT_TRUE(host) << error;
        // A dynamic_cast of a pointer gives null for another type, so this says that a measurer
        // other than the default is installed while the host lives. Leaving the block destroys the
        // host and brings the default back.
        EXPECT_EQ(dynamic_cast<const DefaultTextMeasurer*>(&TextMeasurer::Current()), nullptr);
    }
    EXPECT_NE(dynamic_cast<const DefaultTextMeasurer*>(&TextMeasurer::Current()), nullptr);

    auto root = std::filesystem::path(POEM_BINARY_DIR) / "test-output" / "no-font";
    std::filesystem::create_directories(root / "Resources");
    std::ofstream(root / "Resources" / "FontConfig.json") << R"({"font": "/nowhere/missing.ttc"})";
    auto saved = Resources::AssetRoot();
    Resources::SetAssetRoot(root);
    auto host = RenderHost::Create(options, error);
    // The asset root is global and matters only while the host is created. It is restored before
    // the fatal assertion, which could otherwise leave the test with the root still changed.
    Resources::SetAssetRoot(saved);
    ASSERT_TRUE(host) << error;
    // The host itself is created; only its text cache is absent.
    EXPECT_EQ(host->Text(), nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Texts are not drawn: font file not found: /nowhere/missing.ttc"));
    EXPECT_NE(dynamic_cast<const DefaultTextMeasurer*>(&TextMeasurer::Current()), nullptr);
    engine.StepFrame(1.0 / 60);  // draws without texts
}

TEST(UiRendererNullTest, TheNullDeviceCountsTheUiDraws) {
    Engine engine(std::make_unique<ManualClock>());
    RenderHostOptions options;
    options.device = "null";
    std::string error;
    auto host = RenderHost::Create(options, error);
    ASSERT_TRUE(host) << error;
    auto* canvas = GameObject::New("Canvas");
    canvas->AddComponent<RectTransform>()->Stretch();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    for (int i = 0; i < 3; ++i) {
        auto* obj = GameObject::New("Box", canvas);
        obj->AddComponent<RectTransform>();
        obj->AddComponent<Image>();
    }
    engine.StepFrame(1.0 / 60);
    EXPECT_EQ(host->Device().Stats().frames, 1);
    // Each of the three images counts as one draw call, although they are alike and lie in the
    // same place.
    EXPECT_EQ(host->Device().Stats().DrawCalls(), 3);
    EXPECT_EQ(host->Text(), nullptr);
    // A resized output becomes the UI's screen size in the next input phase.
    static_cast<NullRenderDevice&>(host->Device()).SetOutputSize({1080, 1920});
    engine.StepFrame(1.0 / 60);
    EXPECT_EQ(UiSystem::Get().ScreenSize(), Vec2(1080, 1920));
}

}  // namespace
}  // namespace eng

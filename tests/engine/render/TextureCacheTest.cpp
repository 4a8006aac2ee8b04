/*
 * Checks that pictures are found by address below a search root, kept after the first load,
 * reported once when they fail, and loadable in the background. Each test gets a temporary folder
 * with a 3x2 green PNG and a file that is no picture. The offscreen device proves the pixels,
 * while the null device is enough for sizes, errors and background loads.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/assets/Assets.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/OffscreenRenderDevice.h"
#include "engine/render/TextureCache.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace eng {
namespace {

class TextureCacheTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A folder of this test's own: ctest runs the tests of this suite in parallel processes.
        dir_ = std::make_unique<TempDir>("texture_cache");
        root_ = dir_->Path();
        std::filesystem::create_directories(root_ / "Icons");
        Assets::AddSearchRoot(root_);
        // A 3x2 green picture and a damaged one.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xFF00FF00);
        IMG_SavePNG(s, (root_ / "Icons" / "Green.png").string().c_str());
        SDL_FreeSurface(s);
        std::ofstream(root_ / "Icons" / "Broken.png") << "not a picture";
    }
    void TearDown() override {
        // The search roots are static state, so they are cleared before the folder they point to
        // is deleted; otherwise a later test in the same process would still search there.
        Assets::ClearSearchRoots();
        EngineFixture::TearDown();
        dir_.reset();
    }
    std::unique_ptr<TempDir> dir_;
    std::filesystem::path root_;
};

TEST_F(TextureCacheTest, LoadsByAddressOnceAndKeepsIt) {
    std::string error;
    auto d = OffscreenRenderDevice::Create(10, 10, error);
    ASSERT_TRUE(d) << error;
    auto t = d->Textures().Get("Icons/Green");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Width(), 3);
    EXPECT_EQ(t->Height(), 2);
    EXPECT_EQ(d->Textures().Get("Icons/Green"), t);
    // Spelling out the extension reaches the same file but makes an entry of its own. Both sides
    // use one address, so it does not matter which is evaluated first.
    EXPECT_EQ(d->Textures().Get("Icons/Green.png"), d->Textures().Get("Icons/Green.png"));
    EXPECT_EQ(d->Stats().texturesCreated, 2);  // the two addresses, each once
    EXPECT_EQ(d->Textures().Count(), 2u);
    // Two textures of 3x2 pixels at four bytes each: 2 * 6 * 4 = 48 bytes.
    EXPECT_EQ(d->Textures().ByteSize(), 2u * 3 * 2 * 4);

    d->BeginFrame({0, 0, 0, 255});
    d->DrawTexture(*t, nullptr, {0, 0, 10, 10}, {255, 255, 255, 255});
    EXPECT_EQ(d->PixelAt(5, 5), (RenderColor{0, 255, 0, 255}));
}

TEST_F(TextureCacheTest, MissingAndDamagedPicturesFailOnceWithAClearError) {
    NullRenderDevice d;
    struct Case {
        const char* address;
        const char* logged;
    } cases[] = {{"Icons/Nope", "Texture not found: Icons/Nope"},
                 {"Icons/Broken", "Texture cannot be decoded: Icons/Broken"},
                 {"../escape", "Texture not found: ../escape"}};
    for (const auto& c : cases) {
        // Clearing per case ties the error count to this address. Two Gets must leave one line, so
        // a failure is remembered as well.
        log.Clear();
        EXPECT_EQ(d.Textures().Get(c.address), nullptr);
        EXPECT_EQ(d.Textures().Get(c.address), nullptr);
        EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u) << c.address;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.address;
    }
    // The null device still learns picture sizes.
    auto t = d.Textures().Get("Icons/Green");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Width(), 3);
    EXPECT_EQ(t->Handle(), nullptr);
}

TEST_F(TextureCacheTest, LoadsInTheBackgroundAndCompletesOnTheMainThread) {
    NullRenderDevice d;
    auto ok = d.Textures().Load("Icons/Green");
    auto missing = d.Textures().Load("Icons/Nope");
    // Frames complete the loads and the short sleeps give the background work time. The limit of
    // 200 rounds turns a load that hangs into a failed assertion below instead of an endless loop.
    for (int i = 0; i < 200 && !(ok.IsDone() && missing.IsDone()); ++i) {
        Frames(1);
        if (!(ok.IsDone() && missing.IsDone())) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(ok.IsDone());
    ASSERT_TRUE(missing.IsDone());
    ASSERT_TRUE(ok.Result());
    EXPECT_EQ(ok.Result()->Width(), 3);
    EXPECT_EQ(d.Textures().Find("Icons/Green"), ok.Result());
    // A failed load still becomes done, with a null result.
    EXPECT_EQ(missing.Result(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Texture not found: Icons/Nope"));
}

}  // namespace
}  // namespace eng

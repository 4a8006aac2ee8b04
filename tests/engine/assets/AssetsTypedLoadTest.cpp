/*
 * Checks typed loads and instantiation through eng::Assets against files written into a temporary
 * asset root. A test writes its files, starts a load, steps the engine through Finish until the
 * task is done, and then reads Result(), which hands over the value or throws the load's error.
 * Instantiation also passes the loaded bytes to a builder installed with SetInstantiator, here a
 * fake that records its input.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "support/AssetPump.h"
#include "support/EngineFixture.h"
#include "support/TempAssetRoot.h"

namespace {

/// A 2x1 PNG: a red pixel and a half-transparent green one.
std::string TwoPixelPng() {
    // RGBA32 means the bytes lie as R, G, B, A on any machine, so the eight values can be copied
    // as they are. With a single row the surface pitch plays no part.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<uint8_t*>(s->pixels);
    const uint8_t pixels[8] = {255, 0, 0, 255, 0, 255, 0, 128};
    std::copy(pixels, pixels + 8, px);
    std::vector<uint8_t> buffer(4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The 0 keeps the stream open, because its position is read next as the length of the encoded
    // PNG. Only that much of the 4096-byte buffer is returned.
    IMG_SavePNG_RW(s, rw, 0);
    auto size = SDL_RWtell(rw);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return std::string(buffer.begin(), buffer.begin() + size);
}

/// Records what it was asked to build and makes one object per call.
class FakeInstantiator : public eng::AssetInstantiator {
public:
    // The content "empty" stands for a layout that yields no object. The call is counted before
    // that check, so a null result still raises calls.
    eng::GameObject* Instantiate(const std::string& address, const std::vector<uint8_t>& bytes,
                                 eng::GameObject* parent) override {
        ++calls;
        lastText.assign(bytes.begin(), bytes.end());
        if (lastText == "empty") return nullptr;
        return eng::GameObject::New("Built:" + address, parent);
    }
    int calls = 0;
    std::string lastText;
};

class AssetsTypedLoadTest : public EngineFixture {
protected:
    // The builder is set through a static call, so it is taken out here to keep it from reaching
    // the next test.
    void TearDown() override {
        eng::Assets::SetInstantiator(nullptr);
        EngineFixture::TearDown();
    }
    // A failed ASSERT leaves only this helper, so after a timeout the test body still runs on to
    // its own checks.
    template <class T>
    void Finish(const eng::Task<T>& task) {
        ASSERT_TRUE(PumpUntil(engine(), [&] { return task.IsDone(); }));
    }
    TempAssetRoot assets;
};

TEST_F(AssetsTypedLoadTest, LoadsTextAssetsAndEachCallIsANewLoad) {
    assets.Write("Texts/hello.txt", "春晓");
    auto a = eng::Assets::Load<eng::TextAsset>("Texts/hello");
    // Both loads are started before either is finished, and the address carries no file extension.
    auto b = eng::Assets::Load<eng::TextAsset>("Texts/hello");
    Finish(a);
    Finish(b);
    EXPECT_EQ(a.Result()->Text(), "春晓");
    EXPECT_EQ(a.Result()->Address(), "Texts/hello");
    EXPECT_NE(a.Result().get(), b.Result().get()) << "no cache";
}

TEST_F(AssetsTypedLoadTest, DecodesPicturesIntoRgbaPixels) {
    assets.Write("HeadIcon/two.png", TwoPixelPng());
    auto task = eng::Assets::Load<eng::Texture2D>("HeadIcon/two");
    Finish(task);
    auto texture = task.Result();
    ASSERT_EQ(texture->Width(), 2);
    ASSERT_EQ(texture->Height(), 1);
    // PixelAt packs a pixel as 0xRRGGBBAA, so bytes 0, 255, 0, 128 read as 0x00FF0080. Green stays
    // at FF, which shows that colour is not multiplied by alpha.
    EXPECT_EQ(texture->PixelAt(0, 0), 0xFF0000FFu);
    EXPECT_EQ(texture->PixelAt(1, 0), 0x00FF0080u);
    // Coordinates outside the 2x1 picture read as 0.
    EXPECT_EQ(texture->PixelAt(5, 5), 0u);
}

TEST_F(AssetsTypedLoadTest, FailuresTravelAsTheirErrors) {
    assets.Write("HeadIcon/broken.png", "this is not a picture");
    auto missing = eng::Assets::Load<eng::Texture2D>("HeadIcon/none");
    auto broken = eng::Assets::Load<eng::Texture2D>("HeadIcon/broken");
    auto climbing = eng::Assets::Load<eng::TextAsset>("../outside");
    // A failed task also counts as done, so Finish succeeds here and the error appears only when
    // Result() is called.
    Finish(missing);
    Finish(broken);
    Finish(climbing);
    EXPECT_THROW(missing.Result(), eng::AssetNotFound);
    EXPECT_THROW(broken.Result(), eng::AssetDecodeError);
    EXPECT_THROW(climbing.Result(), eng::AssetNotFound);
}

TEST_F(AssetsTypedLoadTest, InstantiatesThroughTheInstalledBuilder) {
    assets.Write("UI/Panel.json", "{\"layout\":1}");
    auto* parent = eng::GameObject::New("Root");
    auto noBuilder = eng::Assets::InstantiateAsync("UI/Panel", parent);
    // With no builder installed the task has failed by the time the call returns, so no frames are
    // needed.
    EXPECT_TRUE(noBuilder.IsFailed());
    EXPECT_THROW(noBuilder.Result(), std::logic_error);

    auto builder = std::make_shared<FakeInstantiator>();
    eng::Assets::SetInstantiator(builder);
    auto built = eng::Assets::InstantiateAsync("UI/Panel", parent);
    Finish(built);
    eng::GameObject* object = built.Result().Get();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetName(), "Built:UI/Panel");
    EXPECT_EQ(object->GetParent(), parent);
    EXPECT_EQ(builder->lastText, "{\"layout\":1}");

    auto missing = eng::Assets::InstantiateAsync("UI/None", parent);
    Finish(missing);
    EXPECT_THROW(missing.Result(), eng::AssetNotFound);
}

TEST_F(AssetsTypedLoadTest, InstantiationYieldsNothingForAnEmptyLayoutOrAGoneParent) {
    assets.Write("UI/Empty.txt", "empty");
    assets.Write("UI/Panel.txt", "panel");
    auto builder = std::make_shared<FakeInstantiator>();
    eng::Assets::SetInstantiator(builder);
    // A builder that returns null is not an error: the task completes with an empty reference.
    auto empty = eng::Assets::InstantiateAsync("UI/Empty");
    Finish(empty);
    EXPECT_FALSE(empty.Result());

    auto* parent = eng::GameObject::New("Parent");
    auto orphan = eng::Assets::InstantiateAsync("UI/Panel", parent);
    // The parent is destroyed before any frame is stepped for this load, so it is gone when the
    // build would happen. The one call counted below came from UI/Empty.
    eng::GameObject::Destroy(parent);
    Finish(orphan);
    EXPECT_FALSE(orphan.Result());
    EXPECT_EQ(builder->calls, 1) << "nothing is built under a destroyed parent";
}

}  // namespace

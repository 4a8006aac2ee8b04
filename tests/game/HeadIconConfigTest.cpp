/*
 * Checks how a uid is mapped to one of the head icons and how the icon textures are loaded.
 * HeadIconConfig keeps the textures in a static list, filled by a task that the tests drive to its
 * end by stepping the engine.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "game/HeadIconConfig.h"
#include "support/AwaitTask.h"
#include "support/EngineFixture.h"
#include "support/LogOrder.h"

namespace {

class HeadIconConfigTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The list outlives a test, so without this the "nothing loaded yet" check would depend on
        // the test order.
        HeadIconConfig::headIconTextures.clear();
    }
    void TearDown() override {
        HeadIconConfig::headIconTextures.clear();
        EngineFixture::TearDown();
    }
};

TEST_F(HeadIconConfigTest, AUidPicksByTheSumOfItsUtf16CodeUnits) {
    // The index is the sum modulo count: 131 % 12 = 11 and 131 % 5 = 1. An empty uid sums to 0 and
    // takes the first icon; a count of 0 gives -1 instead of a division by zero. Summing the UTF-8
    // bytes of "诗" would give 558 and index 6, where 35799 gives 3.
    struct Case {
        const char* uid;
        int count, index;
    };
    // "AB" sums to 131; "诗" is one unit (0x8BD7 = 35799); "𝄞" is two (0xD834 + 0xDD1E = 111954).
    for (const Case& c : {Case{"AB", 12, 11}, Case{"AB", 5, 1}, Case{"", 12, 0}, Case{"诗", 12, 35799 % 12},
                          Case{"𝄞", 12, 111954 % 12}, Case{"AB", 0, -1}}) {
        SCOPED_TRACE(c.uid);
        EXPECT_EQ(HeadIconConfig::IconIndex(c.uid, c.count), c.index);
    }
    EXPECT_EQ(HeadIconConfig::GetHeadIcon("AB"), nullptr) << "nothing loaded yet";
}

TEST_F(HeadIconConfigTest, TheTwelveShippedPicturesLoadInOrderAndDiffer) {
    auto task = HeadIconConfig::LoadTextures();
    ASSERT_TRUE(StepUntilDone(engine(), task));
    ASSERT_EQ(HeadIconConfig::headIconTextures.size(), 12u);
    std::vector<std::string> loaded;
    for (int i = 1; i <= 12; ++i) loaded.push_back(fmt::format("Texture: HeadIcon/tobrin-{:02} Loaded!", i));
    EXPECT_EQ(LinesAmong(log, loaded), loaded) << "one after another, in the order of the list";
    // A set keeps equal pixel data once, so twelve entries prove that no two pictures are the
    // same.
    std::set<std::vector<uint8_t>> distinct;
    for (const auto& t : HeadIconConfig::headIconTextures) {
        EXPECT_EQ(t->Width(), t->Height());
        EXPECT_EQ(t->PixelAt(0, 0) & 0xFF, 0u) << "round: the corners are transparent";
        EXPECT_EQ(t->PixelAt(t->Width() / 2, t->Height() / 2) & 0xFF, 0xFFu);
        distinct.insert(t->Pixels());
    }
    EXPECT_EQ(distinct.size(), 12u);
    EXPECT_EQ(HeadIconConfig::GetHeadIcon("AB"), HeadIconConfig::headIconTextures[11]);
}

TEST_F(HeadIconConfigTest, AMissingPictureIsSkipped) {
    auto root = eng::Resources::AssetRoot();
    // None of the listed pictures lies in the test's data folder, so the list stays empty while
    // the task still ends without failing.
    eng::Resources::SetAssetRoot(dataDir());
    auto task = HeadIconConfig::LoadTextures();
    ASSERT_TRUE(StepUntilDone(engine(), task));
    EXPECT_TRUE(HeadIconConfig::headIconTextures.empty());
    EXPECT_FALSE(task.IsFailed());
    eng::Resources::SetAssetRoot(root);
}

}  // namespace

/*
 * Follows what happens on a platform for which AppConfig has no resource. Saving and loading need
 * a password from that configuration, so both are refused and logged, yet the first scene must
 * still come up with its audio controller.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/platform/SaveStore.h"
#include "framework/core/NetDataModels.h"
#include "framework/services/AudioController.h"
#include "framework/ui/UIManager.h"
#include "support/UiSceneFixture.h"

namespace {

// A platform without a build configuration ("--platform other").
class NoBuildConfigurationTest : public UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        // Has to happen before a test first asks for the configuration or loads the scene.
        eng::Platform::SetCurrent(eng::RuntimePlatform::Other);
    }
    void TearDown() override {
        eng::Platform::SetCurrent(eng::RuntimePlatform::Android);
        UiSceneFixture::TearDown();
    }
    // As a member it is constructed before SetUp runs, so it is already in place when a test
    // begins.
    eng::LogCapture log;
};

TEST_F(NoBuildConfigurationTest, SavesAndLoadsAreRefusedWithTheirLogLines) {
    ASSERT_EQ(AppConfig::Inst(), nullptr);
    // Asking for the setting logs the missing configuration but still returns an object, one
    // without a password, which the store then turns down.
    const eng::SaveSetting& setting = NetDataModels::saveSetting();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "No build configuration for platform"));
    EXPECT_FALSE(eng::SaveStore::Default().Save("AudioValue", 1, setting));
    EXPECT_FALSE(eng::SaveStore::Default().Load<int>("AudioValue", setting));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "has no password"));
    // Looks at the whole data folder, so even a partly written file would fail the test.
    EXPECT_TRUE(std::filesystem::is_empty(data_->Path())) << "nothing written in the clear";
}

TEST_F(NoBuildConfigurationTest, TheFirstSceneLoadsWithTheAudioSettingsAtTheirFallback) {
    UIManager* manager = LoadFirstScene();
    ASSERT_NE(manager, nullptr);
    Frames(2);
    auto* audio = AudioController::GetInstance();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Audio Music Setting load failed!"));
}

}  // namespace

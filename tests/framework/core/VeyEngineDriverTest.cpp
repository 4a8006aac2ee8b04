/*
 * Exercises the start-up of the framework: InitEngine is run under different build configurations,
 * and the tests then look at the singletons it made, the order of the log lines and whether
 * logging is still on. Configuration, platform and the log switch are static state shared by the
 * whole test program, so the fixture puts them back to known values around each test. A test
 * chooses its channel by writing the Android configuration resource before it calls InitEngine.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "framework/assets/VeyResManager.h"
#include "framework/core/AppConfig.h"
#include "framework/core/DataConfig.h"
#include "framework/core/VeyEngineDriver.h"
#include "framework/core/VeyEventManager.h"
#include "framework/services/RewardedADS.h"
#include "framework/services/VeyAD.h"
#include "framework/services/VeyAnalyst.h"
#include "support/EngineFixture.h"
#include "support/TempAssetRoot.h"

namespace {

class VeyEngineDriverTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AppConfig::Reset();
        DataConfig::Reset();
        eng::Platform::SetCurrent(eng::RuntimePlatform::Android);
    }
    // A test may leave the platform on Other or logging switched off. Both would carry over into
    // the next test of the program, so they are put back here, before the base fixture is torn
    // down.
    void TearDown() override {
        AppConfig::Reset();
        DataConfig::Reset();
        eng::Platform::SetCurrent(eng::RuntimePlatform::Android);
        eng::Log::SetEnabled(true);
        EngineFixture::TearDown();
    }
    // Pastes the channel into the JSON text as it is, so "Android" gives
    // {"ChannelName":"Android","Lang":"zh",...}. A quote or backslash in the channel would break
    // the JSON.
    void WriteChannel(const std::string& channel) {
        assets.WriteResource("AndroidAppConfig", R"({"ChannelName":")" + channel +
                                                     R"(","Lang":"zh","CustomKey":"0123456789abcdef"})");
    }
    TempAssetRoot assets;
};

TEST_F(VeyEngineDriverTest, CreationSetsSixtyFramesPerSecond) {
    // Starts from a different rate, so that 60 can only come from creating the driver.
    engine().SetTargetFrameRate(30);
    VeyEngineDriver::Inst();
    EXPECT_EQ(engine().TargetFrameRate(), 60);
}

TEST_F(VeyEngineDriverTest, InitEngineBringsTheFrameworkUpInOrderAndCallsBackInTheSameFrame) {
    WriteChannel("Development");
    long frameBefore = engine().GetTime().frameCount;
    bool calledBack = false;
    long frameInCallback = -1;
    bool busThereInCallback = false;
    bool loaderThereInCallback = false;
    bool ok = VeyEngineDriver::Inst()->InitEngine([&] {
        calledBack = true;
        frameInCallback = engine().GetTime().frameCount;
        busThereInCallback = VeyEventManager::GetInstance() != nullptr;
        loaderThereInCallback = VeyResManager::GetInstance() != nullptr;
    });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(calledBack) << "before InitEngine returned";
    EXPECT_EQ(frameInCallback, frameBefore);
    EXPECT_TRUE(busThereInCallback);
    EXPECT_TRUE(loaderThereInCallback);
    EXPECT_TRUE(VeyEngineDriver::Inst()->EngineInited());

    // IndexOf gives a negative number for a line that was not logged. Only the first index needs a
    // check of its own: a missing later line would be negative and fail the greater-than
    // comparison.
    int app = log.IndexOf("AppConfig Init");
    int data = log.IndexOf("DataConfig Init");
    int analyst = log.IndexOf("VeyAnalyst Init");
    ASSERT_GE(app, 0);
    EXPECT_GT(data, app);
    EXPECT_GT(analyst, data);

    ASSERT_NE(VeyAnalyst::GetInstance(), nullptr);
    EXPECT_EQ(VeyAnalyst::GetInstance()->GetGameObject().GetName(), "VeyAnalyst");
    ASSERT_NE(VeyAD::GetInstance(), nullptr);
    EXPECT_EQ(VeyAD::GetInstance()->GetGameObject().GetName(), "VeyAD");
    // GetInstance is reached through VeyAD, so the cast is what proves that the concrete type
    // created is RewardedADS.
    EXPECT_NE(dynamic_cast<RewardedADS*>(VeyAD::GetInstance()), nullptr);
}

TEST_F(VeyEngineDriverTest, WithoutACallbackEveryStepStillRuns) {
    WriteChannel("Android");
    EXPECT_TRUE(VeyEngineDriver::Inst()->InitEngine());
    EXPECT_NE(VeyEventManager::GetInstance(), nullptr);
    EXPECT_NE(VeyResManager::GetInstance(), nullptr);
    EXPECT_NE(VeyAD::GetInstance(), nullptr);
    EXPECT_NE(VeyAnalyst::GetInstance(), nullptr);
}

TEST_F(VeyEngineDriverTest, LoggingStaysOnOnlyForTheTwoDevelopmentChannels) {
    struct Case {
        const char* channel;
        bool logging;
    };
    // The match is exact: a lower-case first letter, a trailing space or an empty name each count
    // as another channel and switch logging off.
    for (Case c :
         {Case{"Development", true}, Case{"iOSDevelopment", true}, Case{"iOS", false},
          Case{"development", false}, Case{"Development ", false}, Case{"", false}, Case{"Android", false}}) {
        SCOPED_TRACE(c.channel);
        // The driver is the same object in each round, so the old configuration must be dropped
        // for the new channel to be read, and logging turned on again because the previous round
        // may have switched it off.
        AppConfig::Reset();
        eng::Log::SetEnabled(true);
        WriteChannel(c.channel);
        VeyEngineDriver::Inst()->InitEngine();
        EXPECT_EQ(eng::Log::IsEnabled(), c.logging);
        EXPECT_GE(log.IndexOf("VeyAnalyst Init"), 0) << "written before the switch";
        log.Clear();
    }
}

TEST_F(VeyEngineDriverTest, WithoutABuildConfigurationItStopsWithAClearError) {
    eng::Platform::SetCurrent(eng::RuntimePlatform::Other);  // no configuration resource for this platform
    bool calledBack = false;
    EXPECT_FALSE(VeyEngineDriver::Inst()->InitEngine([&] { calledBack = true; }));
    EXPECT_FALSE(calledBack);
    EXPECT_FALSE(VeyEngineDriver::Inst()->EngineInited());
    EXPECT_TRUE(eng::Log::IsEnabled()) << "the error stays visible";
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no build configuration"));
    // A negative index means the line was never written, so start-up stopped before the data
    // configuration.
    EXPECT_LT(log.IndexOf("DataConfig Init"), 0);
    EXPECT_EQ(VeyAD::GetInstance(), nullptr);
    Frames(2);  // the engine keeps running
}

}  // namespace

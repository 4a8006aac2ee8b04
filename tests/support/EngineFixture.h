#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "support/TempDir.h"

/// A fresh engine per test on a manual clock: seeded randomness, fixed-step frames, captured log, and an
/// empty data folder of its own (saves, preferences, device id).
class EngineFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        eng::Log::SetEnabled(true);
        eng::Log::SetConsoleEnabled(false);
        eng::Random::InitState(12345);
        eng::DataDirectory::Set(dataDir_.Path());
#ifdef POEM_CONTENT_ASSET_DIR
        eng::Assets::AddSearchRoot(POEM_CONTENT_ASSET_DIR);  // the shipped configuration tables
#endif
        auto clock = std::make_unique<eng::ManualClock>();
        clock_ = clock.get();
        engine_ = std::make_unique<eng::Engine>(std::move(clock));
    }
    void TearDown() override {
        engine_.reset();
        eng::DataDirectory::Set({});
        eng::Log::SetConsoleEnabled(true);
    }

    /// Runs n frames of the fixed step.
    void Frames(int n = 1) {
        engine_->StepFrames(n, kFrame);
    }
    /// Runs frames until the given engine seconds have passed.
    void RunFor(double seconds) {
        int n = static_cast<int>(seconds / kFrame + 0.5);
        Frames(n < 1 ? 1 : n);
    }

    eng::Engine& engine() {
        return *engine_;
    }
    eng::ManualClock& clock() {
        return *clock_;
    }

    /// The test's own data folder.
    const std::filesystem::path& dataDir() const {
        return dataDir_.Path();
    }

    TempDir dataDir_{"data"};
    eng::LogCapture log;
    std::unique_ptr<eng::Engine> engine_;
    eng::ManualClock* clock_ = nullptr;
};

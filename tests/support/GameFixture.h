#pragma once
#include <memory>

#include "engine/core/DataDirectory.h"
#include "framework/core/AppConfig.h"
#include "framework/core/NetDataModels.h"
#include "support/AudioFixture.h"
#include "support/TempDir.h"

/// An engine per test plus a fresh data folder (save store, preferences, device id), the null sound
/// backend and configurations read anew.
class GameFixture : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        data_ = std::make_unique<TempDir>("game_data");
        eng::DataDirectory::Set(data_->Path());
        AppConfig::Reset();
        NetDataModels::ResetForTests();
    }
    void TearDown() override {
        AudioFixture::TearDown();
        NetDataModels::ResetForTests();
        AppConfig::Reset();
        eng::DataDirectory::Set({});
        data_.reset();
    }

    std::unique_ptr<TempDir> data_;
};

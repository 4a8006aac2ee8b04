#pragma once
#include <string>

#include "engine/ui/LayoutLoader.h"
#include "engine/ui/UiSystem.h"
#include "framework/ui/FrameworkComponentTypes.h"
#include "framework/ui/ToastSink.h"
#include "framework/ui/UIManager.h"
#include "screens/StartScreenTypes.h"
#include "screens/start/Starter.h"
#include "support/AssetPump.h"
#include "support/GameFixture.h"

/// A fresh engine with the game's first scene (UI root with its layer roots, audio object) loaded from its
/// layout, the null sound backend and a scratch asset folder searched before the game's own assets.
class UiSceneFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        FrameworkComponentTypes::RegisterAll();
        eng::UiSystem::Get().SetScreenSize({1080, 1920});
        eng::LayoutLoader::Install();
        ToastSink::Clear();
    }
    void TearDown() override {
        ToastSink::Clear();
        GameFixture::TearDown();
    }

    /// Builds the first scene; returns its panel manager. Its start-up object brings the game up only when
    /// asked to.
    UIManager* LoadFirstScene(bool startGame = false) {
        StartScreenTypes::RegisterSceneTypes();
        Starter::runOnCreate = startGame;
        scene_ = eng::LayoutLoader::InstantiateNow("Scenes/Main");
        Starter::runOnCreate = true;
        return UIManager::Inst();
    }
    /// Writes a layout into the scratch folder ("UI/UIMessagePanel").
    void WriteLayout(const std::string& address, const std::string& json) {
        std::filesystem::create_directories((dir_ / address).parent_path());
        std::ofstream(dir_ / (address + ".json"), std::ios::binary) << json;
    }
    /// Runs frames until every entry of the manager has its panel (or about two seconds passed).
    bool PumpLoaded() {
        return PumpUntil(engine(), [] {
            for (auto& item : UIManager::Inst()->uiQueue())
                if (!item->uiPanel.Get()) return false;
            return true;
        });
    }

    eng::GameObject* scene_ = nullptr;
};

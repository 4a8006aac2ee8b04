#pragma once
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/UiSystem.h"
#include "framework/ui/FrameworkComponentTypes.h"
#include "framework/ui/ToastSink.h"
#include "framework/ui/UIManager.h"
#include "support/AssetPump.h"
#include "support/GameFixture.h"

/// A fresh engine with the game's first scene (UI root with its layer roots, audio object) loaded from its
/// layout, the null sound backend and a scratch asset folder searched before the game's own assets. Only the
/// framework's types are registered; FirstSceneFixture adds the screens' start-up object.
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

    /// Builds the game's first scene without the objects whose component types are not registered (the
    /// start-up object and frame-rate overlay, which belong to the screens); returns its panel manager.
    UIManager* LoadFirstScene() {
        std::ifstream in(eng::Resources::AssetRoot() / "Scenes/Main.json", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        nlohmann::json scene = nlohmann::json::parse(text.str());
        if (DropUnregistered(scene["root"])) WriteLayout("Scenes/Main", scene.dump(2));
        scene_ = eng::LayoutLoader::InstantiateNow("Scenes/Main");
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

private:
    /// Removes the children (at any depth) that carry a component of an unregistered type; true if any.
    static bool DropUnregistered(nlohmann::json& object) {
        auto known = [](const nlohmann::json& child) {
            for (auto& component : child.value("components", nlohmann::json::array()))
                if (!eng::ComponentRegistry::Get().Find(component.value("type", ""))) return false;
            return true;
        };
        bool dropped = false;
        if (!object.contains("children")) return false;
        auto& children = object["children"];
        for (auto it = children.begin(); it != children.end();) {
            if (!known(*it)) {
                it = children.erase(it);
                dropped = true;
            } else {
                dropped = DropUnregistered(*it++) || dropped;
            }
        }
        return dropped;
    }
};

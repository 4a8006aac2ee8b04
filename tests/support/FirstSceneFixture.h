#pragma once
#include "screens/StartScreenTypes.h"
#include "screens/start/Starter.h"
#include "support/UiSceneFixture.h"

/// The whole first scene, with the screens' start-up object and frame-rate overlay.
class FirstSceneFixture : public UiSceneFixture {
protected:
    /// Builds the first scene; returns its panel manager. Its start-up object brings the game up only when
    /// asked to.
    UIManager* LoadFirstScene(bool startGame = false) {
        StartScreenTypes::RegisterSceneTypes();
        Starter::runOnCreate = startGame;
        UIManager* manager = UiSceneFixture::LoadFirstScene();
        Starter::runOnCreate = true;
        return manager;
    }
};

#pragma once
#include "framework/ui/UIEnums.h"
#include "screens/ScreenComponentTypes.h"
#include "support/FirstSceneFixture.h"

/// The first scene with the game's screens registered and its real layouts.
class ScreenFixture : public FirstSceneFixture {
protected:
    void SetUp() override {
        FirstSceneFixture::SetUp();
        ScreenComponentTypes::RegisterAll();
        manager = LoadFirstScene();
        ASSERT_NE(manager, nullptr);
    }
    /// How many effects of a clip the null backend heard.
    int Heard(const std::string& address) {
        int n = 0;
        for (auto& shot : null().OneShots()) n += shot.address == address;
        return n;
    }
    template <class T>
    T* Panel(int key) {
        return dynamic_cast<T*>(manager->GetPanel(key));
    }

    UIManager* manager = nullptr;
};

#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "data/config/GameConfigTables.h"
#include "engine/platform/ExternalApps.h"
#include "engine/ui/Text.h"
#include "screens/start/Starter.h"
#include "support/AwaitTask.h"
#include "support/ScreenFixture.h"

/// The first scene with the game's screens, the shipped tables loaded, a passive start-up object (it does
/// not run the flow by itself) and the system's address handler replaced by a recorder.
class StartScreenFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        eng::ExternalApps::SetOpener([this](const std::string& url) {
            std::lock_guard lock(openedMutex_);
            opened_.push_back(url);
            return true;
        });
        ASSERT_TRUE(StepUntilDone(engine(), GameConfigTables::InitTables()));
        Starter::runOnCreate = false;
        starter = Starter::Inst();
    }
    void TearDown() override {
        Starter::runOnCreate = true;
        eng::ExternalApps::SetOpener(nullptr);
        ScreenFixture::TearDown();
    }

    /// Every address handed to the system so far.
    std::vector<std::string> Opened() {
        std::lock_guard lock(openedMutex_);
        return opened_;
    }
    /// Whether the manager holds an entry (loading or arrived) for a key.
    bool HasEntry(int key) const {
        for (auto& item : manager->uiQueue())
            if (item->uiConfig.uiKey == key) return true;
        return false;
    }
    /// Whether some live text under the UI root shows exactly this.
    static bool ShowsText(eng::GameObject* under, const std::string& wanted) {
        if (!under || !under->ActiveInHierarchy()) return false;
        if (auto* t = under->GetComponent<eng::Text>(); t && t->text == wanted) return true;
        for (auto& child : under->Children())
            if (ShowsText(child.get(), wanted)) return true;
        return false;
    }
    bool ToastShown(const std::string& wanted) {
        return PumpUntil(engine(), [&] { return ShowsText(&manager->GetGameObject(), wanted); });
    }

    Starter* starter = nullptr;

private:
    std::mutex openedMutex_;
    std::vector<std::string> opened_;
};

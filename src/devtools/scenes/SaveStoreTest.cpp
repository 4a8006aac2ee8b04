/*
 * Sends a small map through the default save store and back, on two separate key presses. Both
 * directions use the same entry name and the same settings, which Start must have made first, so
 * that L can read what S wrote.
 */
#include "devtools/scenes/SaveStoreTest.h"

#include <map>

#include "data/model/FortuneStoreData.h"
#include "engine/core/Log.h"
#include "engine/platform/SaveStore.h"
#include "engine/ui/Key.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/DevAppConfig.h"

void SaveStoreTest::Start() {
    settings = eng::SaveSetting::Aes(DevAppConfig().CustomKey);
}

void SaveStoreTest::Update() {
    auto& input = eng::UiSystem::Get().Input();
    if (input.GetKeyDown(eng::Key('s'))) {
        std::map<int, FortuneStoreItem> items{{1001, {1001, 3}}, {1002, {1002, 5}}};
        eng::SaveStore::Default().Save("FortuneItems", items, settings);
    }
    if (input.GetKeyDown(eng::Key('l'))) {
        auto items =
            eng::SaveStore::Default().Load<std::map<int, FortuneStoreItem>>("FortuneItems", settings);
        // Load gives no value on failure, so leave before the map is dereferenced.
        if (!items) {
            eng::Log::Error("Load Fortune Items failed!");
            return;
        }
        for (const auto& [key, item] : *items) eng::Log::Info("{0} - {1}", key, item.watchedAdNum);
    }
}

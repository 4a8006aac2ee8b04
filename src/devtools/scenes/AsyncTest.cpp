/*
 * Each press of Space starts a coroutine that requests one address 100 times, awaiting each reply
 * before the next request, while Update turns the object 30 degrees per frame.
 */
#include "devtools/scenes/AsyncTest.h"

#include "data/backend/DataRequester.h"
#include "devtools/DevToolSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/ui/Key.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

void AsyncTest::Update() {
    if (eng::UiSystem::Get().Input().GetKeyDown(eng::Key::Space)) {
        lastRun = Test();
        lastRun.Observe();
    }
    if (auto* rt = eng::RectTransform::Of(gameObject())) rt->localEulerAngles.z += 30.0f;
}

eng::Task<void> AsyncTest::Test() {
    // Resolved once per run, so changing `url` affects later runs only.
    std::string address = url.empty() ? DevToolSettings::Load().asyncTestUrl : url;
    for (int i = 0; i < 100; ++i) {
        auto text = co_await DataRequester::Inst()->RequestData(address);
        // A request that yields no text is logged as an empty string and still counts.
        eng::Log::Info("Data {0}: {1}", i, text.value_or(""));
    }
}

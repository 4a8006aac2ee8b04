/*
 * Start launches a coroutine that only wakes once a second, while Update turns the object and, on
 * Space, packs a sample record into memory.
 */
#include "devtools/scenes/DBAsyncTest.h"

#include <sstream>

#include "devtools/scenes/Student.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Key.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

void DBAsyncTest::Start() {
    loop_ = Loop();
}

eng::Task<void> DBAsyncTest::Loop() {
    // The Ref lets the loop end by itself at the first wake-up after the component is gone.
    eng::Ref<DBAsyncTest> self(this);
    while (self) co_await eng::Engine::Get().Delay(1.0);
}

void DBAsyncTest::Update() {
    if (auto* rt = eng::RectTransform::Of(gameObject()))
        rt->localEulerAngles.z += static_cast<float>(eng::Engine::Get().GetTime().deltaTime) * 200.0f;
    if (eng::UiSystem::Get().Input().GetKeyDown(eng::Key::Space)) DoTest();
}

std::string DBAsyncTest::DoTest() {
    Student student{1001, "李白", {{2, 99}, {5, 82}}};
    std::stringstream bytes;
    // Nested arrays result: [1001, name, [[2, 99], [5, 82]]].
    msgpack::pack(bytes, student);
    return bytes.str();
}

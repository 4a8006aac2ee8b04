/*
 * Puts new GUID texts into a set and logs an error whenever an insert finds the text already
 * present.
 */
#include "devtools/scenes/JsonTest.h"

#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/platform/Guid.h"

void JsonTest::Start() {
    std::unordered_set<std::string> seen;
    for (int i = 0; i < testNum; ++i) {
        if (!seen.insert(eng::Guid::NewText()).second) eng::Log::Error("存在相同的KEY");
    }
    eng::Log::Info("测试完成");
}

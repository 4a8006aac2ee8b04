/*
 * Start cuts a poem around one of its lines and gives the outer pieces a colour with zero alpha,
 * so the line stays where it stands in the full text. PlaySequence instead replaces the whole
 * label text step by step.
 */
#include "devtools/scenes/StringTest.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

void StringTest::Start() {
    const std::string poem = "窗前明月光，疑是地上霜。举头望明月，低头思故乡。";
    const std::string line = "疑是地上霜。";
    size_t at = poem.find(line);
    std::string before = poem.substr(0, at), after = poem.substr(at + line.size());
    if (auto* label = mText.Get())
        label->text = eng::Log::Format("<color=#00000000>{0}</color>{1}<color=#00000000>{2}</color>", before,
                                       line, after);
}

eng::Routine StringTest::PlaySequence(std::vector<std::string> sequence) {
    for (const auto& s : sequence) {
        // Looked up at every step, since the label may disappear during a wait; the timing goes on
        // without it.
        if (auto* label = mText.Get()) label->text = s;
        co_await eng::WaitSeconds{speed};
    }
}

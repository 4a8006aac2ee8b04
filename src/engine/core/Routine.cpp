/*
 * Turns what a routine awaits into a wait recorded in its promise: the coroutine suspends, and
 * kind says which of the other fields holds the condition for going on.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"

namespace eng {

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    kind = WaitKind::Seconds;
    wakeTime = Engine::Get().GetTime().time + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitFrames w) {
    kind = WaitKind::Frames;
    // At frame 100, a count of 0 or 1 gives 101.
    wakeFrame = Engine::Get().GetTime().frameCount + (w.frames < 1 ? 1 : w.frames);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    kind = WaitKind::Until;
    until = std::move(w.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& nested) {
    kind = WaitKind::Child;
    // Release empties nested, so its destructor leaves the frame alone.
    child = nested.Release();
    return {};
}

}  // namespace eng

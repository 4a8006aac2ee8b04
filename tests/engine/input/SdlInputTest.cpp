/*
 * Feeds hand-made SDL events to SdlInput and compares the InputEvents that come out. The small
 * builders fill in a zeroed SDL_Event, Handle translates it, and TakeEvents hands over the queue
 * and empties it. SetViewport comes first in each test, because positions are reported in output
 * pixels. The last test goes through SDL's own queue and Poll instead of calling Handle directly.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/SdlInput.h"

namespace eng {
namespace {

using Kind = InputEvent::Kind;

// A which of SDL_TOUCH_MOUSEID marks a mouse event that SDL made up from a touch; the default 0
// stands for an ordinary mouse.
SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}
SDL_Event MouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}
// SDL gives finger positions as fractions of the window, from 0 to 1, unlike the mouse's window
// units.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event KeyDown(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Events without a position can leave x and y at 0.
struct Expect {
    Kind kind;
    float x = 0, y = 0;
};

void ExpectEvents(const std::vector<InputEvent>& got, const std::vector<Expect>& want) {
    // Guards the indexing below. A failed ASSERT leaves this helper but not the test that called
    // it.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << "event " << i;
        EXPECT_FLOAT_EQ(got[i].x, want[i].x) << "event " << i;
        EXPECT_FLOAT_EQ(got[i].y, want[i].y) << "event " << i;
    }
}

TEST(SdlInputTest, MouseIsScaledFromWindowUnitsToOutputPixels) {
    SdlInput input;
    // The factor is 1080 / 540 = 2, so the press at (100, 200) is expected at (200, 400) and the
    // release at (110, 210) at (220, 420).
    input.SetViewport({540, 960}, {1080, 1920});  // a high-DPI screen: two pixels per window unit
    input.Handle(MouseMove(10, 20));
    input.Handle(MouseMove(100, 200));  // moves in a row collapse into the last
    input.Handle(MouseButton(true, 100, 200));
    EXPECT_TRUE(input.PointerHeld());
    input.Handle(MouseButton(true, 100, 200));                // a second press without a release is dropped
    input.Handle(MouseButton(true, 5, 5, SDL_BUTTON_RIGHT));  // only the left button is the pointer
    input.Handle(MouseButton(false, 110, 210));
    EXPECT_FALSE(input.PointerHeld());
    ExpectEvents(input.TakeEvents(),
                 {{Kind::PointerMove, 200, 400}, {Kind::PointerDown, 200, 400}, {Kind::PointerUp, 220, 420}});
    // The first call took the events away, so none may be delivered twice.
    EXPECT_TRUE(input.TakeEvents().empty());
}

TEST(SdlInputTest, TheFirstFingerIsThePointerAndMouseCopiesOfTouchesAreSkipped) {
    SdlInput input;
    input.SetViewport({540, 960}, {1080, 1920});
    // Fractions are multiplied by the output size: 0.5 * 1080 = 540 and 0.25 * 1920 = 480.
    input.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    // This is the same touch again as a mouse press: (270, 240) doubles to (540, 480). Letting it
    // through would report the press twice.
    input.Handle(MouseButton(true, 270, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    input.Handle(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));  // a second finger is ignored
    input.Handle(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f));
    input.Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    input.Handle(MouseMove(3, 3));  // the mouse does not fight the finger
    // Finger 8 never became the pointer, so its release must not end the press that finger 7 still
    // holds.
    input.Handle(Finger(SDL_FINGERUP, 8, 0.2f, 0.2f));
    input.Handle(Finger(SDL_FINGERUP, 7, 1.0f, 1.0f));
    ExpectEvents(
        input.TakeEvents(),
        {{Kind::PointerDown, 540, 480}, {Kind::PointerMove, 540, 960}, {Kind::PointerUp, 1080, 1920}});
}

TEST(SdlInputTest, KeysTextWheelAndQuit) {
    // Six events should remain: the move, the first A, the repeated backspace, the text, the wheel
    // and the quit. The repeated A leaves no trace.
    SdlInput input;
    input.SetViewport({100, 100}, {100, 100});
    input.Handle(MouseMove(30, 40));
    input.Handle(KeyDown(SDLK_a));
    input.Handle(KeyDown(SDLK_a, true));          // held keys count once...
    input.Handle(KeyDown(SDLK_BACKSPACE, true));  // ...except the editing keys
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL keeps the text in a fixed array inside the event, so the copy is bounded by its size.
    // The sample takes several bytes in UTF-8 and must come back whole.
    SDL_strlcpy(text.text.text, "诗", sizeof(text.text.text));
    input.Handle(text);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    // A flipped wheel reports the opposite sign, so 1.5 has to arrive as -1.5.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    input.Handle(wheel);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(input.QuitRequested());
    input.Handle(quit);
    EXPECT_TRUE(input.QuitRequested());
    SDL_Event other{};
    other.type = SDL_WINDOWEVENT;
    // Handle returns false for an event it has no use for, and nothing is queued: the count below
    // stays at six.
    EXPECT_FALSE(input.Handle(other));

    auto events = input.TakeEvents();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[1].kind, Kind::KeyDown);
    EXPECT_EQ(events[1].key, SDLK_a);
    EXPECT_EQ(events[2].key, SDLK_BACKSPACE);
    EXPECT_EQ(events[3].kind, Kind::Text);
    EXPECT_EQ(events[3].text, "诗");
    EXPECT_EQ(events[4].kind, Kind::Wheel);
    EXPECT_FLOAT_EQ(events[4].wheelY, -1.5f);
    // The SDL wheel event was given no position; x comes from the last mouse move, to (30, 40).
    EXPECT_FLOAT_EQ(events[4].x, 30);
    EXPECT_EQ(events[5].kind, Kind::Quit);
}

TEST(SdlInputTest, PollsEventsPushedIntoSdlsQueueWithoutADisplay) {
    // Starts the event queue without video, which is why no display is needed.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // The queue is shared by the whole process, so leftovers must go before the exact comparison
    // below.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SdlInput input;
    input.SetViewport({200, 100}, {200, 100});
    SDL_Event down = Finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f);
    SDL_Event up = Finger(SDL_FINGERUP, 1, 0.25f, 0.5f);
    // SDL copies the event into its queue, so a local variable is enough here.
    SDL_PushEvent(&down);
    SDL_PushEvent(&up);
    input.Poll();
    ExpectEvents(input.TakeEvents(), {{Kind::PointerDown, 50, 50}, {Kind::PointerUp, 50, 50}});
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace eng

/*
 * Turns queued input events into handler calls on UI objects. Pointer positions are flipped into
 * world space, hit-tested against the draw list and sent to the object found for the wanted
 * handler; keys and text go to the selected object instead. Down records the press and drag
 * targets, Move may turn the press into a drag, and Up finishes both and clears them, so these
 * three share pointer_, press_, drag_ and the two flags.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiSystem.h"

namespace eng {

Vec2 EventSystem::ScreenToWorld(Vec2 screen) {
    // Flips y between the two spaces: on a screen 1920 high, screen y 100 becomes world y 1820.
    // The same formula undoes itself.
    return {screen.x, UiSystem::Get().ScreenSize().y - screen.y};
}
Vec2 EventSystem::WorldToScreen(Vec2 world) {
    return {world.x, UiSystem::Get().ScreenSize().y - world.y};
}

void EventSystem::Process(UiInput& input) {
    for (auto& e : input.BeginFrame()) Dispatch(e);
}

void EventSystem::Dispatch(const UiInputEvent& e) {
    switch (e.kind) {
        case UiInputEvent::Kind::PointerDown:
            Down(ScreenToWorld(e.position));
            break;
        case UiInputEvent::Kind::PointerMove:
            Move(ScreenToWorld(e.position));
            break;
        case UiInputEvent::Kind::PointerUp:
            Up(ScreenToWorld(e.position));
            break;
        case UiInputEvent::Kind::Wheel:
            Wheel(ScreenToWorld(e.position), e.wheel);
            break;
        case UiInputEvent::Kind::KeyDown:
            Execute<ITextInputHandler>(selected_.Get(), [&](ITextInputHandler& h) { h.OnKeyDown(e.key); });
            break;
        case UiInputEvent::Kind::Text:
            Execute<ITextInputHandler>(selected_.Get(), [&](ITextInputHandler& h) { h.OnTextInput(e.text); });
            break;
    }
}

void EventSystem::SetSelected(GameObject* obj) {
    GameObject* old = selected_.Get();
    if (old == obj) return;
    // Stored before the callbacks, so a handler that asks for the selection sees the new one and
    // selecting the same object again returns early.
    selected_ = obj;
    if (old) Execute<ISelectHandler>(old, [](ISelectHandler& h) { h.OnDeselect(); });
    // OnDeselect may itself change the selection; obj is told it is selected only if it still is.
    if (obj && selected_.Get() == obj) Execute<ISelectHandler>(obj, [](ISelectHandler& h) { h.OnSelect(); });
}

Graphic* EventSystem::RaycastScreen(Vec2 screen) {
    drawList_.Build();
    return drawList_.Raycast(ScreenToWorld(screen));
}

std::vector<Graphic*> EventSystem::RaycastAllScreen(Vec2 screen) {
    drawList_.Build();
    return drawList_.RaycastAll(ScreenToWorld(screen));
}

GameObject* EventSystem::HitObject(Vec2 world) {
    // Rebuilt for each hit test, because handlers of an earlier event in the same frame may have
    // changed the UI.
    drawList_.Build();
    Graphic* g = drawList_.Raycast(world);
    return g ? g->gameObject() : nullptr;
}

void EventSystem::Down(Vec2 world) {
    GameObject* hit = HitObject(world);
    // Starts from a blank event so that nothing from the previous gesture, such as a cancelled
    // click, carries over.
    pointer_ = PointerEventData{};
    pointer_.position = world;
    pointer_.pressPosition = world;
    pointer_.pointerCurrentRaycast = hit;
    pointer_.eligibleForClick = true;
    down_ = true;
    dragging_ = false;

    // Pressing anything but the selected control (or nothing) drops the selection.
    if (FindHandler<ISelectHandler>(hit) != selected_.Get()) SetSelected(nullptr);

    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    if (press)
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
    else
        press = FindHandler<IPointerClickHandler>(hit);
    // Holds the press handler or, without one, the click handler. Up compares it with the click
    // target under the release, so a control with only OnPointerClick can still be clicked.
    press_ = press;

    GameObject* drag = FindHandler<IDragHandler>(hit);
    drag_ = drag;
    if (drag)
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(pointer_); });
}

void EventSystem::Move(Vec2 world) {
    pointer_.delta = world - pointer_.position;
    // Tracked even with no button down, so the next delta is measured from the latest position.
    pointer_.position = world;
    if (!down_) return;
    GameObject* drag = drag_.Get();
    // Distance is taken from the press point, not the last move, so slow small moves add up to a
    // drag.
    if (drag && !dragging_ && (world - pointer_.pressPosition).Length() >= dragThreshold) {
        dragging_ = true;
        pointer_.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
        // A drag taken over by another object (a scroll view under a button) releases the press.
        if (GameObject* press = press_.Get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
            pointer_.eligibleForClick = false;
            // Clearing the press keeps Up from sending a second OnPointerUp. An object that is
            // both pressed and dragged skips this block and keeps its press.
            press_ = nullptr;
        }
    }
    // The move that begins a drag also delivers its first OnDrag. drag_ is read again because
    // handlers have run since.
    if (dragging_ && drag_.Get())
        Execute<IDragHandler>(drag_.Get(), [&](IDragHandler& h) { h.OnDrag(pointer_); });
}

void EventSystem::Up(Vec2 world) {
    // A release away from the last position counts as a move first. Pressing at (100, 100) and
    // releasing at (100, 300) can thus begin a drag, deliver it and end it within this call.
    if (world != pointer_.position) Move(world);
    pointer_.position = world;
    if (!down_) return;
    GameObject* hit = HitObject(world);
    pointer_.pointerCurrentRaycast = hit;
    GameObject* press = press_.Get();
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(hit);
    // A click needs the release to land on the same target as the press, and comes after
    // OnPointerUp but before OnEndDrag.
    if (press && press == clickTarget && pointer_.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
    if (dragging_ && drag_.Get())
        Execute<IEndDragHandler>(drag_.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
    down_ = false;
    dragging_ = false;
    press_ = nullptr;
    drag_ = nullptr;
    // Reset last, so the release handlers above can still see that a drag was in progress.
    pointer_.dragging = false;
}

void EventSystem::Wheel(Vec2 world, Vec2 steps) {
    GameObject* target = FindHandler<IScrollHandler>(HitObject(world));
    if (!target) return;
    // A separate event leaves the press and drag data in pointer_ untouched when the wheel turns
    // mid-gesture.
    PointerEventData e;
    e.position = world;
    e.scrollDelta = steps;
    e.pointerCurrentRaycast = target;
    Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(e); });
}

}  // namespace eng

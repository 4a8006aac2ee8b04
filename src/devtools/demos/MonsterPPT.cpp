/*
 * Swaps the object's image for the next picture whenever a countdown runs out, or picks one at
 * random and keeps it.
 */
#include "devtools/demos/MonsterPPT.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"

void MonsterPPT::Start() {
    mImage = GetGameObject().GetComponent<eng::Image>();
    SetMonster();
}

void MonsterPPT::SetMonster() {
    // Reset before the empty check, so an empty list is looked at once per interval, not on each
    // frame.
    ticker = interval;
    if (monsters.empty()) return;
    int count = static_cast<int>(monsters.size());
    const eng::SpritePtr& picture =
        constant ? monsters[eng::Random::Range(0, count)] : monsters[index % count];
    if (auto* image = mImage.Get()) {
        image->sprite = picture;
        // A 200 by 50 picture at height 100 gets width 100 / (50 / 200) = 400.
        if (auto* rt = eng::RectTransform::Of(gameObject()); rt && picture && picture->size.x > 0)
            rt->sizeDelta = {constantHeight / (picture->size.y / picture->size.x), constantHeight};
    }
    ++index;
}

void MonsterPPT::Update() {
    if (constant) return;
    ticker -= static_cast<float>(eng::Engine::Get().GetTime().deltaTime);
    if (ticker < 0) SetMonster();
}

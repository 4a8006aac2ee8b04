/*
 * Fills the solo result card for a verdict and passes its two buttons on to the handlers set on
 * it. SetData keeps the verdict in isRight and the continue press reads it from there, so the
 * handler gets the verdict of the latest fill.
 */
#include "screens/poem/SoloResultComp.h"

#include "data/config/Utils.h"
#include "framework/services/AudioController.h"

namespace {

void PlaySound(EnAudioType type) {
    if (auto* audio = AudioController::GetInstance()) audio->PlayAudio(type);
}

}  // namespace

void SoloResultComp::Start() {
    eng::Ref<SoloResultComp> self(this);
    if (auto* quit = quitBtn.Get())
        quit->onClick.AddListener([self] {
            auto* card = self.Get();
            if (!card) return;
            if (card->onQuitCallback) card->onQuitCallback();
            PlaySound(Click);
        });
    if (auto* next = continueBtn.Get())
        next->onClick.AddListener([self] {
            auto* card = self.Get();
            if (!card) return;
            // The handler is looked up at press time, so it may be set after Start; when it is
            // empty, only the click sounds.
            if (card->onContinueCallback) card->onContinueCallback(card->isRight);
            PlaySound(Click);
        });
}

void SoloResultComp::SetData(const std::string& resultText, bool right) {
    if (auto* t = mTimeText.Get()) t->text = resultText;
    isRight = right;
    // Both marks are set on every fill, so nothing of an opposite earlier verdict stays visible.
    if (auto* obj = rightObj.Get()) obj->SetActive(right);
    if (auto* obj = wrongObj.Get()) obj->SetActive(!right);
    if (auto* next = continueBtn.Get())
        if (auto* label = next->mLabel.Get())
            label->text = Utils::GetLanguage(right ? kNextLevelText : kTryAgainText);
    PlaySound(right ? RankEnd : SoloLose);
}

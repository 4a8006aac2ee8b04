/*
 * Shows one solo question, times it and leads to the next one. OnOpen resets the screen and starts
 * the clock, Update keeps the clock text current, and OnAnswer passes the result to SoloGame,
 * slides the result card in and stops the clock. The card's two buttons then either close the
 * panel or ask SoloGame for another round. The slide and the delayed trick result outlast
 * OnAnswer, so their handles are kept for OnOpen to cancel.
 */
#include "screens/solo/UISoloPlayPanel.h"

#include <fmt/format.h>

#include "data/config/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/services/AudioController.h"
#include "framework/services/VeyAD.h"
#include "game/SoloGame.h"

std::string UISoloPlayPanel::ClockText(int seconds) {
    // 75 seconds give "01:15".
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

void UISoloPlayPanel::OnAfterInitCompos() {
    SoloResultComp* card = R_Ctrl_SoloResultComp.Get();
    if (auto* rt = eng::RectTransform::Of(card->gameObject())) rt->anchoredPosition = kCardHidden;
    card->onQuitCallback = [this] { OnQuit(); };
    card->onContinueCallback = [this](bool isRight) { OnContinue(isRight); };
    // Hides the clock and keeps Update idle until OnOpen starts a question.
    StopClock();
    R_Ctrl_PoemComp->onPlayerSelectedCallback = [this](bool isRight, bool hasTrick) {
        OnAnswer(isRight, hasTrick);
    };
}

void UISoloPlayPanel::OnOpen() {
    // A continue pressed while the card still slides or the trick result still waits starts afresh.
    cardSlide_.Kill();
    trickRoutine_.Disconnect();
    if (auto* rt = eng::RectTransform::Of(R_Ctrl_SoloResultComp->gameObject()))
        rt->anchoredPosition = kCardHidden;
    isStarted = true;
    startTime = static_cast<float>(eng::Time::SinceStart());
    R_UseTime_Text->GetGameObject().SetActive(true);
    R_UseTime_Text->text = ClockText(0);
    R_Trick_ResultAnim->HideResult();
    if (SoloGame* game = SoloGame::Inst())
        R_Ctrl_PoemComp->SetData(game->poemWrapper, fmt::format("({}) ", game->levelId));
}

void UISoloPlayPanel::Update() {
    if (!isStarted) return;
    // The clock counts only the time the question can be seen: a video over it moves the start on.
    startTime += static_cast<float>(eng::Time::DeltaTime() - VeyAD::QuestionDeltaTime());
    R_UseTime_Text->text = ClockText(Elapsed());
}

int UISoloPlayPanel::Elapsed() const {
    // The cast drops the fraction: 7.9 s counts as 7.
    return static_cast<int>(static_cast<float>(eng::Time::SinceStart()) - startTime);
}

void UISoloPlayPanel::StopClock() {
    isStarted = false;
    R_UseTime_Text->GetGameObject().SetActive(false);
}

void UISoloPlayPanel::OnAnswer(bool isRight, bool hasTrick) {
    // Read once, so the time given to the game and the time on the card are the same number.
    int duration = Elapsed();
    if (SoloGame* game = SoloGame::Inst()) game->OnGameEnd(isRight, duration);
    std::string line = Utils::FormatLanguage(kResultText, duration);
    R_Ctrl_SoloResultComp->SetData(line, isRight);
    if (auto* rt = eng::RectTransform::Of(R_Ctrl_SoloResultComp->gameObject()))
        cardSlide_ = eng::Tween::AnchorPos(rt, kCardShown, kSlideSeconds).SetEase(eng::Ease::OutQuad);
    R_Ctrl_PoemComp->ShowAnswer();
    StopClock();
    trickRoutine_ = eng::Engine::Get().StartRoutine(this, ShowTrickResult(isRight, hasTrick));
}

eng::Routine UISoloPlayPanel::ShowTrickResult(bool isRight, bool hasTrick) {
    co_await eng::WaitSeconds{kTrickResultDelay};
    R_Trick_ResultAnim->OnResult(isRight, hasTrick);
}

void UISoloPlayPanel::OnQuit() {
    CloseSelf();
    if (auto* audio = AudioController::GetInstance()) audio->SetBGAudioVolumn(EnBGAudioVolumnType::Normal);
}

void UISoloPlayPanel::OnContinue(bool isRight) {
    // A right answer goes on to the next level, a wrong one repeats this one.
    if (isRight)
        SoloGame::ToNextLevel();
    else
        SoloGame::TryAgain();
}

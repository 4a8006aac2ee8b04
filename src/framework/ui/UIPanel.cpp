/*
 * Runs a panel from its first open to its faded close. Start calls OnStart once and then OpenUI
 * with the data stored by SetData; the manager calls OpenUI again when the data changes. CloseSelf
 * starts a fade and a delayed routine that asks the manager to destroy the panel, and KeepOpen
 * cancels both. The connection in closeRoutine_ is the only record that a close is pending.
 */
#include "framework/ui/UIPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Tween.h"
#include "framework/services/NativeInterface.h"
#include "framework/ui/UIManager.h"

namespace {

// Switches the raycaster off, waits out the fade and hands the panel back to the manager.
eng::Routine DelayedClose(eng::Ref<UIPanel> panel, float seconds) {
    if (auto* p = panel.Get())
        if (auto* raycaster = p->GetGameObject().GetComponent<eng::GraphicRaycaster>())
            raycaster->SetEnabled(false);
    co_await eng::WaitSeconds{seconds};
    // Looked up again after the wait, since the panel or the manager may have gone during the
    // fade.
    auto* p = panel.Get();
    auto* manager = UIManager::Inst();
    if (p && manager) manager->CloseUI(p);
}

}  // namespace

void UIPanel::Start() {
    // Neither hook runs on a panel with unbound children; PanelArrived destroys such a layout.
    if (HasMissingBindings()) return;
    OnStart();
    OpenUI(data);
}

void UIPanel::SetData(UIData value) {
    eng::Log::Info("==== 2 UIPanel {0} SetData", GetGameObject().GetName());
    data = std::move(value);
}

void UIPanel::OpenUI(UIData value) {
    eng::Log::Info("==== 3 UIPanel {0} OpenUI", GetGameObject().GetName());
    KeepOpen();
    SetUIAdaptive();
    // Stored before OnOpen, so overrides read the new data.
    data = std::move(value);
    OnOpen();
}

void UIPanel::CloseSelf() {
    if (!transGroup.Get()) {
        if (auto* manager = UIManager::Inst()) manager->CloseUI(this);
        return;
    }
    if (closeRoutine_.IsConnected()) return;  // already fading out
    UIFadeOut();
    closeRoutine_ =
        eng::Engine::Get().StartRoutine(this, DelayedClose(eng::Ref<UIPanel>(this), transDuration));
}

void UIPanel::KeepOpen() {
    if (!closeRoutine_.IsConnected()) return;
    closeRoutine_.Disconnect();
    if (auto* group = transGroup.Get()) {
        // The fade has to be killed before alpha is restored, or its next step would overwrite the
        // 1.
        eng::Tween::KillAll(group);
        group->alpha = 1;
    }
    if (auto* raycaster = GetGameObject().GetComponent<eng::GraphicRaycaster>()) raycaster->SetEnabled(true);
}

void UIPanel::EnableCanvas() {
    SetCanvasEnabled(true);
}
void UIPanel::DisableCanvas() {
    SetCanvasEnabled(false);
}

void UIPanel::SetCanvasEnabled(bool on) {
    if (auto* canvas = GetGameObject().GetComponent<eng::Canvas>()) canvas->SetEnabled(on);
}

void UIPanel::SetUIAdaptive() {
    auto* content = contentRoot.Get();
    if (!content || NativeInterface::IsNotchScreen()) return;
    // Sets an absolute offset, so repeated opens do not push the content further down.
    content->SetOffsetMax({0, -64});
}

void UIPanel::UIFadeIn() {
    auto* group = transGroup.Get();
    if (!group) return;
    group->alpha = 0;
    eng::Tween::Fade(group, 1, transDuration).SetEase(eng::Ease::OutQuad);
}

void UIPanel::UIFadeOut() {
    if (auto* group = transGroup.Get()) eng::Tween::Fade(group, 0, transDuration).SetEase(eng::Ease::OutQuad);
}

#pragma once
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/UIData.h"
#include "framework/ui/UILayer.h"
#include "framework/ui/UIWidget.h"

/// Base of every screen: what the panel manager drives (the data it is opened with, the open hook, the top
/// offset of its content) and closing itself with a fade.
class UIPanel : public UIWidget {
public:
    /// Faded out when the panel closes itself (none: it closes at once).
    eng::Ref<eng::CanvasGroup> transGroup;
    /// The part that keeps clear of the status bar (none: nothing moves).
    eng::Ref<eng::RectTransform> contentRoot;
    /// Seconds of the closing fade.
    float transDuration = 0.3f;

    /// Set by the panel manager when the panel arrives and when it is re-opened.
    int uiKey = 0;
    UILayer PanelLayer = UILayer::Panel;
    int Signature = 0;

    /// Takes the data the panel was opened with (the panel manager calls it once the layout is built).
    void SetData(UIData data);
    /// Opens (or re-opens) with data: top offset, store, OnOpen.
    void OpenUI(UIData data);
    /// The data the panel was opened with.
    const UIData& GetData() const { return data; }
    /// Closes the panel: at once without a fade group, otherwise after fading out with input blocked.
    void CloseSelf();
    /// Whether the panel is fading out towards its close.
    bool IsClosing() const { return closeRoutine_.IsConnected(); }
    /// Calls off a closing fade: alpha back to 1, input on, no close (nothing when not closing).
    void KeepOpen();
    /// Called when the panel manager brings an open panel to the top; does nothing.
    void ActiveUI() {}
    /// Switch the panel's own canvas on or off.
    void EnableCanvas();
    void DisableCanvas();

protected:
    /// Before the first frame: OnStart, then OpenUI with the stored data.
    void Start() override;
    /// Runs each time the panel opens with new data.
    virtual void OnOpen() {}

    UIData data;

private:
    void SetUIAdaptive();
    void UIFadeIn();
    void UIFadeOut();
    void SetCanvasEnabled(bool on);

    eng::Connection closeRoutine_;  // the pending delayed close
};

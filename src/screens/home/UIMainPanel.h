#pragma once
#include "engine/ui/Color.h"
#include "panels/UIMainPanelBase.h"

/// The hub: the player's name, the three item amounts, the entry prices of rank and match mode, and the
/// ways to every mode and screen. Opened once at the end of start-up; every other screen opens above it.
class UIMainPanel : public UIMainPanelBase {
public:
    /// Tint of the rank badge icon when the next rank game costs a life.
    eng::Color colorLife = eng::Color::White();
    /// Tint of the badge icons that show an energy price.
    eng::Color colorPower = eng::Color::White();

protected:
    void OnAfterInitCompos() override;
    void OnOpen() override;
    void OnRefreshUI() override;
    void OnEvent(int eventId, VeyEventParam* eventParam) override;

private:
    void RefreshPriceBadges();
    void RefreshItemAmounts();
};

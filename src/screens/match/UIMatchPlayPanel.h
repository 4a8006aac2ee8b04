#pragma once
#include <map>
#include <memory>
#include <string>

#include "data/config/LevelConfigData.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "panels/UIMatchPlayPanelBase.h"
#include "screens/match/PlayerComp.h"

/// The match play screen: the dealt questions one after the other, each on its own clock, and one row
/// per player whose marks colour in as each player answers.
class UIMatchPlayPanel : public UIMatchPlayPanelBase {
public:
    /// Seconds an answered question stays revealed before the next one loads.
    static constexpr float kRefreshSeconds = 1.5f;
    /// Horizontal distance between the centres of the two player rows.
    static constexpr float kRowSpacing = 540;

    UIMatchPlayPanel() { transDuration = 0.3f; }

    /// Template of one player row (under an inactive holder, so it is never shown itself).
    eng::Ref<eng::GameObject> playerCompTemplate;
    float poemTicker = 0;
    bool poemEnd = true;
    float poemRefreshTicker = 0;
    std::shared_ptr<const LevelConfigData> levelConfigData;
    std::map<std::string, eng::Ref<PlayerComp>> playerCompDict;

    /// Waits, then loads the current question (nothing starts it).
    eng::Routine DelayUpdatePoem(float wait);

protected:
    void OnAfterInitCompos() override;
    void OnOpen() override;
    void OnRefreshUI() override;
    void OnEvent(int eventId, VeyEventParam* eventParam) override;
    void Update() override;

private:
    void UpdatePoem();
    void OnAnswer(bool isRight, bool hasTrick);
    void OnLocalQuestionsOver();
    void RefreshRows();
};

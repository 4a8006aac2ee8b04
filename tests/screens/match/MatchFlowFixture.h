#pragma once
#include <string>
#include <vector>

#include "engine/ui/UiAutomation.h"
#include "screens/match/MatchFixture.h"
#include "screens/match/UIMatchEndPanel.h"
#include "screens/match/UIMatchPlayPanel.h"
#include "screens/match/UIReadyPanel.h"
#include "screens/poem/PoemComp.h"
#include "screens/poem/SelectionItem.h"
#include "support/OffscreenScreenFixture.h"

/// A game client drawn offscreen and played through its screens the way a player does.
class MatchFlowFixture : public OffscreenScreenFixture<MatchFixture> {
protected:
    UIReadyPanel* Ready() { return Panel<UIReadyPanel>(UIEnums::UIReadyPanel); }
    UIMatchPlayPanel* Play() { return Panel<UIMatchPlayPanel>(UIEnums::UIMatchPlayPanel); }
    UIMatchEndPanel* End() { return Panel<UIMatchEndPanel>(UIEnums::UIMatchPlayEndPanel); }

    /// Presses the right (or a wrong) choice of the question on screen.
    bool Answer(bool right) {
        Frames(1);  // a choice is wired to its button when it starts, one frame after it appeared
        PoemComp& poem = *Play()->R_Poem_PoemComp;
        for (auto& item : poem.mSelectionGroup->items)
            if ((item->content == poem.questionLine) == right) {
                bool landed = eng::UiAutomation::Click(item->gameObject());
                Frames(2);
                return landed;
            }
        return false;
    }
    /// Waits until the play screen shows question index with its clock running.
    bool OnQuestion(int index, double limitSeconds = 10) {
        return PumpReal(
            [&] {
                MatchGame* game = MatchGame::Inst();
                return game && Play() && game->levelIndex == index && !Play()->poemEnd;
            },
            limitSeconds);
    }
    /// The colours of a player's marks on the play screen.
    std::vector<eng::Color> Marks(const std::string& uid) {
        std::vector<eng::Color> out;
        for (auto& m : Play()->playerCompDict.at(uid)->fillObjArray) out.push_back(m->color);
        return out;
    }
    /// The colours a player's row gives a right and a wrong answer.
    eng::Color RightColor(const std::string& uid) { return Play()->playerCompDict.at(uid)->rightColor; }
    eng::Color WrongColor(const std::string& uid) { return Play()->playerCompDict.at(uid)->wrongColor; }
    /// How many questions a player has answered so far as this client knows.
    int Answered(const std::string& uid) {
        int n = 0;
        for (int r : MatchGame::Inst()->GetResultArray(uid)) n += r != 0;
        return n;
    }
    /// The uid of the other player of the game.
    std::string Opponent() { return MatchGame::Inst()->playersData[1].uid; }
};

#pragma once
#include <optional>

#include "data/backend/NetMatchPlayInfo.h"

/// The player's match statistics, saved and mirrored to the back end after every match.
class MatchGameData {
public:
    int level = 1;
    int eloScore = 0;
    int totalPoemPlay = 0;
    int correctPoemPlay = 0;

    /// Takes the server's new level and rating, adds the game's questions and right answers, then
    /// uploads the record (without waiting) and saves it.
    void OnReceiveGameEnd(int new_level, int new_elo_score, int add_play_num, int add_correct_play_num);
    /// Right answers per hundred questions played, in float arithmetic; 0 before any question.
    float GetCorrectRate() const;
    void SaveToLocal() const;
    void LoadFromLocal();
    /// Takes the four numbers when the record is OK, then saves.
    void RestoreFromServer(const std::optional<NetMatchPlayInfo>& info);
};

#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "data/backend/ProtoBase64.h"
#include "data/backend/ProtoJsonWriter.h"

/// The game is over: each player's wrong-answer bitmap, score, new rating and new level, as the server
/// decided.
struct GCEndGame : ProtoBase64 {
    std::optional<std::string> game_id;
    std::optional<std::string> player1_id;
    std::optional<std::string> player1_name;
    int32_t player1_opt_bitmap = 0;     ///< bit i set: question i counts as wrong
    int32_t player1_game_score = 0;     ///< the server's score of this game
    int32_t player1_new_elo_score = 0;  ///< rating after the game
    int32_t player1_new_level = 0;      ///< match level after the game
    std::optional<std::string> player2_id;
    std::optional<std::string> player2_name;
    int32_t player2_opt_bitmap = 0;     ///< bit i set: question i counts as wrong
    int32_t player2_game_score = 0;     ///< the server's score of this game
    int32_t player2_new_elo_score = 0;  ///< rating after the game
    int32_t player2_new_level = 0;      ///< match level after the game

    /// Visits every field with its JSON key, in declaration order.
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("game_id", self.game_id);
        v("player1_id", self.player1_id);
        v("player1_name", self.player1_name);
        v("player1_opt_bitmap", self.player1_opt_bitmap);
        v("player1_game_score", self.player1_game_score);
        v("player1_new_elo_score", self.player1_new_elo_score);
        v("player1_new_level", self.player1_new_level);
        v("player2_id", self.player2_id);
        v("player2_name", self.player2_name);
        v("player2_opt_bitmap", self.player2_opt_bitmap);
        v("player2_game_score", self.player2_game_score);
        v("player2_new_elo_score", self.player2_new_elo_score);
        v("player2_new_level", self.player2_new_level);
    }

    std::string ToJsonText() const override { return ProtoJsonWriter::Write(*this); }
};

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/backend/ProtoBase64.h"
#include "data/backend/ProtoJsonWriter.h"
#include "data/model/PoemLineRecord.h"

/// An opponent was found: the game's id, both players in the server's order and the questions.
struct GCStartGame : ProtoBase64 {
    std::optional<std::string> game_id;     ///< carried by every later message of the game
    std::optional<std::string> player1_id;  ///< uid of the server's first player
    std::optional<std::string> player1_name;
    std::optional<std::string> player2_id;  ///< uid of the server's second player
    std::optional<std::string> player2_name;
    std::optional<std::vector<PoemLineRecord>> poem_data;  ///< the questions in play order

    /// Visits every field with its JSON key, in declaration order.
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("game_id", self.game_id);
        v("player1_id", self.player1_id);
        v("player1_name", self.player1_name);
        v("player2_id", self.player2_id);
        v("player2_name", self.player2_name);
        v("poem_data", self.poem_data);
    }

    std::string ToJsonText() const override { return ProtoJsonWriter::Write(*this); }
};

#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "data/backend/ProtoBase64.h"
#include "data/backend/ProtoJsonWriter.h"

/// Progress of both players: answers given so far and the bitmap of wrong ones (bit i = question i).
struct GCUpdateGame : ProtoBase64 {
    std::optional<std::string> game_id;
    std::optional<std::string> player1_id;
    std::optional<std::string> player1_name;
    int32_t player1_next_opt_index = 0;  ///< questions player 1 has answered
    int32_t player1_opt_bitmap = 0;      ///< bit i set: question i answered wrong
    std::optional<std::string> player2_id;
    std::optional<std::string> player2_name;
    int32_t player2_next_opt_index = 0;  ///< questions player 2 has answered
    int32_t player2_opt_bitmap = 0;      ///< bit i set: question i answered wrong

    /// Visits every field with its JSON key, in declaration order.
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("game_id", self.game_id);
        v("player1_id", self.player1_id);
        v("player1_name", self.player1_name);
        v("player1_next_opt_index", self.player1_next_opt_index);
        v("player1_opt_bitmap", self.player1_opt_bitmap);
        v("player2_id", self.player2_id);
        v("player2_name", self.player2_name);
        v("player2_next_opt_index", self.player2_next_opt_index);
        v("player2_opt_bitmap", self.player2_opt_bitmap);
    }

    std::string ToJsonText() const override { return ProtoJsonWriter::Write(*this); }
};

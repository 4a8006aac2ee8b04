#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "data/backend/ProtoBase64.h"
#include "data/backend/ProtoJsonWriter.h"

/// One answer of the local player: which question of which game, right (0) or wrong (1).
struct CGMatchGameOpt : ProtoBase64 {
    std::optional<std::string> id;       ///< the player's uid
    std::optional<std::string> game_id;  ///< the running game, as GCStartGame named it
    int32_t opt_index = 0;               ///< 0-based index of the answered question
    int32_t opt_result = 0;              ///< 0 right, 1 wrong

    /// Visits every field with its JSON key, in declaration order.
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("id", self.id);
        v("game_id", self.game_id);
        v("opt_index", self.opt_index);
        v("opt_result", self.opt_result);
    }

    std::string ToJsonText() const override { return ProtoJsonWriter::Write(*this); }
};

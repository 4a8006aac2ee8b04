#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "data/backend/ProtoBase64.h"
#include "data/backend/ProtoJsonWriter.h"

/// The client asks to be matched: who the player is and how strong.
struct CGStartMatch : ProtoBase64 {
    std::optional<std::string> id;    ///< the player's uid
    std::optional<std::string> name;  ///< the player's display name
    int32_t level = 0;                ///< the player's match level
    int32_t elo_score = 0;            ///< the player's rating
    float correct_rate = 0;  ///< right answers among all match questions answered, in percent; 0 when none

    /// Visits every field with its JSON key, in declaration order.
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("id", self.id);
        v("name", self.name);
        v("level", self.level);
        v("elo_score", self.elo_score);
        v("correct_rate", self.correct_rate);
    }

    std::string ToJsonText() const override { return ProtoJsonWriter::Write(*this); }
};

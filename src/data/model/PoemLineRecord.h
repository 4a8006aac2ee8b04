#pragma once
#include <cstdint>

/// One match question as the match server deals it: the level, the poem, the sign of the hidden single
/// line and the signs of the four choices in display order (a sign is poem id * 1000 + single-line index).
struct PoemLineRecord {
    int32_t level_id = 0;
    int32_t poem_id = 0;
    int32_t q_sign = 0;
    int32_t a_sign1 = 0;
    int32_t a_sign2 = 0;
    int32_t a_sign3 = 0;
    int32_t a_sign4 = 0;

    /// Visits every field with its JSON key, in declaration order.
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("level_id", self.level_id);
        v("poem_id", self.poem_id);
        v("q_sign", self.q_sign);
        v("a_sign1", self.a_sign1);
        v("a_sign2", self.a_sign2);
        v("a_sign3", self.a_sign3);
        v("a_sign4", self.a_sign4);
    }

    bool operator==(const PoemLineRecord&) const = default;
};

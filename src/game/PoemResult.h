#pragma once
#include <cstdint>

/// One player's answer to one match question: 0 not answered yet, 1 right, 2 wrong, with the seconds
/// the play screen reported (0 when the answer came from the server).
struct PoemResult {
    int32_t result = 0;
    float useSeconds = 0;
};

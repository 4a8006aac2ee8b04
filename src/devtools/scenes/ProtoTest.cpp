/*
 * Fills a start-match message with fixed sample values and keeps the envelope made from it in
 * `built`.
 */
#include "devtools/scenes/ProtoTest.h"

#include "data/backend/CGStartMatch.h"

void ProtoTest::Start() {
    CGStartMatch message;
    message.id = "playerid111";
    message.name = "playername";
    message.level = 1;
    message.elo_score = 0;
    message.correct_rate = 32.1f;
    built = ProtoData(1001, message);
}

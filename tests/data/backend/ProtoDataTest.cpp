/*
 * Checks the two-layer format of the game messages: an envelope with a message number, and inside
 * it the message's own JSON as a Base64 string. Writing goes from fields to compact JSON, to
 * Base64, to envelope bytes. Reading undoes this in two steps, FromJsonBytes for the outer layer
 * and DeserializeProto for the inner one. Both report bad input as ProtoFormatError, but a damaged
 * message inside a sound envelope shows up only at the second step. Replies are either built from
 * real messages or wrapped by hand with Envelope.
 */
#include <gtest/gtest.h>

#include "data/backend/CGMatchGameOpt.h"
#include "data/backend/CGStartMatch.h"
#include "data/backend/GCEndGame.h"
#include "data/backend/GCStartGame.h"
#include "data/backend/GCStartMatch.h"
#include "data/backend/GCUpdateGame.h"
#include "data/backend/ProtoData.h"
#include "data/backend/ProtoId.h"
#include "engine/crypto/Base64.h"

namespace {

// Turns the bytes into a string so they can be compared with a literal and a mismatch prints as
// readable text.
std::string Text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// An envelope as the server would send it, with the given inner JSON text.
std::string Envelope(int id, const std::string& innerJson) {
    // Base64 uses no quotes or backslashes, so the encoded text can go between quotes without
    // escaping. The inner text is not checked, which lets tests wrap broken messages.
    return "{\"proto_id\":" + std::to_string(id) + ",\"proto_json_str\":\"" + eng::Base64::Encode(innerJson) +
           "\"}";
}

TEST(ProtoData, TheStartMatchReplyComesOutByteForByte) {
    GCStartMatch reply;
    reply.code = 0;
    EXPECT_EQ(reply.ToJsonText(), "{\"code\":0}");
    // The ten bytes of {"code":0} make three full groups of three and one byte left over, hence
    // sixteen characters ending in two padding signs.
    EXPECT_EQ(reply.to_json_str(), "eyJjb2RlIjowfQ==");
    const ProtoData envelope(ProtoId::PROTO_GCSTARTMATCH, reply);
    EXPECT_EQ(Text(envelope.to_json_bytes()), "{\"proto_id\":2001,\"proto_json_str\":\"eyJjb2RlIjowfQ==\"}");

    // Feeds the written bytes straight back, so writer and reader are checked against each other
    // as well as against the literals above.
    const ProtoData read = ProtoData::FromJsonBytes(envelope.to_json_bytes());
    EXPECT_EQ(read.proto_id, 2001);
    auto message = read.DeserializeProto<GCStartMatch>();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->code, 0);
}

TEST(ProtoData, EveryMessageWritesEveryFieldInDeclarationOrder) {
    CGStartMatch start;
    start.id = "0123456789abcdef0123456789abcdef";
    start.name = "李白";
    start.level = 3;
    start.elo_score = 1200;
    // 32.1 has no exact float form; the text must still say 32.1 and not the longer digits of the
    // nearest double.
    start.correct_rate = 32.1f;

    CGMatchGameOpt opt;
    opt.id = "u1";
    opt.game_id = "g-7";
    opt.opt_index = 4;
    opt.opt_result = 1;

    GCStartGame game;
    game.game_id = "g-7";
    game.player1_id = "u1";
    game.player1_name = "甲";
    game.player2_id = "u2";
    // An unset text is written as null and its key stays, unlike the Net records, which leave out
    // unset nested records.
    game.player2_name = std::nullopt;
    // The values fill the record in the order level_id, poem_id, q_sign, a_sign1 to a_sign4, as
    // the expected text shows.
    game.poem_data = std::vector<PoemLineRecord>{{1, 12, 12002, 12002, 30001, 4003, 5000}};

    GCUpdateGame update;
    update.game_id = "g-7";
    update.player1_next_opt_index = 3;
    update.player1_opt_bitmap = 5;
    // All 32 bits set is -1 in a signed field, and it has to be written as -1, not as 4294967295.
    update.player2_opt_bitmap = -1;

    GCEndGame end;
    // Only two fields of this message are set, so the expected text also fixes the defaults: 0 for
    // numbers and null for texts.
    end.player1_game_score = 80;
    const GCStartMatch reply;
    end.player2_new_level = 2;

    // Pointers to the common base let one loop cover all six messages, while each still writes its
    // own fields.
    const std::pair<const ProtoBase64*, const char*> cases[] = {
        {&start,
         R"({"id":"0123456789abcdef0123456789abcdef","name":"李白","level":3,"elo_score":1200,"correct_rate":32.1})"},
        {&opt, R"({"id":"u1","game_id":"g-7","opt_index":4,"opt_result":1})"},
        {&game,
         R"({"game_id":"g-7","player1_id":"u1","player1_name":"甲","player2_id":"u2","player2_name":null,)"
         R"("poem_data":[{"level_id":1,"poem_id":12,"q_sign":12002,"a_sign1":12002,"a_sign2":30001,"a_sign3":4003,"a_sign4":5000}]})"},
        {&update,
         R"({"game_id":"g-7","player1_id":null,"player1_name":null,"player1_next_opt_index":3,"player1_opt_bitmap":5,)"
         R"("player2_id":null,"player2_name":null,"player2_next_opt_index":0,"player2_opt_bitmap":-1})"},
        {&end,
         R"({"game_id":null,"player1_id":null,"player1_name":null,"player1_opt_bitmap":0,"player1_game_score":80,)"
         R"("player1_new_elo_score":0,"player1_new_level":0,"player2_id":null,"player2_name":null,"player2_opt_bitmap":0,)"
         R"("player2_game_score":0,"player2_new_elo_score":0,"player2_new_level":2})"},
        {&reply, R"({"code":0})"},
    };
    for (auto [message, json] : cases) {
        EXPECT_EQ(message->ToJsonText(), json);
        // The Base64 form must decode to the very same text, including the UTF-8 bytes of the
        // Chinese names.
        auto decoded = eng::Base64::Decode(message->to_json_str());
        ASSERT_TRUE(decoded);
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), json);
    }
}

TEST(ProtoData, FloatsComeOutShortestWithADecimalPoint) {
    // Each value needs the fewest digits that still identify the float, at least one digit after
    // the point, and no exponent: 1e-7 becomes 0.0000001 and 100 becomes 100.0. The computed 2/3 *
    // 100 gives 66.66667, not a longer run of sixes.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0.0"},   {32.1f, "32.1"},      {100.0f, "100.0"},        {66.66667f, "66.66667"},
        {-0.5f, "-0.5"}, {1e-7f, "0.0000001"}, {1e10f, "10000000000.0"}, {2.0f / 3.0f * 100.0f, "66.66667"},
    };
    for (auto [value, text] : cases) {
        CGStartMatch m;
        m.correct_rate = value;
        const std::string json = m.ToJsonText();
        // correct_rate is the last field, so including the closing brace pins the end of the
        // number: 32.10 would not match 32.1 followed by a brace.
        EXPECT_NE(json.find(std::string("\"correct_rate\":") + text + "}"), std::string::npos) << json;
        // What is written reads back as the same float.
        auto read = ProtoData(ProtoId::PROTO_CGSTARTMATCH, m).DeserializeProto<CGStartMatch>();
        EXPECT_EQ(read->correct_rate, value) << text;
    }
}

TEST(ProtoData, StringsKeepChineseAndEscapeOnlyWhatJsonNeeds) {
    CGMatchGameOpt m;
    m.id = "床前\"明月\"光\\疑是/地上霜\n\t\x01\x7f";
    // The explicit length keeps the zero byte; without it the string would end after "a".
    m.game_id = std::string("a\0b", 3);
    EXPECT_EQ(
        m.ToJsonText(),
        R"({"id":"床前\"明月\"光\\疑是/地上霜\n\t\u0001\u007f","game_id":"a\u0000b","opt_index":0,"opt_result":0})");
    auto read = ProtoData(ProtoId::PROTO_CGMATCHGAMEOPT, m).DeserializeProto<CGMatchGameOpt>();
    EXPECT_EQ(read->id, m.id);
    EXPECT_EQ(read->game_id, m.game_id);

    // Bytes that are not UTF-8 are written as U+FFFD, so the text stays valid.
    m.id = "ok\xff";
    m.game_id = std::nullopt;
    EXPECT_EQ(m.ToJsonText(), R"({"id":"ok�","game_id":null,"opt_index":0,"opt_result":0})");
}

TEST(ProtoData, ServerMessagesRoundTrip) {
    GCEndGame end;
    end.game_id = "g-1";
    end.player1_id = "a";
    end.player1_name = "王维";
    end.player1_opt_bitmap = 5;
    end.player1_game_score = 60;
    end.player1_new_elo_score = 1016;
    end.player1_new_level = 2;
    end.player2_id = "b";
    // Only bit 31 is set, which as an int32 is -2147483648. It checks that the highest bit of a
    // bitmap survives the trip through decimal text.
    end.player2_opt_bitmap = static_cast<int32_t>(0x80000000u);
    end.player2_new_elo_score = 984;
    auto read = ProtoData::FromJsonBytes(ProtoData(ProtoId::PROTO_GCENDGAME, end).to_json_bytes())
                    .DeserializeProto<GCEndGame>();
    ASSERT_TRUE(read);
    // Comparing texts also covers the fields left unset, such as player2_name, which must come
    // back as null.
    EXPECT_EQ(read->ToJsonText(), end.ToJsonText());
    // Bit i of a bitmap is question i: 5 marks questions 0 and 2 wrong and 1 right.
    EXPECT_EQ(read->player1_opt_bitmap & 1, 1);
    // The shift binds tighter than the mask, so this is (5 >> 1) & 1, that is 2 & 1, which is 0.
    EXPECT_EQ(read->player1_opt_bitmap >> 1 & 1, 0);
    EXPECT_EQ(read->player1_opt_bitmap >> 2 & 1, 1);
    EXPECT_EQ(read->player2_opt_bitmap, INT32_MIN);

    GCStartGame game;
    game.game_id = "g-1";
    game.poem_data =
        std::vector<PoemLineRecord>{{1, 2, 2000, 2000, 2001, 2002, 2003}, {5, 6, 6001, 7, 8, 9, 6001}};
    // Deserializes directly from the envelope object, without turning the envelope itself into
    // bytes first.
    auto readGame = ProtoData(ProtoId::PROTO_GCSTARTGAME, game).DeserializeProto<GCStartGame>();
    ASSERT_TRUE(readGame && readGame->poem_data);
    EXPECT_EQ(*readGame->poem_data, *game.poem_data);
    EXPECT_FALSE(readGame->player1_id);
}

TEST(ProtoData, ReadingIgnoresExtraKeysAndDefaultsMissingOnes) {
    // Unknown keys are skipped whatever their type, here a nested object and a string.
    auto update =
        ProtoData::FromJsonBytes(
            Envelope(2003, R"({"game_id":"g","player1_next_opt_index":2,"extra":{"x":[1,2]},"v":"2"})"))
            .DeserializeProto<GCUpdateGame>();
    ASSERT_TRUE(update);
    EXPECT_EQ(update->game_id, "g");
    EXPECT_EQ(update->player1_next_opt_index, 2);
    EXPECT_EQ(update->player2_next_opt_index, 0);
    EXPECT_FALSE(update->player1_id);

    auto game =
        ProtoData::FromJsonBytes(Envelope(2002, R"({"poem_data":[{"poem_id":7,"hint":1}],"game_id":null})"))
            .DeserializeProto<GCStartGame>();
    ASSERT_TRUE(game && game->poem_data);
    // Defaults apply inside list entries too: only poem_id is given, so the other six numbers are
    // 0 and the unknown hint is dropped.
    EXPECT_EQ((*game->poem_data)[0], (PoemLineRecord{0, 7, 0, 0, 0, 0, 0}));
    // A missing list stays unset and does not turn into an empty one.
    EXPECT_FALSE(ProtoData::FromJsonBytes(Envelope(2002, "{}")).DeserializeProto<GCStartGame>()->poem_data);

    // Whole numbers written with a fraction still fit an int field.
    EXPECT_EQ(
        ProtoData::FromJsonBytes(Envelope(2001, R"({"code":3.0})")).DeserializeProto<GCStartMatch>()->code,
        3);

    // The envelope's own keys are matched by name, in any order.
    auto envelope =
        ProtoData::FromJsonBytes(R"({"proto_json_str":"eyJjb2RlIjowfQ==","x":1,"proto_id":2001})");
    EXPECT_EQ(envelope.proto_id, 2001);
    EXPECT_EQ(envelope.DeserializeProto<GCStartMatch>()->code, 0);
}

TEST(ProtoData, AMessageOfLiteralNullYieldsNothing) {
    for (const char* inner : {"null", " null "}) {
        // Null is a valid message text that yields an empty result without throwing, so a caller
        // has to test the result before using it.
        auto message = ProtoData::FromJsonBytes(Envelope(2002, inner)).DeserializeProto<GCStartGame>();
        EXPECT_FALSE(message) << inner;
    }
}

TEST(ProtoData, InvalidUtf8FromTheWireReadsAsReplacementCharacters) {
    // 0xc3 opens a two-byte sequence, but 0x28 is a plain "(" and cannot continue it, so only the
    // first byte is replaced. The second name ends two bytes into a three-byte character; the
    // closing quote after it must not be swallowed.
    const std::string inner = "{\"game_id\":\"g\xc3\x28\",\"player1_name\":\"\xe6\x9d\x8e\xe7\x99\"}";
    auto game = ProtoData::FromJsonBytes(Envelope(2002, inner)).DeserializeProto<GCStartGame>();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->game_id, "g\xef\xbf\xbd(");
    EXPECT_EQ(game->player1_name, "李\xef\xbf\xbd\xef\xbf\xbd") << "each byte of the cut sequence";
}

TEST(ProtoData, MalformedInputThrowsAFormatErrorTheCallerCanCatch) {
    // Payloads that are not an envelope.
    for (const char* payload :
         {"", "not json", "null", "[]", "42", "{\"proto_id\":", "{\"proto_id\":\"2001\"}",
          "{\"proto_id\":2001.5}", "{\"proto_id\":4294967296}", "{\"proto_json_str\":7}"}) {
        // The outer layer already rejects these. 4294967296 is 2 to the power of 32 and does not
        // fit proto_id, and a null envelope is an error, although a null message is not.
        EXPECT_THROW(ProtoData::FromJsonBytes(std::string_view(payload)), ProtoFormatError) << payload;
    }
    // Envelopes whose message cannot be read.
    const std::string bad[] = {
        R"({"proto_id":2001})",                                     // no message at all
        R"({"proto_id":2001,"proto_json_str":null})",               // null message text
        R"({"proto_id":2001,"proto_json_str":"eyJjb2RlIjowfQ="})",  // not Base64
        R"({"proto_id":2001,"proto_json_str":"!!!!"})",
        Envelope(2001, "{\"code\":"),              // not JSON
        Envelope(2001, "[1,2]"),                   // not an object
        Envelope(2001, R"({"code":"0"})"),         // string for an int
        Envelope(2001, R"({"code":1.5})"),         // fraction for an int
        Envelope(2001, R"({"code":null})"),        // null for an int
        Envelope(2001, R"({"code":2147483648})"),  // beyond 32 bits
        Envelope(2001, R"({"code":true})"),
    };
    for (const auto& payload : bad) {
        // This call stands outside EXPECT_THROW on purpose of the check: the envelope must read
        // without error even if its message is null, missing or not Base64, and only the next step
        // may throw.
        const ProtoData envelope = ProtoData::FromJsonBytes(payload);
        EXPECT_THROW(envelope.DeserializeProto<GCStartMatch>(), ProtoFormatError) << payload;
    }
    // The same error type must come out of nested data: an object in place of the list, a null
    // entry, and a string for a number inside an entry.
    for (const char* inner : {R"({"game_id":5})", R"({"poem_data":{}})", R"({"poem_data":[null]})",
                              R"({"poem_data":[{"q_sign":"x"}]})"}) {
        EXPECT_THROW(ProtoData::FromJsonBytes(Envelope(2002, inner)).DeserializeProto<GCStartGame>(),
                     ProtoFormatError)
            << inner;
    }
    EXPECT_THROW(ProtoData::FromJsonBytes(Envelope(1001, R"({"correct_rate":"high"})"))
                     .DeserializeProto<CGStartMatch>(),
                 ProtoFormatError);
    // 1e300 is a valid double but far above the largest float, about 3.4e38, so it has to throw
    // and not become infinity.
    EXPECT_THROW(ProtoData::FromJsonBytes(Envelope(1001, R"({"correct_rate":1e300})"))
                     .DeserializeProto<CGStartMatch>(),
                 ProtoFormatError);
}

TEST(ProtoData, AnEmptyEnvelopeWritesNullAndReadsBack) {
    // A default envelope has number 0 and no message text. It can be written and read back, but as
    // shown above, deserializing a message from a null text throws.
    ProtoData empty;
    EXPECT_EQ(Text(empty.to_json_bytes()), R"({"proto_id":0,"proto_json_str":null})");
    auto read = ProtoData::FromJsonBytes(empty.to_json_bytes());
    EXPECT_EQ(read.proto_id, 0);
    EXPECT_FALSE(read.proto_json_str);
}

}  // namespace

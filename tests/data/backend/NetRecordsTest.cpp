/*
 * Pins down the JSON form of the backend records: the exact text netjson::ToText writes, what
 * netjson::FromText accepts, and which contents make IsNull and IsOk true. The tests mostly work
 * one way at a time, comparing a record built by hand with literal text, or a literal reply with
 * the fields it should fill. A text of literal null gives an empty result, while broken text or a
 * wrong type throws NetJsonError. The last test uses nlohmann's own conversions to show that they
 * follow the same rules as the netjson functions.
 */
#include <gtest/gtest.h>

#include "data/backend/GameNet.h"
#include "data/backend/NetItemsInfo.h"
#include "data/backend/NetJson.h"
#include "data/backend/NetLevelInfo.h"
#include "data/backend/NetMatchPlayInfo.h"
#include "data/backend/NetPutResult.h"
#include "data/backend/NetPutUserResult.h"
#include "data/backend/NetRankListReqInfo.h"
#include "data/backend/NetRankListResInfo.h"
#include "data/backend/NetRankPlayEndReqInfo.h"
#include "data/backend/NetRankPlayEndResInfo.h"
#include "data/backend/NetRankPlayInfo.h"
#include "data/backend/NetRestoreInfo.h"
#include "data/backend/NetServerInfo.h"
#include "data/backend/NetUserInfo.h"
#include "support/EngineFixture.h"

namespace {

using Records = EngineFixture;

TEST_F(Records, KeysAreWrittenInFieldOrder) {
    NetRestoreInfo restore;
    // The other members of this record stay unset, and the expected text leaves their keys out
    // altogether instead of writing null.
    restore.items_info = NetItemsInfo("u", 1, 2, 3);
    NetPutUserResult user;
    user.code = "ok";
    user.items = NetItemsInfo("u", 4, 5, 6);
    NetRankListResInfo list;
    // The keys are deliberately out of alphabetical order: b_2 must be written before a_1, which a
    // sorted map would not do.
    list.list_data = NetRankListData{{"b_2", 5}, {"a_1", 9}};
    // Whole texts are compared, so a changed key order or an added space fails just like a wrong
    // value.
    const std::pair<std::string, std::string> cases[] = {
        {netjson::ToText(NetServerInfo{}),
         R"({"id":"","server_status":"","rank_server":"","match_server":"","ios_version":"","android_version":""})"},
        {netjson::ToText(NetUserInfo("u", "李白", "zh")), R"({"id":"u","name":"李白","lang":"zh"})"},
        {netjson::ToText(NetMatchPlayInfo("u", 1, 2, 3, 4)),
         R"({"id":"u","level":1,"eloscore":2,"total_poem_play":3,"correct_poem_play":4})"},
        {netjson::ToText(NetRankPlayInfo("u", 7)), R"({"id":"u","maxscore":7})"},
        {netjson::ToText(NetItemsInfo("u", 5, 2, 1)),
         R"({"id":"u","item_power":5,"item_refresh":2,"item_life":1})"},
        {netjson::ToText(restore),
         R"({"items_info":{"id":"u","item_power":1,"item_refresh":2,"item_life":3}})"},
        {netjson::ToText(NetPutResult{}), R"({"code":""})"},
        {netjson::ToText(user),
         R"({"code":"ok","items":{"id":"u","item_power":4,"item_refresh":5,"item_life":6}})"},
        {netjson::ToText(NetRankPlayEndReqInfo{{}, "u_n", 10}), R"({"id":"u_n","max_score":10})"},
        {netjson::ToText(NetRankPlayEndResInfo{{}, 3}), R"({"my_rank":3})"},
        {netjson::ToText(NetRankListReqInfo{{}, "u_n", 2}), R"({"id":"u_n","list_type":2})"},
        {netjson::ToText(list), R"({"my_rank":0,"score_value":0,"list_data":{"b_2":5,"a_1":9}})"},
    };
    for (const auto& [written, expected] : cases) EXPECT_EQ(written, expected);
}

TEST_F(Records, LevelInfoIsNamedAfterUidAndLevel) {
    // The constructor below asks this source for the uid, so it must be installed first. It is
    // removed right after, which also shows that the record keeps its own copy of the uid.
    GameNet::SetUidSource([] { return std::string("dev-7"); });
    NetLevelInfo level(12, 34);
    GameNet::SetUidSource(nullptr);
    // The id is the uid, an underscore and the level: "dev-7" and 12 give "dev-7_12". The seconds,
    // 34, play no part in it.
    EXPECT_EQ(level.id, "dev-7_12");
    EXPECT_EQ(level.userid, "dev-7");
    EXPECT_EQ(level.level, 12);
    EXPECT_EQ(level.useseconds, 34);
    EXPECT_EQ(netjson::ToText(level), R"({"id":"dev-7_12","userid":"dev-7","level":12,"useseconds":34})");
}

TEST_F(Records, ReadingKeepsDefaultsForMissingKeysAndIgnoresUnknownOnes) {
    // The keys come in another order than the fields, and the unknown key holds a nested value
    // that has to be skipped whole.
    auto items = netjson::FromText<NetItemsInfo>(R"({"item_life":4,"id":"u","unknown":{"a":[1,2]}})");
    ASSERT_TRUE(items);
    EXPECT_EQ(items->id, "u");
    EXPECT_EQ(items->item_life, 4);
    EXPECT_EQ(items->item_power, 0);
    EXPECT_EQ(items->item_refresh, 0);

    // Null is accepted for a text field and leaves it empty, whereas null for an int field throws,
    // as the next test shows.
    auto user = netjson::FromText<NetUserInfo>(R"({"id":"u","name":null})");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->name, "");
    EXPECT_FALSE(user->IsOk());

    // A nested record is unset both when its key is missing (match_play_info) and when its value
    // is null (rank_play_info).
    auto restore = netjson::FromText<NetRestoreInfo>(
        R"({"items_info":{"id":"u","item_power":3},"rank_play_info":null})");
    ASSERT_TRUE(restore);
    EXPECT_FALSE(restore->match_play_info);
    EXPECT_FALSE(restore->rank_play_info);
    ASSERT_TRUE(restore->items_info);
    EXPECT_EQ(restore->items_info->item_power, 3);

    // Literal null means no record, but an empty object is a record with default fields, even with
    // spaces around it.
    EXPECT_FALSE(netjson::FromText<NetUserInfo>("null"));
    EXPECT_EQ(netjson::FromText<NetUserInfo>(" {} ")->id, "");
    // A number with a fraction part is accepted for an int field if it is whole: 12.0 reads as 12,
    // while 1.5 is rejected below.
    EXPECT_EQ(netjson::FromText<NetRankPlayInfo>(R"({"maxscore":12.0})")->maxscore, 12);
    EXPECT_EQ(netjson::FromText<NetRankPlayInfo>(R"({"maxscore":-2147483648})")->maxscore, INT32_MIN);
}

TEST_F(Records, WrongTypesAndTextsThatAreNotJsonFail) {
    // The list goes from texts that do not parse, through JSON that is not an object, to objects
    // with a badly typed field. 2147483648 is one above the largest int32, so it has to throw and
    // not wrap to a negative number.
    const char* cases[] = {
        "",
        "not json",
        "{\"id\":\"u\"",
        "[]",
        "\"text\"",
        "42",
        R"({"id":5})",
        R"({"id":"u","item_power":"5"})",
        R"({"id":"u","item_power":true})",
        R"({"id":"u","item_power":1.5})",
        R"({"id":"u","item_power":2147483648})",
        R"({"id":"u","item_power":null})",
        R"({"id":["u"]})",
    };
    for (const char* text : cases) EXPECT_THROW(netjson::FromText<NetItemsInfo>(text), NetJsonError) << text;
    // An error inside a nested record or list reaches the caller as the same NetJsonError, so one
    // catch covers each depth.
    EXPECT_THROW(netjson::FromText<NetRestoreInfo>(R"({"items_info":"u"})"), NetJsonError);
    EXPECT_THROW(netjson::FromText<NetRestoreInfo>(R"({"items_info":{"id":1}})"), NetJsonError);
    EXPECT_THROW(netjson::FromText<NetRankListResInfo>(R"({"list_data":[1]})"), NetJsonError);
    EXPECT_THROW(netjson::FromText<NetRankListResInfo>(R"({"list_data":{"a_b":"1"}})"), NetJsonError);
}

TEST_F(Records, RankListKeepsReplyOrderAndWholeKeys) {
    auto list = netjson::FromText<NetRankListResInfo>(
        R"({"my_rank":1,"score_value":300,"list_data":{"u2_b":300,"u1_long_name":500,"u3":100}})");
    ASSERT_TRUE(list && list->list_data);
    // This comparison depends on order. The scores 300, 500, 100 are not sorted, so neither
    // sorting by score nor by key would pass, and "u1_long_name" must not be cut at an underscore.
    NetRankListData expected{{"u2_b", 300}, {"u1_long_name", 500}, {"u3", 100}};
    EXPECT_EQ(*list->list_data, expected);
    EXPECT_EQ(list->score_value, 300);

    // A missing list and an empty list stay distinct: the first leaves list_data unset, the second
    // sets it to a list without entries.
    auto absent = netjson::FromText<NetRankListResInfo>(R"({"my_rank":0})");
    EXPECT_FALSE(absent->list_data);
    auto empty = netjson::FromText<NetRankListResInfo>(R"({"list_data":{}})");
    ASSERT_TRUE(empty->list_data);
    EXPECT_TRUE(empty->list_data->empty());
}

TEST_F(Records, ValidityTests) {
    EXPECT_TRUE(NetUserInfo().IsNull());
    EXPECT_FALSE(NetUserInfo().IsOk());
    // With an id but no name the record is neither null nor ok, so the two tests are not
    // opposites. IsOk needs id and name; an empty lang does not matter.
    EXPECT_FALSE(NetUserInfo("u", "", "zh").IsNull());
    EXPECT_FALSE(NetUserInfo("u", "", "zh").IsOk());
    EXPECT_FALSE(NetUserInfo("", "n", "zh").IsOk());
    EXPECT_TRUE(NetUserInfo("u", "n", "").IsOk());

    EXPECT_TRUE(NetMatchPlayInfo().IsNull());
    // Zeros are valid values here; a filled id is enough to make the record ok.
    EXPECT_TRUE(NetMatchPlayInfo("u", 0, 0, 0, 0).IsOk());
    EXPECT_TRUE(NetRankPlayInfo().IsNull());
    EXPECT_TRUE(NetRankPlayInfo("u", 0).IsOk());
    EXPECT_TRUE(NetItemsInfo().IsNull());
    EXPECT_FALSE(NetItemsInfo().IsOk());
    EXPECT_TRUE(NetItemsInfo("u", 0, 0, 0).IsOk());

    struct PutCase {
        const char* json;
        bool ok;
    };
    // The code must equal "ok" exactly: capitals, a trailing space or a missing key all count as
    // failure.
    for (auto c : {PutCase{R"({"code":"ok"})", true}, PutCase{R"({"code":"OK"})", false},
                   PutCase{R"({"code":"ok "})", false}, PutCase{R"({})", false}})
        EXPECT_EQ(netjson::FromText<NetPutResult>(c.json)->IsOk(), c.ok) << c.json;
    // Here an ok code is not enough. The items must be present and have a non-empty id, so
    // {"item_power":3} fails although it carries a value.
    for (auto c : {PutCase{R"({"code":"ok","items":{"id":"u"}})", true}, PutCase{R"({"code":"ok"})", false},
                   PutCase{R"({"code":"ok","items":{"id":""}})", false},
                   PutCase{R"({"code":"ok","items":{"item_power":3}})", false},
                   PutCase{R"({"code":"Ok","items":{"id":"u"}})", false}})
        EXPECT_EQ(netjson::FromText<NetPutUserResult>(c.json)->IsOk(), c.ok) << c.json;
}

TEST_F(Records, ShowInfoWritesOnePlainLine) {
    NetUserInfo("u", "n", "zh").ShowInfo();
    NetMatchPlayInfo("u", 1, 2, 3, 4).ShowInfo();
    NetRankPlayInfo("u", 5).ShowInfo();
    NetItemsInfo("u", 6, 7, 8).ShowInfo();
    // Reads the captured Info lines once after all four calls, so the comparison also proves that
    // each call logs one line and that they keep their order.
    auto lines = log.Lines(eng::LogLevel::Info);
    std::vector<std::string> expected{
        "id: u, name: n, lang: zh",
        "id: u, level: 1, eloscore: 2, total_poem_play: 3, correct_poem_play: 4",
        "id: u, maxscore: 5",
        "id: u, power: 6, refresh: 7, life: 8",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(Records, TextThatIsNotUtf8CannotBeWritten) {
    // The bytes 0xff and 0xfe never occur in UTF-8. These records refuse such text, whereas the
    // ProtoData messages replace the bad bytes and carry on.
    EXPECT_THROW(netjson::ToText(NetUserInfo("u", std::string("\xff\xfe", 2), "zh")), NetJsonError);
}

}  // namespace

namespace {

TEST(RecordJson, PlainJsonConversionsFollowTheSameRules) {
    nlohmann::json j = NetMatchPlayInfo("u", 1, 2, 3, 4);
    EXPECT_EQ(j["eloscore"], 2);
    auto back = j.get<NetMatchPlayInfo>();
    // Comparing the written texts checks all five fields at once.
    EXPECT_EQ(netjson::ToText(back), netjson::ToText(NetMatchPlayInfo("u", 1, 2, 3, 4)));

    NetUserInfo user("keep", "old", "zh");
    nlohmann::json partial = {{"name", "new"}};
    // Reading into an existing record changes only the keys that are present, so id keeps its old
    // value and name is replaced.
    nlohmann::from_json(partial, user);
    EXPECT_EQ(user.id, "keep");
    EXPECT_EQ(user.name, "new");
    // The extra parentheses keep the comma inside the braces from splitting the macro argument.
    EXPECT_THROW((nlohmann::json{{"id", 3}}.get<NetUserInfo>()), NetJsonError);
}

}  // namespace

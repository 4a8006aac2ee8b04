#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "data/backend/GameNet.h"
#include "data/backend/ServerUrls.h"
#include "server/BackendService.h"
#include "server/PoemServer.h"
#include "support/AwaitTask.h"
#include "support/EngineFixture.h"
#include "support/StandIn.h"

namespace {

/// The stand-in on an ephemeral loopback port, reached through the game's own client.
class PoemServerTest : public EngineFixture {
protected:
    // The engine comes up before the server and the client hooks, and TearDown undoes the two in
    // the opposite order.
    void SetUp() override {
        EngineFixture::SetUp();
        standIn_.emplace();
        server_ = standIn_->server.get();
        // The callbacks read the fields when they are called, not now. Assigning uid_ or lang_ in
        // the middle of a test therefore changes who the following requests speak for.
        GameNet::SetUidSource([this] { return uid_; });
        GameNet::SetLangSource([this] { return lang_; });
        // The address is static and would survive from an earlier test whose server is gone.
        // Emptying it makes Register ask the current server for its own.
        ServerUrls::Rank.clear();
    }
    void TearDown() override {
        standIn_.reset();
        EngineFixture::TearDown();
    }
    template <class T>
    T Await(const eng::Task<T>& task) {
        return AwaitResult(engine(), task);
    }
    GameNet& Net() { return *GameNet::Inst(); }
    /// Registers a player and learns the rank service's address as start-up does.
    void Register(const std::string& uid, const std::string& name, const std::string& lang = "zh") {
        uid_ = uid;
        lang_ = lang;
        if (ServerUrls::Rank.empty()) ServerUrls::Rank = Await(Net().GetServerInfo())->rank_server;
        // The assertion below returns from Register only, so after a failed registration the
        // calling test still runs on.
        auto put = Await(Net().PutUserInfo(NetUserInfo(uid, name, lang)));
        ASSERT_TRUE(put && put->IsOk());
    }
    // Posts a total for the key in the current language and returns the zero-based place. The
    // fallback of -100 means no reply came, and it can't be confused with a place or with the -1
    // that stands for an unlisted player.
    int RankEnd(const std::string& key, int total) {
        auto reply = Await(Net().PostRankPlayEndInfo(NetRankPlayEndReqInfo{{}, key, total}));
        return reply ? reply->my_rank : -100;
    }

    std::optional<StandIn> standIn_;
    // Borrowed from standIn_, which owns the server, so it is valid only until TearDown resets
    // that.
    poemserver::PoemServer* server_ = nullptr;
    std::string uid_ = "dev-1";
    std::string lang_ = "zh";
};

TEST_F(PoemServerTest, ServerInformationNamesTheServices) {
    auto info = Await(Net().GetServerInfo());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->server_status, "ok");
    EXPECT_EQ(info->rank_server, server_->BaseUrl());
    EXPECT_EQ(info->match_server, "ws://127.0.0.1:" + std::to_string(server_->Port()) + "/match");
    EXPECT_EQ(info->android_version, "1.0");
    EXPECT_EQ(info->ios_version, "1.0");
}

TEST_F(PoemServerTest, NewPlayerRegistersAndIsKnownAfterwards) {
    auto unknown = Await(Net().GetUserInfo());
    ASSERT_TRUE(unknown);  // a success reply that names nobody
    EXPECT_FALSE(unknown->IsOk());
    auto restoreBefore = Await(Net().GetRestoreInfo());
    ASSERT_TRUE(restoreBefore);
    // A player without records still gets a reply. The absent sections, not a failed request, say
    // that there is nothing to restore.
    EXPECT_FALSE(restoreBefore->items_info || restoreBefore->rank_play_info ||
                 restoreBefore->match_play_info);

    auto put = Await(Net().PutUserInfo(NetUserInfo("dev-1", "王维", "zh")));
    ASSERT_TRUE(put);
    EXPECT_TRUE(put->IsOk());
    EXPECT_EQ(put->items->id, "dev-1");
    EXPECT_GT(put->items->item_power, 0);
    EXPECT_GT(put->items->item_refresh, 0);
    EXPECT_GT(put->items->item_life, 0);

    auto known = Await(Net().GetUserInfo());
    ASSERT_TRUE(known && known->IsOk());
    EXPECT_EQ(known->name, "王维");
    EXPECT_EQ(known->lang, "zh");

    // Registering again (a reinstall) keeps the items the player has.
    ASSERT_TRUE(Await(Net().PutItemsInfo(NetItemsInfo("dev-1", 1, 0, 9))));
    auto again = Await(Net().PutUserInfo(NetUserInfo("dev-1", "摩诘", "zh")));
    ASSERT_TRUE(again && again->IsOk());
    EXPECT_EQ(again->items->item_power, 1);
    EXPECT_EQ(again->items->item_life, 9);
    // Registering again replaces the name although the items stay as they were.
    EXPECT_EQ(Await(Net().GetUserInfo())->name, "摩诘");
}

TEST_F(PoemServerTest, RecordsAreStoredAndRestored) {
    Register("dev-1", "李白");
    auto items = Await(Net().PutItemsInfo(NetItemsInfo("dev-1", 12, 4, 0)));
    ASSERT_TRUE(items);
    EXPECT_TRUE(items->IsOk());
    ASSERT_TRUE(Await(Net().PutRankPlayInfo(NetRankPlayInfo("dev-1", 8000))));
    ASSERT_TRUE(Await(Net().PutMatchPlayInfo(NetMatchPlayInfo("dev-1", 3, 1050, 20, 7))));
    // Only the arrival of a reply is checked here, as the test never reads the level record back.
    ASSERT_TRUE(Await(Net().PutLevelInfo(NetLevelInfo(12, 33))));

    auto gotItems = Await(Net().GetItemsInfo());
    ASSERT_TRUE(gotItems);
    EXPECT_EQ(gotItems->item_power, 12);
    EXPECT_EQ(gotItems->item_refresh, 4);
    // Zero is a stored value like the others and must not come back as a missing field.
    EXPECT_EQ(gotItems->item_life, 0);
    EXPECT_EQ(Await(Net().GetRankPlayInfo())->maxscore, 8000);
    auto match = Await(Net().GetMatchPlayInfo());
    ASSERT_TRUE(match);
    EXPECT_EQ(match->level, 3);
    EXPECT_EQ(match->eloscore, 1050);
    EXPECT_EQ(match->total_poem_play, 20);
    EXPECT_EQ(match->correct_poem_play, 7);

    auto restore = Await(Net().GetRestoreInfo());
    ASSERT_TRUE(restore && restore->items_info && restore->rank_play_info && restore->match_play_info);
    EXPECT_TRUE(restore->items_info->IsOk());
    EXPECT_EQ(restore->items_info->item_power, 12);
    EXPECT_EQ(restore->rank_play_info->maxscore, 8000);
    EXPECT_EQ(restore->match_play_info->eloscore, 1050);

    // Another player's records are apart.
    uid_ = "dev-2";
    auto other = Await(Net().GetRestoreInfo());
    ASSERT_TRUE(other);
    // dev-2 never registered, so its items section is absent and the direct query below answers
    // with a reply that is not OK.
    EXPECT_FALSE(other->items_info);
    EXPECT_FALSE(Await(Net().GetItemsInfo())->IsOk());
}

// The place equals the number of strictly higher totals in the same language. After 500 and 900, a
// total of 100 has two above it and gets 2. Once a has 1200, c's 900 equals b's and only a is
// higher, so c gets 1. Only a is registered: posting a total is enough to enter b and c.
TEST_F(PoemServerTest, RankEndAnswersZeroBasedPositionPerLanguage) {
    Register("a", "甲");
    EXPECT_EQ(RankEnd("a_甲", 500), 0);
    EXPECT_EQ(RankEnd("b_乙", 900), 0);
    EXPECT_EQ(RankEnd("c_丙", 100), 2);
    EXPECT_EQ(RankEnd("a_甲", 1200), 0);  // the total replaces the old one
    EXPECT_EQ(RankEnd("c_丙", 900), 1);   // ties share the better place
    lang_ = "en";
    EXPECT_EQ(RankEnd("c_丙", 1), 0);  // another language keeps its own list
}

TEST_F(PoemServerTest, RankListGivesTopEntriesAndOwnValueForBothLists) {
    Register("u1", "甲");
    RankEnd("u1_甲", 300);
    // This key holds a second underscore, and the list must return it whole rather than cut at a
    // separator.
    RankEnd("u2_乙_丁", 500);
    RankEnd("u3_丙", 100);
    auto list = Await(Net().PostReqRankList(NetRankListReqInfo{{}, "u1_甲", 1}));
    ASSERT_TRUE(list && list->list_data);
    NetRankListData expected{{"u2_乙_丁", 500}, {"u1_甲", 300}, {"u3_丙", 100}};
    EXPECT_EQ(*list->list_data, expected);
    EXPECT_EQ(list->score_value, 300);
    EXPECT_EQ(list->my_rank, 1);

    // A key with no total gets score 0 and place -1, not the place after the last entry, and still
    // receives the list.
    auto stranger = Await(Net().PostReqRankList(NetRankListReqInfo{{}, "u9_无", 1}));
    ASSERT_TRUE(stranger && stranger->list_data);
    EXPECT_EQ(stranger->score_value, 0);
    EXPECT_EQ(stranger->my_rank, -1);

    // The match list holds registered players' ratings under their names.
    ASSERT_TRUE(Await(Net().PutMatchPlayInfo(NetMatchPlayInfo("u1", 2, 1100, 10, 6))));
    Register("u2", "乙");
    ASSERT_TRUE(Await(Net().PutMatchPlayInfo(NetMatchPlayInfo("u2", 1, 990, 4, 1))));
    auto matches = Await(Net().PostReqRankList(NetRankListReqInfo{{}, "u2_乙", 2}));
    ASSERT_TRUE(matches && matches->list_data);
    // The ratings were sent under bare ids, so the server joins id and registered name into these
    // keys. They also show that this list is separate from the totals above, where u2 appears
    // under a longer key.
    NetRankListData expectedMatches{{"u1_甲", 1100}, {"u2_乙", 990}};
    EXPECT_EQ(*matches->list_data, expectedMatches);
    EXPECT_EQ(matches->score_value, 990);
    EXPECT_EQ(matches->my_rank, 1);

    lang_ = "en";
    auto empty = Await(Net().PostReqRankList(NetRankListReqInfo{{}, "u1_甲", 1}));
    ASSERT_TRUE(empty && empty->list_data);
    // A language without totals yields an empty list that is present, which the client can tell
    // from a missing one.
    EXPECT_TRUE(empty->list_data->empty());
}

TEST_F(PoemServerTest, RankListIsBoundedToTheTopEntries) {
    Register("p0", "n");
    // Player number i scores i, so there are 20 more players than the list may hold and the
    // highest total is the limit plus 19. With a limit of 50, for example, 70 players would score
    // 0 to 69.
    for (int i = 0; i < poemserver::RankService::kTopEntries + 20; ++i)
        RankEnd("p" + std::to_string(i) + "_n", i);
    auto list = Await(Net().PostReqRankList(NetRankListReqInfo{{}, "p0_n", 1}));
    ASSERT_TRUE(list && list->list_data);
    EXPECT_EQ(list->list_data->size(), static_cast<size_t>(poemserver::RankService::kTopEntries));
    EXPECT_EQ(list->list_data->front().second, poemserver::RankService::kTopEntries + 19);
    EXPECT_EQ(list->score_value, 0);
    // The own place is counted over all totals, not just the listed ones: everyone else beats p0's
    // 0. With a limit of 50 that gives 69, although the list ends at place 49.
    EXPECT_EQ(list->my_rank, poemserver::RankService::kTopEntries + 19);
}

TEST(PoemServerStore, FileStoreOutlivesTheProcess) {
    // The process id in the name keeps test processes running at the same time off each other's
    // file.
    auto path =
        std::filesystem::temp_directory_path() / ("poemserver_store_" + std::to_string(::getpid()) + ".db");
    // A file left behind under the same name could already hold dev-1 and fail the first check.
    std::filesystem::remove(path);
    poemserver::ServerOptions options;
    options.dbPath = path.string();
    {
        // Each block destroys its server before the next one opens the file, so the data can only
        // pass through the disk.
        poemserver::PoemServer first(options);
        first.Bind();
        first.RunOnServer([&] { ASSERT_FALSE(first.Backend().FindUser("dev-1")); });
    }
    {
        poemserver::PoemServer writer(options);
        writer.Start();
        eng::Engine engine(std::make_unique<eng::ManualClock>());
        GameNet::SetBaseAddressOverride(writer.BaseUrl());
        auto put = AwaitResult(engine, GameNet::Inst()->PutUserInfo(NetUserInfo("dev-1", "白居易", "zh")));
        // Cleared before the assertion, because a failure returns from the test and would leave
        // later tests pointed at this server.
        GameNet::SetBaseAddressOverride(std::nullopt);
        ASSERT_TRUE(put && put->IsOk());
    }
    poemserver::PoemServer reader(options);
    reader.Bind();
    auto user = reader.Backend().FindUser("dev-1");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->name, "白居易");
    std::filesystem::remove(path);
    // SQLite keeps these side files next to a database in write-ahead mode. Removing a path that
    // does not exist is no error here.
    std::filesystem::remove(path.string() + "-wal");
    std::filesystem::remove(path.string() + "-shm");
}

TEST(PoemServerOptions, ParsesPortDbAndHost) {
    std::string error;
    auto options =
        poemserver::ServerOptions::Parse({"--port", "18480", "--db", "x.db", "--host", "127.0.0.1"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->port, 18480);
    EXPECT_EQ(options->dbPath, "x.db");
    EXPECT_EQ(options->host, "127.0.0.1");
    auto defaults = poemserver::ServerOptions::Parse({}, error);
    ASSERT_TRUE(defaults);
    // Port 0 lets the system choose a free port.
    EXPECT_EQ(defaults->port, 0);
    EXPECT_EQ(defaults->host, "127.0.0.1");
    EXPECT_EQ(defaults->maxConnections, 0u) << "the cap comes from the open-file limit";
    auto capped = poemserver::ServerOptions::Parse({"--max-connections", "16"}, error);
    ASSERT_TRUE(capped) << error;
    EXPECT_EQ(capped->maxConnections, 16u);
    // The cases cover a missing value, a port above 65535, trailing characters after a number, a
    // host that is no address, an empty path, and an unknown flag. An explicit cap of 0 is refused
    // too, so a parsed 0 can only be the default.
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{{"--port"},
                                                                              {"--port", "70000"},
                                                                              {"--port", "12x"},
                                                                              {"--host", "not-an-address"},
                                                                              {"--db", ""},
                                                                              {"--max-connections", "0"},
                                                                              {"--max-connections", "-3"},
                                                                              {"--verbose"}}) {
        EXPECT_FALSE(poemserver::ServerOptions::Parse(bad, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

/// The executable as `./run server` starts it: prints its port, serves, stops on SIGTERM.
TEST(PoemServerProcess, ServesAsAChildProcessOnAnEphemeralPort) {
    std::string exe = std::string(POEM_BINARY_DIR) + "/server/poemserver";
    ASSERT_TRUE(std::filesystem::exists(exe)) << exe;
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child's standard output becomes the pipe. The last call is reached only if the exec
    // fails, and it leaves at once so that the child does not carry on as a second copy of the
    // test run.
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(exe.c_str(), exe.c_str(), "--port", "0", "--db", ":memory:", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    FILE* stream = ::fdopen(out[0], "r");
    char line[256] = {};
    // Blocks until the server prints a line. Since the parent closed its own write end, a child
    // that dies early gives end of file instead of a hang.
    bool got = std::fgets(line, sizeof line, stream) != nullptr;
    std::string text = got ? line : "";
    auto colon = text.rfind(':');
    int port = colon == std::string::npos ? 0 : std::atoi(text.c_str() + colon + 1);
    // Not an assertion that returns, so a child that printed no port is still stopped and reaped
    // below.
    EXPECT_GT(port, 0) << text;
    if (port > 0) {
        eng::Engine engine(std::make_unique<eng::ManualClock>());
        GameNet::SetBaseAddressOverride("http://127.0.0.1:" + std::to_string(port));
        GameNet::SetLangSource([] { return std::string("zh"); });
        auto info = AwaitResult(engine, GameNet::Inst()->GetServerInfo());
        GameNet::SetBaseAddressOverride(std::nullopt);
        GameNet::SetLangSource(nullptr);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->rank_server, "http://127.0.0.1:" + std::to_string(port));
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Closed only after the child has ended, so anything it prints while stopping does not hit a
    // broken pipe.
    std::fclose(stream);
    // A child killed by the signal itself would not count as exited. Passing means the server
    // handled SIGTERM and returned 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace

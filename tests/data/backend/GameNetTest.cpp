/*
 * Drives GameNet over real HTTP to a loopback server and checks the requests it sends, the values
 * it yields and the lines it logs. The first fixture hands in the addresses, device id and
 * language through static members; a test then picks the reply with Answer and waits for the task
 * with Await. The second fixture tests the choice of the base address itself, so it writes
 * resource files and sets the environment instead. Both clear their overrides in TearDown, because
 * static state lasts longer than one test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "data/backend/GameNet.h"
#include "data/backend/ServerUrls.h"
#include "engine/core/Platform.h"
#include "engine/core/Resources.h"
#include "framework/core/AppConfig.h"
#include "framework/core/BuildSettings.h"
#include "support/AwaitTask.h"
#include "support/EngineFixture.h"
#include "support/ScriptedHttpServer.h"

namespace {

// Start of the line logged for a failed call. Counting it tells a failure from a result that is
// rightly empty.
constexpr const char* kFailed = "Internal PutRequest Failed!: ";

/// GameNet against a scripted loopback server.
class GameNetTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Set before the first GameNet::Inst(), since GameNet reads its address when it is
        // created.
        GameNet::SetBaseAddressOverride(server.BaseUrl());
        GameNet::SetUidSource([] { return std::string("dev-1"); });
        GameNet::SetLangSource([] { return std::string("zh"); });
        ServerUrls::Rank = server.BaseUrl() + "/rank";
        // Creating GameNet switches this static default off, so it is switched on again for each
        // test; CreationSwitchesKeepAliveOff needs it on at the start.
        eng::HttpClient::SetDefaultKeepAlive(true);
    }
    void TearDown() override {
        // Left in place, these would point later tests at a server that ends with this fixture.
        GameNet::SetBaseAddressOverride(std::nullopt);
        GameNet::SetUidSource(nullptr);
        GameNet::SetLangSource(nullptr);
        ServerUrls::Rank.clear();
        EngineFixture::TearDown();
    }
    void Answer(unsigned status, std::string body) {
        // Captures by value, because the handler runs after Answer has returned and its parameters
        // are gone.
        server.SetHandler([=](const auto&) { return ScriptedHttpServer::Response{status, body}; });
    }
    template <class T>
    T Await(const eng::Task<T>& task) {
        return AwaitResult(engine(), task);
    }
    int Count(std::string_view text) const {
        int n = 0;
        // The comparison adds 0 or 1, so a record that holds the text twice still counts once.
        for (const auto& r : log.Records()) n += r.text.find(text) != std::string::npos;
        return n;
    }

    ScriptedHttpServer server;
};

TEST_F(GameNetTest, EveryOperationUsesItsMethodAddressAndBody) {
    // An empty JSON object is a fitting reply to every operation called here, which the failure
    // count of 0 at the end confirms.
    Answer(200, "{}");
    auto* net = GameNet::Inst();
    Await(net->GetServerInfo());
    Await(net->GetUserInfo());
    Await(net->PutUserInfo(NetUserInfo("dev-1", "杜甫", "zh")));
    Await(net->PutLevelInfo(NetLevelInfo(12, 30)));
    Await(net->GetMatchPlayInfo());
    Await(net->PutMatchPlayInfo(NetMatchPlayInfo("dev-1", 2, 1010, 20, 7)));
    Await(net->GetRankPlayInfo());
    Await(net->PutRankPlayInfo(NetRankPlayInfo("dev-1", 800)));
    Await(net->GetRestoreInfo());
    Await(net->GetItemsInfo());
    Await(net->PutItemsInfo(NetItemsInfo("dev-1", 5, 2, 1)));
    Await(net->PostRankPlayEndInfo(NetRankPlayEndReqInfo{{}, "dev-1_杜甫", 800}));
    Await(net->PostReqRankList(NetRankListReqInfo{{}, "dev-1_杜甫", 2}));

    struct Expected {
        const char* method;
        const char* target;
        const char* body;
    };
    // Rows stand in the order of the calls above, since they are compared by index; awaiting each
    // call before the next keeps that order at the server. Both Post operations go out as PUT, to
    // the rank address with the language at the end. NetLevelInfo(12, 30) is given no device id,
    // so "dev-1" comes from the uid source and the record's id becomes "dev-1_12".
    const Expected expected[] = {
        {"GET", "/serverinfo/lumaverse/zh", ""},
        {"GET", "/user/dev-1", ""},
        {"PUT", "/user", R"({"id":"dev-1","name":"杜甫","lang":"zh"})"},
        {"PUT", "/levelinfo", R"({"id":"dev-1_12","userid":"dev-1","level":12,"useseconds":30})"},
        {"GET", "/matchplayinfo/dev-1", ""},
        {"PUT", "/matchplayinfo",
         R"({"id":"dev-1","level":2,"eloscore":1010,"total_poem_play":20,"correct_poem_play":7})"},
        {"GET", "/rankplayinfo/dev-1", ""},
        {"PUT", "/rankplayinfo", R"({"id":"dev-1","maxscore":800})"},
        {"GET", "/restoredata/dev-1", ""},
        {"GET", "/items/dev-1", ""},
        {"PUT", "/items", R"({"id":"dev-1","item_power":5,"item_refresh":2,"item_life":1})"},
        {"PUT", "/rank/rankplayend/zh", R"({"id":"dev-1_杜甫","max_score":800})"},
        {"PUT", "/rank/ranklist/zh", R"({"id":"dev-1_杜甫","list_type":2})"},
    };
    auto requests = server.Requests();
    // Stops the test on a wrong count, as the loop below indexes the table by request.
    ASSERT_EQ(requests.size(), std::size(expected));
    for (size_t i = 0; i < requests.size(); ++i) {
        const auto& r = requests[i];
        EXPECT_EQ(r.method, expected[i].method) << i;
        EXPECT_EQ(r.target, expected[i].target) << i;
        EXPECT_EQ(r.body, expected[i].body) << i;
        if (r.method == "PUT") {
            EXPECT_EQ(r.headers.at("content-type"), "application/json") << i;
        }
        EXPECT_TRUE(log.Contains("URL: " + server.BaseUrl() + expected[i].target)) << i;
    }
    EXPECT_EQ(Count(kFailed), 0);
}

TEST_F(GameNetTest, FailureStatusesYieldNothing) {
    for (unsigned status : {404u, 500u, 302u}) {
        // The body would read as a valid user, so only the status can make the result empty. A
        // redirect counts as a failure too.
        Answer(status, R"({"id":"dev-1","name":"known"})");
        // Cleared in each round, so the count of 1 belongs to this status alone.
        log.Clear();
        auto user = Await(GameNet::Inst()->GetUserInfo());
        EXPECT_FALSE(user) << status;
        EXPECT_EQ(Count(kFailed), 1) << status;
        EXPECT_TRUE(log.Contains(std::to_string(status))) << status;
    }
}

TEST_F(GameNetTest, UrlIsLoggedBeforeTheRequestAlsoWhenItFails) {
    unsigned short closed;
    {
        // The server lives only inside this block. Its port was free to use a moment ago and has
        // no listener afterwards, so the connection fails.
        ScriptedHttpServer gone;
        closed = gone.Port();
    }
    GameNet::SetBaseAddressOverride("http://127.0.0.1:" + std::to_string(closed));
    auto task = GameNet::Inst()->GetServerInfo();
    std::string url = "URL: http://127.0.0.1:" + std::to_string(closed) + "/serverinfo/lumaverse/zh";
    EXPECT_TRUE(log.Contains(url));  // written when the call starts
    EXPECT_FALSE(Await(task));
    // The URL line was already found above, so only the failure's position needs a check before
    // the two are compared.
    int urlAt = log.IndexOf(url), failedAt = log.IndexOf(kFailed);
    ASSERT_GE(failedAt, 0);
    EXPECT_LT(urlAt, failedAt);
}

TEST_F(GameNetTest, NullBodyYieldsNothingWithoutFailure) {
    // JSON null is a readable reply that holds no record: the result is empty as after a failure,
    // but no failure line is logged.
    Answer(200, "null");
    EXPECT_FALSE(Await(GameNet::Inst()->GetUserInfo()));
    EXPECT_FALSE(Await(GameNet::Inst()->PutItemsInfo(NetItemsInfo("dev-1", 1, 1, 1))));
    EXPECT_EQ(Count(kFailed), 0);
}

TEST_F(GameNetTest, MissingKeysLeaveFieldsEmpty) {
    Answer(200, R"({"id":"dev-1","extra":"ignored"})");
    auto user = Await(GameNet::Inst()->GetUserInfo());
    ASSERT_TRUE(user);
    EXPECT_EQ(user->id, "dev-1");
    EXPECT_EQ(user->name, "");
    EXPECT_FALSE(user->IsOk());  // a device the back end does not know by name: a new player

    // Absent groups stay empty, while a group that is present gets 0 for a number it lacks, as
    // item_power shows.
    Answer(200, R"({"items_info":{"id":"dev-1","item_life":2}})");
    auto restore = Await(GameNet::Inst()->GetRestoreInfo());
    ASSERT_TRUE(restore && restore->items_info);
    EXPECT_EQ(restore->items_info->item_life, 2);
    EXPECT_EQ(restore->items_info->item_power, 0);
    EXPECT_FALSE(restore->match_play_info);
    EXPECT_FALSE(restore->rank_play_info);
    EXPECT_EQ(Count(kFailed), 0);
}

TEST_F(GameNetTest, RepliesThatDoNotFitFail) {
    // Each body comes with status 200, so the failure lies in reading it: text that is not JSON,
    // an empty body, a number as id, an array in place of the object, and an array as name.
    for (const char* body :
         {"<html>busy</html>", "", R"({"id":7})", R"([{"id":"dev-1"}])", R"({"name":["x"]})"}) {
        Answer(200, body);
        log.Clear();
        EXPECT_FALSE(Await(GameNet::Inst()->GetUserInfo())) << body;
        EXPECT_EQ(Count(kFailed), 1) << body;
    }
}

TEST_F(GameNetTest, UnwritableBodyFailsBeforeSending) {
    // This reply would give a result if the request were sent, so an empty result means that the
    // call stopped earlier.
    Answer(200, R"({"code":"ok"})");
    // The byte C3 opens a two-byte UTF-8 sequence and stands alone here, so the name is not valid
    // UTF-8 and cannot be written as JSON. The URL line is logged all the same, but nothing
    // reaches the server.
    auto result = Await(GameNet::Inst()->PutUserInfo(NetUserInfo("dev-1", std::string("\xc3", 1), "zh")));
    EXPECT_FALSE(result);
    EXPECT_EQ(Count(kFailed), 1);
    EXPECT_TRUE(log.Contains("URL: "));
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(GameNetTest, RankServiceUnknownYieldsNothing) {
    // With no rank address the URL is the bare path, "/rankplayend/zh". Both calls fail on it, and
    // the base address is not used in its place.
    ServerUrls::Rank.clear();
    EXPECT_FALSE(Await(GameNet::Inst()->PostRankPlayEndInfo(NetRankPlayEndReqInfo{{}, "dev-1_n", 1})));
    EXPECT_FALSE(Await(GameNet::Inst()->PostReqRankList(NetRankListReqInfo{{}, "dev-1_n", 1})));
    EXPECT_EQ(Count(kFailed), 2);
    EXPECT_TRUE(log.Contains("URL: /rankplayend/zh"));
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(GameNetTest, CreationSwitchesKeepAliveOff) {
    ASSERT_TRUE(eng::HttpClient::DefaultKeepAlive());
    // Called only for its effect: the first call in a test creates GameNet, and that changes the
    // default.
    GameNet::Inst();
    EXPECT_FALSE(eng::HttpClient::DefaultKeepAlive());
    Answer(200, "{}");
    for (int i = 0; i < 3; ++i) Await(GameNet::Inst()->GetItemsInfo());
    // Three requests over three connections, so none was reused.
    EXPECT_EQ(server.Connections(), 3);
}

TEST_F(GameNetTest, OverlappingCallsCompleteIndependently) {
    // Atomic because the handler reads it on a server thread while the test's thread sets it.
    std::atomic<bool> release{false};
    server.SetHandler([&](const ScriptedHttpServer::Request& r) {
        if (r.target != "/items/dev-1")
            return ScriptedHttpServer::Response{200, R"({"id":"dev-1","maxscore":4})"};
        // The items reply waits until the test has seen the rank reply arrive.
        for (int i = 0; i < 1000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return ScriptedHttpServer::Response{200, R"({"id":"dev-1","item_power":9})"};
    });
    // The items call starts first and ends last. If calls were completed in the order they began,
    // the wait for the rank reply would not end before the items reply.
    auto items = GameNet::Inst()->GetItemsInfo();
    auto rank = GameNet::Inst()->GetRankPlayInfo();
    EXPECT_EQ(Await(rank)->maxscore, 4);
    // Proves the overlap: the rank reply is in while the items call is still open.
    EXPECT_FALSE(items.IsDone());
    release = true;
    EXPECT_EQ(Await(items)->item_power, 9);
}

/// Where the base address comes from: setter, environment, local-play resource, the build's setting.
class GameNetAddressTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        previousRoot_ = eng::Resources::AssetRoot();
        // The process id in the name keeps test runs side by side out of each other's folder.
        dir_ = std::filesystem::temp_directory_path() / ("poem_gamenet_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "Resources");
        eng::Resources::SetAssetRoot(dir_);
        ::unsetenv(GameNet::kAddressEnv);
        BuildSettings::Reset();
    }
    void TearDown() override {
        // The old root comes back before the folder is removed, so the resource lookup is not left
        // on a deleted path.
        eng::Resources::SetAssetRoot(previousRoot_);
        GameNet::SetBaseAddressOverride(std::nullopt);
        ::unsetenv(GameNet::kAddressEnv);
        BuildSettings::Reset();
        std::filesystem::remove_all(dir_);
        EngineFixture::TearDown();
    }
    void Write(const char* name, const std::string& text) {
        auto path = dir_ / "Resources" / (std::string(name) + ".json");
        // Removing first makes an empty text mean that there is no such file.
        std::filesystem::remove(path);
        if (!text.empty()) std::ofstream(path) << text;
    }
    std::string Fresh() {
        // A new engine gives a new GameNet, which reads the address again.
        BuildSettings::Reset();
        // Destroyed before the next one is built; a plain assignment would construct the second
        // engine while the first still lives.
        engine_.reset();
        engine_ = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
        return GameNet::Inst()->baseAwsGateway();
    }
    std::filesystem::path dir_, previousRoot_;
};

TEST_F(GameNetAddressTest, EachSourceOverridesTheNext) {
    // Sources are added from the weakest to the strongest and none is taken away, so each new
    // result shows that the latest one wins. A slash at the end is cut: ".../prod/" becomes
    // ".../prod".
    Write("BuildSettings", R"({"BackendBaseUrl":"https://backend.example.test/prod/"})");
    EXPECT_EQ(Fresh(), "https://backend.example.test/prod");
    Write(GameNet::kLocalResource, R"({"baseAwsGateway":"http://127.0.0.1:18480/"})");
    EXPECT_EQ(Fresh(), "http://127.0.0.1:18480");
    ::setenv(GameNet::kAddressEnv, "http://127.0.0.1:9/", 1);
    EXPECT_EQ(Fresh(), "http://127.0.0.1:9");
    GameNet::SetBaseAddressOverride("http://127.0.0.1:10");
    EXPECT_EQ(Fresh(), "http://127.0.0.1:10");
}

TEST_F(GameNetAddressTest, DamagedLocalResourceFallsBackToTheBuildAndSaysSo) {
    Write("BuildSettings", R"({"BackendBaseUrl":"https://backend.example.test"})");
    // Broken JSON, a missing key, a number as address and an empty address are all treated as
    // damage. Each logs an error that names the resource.
    for (const char* text :
         {"{broken", R"({"other":1})", R"({"baseAwsGateway":5})", R"({"baseAwsGateway":""})"}) {
        Write(GameNet::kLocalResource, text);
        log.Clear();
        EXPECT_EQ(Fresh(), "https://backend.example.test") << text;
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, GameNet::kLocalResource)) << text;
    }
}

TEST_F(GameNetAddressTest, NoAddressAnywhereIsLoggedAndRequestsFail) {
    // No resource file is written here and SetUp has cleared the environment, so every source
    // comes up empty.
    EXPECT_EQ(Fresh(), "");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "No back-end address"));
    // This fixture sets no language source, so the test brings its own and takes it away again.
    GameNet::SetLangSource([] { return std::string("zh"); });
    EXPECT_FALSE(AwaitResult(engine(), GameNet::Inst()->GetServerInfo()));
    GameNet::SetLangSource(nullptr);
    EXPECT_TRUE(log.Contains("Internal PutRequest Failed!: "));
}

TEST(GameNetShippedAddress, LocalPlayPointsAtTheStandInAndTheBuildKeepsItsOwn) {
    auto dir = std::filesystem::path(POEM_ASSET_DIR) / "Resources";
    auto local = eng::Resources::ReadFile(dir / "LocalBackend.json");
    ASSERT_TRUE(local);
    EXPECT_NE(local->find("\"http://127.0.0.1:18480\""), std::string::npos);
    auto build = eng::Resources::ReadFile(dir / "BuildSettings.json");
    ASSERT_TRUE(build);
    // Searches the raw text and not parsed JSON, so the single space after the colon matters:
    // reformatting the file would fail this test.
    EXPECT_NE(build->find("\"BackendBaseUrl\": \"https://"), std::string::npos);
}

TEST(GameNetDefaults, LanguageComesFromTheBuildConfiguration) {
    // AppConfig is reset after each platform change, so the language is worked out for the
    // platform just set. The test ends with Android as the current platform.
    eng::Platform::SetCurrent(eng::RuntimePlatform::WindowsEditor);
    AppConfig::Reset();
    EXPECT_EQ(GameNet::Lang(), "zh");
    eng::Platform::SetCurrent(eng::RuntimePlatform::Android);
    AppConfig::Reset();
}

}  // namespace

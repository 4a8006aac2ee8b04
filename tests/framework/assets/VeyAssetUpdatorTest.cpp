/*
 * Tests the asset update in two halves: the updator's own logic against a scripted service, and
 * the real remote service against a local server. In the first half a test fills in catalogues and
 * sizes, starts the updator, lets frames pass until a download is requested, and then changes the
 * shared download handle to play progress, success or failure. In the second half files are served
 * from a temporary folder and fetched into the cache, with checks on hashes, symbolic links and
 * the thread that reads the catalogue. The last tests pass JSON text directly to the catalogue
 * parser.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <thread>

#include "engine/assets/Assets.h"
#include "engine/ui/Image.h"
#include "framework/assets/VeyAssetUpdateUI.h"
#include "framework/assets/VeyAssetUpdator.h"
#include "server/PoemServer.h"
#include "support/AwaitTask.h"
#include "support/EngineFixture.h"
#include "support/LogOrder.h"
#include "support/ScriptedHttpServer.h"
#include "support/TempDir.h"

namespace {

/// An asset service whose catalogues, sizes and downloads the test scripts.
class ScriptedAssets : public eng::RemoteAssets {
public:
    std::vector<eng::RemoteAssetCatalog> catalogs;
    std::map<std::string, int64_t> sizes;
    std::map<std::string, std::shared_ptr<eng::RemoteAssetDownload>> downloads;
    std::vector<std::string> sizeAsked, downloaded;

    eng::Task<void> InitializeAsync() override { return eng::CompletedTask(); }
    const std::vector<eng::RemoteAssetCatalog>& Catalogs() const override { return catalogs; }
    eng::Task<int64_t> GetDownloadSizeAsync(std::string key) override {
        sizeAsked.push_back(key);
        // A key without a scripted size gets 0 here, which the updator takes as nothing to
        // download.
        return eng::FromResult(sizes[key]);
    }
    std::shared_ptr<eng::RemoteAssetDownload> DownloadDependenciesAsync(std::string key) override {
        downloaded.push_back(key);
        // The handle stays in the map and is shared with the updator, so a test can change its
        // status or bytes later and the updator sees it. Asking again for the same key returns the
        // same handle unless the test has cleared the map.
        auto& d = downloads[key];
        if (!d) d = std::make_shared<eng::RemoteAssetDownload>();
        d->totalBytes = sizes[key];
        return d;
    }
    void Catalog(std::vector<std::string> keys) {
        eng::RemoteAssetCatalog c;
        c.keys = std::move(keys);
        catalogs.push_back(c);
    }
};

// Points the updator at the scripted service. A test calls UpdateAssets, runs frames until the
// updator waits on a download, settles that download through its handle, and then steps RunTask to
// the end.
class VeyAssetUpdatorTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        updator = VeyAssetUpdator::Inst();
        // This is the address of a fixture member, so it has to be set anew for each test.
        updator->service = &assets;
    }
    /// A progress view in the scene, with or without its bar.
    eng::Image* AddView(bool withImage) {
        auto* obj = eng::GameObject::New("UpdateView");
        auto* image = obj->AddComponent<eng::Image>();
        // A start value other than 0 and 1 lets a test tell an untouched bar from an empty or a
        // full one.
        image->fillAmount = 0.25f;
        auto* view = obj->AddComponent<VeyAssetUpdateUI>();
        // Without the assignment the view has no bar to drive, but the image is still returned so
        // that a test can see it stay unchanged.
        if (withImage) view->mProgressImage = image;
        return image;
    }

    ScriptedAssets assets;
    VeyAssetUpdator* updator = nullptr;
    int done = 0;
};

TEST_F(VeyAssetUpdatorTest, NothingToDownloadCompletesAtOnce) {
    eng::Image* bar = AddView(true);
    // Neither key has a scripted size, so both measure 0 and the run ends without asking for a
    // download.
    assets.Catalog({"Heads", "Sounds"});
    updator->UpdateAssets([&] { ++done; });
    ASSERT_TRUE(StepUntilDone(engine(), updator->RunTask()));
    EXPECT_EQ(done, 1);
    // Each key of the catalogue in its order, then the end.
    const std::vector<std::string> lines = {"Key: Heads  downloadSize: 0", "Key: Sounds  downloadSize: 0",
                                            "Update Complete"};
    EXPECT_EQ(LinesAmong(log, lines), lines);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
    EXPECT_TRUE(assets.downloaded.empty());
}

TEST_F(VeyAssetUpdatorTest, ProgressCountsFinishedKeysAndTheShareOfTheCurrentOne) {
    eng::Image* bar = AddView(true);
    // "Empty" has no size and adds nothing to the total of 400, and it is passed over when the
    // downloads start.
    assets.Catalog({"A", "Empty", "B"});
    assets.sizes = {{"A", 100}, {"B", 300}};
    updator->UpdateAssets([&] { ++done; });
    RunFor(0.4);
    ASSERT_EQ(assets.downloaded, std::vector<std::string>{"A"});
    // The bar has moved from its initial 0.25 to 0, since A is under way with no bytes done.
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.0f);
    assets.downloads["A"]->status = eng::RemoteAssetDownload::Status::Succeeded;
    Frames(2);
    // B is requested only after A has succeeded: downloads run one at a time, in catalogue order.
    ASSERT_EQ(assets.downloaded, (std::vector<std::string>{"A", "B"}));
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.25f);  // 100 of 400
    auto& b = assets.downloads["B"];
    // Half of B's 300 bytes count as 150, which with the finished 100 of A makes 250 of 400, or
    // 0.625.
    b->doneBytes = 150;
    Frames(2);
    EXPECT_FLOAT_EQ(bar->fillAmount, 250.0f / 400.0f);  // 100 + 0.5 x 300
    b->status = eng::RemoteAssetDownload::Status::Succeeded;
    ASSERT_TRUE(StepUntilDone(engine(), updator->RunTask()));
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(VeyAssetUpdatorTest, AFailedDownloadEndsTheRunAndARetryMeasuresAgain) {
    assets.Catalog({"A", "B"});
    assets.sizes = {{"A", 10}, {"B", 20}};
    updator->UpdateAssets([&] { ++done; });
    RunFor(0.4);
    assets.downloads["A"]->status = eng::RemoteAssetDownload::Status::Failed;
    ASSERT_TRUE(StepUntilDone(engine(), updator->RunTask()));
    EXPECT_TRUE(log.Contains("Download Faild"));
    EXPECT_EQ(done, 0);
    // B is never requested, because the first failure stops the run, and the completion callback
    // is not called either.
    EXPECT_EQ(assets.downloaded, std::vector<std::string>{"A"});

    assets.sizes["A"] = 0;  // it came through meanwhile
    // Dropping the old handles matters: a kept one would hand the Failed status of the first run
    // to the retry.
    assets.downloads.clear();
    assets.sizeAsked.clear();
    updator->TryUpdate();
    RunFor(0.4);
    // Both keys are measured again, including A, so the retry does not rely on the sizes of the
    // failed run.
    EXPECT_EQ(assets.sizeAsked, (std::vector<std::string>{"A", "B"}));
    assets.downloads["B"]->status = eng::RemoteAssetDownload::Status::Succeeded;
    ASSERT_TRUE(StepUntilDone(engine(), updator->RunTask()));
    EXPECT_EQ(done, 1) << "the stored callback";
}

TEST_F(VeyAssetUpdatorTest, AKeyInTwoCataloguesIsMeasuredAndFetchedOnce) {
    assets.Catalog({"Shared", "A"});
    assets.Catalog({"Shared"});
    assets.sizes = {{"Shared", 5}};
    // A null callback is allowed; the end of the run is then seen in the log line alone.
    updator->UpdateAssets(nullptr);
    RunFor(0.4);
    assets.downloads["Shared"]->status = eng::RemoteAssetDownload::Status::Succeeded;
    ASSERT_TRUE(StepUntilDone(engine(), updator->RunTask()));
    // Keys keep the order in which they first appear, and the second "Shared" is dropped before
    // measuring.
    EXPECT_EQ(assets.sizeAsked, (std::vector<std::string>{"Shared", "A"}));
    EXPECT_EQ(assets.downloaded, std::vector<std::string>{"Shared"});
    EXPECT_TRUE(log.Contains("Update Complete"));
}

TEST_F(VeyAssetUpdatorTest, AViewWithoutItsBarIgnoresProgress) {
    eng::Image* bar = AddView(false);
    assets.Catalog({"A"});
    updator->UpdateAssets([&] { ++done; });
    ASSERT_TRUE(StepUntilDone(engine(), updator->RunTask()));
    // Still the start value from AddView, while the run itself completes as usual.
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.25f);
    EXPECT_EQ(done, 1);
}

/// The real service against the stand-in serving a folder of assets.
class RemoteAssetsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // These lengths are the numbers the tests expect: 100 + 300 = 400 bytes for Heads and 3
        // for Music.
        Write("Heads/a.txt", std::string(100, 'a'));
        Write("Heads/b.txt", std::string(300, 'b'));
        Write("Music/c.txt", "ccc");
        poemserver::ServerOptions options;
        options.assetsDir = folder.Path().string();
        server = std::make_unique<poemserver::PoemServer>(options);
        server->Start();
        remote.SetCatalogUrls({server->BaseUrl() + "/assets/catalog.json"});
    }
    void TearDown() override {
        // Members outlive TearDown, so the server is dropped by hand to be gone before the engine
        // is torn down.
        server.reset();
        EngineFixture::TearDown();
    }
    void Write(const std::string& rel, const std::string& content) {
        // The folder has to exist first, since an output stream creates a file but not its
        // directories. Binary mode keeps the byte counts exact on every platform.
        std::filesystem::create_directories((folder.Path() / rel).parent_path());
        std::ofstream(folder.Path() / rel, std::ios::binary) << content;
    }

    TempDir folder{"remote-assets"};
    std::unique_ptr<poemserver::PoemServer> server;
    eng::RemoteAssets remote;
};

TEST_F(RemoteAssetsTest, DownloadsIntoTheCacheWhereTheLoaderFindsThem) {
    ASSERT_TRUE(StepUntilDone(engine(), remote.InitializeAsync()));
    ASSERT_EQ(remote.Catalogs().size(), 1u);
    EXPECT_EQ(remote.Catalogs()[0].keys, (std::vector<std::string>{"Heads", "Music"}));
    EXPECT_EQ(AwaitResult(engine(), remote.GetDownloadSizeAsync("Heads")), 400);
    // An unknown key measures 0 and is not an error.
    EXPECT_EQ(AwaitResult(engine(), remote.GetDownloadSizeAsync("Nope")), 0);

    auto d = remote.DownloadDependenciesAsync("Heads");
    EXPECT_EQ(d->totalBytes, 400);
    // The download is polled through its handle while frames run; the deadline makes a stuck
    // download fail the test instead of hanging it.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!d->IsDone() && std::chrono::steady_clock::now() < until) Frames(1);
    ASSERT_EQ(d->GetStatus(), eng::RemoteAssetDownload::Status::Succeeded) << d->Error();
    EXPECT_FLOAT_EQ(d->PercentComplete(), 1.0f);
    EXPECT_EQ(AwaitResult(engine(), remote.GetDownloadSizeAsync("Heads")), 0);
    // The loader is given the path without the extension and returns the content of Heads/b.txt.
    EXPECT_EQ(eng::Assets::LoadTextNow("Heads/b"), std::string(300, 'b'));

    // A damaged cached copy counts as missing again.
    std::ofstream(eng::RemoteAssets::CacheRoot() / "Heads/a.txt", std::ios::binary) << std::string(100, 'x');
    // The damaged file has kept its length of 100, so a check of sizes alone would miss it. Only
    // a.txt is counted again, as the 300 bytes of b.txt are still intact.
    EXPECT_EQ(AwaitResult(engine(), remote.GetDownloadSizeAsync("Heads")), 100);
}

TEST_F(RemoteAssetsTest, AFileThatDoesNotMatchItsHashFailsAndLeavesNothing) {
    // A catalogue whose hash does not match what its server sends.
    ScriptedHttpServer cdn([](const ScriptedHttpServer::Request& r) -> ScriptedHttpServer::Response {
        if (r.target == "/cat.json")
            return {200, R"({"keys":[{"key":"K","files":["K/f.bin"]}],"files":[{"path":"K/f.bin","size":3,)"
                         R"("sha256":"0000000000000000000000000000000000000000000000000000000000000000"}]})"};
        // The body has the 3 bytes the catalogue declares, so the size agrees and it is the hash
        // that refuses the file.
        return {200, "abc"};
    });
    // This replaces the address given in SetUp. One good and one missing catalogue show that a
    // failed fetch does not spoil the other.
    remote.SetCatalogUrls({cdn.BaseUrl() + "/cat.json", server->BaseUrl() + "/assets/missing.json"});
    ASSERT_TRUE(StepUntilDone(engine(), remote.InitializeAsync()));
    ASSERT_EQ(remote.Catalogs().size(), 1u) << "an unreadable catalogue is left out";
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "missing.json cannot be fetched"));
    auto d = remote.DownloadDependenciesAsync("K");
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!d->IsDone() && std::chrono::steady_clock::now() < until) Frames(1);
    EXPECT_EQ(d->GetStatus(), eng::RemoteAssetDownload::Status::Failed);
    EXPECT_NE(d->Error().find("does not match its hash"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(eng::RemoteAssets::CacheRoot() / "K/f.bin"));
}

TEST_F(RemoteAssetsTest, ASymbolicLinkInTheCacheIsNeverFollowed) {
    TempDir outside("outside-the-cache");
    // The outside files have the same content as the served ones. If the link were followed they
    // would pass as valid copies, and Heads would measure 0 instead of 400.
    std::ofstream(outside.Path() / "a.txt", std::ios::binary) << std::string(100, 'a');
    std::ofstream(outside.Path() / "b.txt", std::ios::binary) << std::string(300, 'b');
    ASSERT_TRUE(StepUntilDone(engine(), remote.InitializeAsync()));
    // Music is a real folder here, so that only the file in it is a link; the call also creates
    // the cache root that the next link needs.
    std::filesystem::create_directories(eng::RemoteAssets::CacheRoot() / "Music");
    // A folder of the cache that is a link elsewhere, and a file that is one.
    std::filesystem::create_directory_symlink(outside.Path(), eng::RemoteAssets::CacheRoot() / "Heads");
    std::ofstream(outside.Path() / "c.txt", std::ios::binary) << "ccc";
    std::filesystem::create_symlink(outside.Path() / "c.txt", eng::RemoteAssets::CacheRoot() / "Music/c.txt");
    EXPECT_EQ(AwaitResult(engine(), remote.GetDownloadSizeAsync("Heads")), 400)
        << "a link is not a cached copy";
    EXPECT_EQ(AwaitResult(engine(), remote.GetDownloadSizeAsync("Music")), 3);

    // With the targets gone, a download that wrote through the linked folder would show up as
    // files reappearing there.
    std::filesystem::remove(outside.Path() / "a.txt");
    std::filesystem::remove(outside.Path() / "b.txt");
    auto d = remote.DownloadDependenciesAsync("Heads");
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!d->IsDone() && std::chrono::steady_clock::now() < until) Frames(1);
    // A linked folder makes the download fail, whereas a linked file, as tested below, is
    // replaced.
    EXPECT_EQ(d->GetStatus(), eng::RemoteAssetDownload::Status::Failed);
    EXPECT_NE(d->Error().find("symbolic link"), std::string::npos) << d->Error();
    EXPECT_FALSE(std::filesystem::exists(outside.Path() / "a.txt")) << "written through the link";
    EXPECT_FALSE(std::filesystem::exists(outside.Path() / "b.txt"));

    // A cached file that is a link gives way to a real copy; what it pointed at is left alone.
    auto music = remote.DownloadDependenciesAsync("Music");
    until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!music->IsDone() && std::chrono::steady_clock::now() < until) Frames(1);
    ASSERT_EQ(music->GetStatus(), eng::RemoteAssetDownload::Status::Succeeded) << music->Error();
    EXPECT_FALSE(std::filesystem::is_symlink(eng::RemoteAssets::CacheRoot() / "Music/c.txt"));
    // The real copy now counts as cached, which the link with the same bytes did not.
    EXPECT_EQ(AwaitResult(engine(), remote.GetDownloadSizeAsync("Music")), 0);
}

TEST_F(RemoteAssetsTest, CataloguesAreReadOffTheFrame) {
    std::thread::id readOn;
    eng::RemoteAssets::SetCatalogReadHookForTesting([&] { readOn = std::this_thread::get_id(); });
    ASSERT_TRUE(StepUntilDone(engine(), remote.InitializeAsync()));
    // The hook is static and refers to the local readOn, so it must be cleared before this test
    // returns.
    eng::RemoteAssets::SetCatalogReadHookForTesting({});
    ASSERT_EQ(remote.Catalogs().size(), 1u);
    // A default id stands for no thread, so this proves that the hook ran at all; without it the
    // next check could pass for nothing.
    EXPECT_NE(readOn, std::thread::id());
    EXPECT_NE(readOn, std::this_thread::get_id()) << "the catalogue was read on the main thread";
}

TEST(RemoteAssetCatalogTest, ASizeThatIsNoByteCountSaysWhatIsWrongWithIt) {
    struct Case {
        const char* size;
        const char* said;
    };
    // Sizes have to be whole, non-negative and within a signed 64-bit number. 18446744073709551615
    // is 2^64 - 1, which fits only an unsigned one, and a number in quotes is refused rather than
    // converted.
    for (const Case& c : {Case{"1e30", "too large: 1e+30"}, Case{"2.5", "not a whole number of bytes: 2.5"},
                          Case{"18446744073709551615", "too large: 18446744073709551615"},
                          Case{"\"12\"", "not a number: \"12\""}, Case{"-3", "negative size of K/a: -3"}}) {
        std::string json = R"({"keys":[],"files":[{"path":"K/a","size":)" + std::string(c.size) +
                           R"(,"sha256":")" + std::string(64, 'a') + R"("}]})";
        // Caught by hand instead of with EXPECT_THROW, because the text of the message is what is
        // tested: it must tell both the fault and the path of the entry.
        try {
            eng::RemoteAssetCatalog::Parse("u", json);
            ADD_FAILURE() << c.size << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << c.size << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("K/a"), std::string::npos) << e.what();
        }
    }
}

TEST(RemoteAssetCatalogTest, PathsThatLeaveTheCacheAndMalformedEntriesAreRefused) {
    auto json = [](const std::string& path, const std::string& sha) {
        // The same path goes into the key's list and into the file entry, so the two agree and a
        // refusal can only come from the path or the hash.
        return R"({"keys":[{"key":"K","files":[")" + path + R"("]}],"files":[{"path":")" + path +
               R"(","size":1,"sha256":")" + sha + R"("}]})";
    };
    std::string sha(64, 'a');
    // The well-formed case comes first, to show that the template itself parses and that the
    // refusals below come from the changed part.
    EXPECT_NO_THROW(eng::RemoteAssetCatalog::Parse("u", json("K/a.png", sha)));
    // The drive path is escaped twice, once for C++ and once for JSON, and is C:\x after parsing.
    for (std::string bad : {"../x", "/etc/passwd", "K/../../x", "K//a", "K/./a", "C:\\\\x", ""})
        EXPECT_THROW(eng::RemoteAssetCatalog::Parse("u", json(bad, sha)), std::runtime_error) << bad;
    EXPECT_THROW(eng::RemoteAssetCatalog::Parse("u", json("K/a", "xyz")), std::runtime_error);
    EXPECT_THROW(eng::RemoteAssetCatalog::Parse("u", "[1]"), std::runtime_error);
    EXPECT_THROW(eng::RemoteAssetCatalog::Parse("u", "{"), std::runtime_error);
    // The key names a file "z" that has no entry in the file list, so its size and hash are
    // unknown.
    EXPECT_THROW(eng::RemoteAssetCatalog::Parse("u", R"({"keys":[{"key":"K","files":["z"]}],"files":[]})"),
                 std::runtime_error);
}

}  // namespace

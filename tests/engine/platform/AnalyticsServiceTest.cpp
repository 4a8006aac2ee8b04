/*
 * Drives the analytics service through sessions on a real data folder and checks the files it
 * leaves there. Events go in between Start and End, reach the disk by Flush or End, and are then
 * read back as lines, either parsed or as raw text. The fixture supplies the data folder, a
 * settable clock and a captured log, so time stamps, file places and warnings can be compared
 * exactly. A path or id needed after End is fetched while the session is still active.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/AnalyticsService.h"
#include "support/EngineFixture.h"

namespace {

// Keeps the text as written. Parsing would lose the order of the fields, because nlohmann::json
// sorts object keys by default.
std::vector<std::string> RawLines(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A line that is not complete JSON makes parse throw, which fails the calling test. A file that
// cannot be opened gives an empty list, so callers check the count before they index.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

class AnalyticsServiceTest : public EngineFixture {
protected:
    void TearDown() override {
        // Runs before the base teardown so that a session left open by a failed assertion closes
        // while the fixture is still set up. Tests that already called End reach it a second time.
        service.End();
        EngineFixture::TearDown();
    }
    eng::AnalyticsService service;
};

TEST_F(AnalyticsServiceTest, EachEventIsOneJsonLineOfItsSessionWrittenByTheEnd) {
    service.Start("app-1", "Android");
    service.SetProfile("device-7");
    service.SendEvent("ADStarted_zh");
    // 1,800,000,000,250 ms after the Unix epoch is 2027-01-15T08:00:00.250Z. The first event keeps
    // the fixture's starting time, so each stamp has to be taken when the event is sent, not when
    // it is written.
    clock().SetWall(eng::Clock::WallTime(std::chrono::milliseconds(1'800'000'000'250)));
    service.SendEvent("ADCompleted_zh");
    auto file = service.SessionFile();
    std::string session = service.SessionId();
    EXPECT_EQ(session.size(), 32u);
    EXPECT_EQ(file.parent_path(), dataDir() / "analytics");
    service.End();
    EXPECT_FALSE(service.SessionActive());

    auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    // Compares the raw text to pin the field order and the exact spacing. The app id passed to
    // Start does not appear in the line.
    EXPECT_EQ(RawLines(file)[0], R"({"time":"2023-11-14T22:13:20.000Z","session":")" + session +
                                     R"(","profile":"device-7","channel":"Android","name":"ADStarted_zh"})");
    EXPECT_EQ(lines[1]["time"], "2027-01-15T08:00:00.250Z");
    EXPECT_EQ(lines[1]["name"], "ADCompleted_zh");
}

TEST_F(AnalyticsServiceTest, FlushWritesWhatWasSentAndTheSessionGoesOn) {
    service.Start("app-1", "iOS");
    for (int i = 0; i < 100; ++i) service.SendEvent("E" + std::to_string(i));
    service.Flush();
    // Reads the file while the session is still open, so Flush alone must have put complete lines
    // on disk.
    auto lines = ReadLines(service.SessionFile());
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_EQ(lines[99]["name"], "E99");
    EXPECT_EQ(lines[0]["profile"], "") << "no profile set yet";
    service.SendEvent("Later");
    service.Flush();
    // 100 lines plus the later one. A flush that rewrote its old events would give 201, and one
    // that replaced the file would give 1.
    EXPECT_EQ(ReadLines(service.SessionFile()).size(), 101u);
}

TEST_F(AnalyticsServiceTest, EverySessionHasItsOwnFileAndNothingIsSentOutsideOne) {
    service.SendEvent("BeforeStart");
    service.Start("app", "Android");
    auto first = service.SessionFile();
    std::string firstId = service.SessionId();
    service.SendEvent("One");
    service.Start("app", "Android");  // ends the first
    EXPECT_NE(service.SessionId(), firstId);
    auto second = service.SessionFile();
    service.SendEvent("Two");
    service.End();
    service.SendEvent("AfterEnd");
    ASSERT_NE(first, second);
    // A count of one in each file also shows that the events sent before Start and after End were
    // dropped and not held for a neighbouring session.
    ASSERT_EQ(ReadLines(first).size(), 1u);
    EXPECT_EQ(ReadLines(first)[0]["name"], "One");
    ASSERT_EQ(ReadLines(second).size(), 1u);
    EXPECT_EQ(ReadLines(second)[0]["name"], "Two");
}

TEST_F(AnalyticsServiceTest, AnUnwritableFileIsOneWarningAndNothingElse) {
    // A regular file under the folder's name makes it impossible to create the folder or a session
    // file in it.
    std::ofstream(dataDir() / "analytics") << "a file where the folder should be";
    service.Start("app", "Android");
    service.SendEvent("A");
    service.Flush();
    service.SendEvent("B");
    service.Flush();
    service.End();
    // Two flushes and the End all meet the same obstacle, yet they share one warning.
    EXPECT_EQ(log.Lines(eng::LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Analytics events cannot be written"));
    EXPECT_TRUE(log.Lines(eng::LogLevel::Error).empty());
}

TEST_F(AnalyticsServiceTest, NamesThatAreNotUtf8AreWrittenAsValidJson) {
    service.Start("app", "Android");
    // The byte 0xFF cannot occur in UTF-8. The quotes and the line break need escaping, since a
    // raw line break would split the event over two lines.
    service.SendEvent(std::string("Bad\xff_\"quoted\"\n"));
    service.End();
    auto file = dataDir() / "analytics";
    ASSERT_TRUE(std::filesystem::exists(file));
    auto it = std::filesystem::directory_iterator(file);
    auto lines = ReadLines(it->path());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"].get<std::string>().substr(0, 3), "Bad");
}

TEST_F(AnalyticsServiceTest, OnlyTheNewestSessionsAreKept) {
    auto folder = dataDir() / "analytics";
    std::filesystem::create_directories(folder);
    // Creates names from 000000 to 000024, whose alphabetical order is also their order in time.
    for (int i = 0; i < 25; ++i)
        std::ofstream(folder / fmt::format("session-20260101-0000{:02}-old.jsonl", i)) << "{}\n";
    std::ofstream(folder / "notes.txt") << "not a session";
    service.Start("app", "Android");
    service.SendEvent("New");
    service.End();
    size_t sessions = 0;
    bool oldestKept = false;
    for (auto& f : std::filesystem::directory_iterator(folder)) {
        auto name = f.path().filename().string();
        sessions += name.starts_with("session-");
        oldestKept |= name == "session-20260101-000000-old.jsonl";
    }
    // 25 old files and the new one make 26, so the surplus over kKeptSessions must have been
    // deleted.
    EXPECT_EQ(sessions, eng::AnalyticsService::kKeptSessions) << "the new one among them";
    EXPECT_FALSE(oldestKept);
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
}

}  // namespace

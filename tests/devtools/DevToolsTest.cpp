/*
 * Drives the developer tools and demo scenes as a user would: a test adds a component or shows a
 * scene, sets its fields, steps frames or presses keys, and then reads the log, the output files
 * or the labels. Work started by a component needs frames to advance, so the order is create,
 * configure, step, check. Network tests talk to scripted local servers and step frames until a
 * condition holds or time runs out. The small readers at the top turn exported files back into
 * records, lines and fields.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <msgpack.hpp>

#include "devtools/DevComponentTypes.h"
#include "devtools/DevScenes.h"
#include "devtools/DevToolSettings.h"
#include "devtools/demos/MonsterPPT.h"
#include "devtools/demos/NucleonSpawner.h"
#include "devtools/scenes/AsyncTest.h"
#include "devtools/scenes/DBAsyncTest.h"
#include "devtools/scenes/DateTest.h"
#include "devtools/scenes/JsonTest.h"
#include "devtools/scenes/ProtoTest.h"
#include "devtools/scenes/SaveStoreTest.h"
#include "devtools/scenes/StringTest.h"
#include "devtools/scenes/Student.h"
#include "devtools/scenes/WebsocketTest.h"
#include "devtools/tools/DataCleaner.h"
#include "devtools/tools/DataFilter.h"
#include "devtools/tools/RobotDataGenerator.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Guid.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiSystem.h"
#include "support/AssetPump.h"
#include "support/AwaitTask.h"
#include "support/EngineFixture.h"
#include "support/ScriptedHttpServer.h"
#include "support/ScriptedWebSocketServer.h"

/// Runs the poem export, which nothing in the scene starts.
struct DataFilterAccess {
    // Hands back the task unfinished; the caller has to step the engine until it is done.
    static eng::Task<void> Run(DataFilter& f) { return f.FilterData(); }
};

namespace {

/// The export's records: a poem text may hold line breaks, so a record starts at "n,main,side,".
std::vector<std::string> Records(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    std::regex start("^[0-9]+,[0-9]+,[0-9]+,.*");
    for (std::string line; std::getline(in, line);) {
        // The empty check comes first because back() needs an element: a first line that starts no
        // record is kept as one of its own.
        if (out.empty() || std::regex_match(line, start))
            out.push_back(line);
        else
            out.back() += "\n" + line;
    }
    return out;
}

// A final line break adds no extra entry, and a file that can't be opened reads as no lines.
std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, sep);) out.push_back(part);
    // getline drops an empty last part, so it is added back: "a,b," gives "a", "b" and "". An
    // empty string still gives no parts.
    if (!s.empty() && s.back() == sep) out.push_back("");
    return out;
}

class DevToolsTest : public EngineFixture {
protected:
    template <class T>
    T* Add(const char* name = "Tool") {
        // The component does its startup work in a following frame, so a test can set fields
        // between Add and Frames(1).
        return eng::GameObject::New(name)->AddComponent<T>();
    }
    /// A key going down in the next frame.
    void Press(char key) {
        eng::UiSystem::Get().Input().KeyDown(eng::Key(key));
        Frames(1);
    }
    std::filesystem::path Out() { return DevToolSettings::Load().OutputDir(); }
};

TEST_F(DevToolsTest, PoemExportAppendsASortedSetOnEveryRun) {
    auto* filter = Add<DataFilter>();
    Frames(1);
    EXPECT_TRUE(log.Contains("haha  hahaccc"));
    ASSERT_TRUE(StepUntilDone(engine(), DataFilterAccess::Run(*filter), 30));
    EXPECT_TRUE(log.Contains("Data Filter Done!"));
    auto first = Records(Out() / "new_poem.csv");
    ASSERT_GT(first.size(), 100u);

    // Key = main * 1000 + side * 100 + the single lines' total length, ascending; the first field is the
    // table position, so it is out of order after the sort.
    long previous = -1;
    bool positionsShuffled = false;
    for (size_t i = 0; i < first.size(); ++i) {
        auto fields = Split(first[i], ',');
        // The text may contain commas of its own, so only fields 0 to 2 and the last one are read
        // by position.
        ASSERT_GE(fields.size(), 7u) << first[i];
        int total = 0;
        // An empty part counts as 0, since stoi throws on it.
        for (const auto& n : Split(fields.back(), '|')) total += n.empty() ? 0 : std::stoi(n);
        // Main 2, side 1 and lengths 5|5|5|5 give 2000 + 100 + 20 = 2120. Equal keys may follow
        // each other, hence GE below.
        long key = std::stol(fields[1]) * 1000 + std::stol(fields[2]) * 100 + total;
        EXPECT_GE(key, previous) << first[i];
        previous = key;
        positionsShuffled = positionsShuffled || fields[0] != std::to_string(i + 1);
    }
    EXPECT_TRUE(positionsShuffled);

    ASSERT_TRUE(StepUntilDone(engine(), DataFilterAccess::Run(*filter), 30));
    auto both = Records(Out() / "new_poem.csv");
    // A second run adds to the file instead of replacing it, and its half must repeat the first
    // run record for record.
    ASSERT_EQ(both.size(), 2 * first.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), both.begin() + static_cast<long>(first.size())));
}

TEST_F(DevToolsTest, DrawStatisticsCountSharesAndOrderByFrequency) {
    // Empty history: 33 lines, every cell 0 draws and 0.00%.
    DataCleaner::LotteryProbability none({}, 0);
    auto empty = Split(none.GetResultText(), '\n');
    ASSERT_EQ(empty.size(), 34u);  // 33 lines and the text after the last break
    for (int i = 0; i < 33; ++i) {
        auto cells = Split(empty[i], ' ');
        // One percent sign per cell, so this counts the seven drawn positions of a line.
        EXPECT_EQ(std::count(empty[i].begin(), empty[i].end(), '%'), 7) << empty[i];
        EXPECT_NE(empty[i].find("/0/0.00%"), std::string::npos);
    }

    // 7 comes up in position 0 in every draw; CR LF lines read like LF lines.
    std::string lf, crlf;
    for (int i = 0; i < 4; ++i) {
        // The seven drawn numbers begin at the fourth field: 07, then 10 to 13, then 1 to 5. The
        // leading three fields and the trailing word are not among them.
        std::string line = "1 2 3 07 " + std::to_string(10 + i) + " 1 2 3 4 5 extra";
        lf += line + "\n";
        crlf += line + "\r\n";
    }
    // The extra line break leaves an empty line at the end, which must not become a fifth draw.
    auto fromLf = DataCleaner::Parse(lf), fromCrlf = DataCleaner::Parse(crlf + "\n");
    ASSERT_EQ(fromLf.size(), 4u);
    ASSERT_EQ(fromCrlf.size(), 4u);
    EXPECT_EQ(fromCrlf[3].num7, 5);
    DataCleaner::LotteryProbability p(fromCrlf, 4);
    auto first = Split(Split(p.GetResultText(), '\n')[0], ' ');
    // A cell reads number/draws/share: 07 came up in 4 of 4 draws. The next cell is found at index
    // 2 of the split, not 1.
    EXPECT_EQ(first[0], "07/4/100.00%");
    EXPECT_EQ(first[2], "10/1/25.00%");  // position 1: four numbers tie at one draw each

    auto* cleaner = Add<DataCleaner>();
    auto* label = cleaner->GetGameObject().AddComponent<eng::Text>();
    cleaner->ta = "Dev/LotteryHistory";
    cleaner->mText = label;
    Frames(1);
    EXPECT_GT(cleaner->lotteries.size(), 100u);
    EXPECT_EQ(Split(label->text, '\n').size(), 34u);
}

TEST_F(DevToolsTest, RobotRecordsPairEveryNicknameWithAFreshId) {
    auto in = dataDir() / "names.txt";
    // A text editor's UTF-8 byte-order mark is not part of the first nickname.
    std::ofstream(in, std::ios::binary) << "\xEF\xBB\xBFMoon\r\nRiver, the long\rAsh\n\nWillow";
    auto* gen = Add<RobotDataGenerator>();
    gen->input_file = in.string();
    gen->output_file = (dataDir() / "robots.csv").string();
    Frames(1);
    auto first = Lines(gen->output_file);
    ASSERT_EQ(first.size(), 5u);
    // Only the first comma separates the fields, so a nickname can hold commas without quoting.
    std::regex row("[0-9a-f]{32},(.*)");
    std::vector<std::string> names;
    for (const auto& line : first) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, row)) << line;
        names.push_back(m[1]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Moon", "River, the long", "Ash", "", "Willow"}));
    // Running again replaces the file, still five rows, and gives every name a new id.
    ASSERT_TRUE(gen->Generate());
    auto second = Lines(gen->output_file);
    ASSERT_EQ(second.size(), 5u);
    EXPECT_NE(second[0], first[0]);
    // 32 hex digits and the comma take up 33 characters, so the name starts at offset 33.
    EXPECT_EQ(second[0].substr(33), "Moon");

    // Truncates the input to nothing. That is a valid run with no rows, unlike the missing file
    // below, which makes Generate return false.
    std::ofstream(in, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(gen->Generate());
    EXPECT_TRUE(Lines(gen->output_file).empty());
    gen->input_file = (dataDir() / "missing.txt").string();
    EXPECT_FALSE(gen->Generate());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "missing.txt cannot be read"));
}

TEST_F(DevToolsTest, ProtocolTestBuildsAStartMatchEnvelope) {
    auto* t = Add<ProtoTest>();
    Frames(1);
    // Stops here if nothing was built, because the lines below dereference it.
    ASSERT_TRUE(t->built);
    EXPECT_EQ(t->built->proto_id, 1001);
    auto bytes = t->built->to_json_bytes();
    std::string json(bytes.begin(), bytes.end());
    EXPECT_NE(json.find("\"proto_id\":1001"), std::string::npos);
}

TEST_F(DevToolsTest, AsyncDownloadsRunOneAfterAnotherAndAreNumbered) {
    ScriptedHttpServer server([](const ScriptedHttpServer::Request&) {
        return ScriptedHttpServer::Response{200, "v"};
    });
    auto* t = Add<AsyncTest>();
    t->url = server.BaseUrl() + "/version.json";
    auto* rt = t->GetGameObject().AddComponent<eng::RectTransform>();
    Press(' ');
    // The turn is visible after a single frame, before the downloads have been waited for.
    EXPECT_FLOAT_EQ(rt->localEulerAngles.z, 30.0f);
    ASSERT_TRUE(StepUntilDone(engine(), t->lastRun, 30));
    std::vector<std::string> lines;
    for (const auto& r : log.Records())
        if (r.text.rfind("Data ", 0) == 0) lines.push_back(r.text);
    ASSERT_EQ(lines.size(), 100u);
    // Log order must equal number order, which holds when each download starts after the one
    // before it has finished.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(lines[static_cast<size_t>(i)], "Data " + std::to_string(i) + ": v");
    EXPECT_EQ(server.Requests().size(), 100u);
}

TEST_F(DevToolsTest, MessagePackWritesTheStudentAsNestedArrays) {
    auto* t = Add<DBAsyncTest>();
    auto packed = t->DoTest();
    // The handle owns the memory that the unpacked object points into, so it must live as long as
    // o is used.
    auto handle = msgpack::unpack(packed.data(), packed.size());
    const msgpack::object& o = handle.get();
    ASSERT_EQ(o.type, msgpack::type::ARRAY);
    // Fields are stored by position without names: the id is at 0 and the grades are at 2.
    // Reordering the fields would change the format.
    ASSERT_EQ(o.via.array.size, 3u);
    EXPECT_EQ(o.via.array.ptr[0].as<int>(), 1001);
    auto grades = o.via.array.ptr[2].as<std::vector<std::vector<int>>>();
    EXPECT_EQ(grades, (std::vector<std::vector<int>>{{2, 99}, {5, 82}}));
}

TEST_F(DevToolsTest, SaveStoreKeysSaveAndLoadTheFortuneCounts) {
    Add<SaveStoreTest>();
    Frames(1);
    // Nothing has been saved yet, so loading must log an error and no item line; item lines have
    // the form "id - count".
    Press('l');
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Load Fortune Items failed!"));
    EXPECT_FALSE(log.Contains(" - "));
    Press('s');
    Press('l');
    int a = log.IndexOf("1001 - 3"), b = log.IndexOf("1002 - 5");
    ASSERT_GE(a, 0);
    // A missing line has a negative index, so this check also fails if 1002 was never logged.
    EXPECT_GT(b, a);
}

TEST_F(DevToolsTest, GuidTestReportsOnlyItsEnd) {
    auto* none = Add<JsonTest>();
    none->testNum = 0;
    Frames(1);
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(log.Records()[0].text, "测试完成");
    log.Clear();
    Add<JsonTest>()->testNum = 2000;
    Frames(1);
    ASSERT_EQ(log.Records().size(), 1u) << "two thousand different GUIDs, then the end";
    EXPECT_EQ(log.Records()[0].text, "测试完成");
}

TEST_F(DevToolsTest, GuidTestReportsEachRepeatedGuid) {
    const std::vector<std::string> made = {"a", "b", "a", "c", "a"};
    size_t next = 0;
    // Replaces random GUIDs with a fixed sequence. The modulo keeps the index in range, and next
    // records how many were requested.
    eng::Guid::SetSource([&] { return made[next++ % made.size()]; });
    Add<JsonTest>()->testNum = 5;
    Frames(1);
    // The source refers to local variables of this test, so it must be removed before they go out
    // of scope.
    eng::Guid::SetSource(nullptr);
    EXPECT_EQ(next, 5u);
    std::vector<std::string> lines;
    for (const auto& r : log.Records()) lines.push_back(r.text);
    // "a" comes three times: the first is new and the other two are each reported, which gives two
    // errors before the end line.
    EXPECT_EQ(lines, (std::vector<std::string>{"存在相同的KEY", "存在相同的KEY", "测试完成"}));
    EXPECT_EQ(log.Lines(eng::LogLevel::Error).size(), 2u);
}

TEST_F(DevToolsTest, StringTestShowsOnlyTheLineInItsPlace) {
    auto* t = Add<StringTest>();
    auto* label = t->GetGameObject().AddComponent<eng::Text>();
    t->mText = label;
    Frames(1);
    std::string visible, all;
    for (const auto& span : eng::RichText::Parse(label->text)) {
        all += span.text;
        // A span without a colour counts as visible; alpha 0 hides the text but keeps it in the
        // label, so the shown line stays in its place.
        if (!span.color || span.color->a > 0) visible += span.text;
    }
    EXPECT_EQ(visible, "疑是地上霜。");
    EXPECT_EQ(all, "窗前明月光，疑是地上霜。举头望明月，低头思故乡。");
}

TEST_F(DevToolsTest, DateTestLogsTheSecondOfMay) {
    Add<DateTest>();
    Frames(1);
    EXPECT_TRUE(log.Contains("2021/05/02 00:00:00"));
}

TEST_F(DevToolsTest, SlideshowCyclesAndAConstantPictureStays) {
    auto sprite = [](float w, float h) {
        auto s = std::make_shared<eng::Sprite>();
        s->size = {w, h};
        return eng::SpritePtr(s);
    };
    // Three different aspect ratios, so a height fixed at 300 gives the widths 600, 300 and 150
    // and a wrong scale shows up.
    std::vector<eng::SpritePtr> pictures{sprite(400, 200), sprite(100, 100), sprite(200, 400)};
    auto* obj = eng::GameObject::New("Slide");
    auto* rt = obj->AddComponent<eng::RectTransform>();
    auto* image = obj->AddComponent<eng::Image>();
    auto* ppt = obj->AddComponent<MonsterPPT>();
    ppt->monsters = pictures;
    ppt->interval = 0.5f;
    ppt->constantHeight = 300;
    std::vector<int> shown;
    auto which = [&] {
        for (int i = 0; i < 3; ++i)
            if (image->sprite == pictures[i]) return i;
        return -1;
    };
    Frames(1);
    // Each round notes the picture and then lets one interval pass; the fourth round sees the
    // first picture again.
    for (int step = 0; step < 4; ++step) {
        shown.push_back(which());
        RunFor(0.5);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_FLOAT_EQ(rt->sizeDelta.y, 300);

    ppt->constant = true;
    ppt->SetMonster();
    int kept = which();
    float width = rt->sizeDelta.x;
    // Six intervals pass, so a slideshow still running would have moved on.
    RunFor(3);
    EXPECT_EQ(which(), kept);
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, width);
    EXPECT_FLOAT_EQ(width, 300 * pictures[static_cast<size_t>(kept)]->size.x / pictures[kept]->size.y);
}

TEST_F(DevToolsTest, EveryListedSceneIsBuiltFromItsFile) {
    for (const auto& scene : DevScenes::All()) {
        EXPECT_TRUE(DevScenes::Show(scene.name)) << scene.name;
        Frames(2);
    }
    // An unknown name is refused by the return value.
    EXPECT_FALSE(DevScenes::Show("NoSuchScene"));
    EXPECT_NE(DevScenes::ListText().find("MonsterPPT"), std::string::npos);
}

}  // namespace

namespace {

class NucleonTest : public DevToolsTest {};

TEST_F(NucleonTest, TheSpawnerMakesOneNucleonPerStepAndCarriesTheSurplus) {
    DevComponentTypes::RegisterAll();
    ASSERT_TRUE(DevScenes::Show("Nucleon"));
    auto* scene = engine().Find("Nucleon");
    ASSERT_NE(scene, nullptr);
    auto* spawner = scene->Find("Spawner")->GetComponent<NucleonSpawner>();
    ASSERT_NE(spawner, nullptr);
    spawner->timeBetweenSpawns = 0.015f;  // shorter than the 0.02 s step
    Frames(1);
    int before = spawner->SpawnedCount();
    // Each step adds 0.02 s and one spawn uses up 0.015 s, leaving 0.005 s; ten steps leave about
    // 0.05 s. Without the limit of one per step, 0.2 s would allow 13 spawns.
    engine().StepFrames(10, 0.02);  // ten fixed steps
    EXPECT_EQ(spawner->SpawnedCount() - before, 10) << "one per step at most";
    EXPECT_GT(spawner->timeSinceLastSpawn, 0.04f) << "the surplus accumulates";

    // Every spawned ball starts on the sphere and is pulled toward the centre.
    std::vector<eng::RigidBody*> balls;
    for (const auto& child : scene->Children())
        if (auto* body = child->GetComponent<eng::RigidBody>(); body && child->ActiveInHierarchy())
            balls.push_back(body);
    ASSERT_FALSE(balls.empty());
    auto length = [](eng::Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
    float start = length(balls.back()->Position());
    // The tolerance of 30 leaves room for a ball that has already moved a little since its spawn.
    EXPECT_NEAR(start, 700.0f, 30.0f);
    // Keeps new balls from appearing while the chosen one falls toward the origin.
    spawner->timeBetweenSpawns = 1000;
    RunFor(0.3);
    EXPECT_LT(length(balls.back()->Position()), start);
}

}  // namespace

namespace {

class WebsocketConsoleTest : public DevToolsTest {
protected:
    /// Steps frames until the condition holds (real time, the socket runs on a worker).
    bool FramesUntil(const std::function<bool()>& done, double seconds = 5) {
        return PumpFor(engine(), done, seconds);
    }
};

TEST_F(WebsocketConsoleTest, ConnectSendAndReconnectThroughTheButtons) {
    // Sends each message back, so what the console sends comes back as its next "OnMsg" text.
    ScriptedWebSocketServer server(ScriptedWebSocketServer::Echo);
    DevComponentTypes::RegisterAll();
    ASSERT_TRUE(DevScenes::Show("WebsocketTest"));
    auto* scene = engine().Find("WebsocketTest");
    ASSERT_NE(scene, nullptr);
    auto* console = scene->Find("Console")->GetComponent<WebsocketTest>();
    // Set before the connect button is pressed, so the console reaches the local server.
    console->address = server.Url("/");
    Frames(1);
    auto* status = console->mStatusText.Get();
    ASSERT_NE(status, nullptr);

    console->btnConnect.Get()->onClick.Invoke();
    ASSERT_TRUE(FramesUntil([&] { return status->text == "OnOpen"; }));
    console->btnSend.Get()->onClick.Invoke();  // an empty field sends nothing
    console->mInput.Get()->SetText("你好");
    console->btnSend.Get()->onClick.Invoke();
    ASSERT_TRUE(FramesUntil([&] { return status->text == "OnMsg: 你好"; }));

    // A second connect drops the first one silently and opens anew.
    status->text = "";
    console->btnConnect.Get()->onClick.Invoke();
    ASSERT_TRUE(FramesUntil([&] { return status->text == "OnOpen"; }));
    EXPECT_EQ(server.Connections(), 2);
    console->btnDisconnect.Get()->onClick.Invoke();
    EXPECT_EQ(console->webSocket, nullptr);
    // Gives a late close event five frames in which it could still overwrite the label.
    Frames(5);
    EXPECT_EQ(status->text, "OnOpen") << "closing keeps the label";
}

}  // namespace

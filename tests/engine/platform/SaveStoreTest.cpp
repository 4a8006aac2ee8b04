/*
 * Drives eng::SaveStore against a real file in the fixture's data directory. Values go in through
 * Save or SaveJson and come back through Load or LoadInto, and a refusal is judged by LastFailure,
 * LastError and the captured log. The damage tests take the file's bytes, split them into a header
 * line and one line per key, change a single piece and write the result back. They mostly keep
 * using the same store object across such an edit, so they also rely on a load noticing that the
 * file changed underneath it. Line positions follow the order in which the keys were first saved.
 */
#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/DataDirectory.h"
#include "engine/crypto/Hex.h"
#include "engine/platform/SaveStore.h"
#include "support/EngineFixture.h"

namespace {

struct Progress {
    int id = 0;
    int watchedAdNum = 0;
    bool operator==(const Progress&) const = default;
};
// Has to stand in the type's own namespace so that the JSON library finds the generated functions
// by argument lookup. A field absent from the JSON takes the value of a default-constructed
// Progress, so {"id": 1001} alone reads as {1001, 0}.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Progress, id, watchedAdNum)

struct UserRecord {
    std::string id;
    std::string name;
    std::string lang;
    float rate = 0;
    bool operator==(const UserRecord&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(UserRecord, id, name, lang, rate)

std::string ReadBytes(const std::filesystem::path& p) {
    // Binary mode keeps the platform from translating line ends, since tests compare and cut the
    // file by byte position. A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    // Truncation matters when the new content is shorter than the old, as in the cut-file tests.
    // The stream closes on return, so the bytes are written out before the store looks at them.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A final line counts the same with or without its newline: "a\nb\n" and "a\nb" both give two
// lines, and empty text gives none. Only '\n' splits.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);) out.push_back(line);
    return out;
}

// Ends every line with a newline, including the last, so it undoes Lines exactly when the text
// ended in one.
std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
}

class SaveStoreTest : public EngineFixture {
protected:
    void TearDown() override {
        // The fault hook is static state of AtomicFile and outlives a test. Clearing it here
        // covers a test that an ASSERT ends early, which would otherwise make saves in later tests
        // fail.
        eng::AtomicFile::SetFaultHookForTesting({});
        EngineFixture::TearDown();
    }
    // The same path that SaveStore::Default() is expected to use, as the last test checks.
    std::filesystem::path file() const { return dataDir() / "save.store"; }
    eng::SaveStore Fresh() { return eng::SaveStore(file()); }

    // The two settings differ in nothing but the password. The test that searches the file for
    // readable text repeats this password as a literal, so a change here must be made there too,
    // or that search no longer looks for the password in use.
    const eng::SaveSetting setting = eng::SaveSetting::Aes("k3Y!dev-Pass_016");
    const eng::SaveSetting other = eng::SaveSetting::Aes("another-password");
};

TEST_F(SaveStoreTest, EveryValueShapeRoundTrips) {
    auto store = Fresh();
    const UserRecord user{"0123456789abcdef0123456789abcdef", "李白", "zh", 32.1f};
    // Zero and a negative count are included because a store that treated them as absent would
    // lose them.
    const std::map<int, int> items{{1001, 5}, {1002, 0}, {1003, -1}};
    const std::map<int, Progress> progress{{1001, {1001, 3}}, {1002, {1002, 5}}};
    // The empty string, the quotes and the newline are the risky items: the file keeps one line
    // per key, so a newline inside a value must not reach the file as a line break.
    const std::vector<std::string> list{"床前明月光", "", "\"quoted\"\n"};
    // Larger than 2147483647, so any step that narrowed it to 32 bits would change it.
    const long long stamp = 1766800000123LL;

    ASSERT_TRUE(store.Save("NetUserInfo", user, setting));
    ASSERT_TRUE(store.Save("ItemsData", items, setting));
    ASSERT_TRUE(store.Save("FortuneStoreData", progress, setting));
    ASSERT_TRUE(store.Save("List", list, setting));
    ASSERT_TRUE(store.Save("LastEnterGameTimestamp", stamp, setting));
    ASSERT_TRUE(store.Save("AudioValue", 1, setting));
    ASSERT_TRUE(store.Save("Float", 0.1f, setting));
    ASSERT_TRUE(store.Save("Text", std::string("疑是地上霜"), setting));
    ASSERT_TRUE(store.Save("Flag", true, setting));

    auto reopened = Fresh();  // a new run reads what the last one wrote
    // Load returns an optional, and comparing it with a plain value is true only when it holds
    // something equal, so a failed load fails here as well.
    EXPECT_EQ(reopened.Load<UserRecord>("NetUserInfo", setting), user);
    // The extra parentheses keep the comma in the template arguments from being read as a
    // separator between macro arguments.
    EXPECT_EQ((reopened.Load<std::map<int, int>>("ItemsData", setting)), items);
    EXPECT_EQ((reopened.Load<std::map<int, Progress>>("FortuneStoreData", setting)), progress);
    EXPECT_EQ(reopened.Load<std::vector<std::string>>("List", setting), list);
    EXPECT_EQ(reopened.Load<long long>("LastEnterGameTimestamp", setting), stamp);
    EXPECT_EQ(reopened.Load<int>("AudioValue", setting), 1);
    // Exact equality is right here: a float widened to double for JSON and narrowed again is the
    // same float.
    EXPECT_EQ(reopened.Load<float>("Float", setting), 0.1f);
    EXPECT_EQ(reopened.Load<std::string>("Text", setting), "疑是地上霜");
    EXPECT_EQ(reopened.Load<bool>("Flag", setting), true);
    EXPECT_EQ(reopened.LastFailure(), eng::SaveFailure::None);
    EXPECT_TRUE(log.Lines(eng::LogLevel::Error).empty());
}

TEST_F(SaveStoreTest, LoadIntoFillsStoredFieldsAndKeepsTheOthers) {
    auto store = Fresh();
    // Just two of the four fields are stored, so lang and rate have nothing to be filled from.
    ASSERT_TRUE(store.SaveJson("NetUserInfo", {{"id", "abc"}, {"name", "杜甫"}}, setting));
    UserRecord record{"old", "old", "en", 7.5f};
    ASSERT_TRUE(store.LoadInto("NetUserInfo", record, setting));
    // The generated conversion by itself would reset absent fields to their defaults, giving an
    // empty lang and a rate of 0. Keeping "en" and 7.5 is thus something LoadInto has to take care
    // of.
    EXPECT_EQ(record, (UserRecord{"abc", "杜甫", "en", 7.5f}));

    // A stored value of the wrong shape leaves the record as it was.
    ASSERT_TRUE(store.Save("NetUserInfo", std::string("not a record"), setting));
    EXPECT_FALSE(store.LoadInto("NetUserInfo", record, setting));
    EXPECT_EQ(store.LastFailure(), eng::SaveFailure::WrongType);
    EXPECT_EQ(record, (UserRecord{"abc", "杜甫", "en", 7.5f}));
}

TEST_F(SaveStoreTest, AKeyNeverSavedFailsWithoutALogLine) {
    auto store = Fresh();
    EXPECT_FALSE(store.Load<int>("AudioValue", setting));  // no file at all
    EXPECT_EQ(store.LastFailure(), eng::SaveFailure::Missing);
    ASSERT_TRUE(store.Save("MusicValue", 1, setting));
    UserRecord record;
    EXPECT_FALSE(store.LoadInto("NetUserInfo", record, setting));  // file, but not that key
    EXPECT_EQ(store.LastFailure(), eng::SaveFailure::Missing);
    // Looks at records of every level and covers both cases above, with and without a file.
    // Missing is reported through LastFailure alone.
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(SaveStoreTest, AValueOfAnotherTypeFailsThatLoad) {
    auto store = Fresh();
    ASSERT_TRUE(store.Save("AudioValue", std::string("loud"), setting));
    EXPECT_FALSE(store.Load<int>("AudioValue", setting));
    EXPECT_EQ(store.LastFailure(), eng::SaveFailure::WrongType);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "'AudioValue' does not hold the value asked for"));
    // The mismatch concerns the request, not the entry: the same entry still loads when asked for
    // as text.
    EXPECT_EQ(store.Load<std::string>("AudioValue", setting), "loud");
}

TEST_F(SaveStoreTest, AStoredValueMustBeExactlyOfTheAskedTypeAndRange) {
    auto store = Fresh();
    using nlohmann::json;
    using Items = std::map<int, int>;
    // One row of the table: a JSON value written as is through SaveJson, and a check that returns
    // true when the typed load ends as the row expects, refusals included.
    struct Case {
        const char* what;
        json stored;
        std::function<bool(eng::SaveStore&)> loads;  // whether the load succeeds with the stored value
    };
    // Passing nullopt means the load must be refused, since an empty optional equals nullopt. The
    // wanted value is captured by copy because the returned lambda outlives this call.
    auto asInt = [](std::optional<int> want) {
        return [want](eng::SaveStore& s) { return s.Load<int>("Value", eng::SaveSetting::Aes("k")) == want; };
    };
    // The argument is used for its type alone, which lets one table hold checks for int, bool,
    // float, map and record loads.
    auto refusedAs = [](auto type) {
        return [](eng::SaveStore& s) {
            return !s.Load<decltype(type)>("Value", eng::SaveSetting::Aes("k")).has_value();
        };
    };
    // Several rows would pass as a believable wrong number if the value were merely converted.
    // 2147483648 is one above the int range, 18446744073709551615 cut to 32 bits reads as -1, and
    // 4294967297 is 2^32 + 1, which cuts to 1. Maps with int keys appear as arrays of [key, value]
    // pairs because that is how the JSON library writes them.
    const Case cases[] = {
        {"int", json(7), asInt(7)},
        {"negative int", json(-2147483648LL), asInt(-2147483648)},
        {"int above the range", json(2147483648LL), asInt(std::nullopt)},
        {"huge double", json(3.4e17), asInt(std::nullopt)},
        {"double beyond every integer", json(1e300), asInt(std::nullopt)},
        {"fraction", json(1.9), asInt(std::nullopt)},
        {"whole double", json(2.0), asInt(std::nullopt)},
        {"bool as int", json(true), asInt(std::nullopt)},
        {"text as int", json("1"), asInt(std::nullopt)},
        {"null as int", json(nullptr), asInt(std::nullopt)},
        {"huge unsigned", json(18446744073709551615ULL), asInt(std::nullopt)},
        {"int as bool", json(1), refusedAs(bool{})},
        {"fraction as int64", json(1.5), refusedAs(int64_t{})},
        {"1e300 as int64", json(1e300), refusedAs(int64_t{})},
        {"negative as unsigned", json(-1), refusedAs(unsigned{})},
        {"1e300 as float", json(1e300), refusedAs(float{})},
        {"bool as float", json(false), refusedAs(float{})},
        {"fraction in a map", json::array({json::array({1001, 1.9})}), refusedAs(Items{})},
        {"huge key in a map", json::array({json::array({3.4e17, 1})}), refusedAs(Items{})},
        {"bool in a map", json::array({json::array({1001, true})}), refusedAs(Items{})},
        {"fraction in a record", json{{"id", 1001}, {"watchedAdNum", 2.5}}, refusedAs(Progress{})},
        {"huge double in a record", json{{"id", 1e300}}, refusedAs(Progress{})},
        {"bool in a record", json{{"id", 1001}, {"watchedAdNum", true}}, refusedAs(Progress{})},
        {"wrapped int64 in a record", json{{"id", 4294967297LL}}, refusedAs(Progress{})},
    };
    for (const auto& c : cases) {
        // All rows share one key, so each save replaces the previous row's value, whatever its
        // type was.
        ASSERT_TRUE(store.SaveJson("Value", c.stored, eng::SaveSetting::Aes("k"))) << c.what;
        EXPECT_TRUE(c.loads(store)) << c.what;
    }

    // A refused load says so like any unreadable entry; values that fit still load.
    ASSERT_TRUE(store.SaveJson("Value", 3.4e17, eng::SaveSetting::Aes("k")));
    EXPECT_FALSE(store.Load<int>("Value", eng::SaveSetting::Aes("k")));
    EXPECT_EQ(store.LastFailure(), eng::SaveFailure::WrongType);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "'Value' does not hold the value asked for"));
    EXPECT_EQ(store.Load<double>("Value", eng::SaveSetting::Aes("k")), 3.4e17);
    ASSERT_TRUE(store.SaveJson("Value", json::array({json::array({1001, 5})}), eng::SaveSetting::Aes("k")));
    EXPECT_EQ(store.Load<Items>("Value", eng::SaveSetting::Aes("k")), (Items{{1001, 5}}));
    ASSERT_TRUE(store.SaveJson("Value", json{{"id", 1001}, {"extra", 1.5}}, eng::SaveSetting::Aes("k")));
    // A field the record does not have is ignored, even with a value like 1.5 that no int field
    // would accept, and the absent watchedAdNum becomes 0.
    EXPECT_EQ(store.Load<Progress>("Value", eng::SaveSetting::Aes("k")), (Progress{1001, 0}));
    ASSERT_TRUE(store.SaveJson("Value", 2, eng::SaveSetting::Aes("k")));
    // The rule is not symmetric: the integer 2 is accepted as a float, while the table above has
    // 2.0 refused as an int.
    EXPECT_EQ(store.Load<float>("Value", eng::SaveSetting::Aes("k")), 2.0f);

    // LoadInto refuses the same and keeps the record as it was.
    ASSERT_TRUE(store.SaveJson("Value", json{{"watchedAdNum", 1.9}}, eng::SaveSetting::Aes("k")));
    // Starts with values that differ from both a default record and a truncated load, so writing 1
    // for the stored 1.9, or resetting id to 0, would show up below.
    Progress progress{1001, 4};
    EXPECT_FALSE(store.LoadInto("Value", progress, eng::SaveSetting::Aes("k")));
    EXPECT_EQ(store.LastFailure(), eng::SaveFailure::WrongType);
    EXPECT_EQ(progress, (Progress{1001, 4}));
}

TEST_F(SaveStoreTest, AHeaderAskingForAnotherKeyDerivationCostIsADamagedFile) {
    auto store = Fresh();
    ASSERT_TRUE(store.Save("AudioValue", 1, setting));
    const auto original = Lines(ReadBytes(file()));
    // The header with its rounds replaced and its checksum made right again.
    auto withRounds = [&](const std::string& rounds) {
        // Rebuilds the header from its space-separated fields. The round count is the third, and
        // the others are carried over unchanged.
        auto parts = original[0];
        std::vector<std::string> fields;
        std::stringstream ss(parts);
        for (std::string f; ss >> f;) fields.push_back(f);
        std::string body = fields[0] + " " + fields[1] + " " + rounds + " " + fields[3];
        // The checksum is the first 4 bytes of the SHA-256 of the four fields joined by single
        // spaces, written as 8 hex characters. The space before the checksum is not part of the
        // hashed text.
        unsigned char md[SHA256_DIGEST_LENGTH];
        SHA256(reinterpret_cast<const unsigned char*>(body.data()), body.size(), md);
        auto lines = original;
        lines[0] = body + " " + eng::Hex::Encode(std::string_view(reinterpret_cast<char*>(md), 4));
        return Join(lines);
    };
    // Serves as the control: if the rebuilt checksum were wrong, the refusals below would come
    // from that and prove nothing about the round count.
    WriteBytes(file(), withRounds(std::to_string(eng::SaveStore::kDefaultIterations)));
    EXPECT_EQ(store.Load<int>("AudioValue", setting), 1);  // the rewrite itself is faithful

    // Covers counts that are too large, too small, zero and negative, and one with a leading zero,
    // so the written form counts as well as the number. A huge count taken at face value would
    // make a load do that many rounds of key derivation.
    for (const char* rounds : {"10000000", "100001", "2147483647", "999", "0", "-100000", "0100000"}) {
        WriteBytes(file(), withRounds(rounds));
        EXPECT_FALSE(store.Load<int>("AudioValue", setting)) << rounds;
        EXPECT_EQ(store.LastFailure(), eng::SaveFailure::Damaged) << rounds;
    }
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "is damaged"));
}

TEST_F(SaveStoreTest, AnotherPasswordFailsOnlyThatLoadAndBothPasswordsCoexist) {
    auto store = Fresh();
    ASSERT_TRUE(store.Save("ItemsData", std::map<int, int>{{1001, 5}}, setting));
    // The password belongs to the entry, not to the file, so a second one can be used beside the
    // first.
    ASSERT_TRUE(store.Save("FortuneItems", 42, other));

    EXPECT_FALSE((store.Load<std::map<int, int>>("ItemsData", other)));
    EXPECT_EQ(store.LastFailure(), eng::SaveFailure::WrongPassword);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "'ItemsData' was saved with another password"));
    EXPECT_FALSE(store.Load<int>("FortuneItems", setting));
    EXPECT_EQ(store.LastFailure(), eng::SaveFailure::WrongPassword);

    // Repeats the loads with the right passwords to show that the failed attempts left both
    // entries usable.
    EXPECT_EQ((store.Load<std::map<int, int>>("ItemsData", setting)), (std::map<int, int>{{1001, 5}}));
    EXPECT_EQ(store.Load<int>("FortuneItems", other), 42);
}

TEST_F(SaveStoreTest, AnEmptyPasswordIsRefused) {
    auto store = Fresh();
    EXPECT_FALSE(store.Save("AudioValue", 1, eng::SaveSetting::Aes("")));
    EXPECT_EQ(store.LastFailure(), eng::SaveFailure::BadSetting);
    // The refusal comes before anything is written, so not even an empty store appears.
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_FALSE(store.Load<int>("AudioValue", eng::SaveSetting::Aes("")));
    // There is no file at this point, yet the answer is BadSetting and not Missing: the setting is
    // checked before the lookup.
    EXPECT_EQ(store.LastFailure(), eng::SaveFailure::BadSetting);
}

TEST_F(SaveStoreTest, TheFileHoldsNoReadableKeyValueOrPassword) {
    auto store = Fresh();
    ASSERT_TRUE(store.Save("NetUserInfo", UserRecord{"DEVICE-ID-123", "SecretName王维", "zh", 0}, setting));
    ASSERT_TRUE(store.Save("AudioValue", 123456789, setting));
    const std::string bytes = ReadBytes(file());
    // Besides keys and values the list holds the field names "name" and "lang", which would show
    // if the record's JSON text were stored unencrypted.
    for (std::string needle : {"NetUserInfo", "AudioValue", "DEVICE-ID-123", "SecretName", "王维",
                               "123456789", "k3Y!dev-Pass_016", "name", "lang"}) {
        EXPECT_EQ(bytes.find(needle), std::string::npos) << needle;
    }
}

TEST_F(SaveStoreTest, KeysAreIndependentAndOverwritesReplaceInPlace) {
    auto store = Fresh();
    ASSERT_TRUE(store.Save("AudioValue", 1, setting));
    ASSERT_TRUE(store.Save("MusicValue", 2, setting));
    // The last round stores 10 + 4 = 14. A store that appended would end with eight lines: the
    // header, six for AudioValue and one for MusicValue.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(store.Save("AudioValue", 10 + i, setting));
    EXPECT_EQ(store.Load<int>("AudioValue", setting), 14);
    EXPECT_EQ(store.Load<int>("MusicValue", setting), 2);
    EXPECT_EQ(Lines(ReadBytes(file())).size(), 3u);  // header and one line per key
}

TEST_F(SaveStoreTest, AFlippedByteFailsOnlyTheEntryItHits) {
    auto store = Fresh();
    ASSERT_TRUE(store.Save("AudioValue", 1, setting));
    ASSERT_TRUE(store.Save("MusicValue", 2, setting));
    const auto original = Lines(ReadBytes(file()));
    ASSERT_EQ(original.size(), 3u);

    struct Case {
        const char* what;
        // An entry line is a 64-character key id, a space, a 16-character password check, a space
        // and the sealed part. The sums below follow that layout: 64 + 1 + 2 = 67 lies in the
        // password check, and 64 + 1 + 16 + 1 = 82 is where the sealed part begins.
        size_t column;  // in AudioValue's line
        eng::SaveFailure expected;
    };
    // A damaged password check is expected to read as WrongPassword, because it looks just like an
    // entry saved under another one. Damage further along is found after that check has passed and
    // reads as Damaged.
    const Case cases[] = {
        {"password check", 64 + 1 + 2, eng::SaveFailure::WrongPassword},
        {"nonce", 64 + 1 + 16 + 1 + 2, eng::SaveFailure::Damaged},
        {"ciphertext", 64 + 1 + 16 + 1 + 16, eng::SaveFailure::Damaged},
        {"tag", original[1].size() - 5, eng::SaveFailure::Damaged},
    };
    for (const auto& c : cases) {
        auto lines = original;
        // Picks a character that is sure to differ from the present one and keeps the line's
        // length, so only this column changes.
        lines[1][c.column] = lines[1][c.column] == 'A' ? 'B' : 'A';
        WriteBytes(file(), Join(lines));
        EXPECT_FALSE(store.Load<int>("AudioValue", setting)) << c.what;
        EXPECT_EQ(store.LastFailure(), c.expected) << c.what;
        EXPECT_EQ(store.Load<int>("MusicValue", setting), 2) << c.what;
    }

    // A save over a damaged entry writes a good one in its place and keeps the other key.
    auto lines = original;
    // Keeps 5 characters of the password check after the id and the space, so the line is still
    // recognised as AudioValue's but cannot be opened.
    lines[1].resize(70);  // the key id survives, the rest is cut
    WriteBytes(file(), Join(lines));
    EXPECT_FALSE(store.Load<int>("AudioValue", setting));
    EXPECT_EQ(store.LastFailure(), eng::SaveFailure::Damaged);
    ASSERT_TRUE(store.Save("AudioValue", 3, setting));
    EXPECT_EQ(store.Load<int>("AudioValue", setting), 3);
    EXPECT_EQ(store.Load<int>("MusicValue", setting), 2);
    EXPECT_EQ(Lines(ReadBytes(file())).size(), 3u);
}

/// How many log lines contain the text.
size_t CountLines(const eng::LogCapture& log, const std::string& text) {
    size_t n = 0;
    // Adds 0 or 1 per record, so a record that holds the text twice still counts once.
    for (const auto& r : log.Records()) n += r.text.find(text) != std::string::npos;
    return n;
}

TEST_F(SaveStoreTest, AValueUnderADamagedKeyIdStillLoadsIsReportedOnceAndIsMendedByItsSave) {
    auto store = Fresh();
    ASSERT_TRUE(store.Save("AudioValue", 1, setting));
    ASSERT_TRUE(store.Save("MusicValue", 2, setting));
    auto lines = Lines(ReadBytes(file()));
    // Both replacements are hex digits, so the line remains well formed and merely carries an id
    // that matches no saved key. The sealed part is untouched and still bound to AudioValue, which
    // is what lets the value be found.
    lines[1][3] = lines[1][3] == 'a' ? 'b' : 'a';  // one digit of the key id
    WriteBytes(file(), Join(lines));

    // Loads twice so that the count of one below shows the report is not repeated.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(store.Load<int>("AudioValue", setting), 1);
    EXPECT_EQ(CountLines(log, "'AudioValue' was found under a damaged key id"), 1u);
    EXPECT_EQ(store.Load<int>("MusicValue", setting), 2);
    ASSERT_TRUE(store.Save("AudioValue", 5, setting));
    EXPECT_EQ(Lines(ReadBytes(file())).size(), 3u) << "the damaged line gave way to the new one";
    EXPECT_EQ(store.Load<int>("AudioValue", setting), 5);
    EXPECT_EQ(store.Load<int>("MusicValue", setting), 2);
}

TEST_F(SaveStoreTest, AMergedLineIsReportedOnceKeptAsideAndNeverErasedByASave) {
    auto store = Fresh();
    ASSERT_TRUE(store.Save("AudioValue", 1, setting));
    ASSERT_TRUE(store.Save("MusicValue", 2, setting));
    ASSERT_TRUE(store.Save("FortuneItems", 3, setting));
    const auto original = Lines(ReadBytes(file()));
    std::string bytes = ReadBytes(file());
    // The inner find gives the newline that ends the header, and the search from just after it
    // gives the one that ends AudioValue's line.
    size_t newline = bytes.find('\n', bytes.find('\n') + 1);  // the one after AudioValue's line
    // A vertical tab counts as white space but does not end a line, so the AudioValue and
    // MusicValue entries now form one line.
    bytes[newline] = '\x0B';
    WriteBytes(file(), bytes);
    const std::string merged = Lines(bytes)[1];

    EXPECT_FALSE(store.Load<int>("AudioValue", setting));
    EXPECT_EQ(store.LastFailure(), eng::SaveFailure::Damaged);
    EXPECT_NE(store.LastError().find("'AudioValue'"), std::string::npos) << store.LastError();
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(store.Load<int>("MusicValue", setting));
        EXPECT_EQ(store.LastFailure(), eng::SaveFailure::Missing);
    }
    EXPECT_EQ(CountLines(log, "line 2 of " + file().string() + " is damaged"), 1u);
    EXPECT_EQ(store.Load<int>("FortuneItems", setting), 3);

    // AudioValue's next save writes its own line and keeps the merged one aside, whole.
    ASSERT_TRUE(store.Save("AudioValue", 4, setting));
    auto aside = file();
    aside += ".damaged";
    ASSERT_TRUE(std::filesystem::exists(aside));
    // The header goes along with the line because entries can only be opened with the round count
    // they were saved under.
    EXPECT_EQ(Lines(ReadBytes(aside)), (std::vector<std::string>{original[0], merged}));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "kept as " + aside.string()));
    EXPECT_EQ(store.Load<int>("AudioValue", setting), 4);
    EXPECT_EQ(store.Load<int>("FortuneItems", setting), 3);
    EXPECT_EQ(Lines(ReadBytes(file())).size(), 3u);
    ASSERT_TRUE(store.Save("MusicValue", 6, setting));
    // MusicValue's save finds no damage left to set aside, so the kept copy stays as it was and
    // its old entry is still in it.
    EXPECT_EQ(Lines(ReadBytes(aside)), (std::vector<std::string>{original[0], merged}));
}

TEST_F(SaveStoreTest, EveryDamagedCopyOfTheStoreIsKeptNumbered) {
    auto store = Fresh();
    std::vector<std::string> damaged;
    for (int i = 0; i < 3; ++i) {
        // From the second round on, this save meets the file damaged in the round before and has
        // to move it aside first. The third copy is moved by the save after the loop.
        ASSERT_TRUE(store.Save("AudioValue", i, setting));
        std::string bytes = ReadBytes(file());
        // A different digit each round makes the three damaged copies distinct, so the comparison
        // at the end can tell which copy got which name.
        bytes[2] = static_cast<char>('0' + i);  // the header's format tag
        WriteBytes(file(), bytes);
        damaged.push_back(bytes);
        EXPECT_FALSE(store.Load<int>("AudioValue", setting));
        EXPECT_NE(store.LastError().find("header"), std::string::npos) << store.LastError();
    }
    ASSERT_TRUE(store.Save("AudioValue", 9, setting));
    EXPECT_EQ(store.Load<int>("AudioValue", setting), 9);
    for (int i = 0; i < 3; ++i) {
        auto aside = file();
        // The names run .damaged, .damaged.2, .damaged.3: the first copy has no number and the
        // second starts at 2.
        aside += i == 0 ? std::string(".damaged") : ".damaged." + std::to_string(i + 1);
        EXPECT_EQ(ReadBytes(aside), damaged[i]) << aside;
    }
}

TEST_F(SaveStoreTest, AHeaderWithTheWrongRoundCountIsDamageNotAWrongPasswordAndASaveMendsIt) {
    auto store = Fresh();
    ASSERT_TRUE(store.Save("AudioValue", 1, setting));
    ASSERT_TRUE(store.Save("MusicValue", 2, setting));
    auto lines = Lines(ReadBytes(file()));
    std::vector<std::string> fields;
    std::stringstream ss(lines[0]);
    for (std::string f; ss >> f;) fields.push_back(f);
    // Rounds in range, and a checksum that agrees: only the entries can tell.
    std::string body = fields[0] + " " + fields[1] + " 50000 " + fields[3];
    unsigned char md[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(body.data()), body.size(), md);
    lines[0] = body + " " + eng::Hex::Encode(std::string_view(reinterpret_cast<char*>(md), 4));
    WriteBytes(file(), Join(lines));

    // A wrong count yields a wrong key, so to each entry alone this looks like a wrong password.
    // The store has to blame the header instead, or the user would be told the password is wrong.
    for (const char* key : {"AudioValue", "MusicValue"}) {
        EXPECT_FALSE(store.Load<int>(key, setting)) << key;
        EXPECT_EQ(store.LastFailure(), eng::SaveFailure::Damaged) << key;
        EXPECT_NE(store.LastError().find("header"), std::string::npos) << store.LastError();
    }
    EXPECT_FALSE(log.Contains("another password"));
    // Saving an unrelated key must bring the header back to a count that fits the old entries.
    // Starting a new store instead would make this save succeed but lose the values 1 and 2
    // checked next.
    ASSERT_TRUE(store.Save("FortuneItems", 3, setting));
    EXPECT_EQ(store.Load<int>("AudioValue", setting), 1);
    EXPECT_EQ(store.Load<int>("MusicValue", setting), 2);
    EXPECT_EQ(store.Load<int>("FortuneItems", setting), 3);
}

TEST_F(SaveStoreTest, ASaveThatWouldGrowTheStorePastWhatCanBeReadIsRefusedAndLosesNothing) {
    auto store = Fresh();
    ASSERT_TRUE(store.Save("Big", std::string(40u << 20, 'x'), setting));
    ASSERT_TRUE(store.Save("AudioValue", 1, setting));
    const std::string before = ReadBytes(file());
    // The total is what gets refused, not this value: its 20 MiB is half the 40 MiB accepted
    // above.
    EXPECT_FALSE(store.Save("Bigger", std::string(20u << 20, 'y'), setting));
    EXPECT_EQ(store.LastFailure(), eng::SaveFailure::WriteFailed);
    EXPECT_NE(store.LastError().find("limit"), std::string::npos) << store.LastError();
    EXPECT_EQ(ReadBytes(file()), before);
    EXPECT_EQ(store.Load<int>("AudioValue", setting), 1);
    // The refusal must not leave the store stuck: a small save that stays within the limit still
    // goes through.
    ASSERT_TRUE(store.Save("AudioValue", 2, setting));
    EXPECT_EQ(store.Load<int>("AudioValue", setting), 2);
    EXPECT_EQ(store.Load<std::string>("Big", setting)->size(), 40u << 20);
}

TEST_F(SaveStoreTest, ValuesCannotBeMovedBetweenKeys) {
    auto store = Fresh();
    ASSERT_TRUE(store.Save("AudioValue", 1, setting));
    ASSERT_TRUE(store.Save("MusicValue", 2, setting));
    auto lines = Lines(ReadBytes(file()));
    const size_t prefix = 64 + 1 + 16 + 1;
    std::string audioSealed = lines[1].substr(prefix);
    // Swaps the sealed parts and leaves ids and password checks in place. Both entries use the
    // same password, so those checks still pass, and only the tie between sealed part and key can
    // expose the swap. Without it AudioValue would load as 2.
    lines[1] = lines[1].substr(0, prefix) + lines[2].substr(prefix);
    lines[2] = lines[2].substr(0, prefix) + audioSealed;
    WriteBytes(file(), Join(lines));
    EXPECT_FALSE(store.Load<int>("AudioValue", setting));
    EXPECT_EQ(store.LastFailure(), eng::SaveFailure::Damaged);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "'AudioValue' is damaged or was tampered with"));
}

TEST_F(SaveStoreTest, ATruncatedFileLosesOnlyWhatWasCut) {
    auto store = Fresh();
    ASSERT_TRUE(store.Save("AudioValue", 1, setting));
    ASSERT_TRUE(store.Save("MusicValue", 2, setting));
    const std::string bytes = ReadBytes(file());

    WriteBytes(file(), bytes.substr(0, bytes.size() - 10));  // cut inside the last entry
    EXPECT_EQ(store.Load<int>("AudioValue", setting), 1);
    EXPECT_FALSE(store.Load<int>("MusicValue", setting));
    EXPECT_EQ(store.LastFailure(), eng::SaveFailure::Damaged);

    WriteBytes(file(), bytes.substr(0, 20));  // cut inside the header: nothing can be read
    EXPECT_FALSE(store.Load<int>("AudioValue", setting));
    EXPECT_EQ(store.LastFailure(), eng::SaveFailure::Damaged);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "is damaged"));

    // The next save starts a new store and keeps the damaged file aside.
    ASSERT_TRUE(store.Save("MusicValue", 5, setting));
    EXPECT_EQ(store.Load<int>("MusicValue", setting), 5);
    auto aside = file();
    aside += ".damaged";
    EXPECT_EQ(ReadBytes(aside), bytes.substr(0, 20));

    // Differs from having no file, which is Missing: a store that exists but is empty has lost its
    // header.
    WriteBytes(file(), "");  // an empty file reads as damaged too
    EXPECT_FALSE(store.Load<int>("MusicValue", setting));
    EXPECT_EQ(store.LastFailure(), eng::SaveFailure::Damaged);
}

TEST_F(SaveStoreTest, ACrashDuringASaveKeepsTheEarlierValues) {
    for (auto stage : {eng::AtomicFile::Stage::Written, eng::AtomicFile::Stage::Synced}) {
        // The second stage starts without a store file, so its result does not depend on what the
        // first one left.
        std::filesystem::remove(file());
        auto store = Fresh();
        ASSERT_TRUE(store.Save("AudioValue", 1, setting));
        ASSERT_TRUE(store.Save("MusicValue", 2, setting));

        // Returning true at the chosen stage makes the write stop there, with the temp file in
        // place and the store file not yet replaced.
        eng::AtomicFile::SetFaultHookForTesting([stage](eng::AtomicFile::Stage s) { return s == stage; });
        EXPECT_FALSE(store.Save("AudioValue", 100, setting));
        EXPECT_EQ(store.LastFailure(), eng::SaveFailure::WriteFailed);
        // Has to be cleared before the later save in this round, which would otherwise be stopped
        // at the same stage.
        eng::AtomicFile::SetFaultHookForTesting({});

        // The next run finds the old file and the leftover temp file beside it.
        size_t temps = 0;
        for (auto& e : std::filesystem::directory_iterator(dataDir()))
            if (e.path().filename().string().rfind("save.store.tmp-", 0) == 0) ++temps;
        // Exactly one in the second round too, because the save at the end of the first cleared
        // its leftover.
        EXPECT_EQ(temps, 1u);
        auto next = Fresh();
        EXPECT_EQ(next.Load<int>("AudioValue", setting), 1);
        EXPECT_EQ(next.Load<int>("MusicValue", setting), 2);

        // A later save succeeds and clears the leftover.
        ASSERT_TRUE(next.Save("AudioValue", 3, setting));
        EXPECT_EQ(next.Load<int>("AudioValue", setting), 3);
        EXPECT_EQ(next.Load<int>("MusicValue", setting), 2);
        for (auto& e : std::filesystem::directory_iterator(dataDir()))
            EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos);
    }
}

TEST_F(SaveStoreTest, AWriteErrorFailsTheSaveAndIsLogged) {
    std::filesystem::create_directories(dataDir() / "blocked");
    // Uses a folder of its own, so the test can take it away without disturbing the fixture's data
    // directory.
    eng::SaveStore store(dataDir() / "blocked" / "save.store");
    ASSERT_TRUE(store.Save("AudioValue", 1, setting));
    std::filesystem::remove_all(dataDir() / "blocked");
    { std::ofstream(dataDir() / "blocked") << "a file where the folder was"; }
    // The parent path is now a regular file, so neither the folder nor a temp file can be created
    // under it. This fails whatever rights the test runs with, unlike a read-only folder.
    EXPECT_FALSE(store.Save("AudioValue", 2, setting));
    EXPECT_EQ(store.LastFailure(), eng::SaveFailure::WriteFailed);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "'AudioValue' not saved"));
}

TEST_F(SaveStoreTest, TheDefaultStoreLivesInTheDataDirectory) {
    ASSERT_TRUE(eng::SaveStore::Default().Save("AudioValue", 1, setting));
    EXPECT_EQ(eng::SaveStore::Default().Path(), dataDir() / "save.store");
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "save.store"));

    TempDir elsewhere("data2");
    eng::DataDirectory::Set(elsewhere.Path());
    // Default() has to follow the directory set just above. If it held on to its first path, this
    // load would find the 1 saved there.
    EXPECT_FALSE(eng::SaveStore::Default().Load<int>("AudioValue", setting));
    // Switching back shows that the first store was left alone, and it happens before elsewhere is
    // destroyed at the end of the test.
    eng::DataDirectory::Set(dataDir());
    EXPECT_EQ(eng::SaveStore::Default().Load<int>("AudioValue", setting), 1);
}

}  // namespace

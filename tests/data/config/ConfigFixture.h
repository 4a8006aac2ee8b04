/*
 * Lets tests state config rows as plain structs and load them through the normal asset path. Each
 * row type has a function that turns a list of rows into a finished FlatBuffers file by way of
 * Build. ConfigTableFixture writes those bytes into its folder, starts a table's load and steps
 * the engine until the task ends. Search roots and language override are global state, set in
 * SetUp and cleared in TearDown. A test writes its files first and then calls Load, which reports
 * failure by its result and lastError.
 */
#pragma once
// Small configuration files built with the generated builders, written to a private asset folder.
#include <flatbuffers/flatbuffers.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "data/config/ConfigLanguage.h"
#include "engine/assets/Assets.h"
#include "schemas/GameModeConfig_generated.h"
#include "schemas/ItemConfig_generated.h"
#include "schemas/LanguageConfig_generated.h"
#include "schemas/LevelConfig_generated.h"
#include "schemas/MoreGameConfig_generated.h"
#include "schemas/NickNameConfig_generated.h"
#include "schemas/PoemConfig_generated.h"
#include "schemas/StoreConfig_generated.h"
#include "schemas/TitleConfig_generated.h"
#include "support/AwaitTask.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace cfgtest {

using Bytes = std::vector<uint8_t>;
using OptText = std::optional<std::string>;

/// Finishes a buffer whose root the callback builds.
template <class Fill>
Bytes Build(Fill fill) {
    flatbuffers::FlatBufferBuilder b;
    // The callback must finish all strings, rows and vectors before it starts the root, because
    // FlatBuffers cannot build one object inside another.
    auto root = fill(b);
    b.Finish(root);
    // The bytes are copied out because the builder owns its buffer and frees it on return. The
    // pointer is usable only after Finish.
    return Bytes(b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize());
}

// An unset text gives a null offset, so the field is left out of the row and reads back as a null
// pointer. An empty string is still stored as a real string, which lets tests tell the two apart.
inline flatbuffers::Offset<flatbuffers::String> S(flatbuffers::FlatBufferBuilder& b, const OptText& t) {
    return t ? b.CreateString(*t) : 0;
}

struct ModeRow {
    int id, itemId, amount;
};
inline Bytes GameModes(const std::vector<ModeRow>& rows) {
    return Build([&](auto& b) {
        std::vector<flatbuffers::Offset<SingleGameModeConfigData>> v;
        // Every row is finished before CreateVector runs below. Rows go in as given, without
        // sorting or checking, so a test can write duplicate ids.
        for (auto& r : rows) v.push_back(CreateSingleGameModeConfigData(b, r.id, r.itemId, r.amount));
        return CreateGameModeConfig(b, b.CreateVector(v));
    });
}

struct ItemRow {
    int id;
    OptText icon;
    int initAmount;
};
inline Bytes Items(const std::vector<ItemRow>& rows) {
    return Build([&](auto& b) {
        std::vector<flatbuffers::Offset<SingleItemConfigData>> v;
        // S runs as an argument, thus before the row table is opened; creating the string while
        // the table is open would break the builder's no-nesting rule.
        for (auto& r : rows) v.push_back(CreateSingleItemConfigData(b, r.id, S(b, r.icon), r.initAmount));
        return CreateItemConfig(b, b.CreateVector(v));
    });
}

struct LangRow {
    int id;
    OptText zh, en;
};
inline Bytes Languages(const std::vector<LangRow>& rows) {
    return Build([&](auto& b) {
        std::vector<flatbuffers::Offset<SingleLanguageConfigData>> v;
        // The two strings may be created in either order, which changes the byte layout but not
        // the contents.
        for (auto& r : rows) v.push_back(CreateSingleLanguageConfigData(b, r.id, S(b, r.zh), S(b, r.en)));
        return CreateLanguageConfig(b, b.CreateVector(v));
    });
}

struct PoemRow {
    int id;
    // lengths holds the characters per line, without punctuation, separated by bars: "5|5|5|5"
    // goes with a content of four five-character lines.
    OptText title, author, content, lengths;
    // These come last and default to 0 so that short rows can leave them out; the builder call
    // takes them right after the id.
    int main = 0, side = 0;
};
inline Bytes Poems(const std::vector<PoemRow>& rows) {
    return Build([&](auto& b) {
        std::vector<flatbuffers::Offset<SinglePoemConfigData>> v;
        for (auto& r : rows)
            v.push_back(CreateSinglePoemConfigData(b, r.id, r.main, r.side, S(b, r.title), S(b, r.author),
                                                   S(b, r.content), S(b, r.lengths)));
        return CreatePoemConfig(b, b.CreateVector(v));
    });
}

struct LevelRow {
    int id, poemId, time;
};
inline Bytes Levels(const std::vector<LevelRow>& rows) {
    return Build([&](auto& b) {
        std::vector<flatbuffers::Offset<SingleLevelConfigData>> v;
        for (auto& r : rows) v.push_back(CreateSingleLevelConfigData(b, r.id, r.poemId, r.time));
        return CreateLevelConfig(b, b.CreateVector(v));
    });
}

struct TitleRow {
    int id;
    OptText title;
    int score;
};
inline Bytes Titles(const std::vector<TitleRow>& rows) {
    return Build([&](auto& b) {
        std::vector<flatbuffers::Offset<SingleTitleConfigData>> v;
        for (auto& r : rows) v.push_back(CreateSingleTitleConfigData(b, r.id, S(b, r.title), r.score));
        return CreateTitleConfig(b, b.CreateVector(v));
    });
}

struct StoreRow {
    // Five ints in a row mean that a swapped pair still compiles. {1, 1001, 10, 10201, 1, ...} is
    // row 1 with ten of item 1001, text id 10201 and adNum 1.
    int id, itemId, itemNum, lanId, adNum;
    OptText productId;
};
inline Bytes Stores(const std::vector<StoreRow>& rows) {
    return Build([&](auto& b) {
        std::vector<flatbuffers::Offset<SingleStoreConfigData>> v;
        for (auto& r : rows)
            v.push_back(CreateSingleStoreConfigData(b, r.id, r.itemId, r.itemNum, r.lanId, r.adNum,
                                                    S(b, r.productId)));
        return CreateStoreConfig(b, b.CreateVector(v));
    });
}

struct MoreGameRow {
    int id;
    OptText name, lang, platform, url, address;
};
inline Bytes MoreGames(const std::vector<MoreGameRow>& rows) {
    return Build([&](auto& b) {
        std::vector<flatbuffers::Offset<SingleMoreGameConfigData>> v;
        for (auto& r : rows)
            v.push_back(CreateSingleMoreGameConfigData(b, r.id, S(b, r.name), S(b, r.lang), S(b, r.platform),
                                                       S(b, r.url), S(b, r.address)));
        return CreateMoreGameConfig(b, b.CreateVector(v));
    });
}

struct NickRow {
    // The language is a number here, unlike the text in MoreGameRow. The minimal file pairs 1 with
    // a Chinese name and 0 with an English one.
    int id, lang;
    OptText name;
};
inline Bytes NickNames(const std::vector<NickRow>& rows) {
    return Build([&](auto& b) {
        std::vector<flatbuffers::Offset<SingleNickNameConfigData>> v;
        for (auto& r : rows) v.push_back(CreateSingleNickNameConfigData(b, r.id, r.lang, S(b, r.name)));
        return CreateNickNameConfig(b, b.CreateVector(v));
    });
}

/// A root table with no data vector at all (valid for every file: all roots share the layout).
inline Bytes NoData() {
    return Build([](auto& b) {
        // Finishing the root without adding a field leaves the vector absent, which differs from
        // Poems({}), where it is present but empty.
        PoemConfigBuilder root(b);
        return root.Finish();
    });
}

/// One small, valid file per table.
inline std::vector<std::pair<std::string, Bytes>> MinimalFiles() {
    // Each name becomes the file name in Write. The rows refer to each other: level 1 uses poem 1,
    // and the game modes and the store row use item 1001, so change those ids together.
    return {
        {"GameModeConfig", GameModes({{1001, 1001, 5}, {1002, 1001, 10}})},
        {"ItemConfig", Items({{1001, "Icon/power", 0}, {1002, "Icon/refresh", 0}, {1003, "Icon/life", 0}})},
        {"LanguageConfig", Languages({{10002, "排位榜", "Rank"}})},
        {"PoemConfig",
         Poems({{1, "静夜思", "李白", "床前明月光，疑是地上霜。举头望明月，低头思故乡。", "5|5|5|5"}})},
        {"LevelConfig", Levels({{1, 1, 20}})},
        {"TitleConfig", Titles({{1, "童生", 0}, {2, "秀才", 100}})},
        {"StoreConfig", Stores({{1, 1001, 10, 10201, 1, std::nullopt}})},
        {"MoreGameConfig", MoreGames({{1, "Game", "zh", "Android", "https://example.org", "MoreGame/a"}})},
        {"NickNameConfig", NickNames({{1, 1, "清风"}, {2, 0, "Breeze"}})},
    };
}

/// A fresh engine plus a private asset folder that is the only place assets are searched.
class ConfigTableFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        temp_.emplace("cfg");
        dir_ = temp_->Path();
        // Opening an output file does not create folders, so this must exist before the first
        // Write.
        std::filesystem::create_directories(dir_ / "ConfigBytes");
        eng::Assets::ClearSearchRoots();
        eng::Assets::AddSearchRoot(dir_);
        // Fixes the language so that results do not depend on what ConfigLanguage would otherwise
        // choose.
        ConfigLanguage::SetOverride("zh");
    }
    void TearDown() override {
        ConfigLanguage::SetOverride(std::nullopt);
        eng::Assets::ClearSearchRoots();
        EngineFixture::TearDown();
        // The folder is released last, once it is no longer a search root and the engine has been
        // torn down.
        temp_.reset();
    }

    /// Writes "ConfigBytes/<name>.bytes".
    void Write(const std::string& name, const Bytes& bytes) {
        // Truncation makes a second Write of the same name replace the file, and binary mode keeps
        // newline bytes from being translated.
        std::ofstream out(dir_ / "ConfigBytes" / (name + ".bytes"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteAllMinimal() {
        for (auto& [name, bytes] : MinimalFiles()) Write(name, bytes);
    }

    /// Runs frames until the task completes (the file read happens on a worker thread).
    template <class T>
    void Await(const eng::Task<T>& task) {
        // ASSERT_TRUE needs a function that returns void, so this wait cannot simply be folded
        // into Load, which returns bool.
        ASSERT_TRUE(StepUntilDone(engine(), task)) << "task did not complete";
    }
    /// Loads one table from its file and returns whether it succeeded.
    template <class Table>
    bool Load(Table* table) {
        auto task = table->LoadConfigTable();
        Await(task);
        if (task.IsFailed()) {
            try {
                // Result rethrows the error stored in the failed task, which is how its message is
                // obtained.
                task.Result();
            } catch (const std::exception& e) {
                lastError = e.what();
            }
            return false;
        }
        return true;
    }

    // Optional so that the folder is made in SetUp and removed in TearDown, not tied to the
    // fixture's construction.
    std::optional<TempDir> temp_;
    std::filesystem::path dir_;
    // Set only when a load fails and not cleared by a later success, so read it right after Load
    // returns false.
    std::string lastError;
};

}  // namespace cfgtest

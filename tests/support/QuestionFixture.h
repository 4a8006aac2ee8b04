#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/config/ConfigFixture.h"
#include "data/config/GameConfigTables.h"
#include "data/model/GameModels.h"
#include "data/model/PoemWrapper.h"
#include "engine/ui/LayoutLoader.h"
#include "support/AwaitTask.h"
#include "support/ScreenFixture.h"
#include "support/TempDir.h"

/// The first scene and the game's screens over small poem and level tables of the test's own (the other
/// tables are the shipped ones), with the player's models made.
class QuestionFixture : public ScreenFixture {
protected:
    /// Four quatrains; the first hides a two-character half-line inside a longer one.
    static std::vector<cfgtest::PoemRow> DefaultPoems() {
        return {
            {1, "月夜", "佚名", "明月，明月照高楼。流光正徘徊，清辉满画楼。", "2|5|5|5"},
            {2, "静夜思", "李白", "床前明月光，疑是地上霜。举头望明月，低头思故乡。", "5|5|5|5"},
            {3, "春晓", "孟浩然", "春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少。", "5|5|5|5"},
            {4, "登鹳雀楼", "王之涣", "白日依山尽，黄河入海流。欲穷千里目，更上一层楼。", "5|5|5|5"},
            {5, "长歌", "佚名", LongContent(), "5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5"},
        };
    }
    /// Twelve sentences of two five-character half-lines: taller than the poem card.
    static std::string LongContent() {
        const char* halves[] = {"青青园中葵", "朝露待日晞", "阳春布德泽", "万物生光辉", "常恐秋节至",
                                "焜黄华叶衰", "百川东到海", "何时复西归", "少壮不努力", "老大徒伤悲",
                                "春风吹又生", "野火烧不尽", "远芳侵古道", "晴翠接荒城", "又送王孙去",
                                "萋萋满别情", "离离原上草", "一岁一枯荣", "孤帆远影碧", "唯见长江流",
                                "烟花三月下", "故人西辞楼", "长风破浪会", "直挂云帆济"};
        std::string text;
        for (size_t i = 0; i < std::size(halves); i += 2)
            text += std::string(halves[i]) + "，" + halves[i + 1] + "。";
        return text;
    }

    void SetUp() override {
        ScreenFixture::SetUp();
        tables_.emplace("question_tables");
        std::filesystem::create_directories(tables_->Path() / "ConfigBytes");
        WriteTables(DefaultPoems(), {{1, 2, 20},
                                     {2, 3, 20},
                                     {3, 4, 20},
                                     {4, 2, 20},
                                     {5, 3, 20},
                                     {6, 4, 20},
                                     {7, 2, 20},
                                     {8, 3, 20},
                                     {9, 4, 20},
                                     {10, 2, 20},
                                     {11, 3, 20},
                                     {12, 4, 20}});
    }
    void TearDown() override {
        ScreenFixture::TearDown();
        tables_.reset();
    }

    /// Writes the poem and level tables and loads every table (the test's own searched first).
    void WriteTables(const std::vector<cfgtest::PoemRow>& poems,
                     const std::vector<cfgtest::LevelRow>& levels) {
        Put("PoemConfig", cfgtest::Poems(poems));
        Put("LevelConfig", cfgtest::Levels(levels));
        eng::Assets::ClearSearchRoots();
        eng::Assets::AddSearchRoot(tables_->Path());
        eng::Assets::AddSearchRoot(dir_);
#ifdef POEM_CONTENT_ASSET_DIR
        eng::Assets::AddSearchRoot(POEM_CONTENT_ASSET_DIR);
#endif
        auto task = GameConfigTables::InitTables();
        ASSERT_TRUE(StepUntilDone(engine(), task, 20));
        ASSERT_FALSE(task.IsFailed());
        GameModels::Inst();
    }
    /// Builds a reusable piece ("UI/Widgets/PoemQuestion") over the whole UI root and returns its T.
    template <class T>
    T* Piece(const std::string& address) {
        eng::GameObject* root = engine().Find("Main/UIRoot");
        EXPECT_NE(root, nullptr);
        eng::GameObject* obj = eng::LayoutLoader::InstantiateNow(address, root);
        Frames(1);
        return obj ? obj->GetComponent<T>() : nullptr;
    }
    /// The poem of a row, cut.
    std::shared_ptr<const PoemWrapper> Cut(int poemId) {
        return GameModels::Inst()->poemData->GetPoemWrapper(poemId);
    }

private:
    void Put(const std::string& name, const cfgtest::Bytes& bytes) {
        std::ofstream out(tables_->Path() / "ConfigBytes" / (name + ".bytes"),
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::optional<TempDir> tables_;
};

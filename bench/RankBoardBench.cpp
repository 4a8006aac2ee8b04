// The leaderboards: turning a rank-list reply of the stand-in's 100 entries into sorted rows, and opening the
// leaderboard screen on such a board (layout, podium, own row, the recycled cells of the rest, two frames).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <thread>

#include "data/backend/NetRankListResInfo.h"
#include "data/config/GameConfigTables.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/UiSystem.h"
#include "game/GameRankData.h"
#include "game/HeadIconConfig.h"
#include "screens/ScreenComponentTypes.h"

namespace {

NetRankListResInfo Reply(int entries) {
    NetRankListResInfo reply;
    reply.list_data.emplace();
    for (int i = 0; i < entries; ++i)
        reply.list_data->emplace_back(
            "uid" + std::to_string(i * 7919 % entries) + "_诗人" + std::to_string(i), (i * 104729) % 100000);
    reply.score_value = 5000;
    return reply;
}

/// The reply's map into sorted rows with places and the own row.
void BM_Rank_SortReply(benchmark::State& state) {
    NetRankListResInfo reply = Reply(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RankData mine;
        auto rows = GameRankData::SortedRows(reply, "uid42", "诗人", mine);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_Rank_SortReply)->Arg(100)->Arg(1000);

struct BoardScene {
    BoardScene() : engine(std::make_unique<eng::ManualClock>()) {
        eng::Log::SetEnabled(false);
        eng::Audio::Init("null");
        eng::Assets::AddSearchRoot(POEM_CONTENT_ASSET_DIR);
        auto tables = GameConfigTables::InitTables();
        auto icons = HeadIconConfig::LoadTextures();
        while (!tables.IsDone() || !icons.IsDone()) {
            engine.StepFrame(1.0 / 60);
            std::this_thread::yield();
        }
        ScreenComponentTypes::RegisterAll();
        eng::UiSystem::Get().SetScreenSize({1080, 1920});
        eng::LayoutLoader::InstantiateNow("Scenes/Main");
        layer = engine.Find("UIRoot/Panel");
        RankData mine;
        auto* boards = GameRankData::Inst();
        boards->rankDataList = GameRankData::SortedRows(Reply(100), "uid42", "诗人", mine);
        boards->mineRankData = mine;
        boards->IsRankDataReady = true;
    }
    ~BoardScene() {
        HeadIconConfig::headIconTextures.clear();
        engine.Quit();
        eng::Audio::Shutdown();
        eng::Log::SetEnabled(true);
    }
    eng::Engine engine;
    eng::GameObject* layer = nullptr;
};

/// Building the leaderboard screen on a board of 100 and running the two frames that fill and place its rows.
void BM_Rank_OpenLeaderboard(benchmark::State& state) {
    BoardScene scene;
    for (auto _ : state) {
        eng::GameObject* panel = eng::LayoutLoader::InstantiateNow("UI/UIRankPanel", scene.layer);
        scene.engine.StepFrame(1.0 / 60);
        scene.engine.StepFrame(1.0 / 60);
        eng::GameObject::Destroy(panel);
        scene.engine.StepFrame(1.0 / 60);
    }
}
BENCHMARK(BM_Rank_OpenLeaderboard)->Unit(benchmark::kMillisecond);

}  // namespace

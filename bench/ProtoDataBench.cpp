// Costs of the match messages on the wire: building an answer's payload and reading a game start.
#include <benchmark/benchmark.h>

#include "data/backend/CGMatchGameOpt.h"
#include "data/backend/GCStartGame.h"
#include "data/backend/ProtoData.h"
#include "data/backend/ProtoId.h"

namespace {

void BM_EncodeMatchGameOpt(benchmark::State& state) {
    CGMatchGameOpt opt;
    opt.id = "0123456789abcdef0123456789abcdef";
    opt.game_id = "game-000123";
    opt.opt_index = 4;
    opt.opt_result = 1;
    for (auto _ : state) {
        auto bytes = ProtoData(ProtoId::PROTO_CGMATCHGAMEOPT, opt).to_json_bytes();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_EncodeMatchGameOpt);

// A game start of ten questions with Chinese names, read from its payload.
void BM_DecodeStartGame(benchmark::State& state) {
    GCStartGame game;
    game.game_id = "game-000123";
    game.player1_id = "0123456789abcdef0123456789abcdef";
    game.player1_name = "李白";
    game.player2_id = "fedcba9876543210fedcba9876543210";
    game.player2_name = "杜甫";
    game.poem_data.emplace();
    for (int i = 0; i < 10; ++i)
        game.poem_data->push_back({i, 100 + i, 100000 + i, 100000 + i, 20001, 30002, 40003});
    const auto bytes = ProtoData(ProtoId::PROTO_GCSTARTGAME, game).to_json_bytes();
    for (auto _ : state) {
        auto message = ProtoData::FromJsonBytes(bytes).DeserializeProto<GCStartGame>();
        benchmark::DoNotOptimize(message);
    }
    state.counters["payload_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeStartGame);

}  // namespace

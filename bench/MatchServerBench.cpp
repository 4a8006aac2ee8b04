// 1,000 simulated players (500 matches at once) against the stand-in match server on loopback: matches
// completed per second, the time from an answer to both players' update (median and p99), and the
// server's resident memory per open connection. The server runs in a child process so that its memory
// is its own; the players are asynchronous Beast clients on one thread.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "data/backend/CGMatchGameOpt.h"
#include "data/backend/CGStartMatch.h"
#include "data/backend/GCEndGame.h"
#include "data/backend/GCStartGame.h"
#include "data/backend/GCUpdateGame.h"
#include "data/backend/ProtoData.h"
#include "data/backend/ProtoId.h"
#include "engine/core/Log.h"
#include "server/PoemServer.h"
#include "support/ChildServer.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using Clock = std::chrono::steady_clock;

constexpr int kPlayers = 1000;

// Reads the VmRSS line of the process: substr(6) drops "VmRSS:", and stol skips the padding and
// stops at the unit, so "VmRSS:   5124 kB" gives 5124. A process without that line gives 0.
long RssKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

/// The stand-in, run in a child process.
void ServeStandIn(const std::function<void(unsigned short)>& ready) {
    poemserver::ServerOptions options;
    options.match.seed = 1;
    // Every player connects at once: the upgrades in flight must not hit the HTTP connection cap.
    options.maxConnections = 2 * kPlayers;
    poemserver::PoemServer server(options);
    // The port must be handed over before RunUntilSignal, which holds this process until the run
    // is over.
    ready(server.Bind());
    server.RunUntilSignal();
}

// Player keeps only a reference to Run, so the methods that look inside it are defined further
// down, once Run is complete.
struct Run;

/// One simulated player: joins, answers each question as soon as the server has its previous answer.
struct Player : std::enable_shared_from_this<Player> {
    Player(asio::io_context& io, Run& run, int index) : ws(io), run(run), index(index) {}
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buffer;
    // Messages still waiting to be written; the one being written has already been moved out.
    std::vector<std::vector<uint8_t>> outbox;
    Run& run;
    int index;
    std::string uid;
    std::string gameId;
    int seat = 0;
    int questions = 0;
    // Both the number of answers sent and the index of the next question.
    int answered = 0;
    bool writing = false;
    bool ended = false;
    bool failed = false;

    void Fail();

    void Start(unsigned short port);
    void OnMessage(const ProtoData& e);
    void Answer();
    // A Beast stream allows one write at a time, so a message sent during a write only joins the
    // queue, and the completion handler calls Flush to take the next.
    void Send(std::vector<uint8_t> bytes) {
        outbox.push_back(std::move(bytes));
        if (!writing) Flush();
    }
    void Flush() {
        if (outbox.empty()) {
            writing = false;
            return;
        }
        writing = true;
        auto self = shared_from_this();
        // asio::buffer only points at the bytes, so the handler shares ownership of them until the
        // write is done.
        auto bytes = std::make_shared<std::vector<uint8_t>>(std::move(outbox.front()));
        outbox.erase(outbox.begin());
        ws.async_write(asio::buffer(*bytes), [self, bytes](beast::error_code ec, size_t) {
            // writing stays true after an error, so later messages are queued but no further write
            // starts.
            if (ec) return self->Fail();
            self->Flush();
        });
    }
    void Read() {
        auto self = shared_from_this();
        ws.async_read(buffer, [self](beast::error_code ec, size_t) {
            if (ec) return self->Fail();
            auto data = self->buffer.data();
            std::string_view text(static_cast<const char*>(data.data()), data.size());
            // text is a view into buffer, so the buffer is consumed only after the message has
            // been handled, and the next read starts only after that.
            self->OnMessage(ProtoData::FromJsonBytes(text));
            self->buffer.consume(self->buffer.size());
            self->Read();
        });
    }
};

/// One answer in flight: when it was sent and when each player saw it.
struct Pending {
    Clock::time_point sent;
    int seen = 0;
};

// State shared by all players. It needs no lock, because every handler runs on the benchmark's own
// thread, inside io.run_for.
struct Run {
    std::map<std::string, Pending> pending;  // "game/seat/index"
    std::vector<double> latenciesMs;
    // Counts players, not matches, as does ended.
    int started = 0;
    int ended = 0;
    int failed = 0;  // players whose connection broke before their game ended
    Clock::time_point allStarted;
    std::mt19937 rng{3};
};

// Connects, upgrades to WebSocket, then queues the join and starts the read loop. A failure at any
// step ends in Fail, so the main loop does not wait for this player.
void Player::Start(unsigned short port) {
    uid = "bench-" + std::to_string(index);
    auto self = shared_from_this();
    beast::get_lowest_layer(ws).async_connect(
        asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port),
        [self, port](beast::error_code ec) {
            if (ec) return self->Fail();
            self->ws.binary(true);
            self->ws.async_handshake(
                "127.0.0.1:" + std::to_string(port), "/match", [self](beast::error_code ec2) {
                    if (ec2) return self->Fail();
                    CGStartMatch m;
                    m.id = self->uid;
                    m.name = "棋手" + std::to_string(self->index);
                    m.level = 1;
                    m.elo_score = 0;
                    self->Send(ProtoData(ProtoId::PROTO_CGSTARTMATCH, m).to_json_bytes());
                    self->Read();
                });
        });
}

void Player::Answer() {
    if (answered >= questions) return;
    CGMatchGameOpt m;
    m.id = uid;
    m.game_id = gameId;
    m.opt_index = answered;
    m.opt_result = run.rng() % 4 == 0 ? 1 : 0;
    // The entry is stored before the send, so the measured time includes any wait in the outbox.
    // The fourth answer of seat 1 in game "g" gets the key "g/1/3".
    run.pending[gameId + "/" + std::to_string(seat) + "/" + std::to_string(answered)] = {Clock::now(), 0};
    ++answered;
    Send(ProtoData(ProtoId::PROTO_CGMATCHGAMEOPT, m).to_json_bytes());
}

void Player::OnMessage(const ProtoData& e) {
    if (e.proto_id == ProtoId::PROTO_GCSTARTGAME) {
        auto g = e.DeserializeProto<GCStartGame>();
        gameId = g->game_id.value_or("");
        seat = g->player1_id == uid ? 0 : 1;
        questions = static_cast<int>(g->poem_data ? g->poem_data->size() : 0);
        if (++run.started == kPlayers) run.allStarted = Clock::now();
        Answer();
    } else if (e.proto_id == ProtoId::PROTO_GCUPDATEGAME) {
        auto u = e.DeserializeProto<GCUpdateGame>();
        auto now = Clock::now();
        // The next index is one past the last answer the server has taken: next[0] == 3 looks up
        // ".../0/2". A value of 0 looks up "-1", which is never stored and so is skipped.
        int next[2] = {u->player1_next_opt_index, u->player2_next_opt_index};
        for (int s = 0; s < 2; ++s) {
            auto it = run.pending.find(gameId + "/" + std::to_string(s) + "/" + std::to_string(next[s] - 1));
            if (it == run.pending.end()) continue;
            if (++it->second.seen == 2) {
                run.latenciesMs.push_back(
                    std::chrono::duration<double, std::milli>(now - it->second.sent).count());
                run.pending.erase(it);
            }
        }
        // Updates also arrive for the opponent's answers. With three answers sent, next[seat] == 2
        // means the third is not yet taken, so the player waits; 3 releases the next answer.
        if (next[seat] == answered) Answer();
    } else if (e.proto_id == ProtoId::PROTO_GCENDGAME) {
        ended = true;
        ++run.ended;
    }
}

void Player::Fail() {
    // A connection closed after the game's end is no failure, and a read and a write failing on
    // the same connection count once.
    if (ended || failed) return;
    failed = true;
    ++run.failed;
}

void BM_MatchServer(benchmark::State& state) {
    for (auto _ : state) {
        ChildServer server(ServeStandIn);
        // Baseline taken before any player connects, subtracted later to leave the growth due to
        // connections.
        long baseKiB = RssKiB(server.pid);
        asio::io_context io;
        Run run;
        std::vector<std::shared_ptr<Player>> players;
        auto begin = Clock::now();
        for (int i = 0; i < kPlayers; ++i) {
            players.push_back(std::make_shared<Player>(io, run, i));
            players.back()->Start(server.port);
        }
        long peakKiB = 0;
        while (run.ended + run.failed < kPlayers) {
            // Short slices let the loop check memory and the time limit between handlers. An
            // io_context that ran out of work stays stopped until restarted, and run_for would
            // then return at once.
            if (io.run_for(std::chrono::milliseconds(20)) == 0 && io.stopped()) io.restart();
            // Sampled once, in the first slice after every player's game has started; 0 means not
            // yet taken.
            if (run.started == kPlayers && peakKiB == 0) peakKiB = RssKiB(server.pid);
            if (Clock::now() - begin > std::chrono::seconds(120)) break;
        }
        auto end = Clock::now();
        double seconds = std::chrono::duration<double>(end - begin).count();
        double playSeconds = std::chrono::duration<double>(end - run.allStarted).count();
        std::sort(run.latenciesMs.begin(), run.latenciesMs.end());
        auto at = [&](double q) {
            if (run.latenciesMs.empty()) return 0.0;
            // The index is clamped to the last element: 1000 samples at q = 0.99 read index 990,
            // and a single sample reads index 0.
            return run.latenciesMs[std::min(run.latenciesMs.size() - 1,
                                            static_cast<size_t>(q * run.latenciesMs.size()))];
        };
        state.counters["matches"] = run.ended / 2.0;
        state.counters["matches_per_s"] = run.ended / 2.0 / seconds;
        state.counters["matches_per_s_play"] = run.ended / 2.0 / playSeconds;
        state.counters["update_ms_p50"] = at(0.5);
        state.counters["update_ms_p99"] = at(0.99);
        state.counters["answers"] = static_cast<double>(run.latenciesMs.size());
        state.counters["failed_players"] = run.failed;
        // Growth from 20000 to 36000 KiB over 1000 players gives 16 KiB per connection.
        state.counters["server_KiB_per_conn"] = peakKiB > 0 ? double(peakKiB - baseKiB) / kPlayers : 0;
        // io is not run again, so the operations these closes abort never reach Fail or change the
        // figures.
        for (auto& p : players) {
            beast::error_code ec;
            beast::get_lowest_layer(p->ws).socket().close(ec);
        }
    }
}
BENCHMARK(BM_MatchServer)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

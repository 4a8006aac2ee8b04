// 5,000 players against the match stand-in, and the same 5,000 against a plain Beast WebSocket echo
// server on one I/O thread, both driven at once by the same client driver in the same run (so the
// machine's load falls on both alike). Every player thinks a while (0.25 to 0.75 s) before each message,
// as a quick player would: joins, answers the questions of its game one by one, and joins again when the
// game ends. Against the echo server the same messages come straight back: the echo of the join stands
// for the game's start, the echo of an answer for its update.
//
// Figures: answers per CPU-second of the server process, and the time from an answer to both players'
// update (to the echo, for the echo server), median and p99. Each server runs in a child process of its
// own, so that its CPU time is its own.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "data/backend/CGMatchGameOpt.h"
#include "data/backend/CGStartMatch.h"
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
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kPlayers = 5000;         // per server
constexpr int kDriverThreads = 4;      // the client driver's I/O threads, shared by both servers' players
constexpr int kConnectsInFlight = 64;  // per driver thread while the players connect
constexpr int kQuestions = 5;          // the stand-in's default; the echo players answer as many
constexpr double kThinkMin = 0.25, kThinkMax = 0.75;
constexpr auto kWarmUp = 3s;
constexpr auto kWindow = 10s;

/// CPU seconds (user and system) a process has used so far.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double ticks = 0;
    // After the name: state (3) ... utime (14), stime (15).
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14) ticks += std::stod(field);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

/// The baseline: every binary message comes back as it came, one read and one write at a time.
void ServeEcho(const std::function<void(unsigned short)>& ready) {
    asio::io_context io;
    tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    struct Session : std::enable_shared_from_this<Session> {
        explicit Session(tcp::socket s) : ws(std::move(s)) {}
        void Start() {
            ws.binary(true);
            ws.async_accept([self = shared_from_this()](beast::error_code ec) {
                if (!ec) self->Read();
            });
        }
        void Read() {
            ws.async_read(buffer, [self = shared_from_this()](beast::error_code ec, size_t) {
                if (ec) return;
                self->ws.async_write(self->buffer.data(), [self](beast::error_code ec2, size_t) {
                    if (ec2) return;
                    self->buffer.consume(self->buffer.size());
                    self->Read();
                });
            });
        }
        websocket::stream<beast::tcp_stream> ws;
        beast::flat_buffer buffer;
    };
    std::function<void()> accept = [&] {
        acceptor.async_accept([&](beast::error_code ec, tcp::socket socket) {
            if (!ec) std::make_shared<Session>(std::move(socket))->Start();
            accept();
        });
    };
    accept();
    ready(acceptor.local_endpoint().port());
    io.run();
}

void ServeMatch(const std::function<void(unsigned short)>& ready) {
    poemserver::ServerOptions options;
    options.match.seed = 1;
    options.maxConnections = 2 * kPlayers;
    poemserver::PoemServer server(options);
    ready(server.Bind());
    server.RunUntilSignal();
}

std::atomic<bool> gMeasuring{false};
std::atomic<bool> gStopping{false};

/// What one server's players share: the answers waiting for their updates and the figures.
struct Side {
    bool echo = false;
    unsigned short port = 0;
    std::mutex mutex;
    struct Pending {
        Clock::time_point sent;
        int seen = 0;  // bit per seat that has had the update
        int want = 0;  // the seats that have a player to see it
    };
    std::unordered_map<std::string, Pending> pending;  // "game/seat/index"
    std::vector<double> latenciesMs;
    std::atomic<int> connected{0};
    std::atomic<int> broken{0};
    std::atomic<long> games{0};

    void Sent(const std::string& key, int want) {
        std::lock_guard lock(mutex);
        pending[key] = {Clock::now(), 0, want};
    }
    void Seen(const std::string& key, int seat) {
        auto now = Clock::now();
        std::lock_guard lock(mutex);
        auto it = pending.find(key);
        if (it == pending.end()) return;
        it->second.seen |= 1 << seat;
        if ((it->second.seen & it->second.want) != it->second.want) return;
        // An answer counts when its update comes inside the measured window.
        if (gMeasuring)
            latenciesMs.push_back(std::chrono::duration<double, std::milli>(now - it->second.sent).count());
        pending.erase(it);
    }
};

/// One simulated player; all of its steps run on its driver thread.
struct Player : std::enable_shared_from_this<Player> {
    Player(asio::io_context& io, Side& side, int index)
        : ws(io), think(io), side(side), index(index), rng(static_cast<uint32_t>(index * 2 + side.echo)) {
        uid = "load-" + std::to_string(index);
    }
    websocket::stream<beast::tcp_stream> ws;
    asio::steady_timer think;
    beast::flat_buffer buffer;
    Side& side;
    int index;
    std::mt19937 rng;
    std::string uid;
    std::string gameId;
    int seat = 0;
    int want = 1;  // the seats with a player of ours
    int questions = 0;
    int answered = 0;
    int round = 0;                // games this player has begun
    bool awaitingUpdate = false;  // its last answer is not yet in an update
    bool broken = false;
    std::function<void()> connected;

    void Connect() {
        auto self = shared_from_this();
        beast::get_lowest_layer(ws).async_connect(
            tcp::endpoint(asio::ip::make_address("127.0.0.1"), side.port), [self](beast::error_code ec) {
                if (ec) return self->Broke();
                self->ws.binary(true);
                self->ws.async_handshake("127.0.0.1:" + std::to_string(self->side.port), "/match",
                                         [self](beast::error_code ec2) {
                                             if (ec2) return self->Broke();
                                             ++self->side.connected;
                                             self->Read();
                                             if (self->connected) self->connected();
                                         });
            });
    }

    void Broke() {
        if (broken || gStopping) return;
        broken = true;
        ++side.broken;
        if (connected) connected();
    }

    void Read() {
        auto self = shared_from_this();
        ws.async_read(buffer, [self](beast::error_code ec, size_t) {
            if (ec) return self->Broke();
            auto data = self->buffer.data();
            std::string_view bytes(static_cast<const char*>(data.data()), data.size());
            try {
                self->OnMessage(bytes);
            } catch (const std::exception&) {
                return self->Broke();  // a reply the driver cannot read
            }
            self->buffer.consume(self->buffer.size());
            self->Read();
        });
    }

    /// After a think, the step; nothing once the run is over.
    template <class Step>
    void After(Step step) {
        double s = std::uniform_real_distribution<double>(kThinkMin, kThinkMax)(rng);
        think.expires_after(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s)));
        think.async_wait([self = shared_from_this(), step](beast::error_code ec) {
            if (!ec && !gStopping) step(*self);
        });
    }

    void Send(std::vector<uint8_t> bytes) {
        // At most one message of a player is on its way: the next waits for this one's reply.
        auto shared = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
        ws.async_write(asio::buffer(*shared),
                       [self = shared_from_this(), shared](beast::error_code ec, size_t) {
                           if (ec) self->Broke();
                       });
    }

    void Join() {
        CGStartMatch m;
        m.id = uid;
        m.name = "棋手" + std::to_string(index);
        m.level = 1;
        m.elo_score = 0;
        Send(ProtoData(ProtoId::PROTO_CGSTARTMATCH, m).to_json_bytes());
    }

    void Answer() {
        CGMatchGameOpt m;
        m.id = uid;
        m.game_id = gameId;
        m.opt_index = answered;
        m.opt_result = rng() % 4 == 0 ? 1 : 0;
        side.Sent(gameId + "/" + std::to_string(seat) + "/" + std::to_string(answered), want);
        ++answered;
        awaitingUpdate = true;
        Send(ProtoData(ProtoId::PROTO_CGMATCHGAMEOPT, m).to_json_bytes());
    }

    void StartGame(std::string id, int mySeat, int players, int count) {
        gameId = std::move(id);
        seat = mySeat;
        want = players;
        questions = count;
        answered = 0;
        After([](Player& p) { p.Answer(); });
    }

    void OnMessage(std::string_view bytes) {
        if (side.echo) return OnEcho();
        ProtoData e = ProtoData::FromJsonBytes(bytes);
        if (e.proto_id == ProtoId::PROTO_GCSTARTGAME) {
            auto g = e.DeserializeProto<GCStartGame>();
            int mine = g->player1_id == uid ? 0 : 1;
            const auto& other = mine == 0 ? g->player2_id : g->player1_id;
            bool human = other && other->rfind("load-", 0) == 0;
            StartGame(g->game_id.value_or(""), mine, human ? 3 : 1 << mine,
                      static_cast<int>(g->poem_data ? g->poem_data->size() : 0));
        } else if (e.proto_id == ProtoId::PROTO_GCUPDATEGAME) {
            auto u = e.DeserializeProto<GCUpdateGame>();
            int next[2] = {u->player1_next_opt_index, u->player2_next_opt_index};
            for (int s = 0; s < 2; ++s)
                if (next[s] > 0)
                    side.Seen(gameId + "/" + std::to_string(s) + "/" + std::to_string(next[s] - 1), seat);
            // The opponent's answers come as updates too: only the one with this player's answer starts
            // its next think.
            if (awaitingUpdate && next[seat] == answered) {
                awaitingUpdate = false;
                if (answered < questions) After([](Player& p) { p.Answer(); });
            }
        } else if (e.proto_id == ProtoId::PROTO_GCENDGAME) {
            if (seat == 0 || want != 3) ++side.games;  // a game between two of ours counts once
            After([](Player& p) { p.Join(); });
        }
    }

    /// The echo of the join starts a game; the echo of each answer is its update.
    void OnEcho() {
        if (questions == 0)
            return StartGame("e" + std::to_string(index) + "-" + std::to_string(round++), 0, 1, kQuestions);
        side.Seen(gameId + "/0/" + std::to_string(answered - 1), 0);
        if (answered < questions) return After([](Player& p) { p.Answer(); });
        ++side.games;
        questions = 0;
        After([](Player& p) { p.Join(); });
    }
};

double At(std::vector<double>& v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

void BM_MatchLoad(benchmark::State& state) {
    for (auto _ : state) {
        // Both servers start before any thread or socket of the driver exists.
        ChildServer match(ServeMatch);
        ChildServer echo(ServeEcho);
        Side sides[2];
        sides[0].port = match.port;
        sides[1].echo = true;
        sides[1].port = echo.port;
        gMeasuring = false;
        gStopping = false;

        std::vector<std::unique_ptr<asio::io_context>> ios;
        for (int t = 0; t < kDriverThreads; ++t) ios.push_back(std::make_unique<asio::io_context>());
        std::vector<std::shared_ptr<Player>> players;
        // Player i of each server on thread i % kDriverThreads; each thread connects a few at a time.
        std::vector<std::vector<std::shared_ptr<Player>>> perThread(kDriverThreads);
        for (int i = 0; i < kPlayers; ++i)
            for (auto& side : sides) {
                auto p = std::make_shared<Player>(*ios[i % kDriverThreads], side, i);
                players.push_back(p);
                perThread[i % kDriverThreads].push_back(p);
            }
        std::vector<size_t> nextConnect(kDriverThreads, 0);
        for (int t = 0; t < kDriverThreads; ++t) {
            auto& list = perThread[t];
            auto& next = nextConnect[t];
            for (auto& p : list)
                p->connected = [&list, &next] {
                    if (next < list.size()) list[next++]->Connect();
                };
            asio::post(*ios[t], [&list, &next] {
                for (int k = 0; k < kConnectsInFlight && next < list.size(); ++k) list[next++]->Connect();
            });
        }
        std::vector<asio::executor_work_guard<asio::io_context::executor_type>> work;
        for (auto& io : ios) work.push_back(asio::make_work_guard(*io));
        std::vector<std::thread> threads;
        for (auto& io : ios) threads.emplace_back([&io] { io->run(); });

        auto guard = Clock::now() + 120s;
        auto settled = [&] {
            for (auto& s : sides)
                if (s.connected + s.broken < kPlayers) return false;
            return true;
        };
        while (!settled() && Clock::now() < guard) std::this_thread::sleep_for(50ms);

        // Everybody plays: the first join after a think.
        for (auto& p : players)
            asio::post(p->ws.get_executor(), [p] { p->After([](Player& q) { q.Join(); }); });
        std::this_thread::sleep_for(kWarmUp);

        double cpu0[2] = {CpuSeconds(match.pid), CpuSeconds(echo.pid)};
        long games0[2] = {sides[0].games, sides[1].games};
        for (auto& s : sides) {
            std::lock_guard lock(s.mutex);
            s.latenciesMs.clear();
        }
        gMeasuring = true;
        auto begin = Clock::now();
        std::this_thread::sleep_for(kWindow);
        gMeasuring = false;
        double cpu1[2] = {CpuSeconds(match.pid), CpuSeconds(echo.pid)};
        double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        gStopping = true;

        for (auto& p : players)
            asio::post(p->ws.get_executor(), [p] {
                p->think.cancel();
                beast::error_code ignored;
                beast::get_lowest_layer(p->ws).socket().close(ignored);
            });
        work.clear();
        for (auto& t : threads) t.join();

        double answers[2], cpu[2];
        for (int s = 0; s < 2; ++s) {
            answers[s] = static_cast<double>(sides[s].latenciesMs.size());
            cpu[s] = std::max(0.01, cpu1[s] - cpu0[s]);
        }
        state.counters["answers_per_cpu_s"] = answers[0] / cpu[0];
        state.counters["answers_per_cpu_s_baseline"] = answers[1] / cpu[1];
        state.counters["update_ms_p50"] = At(sides[0].latenciesMs, 0.5);
        state.counters["update_ms_p50_baseline"] = At(sides[1].latenciesMs, 0.5);
        state.counters["update_ms_p99"] = At(sides[0].latenciesMs, 0.99);
        state.counters["update_ms_p99_baseline"] = At(sides[1].latenciesMs, 0.99);
        state.counters["answers_per_s"] = answers[0] / seconds;
        state.counters["answers_per_s_echo"] = answers[1] / seconds;
        state.counters["server_cpu_share"] = cpu[0] / seconds;
        state.counters["server_cpu_share_echo"] = cpu[1] / seconds;
        state.counters["games"] = static_cast<double>(sides[0].games - games0[0]);
        state.counters["broken_players"] = sides[0].broken.load();
        state.counters["broken_players_echo"] = sides[1].broken.load();
    }
}
BENCHMARK(BM_MatchLoad)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

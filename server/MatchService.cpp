#include "server/MatchService.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <deque>
#include <list>
#include <map>
#include <random>
#include <set>

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "data/backend/CGMatchGameOpt.h"
#include "data/backend/CGStartMatch.h"
#include "data/backend/GCEndGame.h"
#include "data/backend/GCStartGame.h"
#include "data/backend/GCStartMatch.h"
#include "data/backend/GCUpdateGame.h"
#include "data/backend/ProtoData.h"
#include "data/backend/ProtoId.h"
#include "engine/core/Log.h"
#include "server/Database.h"
#include "server/HttpServer.h"
#include "server/MatchQuestions.h"
#include "server/MatchRules.h"
#include "server/RecordTable.h"

namespace poemserver {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using Clock = std::chrono::steady_clock;

constexpr size_t kMaxIdBytes = 64;
constexpr size_t kMaxNameBytes = 64;
constexpr int32_t kMaxRating = 100000;
constexpr int32_t kMaxLevel = 10000;
constexpr double kPairTick = 0.5;

double SecondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

Clock::duration Seconds(double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, s)));
}

/// A text a player may go by: present when required, within its length, no control characters.
bool PlainText(const std::optional<std::string>& text, size_t maxBytes, bool required) {
    if (!text) return !required;
    if (text->size() > maxBytes || (required && text->empty())) return false;
    return std::none_of(text->begin(), text->end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

/// The widest rating gap a player who has waited this long accepts.
double RatingWindow(double waitedSeconds) {
    return 100 + 200 * waitedSeconds;
}

struct Game;

/// One WebSocket peer.
struct Connection : std::enable_shared_from_this<Connection> {
    Connection(beast::tcp_stream stream, HttpServer::ConnectionSlot slot)
        : ws(std::move(stream)), slot(std::move(slot)) {}

    websocket::stream<beast::tcp_stream> ws;
    HttpServer::ConnectionSlot slot;  // counts against the HTTP front's connection cap while open
    beast::flat_buffer buffer;
    std::deque<std::vector<uint8_t>> outbox;
    uint64_t serial = 0;
    std::string uid;  // the player this connection matched as; empty before its first valid request
    std::string name;
    std::shared_ptr<Game> game;  // the live game it plays in
    bool waiting = false;
    bool writing = false;  // a reply is on its way out
    bool closed = false;
    int bad = 0;
};

/// One side of a game.
struct Seat {
    bool robot = false;
    std::weak_ptr<Connection> conn;
    std::string uid;
    std::string name;
    int32_t rating = 0;
    int32_t level = 1;
    int next = 0;  // questions answered
    int32_t bitmap = 0;
    int score = 0;
    Clock::time_point questionStart;  // when the seat's current question came up on its screen
};

struct Game {
    explicit Game(asio::io_context& io) : endTimer(io), robotTimer(io) {}
    std::string id;
    std::array<Seat, 2> seats;
    std::vector<PoemLineRecord> questions;
    asio::steady_timer endTimer;
    asio::steady_timer robotTimer;
    bool ended = false;

    int Count() const { return static_cast<int>(questions.size()); }
    bool Done(int s) const { return seats[s].next >= Count(); }
};

/// Fills the game id and both players' ids and names of a message about the game.
template <class Message>
void NamePlayers(Message& m, const Game& game) {
    m.game_id = game.id;
    m.player1_id = game.seats[0].uid;
    m.player1_name = game.seats[0].name;
    m.player2_id = game.seats[1].uid;
    m.player2_name = game.seats[1].name;
}

/// A player's standing as the store keeps it.
struct MatchRating {
    std::string id;
    int32_t level = 1;
    int32_t elo = 0;

    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("id", r.id);
        v("level", r.level);
        v("elo", r.elo);
    }
};

/// A player in the queue.
struct Waiter {
    std::shared_ptr<Connection> conn;
    Clock::time_point since;
};

}  // namespace

struct MatchService::Impl {
    Impl(asio::io_context& io, Database& db, std::shared_ptr<const MatchQuestions> questions, MatchSettings s)
        : io(io), db(db), questions(std::move(questions)), settings(s), pairTimer(io) {
        rng.seed(s.seed ? s.seed : std::random_device{}());
        settings.questionCount = std::clamp(settings.questionCount, 1, 32);
    }

    asio::io_context& io;
    Database& db;
    RecordTable<MatchRating> ratings{db, "match_rating"};
    std::shared_ptr<const MatchQuestions> questions;
    MatchSettings settings;
    std::mt19937 rng;
    asio::steady_timer pairTimer;
    bool pairTimerArmed = false;
    std::list<Waiter> waiting;
    std::map<uint64_t, std::weak_ptr<Connection>> connections;
    std::map<std::string, std::shared_ptr<Game>> games;
    size_t endedGames = 0;
    uint64_t nextSerial = 1;
    uint64_t nextGame = 1;
    uint64_t nextRobot = 1;

    // ---- connections ----

    void Accept(beast::tcp_stream stream, HttpServer::Request request, HttpServer::ConnectionSlot slot) {
        auto conn = std::make_shared<Connection>(std::move(stream), std::move(slot));
        conn->serial = nextSerial++;
        auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::server);
        timeouts.idle_timeout = std::chrono::seconds(30);
        timeouts.keep_alive_pings = true;
        conn->ws.set_option(timeouts);
        conn->ws.read_message_max(settings.maxMessageBytes);
        conn->ws.binary(true);
        conn->ws.async_accept(request, [this, conn](beast::error_code ec) {
            if (ec) return;
            connections[conn->serial] = conn;
            Read(conn);
        });
    }

    void Read(const std::shared_ptr<Connection>& conn) {
        conn->ws.async_read(conn->buffer, [this, conn](beast::error_code ec, size_t) {
            if (ec) {
                if (ec == websocket::error::message_too_big)
                    eng::Log::Warning("match server: oversized message, connection {0} closed", conn->serial);
                return Drop(conn);
            }
            auto data = conn->buffer.data();
            std::string_view bytes(static_cast<const char*>(data.data()), data.size());
            bool binary = conn->ws.got_binary();
            OnMessage(conn, bytes, binary);
            conn->buffer.consume(conn->buffer.size());
            if (!conn->closed) Read(conn);
        });
    }

    void Send(const std::shared_ptr<Connection>& conn, int32_t protoId, const ProtoBase64& message) {
        SendBytes(conn, ProtoData(protoId, message).to_json_bytes());
    }

    /// Queues one message already in its envelope (a message to both players is made once).
    void SendBytes(const std::shared_ptr<Connection>& conn, std::vector<uint8_t> bytes) {
        if (conn->closed) return;
        if (conn->outbox.size() >= settings.maxOutbox) {
            eng::Log::Warning("match server: connection {0} does not read its replies, closed", conn->serial);
            return Close(conn, websocket::close_code::policy_error);
        }
        conn->outbox.push_back(std::move(bytes));
        if (!conn->writing) Flush(conn);
    }

    void Flush(const std::shared_ptr<Connection>& conn) {
        if (conn->outbox.empty() || conn->closed) {
            conn->writing = false;
            return;
        }
        conn->writing = true;
        // The reply being written belongs to its write: dropping the connection empties the outbox.
        auto bytes = std::make_shared<std::vector<uint8_t>>(std::move(conn->outbox.front()));
        conn->outbox.pop_front();
        conn->ws.async_write(asio::buffer(*bytes), [this, conn, bytes](beast::error_code ec, size_t) {
            if (ec) {
                conn->writing = false;
                return Drop(conn);
            }
            Flush(conn);
        });
    }

    void Close(const std::shared_ptr<Connection>& conn, websocket::close_code code) {
        if (conn->closed) return;
        conn->ws.async_close(code, [conn](beast::error_code) {});
        Drop(conn);
    }

    /// The connection is gone (or going): out of the queue, and its game goes on without it.
    void Drop(const std::shared_ptr<Connection>& conn) {
        if (conn->closed) return;
        conn->closed = true;
        conn->outbox.clear();
        connections.erase(conn->serial);
        if (conn->waiting) {
            waiting.remove_if([&](const Waiter& w) { return w.conn == conn; });
            conn->waiting = false;
        }
        if (auto game = conn->game) {
            conn->game.reset();
            for (int s = 0; s < 2; ++s)
                if (!game->seats[s].robot && game->seats[s].conn.lock() == conn) Forfeit(game, s);
        }
    }

    void Refuse(const std::shared_ptr<Connection>& conn, const std::string& why) {
        eng::Log::Warning("match server: connection {0}: {1}", conn->serial, why);
        if (++conn->bad > settings.maxBadMessages) {
            eng::Log::Warning("match server: connection {0} sent too many bad messages, closed",
                              conn->serial);
            Close(conn, websocket::close_code::policy_error);
        }
    }

    void OnMessage(const std::shared_ptr<Connection>& conn, std::string_view bytes, bool binary) {
        if (!binary) return Refuse(conn, "text message ignored");
        try {
            ProtoData envelope = ProtoData::FromJsonBytes(bytes);
            switch (envelope.proto_id) {
                case ProtoId::PROTO_CGSTARTMATCH: {
                    auto msg = envelope.DeserializeProto<CGStartMatch>();
                    if (!msg) return Refuse(conn, "empty start-match message");
                    return OnStartMatch(conn, *msg);
                }
                case ProtoId::PROTO_CGMATCHGAMEOPT: {
                    auto msg = envelope.DeserializeProto<CGMatchGameOpt>();
                    if (!msg) return Refuse(conn, "empty answer message");
                    return OnOpt(conn, *msg);
                }
                default:
                    return Refuse(conn, "message id " + std::to_string(envelope.proto_id) + " ignored");
            }
        } catch (const std::exception& e) {
            Refuse(conn, std::string("malformed message: ") + e.what());
        }
    }

    // ---- matching ----

    void OnStartMatch(const std::shared_ptr<Connection>& conn, const CGStartMatch& msg) {
        if (!PlainText(msg.id, kMaxIdBytes, true) || !PlainText(msg.name, kMaxNameBytes, false))
            return Refuse(conn, "start-match with a bad id or name");
        if (!std::isfinite(msg.correct_rate) || msg.correct_rate < 0 || msg.correct_rate > 100 ||
            msg.level < 1 || msg.level > kMaxLevel || msg.elo_score < 0 || msg.elo_score > kMaxRating)
            return Refuse(conn, "start-match with values out of range");
        if (!conn->uid.empty() && conn->uid != *msg.id)
            return Refuse(conn, "start-match for another player than this connection's");
        if (conn->game) return Refuse(conn, "start-match during a game");
        if (conn->waiting) return Refuse(conn, "start-match while already waiting");
        // The same player still playing on another connection cannot be matched twice.
        for (auto& [id, game] : games)
            for (int s = 0; s < 2; ++s)
                if (!game->seats[s].robot && game->seats[s].uid == *msg.id && !game->Done(s)) {
                    GCStartMatch busy;
                    busy.code = 2;
                    Send(conn, ProtoId::PROTO_GCSTARTMATCH, busy);
                    return Refuse(conn, "start-match for a player in a game");
                }
        // A newer connection of a waiting player takes its place in the queue.
        waiting.remove_if([&](const Waiter& w) {
            if (w.conn->uid != *msg.id) return false;
            w.conn->waiting = false;
            return true;
        });

        conn->uid = *msg.id;
        conn->name = msg.name.value_or("");
        RememberClaim(conn->uid, msg.level, msg.elo_score);
        Send(conn, ProtoId::PROTO_GCSTARTMATCH, GCStartMatch{});
        waiting.push_back({conn, Clock::now()});
        conn->waiting = true;
        Pair();
        ArmPairTimer();
    }

    /// Pairs the queue: each player, oldest first, with the nearest rating that both windows accept;
    /// a player alone for long enough gets a robot.
    void Pair() {
        for (auto a = waiting.begin(); a != waiting.end();) {
            auto ra = Rating(a->conn->uid).second;
            auto best = waiting.end();
            int32_t bestGap = 0;
            for (auto b = waiting.begin(); b != waiting.end(); ++b) {
                if (b == a || b->conn->uid == a->conn->uid) continue;
                int32_t gap = std::abs(Rating(b->conn->uid).second - ra);
                double window =
                    std::min(RatingWindow(SecondsSince(a->since)), RatingWindow(SecondsSince(b->since)));
                if (gap > window) continue;
                if (best == waiting.end() || gap < bestGap) {
                    best = b;
                    bestGap = gap;
                }
            }
            if (best != waiting.end()) {
                // The one who waited longer is player 1.
                auto first =
                    std::distance(waiting.begin(), a) < std::distance(waiting.begin(), best) ? a : best;
                auto second = first == a ? best : a;
                auto p1 = first->conn, p2 = second->conn;
                waiting.erase(first);
                waiting.erase(second);
                StartGame(HumanSeat(p1), HumanSeat(p2));
                a = waiting.begin();
                continue;
            }
            if (SecondsSince(a->since) >= settings.robotAfterSeconds) {
                auto p = a->conn;
                a = waiting.erase(a);
                StartGame(HumanSeat(p), RobotSeat(Rating(p->uid).second));
                continue;
            }
            ++a;
        }
    }

    void ArmPairTimer() {
        if (pairTimerArmed || waiting.empty()) return;
        pairTimerArmed = true;
        double wait = std::min(kPairTick, settings.robotAfterSeconds);
        pairTimer.expires_after(Seconds(wait));
        pairTimer.async_wait([this](beast::error_code ec) {
            pairTimerArmed = false;
            if (ec) return;
            Pair();
            ArmPairTimer();
        });
    }

    Seat HumanSeat(const std::shared_ptr<Connection>& conn) {
        conn->waiting = false;
        Seat seat;
        seat.conn = conn;
        seat.uid = conn->uid;
        seat.name = conn->name;
        std::tie(seat.level, seat.rating) = Rating(conn->uid);
        return seat;
    }

    Seat RobotSeat(int32_t nearRating) {
        Seat seat;
        seat.robot = true;
        seat.uid = "robot-" + std::to_string(nextRobot++);
        seat.name = questions->RobotName(rng);
        seat.rating =
            std::clamp(nearRating + std::uniform_int_distribution<int32_t>(-50, 50)(rng), 0, kMaxRating);
        seat.level = MatchRules::LevelOf(seat.rating);
        return seat;
    }

    // ---- the store ----

    void RememberClaim(const std::string& uid, int32_t level, int32_t rating) {
        // Claimed values count only for a player never seen; afterwards the store's own values hold.
        ratings.PutIfMissing({uid, level, rating});
    }

    std::optional<std::pair<int32_t, int32_t>> Stored(const std::string& uid) {
        auto stored = ratings.Find(uid);
        if (!stored) return std::nullopt;
        return std::make_pair(stored->level, stored->elo);
    }

    /// (level, rating) of a player; a new player's until the store has one.
    std::pair<int32_t, int32_t> Rating(const std::string& uid) {
        return Stored(uid).value_or(std::make_pair(int32_t{1}, int32_t{0}));
    }

    void Store(const Seat& seat) { ratings.Put({seat.uid, seat.level, seat.rating}); }

    // ---- games ----

    void StartGame(Seat p1, Seat p2) {
        auto game = std::make_shared<Game>(io);
        char suffix[9];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(rng()));
        game->id = "m" + std::to_string(nextGame++) + "-" + suffix;
        game->questions = questions->Deal(settings.questionCount, rng);
        game->seats = {std::move(p1), std::move(p2)};
        if (game->questions.empty()) {
            eng::Log::Error("match server: no questions could be dealt; game {0} not started", game->id);
            return;
        }
        auto now = Clock::now();
        GCStartGame start;
        NamePlayers(start, *game);
        start.poem_data = game->questions;
        auto bytes = ProtoData(ProtoId::PROTO_GCSTARTGAME, start).to_json_bytes();
        for (auto& seat : game->seats) {
            seat.questionStart = now;
            if (auto conn = seat.conn.lock()) {
                conn->game = game;
                SendBytes(conn, bytes);
            }
        }
        games[game->id] = game;

        double total = settings.graceSeconds;
        for (auto& q : game->questions) total += questions->TimeOf(q.level_id) + settings.reloadSeconds;
        std::weak_ptr<Game> weak = game;
        game->endTimer.expires_after(Seconds(total));
        game->endTimer.async_wait([this, weak](beast::error_code ec) {
            auto g = weak.lock();
            if (ec || !g || g->ended) return;
            eng::Log::Info("match server: game {0} is out of time", g->id);
            EndGame(g);
        });
        for (int s = 0; s < 2; ++s)
            if (game->seats[s].robot) ScheduleRobot(game, s);
    }

    void ScheduleRobot(const std::shared_ptr<Game>& game, int s) {
        if (game->ended || game->Done(s)) return;
        Seat& seat = game->seats[s];
        double limit = questions->TimeOf(game->questions[seat.next].level_id);
        double think =
            std::uniform_real_distribution<double>(1.5, std::max(1.6, std::min(7.0, limit - 0.5)))(rng);
        double wait = std::chrono::duration<double>(seat.questionStart - Clock::now()).count() +
                      think * settings.robotDelayScale;
        std::weak_ptr<Game> weak = game;
        game->robotTimer.expires_after(Seconds(wait));
        game->robotTimer.async_wait([this, weak, s](beast::error_code ec) {
            auto g = weak.lock();
            if (ec || !g || g->ended) return;
            bool right = std::bernoulli_distribution(MatchRules::RobotAccuracy(g->seats[s].rating))(rng);
            Answer(g, s, g->seats[s].next, !right);
            ScheduleRobot(g, s);
        });
    }

    void OnOpt(const std::shared_ptr<Connection>& conn, const CGMatchGameOpt& msg) {
        auto game = conn->game;
        if (!game) return Refuse(conn, "answer outside a game");
        if (msg.id.value_or("") != conn->uid) return Refuse(conn, "answer for another player");
        if (msg.game_id.value_or("") != game->id) return Refuse(conn, "answer for another game");
        int s = game->seats[0].uid == conn->uid && !game->seats[0].robot ? 0 : 1;
        if (msg.opt_result != 0 && msg.opt_result != 1) return Refuse(conn, "answer with a bad result");
        if (msg.opt_index != game->seats[s].next) return Refuse(conn, "answer out of order");
        Answer(game, s, msg.opt_index, msg.opt_result == 1);
    }

    void Answer(const std::shared_ptr<Game>& game, int s, int index, bool wrong) {
        Seat& seat = game->seats[s];
        if (wrong) {
            seat.bitmap |= static_cast<int32_t>(1u << (index % 32));
        } else {
            double limit = questions->TimeOf(game->questions[index].level_id);
            seat.score += MatchRules::AnswerPoints(SecondsSince(seat.questionStart), limit);
        }
        seat.next = index + 1;
        seat.questionStart = Clock::now() + Seconds(settings.reloadSeconds);
        Progress(game);
    }

    /// A player who left loses the questions still open; the other plays on.
    void Forfeit(const std::shared_ptr<Game>& game, int s) {
        if (game->ended) return;
        Seat& seat = game->seats[s];
        for (int i = seat.next; i < game->Count(); ++i) seat.bitmap |= static_cast<int32_t>(1u << (i % 32));
        seat.next = game->Count();
        seat.conn.reset();
        Progress(game);
    }

    void Progress(const std::shared_ptr<Game>& game) {
        GCUpdateGame update;
        NamePlayers(update, *game);
        update.player1_next_opt_index = game->seats[0].next;
        update.player1_opt_bitmap = game->seats[0].bitmap;
        update.player2_next_opt_index = game->seats[1].next;
        update.player2_opt_bitmap = game->seats[1].bitmap;
        auto bytes = ProtoData(ProtoId::PROTO_GCUPDATEGAME, update).to_json_bytes();
        for (auto& seat : game->seats)
            if (auto conn = seat.conn.lock()) SendBytes(conn, bytes);
        if (game->Done(0) && game->Done(1)) EndGame(game);
    }

    void EndGame(const std::shared_ptr<Game>& game) {
        if (game->ended) return;
        game->ended = true;
        game->endTimer.cancel();
        game->robotTimer.cancel();
        for (auto& seat : game->seats)  // unanswered questions count as wrong
            for (int i = seat.next; i < game->Count(); ++i)
                seat.bitmap |= static_cast<int32_t>(1u << (i % 32));
        Seat& a = game->seats[0];
        Seat& b = game->seats[1];
        double resultA = a.score > b.score ? 1 : a.score < b.score ? 0 : 0.5;
        int32_t ratingA = MatchRules::NewRating(a.rating, b.rating, resultA);
        int32_t ratingB = MatchRules::NewRating(b.rating, a.rating, 1 - resultA);
        a.rating = ratingA;
        b.rating = ratingB;
        for (auto& seat : game->seats) {
            seat.level = MatchRules::LevelOf(seat.rating);
            if (!seat.robot) Store(seat);
        }
        GCEndGame end;
        NamePlayers(end, *game);
        end.player1_opt_bitmap = a.bitmap;
        end.player1_game_score = a.score;
        end.player1_new_elo_score = a.rating;
        end.player1_new_level = a.level;
        end.player2_opt_bitmap = b.bitmap;
        end.player2_game_score = b.score;
        end.player2_new_elo_score = b.rating;
        end.player2_new_level = b.level;
        auto bytes = ProtoData(ProtoId::PROTO_GCENDGAME, end).to_json_bytes();
        for (auto& seat : game->seats)
            if (auto conn = seat.conn.lock()) {
                SendBytes(conn, bytes);
                if (conn->game == game) conn->game.reset();
            }
        games.erase(game->id);
        ++endedGames;
    }
};

MatchService::MatchService(boost::asio::io_context& io, Database& db,
                           std::shared_ptr<const MatchQuestions> questions, MatchSettings settings)
    : impl_(std::make_unique<Impl>(io, db, std::move(questions), settings)) {}

MatchService::~MatchService() = default;

void MatchService::Attach(HttpServer& http, const std::string& path) {
    http.SetUpgradeHandler(path, [impl = impl_.get()](beast::tcp_stream stream, HttpServer::Request request,
                                                      HttpServer::ConnectionSlot slot) {
        impl->Accept(std::move(stream), std::move(request), std::move(slot));
    });
}

MatchService::Stats MatchService::GetStats() const {
    Stats s;
    s.connections = impl_->connections.size();
    s.waiting = impl_->waiting.size();
    s.liveGames = impl_->games.size();
    s.endedGames = impl_->endedGames;
    return s;
}

std::optional<std::pair<int32_t, int32_t>> MatchService::StoredRating(const std::string& uid) {
    return impl_->Stored(uid);
}

}  // namespace poemserver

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
#include <unordered_map>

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
constexpr double kStoreRetryGrowth = 8;    // the wait between tries doubles up to this many times the first
constexpr int kLoggedRefusals = 5;         // refusals of one connection that get a log line each
constexpr size_t kLoggedPrefixBytes = 32;  // of a refused message's payload
constexpr size_t kLoggedReasonBytes = 160;

Clock::duration Seconds(double s) {
    // Negative waits become zero, so a timer set for a moment already past fires at once.
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, s)));
}

/// A text a player may go by: present when required, within its length, no control characters.
bool PlainText(const std::optional<std::string>& text, size_t maxBytes, bool required) {
    if (!text) return !required;
    if (text->size() > maxBytes || (required && text->empty())) return false;
    // The cast matters where char is signed: the bytes of UTF-8 text above 0x7f would be negative
    // there and pass for control characters.
    return std::none_of(text->begin(), text->end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

/// The widest rating gap a player who has waited this long accepts.
double RatingWindow(double waitedSeconds) {
    // A player accepts a gap of 100 at once and 500 after two seconds.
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
    std::deque<std::shared_ptr<const std::vector<uint8_t>>> outbox;  // one message to both players is shared
    uint64_t serial = 0;
    std::string uid;  // the player this connection matched as; empty before its first valid request
    std::string name;
    std::shared_ptr<Game> game;  // the live game it plays in
    bool waiting = false;
    bool writing = false;  // a reply is on its way out
    bool closed = false;
    int bad = 0;
    uint64_t ticket = 0;  // its place in the queue while waiting
};

/// One side of a game.
struct Seat {
    bool robot = false;
    // Empty for a robot and after a forfeit; locking it is how senders find out whether anyone is
    // there to receive.
    std::weak_ptr<Connection> conn;
    std::string uid;
    std::string name;
    int32_t rating = 0;
    int32_t level = 1;
    int next = 0;  // questions answered
    // Bit i is set when question i was answered wrong or left open; wrong answers to questions 0
    // and 3 give 1 + 8 = 9.
    int32_t bitmap = 0;
    int score = 0;
    // Can lie in the future while the client is still changing to the next question.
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
    // Holds for a player who forfeited too, since Forfeit moves next to the end.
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

/// A player in the queue, with the standing read from the store when it arrived.
struct Waiter {
    std::shared_ptr<Connection> conn;
    Clock::time_point since;
    int32_t level = 1;
    int32_t rating = 0;
};

/// At most a short, printable prefix of a payload for a log line.
std::string Prefix(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes.substr(0, kLoggedPrefixBytes)) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    if (bytes.size() > kLoggedPrefixBytes) out += "...";
    return out;
}

}  // namespace

struct MatchService::Impl {
    Impl(asio::io_context& io, Database& db, std::shared_ptr<const MatchQuestions> questions, MatchSettings s)
        : io(io),
          db(db),
          questions(std::move(questions)),
          settings(std::move(s)),
          pairTimer(io),
          storeTimer(io) {
        rng.seed(settings.seed ? settings.seed : std::random_device{}());
        settings.questionCount = std::clamp(settings.questionCount, 1, 32);
        if (!settings.clock) settings.clock = [] { return Clock::now(); };
    }

    asio::io_context& io;
    Database& db;
    RecordTable<MatchRating> ratings{db, "match_rating"};
    std::shared_ptr<const MatchQuestions> questions;
    MatchSettings settings;
    std::mt19937 rng;
    asio::steady_timer pairTimer;
    bool pairTimerArmed = false;
    // The queue, oldest first (by ticket), and the same players by rating for the nearest search.
    std::map<uint64_t, Waiter> waiting;
    std::set<std::pair<int32_t, uint64_t>> waitingByRating;
    uint64_t nextTicket = 1;
    std::map<uint64_t, std::weak_ptr<Connection>> connections;
    // Every player id some live connection has matched as, with that connection.
    std::unordered_map<std::string, std::weak_ptr<Connection>> players;
    std::map<std::string, std::shared_ptr<Game>> games;
    // Ratings not yet in the store (a write failed): newer than the store's, tried again on a timer.
    std::map<std::string, MatchRating> unstored;
    asio::steady_timer storeTimer;
    bool storeTimerArmed = false;
    double storeRetry = 0;
    size_t endedGames = 0;
    size_t refused = 0;
    uint64_t nextSerial = 1;
    uint64_t nextGame = 1;
    uint64_t nextRobot = 1;

    Clock::time_point Now() const { return settings.clock(); }
    double SecondsSince(Clock::time_point t) const {
        return std::chrono::duration<double>(Now() - t).count();
    }

    /// Runs one completion of the I/O thread: whatever it throws is logged here and goes no further,
    /// so one failing game or store call never ends the server.
    template <class F>
    void Guarded(const char* what, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            eng::Log::Error("match server: {0} failed: {1}", what, e.what());
        }
    }

    // ---- connections ----

    void Accept(beast::tcp_stream stream, HttpServer::Request request, HttpServer::ConnectionSlot slot) {
        auto conn = std::make_shared<Connection>(std::move(stream), std::move(slot));
        conn->serial = nextSerial++;
        // Every message goes out at once: a small update never waits for the previous one's ack.
        beast::error_code ignored;
        beast::get_lowest_layer(conn->ws).socket().set_option(asio::ip::tcp::no_delay(true), ignored);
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
                return Guarded("closing a connection", [&] { Drop(conn); });
            }
            auto data = conn->buffer.data();
            std::string_view bytes(static_cast<const char*>(data.data()), data.size());
            bool binary = conn->ws.got_binary();
            Guarded("a message", [&] { OnMessage(conn, bytes, binary); });
            conn->buffer.consume(conn->buffer.size());
            if (!conn->closed) Read(conn);
        });
    }

    void Send(const std::shared_ptr<Connection>& conn, int32_t protoId, const ProtoBase64& message) {
        SendBytes(conn, Envelope(protoId, message));
    }

    /// A message in its envelope, made once however many players it goes to.
    static std::shared_ptr<const std::vector<uint8_t>> Envelope(int32_t protoId, const ProtoBase64& message) {
        return std::make_shared<const std::vector<uint8_t>>(ProtoData(protoId, message).to_json_bytes());
    }

    /// Queues one message already in its envelope (a message to both players is made once).
    void SendBytes(const std::shared_ptr<Connection>& conn,
                   std::shared_ptr<const std::vector<uint8_t>> bytes) {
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
        auto bytes = std::move(conn->outbox.front());
        conn->outbox.pop_front();
        conn->ws.async_write(asio::buffer(*bytes), [this, conn, bytes](beast::error_code ec, size_t) {
            if (ec) {
                conn->writing = false;
                return Guarded("closing a connection", [&] { Drop(conn); });
            }
            Flush(conn);
        });
    }

    void Close(const std::shared_ptr<Connection>& conn, websocket::close_code code) {
        if (conn->closed) return;
        conn->ws.async_close(code, [conn](beast::error_code) {});
        // Drops at once without waiting for the close handshake, so the opponent is not held up by
        // a peer that does not respond.
        Drop(conn);
    }

    /// The connection is gone (or going): out of the queue, its player id free again, and its game goes
    /// on without it.
    void Drop(const std::shared_ptr<Connection>& conn) {
        if (conn->closed) return;
        conn->closed = true;
        conn->outbox.clear();
        connections.erase(conn->serial);
        if (!conn->uid.empty()) {
            auto it = players.find(conn->uid);
            if (it != players.end() && it->second.lock() == conn) players.erase(it);
        }
        Unqueue(conn);
        if (auto game = conn->game) {
            conn->game.reset();
            for (int s = 0; s < 2; ++s)
                if (!game->seats[s].robot && game->seats[s].conn.lock() == conn) Forfeit(game, s);
        }
    }

    /// Logs a refused message (its size and a short prefix, for the first few of a connection only: a
    /// peer cannot fill the log) and closes a connection that sends too many.
    void Refuse(const std::shared_ptr<Connection>& conn, std::string why, std::string_view payload = {}) {
        ++refused;
        if (++conn->bad <= kLoggedRefusals) {
            if (why.size() > kLoggedReasonBytes) why = why.substr(0, kLoggedReasonBytes) + "...";
            if (payload.empty()) {
                eng::Log::Warning("match server: connection {0}: {1}", conn->serial, why);
            } else {
                eng::Log::Warning("match server: connection {0}: {1} ({2} bytes: {3})", conn->serial, why,
                                  payload.size(), Prefix(payload));
            }
            if (conn->bad == kLoggedRefusals)
                eng::Log::Warning("match server: connection {0}: further refusals are not logged",
                                  conn->serial);
        }
        if (conn->bad > settings.maxBadMessages) {
            eng::Log::Warning("match server: connection {0} sent too many bad messages ({1}), closed",
                              conn->serial, conn->bad);
            Close(conn, websocket::close_code::policy_error);
        }
    }

    void OnMessage(const std::shared_ptr<Connection>& conn, std::string_view bytes, bool binary) {
        if (!binary) return Refuse(conn, "text message ignored", bytes);
        ProtoData envelope;
        std::optional<CGStartMatch> start;
        std::optional<CGMatchGameOpt> opt;
        try {
            envelope = ProtoData::FromJsonBytes(bytes);
            if (envelope.proto_id == ProtoId::PROTO_CGSTARTMATCH) {
                start = envelope.DeserializeProto<CGStartMatch>();
                if (!start) return Refuse(conn, "empty start-match message");
            } else if (envelope.proto_id == ProtoId::PROTO_CGMATCHGAMEOPT) {
                opt = envelope.DeserializeProto<CGMatchGameOpt>();
                if (!opt) return Refuse(conn, "empty answer message");
            } else {
                return Refuse(conn, "message id " + std::to_string(envelope.proto_id) + " ignored");
            }
        } catch (const std::exception& e) {
            return Refuse(conn, std::string("malformed message: ") + e.what(), bytes);
        }
        if (start) return OnStartMatch(conn, *start);
        OnOpt(conn, *opt);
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
        // An id belongs to the first live connection that matched as it: nobody else can take its place
        // in the queue or its seat in a game (a seat's player who leaves frees the id and forfeits).
        if (conn->uid.empty()) {
            auto holder = players.find(*msg.id);
            if (holder != players.end() && holder->second.lock()) {
                GCStartMatch busy;
                busy.code = 2;
                Send(conn, ProtoId::PROTO_GCSTARTMATCH, busy);
                return Refuse(conn, "start-match for a player another connection plays as");
            }
        }
        std::pair<int32_t, int32_t> standing;
        try {
            standing = Arrive(*msg.id, msg.level, msg.elo_score);
        } catch (const std::exception& e) {
            eng::Log::Error("match server: connection {0}: the rating of {1} cannot be read: {2}",
                            conn->serial, *msg.id, e.what());
            GCStartMatch failed;
            failed.code = 3;
            return Send(conn, ProtoId::PROTO_GCSTARTMATCH, failed);
        }

        conn->uid = *msg.id;
        players[conn->uid] = conn;
        conn->name = msg.name.value_or("");
        // The wait starts before the reply leaves: whatever the player does on the reply comes later.
        Waiter waiter{conn, Now(), standing.first, standing.second};
        conn->ticket = nextTicket++;
        conn->waiting = true;
        waitingByRating.emplace(waiter.rating, conn->ticket);
        waiting.emplace(conn->ticket, std::move(waiter));
        Send(conn, ProtoId::PROTO_GCSTARTMATCH, GCStartMatch{});
        Pair();
        ArmPairTimer();
    }

    void Unqueue(const std::shared_ptr<Connection>& conn) {
        if (!conn->waiting) return;
        conn->waiting = false;
        auto it = waiting.find(conn->ticket);
        if (it == waiting.end()) return;
        waitingByRating.erase({it->second.rating, it->first});
        waiting.erase(it);
    }

    /// The waiting player of the nearest rating whose gap both windows accept (the oldest of equally
    /// near ones); searched outwards from the player's rating, never beyond its own window.
    std::map<uint64_t, Waiter>::iterator Nearest(std::map<uint64_t, Waiter>::iterator a) {
        const int64_t ra = a->second.rating;
        const double window = RatingWindow(SecondsSince(a->second.since));
        auto best = waiting.end();
        int64_t bestGap = 0;
        // False once this side holds no nearer candidate.
        auto consider = [&](const std::pair<int32_t, uint64_t>& entry) {
            int64_t gap = std::abs(entry.first - ra);
            if (gap > window || (best != waiting.end() && gap > bestGap)) return false;
            if (entry.second == a->first) return true;
            auto b = waiting.find(entry.second);
            if (b == waiting.end() || gap > RatingWindow(SecondsSince(b->second.since))) return true;
            if (best == waiting.end() || gap < bestGap || b->first < best->first) {
                best = b;
                bestGap = gap;
            }
            return true;
        };
        auto from = waitingByRating.lower_bound({a->second.rating, 0});
        for (auto up = from; up != waitingByRating.end() && consider(*up); ++up) {
        }
        for (auto down = from; down != waitingByRating.begin();)
            if (!consider(*--down)) break;
        return best;
    }

    /// Pairs the queue: each player, oldest first, with the nearest rating that both windows accept;
    /// a player alone for long enough gets a robot. Works on the standings read at arrival only.
    void Pair() {
        for (auto a = waiting.begin(); a != waiting.end();) {
            auto b = Nearest(a);
            if (b != waiting.end()) {
                // The one who waited longer (the smaller ticket) is player 1.
                const uint64_t at = a->first;
                auto first = at < b->first ? a : b;
                auto second = first == a ? b : a;
                Seat p1 = HumanSeat(first->second), p2 = HumanSeat(second->second);
                Unqueue(first->second.conn);
                Unqueue(second->second.conn);
                StartGame(std::move(p1), std::move(p2));
                // Nobody older had a candidate, and fewer players in the queue give none either.
                a = waiting.upper_bound(at);
                continue;
            }
            if (SecondsSince(a->second.since) >= settings.robotAfterSeconds) {
                Seat p = HumanSeat(a->second);
                auto conn = a->second.conn;
                int32_t rating = a->second.rating;
                ++a;
                Unqueue(conn);
                StartGame(std::move(p), RobotSeat(rating));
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
            Guarded("pairing", [&] { Pair(); });
            ArmPairTimer();
        });
    }

    Seat HumanSeat(const Waiter& waiter) {
        Seat seat;
        seat.conn = waiter.conn;
        seat.uid = waiter.conn->uid;
        seat.name = waiter.conn->name;
        seat.level = waiter.level;
        seat.rating = waiter.rating;
        return seat;
    }

    Seat RobotSeat(int32_t nearRating) {
        Seat seat;
        seat.robot = true;
        seat.uid = "robot-" + std::to_string(nextRobot++);
        seat.name = questions->RobotName(rng);
        // Within 50 points of the player, but never below 0: near 20, a draw of -50 gives 0 and
        // therefore level 1.
        seat.rating =
            std::clamp(nearRating + std::uniform_int_distribution<int32_t>(-50, 50)(rng), 0, kMaxRating);
        seat.level = MatchRules::LevelOf(seat.rating);
        return seat;
    }

    // ---- the store ----

    /// The (level, rating) a player arrives with: a rating still waiting for its write, else the
    /// store's, else (a player never seen) the claimed values, which are stored. Throws when the store
    /// cannot be read.
    std::pair<int32_t, int32_t> Arrive(const std::string& uid, int32_t level, int32_t rating) {
        if (auto it = unstored.find(uid); it != unstored.end()) return {it->second.level, it->second.elo};
        if (auto stored = Stored(uid)) return *stored;
        // Claimed values count only for a player never seen; afterwards the store's own values hold.
        try {
            ratings.PutIfMissing({uid, level, rating});
        } catch (const std::exception& e) {
            Unstored({uid, level, rating}, e);
        }
        return {level, rating};
    }

    // Empty for a player the store does not know, which Rating replaces by level 1 and rating 0.
    std::optional<std::pair<int32_t, int32_t>> Stored(const std::string& uid) {
        auto stored = ratings.Find(uid);
        if (!stored) return std::nullopt;
        return std::make_pair(stored->level, stored->elo);
    }

    /// Writes a player's new standing; a write that fails is kept and tried again later.
    void Store(const Seat& seat) {
        MatchRating record{seat.uid, seat.level, seat.rating};
        unstored.erase(seat.uid);
        try {
            ratings.Put(record);
        } catch (const std::exception& e) {
            Unstored(std::move(record), e);
        }
    }

    void Unstored(MatchRating record, const std::exception& e) {
        eng::Log::Error("match server: the rating of {0} could not be stored, tried again later: {1}",
                        record.id, e.what());
        std::string uid = record.id;
        unstored[uid] = std::move(record);
        ArmStoreTimer();
    }

    void ArmStoreTimer() {
        if (storeTimerArmed || unstored.empty()) return;
        storeTimerArmed = true;
        storeRetry = storeRetry == 0
                         ? settings.storeRetrySeconds
                         : std::min(storeRetry * 2, settings.storeRetrySeconds * kStoreRetryGrowth);
        storeTimer.expires_after(Seconds(storeRetry));
        storeTimer.async_wait([this](beast::error_code ec) {
            storeTimerArmed = false;
            if (ec) return;
            Guarded("storing ratings", [&] { StoreAgain(); });
            ArmStoreTimer();
        });
    }

    /// Tries the waiting writes again, oldest player id first; stops at the first that still fails.
    void StoreAgain() {
        while (!unstored.empty()) {
            auto it = unstored.begin();
            try {
                ratings.Put(it->second);
            } catch (const std::exception& e) {
                eng::Log::Error("match server: {0} ratings still not stored: {1}", unstored.size(), e.what());
                return;
            }
            eng::Log::Info("match server: the rating of {0} is stored", it->first);
            unstored.erase(it);
        }
        storeRetry = 0;
    }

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
        auto now = Now();
        GCStartGame start;
        NamePlayers(start, *game);
        start.poem_data = game->questions;
        auto bytes = Envelope(ProtoId::PROTO_GCSTARTGAME, start);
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
            Guarded("ending a game", [&] { EndGame(g); });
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
        double wait = std::chrono::duration<double>(seat.questionStart - Now()).count() +
                      think * settings.robotDelayScale;
        std::weak_ptr<Game> weak = game;
        game->robotTimer.expires_after(Seconds(wait));
        game->robotTimer.async_wait([this, weak, s](beast::error_code ec) {
            auto g = weak.lock();
            if (ec || !g || g->ended) return;
            Guarded("a robot's answer", [&] {
                bool right = std::bernoulli_distribution(MatchRules::RobotAccuracy(g->seats[s].rating))(rng);
                Answer(g, s, g->seats[s].next, !right);
                ScheduleRobot(g, s);
            });
        });
    }

    void OnOpt(const std::shared_ptr<Connection>& conn, const CGMatchGameOpt& msg) {
        // An owning copy: the answer can end the game, which clears the connection's pointer and
        // the map entry.
        auto game = conn->game;
        if (!game) return Refuse(conn, "answer outside a game");
        if (msg.id.value_or("") != conn->uid) return Refuse(conn, "answer for another player");
        if (msg.game_id.value_or("") != game->id) return Refuse(conn, "answer for another game");
        // Pair never puts one id in both seats, so a sender who is not seat 0 must be seat 1.
        int s = game->seats[0].uid == conn->uid && !game->seats[0].robot ? 0 : 1;
        if (msg.opt_result != 0 && msg.opt_result != 1) return Refuse(conn, "answer with a bad result");
        if (msg.opt_index != game->seats[s].next) return Refuse(conn, "answer out of order");
        // In the message 1 stands for wrong and 0 for right.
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
        seat.questionStart = Now() + Seconds(settings.reloadSeconds);
        Progress(game);
    }

    /// A player who left loses the questions still open; the other plays on.
    void Forfeit(const std::shared_ptr<Game>& game, int s) {
        if (game->ended) return;
        Seat& seat = game->seats[s];
        // Leaving with three of five questions answered sets bits 3 and 4, which adds 24; points
        // already earned stay.
        for (int i = seat.next; i < game->Count(); ++i) seat.bitmap |= static_cast<int32_t>(1u << (i % 32));
        seat.next = game->Count();
        // Cleared before Progress, so the report goes to the remaining player alone.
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
        auto bytes = Envelope(ProtoId::PROTO_GCUPDATEGAME, update);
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
        for (auto& seat : game->seats) seat.level = MatchRules::LevelOf(seat.rating);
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
        auto bytes = Envelope(ProtoId::PROTO_GCENDGAME, end);
        for (auto& seat : game->seats)
            if (auto conn = seat.conn.lock()) {
                SendBytes(conn, bytes);
                if (conn->game == game) conn->game.reset();
            }
        games.erase(game->id);
        ++endedGames;
        // Stored once both players have their end: a failed write is kept and tried again.
        for (auto& seat : game->seats)
            if (!seat.robot) Store(seat);
    }
};

MatchService::MatchService(boost::asio::io_context& io, Database& db,
                           std::shared_ptr<const MatchQuestions> questions, MatchSettings settings)
    : impl_(std::make_unique<Impl>(io, db, std::move(questions), settings)) {}

// Defined here because unique_ptr needs the complete Impl to destroy it.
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
    s.refused = impl_->refused;
    s.unstoredRatings = impl_->unstored.size();
    return s;
}

std::optional<std::pair<int32_t, int32_t>> MatchService::StoredRating(const std::string& uid) {
    return impl_->Stored(uid);
}

}  // namespace poemserver

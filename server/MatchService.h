#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace boost::asio {
class io_context;
}

namespace poemserver {

class Database;
class HttpServer;
class MatchQuestions;

/// How the match server pairs, deals and times its games.
struct MatchSettings {
    double robotAfterSeconds = 4;        ///< alone this long in the queue: a robot opponent
    int questionCount = 5;               ///< questions per game (at most 32)
    double reloadSeconds = 1.5;          ///< the client shows an answered question this long
    double graceSeconds = 10;            ///< on top of every question's time before the game is called
    double robotDelayScale = 1;          ///< scales the robots' thinking time (tests speed them up)
    size_t maxMessageBytes = 16 * 1024;  ///< a larger message closes its connection
    int maxBadMessages = 16;             ///< more refused messages than this close the connection
    size_t maxOutbox = 256;              ///< a peer that lets more replies pile up is cut off
    uint32_t seed = 0;                   ///< 0: seeded from the device
    double storeRetrySeconds = 1;        ///< first wait before a failed rating write is tried again
    /// The clock pairing, scoring and robots read; empty: the steady clock (tests drive their own).
    std::function<std::chrono::steady_clock::time_point()> clock;
};

/// The match server on a WebSocket path of the stand-in: pairs waiting players (nearest rating first,
/// a robot when nobody else comes), deals the same questions to both, relays progress after every
/// answer and scores the game. Runs on the server's one I/O thread; ratings live in the store and are
/// read once when a player arrives. One live connection per player id at a time.
class MatchService {
public:
    /// Counts for tests and benchmarks.
    struct Stats {
        size_t connections = 0;
        size_t waiting = 0;
        size_t liveGames = 0;
        size_t endedGames = 0;
        size_t refused = 0;          ///< messages refused since the start
        size_t unstoredRatings = 0;  ///< ratings whose write failed and waits for its next try
    };

    MatchService(boost::asio::io_context& io, Database& db, std::shared_ptr<const MatchQuestions> questions,
                 MatchSettings settings);
    ~MatchService();
    MatchService(const MatchService&) = delete;
    MatchService& operator=(const MatchService&) = delete;

    /// Takes the WebSocket upgrades on this path.
    void Attach(HttpServer& http, const std::string& path);

    /// I/O thread only.
    Stats GetStats() const;
    /// The stored (level, rating) of a player; nothing for one never seen. I/O thread only.
    std::optional<std::pair<int32_t, int32_t>> StoredRating(const std::string& uid);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace poemserver

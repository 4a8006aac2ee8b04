#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include "engine/net/WebSocket.h"
#include "support/EngineFixture.h"
#include "support/ScriptedWebSocketServer.h"
#include "support/SelfSignedTlsServer.h"

namespace {

/// Everything a connection reported, in order, as one line each.
struct Recorder {
    std::vector<std::string> events;
    std::vector<std::vector<uint8_t>> messages;
    std::thread::id thread;

    // The handlers hold a plain pointer to this recorder, so it must exist whenever one of them
    // runs. Attaching replaces handlers that were set before.
    void Attach(eng::WebSocket& ws) {
        ws.onOpen = [this] { Note("open"); };
        ws.onBinary = [this](const std::vector<uint8_t>& bytes) {
            messages.push_back(bytes);
            Note("binary");
        };
        ws.onText = [this](const std::string& text) { Note("text:" + text); };
        ws.onClose = [this](int code, const std::string& reason) {
            Note("close:" + std::to_string(code) + ":" + reason);
        };
        ws.onError = [this](const std::string& error) { Note("error:" + error); };
    }
    void Note(std::string e) {
        // Keeps the thread of the latest event alone. There is no lock here: the recorder relies
        // on events arriving on the thread that pumps.
        thread = std::this_thread::get_id();
        events.push_back(std::move(e));
    }
    // Matches the start of a line, so "close" finds "close:4000:bye" and "error:" finds an error
    // whatever its text.
    bool Has(const std::string& prefix) const {
        for (auto& e : events)
            if (e.rfind(prefix, 0) == 0) return true;
        return false;
    }
};

std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

/// A peer that, once upgraded, only reads: it answers no ping and no close, and never closes by itself.
/// It notes the opcode of every frame it hears; Cut() ends it (as the server's destruction does).
class SilentPeer {
public:
    void Run(ScriptedWebSocketServer::Stream& ws) {
        auto& socket = ws.next_layer();
        {
            std::lock_guard lock(mutex_);
            fd_ = ::dup(socket.native_handle());
        }
        std::vector<uint8_t> bytes;
        for (;;) {
            uint8_t chunk[4096];
            boost::system::error_code ec;
            size_t n = socket.read_some(boost::asio::buffer(chunk), ec);
            if (ec) break;
            bytes.insert(bytes.end(), chunk, chunk + n);
            Parse(bytes);
        }
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
    std::vector<int> Opcodes() {
        std::lock_guard lock(mutex_);
        return opcodes_;
    }
    bool Heard(int opcode) {
        for (int op : Opcodes())
            if (op == opcode) return true;
        return false;
    }
    bool Ended() {
        std::lock_guard lock(mutex_);
        return ended_;
    }
    void Cut() {
        std::lock_guard lock(mutex_);
        if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
    }
    ~SilentPeer() {
        if (fd_ >= 0) ::close(fd_);
    }

private:
    /// Takes whole client frames (masked) off the front of the bytes.
    void Parse(std::vector<uint8_t>& bytes) {
        for (;;) {
            if (bytes.size() < 2) return;
            size_t len = bytes[1] & 0x7f, at = 2;
            if (len == 126 || len == 127) {
                size_t width = len == 126 ? 2 : 8;
                if (bytes.size() < at + width) return;
                len = 0;
                for (size_t i = 0; i < width; ++i) len = len << 8 | bytes[at + i];
                at += width;
            }
            if (bytes[1] & 0x80) at += 4;
            if (bytes.size() < at + len) return;
            std::lock_guard lock(mutex_);
            opcodes_.push_back(bytes[0] & 0x0f);
            bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at + len));
        }
    }

    std::mutex mutex_;
    std::vector<int> opcodes_;
    int fd_ = -1;
    bool ended_ = false;
};

constexpr int kCloseFrame = 0x8;

class WebSocketTest : public EngineFixture {
protected:
    /// Steps frames (sleeping a little in real time) until the condition holds or the limit passes.
    bool PumpUntil(const std::function<bool()>& done, double limitSeconds = 10) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Events are delivered while the frame is stepped. The short sleep after it gives the
            // network and the server real time to get on.
            Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return true;
    }
};

TEST_F(WebSocketTest, OpensSendsAndReceivesBinaryOnTheMainThread) {
    ScriptedWebSocketServer server(ScriptedWebSocketServer::Echo);
    eng::WebSocket ws(server.Url("/match"));
    Recorder rec;
    rec.Attach(ws);
    ws.Connect();
    // Connect just starts the work; the state may not become open before a frame has been stepped.
    EXPECT_EQ(ws.GetState(), eng::WebSocket::State::Connecting);
    ASSERT_TRUE(PumpUntil([&] { return rec.Has("open"); })) << ::testing::PrintToString(rec.events);
    EXPECT_TRUE(ws.IsOpen());
    // Two sends in a row must arrive as two messages in the same order, neither merged nor
    // swapped.
    ws.Send(Bytes("hello"));
    ws.Send(Bytes("world"));
    ASSERT_TRUE(PumpUntil([&] { return rec.messages.size() == 2; }));
    EXPECT_EQ(rec.messages[0], Bytes("hello"));
    EXPECT_EQ(rec.messages[1], Bytes("world"));
    EXPECT_EQ(rec.thread, std::this_thread::get_id());
}

TEST_F(WebSocketTest, ServerCloseIsACloseEventWithCodeAndReason) {
    // Code 4000 lies in the range the protocol leaves to applications, so it has to be passed on
    // as it is, together with the reason.
    ScriptedWebSocketServer server([](ScriptedWebSocketServer::Stream& ws) {
        ws.close(boost::beast::websocket::close_reason(static_cast<boost::beast::websocket::close_code>(4000),
                                                       "bye"));
        boost::beast::flat_buffer buffer;
        boost::system::error_code ec;
        ws.read(buffer, ec);  // until the client answers the close
    });
    eng::WebSocket ws(server.Url());
    Recorder rec;
    rec.Attach(ws);
    ws.Connect();
    ASSERT_TRUE(PumpUntil([&] { return rec.Has("close"); })) << ::testing::PrintToString(rec.events);
    // The exact list also shows that a close by the server is not reported as an error as well.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"open", "close:4000:bye"}));
    EXPECT_FALSE(ws.IsOpen());
}

TEST_F(WebSocketTest, FailedConnectsAreErrorEvents) {
    // A port nobody listens on, an address that is not a WebSocket one, and a server that does not upgrade.
    boost::asio::io_context io;
    // Binding to port 0 finds a free port, and closing the acceptor leaves nobody listening on it.
    boost::asio::ip::tcp::acceptor closed(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    auto deadPort = closed.local_endpoint().port();
    closed.close();
    // In order: a refused connection, a scheme that is not a WebSocket one, an address without a
    // host, and a port above 65535.
    const std::string urls[] = {"ws://127.0.0.1:" + std::to_string(deadPort) + "/match",
                                "http://127.0.0.1/match", "ws://", "ws://127.0.0.1:99999/"};
    for (const auto& url : urls) {
        eng::WebSocket ws(url);
        Recorder rec;
        rec.Attach(ws);
        // Even an address that cannot be parsed must not throw. It is reported through onError
        // like a failed connection, so callers have one path to handle.
        EXPECT_NO_THROW(ws.Connect());
        ASSERT_TRUE(PumpUntil([&] { return !rec.events.empty(); })) << url;
        // A connection that never opened ends with a single error, with no close event after it.
        ASSERT_EQ(rec.events.size(), 1u) << url;
        EXPECT_TRUE(rec.Has("error:")) << rec.events[0];
        EXPECT_EQ(ws.GetState(), eng::WebSocket::State::Closed);
    }
}

TEST_F(WebSocketTest, ConnectTimesOutWhenTheUpgradeNeverComes) {
    // A TCP listener that accepts and then says nothing.
    boost::asio::io_context io;
    // The system completes the TCP connection for a listening socket even though accept is never
    // called. Connecting therefore succeeds, and the upgrade is the step that hangs.
    boost::asio::ip::tcp::acceptor quiet(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    eng::WebSocket::Options options;
    // The limit has to cover the upgrade too, not just the TCP connect. The pump below allows 5 s,
    // far more than the 0.3 s.
    options.connectTimeoutSeconds = 0.3;
    eng::WebSocket ws("ws://127.0.0.1:" + std::to_string(quiet.local_endpoint().port()) + "/", options);
    Recorder rec;
    rec.Attach(ws);
    ws.Connect();
    ASSERT_TRUE(PumpUntil([&] { return !rec.events.empty(); }, 5));
    EXPECT_TRUE(rec.Has("error:")) << rec.events[0];
}

TEST_F(WebSocketTest, ClosingDuringTheUpgradeEndsWithoutWaitingForTheConnectTimeOut) {
    // A TCP listener that takes the connection and the upgrade request, and never answers.
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor quiet(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    eng::WebSocket::Options options;
    options.connectTimeoutSeconds = 60;
    auto ws = std::make_unique<eng::WebSocket>(
        "ws://127.0.0.1:" + std::to_string(quiet.local_endpoint().port()) + "/match", options);
    Recorder rec;
    rec.Attach(*ws);
    ws->Connect();
    boost::asio::ip::tcp::socket peer(io);
    quiet.accept(peer);
    char request[256];
    ASSERT_GT(peer.read_some(boost::asio::buffer(request)), 0u);  // the upgrade is under way

    ws->Close();
    ws.reset();
    // The peer sees its connection end, the connect time-out a minute away.
    boost::system::error_code ec;
    bool ended = false;
    peer.async_read_some(boost::asio::buffer(request), [&](boost::system::error_code e, size_t) {
        ended = true;
        ec = e;
    });
    io.run_for(std::chrono::seconds(30));  // a guard against a hang only
    EXPECT_TRUE(ended) << "the connection waited for its connect time-out";
    EXPECT_EQ(ec, boost::asio::error::eof);
    ASSERT_TRUE(PumpUntil([] { return eng::WebSocket::ClosingCount() == 0; }, 30));
    RunFor(0.2);
    EXPECT_TRUE(rec.events.empty()) << ::testing::PrintToString(rec.events);
}

TEST_F(WebSocketTest, ASilentPeerIsNoticedByThePing) {
    SilentPeer peer;  // upgraded, then never answers a ping nor closes
    ScriptedWebSocketServer server([&](ScriptedWebSocketServer::Stream& ws) { peer.Run(ws); });
    eng::WebSocket::Options options;
    options.idleTimeoutSeconds = 0.6;
    eng::WebSocket ws(server.Url(), options);
    Recorder rec;
    rec.Attach(ws);
    ws.Connect();
    ASSERT_TRUE(PumpUntil([&] { return rec.events.size() >= 2; }, 30))
        << ::testing::PrintToString(rec.events);
    EXPECT_EQ(rec.events[0], "open");
    EXPECT_TRUE(rec.events[1].rfind("error:", 0) == 0) << rec.events[1];
    EXPECT_NE(rec.events[1].find("timeout"), std::string::npos) << rec.events[1];
    EXPECT_TRUE(peer.Heard(0x9)) << "a ping went out first";
}

TEST_F(WebSocketTest, AConnectionCutByThePeerIsAnErrorAndLetsGoAtOnce) {
    // The server drops the socket right after the upgrade. The game destroys its connection inside the
    // error handler, on the main thread: that must not wait for the ping timer (here a minute away).
    ScriptedWebSocketServer server([](ScriptedWebSocketServer::Stream&) {});
    eng::WebSocket::Options options;
    options.idleTimeoutSeconds = 120;
    auto ws = std::make_unique<eng::WebSocket>(server.Url(), options);
    Recorder rec;
    rec.Attach(*ws);
    ws->onError = [&](const std::string& error) {
        rec.Note("error:" + error);
        ws.reset();
    };
    ws->Connect();
    ASSERT_TRUE(PumpUntil([&] { return !ws; }, 90)) << ::testing::PrintToString(rec.events);
    ASSERT_EQ(rec.events.size(), 2u) << ::testing::PrintToString(rec.events);
    EXPECT_EQ(rec.events[0], "open");
    EXPECT_NE(rec.events[1].find("reading failed"), std::string::npos) << rec.events[1];
    // Its worker ends without waiting for the ping timer (a minute away); the guard is for a hang only.
    EXPECT_TRUE(PumpUntil([] { return eng::WebSocket::ClosingCount() == 0; }, 30))
        << "the failed connection's worker waited for its ping timer";
}

TEST_F(WebSocketTest, AnOversizedMessageIsAnError) {
    ScriptedWebSocketServer server([](ScriptedWebSocketServer::Stream& ws) {
        ws.binary(true);
        ws.write(boost::asio::buffer(std::string(4096, 'x')));
        boost::beast::flat_buffer buffer;
        boost::system::error_code ec;
        ws.read(buffer, ec);
    });
    eng::WebSocket::Options options;
    // The server sends 4096 bytes, four times this limit.
    options.maxMessageBytes = 1024;
    eng::WebSocket ws(server.Url(), options);
    Recorder rec;
    rec.Attach(ws);
    ws.Connect();
    ASSERT_TRUE(PumpUntil([&] { return rec.events.size() >= 2; })) << ::testing::PrintToString(rec.events);
    // Nothing of the oversized message may reach onBinary, not even a first part.
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_NE(rec.events[1].find("too big"), std::string::npos) << rec.events[1];
}

TEST_F(WebSocketTest, AFrameAnnouncingMoreThanTheLimitEndsAtOnceAsTooBig) {
    // The header of one binary frame of 2^62 bytes, and then silence: the peer never closes.
    SilentPeer peer;
    ScriptedWebSocketServer server([&](ScriptedWebSocketServer::Stream& ws) {
        const uint8_t header[] = {0x82, 127, 0x40, 0, 0, 0, 0, 0, 0, 0};
        boost::asio::write(ws.next_layer(), boost::asio::buffer(header));
        peer.Run(ws);
    });
    eng::WebSocket::Options options;
    options.idleTimeoutSeconds = 600;  // the closing handshake must not wait for the ping timer
    eng::WebSocket ws(server.Url(), options);
    Recorder rec;
    rec.Attach(ws);
    ws.Connect();
    ASSERT_TRUE(PumpUntil([&] { return rec.events.size() >= 2; }, 30))
        << ::testing::PrintToString(rec.events);
    EXPECT_EQ(rec.events[0], "open");
    EXPECT_NE(rec.events[1].find("message too big"), std::string::npos) << rec.events[1];
    EXPECT_EQ(ws.GetState(), eng::WebSocket::State::Closed);
    EXPECT_TRUE(PumpUntil([&] { return peer.Heard(kCloseFrame) && peer.Ended(); }, 30))
        << "the peer got the close frame and the end of the connection";
}

TEST_F(WebSocketTest, LettingGoOfAConnectionNeverWaitsForThePeer) {
    // A peer that never answers the close frame, and a closing limit far away: destroying the connection
    // returns at once, the worker finishes closing on its own, and nothing is delivered afterwards.
    SilentPeer peer;
    ScriptedWebSocketServer server([&](ScriptedWebSocketServer::Stream& ws) { peer.Run(ws); });
    eng::WebSocket::Options options;
    options.closeTimeoutSeconds = 600;
    auto ws = std::make_unique<eng::WebSocket>(server.Url(), options);
    Recorder rec;
    rec.Attach(*ws);
    ws->Connect();
    ASSERT_TRUE(PumpUntil([&] { return ws->IsOpen(); }));

    // Had destroying waited for the handshake, only this guard would end it (a hang guard, 30 s away).
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false, guardCut = false;
    std::thread guard([&] {
        std::unique_lock lock(mutex);
        if (!wake.wait_for(lock, std::chrono::seconds(30), [&] { return done; })) {
            guardCut = true;
            peer.Cut();
        }
    });
    ws.reset();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    wake.notify_all();
    guard.join();
    EXPECT_FALSE(guardCut) << "letting go waited for the peer's answer";
    EXPECT_TRUE(PumpUntil([&] { return peer.Heard(kCloseFrame); }, 30)) << "the close frame went out";
    EXPECT_GE(eng::WebSocket::ClosingCount(), 1) << "still closing: the peer has not answered";
    peer.Cut();
    EXPECT_TRUE(PumpUntil([] { return eng::WebSocket::ClosingCount() == 0; }, 30));
    Frames(3);
    EXPECT_EQ(rec.events, std::vector<std::string>{"open"});
}

TEST_F(WebSocketTest, DetachedHandlersReportNothingAfterClose) {
    ScriptedWebSocketServer server(ScriptedWebSocketServer::Echo);
    eng::WebSocket ws(server.Url());
    Recorder rec;
    rec.Attach(ws);
    ws.Connect();
    ASSERT_TRUE(PumpUntil([&] { return ws.IsOpen(); }));
    // A game that has lost interest clears its handlers before closing; the connection must cope
    // with empty ones when the close completes.
    ws.onOpen = nullptr;
    ws.onBinary = nullptr;
    ws.onClose = nullptr;
    ws.onError = nullptr;
    ws.Close();
    // The state changes inside Close itself, before any frame, which is what makes the Send below
    // too late.
    EXPECT_EQ(ws.GetState(), eng::WebSocket::State::Closing);
    ws.Send(Bytes("late"));  // not sent: the connection is closing
    // Gives the closing handshake frames and time to finish. The open event from before stays the
    // single entry.
    RunFor(0.3);
    EXPECT_EQ(rec.events, std::vector<std::string>{"open"});
}

TEST_F(WebSocketTest, AMessageStillGoingOutWhenClosingArrivesWhole) {
    // The server reads nothing until Close was called: a large message is then still being written
    // when Close comes; a small one sent right before Close is often still finishing its write on the worker.
    struct Case {
        size_t bytes;
        int rounds;
    };
    for (const Case& c : {Case{16, 40}, Case{8u << 20, 1}}) {
        for (int round = 0; round < c.rounds; ++round) {
            std::mutex mutex;
            std::vector<std::vector<uint8_t>> heard;
            bool done = false, closed = false;
            std::promise<void> closeCalled;
            std::shared_future<void> closeCame = closeCalled.get_future().share();
            ScriptedWebSocketServer server([&, closeCame](ScriptedWebSocketServer::Stream& ws) {
                closeCame.wait();
                for (;;) {
                    boost::beast::flat_buffer buffer;
                    boost::system::error_code ec;
                    ws.read(buffer, ec);
                    std::lock_guard lock(mutex);
                    if (ec) {
                        done = true;
                        closed = ec == boost::beast::websocket::error::closed;
                        return;
                    }
                    auto* p = static_cast<const uint8_t*>(buffer.data().data());
                    heard.emplace_back(p, p + buffer.size());
                }
            });
            // Lets the server go on in every case, also when an assertion below ends the test early.
            struct Release {
                std::promise<void>& promise;
                bool sent = false;
                void operator()() {
                    if (!sent) promise.set_value();
                    sent = true;
                }
                ~Release() { (*this)(); }
            } release{closeCalled};
            eng::WebSocket ws(server.Url());
            Recorder rec;
            rec.Attach(ws);
            ws.Connect();
            ASSERT_TRUE(PumpUntil([&] { return ws.IsOpen(); }));
            std::vector<uint8_t> message(c.bytes);
            for (size_t i = 0; i < message.size(); ++i) message[i] = static_cast<uint8_t>(i * 7 + i / 4096);
            ws.Send(message);
            ws.Close();
            release();
            ASSERT_TRUE(PumpUntil([&] {
                std::lock_guard lock(mutex);
                return done && rec.Has("close");
            })) << c.bytes
                << " bytes: " << ::testing::PrintToString(rec.events);
            std::lock_guard lock(mutex);
            ASSERT_EQ(heard.size(), 1u) << c.bytes << " bytes, round " << round;
            EXPECT_TRUE(heard[0] == message) << c.bytes << " bytes: the message arrived damaged";
            EXPECT_TRUE(closed) << c.bytes << " bytes: the closing handshake followed the message";
            EXPECT_EQ(rec.events, (std::vector<std::string>{"open", "close:1000:"}));
        }
    }
}

TEST_F(WebSocketTest, DestroyingAConnectionMidwayDeliversNothingLater) {
    // Destroyed at once (resolving), once the server took the TCP connection (the upgrade under way), and
    // once the server upgraded it (the answer on its way): each one stops where it stands (a late step must
    // not carry the opening on) and, once every worker has ended, nothing was delivered.
    std::atomic<int> upgraded{0};
    ScriptedWebSocketServer server([&](ScriptedWebSocketServer::Stream& ws) {
        ++upgraded;
        ScriptedWebSocketServer::Echo(ws);
    });
    enum Stage { AtOnce, Accepted, Upgraded };
    Recorder rec;
    for (int round = 0; round < 3; ++round)
        for (Stage stage : {AtOnce, Accepted, Upgraded}) {
            int accepted = server.Connections(), upgrades = upgraded.load();
            eng::WebSocket ws(server.Url());
            rec.Attach(ws);
            ws.Connect();
            // The worker alone moves on meanwhile: no frame runs, so no event can be delivered yet.
            auto reached = [&] {
                return stage == AtOnce || (stage == Accepted && server.Connections() > accepted) ||
                       (stage == Upgraded && upgraded.load() > upgrades);
            };
            auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);  // a hang only
            while (!reached() && std::chrono::steady_clock::now() < guard) std::this_thread::yield();
            ASSERT_TRUE(reached()) << round << "/" << stage;
        }
    ASSERT_TRUE(PumpUntil([] { return eng::WebSocket::ClosingCount() == 0; }, 30));
    Frames(3);
    EXPECT_TRUE(rec.events.empty()) << ::testing::PrintToString(rec.events);
}

TEST_F(WebSocketTest, SecureConnectionsRefuseACertificateNobodyVouchesFor) {
    SelfSignedTlsServer server;
    eng::WebSocket ws(server.Url("wss", "/match"));
    Recorder rec;
    rec.Attach(ws);
    ws.Connect();
    ASSERT_TRUE(PumpUntil([&] { return !rec.events.empty(); }));
    // The refusal is a single error, with neither an open before it nor a close after it.
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_NE(rec.events[0].find("certificate"), std::string::npos) << rec.events[0];
    // The upgrade request must not have been sent: the certificate is checked before any of it
    // goes out.
    EXPECT_FALSE(server.RequestRead());
}

}  // namespace

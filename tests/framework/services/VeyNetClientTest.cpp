/*
 * Checks over real loopback sockets how VeyNetClient cuts a byte stream into messages, builds the
 * frames it sends, and reacts to drops, refusals and bad headers. The fixture installs a recording
 * handler and takes the client singleton; a test then connects, writes raw bytes and steps engine
 * frames until the handler or the client's bufferList shows the expected state. The peer accepts
 * and reads on its own threads, so its shared state sits behind one mutex. Two clocks are in play:
 * waits for the network are bounded in real time, while the reconnection delay runs on the
 * engine's clock.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include <boost/asio.hpp>

#include "framework/services/GamePackageHandleMap.h"
#include "framework/services/PackageHandleMap.h"
#include "framework/services/VeyNetClient.h"
#include "support/AssetPump.h"
#include "support/EngineFixture.h"

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using Bytes = std::vector<uint8_t>;

/// Records every message it is handed.
class RecordingHandler : public PackageHandleMap {
public:
    std::vector<std::pair<int32_t, Bytes>> got;
    void OnHandlePackage(int32_t protoId, const Bytes& data) override { got.emplace_back(protoId, data); }
};

/// Records the message ids it is handed and refuses message 1 (the first time, or every time).
class ThrowingHandler : public PackageHandleMap {
public:
    bool always = false;
    std::vector<int32_t> got;
    // The id is recorded before the throw, so got also shows a refused message, and the count of
    // 1s already includes the current call: it is 1 on the first delivery, which throws, and 2 on
    // a repeat, which passes unless always is set.
    void OnHandlePackage(int32_t protoId, const Bytes&) override {
        got.push_back(protoId);
        if (protoId == 1 && (always || std::count(got.begin(), got.end(), 1) == 1))
            throw std::runtime_error("handler refuses 1");
    }
};

/// A loopback TCP peer the test drives: accepts connections, writes what the test says, reads what comes.
class TestPeer {
public:
    // Port 0 lets the system pick a free port, which Port() then reports. The accept loop starts
    // last, when the acceptor is already listening.
    TestPeer() : acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        port_ = acceptor_.local_endpoint().port();
        thread_ = std::thread([this] {
            for (;;) {
                // Each connection gets its own socket and reader thread; the shared pointer
                // captured by the reader keeps the socket alive while it blocks in read_some.
                auto sock = std::make_shared<tcp::socket>(io_);
                boost::system::error_code ec;
                acceptor_.accept(*sock, ec);
                if (ec) return;
                std::lock_guard lock(mutex_);
                current_ = sock;
                all_.push_back(sock);
                ++connections_;
                readers_.emplace_back([this, sock] {
                    uint8_t buf[4096];
                    boost::system::error_code ec;
                    for (;;) {
                        size_t n = sock->read_some(asio::buffer(buf), ec);
                        // End of stream or a shutdown surfaces here as an error and ends this
                        // reader; what it read stays in received_.
                        if (ec) return;
                        std::lock_guard lock(mutex_);
                        received_.insert(received_.end(), buf, buf + n);
                    }
                });
            }
        });
    }
    ~TestPeer() {
        // Blocking accepts and reads wake only on a shutdown, not on a close from another thread.
        ::shutdown(acceptor_.native_handle(), SHUT_RDWR);
        {
            std::lock_guard lock(mutex_);
            for (auto& s : all_) ::shutdown(s->native_handle(), SHUT_RDWR);
        }
        // The accept thread is joined first because it appends to readers_; once it has ended, the
        // vector no longer grows under the loop below.
        thread_.join();
        for (auto& r : readers_) r.join();
    }
    uint16_t Port() const { return port_; }
    int Connections() {
        std::lock_guard lock(mutex_);
        return connections_;
    }
    Bytes Received() {
        std::lock_guard lock(mutex_);
        return received_;
    }
    // Writes to the newest connection, so one must have been accepted before. The pointer is
    // copied under the lock but the write runs outside it: a large write can block, and the reader
    // thread needs the same mutex to store what arrives.
    void Send(const Bytes& bytes) {
        std::shared_ptr<tcp::socket> s;
        {
            std::lock_guard lock(mutex_);
            s = current_;
        }
        asio::write(*s, asio::buffer(bytes));
    }
    /// Drops the current connection from the server side.
    void Drop() {
        std::lock_guard lock(mutex_);
        boost::system::error_code ec;
        current_->shutdown(tcp::socket::shutdown_both, ec);
    }

private:
    // Declared before the acceptor and the sockets, which are built on it and so must be destroyed
    // first. It is never run, as the peer uses blocking calls only.
    asio::io_context io_;
    tcp::acceptor acceptor_;
    uint16_t port_ = 0;
    std::thread thread_;
    std::vector<std::thread> readers_;
    std::mutex mutex_;
    std::shared_ptr<tcp::socket> current_;
    std::vector<std::shared_ptr<tcp::socket>> all_;
    int connections_ = 0;
    // Bytes from all connections, in the order they were read; nothing clears it between them.
    Bytes received_;
};

// Builds a frame: marker, id and body length as little-endian 32-bit values, marker, body. Id 7
// with six body bytes gives 68 07 00 00 00 06 00 00 00 68 and then the body, 16 bytes in all.
// Different markers or an explicit length produce a header that does not fit.
Bytes Frame(int32_t id, const Bytes& body, uint8_t first = 0x68, uint8_t last = 0x68,
            std::optional<int32_t> length = std::nullopt) {
    Bytes f{first};
    auto put = [&](int32_t v) {
        // The cast to unsigned makes the shifts work on the plain bit pattern, so -2 goes out as
        // FE FF FF FF.
        for (int i = 0; i < 4; ++i) f.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    put(id);
    put(length.value_or(static_cast<int32_t>(body.size())));
    f.push_back(last);
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class VeyNetClientTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        handler = PackageHandleMap::CreateInstance<RecordingHandler>();
        client = VeyNetClient::Inst();
    }
    /// Steps frames until the condition holds or two seconds of real time pass.
    bool FramesUntil(const std::function<bool()>& done, double seconds = 2.0) {
        return PumpFor(engine(), done, seconds);
    }
    /// Steps frames until the reassembly buffer holds exactly the given bytes (what arrived and is not yet
    /// a whole frame).
    bool BufferedBytes(size_t n) {
        return FramesUntil([&] { return client->bufferList.size() == n; });
    }
    // Both ends must be ready: the system can complete a connect while the peer's accept loop has
    // not yet stored the socket, and Send needs current_.
    void ConnectTcp() {
        client->ApplyInputAndConnect("127.0.0.1", peer.Port(), VeyNetClient::Type::Tcp);
        ASSERT_TRUE(
            FramesUntil([&] { return client->socketClient->IsConnected() && peer.Connections() > 0; }));
    }

    TestPeer peer;
    RecordingHandler* handler = nullptr;
    VeyNetClient* client = nullptr;
};

// The frame is 10 header bytes plus 6 body bytes, and the cuts at 4 and 12 fall inside the header
// and inside the body. Waiting for the buffer size after each piece makes sure the pieces are
// fetched separately instead of merging in the stream.
TEST_F(VeyNetClientTest, AFrameSplitOverThreeReceptionsIsHandedOverOnce) {
    ConnectTcp();
    Bytes f = Frame(7, {1, 2, 3, 4, 5, 6});
    peer.Send(Bytes(f.begin(), f.begin() + 4));
    ASSERT_TRUE(BufferedBytes(4));
    peer.Send(Bytes(f.begin() + 4, f.begin() + 12));
    ASSERT_TRUE(BufferedBytes(12));
    EXPECT_TRUE(handler->got.empty());
    peer.Send(Bytes(f.begin() + 12, f.end()));
    ASSERT_TRUE(FramesUntil([&] { return !handler->got.empty(); }));
    EXPECT_TRUE(client->bufferList.empty());
    ASSERT_EQ(handler->got.size(), 1u);
    EXPECT_EQ(handler->got[0].first, 7);
    EXPECT_EQ(handler->got[0].second, (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(log.Contains("TcpClient connected a new session with Id "));
}

// The three frames take 11, 12 and 10 bytes. The first two are handed over, and the last, a bare
// header, stays behind as the 10 bytes waited for until one more byte releases it.
TEST_F(VeyNetClientTest, FramesInOneReceptionAreHandedOverInOrder) {
    ConnectTcp();
    // Markers only have to agree with each other.
    peer.Send(Frame(1, {9}) + Frame(-2, {8, 8}, 0x11, 0x11) + Frame(3, {}));
    ASSERT_TRUE(FramesUntil([&] { return handler->got.size() >= 2 && client->bufferList.size() == 10; }));
    // Extra frames show that the bare header really keeps waiting, rather than just not having
    // been parsed yet.
    Frames(3);
    ASSERT_EQ(handler->got.size(), 2u) << "an empty last frame waits for more than a header's bytes";
    EXPECT_EQ(handler->got[0].first, 1);
    EXPECT_EQ(handler->got[1].first, -2);
    peer.Send({0x68});
    ASSERT_TRUE(FramesUntil([&] { return handler->got.size() == 3; }));
    EXPECT_EQ(handler->got[2].first, 3);
    EXPECT_TRUE(handler->got[2].second.empty());
}

// The markers 0x68 and 0x69 appear in the log as 104 and 105. The well-formed frame sent behind
// the bad one is lost too, since the whole buffer is dropped, but the connection stays usable and
// the next frame parses.
TEST_F(VeyNetClientTest, AMismatchedHeaderDropsEverythingBuffered) {
    ConnectTcp();
    peer.Send(Frame(1, {1}, 0x68, 0x69) + Frame(2, {2}));
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("数据包包头错误，Symbol不相同: 104 105"); }));
    EXPECT_TRUE(handler->got.empty());
    EXPECT_TRUE(client->bufferList.empty());
    peer.Send(Frame(5, {5}));
    ASSERT_TRUE(FramesUntil([&] { return handler->got.size() == 1; }));
    EXPECT_EQ(handler->got[0].first, 5);
}

TEST_F(VeyNetClientTest, ABodyLengthNoFrameCanHaveDropsTheBufferInsteadOfWaiting) {
    ConnectTcp();
    // One length below zero and one at the limit itself, which already counts as too large.
    // Clearing the log each round keeps the first round's message from satisfying the second.
    for (int32_t bad : {-7, VeyNetClient::MAX_PACKAGE_SIZE}) {
        log.Clear();
        peer.Send(Frame(1, {1, 2}, 0x68, 0x68, bad) + Frame(2, {2}));
        ASSERT_TRUE(FramesUntil([&] { return log.Contains("数据包长度错误"); })) << bad;
        EXPECT_TRUE(client->bufferList.empty());
    }
    EXPECT_TRUE(handler->got.empty());
    peer.Send(Frame(6, {6}));
    ASSERT_TRUE(FramesUntil([&] { return handler->got.size() == 1; }));
}

// The same package goes out once with async on and once with it off, and the peer must see
// identical bytes. The logged id 16909060 is 0x01020304 in decimal, and the length 13 is 10 header
// bytes plus 3 of body.
TEST_F(VeyNetClientTest, SentFramesCarryTheHeaderAndTheLogCountsIt) {
    ConnectTcp();
    for (bool async : {true, false}) {
        client->SetAsync(async);
        client->SendPackage(0x01020304, {0xAA, 0xBB, 0xCC});
    }
    Bytes one = Frame(0x01020304, {0xAA, 0xBB, 0xCC});
    ASSERT_TRUE(FramesUntil([&] { return peer.Received().size() == 2 * one.size(); }));
    EXPECT_EQ(peer.Received(), one + one);
    EXPECT_TRUE(log.Contains("Send Package, protoId: 16909060, packageLength: 13"));
}

TEST_F(VeyNetClientTest, ADroppedConnectionIsRetriedAfterTheDelay) {
    ConnectTcp();
    peer.Drop();
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("TcpClient disconnected a session with Id "); }));
    // The delay is counted on the engine's clock from the frame that learns of the drop.
    RunFor(0.9);
    EXPECT_FALSE(log.Contains("Trying to reconnect"));
    // This brings the wait to about 1.1 s, so the default delay must end between the two checks.
    RunFor(0.2);
    EXPECT_TRUE(log.Contains("Trying to reconnect"));
    ASSERT_TRUE(
        FramesUntil([&] { return peer.Connections() == 2 && client->socketClient->IsConnected(); }, 5));

    // A requested disconnect is not retried.
    log.Clear();
    client->Disconnect();
    EXPECT_FALSE(client->socketClient->IsConnected());
    // Well past the delay that led to a retry above, so a retry still pending would show up.
    RunFor(3.0);
    EXPECT_FALSE(log.Contains("Trying to reconnect"));
}

TEST_F(VeyNetClientTest, AFrameIsConsumedBeforeItsHandlerRuns) {
    // A handler that throws on message 1 (once, or every time) neither gets it again nor holds up the rest.
    for (bool always : {false, true}) {
        SCOPED_TRACE(always ? "throws every time" : "throws once");
        auto* throwing = PackageHandleMap::CreateInstance<ThrowingHandler>();
        throwing->always = always;
        // The peer's count adds up over both rounds, so each round waits for one more than it
        // found.
        int before = peer.Connections();
        client->ApplyInputAndConnect("127.0.0.1", peer.Port(), VeyNetClient::Type::Tcp);
        ASSERT_TRUE(FramesUntil(
            [&] { return client->socketClient->IsConnected() && peer.Connections() == before + 1; }));
        peer.Send(Frame(1, {1}) + Frame(2, {2}) + Frame(3, {3}));
        ASSERT_TRUE(FramesUntil([&] { return throwing->got.size() >= 3; }));
        // More frames give a repeated delivery of message 1 the chance to show up in got.
        Frames(3);
        EXPECT_EQ(throwing->got, (std::vector<int32_t>{1, 2, 3}));
        EXPECT_TRUE(client->bufferList.empty());
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "handler refuses 1"));
        client->Disconnect();
        log.Clear();
    }
}

TEST_F(VeyNetClientTest, AFloodIsCutIntoFramesAsItIsFetchedSoTheBufferStaysSmall) {
    ConnectTcp();
    constexpr int kFrames = 48;
    Bytes burst;
    // Each frame is 262144 body bytes plus a 10-byte header, so the 48 of them make 12583392
    // bytes.
    for (int i = 0; i < kFrames; ++i) burst = burst + Frame(i, Bytes(256 * 1024, static_cast<uint8_t>(i)));
    peer.Send(burst);  // 12 MiB, all of it waiting in the socket's queue before the next frame
    // Wait without running frames, so that nothing is fetched yet.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (client->socketClient->QueuedBytes() < burst.size() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(client->socketClient->QueuedBytes(), burst.size());
    size_t most = 0;
    ASSERT_TRUE(FramesUntil(
        [&] {
            // Capacity is watched instead of size because it can still show a peak reached within
            // a frame after the buffer has been drained.
            most = std::max(most, client->bufferList.capacity());
            return handler->got.size() == kFrames;
        },
        30));
    EXPECT_LE(most, 2u * VeyNetClient::MAX_PACKAGE_SIZE);
    for (int i = 0; i < kFrames; ++i) {
        EXPECT_EQ(handler->got[i].first, i);
        EXPECT_EQ(handler->got[i].second.size(), 256u * 1024);
    }
}

TEST_F(VeyNetClientTest, AConnectionNobodyAcceptsIsAnErrorAndIsRetried) {
    uint16_t closedPort = 0;
    {
        // Takes a free port and lets the acceptor close at the end of the scope, so the number is
        // known and this acceptor no longer listens there when the client connects.
        asio::io_context io;
        tcp::acceptor a(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
        closedPort = a.local_endpoint().port();
    }
    // A short delay keeps the first retry well inside the three seconds allowed below.
    client->reconnectionDelay = 0.2f;
    client->ApplyInputAndConnect("127.0.0.1", closedPort, VeyNetClient::Type::Tcp);
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("Trying to reconnect"); }, 3));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "TcpClient caught an error with code ConnectionRefused"));
    client->Disconnect();
}

TEST_F(VeyNetClientTest, UdpCarriesDatagramsAndWarnsAboutAsyncSends) {
    asio::io_context io;
    asio::ip::udp::socket echo(io, asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    // Echoes a single datagram and ends, so only the first package comes back: 10 header bytes and
    // 4 of body, enough to parse at once.
    std::thread echoer([&] {
        uint8_t buf[2048];
        asio::ip::udp::endpoint from;
        boost::system::error_code ec;
        size_t n = echo.receive_from(asio::buffer(buf), from, 0, ec);
        if (!ec) echo.send_to(asio::buffer(buf, n), from, 0, ec);
    });
    client->ApplyInputAndConnect("127.0.0.1", echo.local_endpoint().port(), VeyNetClient::Type::Udp);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Using UDP with async is not recommended"));
    ASSERT_TRUE(FramesUntil([&] { return client->socketClient->IsConnected(); }));
    client->SendPackage(9, {1, 2, 3, 4});
    client->SendPackage(10, {});  // a later byte lets the empty-tailed datagram parse
    ASSERT_TRUE(FramesUntil([&] { return handler->got.size() == 1; }));
    EXPECT_EQ(handler->got[0].first, 9);
    echoer.join();
    client->Disconnect();
}

TEST_F(VeyNetClientTest, WithoutAnInstalledHandlerTheLackIsLoggedOnceAndFramesAreIgnored) {
    // SetUp has already installed a handler, so the engine is replaced to start without one;
    // handler and client are not used after this point.
    engine_.reset();
    log.Clear();
    auto clock = std::make_unique<eng::ManualClock>();
    engine_ = std::make_unique<eng::Engine>(std::move(clock));
    EXPECT_NE(PackageHandleMap::Inst(), nullptr);
    // Inst() hands out a fallback instead of null, and neither this second call nor the message
    // itself may log the lack again.
    PackageHandleMap::Inst()->HandlePackage(1, {});
    int lines = 0;
    for (const auto& r : log.Records()) lines += r.text == "未具体实现PackageHandleMap!";
    EXPECT_EQ(lines, 1);
    // A handler installed later must take the place of the fallback.
    auto* game = PackageHandleMap::CreateInstance<GamePackageHandleMap>();
    EXPECT_EQ(PackageHandleMap::Inst(), game);
}

}  // namespace

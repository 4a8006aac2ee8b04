/*
 * Runs the socket client against real peers on loopback: a TLS server that echoes, and a peer that
 * accepts and then stays silent. Each peer runs its own io_context on its own thread, while the
 * test thread drives the client and polls with WaitFor until the recorded events or the client's
 * state show the outcome. Events are therefore kept in atomics and behind a mutex. Short limits
 * make time-outs and a full send queue quick to reach, and the longer waits only guard against a
 * hang.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>

#include "engine/net/SocketClient.h"
#include "support/TestCertificate.h"

namespace {

namespace asio = boost::asio;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

/// A TLS echo server on loopback with the given certificate.
class TlsEchoServer {
public:
    // Port 0 lets the system pick a free port, which is read back below for clients to use.
    explicit TlsEchoServer(const TestCertificate& cert)
        : context_(ssl::context::tls_server),
          acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        context_.use_certificate_chain(asio::buffer(cert.certPem));
        context_.use_private_key(asio::buffer(cert.keyPem), ssl::context::pem);
        port_ = acceptor_.local_endpoint().port();
        // Has to come before the thread starts: run() returns at once when the context has no
        // pending work.
        Accept();
        thread_ = std::thread([this] { io_.run(); });
    }
    ~TlsEchoServer() {
        // Stopping makes run() return even with operations pending. The join then ensures that no
        // handler uses this object while its members are destroyed.
        io_.stop();
        thread_.join();
    }
    uint16_t Port() const { return port_; }

private:
    void Accept() {
        // Made before the connection arrives, because the accept fills its inner socket. The
        // handlers hold the shared pointer, which keeps the stream alive between operations.
        auto stream = std::make_shared<ssl::stream<tcp::socket>>(io_, context_);
        acceptor_.async_accept(stream->next_layer(), [this, stream](boost::system::error_code ec) {
            if (ec) return;
            stream->async_handshake(ssl::stream_base::server, [this, stream](boost::system::error_code ec) {
                if (!ec) Echo(stream);
            });
            // Accepts the next client without waiting for this handshake, so a client that refuses
            // the certificate does not block later ones.
            Accept();
        });
    }
    void Echo(std::shared_ptr<ssl::stream<tcp::socket>> stream) {
        // One buffer is enough for a round, since the next read starts only after the whole write
        // is done.
        auto buf = std::make_shared<std::array<char, 1024>>();
        stream->async_read_some(
            asio::buffer(*buf), [this, stream, buf](boost::system::error_code ec, size_t n) {
                if (ec) return;
                asio::async_write(*stream, asio::buffer(buf->data(), n),
                                  [this, stream, buf](boost::system::error_code ec, size_t) {
                                      if (!ec) Echo(stream);
                                  });
            });
    }

    // Declared first and so destroyed last, after the acceptor that uses it.
    asio::io_context io_;
    ssl::context context_;
    tcp::acceptor acceptor_;
    uint16_t port_ = 0;
    std::thread thread_;
};

/// Records a client's events.
struct Events {
    std::atomic<int> connected{0}, disconnected{0};
    std::mutex mutex;
    std::vector<std::string> errors;
    // The handlers keep a pointer to this object. They are given in the order connected,
    // disconnected, error.
    eng::SocketClient::Handlers Handlers() {
        return {[this] { ++connected; }, [this] { ++disconnected; },
                [this](const std::string& e) {
                    std::lock_guard lock(mutex);
                    errors.push_back(e);
                }};
    }
};

// Tests the condition before the clock, so one that already holds succeeds whatever the limit.
// Returns false once the limit has passed.
bool WaitFor(const std::function<bool()>& done, double seconds = 5) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string Drain(eng::SocketClient& client) {
    std::string out;
    uint8_t buf[7];  // small on purpose: packages come out in parts
    while (client.HasQueuedPackages()) {
        // Returns how many bytes were written to the buffer; "hello world!!" has 13, so it takes
        // at least two fetches.
        size_t n = client.FetchNextPackage(buf);
        out.append(reinterpret_cast<char*>(buf), n);
    }
    return out;
}

class SocketClientTlsTest : public ::testing::Test {
protected:
    // Declared before the server, whose initializer reads it.
    TestCertificate serverCert;
    TlsEchoServer server{serverCert};
};

TEST_F(SocketClientTlsTest, ATrustedCertificateForTheHostConnectsAndCarriesBytes) {
    auto client = eng::SocketClient::Ssl("localhost", server.Port(), serverCert.certPem);
    Events ev;
    client->SetHandlers(ev.Handlers());
    client->ConnectAsync();
    ASSERT_TRUE(WaitFor([&] { return client->IsConnected(); }));
    EXPECT_EQ(client->TypeName(), "SslClient");
    EXPECT_EQ(client->SessionId().size(), 32u);
    // Sends 6 bytes by the blocking call and 7 by the asynchronous one; the echo must bring back
    // all 13 in that order.
    ASSERT_TRUE(client->Send(std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', ' '}));
    ASSERT_TRUE(client->SendAsync({'w', 'o', 'r', 'l', 'd', '!', '!'}));
    std::string got;
    ASSERT_TRUE(WaitFor([&] {
        // Gathers across polls, because a stream may deliver the bytes in pieces that don't match
        // the sends.
        got += Drain(*client);
        return got.size() >= 13;
    }));
    EXPECT_EQ(got, "hello world!!");
    client->Disconnect();
    ASSERT_TRUE(WaitFor([&] { return ev.disconnected == 1; }));
    EXPECT_FALSE(client->IsConnected());
    EXPECT_TRUE(ev.errors.empty());
}

TEST_F(SocketClientTlsTest, AnUntrustedCertificateOrAnotherHostNameIsRefused) {
    TestCertificate stranger;
    struct Case {
        const char* host;
        const std::string* trust;
    };
    // The first case has the right host name but trusts an unrelated certificate. The second
    // trusts the right certificate but reaches the server under another name.
    for (const Case& c : {Case{"localhost", &stranger.certPem}, Case{"127.0.0.1", &serverCert.certPem}}) {
        auto client = eng::SocketClient::Ssl(c.host, server.Port(), *c.trust);
        Events ev;
        client->SetHandlers(ev.Handlers());
        client->ConnectAsync();
        ASSERT_TRUE(WaitFor([&] { return ev.disconnected == 1; })) << c.host;
        EXPECT_EQ(ev.connected, 0) << c.host;
        std::lock_guard lock(ev.mutex);
        // The error must have been recorded by the time the disconnect is counted, since the test
        // waits only for the latter.
        ASSERT_EQ(ev.errors.size(), 1u) << c.host;
        EXPECT_NE(ev.errors[0].find("SslError"), std::string::npos) << ev.errors[0];
    }
}

/// A loopback peer that takes connections and then neither speaks nor reads.
class SilentPeer {
public:
    SilentPeer() : acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        acceptor_.async_accept([this](boost::system::error_code ec, tcp::socket s) {
            // Keeping the socket holds the connection open; letting it go would close it, and the
            // client would see an end instead of silence.
            if (!ec) socket_ = std::make_unique<tcp::socket>(std::move(s));
        });
        thread_ = std::thread([this] { io_.run(); });
    }
    ~SilentPeer() {
        io_.stop();
        thread_.join();
    }
    uint16_t Port() const { return acceptor_.local_endpoint().port(); }

private:
    asio::io_context io_;
    tcp::acceptor acceptor_;
    std::unique_ptr<tcp::socket> socket_;
    std::thread thread_;
};

/// Limits small enough that a test reaches them at once.
eng::SocketClient::Limits ShortLimits() {
    eng::SocketClient::Limits limits;
    limits.connectTimeout = std::chrono::milliseconds(100);
    limits.sendTimeout = std::chrono::milliseconds(100);
    // 4 MiB, which is four of the 1 MiB messages sent in the queue test.
    limits.maxQueuedSendBytes = 4u << 20;
    return limits;
}

TEST(SocketClientTest, ATlsPeerThatNeverAnswersTheHandshakeTimesOut) {
    SilentPeer peer;
    auto client = eng::SocketClient::Ssl("localhost", peer.Port(), "");
    client->SetLimits(ShortLimits());
    Events ev;
    client->SetHandlers(ev.Handlers());
    client->ConnectAsync();
    // Only a hang guard: the handshake's own limit is a tenth of a second.
    ASSERT_TRUE(WaitFor([&] { return ev.disconnected == 1; }, 30)) << "still connecting";
    EXPECT_FALSE(client->IsConnecting());
    EXPECT_EQ(ev.connected, 0);
    std::lock_guard lock(ev.mutex);
    EXPECT_EQ(ev.errors, std::vector<std::string>{"TimedOut"});
}

TEST(SocketClientTest, ABlockingSendToAPeerThatNeverReadsGivesUpAndDropsTheConnection) {
    SilentPeer peer;
    auto client = eng::SocketClient::Tcp("127.0.0.1", peer.Port());
    client->SetLimits(ShortLimits());
    Events ev;
    client->SetHandlers(ev.Handlers());
    client->ConnectAsync();
    ASSERT_TRUE(WaitFor([&] { return client->IsConnected(); }));
    std::vector<uint8_t> big(64u << 20, 0x5A);  // far more than the peer's and our buffers hold
    // Runs on another thread so the test can bound its wait for a call that blocks.
    auto sent = std::async(std::launch::async, [&] { return client->Send(big); });
    bool returned = sent.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // A future from std::async waits for its task when destroyed, so a stuck send has to be broken
    // before the assertion below leaves the test.
    if (!returned) client->Disconnect();  // let the test end
    ASSERT_TRUE(returned) << "the send waited for as long as the connection lives";
    EXPECT_FALSE(sent.get());
    ASSERT_TRUE(WaitFor([&] { return ev.disconnected == 1; }));
    EXPECT_FALSE(client->IsConnected());
    std::lock_guard lock(ev.mutex);
    EXPECT_EQ(ev.errors, std::vector<std::string>{"TimedOut"});
}

TEST(SocketClientTest, AsynchronousSendsBeyondTheQueueCapAreRefusedWithAClearError) {
    SilentPeer peer;
    auto client = eng::SocketClient::Tcp("127.0.0.1", peer.Port());
    client->SetLimits(ShortLimits());
    Events ev;
    client->SetHandlers(ev.Handlers());
    client->ConnectAsync();
    ASSERT_TRUE(WaitFor([&] { return client->IsConnected(); }));
    int accepted = 0;
    bool refused = false;
    // The bound of 200 ends the loop even if no send is refused. More than four may be accepted,
    // since bytes handed to the socket make room in the queue.
    for (int i = 0; i < 200 && !refused; ++i) {
        if (client->SendAsync(std::vector<uint8_t>(1u << 20, 1)))
            ++accepted;
        else
            refused = true;
    }
    ASSERT_TRUE(refused) << accepted << " MiB queued";
    EXPECT_GE(accepted, 4);  // the cap itself is usable
    EXPECT_LE(client->QueuedSendBytes(), ShortLimits().maxQueuedSendBytes);
    // The predicate takes and frees the mutex on each poll. The test locks it only afterwards,
    // because a std::mutex can't be locked twice by one thread.
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard lock(ev.mutex);
        return !ev.errors.empty();
    }));
    std::lock_guard lock(ev.mutex);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(ev.errors[0].rfind("SendQueueFull", 0), 0u) << ev.errors[0];
    EXPECT_TRUE(client->IsConnected()) << "a refused send leaves the connection as it was";
}

TEST(SocketClientTest, ABadCertificateTextIsAClearError) {
    // The text is rejected while the client is being created, so nothing ever connects to the port
    // given here.
    EXPECT_THROW(eng::SocketClient::Ssl("localhost", 1, "not a certificate"), std::invalid_argument);
}

}  // namespace

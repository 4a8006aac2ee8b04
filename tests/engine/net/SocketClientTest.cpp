/*
 * Tests the TLS side of SocketClient against an echo server running on its own thread in this
 * process. A generated certificate serves both as the server's identity and as the text the client
 * is told to trust, so the tests can vary trust and host name separately. Client events are
 * gathered in Events, and WaitFor polls for them, because they arrive while the test thread goes
 * on. One test needs no server, as the bad certificate text is refused when the client is created.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
    // Port 0 lets the system choose a free port, which is read back for the clients. Accept has to
    // queue its first operation before the thread starts: io_.run() returns at once when there is
    // no work.
    explicit TlsEchoServer(const TestCertificate& cert)
        : context_(ssl::context::tls_server),
          acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        context_.use_certificate_chain(asio::buffer(cert.certPem));
        context_.use_private_key(asio::buffer(cert.keyPem), ssl::context::pem);
        port_ = acceptor_.local_endpoint().port();
        Accept();
        thread_ = std::thread([this] { io_.run(); });
    }
    ~TlsEchoServer() {
        // Stopping makes run() return even with reads pending. The join must follow before the
        // members go, since handlers on that thread use them.
        io_.stop();
        thread_.join();
    }
    uint16_t Port() const { return port_; }

private:
    // Each connection gets its own stream, kept alive by the handlers that capture it. Accept
    // queues itself again without waiting for the handshake, so a client that refuses the
    // certificate does not block the next one.
    void Accept() {
        auto stream = std::make_shared<ssl::stream<tcp::socket>>(io_, context_);
        acceptor_.async_accept(stream->next_layer(), [this, stream](boost::system::error_code ec) {
            if (ec) return;
            stream->async_handshake(ssl::stream_base::server, [this, stream](boost::system::error_code ec) {
                if (!ec) Echo(stream);
            });
            Accept();
        });
    }
    // Reads and writes take turns, so bytes go back in the order they came. The captured buf keeps
    // the bytes alive until the write is done; on an error no new step is queued and the stream is
    // released.
    void Echo(std::shared_ptr<ssl::stream<tcp::socket>> stream) {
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

    // Must be declared before acceptor_, which is built on it and has to be destroyed first.
    asio::io_context io_;
    ssl::context context_;
    tcp::acceptor acceptor_;
    uint16_t port_ = 0;
    std::thread thread_;
};

/// Records a client's events.
struct Events {
    // Counters are atomic and the list has a mutex because the client may report from another
    // thread while the test reads.
    std::atomic<int> connected{0}, disconnected{0};
    std::mutex mutex;
    std::vector<std::string> errors;
    eng::SocketClient::Handlers Handlers() {
        return {[this] { ++connected; }, [this] { ++disconnected; },
                [this](const std::string& e) {
                    std::lock_guard lock(mutex);
                    errors.push_back(e);
                }};
    }
};

// The condition is tested before the clock, so one that already holds succeeds even with a limit
// of 0. Running out of time returns false, for the caller to assert on.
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
        // A package larger than the buffer stays queued for its remainder; the loop puts the text
        // together again.
        size_t n = client.FetchNextPackage(buf);
        out.append(reinterpret_cast<char*>(buf), n);
    }
    return out;
}

class SocketClientTlsTest : public ::testing::Test {
protected:
    // Declared before the server, which is constructed from it.
    TestCertificate serverCert;
    TlsEchoServer server{serverCert};
};

TEST_F(SocketClientTlsTest, ATrustedCertificateForTheHostConnectsAndCarriesBytes) {
    // The server's own certificate is handed over as the trusted one, and the name matches, so
    // both checks can pass.
    auto client = eng::SocketClient::Ssl("localhost", server.Port(), serverCert.certPem);
    Events ev;
    client->SetHandlers(ev.Handlers());
    client->ConnectAsync();
    ASSERT_TRUE(WaitFor([&] { return client->IsConnected(); }));
    EXPECT_EQ(client->TypeName(), "SslClient");
    EXPECT_EQ(client->SessionId().size(), 32u);
    ASSERT_TRUE(client->Send(std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', ' '}));
    // Mixes the blocking and the queued way to send; the second must not overtake the first.
    // Together they are 6 + 7 = 13 bytes.
    ASSERT_TRUE(client->SendAsync({'w', 'o', 'r', 'l', 'd', '!', '!'}));
    std::string got;
    ASSERT_TRUE(WaitFor([&] {
        // The echo may come back in several pieces, so each poll adds to what is already there.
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
    // Each case breaks one condition. The first has the right name but trusts another certificate;
    // the second trusts the right certificate but uses an address that it was not issued for,
    // although it reaches the same server.
    for (const Case& c : {Case{"localhost", &stranger.certPem}, Case{"127.0.0.1", &serverCert.certPem}}) {
        auto client = eng::SocketClient::Ssl(c.host, server.Port(), *c.trust);
        Events ev;
        client->SetHandlers(ev.Handlers());
        client->ConnectAsync();
        ASSERT_TRUE(WaitFor([&] { return ev.disconnected == 1; })) << c.host;
        EXPECT_EQ(ev.connected, 0) << c.host;
        // Waiting for the disconnect and then reading the error relies on the client reporting the
        // error first.
        std::lock_guard lock(ev.mutex);
        ASSERT_EQ(ev.errors.size(), 1u) << c.host;
        EXPECT_NE(ev.errors[0].find("SslError"), std::string::npos) << ev.errors[0];
    }
}

TEST(SocketClientTest, ABadCertificateTextIsAClearError) {
    // Thrown while the client is being created, before any connecting, so the port does not
    // matter.
    EXPECT_THROW(eng::SocketClient::Ssl("localhost", 1, "not a certificate"), std::invalid_argument);
}

}  // namespace

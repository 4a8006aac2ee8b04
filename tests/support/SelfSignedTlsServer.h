/*
 * Accepts one loopback connection on a background thread, tries a TLS handshake and then a single
 * read, and never sends a reply. Atomic flags record how far the client got, so a test can tell a
 * refused certificate from a request that was really sent. The destructor joins the thread, first
 * waking an accept that is still waiting.
 */
#pragma once
#include <atomic>
#include <string>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>

#include "support/TestCertificate.h"

/// A TLS server on loopback with a freshly made self-signed certificate: nobody vouches for it.
class SelfSignedTlsServer {
public:
    SelfSignedTlsServer() : context_(boost::asio::ssl::context::tls_server), acceptor_(io_) {
        TestCertificate cert("127.0.0.1");
        context_.use_certificate_chain(boost::asio::buffer(cert.certPem));
        context_.use_private_key(boost::asio::buffer(cert.keyPem), boost::asio::ssl::context::pem);

        // Port 0 lets the system pick a free port, which is read back after the bind. Listening
        // starts before the thread does, so a client may connect as soon as the constructor
        // returns.
        boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address("127.0.0.1"), 0);
        acceptor_.open(endpoint.protocol());
        acceptor_.bind(endpoint);
        acceptor_.listen();
        port_ = acceptor_.local_endpoint().port();
        thread_ = std::thread([this] {
            boost::asio::ip::tcp::socket socket(io_);
            boost::system::error_code ec;
            acceptor_.accept(socket, ec);
            // Set even when accept failed: it means that accept has returned and needs no waking.
            accepted_ = true;
            if (ec) return;
            boost::asio::ssl::stream<boost::asio::ip::tcp::socket&> tls(socket, context_);
            tls.handshake(boost::asio::ssl::stream_base::server, ec);
            if (ec) return;
            handshakeDone_ = true;
            char buffer[256];
            tls.read_some(boost::asio::buffer(buffer), ec);
            if (!ec) requestRead_ = true;
        });
    }
    ~SelfSignedTlsServer() {
        // The extra connection closes at once, so the handshake that follows on the thread fails
        // and the join can finish.
        if (!accepted_) {  // wake a still blocking accept
            boost::asio::ip::tcp::socket poke(io_);
            boost::system::error_code ec;
            poke.connect({boost::asio::ip::make_address("127.0.0.1"), port_}, ec);
            poke.close(ec);
        }
        thread_.join();
    }
    /// scheme://127.0.0.1:port followed by the path.
    std::string Url(const std::string& scheme, const std::string& path) const {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
    }
    bool HandshakeDone() const { return handshakeDone_; }
    bool RequestRead() const { return requestRead_; }

private:
    boost::asio::io_context io_;
    boost::asio::ssl::context context_;
    boost::asio::ip::tcp::acceptor acceptor_;
    unsigned short port_ = 0;
    std::thread thread_;
    std::atomic<bool> accepted_{false}, handshakeDone_{false}, requestRead_{false};
};

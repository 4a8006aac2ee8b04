#pragma once
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>
#include <string>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>

/// A TLS server on loopback with a freshly made self-signed certificate: nobody vouches for it.
class SelfSignedTlsServer {
public:
    SelfSignedTlsServer() : context_(boost::asio::ssl::context::tls_server), acceptor_(io_) {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
        SSL_CTX_use_certificate(context_.native_handle(), cert);
        SSL_CTX_use_PrivateKey(context_.native_handle(), key);
        X509_free(cert);
        EVP_PKEY_free(key);

        boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address("127.0.0.1"), 0);
        acceptor_.open(endpoint.protocol());
        acceptor_.bind(endpoint);
        acceptor_.listen();
        port_ = acceptor_.local_endpoint().port();
        thread_ = std::thread([this] {
            boost::asio::ip::tcp::socket socket(io_);
            boost::system::error_code ec;
            acceptor_.accept(socket, ec);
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

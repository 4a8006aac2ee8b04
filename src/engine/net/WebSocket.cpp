#include "engine/net/WebSocket.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "engine/core/Engine.h"

namespace eng {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

/// The parts of a ws:// or wss:// address.
struct Address {
    bool secure = false;
    std::string host;
    std::string port;
    std::string target;
};

std::optional<Address> ParseUrl(const std::string& url, std::string& error) {
    Address a;
    std::string rest;
    if (url.rfind("ws://", 0) == 0) {
        rest = url.substr(5);
    } else if (url.rfind("wss://", 0) == 0) {
        a.secure = true;
        rest = url.substr(6);
    } else {
        error = "not a ws:// or wss:// address: " + url;
        return std::nullopt;
    }
    size_t slash = rest.find_first_of("/?");
    std::string authority = rest.substr(0, slash);
    a.target = slash == std::string::npos ? "/" : rest.substr(slash);
    if (a.target[0] == '?') a.target = "/" + a.target;
    if (authority.find('@') != std::string::npos) {
        error = "credentials in a WebSocket address are not supported: " + url;
        return std::nullopt;
    }
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos) {
            error = "bad host in " + url;
            return std::nullopt;
        }
        a.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size() && authority[close + 1] == ':') a.port = authority.substr(close + 2);
    } else {
        size_t colon = authority.rfind(':');
        a.host = authority.substr(0, colon);
        if (colon != std::string::npos) a.port = authority.substr(colon + 1);
    }
    if (a.port.empty()) a.port = a.secure ? "443" : "80";
    bool digits = a.port.find_first_not_of("0123456789") == std::string::npos && a.port.size() <= 5;
    if (a.host.empty() || !digits || std::stoi(a.port) == 0 || std::stoi(a.port) > 65535) {
        error = "bad host or port in " + url;
        return std::nullopt;
    }
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x21) {
            error = "white space or control character in " + url;
            return std::nullopt;
        }
    return a;
}

std::chrono::steady_clock::duration Seconds(double s) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(s));
}

std::string Describe(const char* step, const beast::error_code& ec) {
    std::string what = ec.message();
    if (ec.category() == asio::error::get_ssl_category()) {
        // OpenSSL's reason text names the certificate failure ("certificate verify failed").
        if (const char* reason = ERR_reason_error_string(static_cast<unsigned long>(ec.value())))
            what = reason;
    }
    return std::string(step) + " failed: " + what;
}

/// The connection's TCP stream. Its only difference from the plain one is the end of a connection (below).
struct TcpStream : beast::tcp_stream {
    using beast::tcp_stream::tcp_stream;
};

/// Ends the TCP connection once the WebSocket closing frames are written, without waiting for the peer to
/// close its side. The library tears the socket down after a close handshake, and also right after a
/// protocol failure (a frame announcing more than the limit, a bad frame), where its default would wait
/// for a peer that may never close: the failure is then reported late and as the socket's error.
void EndNow(tcp::socket& socket) {
    beast::error_code ignored;
    socket.shutdown(tcp::socket::shutdown_send, ignored);
    socket.close(ignored);
}

template <class Handler>
void async_teardown(beast::role_type, TcpStream& stream, Handler&& handler) {
    EndNow(stream.socket());
    asio::post(stream.get_executor(),
               beast::bind_front_handler(std::forward<Handler>(handler), beast::error_code{}));
}

template <class Handler>
void async_teardown(beast::role_type, beast::ssl_stream<TcpStream>& stream, Handler&& handler) {
    // The close frames delimit the data; a TLS close notification is not waited for either.
    EndNow(beast::get_lowest_layer(stream).socket());
    asio::post(stream.get_executor(),
               beast::bind_front_handler(std::forward<Handler>(handler), beast::error_code{}));
}

/// Calls a handler through a copy: the handler may destroy the connection that holds it.
template <class Handler, class... Args>
void Deliver(const Handler& handler, Args&&... args) {
    if (!handler) return;
    Handler call = handler;
    call(std::forward<Args>(args)...);
}

}  // namespace

/// The worker side of one connection: an I/O context and its thread, the stream, the send queue.
struct WebSocket::Session : std::enable_shared_from_this<WebSocket::Session> {
    using Post = std::function<void(std::function<void()>)>;
    /// Events the worker reports; the owner turns them into main-thread deliveries.
    struct Sink {
        std::function<void()> open;
        std::function<void(std::vector<uint8_t>, bool binary)> message;
        std::function<void(int, std::string)> closed;
        std::function<void(std::string)> error;
    };

    asio::io_context io;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::thread thread;
    Address address;
    Options options;
    Sink sink;
    asio::ssl::context tls{asio::ssl::context::tls_client};
    tcp::resolver resolver{io};
    asio::steady_timer resolveTimer{io};
    asio::steady_timer closeTimer{io};
    std::optional<websocket::stream<TcpStream>> plain;
    std::optional<websocket::stream<beast::ssl_stream<TcpStream>>> secure;
    beast::flat_buffer buffer;
    std::deque<std::vector<uint8_t>> outbox;
    bool open = false;
    bool writing = false;  // a message is on its way out
    bool closing = false;
    double closeLimitSeconds = 1;
    bool finished = false;           // an error or close was reported; nothing more is
    std::atomic<bool> ended{false};  // the worker thread has returned

    beast::tcp_stream& Lowest() {
        return plain ? beast::get_lowest_layer(*plain) : beast::get_lowest_layer(*secure);
    }

    template <class F>
    void WithStream(F&& f) {
        if (plain)
            f(*plain);
        else
            f(*secure);
    }

    void Fail(const std::string& what) {
        if (finished) return;
        finished = true;
        open = false;
        Lowest().close();
        sink.error(what);
        Done();
    }

    void Start() {
        if (address.secure) {
            tls.set_verify_mode(asio::ssl::verify_peer);
            tls.set_default_verify_paths();
            if (!options.caFile.empty()) {
                beast::error_code ec;
                tls.load_verify_file(options.caFile, ec);
                if (ec) return Fail("loading the trusted certificates failed: " + ec.message());
            }
            tls.set_verify_callback(asio::ssl::host_name_verification(address.host));
            secure.emplace(io, tls);
            if (!SSL_set_tlsext_host_name(secure->next_layer().native_handle(), address.host.c_str()))
                return Fail("setting the TLS server name failed");
        } else {
            plain.emplace(io);
        }
        Lowest().expires_after(Seconds(options.connectTimeoutSeconds));
        resolveTimer.expires_after(Seconds(options.connectTimeoutSeconds));
        resolveTimer.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec) self->resolver.cancel();
        });
        resolver.async_resolve(
            address.host, address.port,
            [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type r) {
                self->resolveTimer.cancel();
                if (self->finished) return;  // closed meanwhile: a late result must not connect
                if (ec) return self->Fail(Describe("resolving the host", ec));
                self->Lowest().async_connect(r, [self](beast::error_code ec2, auto) {
                    if (self->finished) return;
                    if (ec2) return self->Fail(Describe("connecting", ec2));
                    self->OnTcpConnected();
                });
            });
    }

    void OnTcpConnected() {
        auto self = shared_from_this();
        if (secure) {
            secure->next_layer().async_handshake(asio::ssl::stream_base::client,
                                                 [self](beast::error_code ec) {
                                                     if (self->finished) return;
                                                     if (ec)
                                                         return self->Fail(Describe("the TLS handshake", ec));
                                                     self->Upgrade();
                                                 });
        } else {
            Upgrade();
        }
    }

    void Upgrade() {
        auto self = shared_from_this();
        WithStream([&](auto& ws) {
            // The connect time-out on the TCP stream covers the upgrade too (closing the stream ends its
            // timer at once); once open, the WebSocket's own idle timer and pings take over.
            websocket::stream_base::timeout t;
            t.handshake_timeout = websocket::stream_base::none();
            t.idle_timeout = Seconds(options.idleTimeoutSeconds);
            t.keep_alive_pings = true;
            ws.set_option(t);
            ws.read_message_max(options.maxMessageBytes);
            ws.binary(true);
            std::string host = address.host;
            bool defaultPort = address.port == (address.secure ? "443" : "80");
            if (!defaultPort) host += ":" + address.port;
            ws.async_handshake(host, address.target, [self](beast::error_code ec) {
                if (self->finished) return;
                if (ec) return self->Fail(Describe("the WebSocket handshake", ec));
                self->Lowest().expires_never();
                self->open = true;
                self->sink.open();
                self->Read();
                self->Flush();
            });
        });
    }

    void Read() {
        auto self = shared_from_this();
        WithStream([&](auto& ws) {
            ws.async_read(buffer, [self, &ws](beast::error_code ec, size_t) {
                if (ec == websocket::error::closed) {
                    self->open = false;
                    if (self->finished) return;
                    self->finished = true;
                    auto reason = ws.reason();
                    self->sink.closed(static_cast<int>(reason.code), std::string(reason.reason.c_str()));
                    self->Done();
                    return;
                }
                if (ec) {
                    if (self->closing && !self->finished) {
                        // Our own close: the peer did not finish the handshake in time.
                        self->finished = true;
                        self->sink.closed(static_cast<int>(websocket::close_code::normal), "");
                        self->Done();
                        return;
                    }
                    return self->Fail(Describe(
                        ec == websocket::error::message_too_big ? "reading (message too big)" : "reading",
                        ec));
                }
                auto data = self->buffer.data();
                const auto* p = static_cast<const uint8_t*>(data.data());
                std::vector<uint8_t> bytes(p, p + data.size());
                self->buffer.consume(self->buffer.size());
                self->sink.message(std::move(bytes), ws.got_binary());
                self->Read();
            });
        });
    }

    void Queue(std::vector<uint8_t> bytes) {
        if (!open || closing) return;
        outbox.push_back(std::move(bytes));
        if (!writing) Flush();
    }

    void Flush() {
        if (outbox.empty() || !open) {
            writing = false;
            return;
        }
        writing = true;
        // The message being written belongs to its write: a close may empty the outbox meanwhile.
        auto bytes = std::make_shared<std::vector<uint8_t>>(std::move(outbox.front()));
        outbox.pop_front();
        auto self = shared_from_this();
        WithStream([&](auto& ws) {
            ws.async_write(asio::buffer(*bytes), [self, bytes](beast::error_code ec, size_t) {
                self->writing = false;
                if (ec) {
                    // While closing, the pending read reports how the connection ended.
                    if (!self->closing) self->Fail(Describe("sending", ec));
                    return;
                }
                if (self->closing) return self->SendClose();
                self->Flush();
            });
        });
    }

    void StartClose(double limitSeconds) {
        if (closing || finished) {
            Finish();
            return;
        }
        closing = true;
        if (!open) {
            // Still opening: stop it where it stands (closing the TCP stream ends its time-out too).
            finished = true;
            resolver.cancel();
            resolveTimer.cancel();
            Lowest().close();
            Finish();
            return;
        }
        // Queued messages are dropped; one already going out is finished first, within the same limit.
        outbox.clear();
        closeLimitSeconds = limitSeconds;
        closeTimer.expires_after(Seconds(limitSeconds));
        closeTimer.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (ec || self->finished) return;
            beast::error_code ignored;
            self->Lowest().socket().close(ignored);
        });
        if (!writing) SendClose();
    }

    void SendClose() {
        auto self = shared_from_this();
        WithStream([&](auto& ws) {
            websocket::stream_base::timeout t;
            t.handshake_timeout = Seconds(closeLimitSeconds);
            t.idle_timeout = websocket::stream_base::none();
            t.keep_alive_pings = false;
            ws.set_option(t);
            ws.async_close(websocket::close_code::normal, [self](beast::error_code) {
                // The pending read completes with "closed" (or an error) and reports the close.
                self->Finish();
            });
        });
    }

    /// Lets the worker thread end once nothing is pending.
    void Finish() { work.reset(); }
    /// The end was reported: no close limit is needed any more. A failed or closed stream leaves its own
    /// timer armed (the idle limit, or the closing limit); nothing of ours waits on it, so the worker ends
    /// now and the owner runs what the closed socket aborted.
    void Done() {
        closeTimer.cancel();
        Finish();
        io.stop();
    }
};

WebSocket::WebSocket(std::string url) : WebSocket(std::move(url), Options{}) {}

WebSocket::WebSocket(std::string url, Options options)
    : url_(std::move(url)), options_(std::move(options)), alive_(std::make_shared<bool>(true)) {}

namespace {

/// Connections whose owners let go while their workers still finish closing. A worker that has ended is
/// joined (at once) the next time the list is looked at; the rest are joined when the process exits.
class Closing {
public:
    void Add(std::thread thread, std::shared_ptr<std::atomic<bool>> ended, std::function<void()> release) {
        std::lock_guard lock(mutex_);
        Sweep();
        entries_.push_back({std::move(thread), std::move(ended), std::move(release)});
    }
    int Count() {
        std::lock_guard lock(mutex_);
        Sweep();
        return static_cast<int>(entries_.size());
    }
    ~Closing() {
        std::lock_guard lock(mutex_);
        for (auto& e : entries_) Join(e);
    }

private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
        std::function<void()> release;  // runs what was posted after the worker ended
    };
    static void Join(Entry& e) {
        if (e.thread.joinable()) e.thread.join();
        if (e.release) e.release();
    }
    void Sweep() {
        for (size_t i = 0; i < entries_.size();) {
            if (!entries_[i].ended->load()) {
                ++i;
                continue;
            }
            Join(entries_[i]);
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    std::mutex mutex_;
    std::vector<Entry> entries_;
};

Closing& ClosingConnections() {
    static Closing closing;
    return closing;
}

}  // namespace

WebSocket::~WebSocket() {
    alive_.reset();
    if (!session_) return;
    auto session = session_;
    session_.reset();
    // The closing handshake is bounded: a peer that never answers loses its socket after the close limit.
    double limit = options_.closeTimeoutSeconds;
    asio::post(session->io, [session, limit] { session->StartClose(limit); });
    auto ended = std::shared_ptr<std::atomic<bool>>(session, &session->ended);
    // Jobs posted after the worker ended still hold the session; running them once it ended releases it.
    ClosingConnections().Add(std::move(session->thread), ended, [session]() mutable {
        session->io.restart();
        session->io.poll();
        session.reset();
    });
}

int WebSocket::ClosingCount() {
    return ClosingConnections().Count();
}

void WebSocket::Connect() {
    if (state_ != State::None) return;
    state_ = State::Connecting;
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<MainThreadQueue> queue;
    if (Engine::Exists()) queue = Engine::Get().QueueHandle();
    // Every worker report becomes one main-thread job that looks at the connection's liveness first.
    auto post = [alive, queue](std::function<void()> job) {
        if (auto q = queue.lock())
            q->Post([alive, job = std::move(job)] {
                if (alive.lock()) job();
            });
    };

    std::string error;
    auto address = ParseUrl(url_, error);
    if (!address || !Engine::Exists()) {
        if (error.empty()) error = "no engine is running";
        state_ = State::Closed;
        if (queue.lock()) {
            post([this, error] { Deliver(onError, error); });
        }
        return;
    }

    session_ = std::make_shared<Session>();
    session_->address = *address;
    session_->options = options_;
    session_->sink.open = [post, this] {
        post([this] {
            if (state_ != State::Connecting) return;
            state_ = State::Open;
            Deliver(onOpen);
        });
    };
    session_->sink.message = [post, this](std::vector<uint8_t> bytes, bool binary) {
        post([this, bytes = std::move(bytes), binary] {
            if (binary)
                Deliver(onBinary, bytes);
            else
                Deliver(onText, std::string(bytes.begin(), bytes.end()));
        });
    };
    session_->sink.closed = [post, this](int code, std::string reason) {
        post([this, code, reason] {
            state_ = State::Closed;
            Deliver(onClose, code, reason);
        });
    };
    session_->sink.error = [post, this](std::string what) {
        post([this, what] {
            state_ = State::Closed;
            Deliver(onError, what);
        });
    };
    session_->work.emplace(session_->io.get_executor());
    auto session = session_;
    asio::post(session->io, [session] { session->Start(); });
    session->thread = std::thread([raw = session.get()] {
        raw->io.run();
        raw->ended = true;
    });
    ClosingConnections();  // made after the TLS library is set up, so that it is joined before that ends
}

void WebSocket::Send(std::vector<uint8_t> bytes) {
    if (state_ != State::Open || !session_) return;
    auto session = session_;
    asio::post(session->io,
               [session, bytes = std::move(bytes)]() mutable { session->Queue(std::move(bytes)); });
}

void WebSocket::Close() {
    if (!session_ || state_ == State::Closed || state_ == State::Closing) {
        if (state_ == State::None) state_ = State::Closed;
        return;
    }
    // Still opening: it ends where it stands and reports nothing; an open one goes through the handshake.
    state_ = state_ == State::Connecting ? State::Closed : State::Closing;
    auto session = session_;
    double limit = options_.closeTimeoutSeconds;
    asio::post(session->io, [session, limit] { session->StartClose(limit); });
}

}  // namespace eng

/*
 * Runs one connection at a time on a private io_context thread. Public calls post their work to
 * that thread, where a connection passes from Connect through Up into a loop of reads, and Lost is
 * the common exit for failures, time-outs and Disconnect. Each asynchronous completion carries the
 * generation it was started under and does nothing once that number has moved on. Received chunks
 * cross to the caller through a queue under a mutex, while outgoing data is queued on the io
 * thread and written one buffer at a time.
 */
#include "engine/net/SocketClient.h"

#include <openssl/rand.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>

#include "engine/crypto/Hex.h"

namespace eng {

namespace {

namespace asio = boost::asio;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using udp = asio::ip::udp;
using boost::system::error_code;

/// A readable name for a socket error ("ConnectionRefused", "TimedOut", ...).
std::string ErrorName(const error_code& ec) {
    namespace e = asio::error;
    // These names reach the onError handler as text. Some codes are raised by this code itself:
    // timed_out by the connect timer and by Send, no_buffer_space by Read when the receive queue
    // passes its cap.
    if (ec == e::connection_refused) return "ConnectionRefused";
    if (ec == e::connection_reset) return "ConnectionReset";
    if (ec == e::connection_aborted) return "ConnectionAborted";
    if (ec == e::timed_out) return "TimedOut";
    if (ec == e::host_not_found || ec == e::host_not_found_try_again) return "HostNotFound";
    if (ec == e::network_unreachable) return "NetworkUnreachable";
    if (ec == e::host_unreachable) return "HostUnreachable";
    if (ec == e::broken_pipe) return "Shutdown";
    if (ec == e::no_buffer_space) return "NoBufferSpaceAvailable";
    if (ec.category() == asio::error::get_ssl_category() || ec == ssl::error::stream_truncated)
        return "SslError (" + ec.message() + ")";
    return "SocketError (" + ec.message() + ")";
}

std::string NewSessionId() {
    uint8_t bytes[16];
    RAND_bytes(bytes, sizeof bytes);
    return Hex::Encode(std::span<const uint8_t>(bytes, sizeof bytes));
}

}  // namespace

struct SocketClient::Impl {
    Kind kind;
    std::string typeName;
    std::string address;
    uint16_t port;
    // Declared ahead of the sockets and timers that use it, so it is destroyed after them.
    asio::io_context io;
    // Keeps io.run() from returning while there is nothing to do, as before the first connect or
    // between two connections.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::thread thread;

    // Filled for Kind::Ssl only, and it must be set before Connect runs, which dereferences it.
    std::optional<ssl::context> tls;
    // The kind decides which of these three is used. After a loss the object stays in place,
    // closed, until the next connection replaces it.
    std::unique_ptr<tcp::socket> tcpSocket;
    std::unique_ptr<ssl::stream<tcp::socket>> tlsStream;
    std::unique_ptr<udp::socket> udpSocket;

    std::atomic<bool> connected{false};
    std::atomic<bool> connecting{false};
    std::atomic<bool> stopping{false};
    std::atomic<uint64_t> generation{0};  // changed on the io thread: which connection a completion is of

    mutable std::mutex mutex;  // guards what both threads touch below
    std::string sessionId;
    Handlers handlers;
    std::deque<std::vector<uint8_t>> received;
    size_t receivedFront = 0;  // bytes of received.front() already handed over
    // The sum of the sizes in received, less receivedFront; Read adds to it and FetchNextPackage
    // subtracts, both under the mutex.
    size_t queuedBytes = 0;
    Limits limits;

    std::deque<std::vector<uint8_t>> outgoing;         // io thread only
    std::atomic<size_t> queuedSendBytes{0};            // bytes accepted for sending and not yet written
    std::unique_ptr<asio::steady_timer> connectTimer;  // io thread only
    std::mutex eventMutex;  // held while a handler runs, so replacing the handlers waits for it
    // Shared by successive reads, which works because Read starts the next one only after the last
    // chunk has been copied out.
    std::array<uint8_t, 64 * 1024> readBuffer{};

    Impl(Kind k, std::string addr, uint16_t p) : kind(k), address(std::move(addr)), port(p) {
        typeName = k == Kind::Tcp ? "TcpClient" : k == Kind::Ssl ? "SslClient" : "UdpClient";
        work.emplace(io.get_executor());
        // Started in the body, when the members declared after it are constructed too, since the
        // new thread may use them at once.
        thread = std::thread([this] { io.run(); });
    }
    // Must run on another thread than the client's own, because it joins that thread. The stopping
    // flag goes up first, so a Raise call that tests it afterwards calls no handler. io.stop()
    // makes run() return without waiting for operations still pending, and the join comes before
    // any member is destroyed.
    ~Impl() {
        stopping = true;
        asio::post(io, [this] { CloseSockets(); });
        work.reset();
        io.stop();
        thread.join();
    }

    Handlers CurrentHandlers() {
        std::lock_guard lock(mutex);
        return handlers;
    }
    // The handler is called from a copy with mutex released, so it may use calls such as SessionId
    // or FetchNextPackage. It must not call SetHandlers on this client: that waits for eventMutex,
    // which is held here and is not recursive.
    void RaiseConnected() {
        std::lock_guard events(eventMutex);
        if (auto h = CurrentHandlers(); h.onConnected && !stopping) h.onConnected();
    }
    void RaiseDisconnected() {
        std::lock_guard events(eventMutex);
        if (auto h = CurrentHandlers(); h.onDisconnected && !stopping) h.onDisconnected();
    }
    void RaiseError(const std::string& name) {
        std::lock_guard events(eventMutex);
        if (auto h = CurrentHandlers(); h.onError && !stopping) h.onError(name);
    }
    void RaiseError(const error_code& ec) { RaiseError(ErrorName(ec)); }
    Limits CurrentLimits() {
        std::lock_guard lock(mutex);
        return limits;
    }

    void CloseSockets() {
        error_code ignored;
        if (tcpSocket) tcpSocket->close(ignored);
        if (tlsStream) tlsStream->lowest_layer().close(ignored);
        if (udpSocket) udpSocket->close(ignored);
        if (connectTimer) connectTimer->cancel();
        // What was still to be written goes with the connection; blocking senders learn it at once.
        outgoing.clear();
        // Sends already counted but not yet run by Write are zeroed here too, which is why later
        // subtractions are clamped with std::min: without it the unsigned count would wrap.
        queuedSendBytes = 0;
        // The list is emptied before the callbacks run, so each is called once.
        for (auto& done : std::exchange(pendingDone, {}))
            if (done) done(false);
    }

    /// The connection `gen` ended (by either side or an error); raises the events once.
    void Lost(uint64_t gen, const error_code& ec) {
        // A connection's failure can show up in several places, such as its read and its write.
        // The first caller moves the generation on, and the others return here.
        if (gen != generation) return;
        ++generation;
        // True for a failed attempt as well as for an established connection, so both raise the
        // disconnected event. Disconnect on an idle client raises nothing.
        bool wasUp = connected.exchange(false) || connecting.exchange(false);
        CloseSockets();
        // An orderly end by the peer, a cut TLS stream and a local Disconnect are not reported as
        // errors; they lead to the disconnected event alone.
        if (ec && ec != asio::error::eof && ec != asio::error::operation_aborted &&
            ec != ssl::error::stream_truncated)
            RaiseError(ec);
        if (wasUp) RaiseDisconnected();
    }

    void Connect() {
        if (connected || connecting) return;
        connecting = true;
        // Both Connect and Lost move the number on: a first connection runs as 1, its loss makes
        // it 2 and the next connection is 3. A late completion holding 1 matches neither.
        uint64_t gen = ++generation;
        {
            std::lock_guard lock(mutex);
            // Under the lock because SessionId() reads it from other threads. A failed attempt
            // gets an id of its own too.
            sessionId = NewSessionId();
        }
        // Connecting, the TLS handshake included, has a time of its own: a silent peer fails it.
        connectTimer = std::make_unique<asio::steady_timer>(io, CurrentLimits().connectTimeout);
        connectTimer->async_wait([this, gen](error_code ec) {
            // The timer may already have expired, with this call waiting its turn, when Up cancels
            // it; the connecting test then spares the new connection.
            if (ec || gen != generation || !connecting) return;
            Lost(gen, asio::error::timed_out);
        });
        // The callback holds a reference to the resolver, because destroying it would cancel the
        // lookup.
        auto resolver = std::make_shared<tcp::resolver>(io);
        resolver->async_resolve(
            address, std::to_string(port), [this, gen, resolver](error_code ec, auto results) {
                if (gen != generation) return;
                if (ec) return Lost(gen, ec);
                if (kind == Kind::Udp) return ConnectUdp(gen, results);
                tcp::socket* sock;
                if (kind == Kind::Ssl) {
                    tlsStream = std::make_unique<ssl::stream<tcp::socket>>(io, *tls);
                    // Both calls must come before the handshake: the first sends the host name, so
                    // a server with several names can choose its certificate, and the second
                    // checks the certificate received against that name.
                    SSL_set_tlsext_host_name(tlsStream->native_handle(), address.c_str());
                    tlsStream->set_verify_callback(ssl::host_name_verification(address));
                    sock = &tlsStream->next_layer();
                } else {
                    tcpSocket = std::make_unique<tcp::socket>(io);
                    sock = tcpSocket.get();
                }
                asio::async_connect(*sock, results, [this, gen](error_code ec, const tcp::endpoint&) {
                    if (gen != generation) return;
                    if (ec) return Lost(gen, ec);
                    if (kind == Kind::Ssl) {
                        tlsStream->async_handshake(ssl::stream_base::client, [this, gen](error_code ec) {
                            if (gen != generation) return;
                            if (ec) return Lost(gen, ec);
                            Up(gen);
                        });
                    } else {
                        Up(gen);
                    }
                });
            });
    }

    // Uses the TCP resolver's first endpoint only and does not try the others. Connecting a UDP
    // socket just fixes the peer and exchanges nothing, so the client counts as connected even if
    // no one listens there.
    void ConnectUdp(uint64_t gen, const tcp::resolver::results_type& results) {
        udpSocket = std::make_unique<udp::socket>(io);
        error_code ec;
        auto ep = results.begin()->endpoint();
        udp::endpoint peer(ep.address(), ep.port());
        udpSocket->open(peer.protocol(), ec);
        if (!ec) udpSocket->connect(peer, ec);
        if (ec) return Lost(gen, ec);
        Up(gen);
    }

    // The connected event is raised before the first read starts, so the handler has returned
    // before data of this connection enters the queue. A Disconnect from the handler is posted and
    // takes effect after that read has been started.
    void Up(uint64_t gen) {
        if (connectTimer) connectTimer->cancel();
        connecting = false;
        connected = true;
        RaiseConnected();
        Read(gen);
    }

    void Read(uint64_t gen) {
        auto onRead = [this, gen](error_code ec, size_t n) {
            if (gen != generation) return;
            if (ec) return Lost(gen, ec);
            {
                std::lock_guard lock(mutex);
                received.emplace_back(readBuffer.begin(), readBuffer.begin() + n);
                queuedBytes += n;
                // The chunk that passes the cap stays in the queue and can still be fetched after
                // the connection is dropped.
                if (queuedBytes > kMaxQueuedBytes) ec = asio::error::no_buffer_space;
            }
            // Called after the lock is released: Lost raises events, which take the same mutex to
            // copy the handlers.
            if (ec) return Lost(gen, ec);
            Read(gen);
        };
        if (kind == Kind::Udp)
            udpSocket->async_receive(asio::buffer(readBuffer), onRead);
        else if (kind == Kind::Ssl)
            tlsStream->async_read_some(asio::buffer(readBuffer), onRead);
        else
            tcpSocket->async_read_some(asio::buffer(readBuffer), onRead);
    }

    /// Queues bytes for writing on the io thread; `done` learns the outcome.
    void Write(std::vector<uint8_t> data, std::function<void(bool)> done) {
        if (!connected) {
            queuedSendBytes -= std::min(queuedSendBytes.load(), data.size());
            if (done) done(false);
            return;
        }
        outgoing.push_back(std::move(data));
        pendingDone.push_back(std::move(done));
        // A size of 1 means no write was in progress. Otherwise the running write's completion
        // picks this buffer up, so two writes do not overlap and their bytes cannot mix.
        if (outgoing.size() == 1) WriteNext(generation);
    }
    // Runs parallel to outgoing: the front entry belongs to the front buffer, so the two are
    // pushed, popped and cleared together. An entry may be empty, as for SendAsync.
    std::deque<std::function<void(bool)>> pendingDone;

    void WriteNext(uint64_t gen) {
        if (outgoing.empty()) return;
        auto onWritten = [this, gen](error_code ec, size_t) {
            if (gen != generation) return;
            auto done = std::move(pendingDone.front());
            pendingDone.pop_front();
            queuedSendBytes -= std::min(queuedSendBytes.load(), outgoing.front().size());
            outgoing.pop_front();
            // The outcome is told before Lost, which then fails only the sends still waiting
            // behind this one.
            if (done) done(!ec);
            if (ec) return Lost(gen, ec);
            WriteNext(gen);
        };
        // The operation refers to the queued bytes without copying them, so the buffer stays at
        // the front until its completion. Adding to the back of a deque leaves that reference
        // valid.
        auto buf = asio::buffer(outgoing.front());
        if (kind == Kind::Udp)
            udpSocket->async_send(buf, onWritten);
        else if (kind == Kind::Ssl)
            asio::async_write(*tlsStream, buf, onWritten);
        else
            asio::async_write(*tcpSocket, buf, onWritten);
    }
};

SocketClient::SocketClient(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SocketClient::~SocketClient() = default;

std::unique_ptr<SocketClient> SocketClient::Tcp(std::string address, uint16_t port) {
    return std::unique_ptr<SocketClient>(
        new SocketClient(std::make_unique<Impl>(Kind::Tcp, std::move(address), port)));
}

std::unique_ptr<SocketClient> SocketClient::Udp(std::string address, uint16_t port) {
    return std::unique_ptr<SocketClient>(
        new SocketClient(std::make_unique<Impl>(Kind::Udp, std::move(address), port)));
}

std::unique_ptr<SocketClient> SocketClient::Ssl(std::string address, uint16_t port,
                                                std::string caCertificatesPem) {
    // The io thread already runs, but it does not touch tls until ConnectAsync posts work, so the
    // context can be set up here. If the certificates are refused, the exception destroys impl,
    // which stops the thread.
    auto impl = std::make_unique<Impl>(Kind::Ssl, std::move(address), port);
    impl->tls.emplace(ssl::context::tls_client);
    impl->tls->set_verify_mode(ssl::verify_peer);
    if (!caCertificatesPem.empty()) {
        error_code ec;
        impl->tls->add_certificate_authority(asio::buffer(caCertificatesPem), ec);
        if (ec) throw std::invalid_argument("TLS certificate cannot be read: " + ec.message());
    } else {
        // With no certificates given, OpenSSL's default locations supply the trusted ones.
        impl->tls->set_default_verify_paths();
    }
    return std::unique_ptr<SocketClient>(new SocketClient(std::move(impl)));
}

const std::string& SocketClient::TypeName() const {
    return impl_->typeName;
}
SocketClient::Kind SocketClient::GetKind() const {
    return impl_->kind;
}

void SocketClient::ConnectAsync() {
    // The raw pointer holds because the destructor joins the thread before Impl's members go; work
    // still queued by then is destroyed without being run.
    asio::post(impl_->io, [impl = impl_.get()] { impl->Connect(); });
}

void SocketClient::Disconnect() {
    // The generation is read when the posted work runs, so this closes whatever connection is
    // current then.
    asio::post(impl_->io,
               [impl = impl_.get()] { impl->Lost(impl->generation, asio::error::operation_aborted); });
}

bool SocketClient::IsConnected() const {
    return impl_->connected;
}
bool SocketClient::IsConnecting() const {
    return impl_->connecting;
}

std::string SocketClient::SessionId() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->sessionId;
}

// Must be called from another thread than the client's: the write needs that thread, so a handler
// calling this would block it until the time-out.
bool SocketClient::Send(std::span<const uint8_t> data) {
    if (!impl_->connected) return false;
    // Remembered now so that a time-out drops only this connection, not one opened since.
    const uint64_t gen = impl_->generation;
    const auto deadline = std::chrono::steady_clock::now() + impl_->CurrentLimits().sendTimeout;
    // Shared with the callback, because this call may return first and the result would then be
    // set with nobody waiting.
    auto result = std::make_shared<std::promise<bool>>();
    auto future = result->get_future();
    std::vector<uint8_t> copy(data.begin(), data.end());
    // Counted before posting, so QueuedSendBytes includes data the io thread has not taken up yet.
    // Unlike SendAsync, this call does not test the cap.
    impl_->queuedSendBytes += copy.size();
    asio::post(impl_->io, [impl = impl_.get(), copy = std::move(copy), result]() mutable {
        impl->Write(std::move(copy), [result](bool ok) { result->set_value(ok); });
    });
    // A stopped client drops its queue; do not wait past that, nor past the send's own time.
    while (future.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        if (!impl_->connected) return false;
        if (std::chrono::steady_clock::now() >= deadline) {
            // A frame written in part would leave the peer's stream unreadable: the connection goes.
            asio::post(impl_->io, [impl = impl_.get(), gen] { impl->Lost(gen, asio::error::timed_out); });
            return false;
        }
    }
    return future.get();
}

bool SocketClient::SendAsync(std::vector<uint8_t> data) {
    if (!impl_->connected) return false;
    const size_t cap = impl_->CurrentLimits().maxQueuedSendBytes;
    const size_t waiting = impl_->queuedSendBytes;
    // Filling the cap exactly is allowed: with 16777216 as the cap and 16777000 bytes waiting, 216
    // more are taken and 217 are refused.
    if (waiting + data.size() > cap) {
        std::string error = "SendQueueFull (" + std::to_string(data.size()) + " bytes refused, " +
                            std::to_string(waiting) + " bytes wait to be sent, at most " +
                            std::to_string(cap) + ")";
        // Posted so that the handler runs on the client's thread and not inside the caller's
        // SendAsync.
        asio::post(impl_->io, [impl = impl_.get(), error] { impl->RaiseError(error); });
        return false;
    }
    impl_->queuedSendBytes += data.size();
    asio::post(impl_->io,
               [impl = impl_.get(), data = std::move(data)]() mutable { impl->Write(std::move(data), {}); });
    return true;
}

void SocketClient::SetLimits(const Limits& limits) {
    std::lock_guard lock(impl_->mutex);
    impl_->limits = limits;
}

SocketClient::Limits SocketClient::GetLimits() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->limits;
}

size_t SocketClient::QueuedSendBytes() const {
    return impl_->queuedSendBytes;
}

size_t SocketClient::QueuedBytes() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->queuedBytes;
}

bool SocketClient::HasQueuedPackages() const {
    std::lock_guard lock(impl_->mutex);
    return !impl_->received.empty();
}

// A 100-byte package read into 64 bytes gives 64, then 36, and is removed after the second call.
// An empty datagram is removed too and returns 0, the same as an empty queue.
size_t SocketClient::FetchNextPackage(std::span<uint8_t> into) {
    std::lock_guard lock(impl_->mutex);
    if (impl_->received.empty()) return 0;
    auto& front = impl_->received.front();
    size_t n = std::min(into.size(), front.size() - impl_->receivedFront);
    std::copy_n(front.begin() + static_cast<std::ptrdiff_t>(impl_->receivedFront), n, into.begin());
    impl_->receivedFront += n;
    impl_->queuedBytes -= n;
    if (impl_->receivedFront == front.size()) {
        impl_->received.pop_front();
        impl_->receivedFront = 0;
    }
    return n;
}

void SocketClient::SetHandlers(Handlers handlers) {
    // Taken in the same order as in the Raise methods, eventMutex first, so the two cannot
    // deadlock. After the return the old handlers are neither running nor called again.
    std::lock_guard events(impl_->eventMutex);  // a handler running now finishes first
    std::lock_guard lock(impl_->mutex);
    impl_->handlers = std::move(handlers);
}

void SocketClient::RunAfter(std::chrono::milliseconds delay, std::function<void()> work) {
    // The callback owns the timer and so keeps it alive until it fires. If the client is destroyed
    // earlier, the work is dropped without running.
    auto timer = std::make_shared<asio::steady_timer>(impl_->io, delay);
    timer->async_wait([timer, work = std::move(work)](error_code ec) {
        if (!ec && work) work();
    });
}

}  // namespace eng

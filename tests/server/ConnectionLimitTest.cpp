#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/websocket.hpp>

#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;

/// The stand-in executable in a child process with a lowered open-file limit, its log in a file.
/// An empty maxConnections leaves the cap to the server.
class LimitedServer {
public:
    LimitedServer(rlim_t openFiles, const std::string& maxConnections, const std::filesystem::path& log) {
        const std::string exe = std::string(POEM_BINARY_DIR) + "/server/poemserver";
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            rlimit limit{openFiles, openFiles};
            ::setrlimit(RLIMIT_NOFILE, &limit);
            int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::close(err);
            if (maxConnections.empty())
                ::execl(exe.c_str(), exe.c_str(), "--port", "0", static_cast<char*>(nullptr));
            else
                ::execl(exe.c_str(), exe.c_str(), "--port", "0", "--max-connections", maxConnections.c_str(),
                        static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        FILE* stream = ::fdopen(out[0], "r");
        char line[256] = {};
        std::string text = std::fgets(line, sizeof line, stream) ? line : "";
        std::fclose(stream);
        auto colon = text.rfind(':');
        port_ = colon == std::string::npos ? 0 : std::atoi(text.c_str() + colon + 1);
    }
    ~LimitedServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }

    int Port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

/// A loopback connection to port; -1 when it cannot be made.
int Connect(int port) {
    // Close-on-exec keeps these sockets out of any server process started later.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

/// Whatever the server sends on fd within the time, up to its closing or one whole reply.
std::string ReadReply(int fd, std::chrono::milliseconds within) {
    std::string reply;
    auto deadline = std::chrono::steady_clock::now() + within;
    for (;;) {
        // The time left is worked out anew in each round, so a server that sends in small pieces
        // cannot stretch the wait past the limit.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char chunk[1024];
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        reply.append(chunk, static_cast<size_t>(n));
        auto head = reply.find("\r\n\r\n");
        auto length = reply.find("Content-Length: ");
        // A reply is whole once it holds the head, the 4 bytes of the blank line and the announced
        // body. With the head ending at 100 and a length of 20 that is 124 bytes. Without this a
        // kept-alive connection would make each read wait for its time limit.
        if (head != std::string::npos && length != std::string::npos &&
            reply.size() >= head + 4 + std::stoul(reply.substr(length + 16)))
            break;
    }
    return reply;
}

/// One keep-alive request on fd and its reply.
std::string Ask(int fd, std::chrono::milliseconds within = 5s) {
    const std::string request = "GET /serverinfo/lumaverse/zh HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // MSG_NOSIGNAL turns a send to a closed connection into an error; the default signal would end
    // the whole test program.
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
        return "";
    return ReadReply(fd, within);
}

// Returns the matching lines in file order; a log that does not exist gives an empty list.
std::vector<std::string> LinesWith(const std::filesystem::path& log, const std::string& text) {
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) lines.push_back(line);
    return lines;
}

/// Waits until the lines of the log that hold text satisfy done, reading again whenever the child writes
/// to the log; false when the guard runs out first.
bool WaitForLog(const std::filesystem::path& log, const std::string& text,
                const std::function<bool(const std::vector<std::string>&)>& done,
                std::chrono::milliseconds guard = 20s) {
    int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0) return false;
    ::inotify_add_watch(watch, log.c_str(), IN_MODIFY);
    const auto deadline = std::chrono::steady_clock::now() + guard;
    bool met = false;
    while (!(met = done(LinesWith(log, text)))) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{watch, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) > 0) {
            char events[4096];
            while (::read(watch, events, sizeof events) > 0) {
            }
        }
    }
    ::close(watch);
    return met;
}

/// Closes a connection the server keeps and waits until the server has closed its side too: it lets go
/// of a connection's place before it closes the socket, so a connection made after this one returns is
/// counted without it. The receive guard only keeps a server that never closes from hanging the test.
void CloseAndWaitForServer(int fd) {
    ::shutdown(fd, SHUT_WR);
    timeval guard{20, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    char chunk[1024];
    while (::recv(fd, chunk, sizeof chunk, 0) > 0) {
    }
    ::close(fd);
}

/// One request on a new connection and its reply.
std::string AskNew(int port) {
    int fd = Connect(port);
    if (fd < 0) return "";
    std::string reply = Ask(fd);
    ::close(fd);
    return reply;
}

/// The count a rate-limited warning line reports: "... (N times since the last report)".
int ReportedCount(const std::string& line) {
    auto open = line.rfind('(');
    return open == std::string::npos ? -1 : std::atoi(line.c_str() + open + 1);
}

class ConnectionLimitTest : public ::testing::Test {
protected:
    std::filesystem::path log() const { return dir_.Path() / "server.log"; }
    TempDir dir_{"fdlimit"};
};

TEST_F(ConnectionLimitTest, OutOfDescriptorsTheServerBacksOffLogsOnceASecondAndRecovers) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs descriptors this test takes away; the default build runs it";
#endif
    // 40 open files, no connection cap below it: idle connections use up the descriptors.
    LimitedServer server(40, "100000", log());
    ASSERT_GT(server.Port(), 0);
    std::vector<int> idle;
    for (int i = 0; i < 80; ++i) {
        int fd = Connect(server.Port());
        ASSERT_GE(fd, 0);
        idle.push_back(fd);
    }
    // The second report covers a second or more of failing accepts: backing off from 10 ms to 500 ms makes
    // at most a handful of tries in it (a loop that spins would make thousands, a line each without the
    // rate limit).
    ASSERT_TRUE(WaitForLog(log(), "accept failed", [](const auto& lines) { return lines.size() >= 2; }));
    auto failures = LinesWith(log(), "accept failed");
    EXPECT_NE(failures.front().find("Too many open files"), std::string::npos) << failures.front();
    EXPECT_NE(failures[1].find("times since the last report"), std::string::npos) << failures[1];
    EXPECT_GE(ReportedCount(failures[1]), 1) << failures[1];
    EXPECT_LE(ReportedCount(failures[1]), 10) << failures[1];

    // Once the idle clients go, the server answers again.
    for (int fd : idle) ::close(fd);
    int fd = Connect(server.Port());
    ASSERT_GE(fd, 0);
    std::string reply = Ask(fd, 10s);
    ::close(fd);
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
}

TEST_F(ConnectionLimitTest, TheSurplusOverTheCapIsRefusedAtOnceAndTheRestAreAnswered) {
    LimitedServer server(256, "8", log());
    ASSERT_GT(server.Port(), 0);
    std::vector<int> open;
    for (int i = 0; i < 8; ++i) {
        int fd = Connect(server.Port());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(Ask(fd).rfind("HTTP/1.1 200", 0), 0u) << i;
        open.push_back(fd);
    }
    for (int i = 0; i < 20; ++i) {
        int surplus = Connect(server.Port());
        ASSERT_GE(surplus, 0);
        std::string reply = ReadReply(surplus, 5s);
        ::close(surplus);
        EXPECT_EQ(reply.rfind("HTTP/1.1 503", 0), 0u) << reply;
    }
    for (int fd : open) EXPECT_EQ(Ask(fd).rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_LE(LinesWith(log(), "connection refused").size(), 2u);
    EXPECT_FALSE(LinesWith(log(), "connection refused").empty());

    // A closed connection frees its place for a new one.
    CloseAndWaitForServer(open.back());
    open.pop_back();
    std::string reply = AskNew(server.Port());
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
    for (int fd : open) ::close(fd);
}

TEST_F(ConnectionLimitTest, WithoutACapTheOpenFileLimitSetsOneAndTheSurplusIsRefusedAtOnce) {
    // 256 open files: idle connections past what the process may open would leave every request unanswered.
    LimitedServer server(256, "", log());
    ASSERT_GT(server.Port(), 0);
    std::vector<int> idle;
    for (int i = 0; i < 300; ++i) {
        int fd = Connect(server.Port());
        ASSERT_GE(fd, 0);
        idle.push_back(fd);
    }
    int fd = Connect(server.Port());
    ASSERT_GE(fd, 0);
    std::string reply = Ask(fd, 20s);
    ::close(fd);
    EXPECT_EQ(reply.rfind("HTTP/1.1 503", 0), 0u) << reply;
    auto refusals = LinesWith(log(), "connection refused");
    ASSERT_FALSE(refusals.empty());
    EXPECT_NE(refusals.front().find(" 224 connections are open"), std::string::npos)
        << "256 less the descriptors kept for the store and the log: " << refusals.front();
    // The connections under the cap are served, the store with them.
    EXPECT_EQ(Ask(idle.front()).rfind("HTTP/1.1 200", 0), 0u);
    for (int open : idle) CloseAndWaitForServer(open);
    reply = AskNew(server.Port());
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
}

TEST_F(ConnectionLimitTest, MatchConnectionsCountAgainstTheCap) {
    namespace websocket = boost::beast::websocket;
    LimitedServer server(256, "4", log());
    ASSERT_GT(server.Port(), 0);
    boost::asio::io_context io;
    std::vector<std::unique_ptr<websocket::stream<boost::asio::ip::tcp::socket>>> players;
    for (int i = 0; i < 4; ++i) {
        auto ws = std::make_unique<websocket::stream<boost::asio::ip::tcp::socket>>(io);
        ws->next_layer().connect(
            {boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server.Port())});
        ws->handshake("127.0.0.1", "/match");
        players.push_back(std::move(ws));
    }
    int fd = Connect(server.Port());
    ASSERT_GE(fd, 0);
    std::string reply = Ask(fd);
    ::close(fd);
    EXPECT_EQ(reply.rfind("HTTP/1.1 503", 0), 0u) << "four match connections fill a cap of four: " << reply;

    // A match connection that goes frees its place.
    CloseAndWaitForServer(players.back()->next_layer().release());
    players.pop_back();
    reply = AskNew(server.Port());
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
}

}  // namespace

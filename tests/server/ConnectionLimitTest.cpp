#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;

/// The stand-in executable in a child process with a lowered open-file limit, its log in a file.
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
    /// Processor time the child has used so far.
    std::chrono::milliseconds CpuTime() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string f;
        long long utime = 0, stime = 0;
        for (int i = 3; fields >> f; ++i) {
            if (i == 14) utime = std::atoll(f.c_str());
            if (i == 15) {
                stime = std::atoll(f.c_str());
                break;
            }
        }
        return std::chrono::milliseconds((utime + stime) * 1000 / ::sysconf(_SC_CLK_TCK));
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

/// A loopback connection to port; -1 when it cannot be made.
int Connect(int port) {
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
        if (head != std::string::npos && length != std::string::npos &&
            reply.size() >= head + 4 + std::stoul(reply.substr(length + 16)))
            break;
    }
    return reply;
}

/// One keep-alive request on fd and its reply.
std::string Ask(int fd, std::chrono::milliseconds within = 5s) {
    const std::string request = "GET /serverinfo/lumaverse/zh HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
        return "";
    return ReadReply(fd, within);
}

std::vector<std::string> LinesWith(const std::filesystem::path& log, const std::string& text) {
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) lines.push_back(line);
    return lines;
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
    const auto cpuBefore = server.CpuTime();
    std::this_thread::sleep_for(2500ms);
    const auto cpuUsed = server.CpuTime() - cpuBefore;

    auto failures = LinesWith(log(), "accept failed");
    ASSERT_FALSE(failures.empty());
    EXPECT_LE(failures.size(), 4u) << failures.front();
    EXPECT_NE(failures.front().find("Too many open files"), std::string::npos) << failures.front();
    EXPECT_NE(failures.back().find("times since the last report"), std::string::npos) << failures.back();
    EXPECT_LT(cpuUsed, 1000ms) << "the accept loop spins";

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
    ::close(open.back());
    open.pop_back();
    std::string reply;
    for (int attempt = 0; attempt < 50 && reply.rfind("HTTP/1.1 200", 0) != 0; ++attempt) {
        int fd = Connect(server.Port());
        ASSERT_GE(fd, 0);
        reply = Ask(fd);
        ::close(fd);
        if (reply.rfind("HTTP/1.1 200", 0) != 0) std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
    for (int fd : open) ::close(fd);
}

}  // namespace

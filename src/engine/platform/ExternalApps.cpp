/*
 * Checks an address and passes it to an installed opener or, without one, to the desktop's opener
 * program, started as a child process. ComposeMail() builds a "mailto:" address and takes the same
 * path through OpenUrl(). The replaceable opener is shared state under gMutex. Refused addresses,
 * unhandled ones and exceptions from the opener end in a log line, not in an error for the caller.
 */
#include "engine/platform/ExternalApps.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace eng {
namespace {

constexpr const char* kDesktopOpener = "xdg-open";

std::mutex gMutex;
ExternalApps::Opener gOpener;

void LogNoHandler(const std::string& url) {
    Log::Info("No program on this system opens {0}", url);
}

// The program's full path when an executable of that name is on PATH, else empty.
std::string FindOnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string_view rest(path);
    // Walks the entries from left to right, so the first match wins. Empty entries, which a shell
    // takes as the current folder, are skipped.
    while (!rest.empty()) {
        auto colon = rest.find(':');
        std::string_view dir = rest.substr(0, colon);
        if (!dir.empty()) {
            std::string candidate = std::string(dir) + "/" + std::string(program);
            struct stat st {};
            // The file type is checked as well because folders usually pass the execute check too.
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return {};
}

// Starts the desktop's opener on the address without a shell; its exit is collected on a worker, which
// logs the one line when the opener found no program for the address.
bool DesktopOpen(const std::string& url) {
    std::string program = FindOnPath(kDesktopOpener);
    if (program.empty()) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string arg0 = kDesktopOpener;
    std::string arg1 = url;
    // argv needs writable strings, hence the local copies. The address stays a single argument, so
    // characters such as & or ; in it have no special meaning here.
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    // waitpid() keeps the finished child from staying behind as a zombie. The thread outlives this
    // call, so it holds its own copies of pid and url.
    std::thread([pid, url] {
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            LogNoHandler(url);
    }).detach();
    // True means only that the opener was started; whether it found a program shows later, on the
    // worker.
    return true;
}

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Works byte by byte, so a UTF-8 character becomes several escapes: a space gives %20, and é (C3
// A9) gives %C3%A9. The unsigned type keeps c >> 4 within 0 to 15 for bytes above 7F.
std::string PercentEncode(std::string_view text, std::string_view keep = {}) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (Unreserved(c) || keep.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

// The part before the first colon must start with a letter and go on with letters, digits, '+',
// '-' or '.'. "market:x" passes; ":x", "1a:x" and text without a colon do not.
bool ExternalApps::IsOpenableUrl(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!alpha(url[0])) return false;
    for (size_t i = 1; i < colon; ++i) {
        char c = url[i];
        if (!alpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
    }
    // Read as unsigned, so UTF-8 bytes from 80 up are not negative and do not count as control
    // characters.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7F) return false;
    return true;
}

void ExternalApps::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        LogNoHandler(url);
        return;
    }
    Opener opener;
    {
        std::lock_guard lock(gMutex);
        // Copied under the lock and called outside it, so an opener may call SetOpener() without a
        // deadlock and a slow one does not block other threads.
        opener = gOpener;
    }
    bool handled = false;
    try {
        handled = opener ? opener(url) : DesktopOpen(url);
    } catch (const std::exception& e) {
        Log::Warning("Opening {0} failed: {1}", url, std::string(e.what()));
        return;
    }
    if (!handled) LogNoHandler(url);
}

std::string ExternalApps::MailtoUrl(const std::string& to, const std::string& subject,
                                    const std::string& body) {
    std::string url = "mailto:" + PercentEncode(to, "@!$'()*+,;=");
    // The first field present gets '?' and a later one '&': subject "Hi there" with body "Ok" ends
    // in "?subject=Hi%20there&body=Ok", while a body alone ends in "?body=Ok".
    std::string sep = "?";
    if (!subject.empty()) {
        url += sep + "subject=" + PercentEncode(subject);
        sep = "&";
    }
    if (!body.empty()) url += sep + "body=" + PercentEncode(body);
    return url;
}

void ExternalApps::ComposeMail(const std::string& to, const std::string& subject, const std::string& body) {
    OpenUrl(MailtoUrl(to, subject, body));
}

void ExternalApps::SetOpener(Opener opener) {
    std::lock_guard lock(gMutex);
    gOpener = std::move(opener);
}

}  // namespace eng

#pragma once
#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Connection.h"

namespace eng {

/// Severity of one log line.
enum class LogLevel { Info, Warning, Error };

/// One line as the log wrote it.
struct LogRecord {
    LogLevel level;
    std::string text;
};

/// The engine's one log: an on/off switch, three levels, positional format strings ("{0}").
class Log {
public:
    using Sink = std::function<void(const LogRecord&)>;

    /// Switches all logging on or off (off drops every line, errors included).
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    template <class... Args>
    static void Info(std::string_view format, Args&&... args) {
        Write(LogLevel::Info, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Warning(std::string_view format, Args&&... args) {
        Write(LogLevel::Warning, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Error(std::string_view format, Args&&... args) {
        Write(LogLevel::Error, format, std::forward<Args>(args)...);
    }

    /// Formats like the log does; a text without arguments is taken as it stands.
    template <class... Args>
    static std::string Format(std::string_view format, Args&&... args) {
        if (auto text = TryFormat(format, std::forward<Args>(args)...)) return *text;
        return std::string(format) + " <bad format>";
    }
    /// Formats like Format; nothing when the placeholders do not fit the arguments.
    template <class... Args>
    static std::optional<std::string> TryFormat(std::string_view format, Args&&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return std::string(format);
        } else {
            try {
                return fmt::vformat(format, fmt::make_format_args(args...));
            } catch (const fmt::format_error&) {
                return std::nullopt;
            }
        }
    }

    /// Adds a sink that sees every line written while logging is on, until its connection goes.
    static Connection AddSink(Sink sink);
    /// Turns the standard-error sink on or off (tests keep it quiet).
    static void SetConsoleEnabled(bool enabled);

private:
    template <class... Args>
    static void Write(LogLevel level, std::string_view format, Args&&... args) {
        if (!IsEnabled()) return;
        Emit(LogRecord{level, Format(format, std::forward<Args>(args)...)});
    }
    static void Emit(const LogRecord& record);
};

/// Records every log line while it lives; tests read the lines back.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every captured line, in order.
    std::vector<LogRecord> Records() const;
    /// The texts of the lines of one level.
    std::vector<std::string> Lines(LogLevel level) const;
    /// Whether a line of the level (any level when omitted) contains the text.
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    /// Index of the first line containing the text, or -1.
    int IndexOf(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogRecord> records_;
    Connection sink_;
};

}  // namespace eng

#pragma once
// The program's log: every diagnostic line goes through here. By default lines go to
// standard error; tests and the crash reporter install their own sink. The log is UTF-8:
// a text that is not (the game's texts are code page 949 bytes) is converted on its way
// in, each byte that is not code page 949 either becoming '?'. The line breaks a text
// begins or ends with are dropped (the sink writes whole lines), and a text of nothing
// else is not logged.
// Never pass a password, its digest, a token or a key to the log.

#include <functional>
#include <string_view>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Replaces the sink; an empty sink restores standard error. Returns the previous one.
LogSink SetLogSink(LogSink sink);

void LogText(LogLevel level, std::string_view text);
void Log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

const char* LogLevelName(LogLevel level);

} // namespace platform

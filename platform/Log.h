#pragma once
// The program's log: every diagnostic line goes through here. By default lines go to
// standard error; tests and the crash reporter install their own sink.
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

/*
 * Turns a message into one trimmed UTF-8 line and hands it to the installed sink, or to standard
 * error when the sink is empty. Log formats its arguments and passes the result to LogText, which
 * trims, converts and delivers. Delivery happens under the same mutex that SetLogSink takes, so a
 * sink is not replaced while it runs and lines of several threads do not mix. The mutex is not
 * recursive: a sink must not log or call SetLogSink itself.
 */
#include "platform/Log.h"

#include "platform/Cp949.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace platform {
namespace {

// A static inside a function is built at its first use, so other static objects can log from their
// constructors.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& Sink() {
    static LogSink sink;
    return sink;
}

// Whether the text is well-formed UTF-8 (shortest forms, no surrogates, at most U+10FFFF).
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t trail = 0;
        // These bounds hold for the first trail byte; later ones may be anything from 0x80 to
        // 0xBF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            trail = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trail = 2;
            // After E0 a byte below A0 would be an overlong form of something under U+0800; after
            // ED a byte above 9F would be a surrogate.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trail = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // i is below the size, so the subtraction cannot wrap. With size 3, i = 2 and lead E2, 0
        // bytes remain where 2 are needed: the text is cut off.
        if (text.size() - i - 1 < trail) {
            return false;
        }
        for (std::size_t k = 1; k <= trail; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) {
                return false;
            }
        }
        i += trail + 1;
    }
    return true;
}

void WriteToStderr(LogLevel level, std::string_view text) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                 text.data());
}

} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

LogSink SetLogSink(LogSink sink) {
    std::lock_guard lock(SinkMutex());
    LogSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

void LogText(LogLevel level, std::string_view text) {
    // A line is a line: the breaks a text begins or ends with go, and nothing is left of
    // a text of breaks only.
    const std::size_t first = text.find_first_not_of("\r\n");
    if (first == std::string_view::npos) {
        return;
    }
    // For "\r\nab\n" first is 2 and the last kept index 3, so the length is 3 - 2 + 1 = 2.
    text = text.substr(first, text.find_last_not_of("\r\n") - first + 1);
    // The game's texts are code page 949 bytes; the log is UTF-8. Text that is UTF-8
    // already (every ASCII text is) passes unchanged.
    std::string converted;
    if (!IsUtf8(text)) {
        converted = Cp949ToUtf8Lossy(text);
        // The view now points into converted, which is why that string is declared outside this
        // block.
        text = converted;
    }
    std::lock_guard lock(SinkMutex());
    if (Sink()) {
        Sink()(level, text);
    } else {
        WriteToStderr(level, text);
    }
}

void Log(LogLevel level, const char* format, ...) {
    char small[512];
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses args up, so the second pass needs a copy taken beforehand.
    va_copy(copy, args);
    const int length = std::vsnprintf(small, sizeof(small), format, args);
    va_end(args);
    if (length < 0) {
        va_end(copy);
        return;
    }
    // The returned length leaves out the terminator: 511 characters still fit in small, 512 take
    // the second pass.
    if (static_cast<size_t>(length) < sizeof(small)) {
        va_end(copy);
        LogText(level, std::string_view(small, static_cast<size_t>(length)));
        return;
    }
    std::string large(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(large.data(), large.size(), format, copy);
    va_end(copy);
    large.resize(static_cast<size_t>(length));
    LogText(level, large);
}

} // namespace platform

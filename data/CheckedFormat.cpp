/*
 * Formats text from a printf-style pattern whose specs are checked at run time against typed
 * arguments. Each spec is split into flags, width, precision, length and conversion, then rebuilt
 * with a length that fits the stored value before snprintf sees it. A spec that is malformed, has
 * no argument left or does not fit the argument's kind is copied to the output as text and uses up
 * no argument.
 */
#include "data/CheckedFormat.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr std::string_view kFlags = "-+ #0";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads at most three digits; false when there are more.
bool ReadCount(std::string_view format, std::size_t& pos) {
    // Three digits cap width and precision at 999. For "%1234d" the scan stops after the 4,
    // "%1234" is copied as text and the "d" follows as an ordinary character.
    std::size_t digits = 0;
    while (pos < format.size() && IsDigit(format[pos])) {
        ++pos;
        if (++digits > 3) {
            return false;
        }
    }
    return true;
}

// Longer prefixes are tried first; taking a single "h" from "hhd" would leave the second "h" to be
// read as the conversion. `pos` may equal the size but not exceed it, or compare would throw.
void SkipLength(std::string_view format, std::size_t& pos) {
    if (format.compare(pos, 3, "I64") == 0) {
        pos += 3;
        return;
    }
    if (format.compare(pos, 2, "hh") == 0 || format.compare(pos, 2, "ll") == 0) {
        pos += 2;
        return;
    }
    if (pos < format.size() && std::strchr("hlLzjt", format[pos]) != nullptr) {
        ++pos;
    }
}

// `spec` is built here from checked parts and always matches the type of `value`.
template <class T> void AppendFormatted(std::string& out, const std::string& spec, T value) {
    // The first call only measures. The buffer then gets one extra byte for the terminating zero,
    // which the last resize cuts off again.
    const int length = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (length <= 0) {
        return;
    }
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(length) + 1);
    std::snprintf(out.data() + at, static_cast<std::size_t>(length) + 1, spec.c_str(), value);
    out.resize(at + static_cast<std::size_t>(length));
}

} // namespace

long long FormatArg::AsInteger() const {
    switch (m_eKind) {
    case Kind::Integer:
        return m_llInteger;
    case Kind::Unsigned:
        return static_cast<long long>(m_ullUnsigned);
    default:
        return 0;
    }
}

unsigned long long FormatArg::AsUnsigned() const {
    switch (m_eKind) {
    case Kind::Integer:
        // A negative value wraps modulo 2^64, so -1 becomes 18446744073709551615.
        return static_cast<unsigned long long>(m_llInteger);
    case Kind::Unsigned:
        return m_ullUnsigned;
    default:
        return 0;
    }
}

double FormatArg::AsNumber() const {
    switch (m_eKind) {
    case Kind::Integer:
        return static_cast<double>(m_llInteger);
    case Kind::Unsigned:
        return static_cast<double>(m_ullUnsigned);
    case Kind::Number:
        return m_dNumber;
    default:
        return 0.0;
    }
}

std::string FormatChecked(std::string_view format, std::initializer_list<FormatArg> args) {
    return FormatChecked(format, args.begin(), args.size());
}

std::string FormatChecked(std::string_view format, const FormatArg* args, std::size_t count) {
    std::string out;
    std::size_t next = 0;
    std::size_t pos = 0;
    while (pos < format.size()) {
        const char c = format[pos];
        if (c != '%') {
            out.push_back(c);
            ++pos;
            continue;
        }
        if (pos + 1 < format.size() && format[pos + 1] == '%') {
            out.push_back('%');
            pos += 2;
            continue;
        }
        const std::size_t start = pos++;
        while (pos < format.size() && kFlags.find(format[pos]) != std::string_view::npos) {
            ++pos;
        }
        bool sound = ReadCount(format, pos);
        if (sound && pos < format.size() && format[pos] == '.') {
            ++pos;
            sound = ReadCount(format, pos);
        }
        // The spec is cut here, before the caller's length prefix: "%5hd" keeps "%5" and becomes
        // "%5lld", matching the long long that is passed.
        const std::size_t numberEnd = pos;
        if (sound) {
            SkipLength(format, pos);
        }
        const char conversion = pos < format.size() ? format[pos] : '\0';
        if (!sound || conversion == '\0') {
            out.append(format.substr(start, pos - start));
            continue;
        }
        ++pos;
        // `next` moves on only after a spec has used its argument. With "%s %d" and the single
        // integer 7, "%s" stays as text and "%d" takes the 7, giving "%s 7".
        const FormatArg* arg = next < count ? &args[next] : nullptr;
        // The spec as printf is given it: flags, width, precision and our own length.
        std::string spec(format.substr(start, numberEnd - start));
        bool used = false;
        if (arg) {
            const FormatArg::Kind kind = arg->GetKind();
            const bool integer =
                kind == FormatArg::Kind::Integer || kind == FormatArg::Kind::Unsigned;
            switch (conversion) {
            case 'd':
            case 'i':
                if (integer) {
                    AppendFormatted(out, spec + "lld", arg->AsInteger());
                    used = true;
                }
                break;
            case 'u':
            case 'o':
            case 'x':
            case 'X':
                if (integer) {
                    AppendFormatted(out, spec + "ll" + conversion, arg->AsUnsigned());
                    used = true;
                }
                break;
            case 'c':
                if (integer) {
                    AppendFormatted(out, spec + "c",
                                    static_cast<int>(static_cast<unsigned char>(arg->AsInteger())));
                    used = true;
                }
                break;
            case 'e':
            case 'E':
            case 'f':
            case 'F':
            case 'g':
            case 'G':
            case 'a':
            case 'A':
                // Integers are accepted too and converted to double, the type these conversions
                // expect.
                if (kind != FormatArg::Kind::Text) {
                    AppendFormatted(out, spec + conversion, arg->AsNumber());
                    used = true;
                }
                break;
            case 's':
                if (kind == FormatArg::Kind::Text) {
                    // The copy gives snprintf a zero-terminated string; text with a zero inside
                    // ends there.
                    const std::string text(arg->AsText());
                    AppendFormatted(out, spec + "s", text.c_str());
                    used = true;
                }
                break;
            // An unknown conversion stays unused. In "%*d" the "*" lands here, so snprintf never
            // looks for a width argument that was not passed.
            default:
                break;
            }
        }
        if (used) {
            ++next;
        } else {
            out.append(format.substr(start, pos - start));
        }
    }
    return out;
}

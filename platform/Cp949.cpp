#include "platform/Cp949.h"

#include <cerrno>
#include <iconv.h>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr std::size_t kNoConverter = static_cast<std::size_t>(-1);

// Opening a converter loads its tables, which costs far more than a short conversion
// (every typed character is one), so each direction is opened once per thread.
class Cp949Converters {
public:
    ~Cp949Converters() {
        for (const Entry& entry : m_kEntries) {
            iconv_close(entry.m_kConverter);
        }
    }
    // The converter in its initial state; (iconv_t)-1 when it cannot be opened.
    iconv_t Get(const char* to, const char* from) {
        for (const Entry& entry : m_kEntries) {
            if (entry.m_kTo == to && entry.m_kFrom == from) {
                iconv(entry.m_kConverter, nullptr, nullptr, nullptr, nullptr);
                return entry.m_kConverter;
            }
        }
        iconv_t converter = iconv_open(to, from);
        if (converter != reinterpret_cast<iconv_t>(kNoConverter)) {
            m_kEntries.push_back({to, from, converter});
        }
        return converter;
    }

private:
    struct Entry {
        std::string m_kTo;
        std::string m_kFrom;
        iconv_t m_kConverter;
    };
    std::vector<Entry> m_kEntries;
};

iconv_t OpenCp949Converter(const char* to, const char* from) {
    thread_local Cp949Converters converters;
    return converters.Get(to, from);
}

// One conversion of `input` from `from` to `to`. On an invalid or incomplete sequence:
// with `lossy`, the byte is replaced by '?' and the conversion goes on; otherwise false.
bool Convert(const char* to, const char* from, std::string_view input, std::string& output,
             bool lossy) {
    output.clear();
    const bool utf8Input = std::string_view(from) == "UTF-8";
    iconv_t converter = OpenCp949Converter(to, from);
    if (converter == reinterpret_cast<iconv_t>(kNoConverter)) {
        return false;
    }
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char chunk[256];
    bool ok = true;
    while (inLeft > 0) {
        char* out = chunk;
        std::size_t outLeft = sizeof(chunk);
        const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        output.append(chunk, sizeof(chunk) - outLeft);
        if (result != kNoConverter) {
            continue;
        }
        if (errno == E2BIG) {
            continue;
        }
        // EILSEQ or EINVAL: a byte that does not start a valid character here.
        if (!lossy) {
            ok = false;
            break;
        }
        output.push_back('?');
        ++in;
        --inLeft;
        // From UTF-8 one '?' stands for the whole character.
        while (utf8Input && inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80) {
            ++in;
            --inLeft;
        }
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    if (ok) {
        char* out = chunk;
        std::size_t outLeft = sizeof(chunk);
        iconv(converter, nullptr, nullptr, &out, &outLeft);
        output.append(chunk, sizeof(chunk) - outLeft);
    }
    if (!ok) {
        output.clear();
    }
    return ok;
}

} // namespace

std::size_t Cp949CharLength(std::string_view text, std::size_t pos) {
    if (pos + 1 < text.size() && IsCp949Lead(text[pos]) && text[pos + 1] != '\0') {
        return 2;
    }
    return 1;
}

void Cp949ToUpper(char* text, std::size_t length) {
    const std::string_view view(text, length);
    for (std::size_t pos = 0; pos < length;) {
        const std::size_t step = Cp949CharLength(view, pos);
        if (step == 1 && text[pos] >= 'a' && text[pos] <= 'z') {
            text[pos] = static_cast<char>(text[pos] - 'a' + 'A');
        }
        pos += step;
    }
}

std::string Cp949ToUpper(std::string_view text) {
    std::string copy(text);
    Cp949ToUpper(copy.data(), copy.size());
    return copy;
}

std::size_t Cp949Find(std::string_view text, std::string_view pattern, std::size_t from) {
    if (pattern.empty()) {
        return std::string_view::npos;
    }
    for (std::size_t pos = from; pos < text.size() && text.size() - pos >= pattern.size();
         pos += Cp949CharLength(text, pos)) {
        if (text.compare(pos, pattern.size(), pattern) == 0) {
            return pos;
        }
    }
    return std::string_view::npos;
}

bool Cp949ToUtf8(std::string_view cp949, std::string& utf8) {
    return Convert("UTF-8", "CP949", cp949, utf8, false);
}

bool Utf8ToCp949(std::string_view utf8, std::string& cp949) {
    return Convert("CP949", "UTF-8", utf8, cp949, false);
}

std::string Cp949ToUtf8Lossy(std::string_view cp949) {
    std::string utf8;
    Convert("UTF-8", "CP949", cp949, utf8, true);
    return utf8;
}

std::string Utf8ToCp949Lossy(std::string_view utf8) {
    std::string cp949;
    Convert("CP949", "UTF-8", utf8, cp949, true);
    return cp949;
}

} // namespace platform

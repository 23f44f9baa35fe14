// The engine's option holder.

#include "app/NiAppCommandLine.h"

#include "engine/core/NiFile.h"

namespace {
// Setting this pointer does not delete the previous holder; the NiApplication destructor deletes
// the one it finds here.
NiAppCommandLine* g_pkCommandLine = nullptr;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
} // namespace

// Splits the text in one pass, with i on the first character not yet read. The text -full "a b" -x
// gives three words: -full, then a b, then -x.
NiAppCommandLine::NiAppCommandLine(std::string_view text) : m_kText(text) {
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) {
            ++i;
        }
        if (i >= text.size()) {
            break;
        }
        std::string word;
        if (text[i] == '"') {
            // Without a closing quote the word takes the rest of the text. A quote matters only at
            // the start of a word: a"b c is split into a"b and c.
            const std::size_t close = text.find('"', i + 1);
            const std::size_t end = close == std::string_view::npos ? text.size() : close;
            word.assign(text.substr(i + 1, end - i - 1));
            // Reading resumes right behind the closing quote, so a quoted word needs no blank
            // after it. An empty pair of quotes still makes a word and takes a number.
            i = close == std::string_view::npos ? text.size() : close + 1;
        } else {
            const std::size_t start = i;
            while (i < text.size() && !IsBlank(text[i])) {
                ++i;
            }
            word.assign(text.substr(start, i - start));
        }
        m_kWords.push_back(std::move(word));
    }
    m_kConsumed.assign(m_kWords.size(), 0);
}

std::uint32_t NiAppCommandLine::HasOption(std::string_view name) {
    for (std::size_t i = 0; i < m_kWords.size(); ++i) {
        const std::string& word = m_kWords[i];
        // The length test comes before word[0] because quoted words can be empty. The comparison
        // is case-sensitive.
        if (!m_kConsumed[i] && word.size() == name.size() + 1 && word[0] == '-' &&
            std::string_view(word).substr(1) == name) {
            m_kConsumed[i] = 1;
            // The number also leads to a value behind the option: for "-w 800", HasOption("w")
            // returns 1 and GetWord(2) is "800". The value itself is not consumed.
            return static_cast<std::uint32_t>(i + 1);
        }
    }
    m_kLastError = "option not found";
    return 0;
}

std::string_view NiAppCommandLine::GetWord(std::uint32_t number) const {
    if (number == 0 || number > m_kWords.size()) {
        return {};
    }
    return m_kWords[number - 1];
}

bool NiAppCommandLine::IsConsumed(std::uint32_t number) const {
    return number != 0 && number <= m_kConsumed.size() && m_kConsumed[number - 1] != 0;
}

std::string NiAppCommandLine::TextFromFileBytes(const std::uint8_t* data, std::size_t size) {
    std::string text;
    if (!data) {
        return text;
    }
    for (std::size_t i = 0; i < size && text.size() < kMaxFileText; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\0') {
            break;
        }
        text.push_back(c == '\r' || c == '\n' ? ' ' : c);
    }
    return text;
}

// On failure text keeps its old content; an empty file gives true and an empty text.
bool NiAppCommandLine::ReadOptionFile(const char* path, std::string& text) {
    std::unique_ptr<NiBinaryStream> file = NiFile::Open(path, NiFile::READ_ONLY, 32768);
    if (!file || !file->IsGood()) {
        return false;
    }
    std::uint8_t buffer[kMaxFileText];
    std::size_t size = 0;
    while (size < kMaxFileText) {
        std::uint8_t byte = 0;
        if (file->Read(&byte, 1) != 1) {
            break;
        }
        // A NUL is stored as well and ends the text in TextFromFileBytes.
        buffer[size++] = byte;
        if (byte == 0) {
            break;
        }
    }
    text = TextFromFileBytes(buffer, size);
    return true;
}

std::string NiAppCommandLine::JoinArguments(int argc, const char* const* argv) {
    std::string text;
    for (int i = 1; argv && i < argc; ++i) {
        if (!argv[i]) {
            break;
        }
        if (!text.empty()) {
            text.push_back(' ');
        }
        const std::string_view arg(argv[i]);
        // Quoting an empty argument keeps it as a word of its own when the constructor splits the
        // text again.
        const bool quote = arg.empty() || arg.find_first_of(" \t") != std::string_view::npos;
        if (quote) {
            text.push_back('"');
        }
        text.append(arg);
        if (quote) {
            text.push_back('"');
        }
    }
    return text;
}

NiAppCommandLine* GetAppCommandLine() {
    return g_pkCommandLine;
}

void SetAppCommandLine(NiAppCommandLine* commandLine) {
    g_pkCommandLine = commandLine;
}

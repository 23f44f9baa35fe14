#include "data/WdTextCodeV0_3.h"

#include "platform/MessageBox.h"
#include "platform/PathResolver.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::uint8_t TextCodeByte(char c) {
    return static_cast<std::uint8_t>(c);
}

} // namespace

bool WdTextCodeV0_3::LoadFile(std::string_view path) {
    const platform::ResolvedPath resolved = platform::PathResolver::Instance().Resolve(path);
    std::FILE* file = resolved ? std::fopen(resolved.path.c_str(), "r") : nullptr;
    if (!file) {
        platform::ShowMessageBox(path, "FileOpenError");
        return false;
    }
    std::string text;
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        text.push_back(static_cast<char>(c));
    }
    std::fclose(file);
    // Text reading turns "\r\n" into "\n".
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        lines.push_back(text[i]);
    }
    SetText(lines);
    return true;
}

void WdTextCodeV0_3::SetText(std::string_view text) {
    const std::size_t end = text.find('\xFF');
    if (end != std::string_view::npos) {
        text = text.substr(0, end);
    }
    m_pcText = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(m_pcText.get(), text.data(), text.size());
    m_pcText[text.size()] = '\0';
    m_uiLength = text.size();
}

void WdTextCodeV0_3::SetSeparators(std::string_view characters) {
    m_abSeparators.fill(false);
    for (char c : characters) {
        m_abSeparators[TextCodeByte(c)] = true;
    }
}

void WdTextCodeV0_3::SetSymbols(std::string_view characters) {
    m_abSymbols.fill(false);
    for (char c : characters) {
        m_abSymbols[TextCodeByte(c)] = true;
    }
}

bool WdTextCodeV0_3::IsWordChar(char c) const {
    return !m_bClasses || (!m_abSeparators[TextCodeByte(c)] && !m_abSymbols[TextCodeByte(c)]);
}

int WdTextCodeV0_3::SkipSeparator(const char* text, std::size_t position, char c,
                                  std::size_t& newPosition) const {
    if (!m_bClasses) {
        return 1;
    }
    if (!m_abSeparators[TextCodeByte(c)]) {
        newPosition = position;
        return 1;
    }
    const std::size_t length = std::strlen(text);
    std::size_t pos = position + 1;
    if (c == '/' && pos < length && text[pos] == '/') {
        while (pos < length && text[pos] != '\n') {
            ++pos;
        }
        newPosition = pos < length ? pos + 1 : length;
        return 0;
    }
    if (c == '/' && pos < length && text[pos] == '*') {
        const char* end = std::strstr(text + pos + 1, "*/");
        newPosition = end ? static_cast<std::size_t>(end - text) + 2 : length;
        return 0;
    }
    newPosition = pos;
    return 0;
}

bool WdTextCodeV0_3::NextToken(std::size_t& position, std::string& token) const {
    token.clear();
    const char* text = GetText();
    while (position < m_uiLength && text[position] != '\0') {
        const char c = text[position];
        if (IsWordChar(c)) {
            token.push_back(c);
            ++position;
            continue;
        }
        if (!token.empty()) {
            return true;
        }
        std::size_t next = position;
        if (SkipSeparator(text, position, c, next) == 0) {
            position = next;
            continue;
        }
        token.push_back(c);
        ++position;
        return true;
    }
    return !token.empty();
}

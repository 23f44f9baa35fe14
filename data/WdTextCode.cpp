/*
 * Loads a text whole into one zero-terminated block and rewinds the read position, ready for the
 * derived tokenizers to step through. LoadFile normalises line ends and hands over to SetText, so
 * both ways end in the same state.
 */
#include "data/WdTextCode.h"

#include "platform/MessageBox.h"
#include "platform/PathResolver.h"

#include <cstdio>
#include <cstring>

bool WdTextCode::LoadFile(std::string_view path) {
    const platform::ResolvedPath resolved = platform::PathResolver::Instance().Resolve(path);
    std::FILE* file = resolved ? std::fopen(resolved.path.c_str(), "rb") : nullptr;
    if (!file) {
        platform::ShowMessageBox(path, "FileOpenError");
        return false;
    }
    std::string bytes;
    char chunk[16384];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        bytes.append(chunk, got);
    }
    std::fclose(file);
    // Text reading turns "\r\n" into "\n".
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A carriage return without a line feed after it stays.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            continue;
        }
        text.push_back(bytes[i]);
    }
    SetText(text);
    return true;
}

void WdTextCode::SetText(std::string_view text) {
    // The old block is freed here, before the copy, so `text` must not point into it.
    m_pcText = std::make_unique<char[]>(text.size() + 1);
    if (!text.empty()) {
        std::memcpy(m_pcText.get(), text.data(), text.size());
    }
    m_pcText[text.size()] = '\0';
    m_uiLength = text.size();
    m_uiPosition = 0;
}

std::size_t WdTextCode::SkipSlash(const char* text, std::size_t position) {
    std::size_t pos = position + 1;
    if (text[pos] == '/') {
        while (text[pos] != '\0' && text[pos] != '\n') {
            ++pos;
        }
        return text[pos] == '\n' ? pos + 1 : pos;
    }
    if (text[pos] == '*') {
        for (++pos; text[pos] != '\0'; ++pos) {
            if (text[pos] == '*' && text[pos + 1] == '/') {
                return pos + 2;
            }
        }
    }
    return pos;
}

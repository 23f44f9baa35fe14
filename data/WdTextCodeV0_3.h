#pragma once
// Reading of the text files of the map objects and terrain descriptions: the file is
// loaded whole, then cut into tokens. With character classes on, separator characters
// (and "//" and "/* */" comments) end tokens and are skipped, symbol characters are
// tokens by themselves and every other character belongs to a word.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class WdTextCodeV0_3 {
public:
    WdTextCodeV0_3() = default;
    virtual ~WdTextCodeV0_3() = default;

    // Reads the file (a data path) as text, up to its end or its first byte 0xFF; a
    // carriage return before a line feed is dropped, as text reading does. When the file
    // cannot be opened, shows a message box (the path, captioned "FileOpenError") and
    // returns false; the previous text stays.
    bool LoadFile(std::string_view path);
    // The same for text in memory (up to its first byte 0xFF).
    void SetText(std::string_view text);

    void SetClassesEnabled(bool enabled) { m_bClasses = enabled; }
    void SetSeparators(std::string_view characters);
    void SetSymbols(std::string_view characters);

    // True while classes are off; otherwise true for a character in neither set.
    bool IsWordChar(char c) const;
    // For the character at `position` of `text`: 0 when it is a separator, which is
    // skipped (a "//" comment to just after the next line feed, a "/*" comment to just
    // after the next "*/" or the end, any other separator alone) with `newPosition` set;
    // 1 when it is a token by itself (always while classes are off), position unchanged.
    int SkipSeparator(const char* text, std::size_t position, char c,
                      std::size_t& newPosition) const;

    // The next token from `position` (advanced past it); false at the end of the text.
    bool NextToken(std::size_t& position, std::string& token) const;

    const char* GetText() const { return m_pcText ? m_pcText.get() : ""; }
    std::size_t GetLength() const { return m_uiLength; }

private:
    std::unique_ptr<char[]> m_pcText;
    std::size_t m_uiLength = 0;
    bool m_bClasses = false;
    std::array<bool, 256> m_abSeparators{};
    std::array<bool, 256> m_abSymbols{};
};

#pragma once
// The text of a map's text file (map objects, terrain descriptions, height grids) held
// whole in memory for the tokenizers built on it (WdTextCodeV0_2, WdTextCodeV0_3): the
// text with a zero character after it, its length and the read position of the next
// character to examine.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class WdTextCode {
public:
    // A token holds at most this many characters; the rest of a longer word is passed
    // over, so no caller's buffer of kTokenCapacity + 1 bytes is ever overrun.
    static constexpr std::size_t kTokenCapacity = 255;

    WdTextCode() = default;
    virtual ~WdTextCode() = default;
    WdTextCode(const WdTextCode&) = delete;
    WdTextCode& operator=(const WdTextCode&) = delete;

    // Reads the file (a data path) as text: every byte up to the end of the file, a
    // carriage return before a line feed dropped as text reading does. The read position
    // goes back to 0. When the file cannot be opened, shows a message box (the path,
    // captioned "FileOpenError") and returns false; the previous text stays.
    bool LoadFile(std::string_view path);
    // The same for text in memory (taken as it is).
    void SetText(std::string_view text);

    // The text, ending in a zero character (empty before any text).
    const char* GetText() const { return m_pcText ? m_pcText.get() : ""; }
    std::size_t GetLength() const { return m_uiLength; }
    std::size_t GetPosition() const { return m_uiPosition; }
    void SetPosition(std::size_t position) {
        m_uiPosition = position < m_uiLength ? position : m_uiLength;
    }

    // The character at `position`; the zero character at or past the end.
    char At(std::size_t position) const {
        return position < m_uiLength ? m_pcText[position] : '\0';
    }

protected:
    // Passes over the slash at `position` of the zero-terminated `text` and the comment
    // it opens: "//" up to and including the next line feed, "/*" up to and including the
    // next "*/", a lone slash alone. A comment that is not closed ends at the zero
    // character. The position after it.
    static std::size_t SkipSlash(const char* text, std::size_t position);
    // Appends `c` to a token unless it is full.
    static void AppendTokenChar(std::string& token, char c) {
        if (token.size() < kTokenCapacity) {
            token.push_back(c);
        }
    }

private:
    std::unique_ptr<char[]> m_pcText;
    std::size_t m_uiLength = 0;
    std::size_t m_uiPosition = 0;
};

#pragma once
// The engine's option holder: the words of the engine option text ("./cmdline.txt", or
// the process command line when that file is missing), each consumed by its first
// lookup. Words are separated by blanks, tabs, CR and LF; a word that begins with a
// double quote runs to the next double quote (quotes removed). Options are written with
// a leading dash ("-full").

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class NiAppCommandLine {
public:
    // The largest option text taken from the file; longer files are cut here.
    static constexpr std::size_t kMaxFileText = 1023;

    explicit NiAppCommandLine(std::string_view text);

    // The number (from 1) of the first unconsumed word that is "-" followed by exactly
    // `name`; the word is consumed. 0 when there is none ("option not found" is kept).
    std::uint32_t HasOption(std::string_view name);

    std::uint32_t GetWordCount() const { return static_cast<std::uint32_t>(m_kWords.size()); }
    // Word 1..count; empty outside.
    std::string_view GetWord(std::uint32_t number) const;
    bool IsConsumed(std::uint32_t number) const;
    const std::string& GetText() const { return m_kText; }
    const std::string& GetLastError() const { return m_kLastError; }

    // The option text of a "./cmdline.txt" image: at most 1023 bytes, CR and LF turned
    // into blanks, ending at a NUL byte.
    static std::string TextFromFileBytes(const std::uint8_t* data, std::size_t size);
    // Reads "cmdline.txt" through the engine's file layer (data root); false when it
    // cannot be opened.
    static bool ReadOptionFile(const char* path, std::string& text);
    // The process arguments after the program name, joined by blanks (arguments with
    // blanks quoted).
    static std::string JoinArguments(int argc, const char* const* argv);

private:
    std::string m_kText;
    std::vector<std::string> m_kWords;
    std::vector<std::uint8_t> m_kConsumed;
    std::string m_kLastError;
};

// The one holder the process entry makes (null when there is no option text).
NiAppCommandLine* GetAppCommandLine();
void SetAppCommandLine(NiAppCommandLine* commandLine);

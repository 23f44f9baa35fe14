#pragma once
// The markup of every NPC greeting, NPC menu and quest dialogue page: plain text runs mixed
// with keywords in square brackets ("[BUTTON] = [Yes] [3]", "[END]"). The reader walks one
// such text and hands out one token at a time; the dialogue windows decide what a token
// does on screen.
//
// The text stays owned by the table that holds it; the texts a token hands out point into
// the text itself or into the reader, and stay valid until the next token is read.
// Whatever the bytes, the reader never reads past the text: a bracket that is never closed
// or a keyword whose argument is missing yields an ignored token, and a double-byte lead
// byte at the very end counts as one byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CQuest;

struct QuestScriptToken;

class QuestScriptReader {
public:
    // Token kinds (there is no 5 and no 10).
    enum Kind : std::int32_t {
        kText = 0,       // a text run: `text` holds it (without the line feed or "[")
        kName = 1,       // [NAME]: the own character's name
        kLineFeed = 2,   // a line feed
        kShowReward = 3, // [SHOW_REWARD]
        kLine = 4,       // [LINE]: closes a measured rectangle
        kEvent = 6,      // [EVENT]: ignored by every consumer
        kButton = 7,     // [BUTTON] = [label] [value] or [NEXT]: `text` the label, `value`
        kNpcButton = 8,  // [BUTTON_NPC] = [label] [action]: `text` the label, `action`
        kScenario = 9,   // [SCENARIO] [n]: `value`
        kEnd = 11,       // the end of the text
        kMenu = 12,      // [MENU]
        kEmotion = 13,   // [EMOTION] [n]: `value`
        kIgnored = 14,   // any other bracket, a stray "]" or a bracket never closed
        kDelay = 15,     // [DELAY] [seconds]: `value`
        kBlockEnd = 16,  // [END]: the end of one event block of a greeting
    };
    // The longest bracket contents kept; a longer bracket is cut there.
    static constexpr std::size_t kBracketBytes = 128;
    // The label of [NEXT] (first text table) and its value.
    static constexpr std::uint32_t kNextLabelText = 0x96ADFCF0;
    static constexpr std::int32_t kNextValue = 1;

    QuestScriptReader() = default;
    explicit QuestScriptReader(std::string_view text) { SetText(text); }

    // No text: every token is kEnd.
    void Reset();
    // Reads `text` from its start (an empty text reads as none).
    void SetText(std::string_view text);
    // The text of the quest dialogue row with the id (the first row with it); no text when
    // there is no manager, no such row or the row's text is empty.
    void Open(const CQuest* pkQuests, std::uint32_t uiDialogId);
    // The next token; its kind is also returned.
    Kind NextToken(QuestScriptToken& kToken);
    // Reads `text` and passes `count` end-of-block tokens (or reaches its end); an empty
    // text leaves the reader as it was.
    void SkipEvents(std::string_view text, std::int32_t iCount);
    // The bytes not read yet.
    std::string_view GetRest() const { return HasText() ? m_kText.substr(m_uiPos) : std::string_view(); }
    bool HasText() const { return m_kText.data() != nullptr; }

private:
    // The cursor stands on "[": copies the contents into `kOut` and steps past "]". False
    // when the text ends first (the cursor is then left at the end). A bracket longer than
    // kBracketBytes is cut, and the cursor stays inside it.
    bool ReadBracket(std::string& kOut);
    void SkipBlanks();
    void SkipRestOfLine();
    void SkipPastEquals();
    bool AtEnd() const { return m_uiPos >= m_kText.size() || m_kText[m_uiPos] == '\0'; }
    char Peek() const { return m_kText[m_uiPos]; }
    Kind ReadKeyword(QuestScriptToken& kToken);

    std::string_view m_kText;
    std::size_t m_uiPos = 0;
    std::string m_kBracket;
    std::string m_kFirst;
    std::string m_kSecond;
};

struct QuestScriptToken {
    QuestScriptReader::Kind m_eKind = QuestScriptReader::kEnd;
    // The run (kText), the label (kButton, kNpcButton).
    std::string_view m_kText;
    // The action text (kNpcButton).
    std::string_view m_kAction;
    // The number (kButton, kScenario, kEmotion, kDelay).
    std::int32_t m_iValue = 0;
};

// Decimal conversion of a bracket argument: optional blanks and sign, then the leading
// digits (0 when there are none); values past the 32-bit range stop at its ends.
std::int32_t QuestScriptNumber(std::string_view text);

// The text with each "%n" replaced by the name (up to its first zero, at most 20 bytes);
// a "%" before any other character is dropped. At most size - 1 bytes are kept (the room
// a fixed buffer of `size` bytes leaves for its terminating zero).
std::string ExpandPlayerName(std::string_view text, std::string_view name, std::size_t size);

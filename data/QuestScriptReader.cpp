/*
 * Splits dialogue markup into tokens, one per NextToken call, by moving a single cursor over a
 * text it does not own. The byte under the cursor decides the path: a line feed or stray "]" is
 * handled at once, "[" goes to ReadKeyword, and anything else starts a text run. Runs are views
 * into the text, while labels and actions are views into the reader's own strings, which later
 * keywords overwrite. A zero byte ends the text just as its real end does. Two free helpers
 * convert numbers and insert the player's name.
 */
#include "data/QuestScriptReader.h"

#include "data/CQuest.h"
#include "data/QuestInfoTable.h"
#include "data/TextData.h"
#include "platform/Cp949.h"

#include <algorithm>
#include <limits>

void QuestScriptReader::Reset() {
    m_kText = std::string_view();
    m_uiPos = 0;
}

void QuestScriptReader::SetText(std::string_view text) {
    Reset();
    if (!text.empty() && text.front() != '\0') {
        m_kText = text;
    }
}

void QuestScriptReader::Open(const CQuest* pkQuests, std::uint32_t uiDialogId) {
    if (!pkQuests) {
        return;
    }
    const QuestInfoTable* pkTable = pkQuests->GetQuestInfoTable();
    const std::string_view text = pkTable ? pkTable->FindDialogText(uiDialogId) : std::string_view();
    if (!text.empty()) {
        SetText(text);
    }
}

void QuestScriptReader::SkipBlanks() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) {
        ++m_uiPos;
    }
}

// The line feed is consumed as well, so a keyword that ends with this call produces no kLineFeed
// token for its own line.
void QuestScriptReader::SkipRestOfLine() {
    while (!AtEnd() && Peek() != '\n') {
        ++m_uiPos;
    }
    if (!AtEnd()) {
        ++m_uiPos;
    }
}

void QuestScriptReader::SkipPastEquals() {
    while (!AtEnd()) {
        if (m_kText[m_uiPos++] == '=') {
            return;
        }
    }
}

bool QuestScriptReader::ReadBracket(std::string& kOut) {
    kOut.clear();
    ++m_uiPos; // "["
    while (!AtEnd()) {
        if (Peek() == ']') {
            ++m_uiPos;
            return true;
        }
        const std::size_t n = platform::Cp949CharLength(m_kText, m_uiPos);
        // Whole characters are kept or left out: with 127 bytes stored, a two-byte character would
        // make 129, so the bracket is cut at 127.
        if (kOut.size() + n > kBracketBytes) {
            // Cut: the cursor stays inside the bracket.
            return true;
        }
        kOut.append(m_kText.substr(m_uiPos, n));
        m_uiPos += n;
    }
    return false;
}

std::int32_t QuestScriptNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    // One above the largest 32-bit value, so that a negative number can reach -2147483648; a
    // positive one is brought down to 2147483647 after the loop. Capping at every digit also keeps
    // the 64-bit product from overflowing, however many digits follow.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = std::min(value * 10 + (text[i] - '0'), kLimit);
    }
    value = negative ? -value : std::min(value, kLimit - 1);
    return static_cast<std::int32_t>(value);
}

QuestScriptReader::Kind QuestScriptReader::ReadKeyword(QuestScriptToken& kToken) {
    if (!ReadBracket(m_kBracket)) {
        m_uiPos = m_kText.size();
        return kIgnored;
    }
    const std::string_view word = m_kBracket;
    // [NAME] and [END] leave the cursor right after their bracket: the text behind them, line feed
    // included, comes out as further tokens.
    if (word == "NAME") {
        return kName;
    }
    if (word == "END") {
        return kBlockEnd;
    }
    if (word == "BUTTON" || word == "BUTTON_NPC") {
        const bool bNpc = word == "BUTTON_NPC";
        SkipBlanks();
        SkipPastEquals();
        SkipBlanks();
        // When the label's bracket is missing, as in "[BUTTON] = Yes", the cursor stays on the "Y"
        // and "Yes" comes out as the next text run.
        if (AtEnd() || Peek() != '[' || !ReadBracket(m_kFirst)) {
            m_uiPos = AtEnd() ? m_kText.size() : m_uiPos;
            return kIgnored;
        }
        SkipBlanks();
        if (AtEnd() || Peek() != '[' || !ReadBracket(m_kSecond)) {
            return kIgnored;
        }
        // For "[BUTTON] = [Yes] [3]" the label is now "Yes" and the second bracket "3", which
        // becomes the value 3.
        SkipRestOfLine();
        kToken.m_kText = m_kFirst;
        if (bNpc) {
            kToken.m_kAction = m_kSecond;
            return kNpcButton;
        }
        kToken.m_iValue = QuestScriptNumber(m_kSecond);
        return kButton;
    }
    if (word == "SCENARIO" || word == "EMOTION" || word == "DELAY") {
        const Kind eKind = word == "SCENARIO" ? kScenario : word == "EMOTION" ? kEmotion : kDelay;
        SkipBlanks();
        if (AtEnd() || Peek() != '[' || !ReadBracket(m_kFirst)) {
            return kIgnored;
        }
        SkipRestOfLine();
        kToken.m_iValue = QuestScriptNumber(m_kFirst);
        return eKind;
    }
    struct LineKeyword {
        std::string_view word;
        Kind kind;
    };
    static constexpr LineKeyword kLineKeywords[] = {
        {"LINE", kLine}, {"SHOW_REWARD", kShowReward}, {"EVENT", kEvent}, {"MENU", kMenu}, {"NEXT", kButton},
    };
    for (const LineKeyword& k : kLineKeywords) {
        if (word == k.word) {
            SkipRestOfLine();
            if (k.kind == kButton) {
                const char* pcLabel = TextData::GetText(kNextLabelText);
                // Copied into the reader so that this label lives as long as one read from a
                // bracket; a null label becomes an empty one.
                m_kFirst = pcLabel ? pcLabel : "";
                kToken.m_kText = m_kFirst;
                kToken.m_iValue = kNextValue;
            }
            return k.kind;
        }
    }
    return kIgnored;
}

QuestScriptReader::Kind QuestScriptReader::NextToken(QuestScriptToken& kToken) {
    // Clears the previous token's views and number, so a kind that sets none of them does not
    // carry old values.
    kToken = QuestScriptToken();
    kToken.m_eKind = [&]() -> Kind {
        if (!HasText() || AtEnd()) {
            return kEnd;
        }
        switch (Peek()) {
        case '\n':
            ++m_uiPos;
            return kLineFeed;
        case '[':
            return ReadKeyword(kToken);
        case ']':
            ++m_uiPos;
            return kIgnored;
        default:
            break;
        }
        const std::size_t start = m_uiPos;
        while (!AtEnd() && Peek() != '\n' && Peek() != '[') {
            // The remainder of a bracket cut by ReadBracket also ends here: unless a line feed or
            // "[" comes first, it is swallowed up to its "]" as one ignored token.
            if (Peek() == ']') {
                ++m_uiPos;
                return kIgnored; // the run before a stray "]" is dropped
            }
            m_uiPos += platform::Cp949CharLength(m_kText, m_uiPos);
        }
        // A lead byte just before the terminating zero or a "[" stays one byte wide.
        m_uiPos = std::min(m_uiPos, m_kText.size());
        kToken.m_kText = m_kText.substr(start, m_uiPos - start);
        return kText;
    }();
    return kToken.m_eKind;
}

void QuestScriptReader::SkipEvents(std::string_view text, std::int32_t iCount) {
    if (text.empty() || text.front() == '\0') {
        return;
    }
    SetText(text);
    QuestScriptToken kToken;
    // With a count of 2, "A[END]B[END]C" leaves the cursor on "C", which GetRest then returns. A
    // count of 0 or less leaves it at the start of the text.
    for (std::int32_t passed = 0; passed < iCount;) {
        const Kind eKind = NextToken(kToken);
        if (eKind == kEnd) {
            return;
        }
        if (eKind == kBlockEnd) {
            ++passed;
        }
    }
}

std::string ExpandPlayerName(std::string_view text, std::string_view name, std::size_t size) {
    constexpr std::size_t kNameBytes = 20;
    name = name.substr(0, std::min(name.find('\0'), kNameBytes));
    std::string out;
    const std::size_t room = size > 0 ? size - 1 : 0;
    // With size 7 the room is 6: "Hi %n!" and the name "Bob" give "Hi Bob", and the "!" no longer
    // fits. An inserted name is not scanned again, so a "%" inside it stays.
    for (std::size_t i = 0; i < text.size() && text[i] != '\0' && out.size() < room;) {
        if (text[i] != '%') {
            out.push_back(text[i++]);
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == 'n') {
            out.append(name.substr(0, room - out.size()));
            i += 2;
        } else {
            // Only the "%" itself is passed, so in "%%n" the second one still brings in the name.
            ++i; // a "%" before anything else is dropped
        }
    }
    return out;
}

#pragma once
// The "Roar" window of the game screen: a shout to the whole world, sent with a shout item.
// The game screen makes it with the rest of its window set and goes on without it until its
// layout and controls are built: until then its factory makes nothing. What a send checks
// before the shout goes is here already (CheckSend).

#include "ui/RkWinFrame.h"
#include "game/QuestWinViews.h"

#include <cstddef>
#include <cstdint>

class IDirectMessenger;

class RoarWin : public RkWinFrame, public IRoarView {
public:
    // The most characters a shout may have (a double-byte character counts once).
    static constexpr std::size_t kMaxChars = 68;

    // What a send does with the text, in the order it looks: refused while a timed
    // announcement holds its mark or the shout's own cool-down runs; colour markup closes
    // the window unsent; refused when too long, or empty or the hint unchanged; else sent
    // (after the word filter).
    enum class SendCheck { Send, GlobalNotice, CoolTime, ColourMarkup, StringOver, NotInput };
    static SendCheck CheckSend(const char* pcText, const char* pcHint, bool bCoolingDown);
    // The system text of a refusal (the TextData text, or its fallback when the table has
    // none); null for Send and ColourMarkup, which say nothing of this kind.
    static const char* RefusalText(SendCheck eCheck);
    // Characters of a text, a lead byte and its trail byte counting once.
    static std::size_t CountChars(const char* pcText);
    // Whether a "{" of the text opens a colour tag ("color," after it, blanks not counted).
    static bool HasColourMarkup(const char* pcText);

    static RoarWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    // The item the roar is sent with (window message 52).
    void TakeItemValue(std::int32_t iValue) override { m_iItemValue = iValue; }
    std::int32_t GetItemValue() const { return m_iItemValue; }

private:
    std::int32_t m_iItemValue = 0;
};

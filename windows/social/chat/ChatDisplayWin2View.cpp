// The chat window's answers to the game (IChatView) that are more than one of its own
// operations: a received line by its channel, the next tab, the input's new text.

#include "windows/social/chat/ChatDisplayWin2.h"

#include "ui/EditWin.h"

// Turns calls from the game into operations of the tabbed chat window. A line is routed by its
// channel mask, which has to equal one channel constant exactly; any other value adds nothing.
// Null text becomes an empty string before the switch, so the adders get a valid pointer. Style
// and ownership flags matter only for the area channels.
void ChatDisplayWin2::AddLineOfKind(const GameChatLine& kLine) {
    const char* text = kLine.m_pcText ? kLine.m_pcText : "";
    switch (kLine.m_uiMask) {
    case CHAT_OWN_AREA:
        AddOwnAreaLine(text, kLine.m_ucStyle);
        break;
    case CHAT_AREA:
        if (kLine.m_bStyled) {
            AddAreaLine(text, kLine.m_ucStyle);
        } else {
            AddNpcLine(text);
        }
        break;
    case CHAT_AREA_MARKED:
        if (kLine.m_bOwn) {
            AddOwnMarkedAreaLine(text);
        } else {
            AddMarkedAreaLine(text);
        }
        break;
    case CHAT_NORMAL:
        AddChatLine(text);
        break;
    case CHAT_NORMAL_MARKED:
        AddMarkedChatLine(text);
        break;
    case CHAT_WHISPER:
        AddWhisperLine(text);
        break;
    case CHAT_WHISPER_MARKED:
        AddMarkedWhisperLine(text);
        break;
    case CHAT_PARTY:
        AddPartyLine(text);
        break;
    case CHAT_GUILD:
        AddGuildLine(text);
        break;
    case CHAT_ACADEMY:
        AddAcademyLine(text);
        break;
    case CHAT_EXPEDITION:
        AddExpeditionLine(text);
        break;
    case CHAT_NOTICE:
        AddNoticeLine(text);
        break;
    case CHAT_SYSTEM:
        AddSystemText(text);
        break;
    default:
        break;
    }
}

void ChatDisplayWin2::SelectNextTab() {
    // Tab commands are numbered upward from CMD_FIRST_TAB. The remainder wraps, so index kTabCount
    // - 1 leads back to index 0.
    SelectTab(CMD_FIRST_TAB + (GetTab() + 1) % kTabCount, true);
}

void ChatDisplayWin2::SetInputText(const char* pcText) {
    // Without an input box the text is dropped.
    if (EditWin* pkInput = GetInput()) {
        pkInput->SetTextAtEnd(pcText);
    }
}

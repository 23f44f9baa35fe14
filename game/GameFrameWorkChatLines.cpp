// The chat lines the game shows: every received line, notice and system text goes through
// one of these operations, which pick the channel mask, format the speaker's name and
// apply the refuse-whispers option and the chat-blocking state.

#include "actors/MainChar.h"
#include "app/OptionFiles.h"
#include "app/ServerOptions.h"
#include "data/AccountCharData.h"
#include "game/GameFrameWork.h"
#include "game/GameLookups.h"
#include "game/GameWindowSet.h"
#include "game/GuildWinViews.h"
#include "game/QuestWinViews.h"
#include "game/ScriptMessageDisplay.h"
#include "game/SocialWinViews.h"
#include "platform/Cp949.h"
#include "platform/Log.h"
#include "script/ScriptServices.h"
#include "script/Tutorial.h"
#include "ui/ColorMarkup.h"
#include "ui/RkWinMgr.h"

#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string>
#include <strings.h>

// Turns each received text into one line tagged with a channel mask and hands it to the chat
// window, the system message window or both. A typical call tests the chat block, builds the
// speaker's part with ChatNamedLine, then goes through AddChatLineTo, which cuts, logs and
// delivers. Whispers test the refuse option before anything else. System messages reach the chat
// window by a call of their own, and script messages and speech bubbles skip this path and go to
// other windows or services. A window that is absent is passed over without an error.
CharName GameFrameWork::ms_kLastWhisperPartner{};

namespace {

// The channel masks of the chat boards.
constexpr std::uint32_t kOwnSayMask = 0x0001;
constexpr std::uint32_t kShoutMask = 0x0002;
constexpr std::uint32_t kSystemMask = 0x0004;
constexpr std::uint32_t kWhisperMask = 0x0008;
constexpr std::uint32_t kPartyMask = 0x0010;
constexpr std::uint32_t kGuildMask = 0x0020;
constexpr std::uint32_t kNoticeMask = 0x0080;
constexpr std::uint32_t kBattleMask = 0x0100;
constexpr std::uint32_t kSayMask = 0x0200;
constexpr std::uint32_t kMarkedSayMask = 0x0400;
constexpr std::uint32_t kFlaggedShoutMask = 0x0800;
constexpr std::uint32_t kAcademyMask = 0x1000;
constexpr std::uint32_t kRaidMask = 0x2000;
// Unlike the masks above, this one has three bits set: 0x1000, 0x0008 and 0x0002, which are also
// the academy, whisper and shout masks.
constexpr std::uint32_t kFlaggedWhisperMask = 0x100A;

// The game option that refuses whispers.
constexpr std::uint16_t kRefuseWhispersOption = 12;

// Which windows a line goes to.
enum class ChatLineTo { Both, ChatOnly, SysMsgOnly };

// Cut to at most `uiMax` bytes, never inside a double-byte character.
void CutToCharacters(std::string& kText, std::size_t uiMax) {
    std::size_t uiLength = 0;
    while (uiLength < kText.size()) {
        const std::size_t uiChar = platform::IsCp949Lead(kText[uiLength]) ? 2 : 1;
        // The second test drops a lead byte that ends the text without its partner, even when the
        // limit is not reached.
        if (uiLength + uiChar > uiMax || uiLength + uiChar > kText.size()) {
            break;
        }
        uiLength += uiChar;
    }
    kText.resize(uiLength);
}

} // namespace

// Keeps a speaker from colouring the line: "{color,#FF0000,hi}" becomes "(color,#FF0000,hi}", so
// no colour tag opens. Other braces stay as typed. One byte replaces another, so the length and
// the index stay valid.
std::string GameFrameWork::ChatPlainText(std::string_view kText) {
    std::string kPlain(kText);
    for (std::size_t i = 0; i < kPlain.size();) {
        if (kPlain[i] == '{') {
            char acWord[ColorMarkup::kMaxWordBytes + 1] = {};
            // ReadWord starts after the brace. The test that it moved forward must come before the
            // look at pcAfter[-1], which would otherwise be the brace itself.
            const char* pcAfter = ColorMarkup::ReadWord(kPlain.c_str() + i + 1, acWord);
            // A tag word is followed by its comma.
            if (pcAfter > kPlain.c_str() + i + 1 && pcAfter[-1] == ',' &&
                strcasecmp(acWord, "color") == 0) {
                kPlain[i] = '(';
            }
        }
        // Steps over both bytes of a double-byte character, so its second byte is never examined
        // as a brace. A lone lead byte at the end counts as one.
        i += platform::IsCp949Lead(kPlain[i]) && i + 1 < kPlain.size() ? 2 : 1;
    }
    return kPlain;
}

// The colour tag closes right after the name, so only the bracketed part is yellow:
// "{color,#FFFF00,[From Ann]} : hi", against "[To Ann] : hi" without colour. The spoken text is
// cleaned by ChatPlainText before it is added, while the tag made here must stay intact. A null
// text gives just the name part.
std::string GameFrameWork::ChatNamedLine(const char* pcBefore, const CharName& kName,
                                         const char* pcText, bool bYellow) {
    std::string kLine = bYellow ? "{color,#FFFF00,[" : "[";
    kLine.append(pcBefore).append(CharNameText(kName));
    kLine.append(bYellow ? "]} : " : "] : ");
    kLine.append(ChatPlainText(pcText ? pcText : ""));
    return kLine;
}

bool GameFrameWork::IsMainCharName(const CharName& kName) {
    return CharNameText(kName) == AccountCharData::Instance().GetCharName();
}

// With no main character the answer is false, so lines are shown. Flagged shouts, flagged
// whispers, notices, battle and system messages do not ask this.
bool GameFrameWork::IsChatSilenced() const {
    return g_pkMainChar && g_pkMainChar->HasAbState(kChatBlockingKind);
}

// The flag is found through the offset the server options give for this option. A missing flag
// counts as not refusing.
bool GameFrameWork::IsRefusingWhispers() {
    const std::uint8_t* pucFlag =
        GetGameOptions().FlagAt(GetServerGameOptionOffset(kRefuseWhispersOption));
    return pucFlag && *pucFlag != 0;
}

bool GameFrameWork::IsChatNameBlocked(const CharName& kName) const {
    return m_kSocial.m_kChatBlocks.HidesLinesOf(kName);
}

namespace {

// The shared end of the path. kText is taken by value, so cutting it here leaves the caller's
// string whole.
void AddChatLineTo(const GameFrameWork& kGame, std::uint32_t uiMask, std::string kText, ChatLineTo eTo,
             bool bStyled = false, std::uint8_t ucStyle = 0, bool bOwn = false) {
    // The limit covers the finished line, name and markup included. A yellow name costs 21 bytes
    // besides the name and any prefix, a plain one 5, so long texts lose their end sooner in
    // yellow.
    CutToCharacters(kText, GameFrameWork::kChatLineMax);
    // Logged even when neither window is there. The mask prints in decimal, so a say line (0x0200)
    // appears as 512.
    platform::Log(platform::LogLevel::Info, "chat line %u: %s", uiMask, kText.c_str());
    const GameChatLine kLine{uiMask, bStyled, bOwn, ucStyle, kText.c_str()};
    if (IChatView* pkChat = kGame.GetView<IChatView>(GameWinSlot::ChatDisplayWin2); pkChat && eTo != ChatLineTo::SysMsgOnly) {
        pkChat->AddLineOfKind(kLine);
    }
    if (ISysMsgView* pkSystem = kGame.GetView<ISysMsgView>(GameWinSlot::SysMsgDisplayWin);
        pkSystem && eTo != ChatLineTo::ChatOnly) {
        pkSystem->AddLineOfKind(kLine);
    }
}

} // namespace

// Differs from ShowSayLine in its mask and in marking the line as the player's own; both pass a
// style byte.
void GameFrameWork::ShowOwnSayLine(const char* pcText, std::uint8_t ucStyle) {
    if (!IsChatSilenced()) {
        AddChatLineTo(*this, kOwnSayMask, pcText ? pcText : "", ChatLineTo::Both, true, ucStyle, true);
    }
}

void GameFrameWork::ShowSayLine(const char* pcText, std::uint8_t ucStyle) {
    if (!IsChatSilenced()) {
        AddChatLineTo(*this, kSayMask, pcText ? pcText : "", ChatLineTo::Both, true, ucStyle);
    }
}

// Own and other speakers share one mask here, so bOwn is what tells them apart. The style is left
// off.
void GameFrameWork::ShowMarkedSayLine(const char* pcText, bool bOwn) {
    if (!IsChatSilenced()) {
        AddChatLineTo(*this, kMarkedSayMask, pcText ? pcText : "", ChatLineTo::Both, false, 0, bOwn);
    }
}

// Uses the same mask as player shouts, but the name is never yellow.
void GameFrameWork::ShowMobShoutLine(const CharName& kName, const char* pcText) {
    if (!IsChatSilenced()) {
        AddChatLineTo(*this, kShoutMask, ChatNamedLine("", kName, pcText, false), ChatLineTo::Both);
    }
}

void GameFrameWork::ShowNpcChatLine(const char* pcText) {
    if (!IsChatSilenced()) {
        AddChatLineTo(*this, kSayMask, pcText ? pcText : "", ChatLineTo::Both);
    }
}

// Makes a pair of operations for one channel with the same mask and windows: Own writes the name
// plain, Other writes it in yellow. Both respect the chat block.
#define GAME_CHANNEL_LINES(Own, Other, uiMask, eTo)                                                \
    void GameFrameWork::Own(const CharName& kName, const char* pcText) {                           \
        if (!IsChatSilenced()) {                                                                   \
            AddChatLineTo(*this, uiMask, ChatNamedLine("", kName, pcText, false), eTo);                  \
        }                                                                                          \
    }                                                                                              \
    void GameFrameWork::Other(const CharName& kName, const char* pcText) {                         \
        if (!IsChatSilenced()) {                                                                   \
            AddChatLineTo(*this, uiMask, ChatNamedLine("", kName, pcText, true), eTo);                   \
        }                                                                                          \
    }
// Party and guild lines go to both windows, academy and raid lines to the chat window only.
GAME_CHANNEL_LINES(ShowOwnPartyChatLine, ShowPartyChatLine, kPartyMask, ChatLineTo::Both)
GAME_CHANNEL_LINES(ShowOwnGuildChatLine, ShowGuildChatLine, kGuildMask, ChatLineTo::Both)
GAME_CHANNEL_LINES(ShowOwnAcademyChatLine, ShowAcademyChatLine, kAcademyMask, ChatLineTo::ChatOnly)
GAME_CHANNEL_LINES(ShowOwnRaidChatLine, ShowRaidChatLine, kRaidMask, ChatLineTo::ChatOnly)
#undef GAME_CHANNEL_LINES

void GameFrameWork::ShowShoutLine(const CharName& kName, const char* pcText) {
    // One operation serves both cases, so the name is compared with the player's own: one's own
    // shout stays plain, others' are yellow.
    if (!IsChatSilenced()) {
        AddChatLineTo(*this, kShoutMask, ChatNamedLine("", kName, pcText, !IsMainCharName(kName)),
                ChatLineTo::Both);
    }
}

// Shown even while chat is blocked, and only in the chat window.
void GameFrameWork::ShowFlaggedShoutLine(const CharName& kName, const char* pcText) {
    AddChatLineTo(*this, kFlaggedShoutMask, ChatNamedLine("", kName, pcText, true), ChatLineTo::ChatOnly);
}

// A refused whisper returns before the partner is recorded, so it cannot change whom a reply goes
// to.
void GameFrameWork::ShowWhisperFromLine(const CharName& kName, const char* pcText) {
    if (IsRefusingWhispers()) {
        return;
    }
    // Comes before the chat-block test, so the partner is recorded even when the line itself is
    // hidden.
    SetLastWhisperPartner(kName);
    if (!IsChatSilenced()) {
        AddChatLineTo(*this, kWhisperMask, ChatNamedLine("From ", kName, pcText, true), ChatLineTo::Both);
    }
}

// The refuse option hides sent whispers as well and leaves the partner unchanged.
void GameFrameWork::ShowWhisperToLine(const CharName& kName, const char* pcText) {
    if (IsRefusingWhispers()) {
        return;
    }
    SetLastWhisperPartner(kName);
    if (!IsChatSilenced()) {
        AddChatLineTo(*this, kWhisperMask, ChatNamedLine("To ", kName, pcText, false), ChatLineTo::Both);
    }
}

// Obeys the refuse option but not the chat block, so the line appears even while chat is silenced.
void GameFrameWork::ShowFlaggedWhisperFromLine(const CharName& kName, const char* pcText) {
    if (IsRefusingWhispers()) {
        return;
    }
    SetLastWhisperPartner(kName);
    AddChatLineTo(*this, kFlaggedWhisperMask, ChatNamedLine("From ", kName, pcText, false), ChatLineTo::Both);
}

void GameFrameWork::ShowNoticeLine(const char* pcText) {
    AddChatLineTo(*this, kNoticeMask, pcText ? pcText : "", ChatLineTo::Both);
}

void GameFrameWork::ShowBattleMessage(const char* pcText) {
    // Tested here because AddChatLineTo logs regardless: without the window, battle messages leave
    // no log entry either.
    if (GetWin(GameWinSlot::SysMsgDisplayWin)) {
        AddChatLineTo(*this, kBattleMask, pcText ? pcText : "", ChatLineTo::SysMsgOnly);
    }
}

void GameFrameWork::ShowSystemMessage(const char* pcText) {
    // The tabbed chat window takes the line through its system hook; the system message
    // window shows it. The last one is kept and logged as well.
    m_kLastSystemMessage = pcText ? pcText : "";
    // Only the log skips an empty message; the windows still receive it.
    if (!m_kLastSystemMessage.empty()) {
        platform::Log(platform::LogLevel::Info, "game: %s", m_kLastSystemMessage.c_str());
    }
    if (IChatView* pkChat = GetView<IChatView>(GameWinSlot::ChatDisplayWin2)) {
        pkChat->AddSystemText(m_kLastSystemMessage.c_str());
    }
    if (GetWin(GameWinSlot::SysMsgDisplayWin)) {
        // Sent to the system window alone, since the chat window already got the text above and
        // would show it twice. The kept message is copied, so it stays uncut.
        AddChatLineTo(*this, kSystemMask, m_kLastSystemMessage, ChatLineTo::SysMsgOnly);
    }
}

// The arguments must match the format, so text that may hold a percent sign belongs behind "%s". A
// null format shows an empty message.
void GameFrameWork::PrintSystemMessage(const char* pcFormat, ...) {
    char acText[kChatLineMax + 1] = {};
    if (pcFormat) {
        va_list kArgs;
        va_start(kArgs, pcFormat);
        std::vsnprintf(acText, sizeof(acText), pcFormat, kArgs);
        va_end(kArgs);
    }
    std::string kText(acText);
    // vsnprintf already limits the bytes but may split a double-byte character at the end; this
    // removes the stray half.
    CutToCharacters(kText, kChatLineMax);
    ShowSystemMessage(kText.c_str());
}

// PlanScriptMessage decides what is shown and where; without a plan nothing happens. Each kind
// then needs its own window or service, and the message is dropped if that is absent.
void GameFrameWork::ShowScriptMessage(std::uint16_t usRowId, const char* pcText,
                                      std::uint16_t usValue) {
    const std::optional<ScriptMessagePlan> kPlan = PlanScriptMessage(FindScriptMsgById(usRowId), pcText, usValue);
    if (!kPlan) {
        return;
    }
    // Points into kPlan's text, which lives until the function returns.
    const char* pcShown = kPlan->m_kText.c_str();
    switch (kPlan->m_uiKind) {
    case ScriptMessagePlan::KIND_BALLOON: {
        const ScriptServices& kScript = GetScriptServices();
        // The two hooks are tested separately, so either may be set without the other.
        if (kScript.m_kShowSpeech) {
            kScript.m_kShowSpeech(kPlan->m_usHandle, pcShown, kPlan->m_fSeconds);
        }
        if (kScript.m_kSetSpeechDuration) {
            kScript.m_kSetSpeechDuration(kPlan->m_usHandle, kPlan->m_fSeconds);
        }
        return;
    }
    case ScriptMessagePlan::KIND_ANNOUNCE:
    case ScriptMessagePlan::KIND_ANNOUNCE2: {
        // The two announcement kinds differ only in the window they use.
        const GameWinSlot eSlot =
            kPlan->m_uiKind == ScriptMessagePlan::KIND_ANNOUNCE ? GameWinSlot::AnnounceWin : GameWinSlot::AnnounceWin2;
        if (IAnnounceView* pkAnnounce = GetView<IAnnounceView>(eSlot)) {
            const std::uint32_t uiRgba = kPlan->GetRgba();
            // Unpacks from the high byte down: 0xFF8040C0 gives 0xFF, 0x80, 0x40 and 0xC0. The
            // large inform window below takes the packed value instead.
            const GameColor kColour{static_cast<std::uint8_t>(uiRgba >> 24), static_cast<std::uint8_t>(uiRgba >> 16),
                                    static_cast<std::uint8_t>(uiRgba >> 8), static_cast<std::uint8_t>(uiRgba)};
            pkAnnounce->ShowAnnouncement(pcShown, kColour, kPlan->m_bClear, kPlan->m_fSeconds);
        }
        return;
    }
    case ScriptMessagePlan::KIND_INFORM:
        if (ILargeInformView* pkInform = GetView<ILargeInformView>(GameWinSlot::GTInformWin)) {
            pkInform->ShowLargeInform(pcShown, kPlan->GetRgba(), kPlan->m_fSeconds);
        }
        return;
    case ScriptMessagePlan::KIND_FACE_DIALOG:
        if (INpcDialogView* pkDialog = GetView<INpcDialogView>(GameWinSlot::NpcDialogWin)) {
            // The dialog is closed first, then filled and given its closing time, and only then
            // opened through the window manager.
            pkDialog->CloseDialog();
            pkDialog->OpenWithFace(kPlan->m_kFace.c_str(), pcShown, kPlan->m_bFaceFlag);
            pkDialog->CloseAfter(kPlan->m_fSeconds);
            if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
                pkMgr->Open(GetWin(GameWinSlot::NpcDialogWin));
            }
        }
        return;
    case ScriptMessagePlan::KIND_BOX_ANNOUNCE:
        // Needs both the tutorial and its box window, because the window is passed to the manager
        // afterwards.
        if (Tutorial* pkTutorial = Tutorial::GetInstance(); pkTutorial && pkTutorial->GetBoxAnnounceWin()) {
            pkTutorial->SetBoxAnnounceText(pcShown);
            pkTutorial->ShowBoxAnnounceFor(kPlan->m_fSeconds);
            if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
                pkMgr->Open(pkTutorial->GetBoxAnnounceWin());
            }
        }
        return;
    default:
        return;
    }
}

// Goes straight to the speech service: no chat line, no log entry and no chat-block test. Without
// the service nothing is shown.
void GameFrameWork::ShowSpeech(Char& kActor, const char* pcText, std::uint8_t ucColour,
                               std::uint8_t ucKind) {
    // The line's two colour bytes: the words' colour and the bubble frame's.
    if (const auto& speech = GetGameServices().m_kShowColoredSpeech) {
        speech(kActor.GetHandle(), pcText ? pcText : "", ucColour, ucKind);
    }
}

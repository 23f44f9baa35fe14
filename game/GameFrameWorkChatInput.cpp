// The typed side of the chat: a line the chat window submitted becomes ordinary chat, a
// '/' chat command or a '$' debug command; the input history and the whisper partners
// the input cycles through; the chat keys of the game screen's frame.

#include "game/GameFrameWork.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/AccountCharData.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "data/TextFilterTable.h"
#include "engine/devices/InputKeyCode.h"
#include "engine/devices/NiInputKeyboard.h"
#include "game/CharacterWinViews.h"
#include "game/ChatCommandText.h"
#include "game/GameServices.h"
#include "game/Party.h"
#include "game/QuestWinViews.h"
#include "game/SocialWinViews.h"
#include "platform/Cp949.h"
#include "platform/Log.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// TextData: not a command, a whisper name out of bounds, no one to reply to, a name put
// on the block list (with the name).
constexpr std::uint32_t kNotACommandText = 0x28597396;
constexpr std::uint32_t kBadWhisperNameText = 0xBAD72752;
constexpr std::uint32_t kNoReplyPartnerText = 0x48706B65;
constexpr std::uint32_t kNameBlockedText = 0x3E738588;
// TextData: a trade refused in a scenario, a trade proposed.
constexpr std::uint32_t kTradeInScenarioText = 0xF1D6BF29;
constexpr std::uint32_t kTradeProposedText = 0x91E3D4F9;
// TextData2: invitations and creation inside an expedition the main character does not
// lead.
constexpr std::uint32_t kNotRaidLeaderInviteText = 0x042A0111;
constexpr std::uint32_t kNotRaidLeaderCreateText = 0x314410EF;
constexpr std::uint32_t kNotRaidLeaderNoticeText = 0x1E9E7454;
// TextData3: a tab character in the chat input.
constexpr std::uint32_t kTabInInputText = 0x0E45192D;
// TextData: the localized command words.
constexpr std::uint32_t kInviteWord = 0x43706657;
constexpr std::uint32_t kLeaveWord = 0xE7271D0A;
constexpr std::uint32_t kKickWord = 0x31301252;
constexpr std::uint32_t kPartyLeaderWord = 0x8373A89C;
constexpr std::uint32_t kRaidNoticeWord = 0xFAF72626;
constexpr std::uint32_t kRaidCreateWord = 0xD724FF12;
// Joined prefix and text.
constexpr std::size_t kJoinBufferSize = 512;
// "ㄱ" and "ㅈ" in code page 949: the "r" and "w" keys with the Korean layout on.
constexpr std::string_view kHangulReply = "\xA4\xA1 ";
// These two are compared with the input as it stands, slash included; kHangulReply has no slash
// because RunChatCommand gets its text without it.
constexpr std::string_view kHangulWhisper = "/\xA4\xB8 ";
constexpr std::string_view kHangulReplyLine = "/\xA4\xA1 ";
// "trade" and its separator come before the name; "whisper" is followed by a blank.
constexpr std::size_t kTradeNameOffset = 6;
// Offset 6 in "trade Bob" is already the first letter of the name, while offset 7 in "whisper Bob"
// is the blank, with the name one further.
constexpr std::size_t kWhisperNameOffset = 7;
// The value of m_uiFieldRule under which VoteInKingdomQuest goes on to its checks.
constexpr std::uint32_t kMapKindKingdomQuest = 1;

// Null without a window manager; the key helpers below then report no key.
const NiInputKeyboard* ChatKeyboard() {
    const RkWinMgr* windows = RkWinMgr::GetInstance();
    return windows ? windows->GetKeyboard() : nullptr;
}

// The whisper cycling acts when a key goes down, the chat history when it is released.
bool ChatKeyPressed(std::uint32_t key) {
    const NiInputKeyboard* keys = ChatKeyboard();
    return keys && keys->KeyWentDown(key);
}

bool ChatKeyReleased(std::uint32_t key) {
    const NiInputKeyboard* keys = ChatKeyboard();
    return keys && keys->KeyWasReleased(key);
}

// Any key held other than the cycling keys.
bool OtherKeyDown() {
    const NiInputKeyboard* keys = ChatKeyboard();
    if (!keys) {
        return false;
    }
    const std::uint8_t* bits = keys->GetCurrentKeyBits();
    // The bitmap holds one bit for a key: key 30 is bit 6 of byte 3 (30 >> 3 is 3, 30 & 7 is 6).
    // Key 0 is skipped.
    for (std::uint32_t key = 1; key < 8 * NiInputKeyboard::KEY_BITMAP_BYTES; ++key) {
        if (key != KEY_UP && key != KEY_DOWN && key != KEY_BACK &&
            (bits[key >> 3] & (1u << (key & 7))) != 0) {
            return true;
        }
    }
    return false;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only the letters A to Z are folded; other bytes have to match exactly.
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// "p " or "P " and its kind: the letter (either case) and a blank.
bool IsTwoLetter(std::string_view kText, char cLetter) {
    // The size is tested first, so a text of one letter is never read past its end. The letter has
    // to be given in lower case: 'p' - 'a' + 'A' is 'P'.
    return kText.size() >= 2 && (kText[0] == cLetter || kText[0] == cLetter - 'a' + 'A') &&
           kText[1] == ' ';
}

// The message of the two-letter form; empty (nothing to do) when there is none.
std::string TwoLetterMessage(std::string_view kText) {
    // The search for the message starts at index 2, after the letter and its blank, and skips
    // further blanks: "p  hello" gives "hello".
    return std::string(kText.substr(SkipChatBlanks(kText, 2)));
}

// The argument after the command word and its blanks.
std::string_view WordArgument(std::string_view kText) {
    // The result is a view into the caller's text and must not outlive it.
    return kText.substr(SkipChatWord(kText, 0));
}

bool IsWhisperPrefix(const char* pcPrefix) {
    // Looks at the second and third characters, as in "/w "; the length test keeps both reads
    // inside the string.
    return pcPrefix && std::strlen(pcPrefix) >= 3 && (pcPrefix[1] == 'w' || pcPrefix[1] == 'W') &&
           pcPrefix[2] == ' ';
}

// The expedition as the chat commands see it: {active, led by the main character, one of
// its assistants is the main character}.
struct RaidView {
    bool m_bActive = false;
    bool m_bLeader = false;
    bool m_bAssistant = false;
};

// Asks the raid state service for its bits. While no service is set the view stays all false, and
// the commands behave as they do outside an expedition.
RaidView ViewRaid() {
    RaidView kView;
    if (const auto& state = GetGameServices().m_kRaidState) {
        const std::uint32_t uiBits = state();
        kView.m_bActive = (uiBits & GameServices::kRaidActive) != 0;
        kView.m_bLeader = (uiBits & GameServices::kRaidLeader) != 0;
        kView.m_bAssistant = (uiBits & GameServices::kRaidAssistant) != 0;
    }
    return kView;
}

bool IsModalOpen() {
    const RkWinMgr* windows = RkWinMgr::GetInstance();
    return windows && windows->GetModal() != nullptr;
}

} // namespace

// ---- the partners ---------------------------------------------------------------------------



// ---- the chat input ---------------------------------------------------------------------------

std::string GameFrameWork::GetChatInputText() const {
    // A missing chat window and a null text both read as an empty input.
    const IChatView* pkChat = GetView<IChatView>(GameWinSlot::ChatDisplayWin2);
    const char* pcText = pkChat ? pkChat->GetInputText() : nullptr;
    return pcText ? pcText : "";
}

void GameFrameWork::SetChatInputText(const char* pcText) {
    if (IChatView* pkChat = GetView<IChatView>(GameWinSlot::ChatDisplayWin2)) {
        pkChat->SetInputText(pcText ? pcText : "");
    }
}

// ---- a submitted line --------------------------------------------------------------------------

void GameFrameWork::SubmitChatLine(const char* pcText, const char* pcPrefix) {
    // The line passes through trimming and the slander filter before its first character is looked
    // at, and each stage may leave nothing to send. After that it is a command, a debug command or
    // chat, where the tab's prefix can still turn chat into a command.
    if (!pcText || !*pcText) {
        return;
    }
    const std::string kTrimmed(TrimTrailingBlanks(pcText));
    if (kTrimmed.empty()) {
        return;
    }
    const char* pcFiltered = FilterSlanderText(kTrimmed.c_str());
    std::string kText(pcFiltered ? pcFiltered : kTrimmed.c_str());
    if (kText.empty()) {
        return;
    }
    // A command line: the tab's prefix plays no part.
    if (kText[0] == '/') {
        // The slash is cut off, as RunChatCommand expects the bare command. Such a line returns
        // here and does not enter the history.
        if (!RunChatCommand(kText.c_str() + 1)) {
            ShowSystemMessage(TextData::GetText(kNotACommandText));
        }
        return;
    }
    switch (kText[0]) {
    case '$':
        // A debug command that is done stops here; any other goes on as chat, unfiltered.
        if (m_bDebugPermission && RunDebugCommand(kText.c_str() + 1)) {
            return;
        }
        break;
    case '%':
    case '&':
    case '*':
        // The server's own commands reach it as typed.
        break;
    default:
        TextFilterTable::FilterEmotion(kText.c_str());
        break;
    }
    const bool bPrefix = pcPrefix && *pcPrefix;
    // The history keeps a whisper's message without the partner's name.
    std::string_view kHistory = kText;
    if (bPrefix && IsWhisperPrefix(pcPrefix)) {
        // In a whisper tab the typed text begins with the partner: from "Bob hello" the word takes
        // 3 bytes, and the history keeps "hello" from index 4. A text of one word only is kept
        // whole.
        const std::size_t uiWord = ChatWordAt(kHistory, 0).size();
        if (uiWord + 1 < kHistory.size()) {
            kHistory = kHistory.substr(uiWord + 1);
        }
    }
    m_kChatHistory.Add(kHistory);
    // Puts the history cursor back after the new entry is in.
    m_kChatHistory.ResetCursor();
    if (!bPrefix) {
        SendChatReq(kText.c_str());
        return;
    }
    char acJoined[kJoinBufferSize];
    // Prefix and text form the full command: "/w " and "Bob hello" become "/w Bob hello". snprintf
    // cuts the result at 511 bytes and ends it with a zero.
    std::snprintf(acJoined, sizeof(acJoined), "%s%s", pcPrefix, kText.c_str());
    if (acJoined[0] == '/') {
        // When the joined line is no known command the player is told so, and the typed text still
        // goes out as ordinary chat without the prefix.
        if (!RunChatCommand(acJoined + 1)) {
            ShowSystemMessage(TextData::GetText(kNotACommandText));
            SendChatReq(kText.c_str());
        }
        return;
    }
    // A prefix that does not begin with a slash is no command, and the text is sent without it.
    SendChatReq(kText.c_str());
}

// ---- chat commands ---------------------------------------------------------------------------

bool GameFrameWork::RunChatCommand(const char* pcText) {
    // Tries the commands in turn on the text after the slash. True means the line was dealt with,
    // even if the request was refused or there was nothing to send; false makes SubmitChatLine
    // report that it is not a command. The one-letter forms need a blank as second character, so
    // "attack" is not taken for the 'a' channel nor "stick" for a shout.
    const std::string_view kText(pcText ? pcText : "");
    MainChar* pkMain = g_pkMainChar;
    Char* pkTarget = pkMain ? pkMain->GetTargetChar() : nullptr;
    const auto name = [](std::string_view kArgument) { return MakeCharName(kArgument); };

    if (StartsWithWord(kText, kInviteWord)) {
        const RaidView kRaid = ViewRaid();
        const CharName kName = name(WordArgument(kText));
        // A leader or assistant invites into the expedition, a plain member is refused, and a
        // player outside an expedition invites into a party.
        if (kRaid.m_bLeader || kRaid.m_bAssistant) {
            SendRaidInviteReq(kName);
        } else if (kRaid.m_bActive) {
            ShowSystemMessage(TextData2::GetText(kNotRaidLeaderInviteText));
        } else {
            SendPartyInviteReq(kName);
        }
        return true;
    }
    if (kText.starts_with("contract")) {
        SendPartyInviteReq(name(WordArgument(kText)));
        return true;
    }
    if (StartsWithWord(kText, kLeaveWord)) {
        // Leaving means the expedition while one is active, otherwise the party.
        if (ViewRaid().m_bActive) {
            SendRaidLeaveReq();
        } else {
            SendPartyLeaveReq();
        }
        return true;
    }
    if (StartsWithWord(kText, kKickWord)) {
        const CharName kName = name(WordArgument(kText));
        if (ViewRaid().m_bLeader) {
            SendRaidKickOutReq(kName);
        } else {
            SendPartyKickOutReq(kName);
        }
        return true;
    }
    if (StartsWithWord(kText, kPartyLeaderWord)) {
        SendPartyChangeMasterReq(name(WordArgument(kText)));
        return true;
    }
    if (StartsWithWord(kText, kRaidNoticeWord)) {
        const RaidView kRaid = ViewRaid();
        if (kRaid.m_bLeader || kRaid.m_bAssistant) {
            SendRaidNoticeReq(std::string(WordArgument(kText)).c_str());
        } else {
            ShowSystemMessage(TextData2::GetText(kNotRaidLeaderNoticeText));
        }
        return true;
    }
    if (StartsWithWord(kText, kRaidCreateWord)) {
        const RaidView kRaid = ViewRaid();
        const Party* pkParty = Party::GetInstance();
        // A member who does not lead an active expedition is refused. Otherwise the request needs
        // a party with at least one member; without it nothing is sent, but the command still
        // counts as handled.
        if (kRaid.m_bActive && !kRaid.m_bLeader) {
            ShowSystemMessage(TextData2::GetText(kNotRaidLeaderCreateText));
        } else if (pkParty && pkParty->GetMemberCount() > 0) {
            SendRaidCreateReq();
        }
        return true;
    }
    // The channels of the two-letter form.
    struct Channel {
        char m_cLetter;
        void (GameFrameWork::*m_pfnSend)(const char*);
    };
    // Each letter is paired with the method that sends its message, so a further channel of this
    // form needs only a new row.
    static constexpr Channel kChannels[] = {{'p', &GameFrameWork::SendPartyChatReq},
                                            {'g', &GameFrameWork::SendGuildChat},
                                            {'a', &GameFrameWork::SendAcademyChat},
                                            {'f', &GameFrameWork::SendRaidChatReq}};
    for (const Channel& kChannel : kChannels) {
        if (IsTwoLetter(kText, kChannel.m_cLetter)) {
            const std::string kMessage = TwoLetterMessage(kText);
            // An empty message is not sent, but the line is still taken as a command.
            if (!kMessage.empty()) {
                (this->*kChannel.m_pfnSend)(kMessage.c_str());
            }
            return true;
        }
    }
    if (IsTwoLetter(kText, 'w')) {
        const std::size_t uiName = SkipChatBlanks(kText, 2);
        if (uiName >= kText.size()) {
            return true;
        }
        // In "w Bob hello" the name starts at index 2 and is 3 bytes long; the blanks from index 5
        // are skipped, and the message starts at index 6.
        const std::string_view kName = ChatWordAt(kText, uiName);
        const std::string kMessage(kText.substr(SkipChatBlanks(kText, uiName + kName.size())));
        // A name longer than a CharName is refused instead of being passed on to MakeCharName. The
        // check comes before the one for the message, so a bad name is reported even when no
        // message follows.
        if (kName.empty() || kName.size() > sizeof(CharName)) {
            ShowSystemMessage(TextData::GetText(kBadWhisperNameText));
            return true;
        }
        // A partner enters the cycling list only when a message really goes out.
        if (!kMessage.empty()) {
            SendWhisperReq(name(kName), kMessage.c_str());
            m_kWhisperNames.Add(kName);
        }
        return true;
    }
    const bool bHangulReply = kText.starts_with(kHangulReply);
    if (IsTwoLetter(kText, 'r') || bHangulReply) {
        // The Korean form is 3 bytes long, two for the letter and one for the blank; the other
        // form is 2.
        const std::size_t uiAfter = bHangulReply ? kHangulReply.size() : 2;
        if (uiAfter >= kText.size()) {
            return true;
        }
        const std::string kMessage(kText.substr(SkipChatBlanks(kText, uiAfter)));
        const std::string kPartner(CharNameText(GetLastWhisperPartner()));
        // The partner is checked before the message, so the player learns that there is no one to
        // answer even if only blanks followed.
        if (kPartner.empty()) {
            ShowSystemMessage(TextData::GetText(kNoReplyPartnerText));
            return true;
        }
        if (!kMessage.empty()) {
            SendWhisperReq(GetLastWhisperPartner(), kMessage.c_str());
            m_kWhisperNames.Add(kPartner);
        }
        return true;
    }
    if (kText.starts_with("friendship")) {
        SendFriendAddReq(name(WordArgument(kText)));
        return true;
    }
    if (IsTwoLetter(kText, 's')) {
        const std::string kMessage = TwoLetterMessage(kText);
        if (!kMessage.empty()) {
            SendShoutReq(kMessage.c_str());
        }
        return true;
    }
    if (kText.starts_with("attack")) {
        AttackActor(pkTarget);
        return true;
    }
    if (kText.starts_with("looting")) {
        // The nearest item on the ground within reach is picked up.
        AutoLoot(0);
        return true;
    }
    if (kText.starts_with("trade")) {
        if (kText.size() > kTradeNameOffset) {
            // Everything after the separator is the name, further blanks included. A name that is
            // not found, or that belongs to no player, ends the command silently.
            const std::string kName(kText.substr(kTradeNameOffset));
            CharacterManager* pkCharacters = CharacterManager::GetInstance();
            Char* pkActor = pkCharacters ? pkCharacters->FindByName(kName.c_str()) : nullptr;
            if (pkActor && pkActor->IsPlayerType()) {
                ProposeTrade(pkActor);
            }
        }
        return true;
    }
    if (kText.starts_with("whisper")) {
        if (kText.size() > kWhisperNameOffset && kText[kWhisperNameOffset] == ' ') {
            // Sends nothing yet: "whisper Bob" passes "/w Bob " to the chat input, where the
            // message can be typed.
            std::string kLine = "/w ";
            kLine.append(kText.substr(kWhisperNameOffset + 1)).append(1, ' ');
            TypeIntoChat(kLine.c_str());
        }
        return true;
    }
    if (kText.starts_with("stick")) {
        StartFollowing(pkTarget);
        return true;
    }
    if (kText.starts_with("assist")) {
        ReselectTarget();
        return true;
    }
    if (kText.starts_with("autorun")) {
        ToggleAutoRun();
        return true;
    }
    // Accepted without effect, so that it is not reported as an unknown command.
    if (kText == "n" || kText == "N") {
        return true;
    }
    if (kText.starts_with("HPSton") || kText.starts_with("SPSton")) {
        // Under a modal window the bars are left alone, yet the command counts as handled.
        if (!IsModalOpen()) {
            // The soul-stone quest trigger waits for its id in the quest interface
            // triggers; the status window shows the counts again.
            if (IStatusView* pkStatus = GetView<IStatusView>(GameWinSlot::StatusWin)) {
                pkStatus->RefreshBars();
                pkStatus->RefreshPortrait();
            }
        }
        return true;
    }
    if (kText.starts_with("Ignore")) {
        const std::string kName(WordArgument(kText));
        // A name the block list holds already is not asked for again.
        if (kName.empty() || !IsBlockableName(kName) || m_kSocial.m_kChatBlocks.Find(name(kName))) {
            return true;
        }
        // SendChatBlock3 also skips names already held, but the test above is what keeps the
        // notice below from appearing for them.
        SendChatBlock3(name(kName));
        ShowSystemMessage(
            FormatChecked(TextData::GetText(kNameBlockedText), {kName.c_str()}).c_str());
        return true;
    }
    if (IsTwoLetter(kText, 'v') || kText.starts_with("vote")) {
        // The only command whose own result is passed on: a refused vote is reported like an
        // unknown command.
        return VoteInKingdomQuest(std::string(WordArgument(kText)));
    }
    return false;
}

bool GameFrameWork::VoteInKingdomQuest(const std::string& kTarget) {
    // Under another field rule the command is swallowed without a message. The refusals further
    // down return false, which the player does get to see.
    if (m_uiFieldRule != kMapKindKingdomQuest) {
        return true;
    }
    const IKingdomQuestPlayersView* pkQuests =
        GetView<IKingdomQuestPlayersView>(GameWinSlot::KingdomQuestWin);
    if (!pkQuests || !pkQuests->CurrentQuestAllowsVote()) {
        return false;
    }
    const std::string kOwn(AccountCharData::Instance().GetCharName());
    // A vote needs a target other than the player; the next test also requires that the target
    // takes part in the quest.
    if (kTarget.empty() || kTarget == kOwn) {
        return false;
    }
    if (!pkQuests->HasQuestPlayer(kTarget.c_str())) {
        return false;
    }
    // The vote window gets both names before the request to open the vote is sent.
    if (IVoteNamesView* pkVote = GetView<IVoteNamesView>(GameWinSlot::VoteWin)) {
        pkVote->SetVoteNames(kOwn.c_str(), kTarget.c_str());
    }
    SendVoteOpenReq();
    return true;
}

void GameFrameWork::ProposeTrade(Char* pkActor) {
    // The popup menu is hidden before the checks, so it closes even when no proposal is made.
    if (RkWin* pkPopup = GetWin(GameWinSlot::PopupMenuWin)) {
        pkPopup->Show(false);
    }
    if (!pkActor) {
        return;
    }
    if (IsHideOthersActive()) {
        ShowSystemMessage(TextData::GetText(kTradeInScenarioText));
        return;
    }
    // One proposal at a time: not while another player's proposal waits for an answer.
    if (m_bTradeProposalShown) {
        return;
    }
    std::uint8_t aucBody[2];
    // The handle is sent low byte first: 0x1234 becomes 0x34, 0x12.
    aucBody[0] = static_cast<std::uint8_t>(pkActor->GetHandle());
    aucBody[1] = static_cast<std::uint8_t>(pkActor->GetHandle() >> 8);
    SendZoneMessage(19, 1, aucBody, sizeof(aucBody));
    ShowSystemMessage(TextData::GetText(kTradeProposedText));
}

// ---- the chat keys of the frame ---------------------------------------------------------------

void GameFrameWork::RejectTabInChatInput() {
    if (!IsChatInputActive()) {
        return;
    }
    // One tab character clears the whole input, not just the tab.
    if (GetChatInputText().find('\t') != std::string::npos) {
        SetChatInputText("");
        ShowSystemMessage(TextData3::GetText(kTabInInputText));
    }
}

// Runs a small state machine over the input. Idle waits for a bare "/w " and fills in the last
// partner; cycling walks through the names with the up and down keys; typing leaves the line alone
// until it is empty again. Closing the input returns to idle.
void GameFrameWork::UpdateWhisperCycling() {
    if (!IsChatInputActive()) {
        m_kWhisperNames.SetMode(WhisperNameList::MODE_IDLE);
        return;
    }
    const std::string kInput = GetChatInputText();
    // The mode falls back to idle once the line is empty, so a new "/w " can start the cycling
    // again.
    if (m_kWhisperNames.GetMode() == WhisperNameList::MODE_TYPING && kInput.empty()) {
        m_kWhisperNames.SetMode(WhisperNameList::MODE_IDLE);
    }
    const auto address = [this](const std::optional<std::string>& kName) {
        if (kName) {
            SetChatInputText(("/w " + *kName + " ").c_str());
        }
    };
    if (m_kWhisperNames.GetMode() == WhisperNameList::MODE_IDLE) {
        if ((EqualsIgnoringCase(kInput, "/w ") || kInput == kHangulWhisper) &&
            !m_kWhisperNames.IsEmpty()) {
            address(m_kWhisperNames.Last());
            m_kWhisperNames.SetMode(WhisperNameList::MODE_CYCLING);
        }
        // Returns even when cycling has just begun, so the keys of this frame do not move on from
        // the name just filled in.
        return;
    }
    if (m_kWhisperNames.GetMode() != WhisperNameList::MODE_CYCLING) {
        return;
    }
    if (ChatKeyPressed(KEY_UP)) {
        address(m_kWhisperNames.Prev());
    } else if (ChatKeyPressed(KEY_DOWN)) {
        address(m_kWhisperNames.Next());
    }
    if (ChatKeyPressed(KEY_BACK)) {
        SetChatInputText("/w ");
        // Typing mode is needed here: in idle mode the bare "/w " just written would be filled
        // with the last name again on the next call.
        m_kWhisperNames.SetMode(WhisperNameList::MODE_TYPING);
    }
    // Another held key means the message is being written, so up and down no longer replace the
    // line.
    if (OtherKeyDown()) {
        m_kWhisperNames.SetMode(WhisperNameList::MODE_TYPING);
    }
}

void GameFrameWork::CheckReplyShortcut() {
    if (!IsChatInputActive() || m_kWhisperNames.IsEmpty()) {
        return;
    }
    const std::string kInput = GetChatInputText();
    // Turns "/r " into "/w " with the last name of the cycling list. The test is for the whole
    // input, so it acts before a message is typed; a submitted "/r" line is answered by
    // RunChatCommand through GetLastWhisperPartner instead.
    if (EqualsIgnoringCase(kInput, "/r ") || kInput == kHangulReplyLine) {
        if (const std::optional<std::string> kName = m_kWhisperNames.Last()) {
            SetChatInputText(("/w " + *kName + " ").c_str());
        }
    }
}

void GameFrameWork::UpdateChatHistoryKeys() {
    // Up and down also serve the whisper cycling, so the history takes them only while that is
    // idle; otherwise one key stroke could change the line twice.
    if (!IsChatInputActive() || m_kWhisperNames.GetMode() != WhisperNameList::MODE_IDLE) {
        return;
    }
    std::optional<std::string> kEntry;
    if (ChatKeyReleased(KEY_UP)) {
        kEntry = m_kChatHistory.Prev();
    } else if (ChatKeyReleased(KEY_DOWN)) {
        kEntry = m_kChatHistory.Next();
    } else if (ChatKeyReleased(KEY_TAB)) {
        if (IChatView* pkChat = GetView<IChatView>(GameWinSlot::ChatDisplayWin2)) {
            pkChat->SelectNextTab();
        }
    }
    // Without an entry, as after the tab key, the typed text stays as it is.
    if (kEntry) {
        SetChatInputText(kEntry->c_str());
    }
}

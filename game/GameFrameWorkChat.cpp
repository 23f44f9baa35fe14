/*
 * Connects the chat, play guide and announcement windows with the game and sends chat, invitation
 * and block requests to the server. A submitted line is logged and passed to SubmitChatLine, whose
 * commands can come back here through SendChatReq, SendPartyInviteReq and the other senders.
 * Windows are looked up by slot at the moment of the call, and a missing view is skipped. The name
 * and text senders log their argument before they decide whether to send. Whisper targets sit in a
 * fixed array where a default CharName marks a free slot.
 */
#include "data/AccountCharData.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "game/CharacterWinViews.h"
#include "game/ChatCommandText.h"
#include "game/ChatWinViews.h"
#include "game/GameFrameWork.h"
#include "game/GameLookups.h"
#include "game/QuestWinViews.h"
#include "game/SocialWinViews.h"
#include "platform/Log.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Printed after a friend request, with the name (TextData3).
constexpr std::uint32_t kFriendAskedText = 0x2B444487;
// TextData: a party invitation refused while a scenario runs.
constexpr std::uint32_t kInviteInScenarioText = 0x01E7AE39;

// A string_view need not end in a zero byte, so the length goes along as the precision of %.*s.
void LogChat(const char* pcOperation, std::string_view kDetail) {
    platform::Log(platform::LogLevel::Info, "chat: %s %.*s", pcOperation,
                  static_cast<int>(kDetail.size()), kDetail.data());
}

// Appended piece by piece: g++ 12 at -O3 reports a false overlap in chains of string
// temporaries.
std::string Quoted(const char* pcText) {
    // Null is logged as a bare dash, which keeps it apart from an empty text, logged as two
    // quotes.
    if (!pcText) {
        return "-";
    }
    std::string kQuoted(1, '"');
    kQuoted.append(pcText).append(1, '"');
    return kQuoted;
}

} // namespace

// Opens the chat input with the given text, unless an amount window is in front or the input is
// open already.
void GameFrameWork::TypeIntoChat(const char* pcText) {
    using enum GameWinSlot;
    RkWinMgr* manager = RkWinMgr::GetInstance();
    RkWin* top = manager ? manager->GetTopWindow() : nullptr;
    // The amount windows keep the keys while they are in front.
    for (GameWinSlot slot : {PrivateStoreWin, DivideWin, MoneyWin, HolyRewardMoneyWin}) {
        // The test of top matters: with no top window and no window in the slot both sides would
        // be null, compare equal and block the chat.
        if (top && top == GetWin(slot)) {
            return;
        }
    }
    // A line already being typed is left as it is.
    if (IsChatInputActive()) {
        return;
    }
    const char* text = pcText ? pcText : "";
    if (IChatView* pkChat = GetView<IChatView>(ChatDisplayWin2)) {
        pkChat->OpenInput(text);
    }
}

bool GameFrameWork::IsChatInputActive() const {
    const IChatView* pkChat = GetView<IChatView>(GameWinSlot::ChatDisplayWin2);
    return pkChat && pkChat->IsInputShown();
}

// Builds a line such as "[Bob] : hello"; a null name or text counts as empty.
void GameFrameWork::AddBracketChatLine(const char* pcName, const char* pcText) {
    std::string line = "[";
    line.append(pcName ? pcName : "").append("] : ").append(pcText ? pcText : "");
    AddChatWinLine(line.c_str());
}

void GameFrameWork::AddChatWinLine(const char* pcText) const {
    if (IChatView* pkChat = GetView<IChatView>(GameWinSlot::ChatDisplayWin2)) {
        pkChat->AddChatLine(pcText);
    }
}

// Logs the line as it was typed, before SubmitChatLine trims and filters it.
void GameFrameWork::SubmitChatInput(const char* pcText, const char* pcPrefix, const char* pcName) {
    std::string kDetail = Quoted(pcText);
    kDetail.append(1, ' ').append(Quoted(pcPrefix)).append(1, ' ').append(Quoted(pcName));
    LogChat("SubmitChatInput", kDetail);
    SubmitChatLine(pcText, pcPrefix);
}

void GameFrameWork::OpenChatInputWith(const char* pcText) {
    LogChat("OpenChatInputWith", Quoted(pcText));
    TypeIntoChat(pcText);
}

namespace {

// The panel takes the mouse: no modal window, or the modal window is the panel or holds it.
bool ChatPanelTakesInput(const RkWinMgr* pkManager, const RkWin* pkPanel) {
    const RkWin* pkModal = pkManager ? pkManager->GetModal() : nullptr;
    // Climbs from the panel through its parents until it meets the modal window. Without a modal
    // window the loop does not run and the last line answers true; with one that is not on the
    // path it answers false.
    for (const RkWin* pkWin = pkPanel; pkModal && pkWin; pkWin = pkWin->GetParentWin()) {
        if (pkWin == pkModal) {
            return true;
        }
    }
    return !pkModal;
}

} // namespace

void GameFrameWork::ScrollChatByWheel(RkWin* pkPanel, RkWin* pkBoard) {
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (!pkPanel || !pkBoard || !pkManager) {
        return;
    }
    // Called every frame by each chat window: the wheel turned over another place is
    // left to the camera (or to the window it is over).
    if (RkWin::ms_iWheel == 0) {
        // The flag is cleared only while the wheel is still. Once the wheel turns, a window that
        // is not under the mouse returns without touching it, so it cannot undo the claim of
        // another chat window in the same frame.
        pkManager->SetWheelUsed(false);
        return;
    }
    if (!ChatPanelTakesInput(pkManager, pkPanel) || !pkPanel->IsShownWithParents() ||
        !pkPanel->IsInside(RkWin::ms_iMouseX, RkWin::ms_iMouseY)) {
        return;
    }
    // The wheel is claimed before the board is looked at, so it counts as used even when the board
    // offers no line view.
    pkManager->SetWheelUsed(true);
    if (IChatBoardView* pkLines = ViewOf<IChatBoardView>(pkBoard)) {
        // Only the sign of the wheel counts: one call moves one line, however far the wheel
        // turned.
        pkLines->ScrollOneLine(RkWin::ms_iWheel > 0);
    }
}

void GameFrameWork::ShowPlayGuideStep(std::int32_t iStep) {
    LogChat("ShowPlayGuideStep", std::to_string(iStep));
    RunPlayGuideStep(iStep);
}

void GameFrameWork::ShowPlayGuide(const char* pcName) {
    if (!pcName || !*pcName) {
        return;
    }
    LogChat("ShowPlayGuide", pcName);
    if (IPlayGuideView* pkGuide = GetView<IPlayGuideView>(GameWinSlot::PlayGuideWin)) {
        pkGuide->OpenByName(pcName);
    }
}

void GameFrameWork::ShowPlayGuideWin() {
    if (RkWin* pkGuide = GetWin(GameWinSlot::PlayGuideWin); pkGuide && !IsOnScreen(pkGuide)) {
        ShowOnScreen(pkGuide);
    }
}

void GameFrameWork::ClosePlayGuideWin() {
    if (RkWin* pkGuide = GetWin(GameWinSlot::PlayGuideWin); IsOnScreen(pkGuide)) {
        CloseOnScreen(pkGuide);
    }
}

// Closes the guide when it is on screen; otherwise its page is refreshed first, so that the window
// opens with current content.
void GameFrameWork::TogglePlayGuideWin() {
    RkWin* pkGuide = GetWin(GameWinSlot::PlayGuideWin);
    if (IsOnScreen(pkGuide)) {
        CloseOnScreen(pkGuide);
        return;
    }
    if (IPlayGuideView* pkView = GetView<IPlayGuideView>(GameWinSlot::PlayGuideWin)) {
        pkView->RefreshPageView();
    }
    ShowOnScreen(pkGuide);
}

void GameFrameWork::ShowPlayGuideMinWin() {
    ShowOnScreen(GetWin(GameWinSlot::PlayGuideMinWin));
}

void GameFrameWork::ClosePlayGuideMinWin() {
    if (RkWin* pkButton = GetWin(GameWinSlot::PlayGuideMinWin); IsOnScreen(pkButton)) {
        CloseOnScreen(pkButton);
    }
}

void GameFrameWork::SendFriendAddReq(const CharName& kName) {
    LogChat("SendFriendAddReq", CharNameText(kName));
    // The body is two names of fixed size, the sender's own first and the asked friend's second.
    // The order tells them apart, as the body carries no other mark.
    std::array<std::uint8_t, 2 * sizeof(CharName)> aucBody{};
    const CharName kOwn = MakeCharName(AccountCharData::Instance().GetCharName());
    std::copy(kOwn.begin(), kOwn.end(), aucBody.begin());
    std::copy(kName.begin(), kName.end(), aucBody.begin() + sizeof(CharName));
    SendWorldMessage(21, 1, aucBody.data(), static_cast<std::uint32_t>(aucBody.size()));
    // Copied into a string because the format call needs a zero-terminated text. The notice
    // follows the sending at once and does not wait for a reply.
    const std::string kShown(CharNameText(kName));
    ShowSystemMessage(
        FormatChecked(TextData3::GetText(kFriendAskedText), {kShown.c_str()}).c_str());
}

void GameFrameWork::SendPartyInviteReq(const CharName& kName) {
    LogChat("SendPartyInviteReq", CharNameText(kName));
    // No invitations while a scripted scenario runs.
    if (IsHideOthersActive()) {
        ShowSystemMessage(TextData::GetText(kInviteInScenarioText));
        return;
    }
    // The whole fixed-size name is sent, whatever the length of its text.
    SendWorldMessage(14, 2, kName.data(), static_cast<std::uint32_t>(kName.size()));
}

void GameFrameWork::SendRaidInviteReq(const CharName& kName) {
    LogChat("SendRaidInviteReq", CharNameText(kName));
    SendWorldMessage(44, 12, kName.data(), static_cast<std::uint32_t>(kName.size()));
}

void GameFrameWork::SendChatBlock3(const CharName& kName) {
    LogChat("SendChatBlock3", CharNameText(kName));
    // A name the list holds already is not asked for again.
    if (GetSocialLists().m_kChatBlocks.Find(kName)) {
        return;
    }
    SendWorldMessage(42, 3, kName.data(), static_cast<std::uint32_t>(kName.size()));
}

void GameFrameWork::SendChatReq(const char* pcText) {
    LogChat("SendChatReq", Quoted(pcText));
    if (!pcText || !*pcText) {
        return;
    }
    // 8/1: a length byte and at most 127 bytes of text, cut between characters (a lead
    // byte that would end the text is dropped).
    constexpr std::size_t kMaxChatBytes = 127;
    const std::string_view kText(pcText);
    // The cut length has to be known before the body is built, because it is written as the first
    // byte. "hi" gives the byte 2 and two letters, so 3 bytes are sent; the longest body is 128
    // bytes.
    const std::size_t uiLength = ChatTextBytes(kText, kMaxChatBytes);
    std::string kBody(1, static_cast<char>(uiLength));
    kBody.append(kText.substr(0, uiLength));
    SendZoneMessage(8, 1, kBody.data(), static_cast<std::uint32_t>(kBody.size()));
}

void GameFrameWork::ShowAnnounce(const char* pcText, const GameColor& kColour) {
    std::string kDetail = Quoted(pcText);
    // The colour is logged as four numbers in the order red, green, blue, alpha.
    for (std::uint8_t ucPart : {kColour.r, kColour.g, kColour.b, kColour.a}) {
        kDetail.append(1, ' ').append(std::to_string(ucPart));
    }
    LogChat("ShowAnnounce", kDetail);
    if (IAnnounceView* pkAnnounce = GetView<IAnnounceView>(GameWinSlot::AnnounceWin)) {
        pkAnnounce->ShowAnnouncement(pcText ? pcText : "", kColour, false, 0.0f);
    }
}

void GameFrameWork::MarkNextAnnouncementTimed() {
    if (IAnnounceView* pkAnnounce = GetView<IAnnounceView>(GameWinSlot::AnnounceWin)) {
        pkAnnounce->MarkNextTimed();
    }
}

void GameFrameWork::SendNameAction95(const CharName& kName) {
    LogChat("SendNameAction95", CharNameText(kName));
}

void GameFrameWork::SendSpamSettings(bool bShowSpam, bool bFilterOn, std::uint8_t ucThreshold) {
    // The two switches travel as 0 or 1 and the threshold as given: true, false and 5 become the
    // bytes 1, 0, 5.
    const std::uint8_t aucBody[3] = {static_cast<std::uint8_t>(bShowSpam ? 1 : 0),
                                     static_cast<std::uint8_t>(bFilterOn ? 1 : 0), ucThreshold};
    SendWorldMessage(2, 70, aucBody, sizeof(aucBody));
    std::string kDetail = std::to_string(aucBody[0]);
    kDetail.append(1, ' ').append(std::to_string(aucBody[1])).append(1, ' ');
    kDetail.append(std::to_string(aucBody[2]));
    LogChat("SendSpamSettings", kDetail);
}

void GameFrameWork::AddWhisperTarget(const CharName& kName) {
    // An empty name must not get in, since it would look like a free slot; the player's own name
    // is no whisper target.
    if (kName == CharName{} || CharNameText(kName) == AccountCharData::Instance().GetCharName()) {
        return;
    }
    // A name already held keeps its place, so using it again does not make it newer.
    if (std::find(m_akWhisperTargets.begin(), m_akWhisperTargets.end(), kName) !=
        m_akWhisperTargets.end()) {
        return;
    }
    for (CharName& kEntry : m_akWhisperTargets) {
        if (kEntry == CharName{}) {
            kEntry = kName;
            return;
        }
    }
    // With no free slot the oldest name is dropped: the rotation brings it to the back, where the
    // new one overwrites it. With three slots, A B C and a new D become B C A and then B C D.
    std::rotate(m_akWhisperTargets.begin(), m_akWhisperTargets.begin() + 1,
                m_akWhisperTargets.end());
    m_akWhisperTargets.back() = kName;
}

// The character select screen's conversation with the world manager: the requests it
// sends and the answers OnPacket dispatches (see CharSelectMessages.h for the bodies).

#include "actors/Avatar.h"
#include "actors/CharacterManager.h"
#include "app/AppServices.h"
#include "app/KeyBinding.h"
#include "app/Net.h"
#include "app/NetMgr.h"
#include "app/RkFrameMgr.h"
#include "app/ServerOptions.h"
#include "data/AccountCharData.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "engine/core/NiNode.h"
#include "login/AccountFrameWork.h"
#include "login/ChangeNameWin.h"
#include "login/CharOptionStore.h"
#include "login/CharSelectFrameWork.h"
#include "login/CharSelectMenuWin.h"
#include "login/CharSelectMessages.h"
#include "login/LoginInfo.h"
#include "login/LoginServices.h"
#include "login/ZoneCharMessages.h"
#include "login/ZoneLoginNetFrameWork.h"
#include "script/LuaScriptMgr.h"
#include "script/Tutorial.h"
#include "ui/MsgBox.h"
#include "ui/RkWinMgr.h"
#include "world/WdFadeNode.h"

#include <algorithm>
#include <cstring>

namespace {

// StartRefusalText walks these pairs from the top and stops at the first equal code, so a second
// row with the same code would never be reached.
struct CharSelectRefusal {
    std::uint16_t m_usCode;
    std::uint32_t m_uiText;
};

// The texts of the start refusals (4/2); 328 is of the second table, any other code
// shows the zone failure text.
constexpr CharSelectRefusal kCharSelectRefusals[] = {
    {321, 0x0E452836},  {322, 0x325B828F},  {323, 0x325B828F},  {324, 0x2B4E8FA1},
    {1410, 0xE08E774B}, {1411, 0x36996552}, {1412, 0x3C92CBA8}, {1413, 0x209DBCA0},
    {1414, 0x3D956D55}, {1415, 0x439C695F}, {1416, 0x2B9C7959}, {1417, 0x328E6DA0},
    {1418, 0x4099779B}, {1419, 0x29956D5F}, {1420, 0x289566A4}, {1421, 0xEE49784F},
    {1422, 0x2097695C}, {1423, 0x32A069A1}, {1424, 0x05706D45}, {1425, 0xE796695E},
    {1426, 0x7EE9AEA6}, {1427, 0x37957853}, {1428, 0x398A715B}, {1429, 0xB24FEB22},
};
// Compared before the array is searched, because the rows carry no table number and are all
// answered with table 1.
constexpr std::uint16_t kCharSelectRefusalTable2 = 328;
// OnSessionResult reacts to this one code of 3/23 and ignores other values.
constexpr std::uint16_t kCharSelectSessionOtherText = 1667;

// Turns a missing text into an empty one, so the result can be handed on as a "%s" argument or a
// format string without a null check.
const char* CharSelectPacketText(const char* pcText) {
    return pcText ? pcText : "";
}

} // namespace

// --- sent -----------------------------------------------------------------------------------

void CharSelectFrameWork::SendToWorld(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                      std::span<const std::uint8_t> kPayload) {
    // Without a world connection the request is dropped, and as nothing is returned the caller
    // cannot tell.
    if (!m_spWorldNet) {
        return;
    }
    // The department takes the upper 6 bits and the command the lower 10: 4/273 becomes 4 << 10 |
    // 273 = 4369 (0x1111). A command of 1024 or more would run into the department bits, and a
    // department above 63 would lose its top bits in the 16-bit cast.
    const std::uint16_t usOpcode = static_cast<std::uint16_t>(uiDepartment << 10 | uiCommand);
    // The opcode is appended before Send receives the body, so it is handed over first. Its two
    // bytes are passed as they lie in memory, in the machine's own byte order.
    m_spWorldNet->Append(&usOpcode, sizeof(usOpcode));
    m_spWorldNet->Send(kPayload.data(), static_cast<std::uint32_t>(kPayload.size()));
}

// Begins WAIT_START, which OnZoneAddress ends on a readable address and OnStartRefused ends once
// it has a text to show.
void CharSelectFrameWork::SendStartRequest() {
    const std::uint8_t ucSlot = AccountCharData::Instance().GetSelectedSlot();
    SendToWorld(CharSelectMsg::kChar, CharSelectMsg::kStartCommand, {&ucSlot, 1});
    m_kWait.Begin(WAIT_START);
}

void CharSelectFrameWork::SendDeleteRequest() {
    // -1 means that no slot is chosen for deletion. The slot stays set while the request is under
    // way; OnDeleteRefused and OnCharDeleted put it back to -1.
    if (m_iDeleteSlot == -1) {
        return;
    }
    const auto ucSlot = static_cast<std::uint8_t>(m_iDeleteSlot & 0xFF);
    SendToWorld(CharSelectMsg::kAvatar, CharSelectMsg::kDeleteCommand, {&ucSlot, 1});
    m_kWait.Begin(WAIT_DELETE);
}

// Shares WAIT_RENAME with the forced rename, so OnRenamed and OnForcedRenamed both end the same
// wait. The slot sent is the one selected at the time of the call.
void CharSelectFrameWork::SendRenameRequest(const CharName& kName) {
    const auto kBody = CharSelectMsg::MakeRename(AccountCharData::Instance().GetSelectedSlot(), kName);
    SendToWorld(CharSelectMsg::kAvatar, CharSelectMsg::kRenameCommand, kBody);
    m_kWait.Begin(WAIT_RENAME);
}

// The body is laid out as for 5/15; only the department and command differ. The answer comes as
// 45/12, which has its result in front of the slot and name and therefore needs its own reader.
void CharSelectFrameWork::SendForcedRenameRequest(const CharName& kName) {
    const auto kBody = CharSelectMsg::MakeRename(AccountCharData::Instance().GetSelectedSlot(), kName);
    SendToWorld(CharSelectMsg::kCharName, CharSelectMsg::kForcedRenameCommand, kBody);
    m_kWait.Begin(WAIT_RENAME);
}

// Begins no wait, unlike the start, delete and rename requests.
void CharSelectFrameWork::SendQuestionAnswer(std::uint8_t ucAnswer) {
    SendToWorld(CharSelectMsg::kChar, CharSelectMsg::kQuestionAnswerCommand, {&ucAnswer, 1});
}

// --- received -------------------------------------------------------------------------------

std::int32_t CharSelectFrameWork::OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                           std::int32_t iLength, const std::uint8_t* pucPayload) {
    using namespace CharSelectMsg;
    // A negative length is raised to 0 first, since cast to size_t it would become a huge size. A
    // null pointer gives an empty span whatever the length says, so the handlers can rely on the
    // span's size alone.
    const std::span<const std::uint8_t> kPayload(
        pucPayload, pucPayload ? static_cast<std::size_t>(std::max(iLength, 0)) : 0);
    // Joins both numbers into one switch value, so that equal commands of different departments
    // stay apart: 4/3 gives 0x40003 and 28/3 gives 0x1C0003. The lambda captures nothing and can
    // be evaluated at compile time, which the case labels require.
    const std::uint32_t uiKey = uiDepartment << 16 | uiCommand;
    auto key = [](std::uint32_t d, std::uint32_t c) { return d << 16 | c; };
    switch (uiKey) {
    case key(kUser, kSessionResultCommand): OnSessionResult(kPayload); break;
    case key(kUser, kBackAnswerCommand): OnWorldSelectAnswer(kPayload); break;
    case key(kChar, kStartRefusedCommand): OnStartRefused(kPayload); break;
    case key(kChar, kZoneAddressCommand): OnZoneAddress(kPayload); break;
    case key(kChar, kQuestionCommand): OnQuestion(); break;
    case key(kChar, kNewCharGuideCommand): OnNewCharGuide(); break;
    case key(kAvatar, kDeleteRefusedCommand): OnDeleteRefused(kPayload); break;
    case key(kAvatar, kDeletedCommand): OnCharDeleted(kPayload); break;
    case key(kAvatar, kRenamedCommand): OnRenamed(kPayload); break;
    case key(kCharName, kForcedRenamedCommand): OnForcedRenamed(kPayload); break;
    // Taken without any action. The case is still needed, because without it the message would
    // fall to the default and be answered with 0 as unknown.
    case key(kAct, kIgnoredActCommand): break;
    case key(kCharOption, kShortCutsCommand): OnShortCuts(kPayload); break;
    case key(kCharOption, kShortCutListCommand): OnShortCutList(kPayload); break;
    case key(kCharOption, kBarLayoutCommand): OnBarLayout(kPayload); break;
    case key(kCharOption, kWindowLayoutCommand): OnWindowLayout(kPayload); break;
    case key(kCharOption, kKeyMapCommand): OnKeyMap(kPayload); break;
    case key(kCharOption, kKeyListCommand): OnKeyList(kPayload); break;
    // 28/11 and 22/11 carry the same body and share one handler.
    case key(kCharOption, kGameOptionsCommand):
    case key(kKq, kGameOptionsCommand): OnGameOptions(kPayload); break;
    case key(kCharOption, kOptionValuesCommand): OnOptionValues(kPayload); break;
    case key(kCharOption, kIgnoredOption7Command):
    case key(kCharOption, kIgnoredOption9Command): break;
    case key(kPrison, kPrisonCommand): OnPrisonInfo(kPayload); break;
    case key(kChargedItem, kPrivateStoreCommand): OnPrivateStoreSlots(kPayload); break;
    default:
        // 0 marks a message this screen does not know. A known one returns iLength even if its
        // handler rejected the body.
        return 0;
    }
    return iLength;
}

void CharSelectFrameWork::OnSessionResult(std::span<const std::uint8_t> kPayload) {
    // A payload too short for a code gives an empty optional and changes nothing. The flag is only
    // set here; other codes do not clear it.
    const auto kCode = CharSelectMsg::ReadCode(kPayload);
    if (kCode && *kCode == kCharSelectSessionOtherText) {
        LoginInfo::Instance().m_bSessionResult = true;
    }
}

void CharSelectFrameWork::OnWorldSelectAnswer(std::span<const std::uint8_t> kPayload) {
    const auto kAnswer = CharSelectMsg::ReadBackAnswer(kPayload);
    // An unreadable answer returns before End, so WAIT_BACK goes on.
    if (!kAnswer) {
        return;
    }
    m_kWait.End(WAIT_BACK);
    if (kAnswer->m_usResult == CharSelectMsg::kBackWithRelogin) {
        // The account screen is looked up before this screen is left: if it is not found, the
        // method returns without going back, as there would be nothing to take the key. The cast
        // relies on the lookup by AccountFrameWork's own RTTI.
        auto* pkAccount = static_cast<AccountFrameWork*>(
            RkFrameMgr::Instance().GetFrameWork(&AccountFrameWork::ms_RTTI));
        if (!pkAccount) {
            return;
        }
        ReturnToLogin();
        // Arming the key is what tells the account screen to log in again with it.
        pkAccount->ArmRelogin(kAnswer->m_aucKey);
        return;
    }
    // Results other than 7768 carry no key, so the return happens without arming a new login.
    ReturnToLogin();
}

// Gives the table number along with the text id, because the caller must ask TextData2 for table 2
// and TextData otherwise. For example 328 gives table 2 with kStartRefusedText2, 1413 gives table
// 1 with 0x209DBCA0, and an unlisted 999 gives table 1 with kZoneFailedText.
ErrorCodeTextRef CharSelectFrameWork::StartRefusalText(std::uint16_t usCode) {
    if (usCode == kCharSelectRefusalTable2) {
        return {2, kStartRefusedText2};
    }
    for (const CharSelectRefusal& kRefusal : kCharSelectRefusals) {
        if (kRefusal.m_usCode == usCode) {
            return {1, kRefusal.m_uiText};
        }
    }
    return {1, kZoneFailedText};
}

void CharSelectFrameWork::OnStartRefused(std::span<const std::uint8_t> kPayload) {
    // A refusal without its code is a refusal all the same (the text of any other code).
    const ErrorCodeTextRef kText = StartRefusalText(CharSelectMsg::ReadCode(kPayload).value_or(0));
    // A payload without a code was read as 0 above; 0 is in no row, so it ends at kZoneFailedText.
    const char* pcText = kText.m_ucTable == 2 ? TextData2::GetText(kText.m_uiTextId)
                                              : TextData::GetText(kText.m_uiTextId);
    if (!pcText || !*pcText) {
        return; // no text for the id: the wait goes on (until its limit)
    }
    // The wait and its box are taken down before the refusal is shown. MSG_START_ENDED is passed
    // along as the message that belongs to this box.
    m_kWait.End(WAIT_START);
    DestroyWaitBox();
    ShowBoxThen(pcText, MSG_START_ENDED);
}

void CharSelectFrameWork::OnZoneAddress(std::span<const std::uint8_t> kPayload) {
    const auto kAddress = CharSelectMsg::ReadZoneAddress(kPayload);
    // A short body leaves WAIT_START running and the stored address untouched.
    if (!kAddress) {
        return;
    }
    m_kWait.End(WAIT_START); // the zone login waits for its own answers
    LoginInfo& kInfo = LoginInfo::Instance();
    // The length is LoginInfo's own constant, not the 16 of CharSelectMsg. It must not exceed the
    // 17 bytes of the source array, whose last byte is the terminator.
    std::memcpy(kInfo.m_acZoneAddress, kAddress->m_acAddress, LoginInfo::kAddressSize);
    kInfo.m_uiZonePort = kAddress->m_usPort;
    // Address and port are stored before this call, so they are in place when the zone login is
    // started.
    StartOther(&ZoneLoginNetFrameWork::ms_RTTI);
    if (m_pkMenuWin) {
        m_pkMenuWin->HighlightStart(false);
    }
}

void CharSelectFrameWork::OnQuestion() {
    const char* pcText = CharSelectPacketText(TextData3::GetText(kQuestionText3));
    // The text goes in as an argument of "%s", so a percent sign inside it is not taken for a
    // format.
    MsgBox* pkBox = ShowMsgBoxModal(2, "%s", {FormatArg(pcText)});
    if (pkBox) {
        MsgBoxMessage kNo;
        kNo.m_iKind = MSG_QUESTION_ANSWER;
        kNo.m_a = 0;
        // Both answers have the same kind and differ only in m_a: 0 for no, 1 for yes. The
        // receiver must therefore look at m_a to tell them apart.
        MsgBoxMessage kYes = kNo;
        kYes.m_a = 1;
        pkBox->SetTargets(this, &kNo, &kYes);
    }
}

// A new character's first entry: the tutorial script is loaded and the tutorial enabled,
// so that it runs from the first frame of the game screen.
void CharSelectFrameWork::OnNewCharGuide() {
    GetLuaScriptMgr()->LoadScript(LuaScriptMgr::TUTORIAL);
    Tutorial::GetInstance()->m_bEnabled = true;
}

void CharSelectFrameWork::OnDeleteRefused(std::span<const std::uint8_t> kPayload) {
    // A refusal without its code is a refusal all the same (the text of any other code).
    const std::uint16_t usCode = CharSelectMsg::ReadCode(kPayload).value_or(0);
    m_kWait.End(WAIT_DELETE);
    // Only code 199 picks the guild text. Other codes, and the 0 that stands for a missing one,
    // get the general refusal text.
    ShowBox(CharSelectPacketText(TextData::GetText(
        usCode == CharSelectMsg::kDeleteRefusedGuild ? kDeleteGuildText : kDeleteRefusedText)));
    // With the slot back at -1, SendDeleteRequest does nothing until a slot is chosen again.
    m_iDeleteSlot = -1;
    EnableMenu(true);
}

// Ends the wait, then removes the character from the account data, the scene and the character
// manager in that order, and last brings the selection and the windows into line. The slot comes
// from the message, not from m_iDeleteSlot.
void CharSelectFrameWork::OnCharDeleted(std::span<const std::uint8_t> kPayload) {
    const auto kSlot = CharSelectMsg::ReadSlot(kPayload);
    if (!kSlot) {
        return;
    }
    m_kWait.End(WAIT_DELETE);
    AccountCharData& kAccount = AccountCharData::Instance();
    if (!kAccount.FindCharSlot(*kSlot)) {
        return; // a slot the account does not hold changes nothing
    }
    kAccount.RemoveCharSlot(*kSlot);
    // The slot is a byte from the network, so it is held against kSlots before it indexes the
    // array. The account data may know the slot while no avatar stands there; then only the scene
    // work is skipped.
    if (*kSlot < kSlots && m_apkAvatars[*kSlot]) {
        Avatar* pkAvatar = m_apkAvatars[*kSlot];
        // The model is fetched and detached from its stand while the avatar is still registered,
        // because RemoveChar comes next and the avatar must not be used after it.
        NiNode* pkModel = static_cast<NiNode*>(pkAvatar->GetRootNode());
        if (m_aspAvatarNodes[*kSlot] && pkModel) {
            m_aspAvatarNodes[*kSlot]->DetachChild(pkModel);
        }
        if (CharacterManager* pkChars = CharacterManager::GetInstance()) {
            pkChars->RemoveChar(pkAvatar);
        }
        // Clearing the pointer is what makes the none_of test below count this slot as empty.
        m_apkAvatars[*kSlot] = nullptr;
    }
    // A selection that named the deleted slot is dropped; otherwise SendStartRequest would go on
    // sending the number of a character that is gone.
    if (kAccount.GetSelectedSlot() == *kSlot) {
        kAccount.SetSelectedSlot(AccountCharData::kNoSlot);
    }
    m_iDeleteSlot = -1;
    EnableMenu(true);
    // The hint appears only when the last avatar has gone; with one pointer still set, none_of is
    // false.
    if (std::none_of(std::begin(m_apkAvatars), std::end(m_apkAvatars),
                     [](Avatar* pkAvatar) { return pkAvatar != nullptr; }) &&
        m_pkMenuWin) {
        m_pkMenuWin->ShowNoCharHint();
    }
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    if (m_pkChangeNameWin && pkMgr && pkMgr->IsOpen(m_pkChangeNameWin)) {
        pkMgr->Close(m_pkChangeNameWin);
    }
    if (m_pkMenuWin) {
        m_pkMenuWin->HighlightStart(false);
    }
}

void CharSelectFrameWork::OnRenamed(std::span<const std::uint8_t> kPayload) {
    const auto kAnswer = CharSelectMsg::ReadRenamed(kPayload);
    if (!kAnswer) {
        return;
    }
    m_kWait.End(WAIT_RENAME);
    // Success and a taken name are the two results handled. Another result ends the wait and
    // leaves record and window as they are.
    if (kAnswer->m_usResult == CharSelectMsg::kRenameDone) {
        CharSlotInfo* pkRecord = AccountCharData::Instance().FindCharSlot(kAnswer->m_ucSlot);
        if (!pkRecord) {
            return;
        }
        // The name lies at byte 4 of the slot record and is overwritten whole with the server's
        // version, not with what the player typed. It must be written before ShowCharInfo reads
        // the record.
        std::copy(kAnswer->m_kName.begin(), kAnswer->m_kName.end(), pkRecord->Bytes() + 4);
        if (m_pkMenuWin) {
            m_pkMenuWin->SetStartDeleteEnabled(true);
            m_pkMenuWin->ShowCharInfo(pkRecord);
        }
        RkWinMgr* pkMgr = RkWinMgr::GetInstance();
        if (m_pkChangeNameWin && pkMgr) {
            pkMgr->Close(m_pkChangeNameWin);
        }
    } else if (kAnswer->m_usResult == CharSelectMsg::kRenameTaken) {
        // A taken name does not close the rename window, unlike success.
        const char* pcText = CharSelectPacketText(TextData::GetText(kNameTakenText));
        SetLastBoxText(pcText);
        ShowMsgBox(1, "%s", {FormatArg(pcText)});
    }
}

// Differs from OnRenamed in two ways: the slot is looked up before the result is examined, so a
// refusal for an unknown slot shows no box, and the rename window is closed after a refusal as
// well as after success.
void CharSelectFrameWork::OnForcedRenamed(std::span<const std::uint8_t> kPayload) {
    const auto kAnswer = CharSelectMsg::ReadForcedRenamed(kPayload);
    if (!kAnswer) {
        return;
    }
    m_kWait.End(WAIT_RENAME);
    CharSlotInfo* pkRecord = AccountCharData::Instance().FindCharSlot(kAnswer->m_ucSlot);
    if (!pkRecord) {
        return;
    }
    switch (kAnswer->m_usResult) {
    case CharSelectMsg::kForcedRenameDone:
        std::copy(kAnswer->m_kName.begin(), kAnswer->m_kName.end(), pkRecord->Bytes() + 4);
        // The flags are cleared before ShowCharInfo, so the menu is given a record that no longer
        // asks for a rename.
        pkRecord->ClearRenameFlags();
        if (m_pkMenuWin) {
            m_pkMenuWin->ShowCharInfo(pkRecord);
            m_pkMenuWin->SetStartDeleteEnabled(true);
        }
        ShowBox(CharSelectPacketText(TextData2::GetText(kForcedDoneText2)));
        break;
    case CharSelectMsg::kForcedRenameTaken:
        ShowBox(CharSelectPacketText(TextData2::GetText(kForcedTakenText2)));
        break;
    case CharSelectMsg::kForcedRenameBadName:
        ShowBox(CharSelectPacketText(TextData::GetText(kForcedBadText)));
        break;
    default: {
        // The table text is used as the format here and receives the result code as its integer,
        // so unlisted codes can be told apart on screen.
        const std::string kText =
            FormatChecked(CharSelectPacketText(TextData2::GetText(kForcedOtherText2)),
                          {static_cast<int>(kAnswer->m_usResult)});
        ShowBox(kText.c_str());
        break;
    }
    }
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    if (m_pkChangeNameWin && pkMgr) {
        pkMgr->Close(m_pkChangeNameWin);
    }
}

// --- the character's stored options (the zone login's marks) -------------------------------

void CharSelectFrameWork::OnShortCuts(std::span<const std::uint8_t> kPayload) {
    // The mark is set before the body is read: it records that the answer came, even when the body
    // turns out to be unreadable.
    ZoneLoginNetFrameWork::SetMark(ZoneLoginNetFrameWork::MARK_SHORTCUTS);
    g_bWantDefaultShortCuts = false;
    const auto kBody = CharSelectMsg::ReadShortCuts(kPayload);
    if (!kBody) {
        return;
    }
    const LoginServices& kServices = GetLoginServices();
    // The old shortcuts are cleared before new ones are loaded, and also when the block is absent.
    // An unreadable body has already returned above and leaves them alone.
    if (kServices.m_kClearShortCuts) {
        kServices.m_kClearShortCuts();
    }
    if (!kBody->m_bPresent) {
        // With no stored shortcuts, the defaults are wanted up to and including level 5; at level
        // 6 the bar stays empty.
        g_bWantDefaultShortCuts = AccountCharData::Instance().GetLevel() <= 5;
        return;
    }
    if (kServices.m_kLoadShortCuts) {
        kServices.m_kLoadShortCuts(kBody->m_kBlock);
    }
}

void CharSelectFrameWork::OnShortCutList(std::span<const std::uint8_t> kPayload) {
    // 28/50 sets the same mark as 28/3, so either form counts as the shortcut answer. The payload
    // is passed on whole, count included.
    ZoneLoginNetFrameWork::SetMark(ZoneLoginNetFrameWork::MARK_SHORTCUTS);
    g_bWantDefaultShortCuts = false;
    // A count past the entries leaves the stored slots as they were.
    if (const auto& kLoad = GetLoginServices().m_kLoadShortCutList) {
        kLoad(kPayload);
    }
}

void CharSelectFrameWork::OnBarLayout(std::span<const std::uint8_t> kPayload) {
    ZoneLoginNetFrameWork::SetMark(ZoneLoginNetFrameWork::MARK_BAR_LAYOUT);
    const auto kBody = CharSelectMsg::ReadOptionBlock(kPayload, CharSelectMsg::OptionBlock::BarLayout);
    // The chain stops at the first failure, so TakeBlock runs only for a block that is present and
    // whole. The flag is assigned in all cases, which clears an acceptance left from an earlier
    // answer.
    g_bBarLayoutAccepted = kBody && kBody->m_bPresent &&
                           CharOptionStore::Instance().TakeBlock(
                               CharSelectMsg::OptionBlock::BarLayout, kBody->m_kBlock);
}

void CharSelectFrameWork::OnWindowLayout(std::span<const std::uint8_t> kPayload) {
    ZoneLoginNetFrameWork::SetMark(ZoneLoginNetFrameWork::MARK_WINDOW_LAYOUT);
    const auto kBody =
        CharSelectMsg::ReadOptionBlock(kPayload, CharSelectMsg::OptionBlock::WindowLayout);
    // Follows the same chain as the bar layout, with the 258-byte block.
    g_bWindowLayoutAccepted = kBody && kBody->m_bPresent &&
                              CharOptionStore::Instance().TakeBlock(
                                  CharSelectMsg::OptionBlock::WindowLayout, kBody->m_kBlock);
}

void CharSelectFrameWork::OnKeyMap(std::span<const std::uint8_t> kPayload) {
    ResetKeyBindings();
    // Once 28/51 has set its mark, the block of 28/15 is not stored, and g_bKeyMapAccepted keeps
    // the value it had.
    if (ZoneLoginNetFrameWork::HasMark(ZoneLoginNetFrameWork::MARK_KEY_LIST)) {
        return;
    }
    ZoneLoginNetFrameWork::SetMark(ZoneLoginNetFrameWork::MARK_KEY_MAP);
    const auto kBody = CharSelectMsg::ReadOptionBlock(kPayload, CharSelectMsg::OptionBlock::KeyMap);
    g_bKeyMapAccepted = kBody && kBody->m_bPresent &&
                        CharOptionStore::Instance().TakeBlock(CharSelectMsg::OptionBlock::KeyMap,
                                                              kBody->m_kBlock);
    // The taken key map is reported back whole (28/57, through the game framework).
    const AppServices& kServices = GetAppServices();
    if (g_bKeyMapAccepted && kServices.m_kReportKeyMap) {
        kServices.m_kReportKeyMap();
    }
}

// Sets the mark that OnKeyMap tests, and hands over the raw payload without a reader from
// CharSelectMsg.
void CharSelectFrameWork::OnKeyList(std::span<const std::uint8_t> kPayload) {
    ZoneLoginNetFrameWork::SetMark(ZoneLoginNetFrameWork::MARK_KEY_LIST);
    ApplyServerKeyBindings(kPayload.data(), kPayload.size());
}

void CharSelectFrameWork::OnGameOptions(std::span<const std::uint8_t> kPayload) {
    ZoneLoginNetFrameWork::SetMark(ZoneLoginNetFrameWork::MARK_GAME_OPTIONS);
    const auto kBody =
        CharSelectMsg::ReadOptionBlock(kPayload, CharSelectMsg::OptionBlock::GameOptions);
    const AppServices& kServices = GetAppServices();
    // TakeBlock stands before the callback test, so the options are stored even when nobody has
    // registered a report function. Swapping the two would lose them in that case.
    if (kBody && kBody->m_bPresent &&
        CharOptionStore::Instance().TakeBlock(CharSelectMsg::OptionBlock::GameOptions,
                                              kBody->m_kBlock) &&
        kServices.m_kReportGameOptions) {
        // The taken option values are reported back (28/59, through the game framework).
        kServices.m_kReportGameOptions();
    }
}

// Sets the same mark as the block form of the options, so either message counts as the answer.
void CharSelectFrameWork::OnOptionValues(std::span<const std::uint8_t> kPayload) {
    ZoneLoginNetFrameWork::SetMark(ZoneLoginNetFrameWork::MARK_GAME_OPTIONS);
    ApplyServerGameOptions(kPayload.data(), kPayload.size());
}

void CharSelectFrameWork::OnPrisonInfo(std::span<const std::uint8_t> kPayload) {
    ZoneLoginNetFrameWork::SetMark(ZoneLoginNetFrameWork::MARK_PRISON);
    // Both values are reset first, so a short body or a code other than 3504 leaves the character
    // free with time 0, whatever an earlier message had set.
    g_bImprisoned = false;
    g_iPrisonTime = 0;
    const auto kState = CharSelectMsg::ReadPrison(kPayload);
    if (kState && kState->m_usCode == CharSelectMsg::kImprisoned) {
        g_bImprisoned = true;
        g_iPrisonTime = kState->m_usValue;
    }
}

void CharSelectFrameWork::OnPrivateStoreSlots(std::span<const std::uint8_t> kPayload) {
    // ReadSlot serves here as a plain reader of one byte; the value is a count, not a character
    // slot.
    const auto kCount = CharSelectMsg::ReadSlot(kPayload);
    // 20 is still accepted; 21 or more is ignored and the earlier count stays.
    if (kCount && *kCount <= CharSelectMsg::kMaxPrivateStoreSlots) {
        ZoneCharMessages::SetPrivateStoreSlotCount(*kCount);
    }
}

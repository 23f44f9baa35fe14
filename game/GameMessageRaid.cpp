// Department 44: the expedition. The client keeps it in RaidInfo and mirrors the main
// character's own party of the expedition into the Party model, so the party windows keep
// working inside an expedition. Bodies are checked against their layouts before they are
// read; lists never read past their body, and texts are cut to 128 bytes.

#include "game/GameFrameWork.h"

#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "game/GameServices.h"
#include "game/GuildWinViews.h"
#include "game/Party.h"
#include "game/RaidInfo.h"
#include "game/SocialWinViews.h"
#include "game/SystemWinViews.h"
#include "platform/Cp949.h"
#include "ui/MsgBox.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace {

// Keeps the client's view of an expedition in step with the server: requests pack small fixed
// bodies and send them, and handlers for the replies and broadcasts update the models and the
// interface. A handler usually checks the body length, changes the RaidInfo model, then brings
// minimap marks, expedition windows and the Party mirror into line and prints a text.
// Acknowledgements mostly go through one shared result check that speaks up for failures, since
// success is reported by the separate broadcast that carries the actual change. RaidInfo and Party
// are singletons that may be absent, so they are tested for null before use. The stored inviter
// name and the open question box are the state shared between an invitation and its answer.
constexpr std::uint32_t kRaidDept = 44;
// Width in bytes of a character name on the wire; body offsets such as 4 + kRaidName and list
// strides depend on it.
constexpr std::size_t kRaidName = 20;
// The result code for success. OnRaidResult stays silent on it, and the make and invite
// acknowledgements compare against it too.
constexpr std::uint16_t kRaidDone = 7808;
// The length of a text is sent as one byte and so could claim up to 255; RaidText caps it at this
// many bytes.
constexpr std::size_t kRaidTextMax = 128;
// Counted in characters, not bytes, so a notice of double-byte characters may keep up to 100 bytes
// on the large display.
constexpr std::size_t kRaidNoticeChars = 50;
constexpr std::uint32_t kRaidNoticeWordText = 0xFAF72626;
constexpr std::uint32_t kRaidNoticeSound = 41;
constexpr float kRaidNoticeSeconds = 3.0f;

// TextData2 texts.
constexpr std::uint32_t kRaidMadeText2 = 0x4580777E;
constexpr std::uint32_t kRaidMadeText2b = 0x95C5C4E0;
constexpr std::uint32_t kRaidFromPartyText2 = 0x41766A8B;
constexpr std::uint32_t kRaidNewMasterText2 = 0x460A1735;
constexpr std::uint32_t kRaidDismissText2 = 0x9780657F;
constexpr std::uint32_t kRaidAlreadyMemberText2 = 0x314410EF;
constexpr std::uint32_t kRaidInvitedText2 = 0x7CF3EBDA;
constexpr std::uint32_t kRaidInviteBusyText2 = 0xC1FC2214;
constexpr std::uint32_t kRaidInviteQuestionText2 = 0x240B0E23;
constexpr std::uint32_t kRaidRefusedText2 = 0x756D5FCF;
constexpr std::uint32_t kRaidJoinedText2 = 0xEADA1719;
constexpr std::uint32_t kRaidILeftText2 = 0x412E7193;
constexpr std::uint32_t kRaidMemberLeftText2 = 0x9F98DABD;
constexpr std::uint32_t kRaidKickedText2 = 0x4E727586;
constexpr std::uint32_t kRaidMemberKickedText2 = 0xFFB7C8DB;
constexpr std::uint32_t kRaidSubMasterAddText2 = 0x2F756280;
constexpr std::uint32_t kRaidSubMasterRemoveText2 = 0x8C72658F;
constexpr std::uint32_t kRaidLootMasterText2 = 0x21113334;
constexpr std::uint32_t kRaidNotLeaderText2 = 0x1E9E7454;
constexpr std::uint32_t kRaidAlreadyLootMasterText2 = 0x92A35DB9;
// Looked up in TextData3, unlike the ids above it, which belong to TextData2; using the wrong
// table would look the id up among other texts.
constexpr std::uint32_t kRaidInviteBlockedText3 = 0xE5F2E201;
constexpr std::int32_t kRaidInviteBoxStyle = 2;

// Returns an owned string so that callers can keep it in a named local and pass its c_str() to the
// formatter while the storage is still alive.
std::string RaidName(const CharName& kName) {
    return std::string(CharNameText(kName));
}

// A text whose length byte is at `uiLengthAt` and whose bytes follow it: at most 128
// bytes, never past the body, up to a zero byte.
std::string RaidText(std::int32_t iLength, const std::uint8_t* pucPayload, std::size_t uiLengthAt) {
    // A negative length becomes 0 before the conversion to an unsigned type; otherwise it would
    // turn into a huge body size and defeat the limits below.
    const std::size_t uiBody = static_cast<std::size_t>(std::max(iLength, 0));
    // Besides covering a missing length byte, this guarantees that uiBody - uiLengthAt - 1 below
    // cannot wrap around.
    if (uiLengthAt >= uiBody) {
        return {};
    }
    std::size_t uiCount = std::min<std::size_t>(pucPayload[uiLengthAt], kRaidTextMax);
    // The second cap is what the body really holds after the length byte. With a body of 30 bytes,
    // the length byte at 20 and a claimed length of 50, the first cap leaves 50 and this one
    // leaves 30 - 20 - 1 = 9.
    uiCount = std::min(uiCount, uiBody - uiLengthAt - 1);
    const auto* pcText = reinterpret_cast<const char*>(pucPayload + uiLengthAt + 1);
    // The bytes need not end in a zero, so the search for one is bounded by uiCount; a zero inside
    // the range ends the text early.
    return std::string(pcText, strnlen(pcText, uiCount));
}

// The main character is not kept among the Party members, so creating an expedition from a party
// needs this extra record, filled from the account data. It is marked online and valid at once
// because the values are local and need no message from the server.
Party::Member RaidOwnRecord() {
    const AccountCharData& kData = AccountCharData::Instance();
    Party::Member kOwn;
    kOwn.m_kName = Party::MainCharName();
    kOwn.m_ucOnline = 1;
    kOwn.m_ucInfoValid = 1;
    kOwn.m_iHP = static_cast<std::int32_t>(kData.GetHP());
    kOwn.m_iMaxHP = static_cast<std::int32_t>(kData.GetMaxHP());
    kOwn.m_iSP = static_cast<std::int32_t>(kData.GetSP());
    kOwn.m_iMaxSP = static_cast<std::int32_t>(kData.GetMaxSP());
    kOwn.m_iLP = static_cast<std::int32_t>(kData.GetLP());
    kOwn.m_iMaxLP = static_cast<std::int32_t>(kData.GetMaxLP());
    kOwn.m_uiLevel = kData.GetLevel();
    kOwn.m_ucClass = kData.GetClass();
    return kOwn;
}

} // namespace

// ---- requests -----------------------------------------------------------------------------------

void GameFrameWork::SendRaidLootRuleReq(std::uint8_t ucSecond, std::uint8_t ucFirst) {
    // The second rule goes first on the wire. On_NC_RAID_LOOTRULE_CMD reads the two bytes in the
    // same order, so both places must change together.
    const std::uint8_t aucBody[2] = {ucSecond, ucFirst};
    SendWorldMessage(kRaidDept, 8, aucBody, sizeof(aucBody));
}

// Answers whoever m_kRaidInviter names at the moment of the call: one answer byte, then the 20
// name bytes, 21 in all. Callers must have the right inviter stored first; On_NC_RAID_INVITE_CMD
// swaps the field for a moment for that reason.
void GameFrameWork::SendRaidInviteAnswerReq(std::uint8_t ucAnswer) {
    std::uint8_t aucBody[1 + kRaidName];
    aucBody[0] = ucAnswer;
    // Copies the whole fixed-width name, so CharName must not be longer than the kRaidName bytes
    // reserved after the answer byte.
    std::copy(m_kRaidInviter.begin(), m_kRaidInviter.end(), aucBody + 1);
    SendWorldMessage(kRaidDept, 15, aucBody, sizeof(aucBody));
}

// Both positions are flat indexes, party times kSlots plus slot. If a party had 8 slots, index 19
// would be party 19 / 8 = 2 and slot 19 % 8 = 3. The request changes nothing locally; the model
// moves when On_NC_RAID_MOVEMEMBER_CMD arrives.
void GameFrameWork::SendRaidMoveMemberReq(std::uint32_t uiFrom, std::uint32_t uiTo) {
    const RaidInfo* pkRaid = RaidInfo::GetInstance();
    constexpr std::uint32_t kSlots = RaidInfo::kSlotCount;
    const RaidInfo::Member* pkMoved = pkRaid ? pkRaid->GetMemberAt(uiFrom / kSlots, uiFrom % kSlots) : nullptr;
    // The source must hold a member and the target must lie inside the expedition, but the target
    // may be empty. A non-null pkMoved also proves that pkRaid is non-null for the rest of the
    // method.
    if (!pkMoved || uiTo >= RaidInfo::kPartyCount * kSlots) {
        return;
    }
    const RaidInfo::Member* pkTarget = pkRaid->GetMemberAt(uiTo / kSlots, uiTo % kSlots);
    // Layout: party number, party and slot of the source in bytes 0 to 3, the same for the target
    // in 4 to 7, the moved name at 8 and the target's name at 28. Zeroing the body first leaves
    // the last 20 bytes zero when the target slot is empty.
    std::uint8_t aucBody[48] = {};
    PutU16(aucBody, static_cast<std::uint16_t>(pkRaid->GetPartyNumber(uiFrom / kSlots)));
    aucBody[2] = static_cast<std::uint8_t>(uiFrom / kSlots);
    aucBody[3] = static_cast<std::uint8_t>(uiFrom % kSlots);
    PutU16(aucBody + 4, static_cast<std::uint16_t>(pkRaid->GetPartyNumber(uiTo / kSlots)));
    aucBody[6] = static_cast<std::uint8_t>(uiTo / kSlots);
    aucBody[7] = static_cast<std::uint8_t>(uiTo % kSlots);
    std::copy(pkMoved->m_kName.begin(), pkMoved->m_kName.end(), aucBody + 8);
    if (pkTarget) {
        std::copy(pkTarget->m_kName.begin(), pkTarget->m_kName.end(), aucBody + 28);
    }
    SendWorldMessage(kRaidDept, 39, aucBody, sizeof(aucBody));
}

// Sends the bare 20-byte name. The local master stays as it is until On_NC_RAID_CHANGEMASTER_CMD
// confirms the change.
void GameFrameWork::SendRaidChangeMasterReq(const CharName& kName) {
    SendWorldMessage(kRaidDept, 43, kName.data(), kRaidName);
}

void GameFrameWork::SendRaidSubMasterAddReq(const CharName& kName) {
    SendWorldMessage(kRaidDept, 48, kName.data(), kRaidName);
}

void GameFrameWork::SendRaidSubMasterRemoveReq(const CharName& kName) {
    SendWorldMessage(kRaidDept, 53, kName.data(), kRaidName);
}

void GameFrameWork::SendRaid58(const CharName& kName) {
    const RaidInfo* pkRaid = RaidInfo::GetInstance();
    // Asking for the member who already holds the role is answered locally with a text and sends
    // nothing. Without a RaidInfo model the check cannot be made and the request goes out.
    if (pkRaid && pkRaid->IsLootMaster(kName)) {
        ShowSystemMessage(TextData2::GetText(kRaidAlreadyLootMasterText2));
        return;
    }
    SendWorldMessage(kRaidDept, 58, kName.data(), kRaidName);
}

// Answers whether the main character may post a notice, and on refusal also prints the reason, so
// callers need no message of their own. Calling it merely to test the right would put that text on
// the screen.
bool GameFrameWork::MayPostRaidNotice() {
    // The expedition as the chat commands see it, else the model itself.
    if (const auto& state = GetGameServices().m_kRaidState) {
        if (state() & (GameServices::kRaidLeader | GameServices::kRaidAssistant)) {
            return true;
        }
    } else if (const RaidInfo* pkRaid = RaidInfo::GetInstance();
               pkRaid && (pkRaid->IsMainCharLeader() || pkRaid->IsMainCharSubLeader())) {
        return true;
    }
    ShowSystemMessage(TextData2::GetText(kRaidNotLeaderText2));
    return false;
}

// ---- helpers ------------------------------------------------------------------------------------

void GameFrameWork::RebuildRaidMarks() {
    // Rebuilds from nothing instead of comparing old and new marks, so members who left, moved or
    // lost their valid info cannot leave a mark behind. With no RaidInfo the loop is skipped and
    // the map simply ends up without expedition marks.
    if (IMiniMapView* pkMap = GetMiniMapView()) {
        pkMap->RemoveAllRaidMarks();
    }
    const RaidInfo* pkRaid = RaidInfo::GetInstance();
    for (std::uint32_t uiParty = 0; pkRaid && uiParty < RaidInfo::kPartyCount; ++uiParty) {
        // Relies on members filling the slots from 0 up to the party size without gaps, because
        // the record is dereferenced without a null test.
        for (std::uint32_t uiSlot = 0; uiSlot < pkRaid->GetPartySize(uiParty); ++uiSlot) {
            const RaidInfo::Member* pkMember = pkRaid->GetMemberAt(uiParty, uiSlot);
            // Members without valid info are left unmarked, which keeps this consistent with
            // On_NC_RAID_MEMBERAWAY_CMD, where the flag is cleared and the mark removed.
            if (pkMember->m_ucInfoValid) {
                if (IMiniMapView* pkMap = GetMiniMapView()) {
                    pkMap->AddRaidMark(pkMember->m_kName);
                }
            }
        }
    }
}

// Brings the Party model up to date with the main character's own expedition party by adding
// missing members and overwriting the values of known ones. It does not remove anyone, so a caller
// whose party make-up has changed must clear Party first, as On_NC_RAID_MOVEMEMBER_CMD does.
// Positions are not copied here.
void GameFrameWork::CopyMyRaidPartyToParty(bool bWithClass) {
    RaidInfo* pkRaid = RaidInfo::GetInstance();
    Party* pkParty = Party::GetInstance();
    // A negative GetMyParty means the main character has no place in the expedition; it must be
    // ruled out before the cast to unsigned below.
    if (!pkRaid || !pkParty || pkRaid->GetMyParty() < 0) {
        return;
    }
    const auto uiMine = static_cast<std::uint32_t>(pkRaid->GetMyParty());
    for (std::uint32_t uiSlot = 0; uiSlot < pkRaid->GetPartySize(uiMine); ++uiSlot) {
        const RaidInfo::Member& kRecord = *pkRaid->GetMemberAt(uiMine, uiSlot);
        // Party holds the other members only, so copying the main character would list them twice
        // in the party windows.
        if (IsMainCharName(kRecord.m_kName)) {
            continue;
        }
        Party::Member* pkMember = pkParty->FindMember(kRecord.m_kName);
        const bool bAdded = !pkMember;
        if (!pkMember) {
            pkMember = pkParty->AddMember(kRecord.m_kName, kRecord.m_ucClass);
        }
        // AddMember can yield no record; that member is skipped and the rest are still copied.
        if (!pkMember) {
            continue;
        }
        pkMember->m_iHP = kRecord.m_iHP;
        pkMember->m_iSP = kRecord.m_iSP;
        pkMember->m_iMaxHP = kRecord.m_iMaxHP;
        pkMember->m_iMaxSP = kRecord.m_iMaxSP;
        pkMember->m_ucInfoValid = kRecord.m_ucInfoValid;
        // A new record got its class from AddMember already. For an existing one the flag decides:
        // On_NC_RAID_MEMBERINFO_CMD passes true, which replaces the class 0 that
        // On_NC_RAID_MEMBERJOIN_CMD had to use.
        if (bWithClass && !bAdded) {
            pkMember->m_ucClass = kRecord.m_ucClass;
        }
        pkMember->m_ucOnline = kRecord.m_ucOnline;
        pkMember->m_uiLevel = kRecord.m_uiLevel;
        pkMember->m_iLP = kRecord.m_iLP;
        pkMember->m_iMaxLP = kRecord.m_iMaxLP;
    }
}

void GameFrameWork::TakeRaidMasterFromParty() {
    const Party* pkParty = Party::GetInstance();
    RaidInfo* pkRaid = RaidInfo::GetInstance();
    // An expedition grown out of a party starts with the party's master in both roles. An empty
    // party has no usable master, so the roles already stored are then left alone.
    if (pkParty && pkRaid && pkParty->GetMemberCount() != 0) {
        pkRaid->SetMaster(pkParty->GetMasterName());
        pkRaid->SetLootMaster(pkParty->GetMasterName());
    }
}

// Shared end for dismissal, leaving and being kicked. It empties the Party mirror, the marks, the
// loot rule display, the expedition windows and finally the model. bClearSlots is true for a
// dismissal or a voluntary leave and false for a kick, where the windows are closed without
// clearing their slots.
void GameFrameWork::EndRaid(bool bClearSlots) {
    if (Party* pkParty = Party::GetInstance()) {
        pkParty->Clear();
    }
    if (IMiniMapView* pkMap = GetMiniMapView()) {
        pkMap->RemoveAllRaidMarks();
    }
    for (std::size_t i = 0; i < RaidInfo::kPartyCount; ++i) {
        if (bClearSlots) {
            if (auto* pkParty = GetView<IExpeditionPartyView>(GameWinSlot::ExpeditionPartyWin, i)) {
                pkParty->ClearRaidSlots();
            }
        }
    }
    ShowRaidLootRules(0, 0);
    for (std::size_t i = 0; i < RaidInfo::kPartyCount; ++i) {
        CloseSocialWinIfShown(GameWinSlot::ExpeditionPartyWin, i);
    }
    if (RaidInfo* pkRaid = RaidInfo::GetInstance()) {
        pkRaid->Reset();
    }
}

// ---- messages -----------------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_RAID_MAKE_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, 4)) {
        return iLength;
    }
    // The result sits behind two bytes that are not used here, hence the required length of 4.
    const std::uint16_t usResult = GetU16(pucPayload + 2);
    if (usResult == kRaidDone) {
        ShowSystemMessage(TextData2::GetText(kRaidMadeText2));
        ShowSystemMessage(TextData2::GetText(kRaidMadeText2b));
    } else {
        ShowSocialResult(usResult);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_RAID_MAKE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // Two leading bytes and the 16-bit party numbers come before the names, so the names start at
    // 10.
    constexpr std::size_t kNamesAt = 10;
    RaidInfo* pkRaid = RaidInfo::GetInstance();
    Party* pkParty = Party::GetInstance();
    if (!SocialBodyHolds(__func__, iLength, kNamesAt) || !pkRaid || !pkParty) {
        return iLength;
    }
    ShowSystemMessage(TextData2::GetText(kRaidFromPartyText2));
    ShowNamedText(TextData2::GetText(kRaidNewMasterText2), pkParty->GetMasterName());
    // Marks are dropped only when no expedition was running, so that leftovers do not mix with the
    // new ones. The test has to come before CreateFromParty, which fills the model.
    if (!pkRaid->IsActive()) {
        if (IMiniMapView* pkMap = GetMiniMapView()) {
            pkMap->RemoveAllRaidMarks();
        }
    }
    // Reads the master while Party still describes the creating party, and sets the roles before
    // the members are loaded.
    TakeRaidMasterFromParty();
    std::int16_t asNumbers[RaidInfo::kPartyCount];
    for (std::size_t i = 0; i < RaidInfo::kPartyCount; ++i) {
        asNumbers[i] = static_cast<std::int16_t>(GetU16(pucPayload + 2 + 2 * i));
    }
    // The creating party's names: the party's members and the main character, as many as
    // the body holds.
    const std::size_t uiHeld = (static_cast<std::size_t>(iLength) - kNamesAt) / kRaidName;
    // The smallest of three limits wins. A body of 70 bytes holds (70 - 10) / 20 = 3 names, so a
    // party with four other members, which would expect 5, still reads 3. The slot count protects
    // akNames.
    const std::size_t uiCount = std::min<std::size_t>({pkParty->GetMemberCount() + 1, uiHeld, RaidInfo::kSlotCount});
    std::array<CharName, RaidInfo::kSlotCount> akNames{};
    for (std::size_t i = 0; i < uiCount; ++i) {
        akNames[i] = CharNameAt(pucPayload + kNamesAt + i * kRaidName);
    }
    // Party supplies the values known for the other members, and RaidOwnRecord supplies those of
    // the main character, whom Party does not hold.
    pkRaid->CreateFromParty(asNumbers, akNames.data(), uiCount, *pkParty, RaidOwnRecord());
    if (IMiniMapView* pkMap = GetMiniMapView()) {
        pkMap->RemoveAllPartyMarks();
    }
    // The creating party becomes party 0 and no other party has members yet, so marking that one
    // is enough to replace the party marks removed above.
    for (std::uint32_t uiSlot = 0; uiSlot < pkRaid->GetPartySize(0); ++uiSlot) {
        if (IMiniMapView* pkMap = GetMiniMapView()) {
            pkMap->AddRaidMark(pkRaid->GetMemberAt(0, uiSlot)->m_kName);
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_RAID_INFO_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    constexpr std::size_t kEntriesAt = 122;
    // The member table has a fixed size with an entry for each slot of each party, so a shorter
    // body is rejected whole instead of being read in part.
    constexpr std::size_t kSize = kEntriesAt + RaidInfo::kPartyCount * RaidInfo::kSlotCount * RaidInfo::kInfoEntrySize;
    RaidInfo* pkRaid = RaidInfo::GetInstance();
    if (!SocialBodyHolds(__func__, iLength, kSize) || !pkRaid) {
        return iLength;
    }
    // Tested before Load, since after it the model would describe the expedition just received and
    // leftover marks could no longer be told apart.
    if (!pkRaid->IsActive()) {
        if (IMiniMapView* pkMap = GetMiniMapView()) {
            pkMap->RemoveAllRaidMarks();
        }
    }
    pkRaid->SetMaster(CharNameAt(pucPayload));
    pkRaid->SetLootMaster(CharNameAt(pucPayload + 100));
    ShowRaidLootMaster(pkRaid->GetLootMaster());
    for (std::size_t i = 0; i < RaidInfo::kSubMasterCount; ++i) {
        // The names lie between the master at 0 and the loot master at 100, so bytes 20 to 99 have
        // room for four. Unused places hold an empty name and are skipped.
        const CharName kSub = CharNameAt(pucPayload + 20 + i * kRaidName);
        if (!RaidInfo::IsEmptyName(kSub)) {
            pkRaid->SetSubMaster(kSub, true);
        }
    }
    pkRaid->SetLootRules(pucPayload[120], pucPayload[121]);
    ShowRaidLootRules(pkRaid->GetFirstLootRule(), pkRaid->GetSecondLootRule());
    pkRaid->Load(pucPayload + kEntriesAt);
    if (IMiniMapView* pkMap = GetMiniMapView()) {
        pkMap->RemoveAllPartyMarks();
    }
    // Runs after Load because it reads the members and their info flags from the model.
    RebuildRaidMarks();
    Party* pkParty = Party::GetInstance();
    if (pkParty && pkRaid->GetMyParty() >= 0) {
        const auto uiMine = static_cast<std::uint32_t>(pkRaid->GetMyParty());
        for (std::uint32_t uiSlot = 0; uiSlot < pkRaid->GetPartySize(uiMine); ++uiSlot) {
            const RaidInfo::Member& kRecord = *pkRaid->GetMemberAt(uiMine, uiSlot);
            // Carries over presence alone: members unknown to Party are not added here, and the
            // remaining values are copied when On_NC_RAID_MEMBERINFO_CMD arrives.
            Party::Member* pkMember = IsMainCharName(kRecord.m_kName) ? nullptr : pkParty->FindMember(kRecord.m_kName);
            if (pkMember) {
                pkMember->m_ucOnline = kRecord.m_ucOnline;
                // An offline member's last values are stale, so the info flag goes down with the
                // online flag. Coming online does not raise it; that waits for real values.
                if (kRecord.m_ucOnline == 0) {
                    pkMember->m_ucInfoValid = 0;
                }
            }
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_RAID_DISMISS_CMD(std::int32_t iLength, const std::uint8_t*) {
    // The body is not read, so a dismissal takes effect whatever its length.
    ShowSystemMessage(TextData2::GetText(kRaidDismissText2));
    EndRaid(true);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_RAID_LOOTRULE_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    return OnRaidResult(__func__, iLength, pucPayload, 0);
}

// Common check for the acknowledgements. uiAt is the offset of the 16-bit result: 0 when it opens
// the body, 20 when 20 other bytes come first, which then requires 22 bytes. Success and bodies
// that are too short print nothing, and no model is touched in either case.
std::int32_t GameFrameWork::OnRaidResult(const char* pcOperation, std::int32_t iLength,
                                         const std::uint8_t* pucPayload, std::size_t uiAt) {
    if (SocialBodyHolds(pcOperation, iLength, uiAt + 2)) {
        const std::uint16_t usResult = GetU16(pucPayload + uiAt);
        if (usResult != kRaidDone) {
            ShowSocialResult(usResult);
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_RAID_LOOTRULE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    RaidInfo* pkRaid = RaidInfo::GetInstance();
    if (!SocialBodyHolds(__func__, iLength, 2) || !pkRaid) {
        return iLength;
    }
    const std::uint8_t ucSecond = pucPayload[0];
    const std::uint8_t ucFirst = pucPayload[1];
    // Mind the argument orders: SetLootRules takes the second rule first, as on the wire, while
    // ShowRaidLootRules and LootRulesLine take the first rule first. The types are equal, so the
    // compiler would not notice a swap.
    pkRaid->SetLootRules(ucSecond, ucFirst);
    ShowRaidLootRules(ucFirst, ucSecond);
    // The chat line is printed for second rules 0 to 3; a larger value is still stored and passed
    // to the display.
    if (ucSecond < 4) {
        ShowSystemMessage(LootRulesLine(ucFirst, ucSecond).c_str());
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_RAID_INVITE_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, 22)) {
        return iLength;
    }
    const CharName kName = CharNameAt(pucPayload);
    const std::uint16_t usResult = GetU16(pucPayload + 20);
    const RaidInfo* pkRaid = RaidInfo::GetInstance();
    switch (usResult) {
    case kRaidDone:
        break;
    case 7880:
        // One code covers two situations. If the invited character is found in our own model, the
        // text says they are already a member; otherwise the text for someone already invited is
        // shown with the name.
        if (pkRaid && pkRaid->FindMember(kName)) {
            ShowSystemMessage(TextData2::GetText(kRaidAlreadyMemberText2));
        } else {
            ShowNamedText(TextData2::GetText(kRaidInvitedText2), kName);
        }
        break;
    case 7879:
        ShowNamedText(TextData2::GetText(kRaidInviteBusyText2), kName);
        break;
    case 7892:
        ShowSystemMessage(TextData3::GetText(kRaidInviteBlockedText3));
        break;
    default:
        ShowSocialResult(usResult);
        break;
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_RAID_INVITE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // While the dice game runs the invitation is dropped without an answer and without touching
    // the stored inviter.
    if (!SocialBodyHolds(__func__, iLength, kRaidName) || IsInDiceGame()) {
        return iLength;
    }
    const CharName kInviter = CharNameAt(pucPayload);
    const RaidInfo* pkRaid = RaidInfo::GetInstance();
    // One question at a time: an open box or a running expedition leads to an automatic refusal.
    if (m_pkRaidInviteBox || (pkRaid && pkRaid->IsActive())) {
        // Refused at once, in the name of the one who asked now: the stored inviter belongs
        // to the question still open and would refuse the wrong expedition.
        const CharName kStored = m_kRaidInviter;
        m_kRaidInviter = kInviter;
        // The request takes the name from m_kRaidInviter, which is why the field is set just
        // before this call and put back right after it.
        SendRaidInviteAnswerReq(0);
        m_kRaidInviter = kStored;
        return iLength;
    }
    m_kRaidInviter = kInviter;
    const std::string kShown = RaidName(kInviter);
    // The finished question is passed as the argument of "%s" and not as the format, so a percent
    // sign in it is not interpreted.
    m_pkRaidInviteBox = ShowMsgBox(kRaidInviteBoxStyle, "%s",
                                   {FormatChecked(TextData2::GetText(kRaidInviteQuestionText2), {kShown.c_str()}).c_str()});
    if (m_pkRaidInviteBox) {
        // Both buttons send the same message kind and differ in m_a alone, 0 for yes and 1 for no.
        // kNo is copied from kYes so that the kind cannot drift apart.
        MsgBoxMessage kYes;
        kYes.m_iKind = kRaidInviteAnswerMessage;
        kYes.m_a = 0;
        MsgBoxMessage kNo = kYes;
        kNo.m_a = 1;
        m_pkRaidInviteBox->SetTargets(this, &kYes, &kNo);
    }
    return iLength;
}

void GameFrameWork::AnswerRaidInvite(bool bAccept) {
    SendRaidInviteAnswerReq(bAccept ? 1 : 0);
    // Forgetting the box is what lets the next invitation be asked; as long as the pointer is set,
    // On_NC_RAID_INVITE_CMD refuses new ones on its own.
    m_pkRaidInviteBox = nullptr;
}

std::int32_t GameFrameWork::On_NC_RAID_INVITE_ANSWER_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    return OnRaidResult(__func__, iLength, pucPayload, 0);
}

std::int32_t GameFrameWork::On_NC_RAID_INVITE_REFUSED_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // The byte after the name is the answer, and zero means refused. An acceptance is not
    // announced here, since the join message brings its own text.
    if (SocialBodyHolds(__func__, iLength, kRaidName + 1) && pucPayload[kRaidName] == 0) {
        ShowNamedText(TextData2::GetText(kRaidRefusedText2), CharNameAt(pucPayload));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_RAID_MEMBERJOIN_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    RaidInfo* pkRaid = RaidInfo::GetInstance();
    if (!SocialBodyHolds(__func__, iLength, 4 + kRaidName) || !pkRaid) {
        return iLength;
    }
    const auto sNumber = static_cast<std::int16_t>(GetU16(pucPayload));
    const std::uint8_t ucParty = pucPayload[2];
    const std::uint8_t ucSlot = pucPayload[3];
    const CharName kName = CharNameAt(pucPayload + 4);
    // For the main character's own join just the party windows are refreshed; the name is not
    // added to the model from this message.
    if (!IsMainCharName(kName)) {
        ShowNamedText(TextData2::GetText(kRaidJoinedText2), kName);
        // The party index comes straight from the body and selects a window, so it is checked
        // before the lookup.
        if (ucParty < RaidInfo::kPartyCount) {
            if (auto* pkParty = GetView<IExpeditionPartyView>(GameWinSlot::ExpeditionPartyWin, ucParty)) {
                pkParty->SetRaidSlot(ucSlot, 0);
            }
        }
        // The mark and the Party entry follow only if the model took the member, so they cannot
        // show someone the expedition does not hold.
        if (pkRaid->AddMember(sNumber, ucParty, ucSlot, kName)) {
            if (IMiniMapView* pkMap = GetMiniMapView()) {
                pkMap->AddRaidMark(kName);
            }
            Party* pkParty = Party::GetInstance();
            if (pkParty && static_cast<std::int32_t>(ucParty) == pkRaid->GetMyParty() &&
                !RaidInfo::IsEmptyName(kName) && !pkParty->FindMember(kName)) {
                // The join message carries no class, so 0 stands in until
                // On_NC_RAID_MEMBERINFO_CMD copies the real one. The FindMember test above avoids
                // a second entry for somebody already in the party.
                pkParty->AddMember(kName, 0);
            }
        }
    }
    RefreshPartyWins();
    return iLength;
}

// Handles both leaving and being kicked. The two bodies differ in where the name starts, 4 for
// leaving and 24 for a kick, while party and slot are at 2 and 3 in both. bLeft picks the text
// and, for the main character, whether EndRaid clears the window slots.
std::int32_t GameFrameWork::OnRaidMemberGone(const char* pcOperation, std::int32_t iLength,
                                             const std::uint8_t* pucPayload, std::size_t uiNameAt,
                                             bool bLeft) {
    RaidInfo* pkRaid = RaidInfo::GetInstance();
    if (!SocialBodyHolds(pcOperation, iLength, uiNameAt + kRaidName) || !pkRaid) {
        return iLength;
    }
    const std::uint8_t ucParty = pucPayload[2];
    const std::uint8_t ucSlot = pucPayload[3];
    const CharName kName = CharNameAt(pucPayload + uiNameAt);
    // When the main character is the one who is gone, the whole expedition ends on this client and
    // no single removal is needed. A kick prints nothing here, as On_NC_RAID_KICKED_CMD has a text
    // of its own.
    if (IsMainCharName(kName)) {
        EndRaid(bLeft);
        if (bLeft) {
            ShowSystemMessage(TextData2::GetText(kRaidILeftText2));
        }
        RefreshPartyWins();
        return iLength;
    }
    if (IMiniMapView* pkMap = GetMiniMapView()) {
        pkMap->RemoveRaidMark(kName);
    }
    // Taken before RemoveMember, so the comparison uses the party the main character was in when
    // the member left.
    const bool bMine = static_cast<std::int32_t>(ucParty) == pkRaid->GetMyParty();
    if (pkRaid->RemoveMember(ucParty, ucSlot)) {
        // A party window closes as soon as its last member is gone. The size is asked after the
        // removal, otherwise the last member would still be counted.
        if (pkRaid->GetPartySize(ucParty) == 0) {
            CloseSocialWinIfShown(GameWinSlot::ExpeditionPartyWin, ucParty);
        }
        if (bMine) {
            if (Party* pkParty = Party::GetInstance()) {
                pkParty->RemoveMember(kName);
            }
        }
    }
    // Printed even if the model had no member in that slot, so the player still learns of the
    // departure.
    ShowNamedText(TextData2::GetText(bLeft ? kRaidMemberLeftText2 : kRaidMemberKickedText2), kName);
    RefreshPartyWins();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_RAID_LEAVE_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    return OnRaidResult(__func__, iLength, pucPayload, 0);
}

std::int32_t GameFrameWork::On_NC_RAID_MEMBERLEAVE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    return OnRaidMemberGone(__func__, iLength, pucPayload, 4, true);
}

std::int32_t GameFrameWork::On_NC_RAID_KICKOUT_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    return OnRaidResult(__func__, iLength, pucPayload, 20);
}

std::int32_t GameFrameWork::On_NC_RAID_KICKED_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // Prints the text and nothing more; the models are cleaned up when
    // On_NC_RAID_MEMBERKICKOUT_CMD names the main character.
    if (SocialBodyHolds(__func__, iLength, kRaidName)) {
        ShowNamedText(TextData2::GetText(kRaidKickedText2), CharNameAt(pucPayload));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_RAID_MEMBERKICKOUT_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    return OnRaidMemberGone(__func__, iLength, pucPayload, 24, false);
}

// Login and logout share this path. The expedition record and the mark follow the message, and the
// Party mirror is changed only when the member belongs to the main character's own party.
std::int32_t GameFrameWork::OnRaidPresence(const char* pcOperation, std::int32_t iLength,
                                           const std::uint8_t* pucPayload, bool bOnline) {
    RaidInfo* pkRaid = RaidInfo::GetInstance();
    if (!SocialBodyHolds(pcOperation, iLength, 4 + kRaidName) || !pkRaid) {
        return iLength;
    }
    const std::uint8_t ucParty = pucPayload[2];
    const CharName kName = CharNameAt(pucPayload + 4);
    if (bOnline) {
        pkRaid->SetMemberOnline(ucParty, pucPayload[3], kName, 1);
        if (IMiniMapView* pkMap = GetMiniMapView()) {
            pkMap->AddRaidMark(kName);
        }
    } else {
        if (IMiniMapView* pkMap = GetMiniMapView()) {
            pkMap->RemoveRaidMark(kName);
        }
        pkRaid->SetMemberOnline(ucParty, pucPayload[3], kName, 0);
    }
    Party* pkParty = Party::GetInstance();
    Party::Member* pkMember = pkParty ? pkParty->FindMember(kName) : nullptr;
    if (pkMember && static_cast<std::int32_t>(ucParty) == pkRaid->GetMyParty()) {
        pkMember->m_ucOnline = bOnline ? 1 : 0;
        // Logging out makes the mirrored values stale, so the info flag drops. Logging in leaves
        // it down until points, location or member info arrive.
        if (!bOnline) {
            pkMember->m_ucInfoValid = 0;
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_RAID_LOGIN_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    return OnRaidPresence(__func__, iLength, pucPayload, true);
}

std::int32_t GameFrameWork::On_NC_RAID_LOGOUT_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    return OnRaidPresence(__func__, iLength, pucPayload, false);
}

std::int32_t GameFrameWork::On_NC_RAID_MEMBERAWAY_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, kRaidName)) {
        return iLength;
    }
    const CharName kName = CharNameAt(pucPayload);
    if (RaidInfo* pkRaid = RaidInfo::GetInstance()) {
        if (RaidInfo::Member* pkRecord = pkRaid->FindMember(kName)) {
            // Away differs from logged out: the online flag stays as it is and only the info flag
            // falls. With the flag down, RebuildRaidMarks will not bring the mark back either.
            pkRecord->m_ucInfoValid = 0;
            if (IMiniMapView* pkMap = GetMiniMapView()) {
                pkMap->RemoveRaidMark(kName);
            }
        }
    }
    if (Party* pkParty = Party::GetInstance()) {
        if (Party::Member* pkMember = pkParty->FindMember(kName)) {
            pkMember->m_ucInfoValid = 0;
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_RAID_MEMBERPOINT_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    RaidInfo* pkRaid = RaidInfo::GetInstance();
    if (!SocialBodyHolds(__func__, iLength, 16) || !pkRaid) {
        return iLength;
    }
    const std::uint8_t ucParty = pucPayload[2];
    const std::uint8_t ucSlot = pucPayload[3];
    const std::int32_t iHP = GetI32(pucPayload + 4);
    const std::int32_t iSP = GetI32(pucPayload + 8);
    // Failure ends the handler, and success is what allows GetMemberAt to be dereferenced right
    // below without a null test.
    if (!pkRaid->SetMemberPoints(ucParty, ucSlot, iHP, iSP, GetI32(pucPayload + 12))) {
        return iLength;
    }
    const CharName kName = pkRaid->GetMemberAt(ucParty, ucSlot)->m_kName;
    if (IMiniMapView* pkMap = GetMiniMapView()) {
        // Fresh points mean the member can be shown again, so this restores a mark that
        // On_NC_RAID_MEMBERAWAY_CMD may have removed.
        pkMap->AddRaidMark(kName);
    }
    if (static_cast<std::int32_t>(ucParty) == pkRaid->GetMyParty()) {
        Party* pkParty = Party::GetInstance();
        if (Party::Member* pkMember = pkParty ? pkParty->FindMember(kName) : nullptr) {
            // HP and SP only: the party record's LP comes from the party's own messages.
            pkMember->m_iHP = iHP;
            pkMember->m_iSP = iSP;
            pkMember->m_ucInfoValid = 1;
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_RAID_MEMBERINFO_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // Entry size: 4 bytes of party number, party and slot, 20 of name, class and level, six 32-bit
    // values and two 32-bit coordinates, so 4 + 20 + 2 + 24 + 8 = 58. The first byte of the body
    // is the number of entries.
    constexpr std::size_t kEntry = 58;
    RaidInfo* pkRaid = RaidInfo::GetInstance();
    if (!SocialBodyHolds(__func__, iLength, 1) || !pkRaid) {
        return iLength;
    }
    const Party* pkParty = Party::GetInstance();
    // Covers member info that arrives for a party before the expedition is active here. It is
    // decided before UpdateMembers, while the model still shows the earlier state.
    if (pkParty && pkParty->GetMemberCount() != 0 && !pkRaid->IsActive()) {
        TakeRaidMasterFromParty();
    }
    const std::size_t uiHeld = (static_cast<std::size_t>(iLength) - 1) / kEntry;
    // The count byte is a claim, not a fact: a body of 117 bytes holds (117 - 1) / 58 = 2 entries,
    // so a count of 5 is cut to 2. The size of m_akRaidValues, the reused buffer, is the third
    // limit.
    const std::size_t uiCount = std::min<std::size_t>({pucPayload[0], uiHeld, m_akRaidValues.size()});
    for (std::size_t i = 0; i < uiCount; ++i) {
        const std::uint8_t* pucEntry = pucPayload + 1 + i * kEntry;
        RaidInfo::MemberValues& kValues = m_akRaidValues[i];
        kValues.m_sPartyNumber = static_cast<std::int16_t>(GetU16(pucEntry));
        kValues.m_ucParty = pucEntry[2];
        kValues.m_ucSlot = pucEntry[3];
        kValues.m_kName = CharNameAt(pucEntry + 4);
        kValues.m_ucClass = pucEntry[24];
        kValues.m_ucLevel = pucEntry[25];
        kValues.m_iMaxHP = GetI32(pucEntry + 26);
        kValues.m_iMaxSP = GetI32(pucEntry + 30);
        kValues.m_iMaxLP = GetI32(pucEntry + 34);
        kValues.m_iHP = GetI32(pucEntry + 38);
        kValues.m_iSP = GetI32(pucEntry + 42);
        kValues.m_iLP = GetI32(pucEntry + 46);
        // Coordinates arrive as unsigned integers and are stored as floats, which represent whole
        // numbers exactly up to 16777216.
        kValues.m_fX = static_cast<float>(GetU32(pucEntry + 50));
        kValues.m_fY = static_cast<float>(GetU32(pucEntry + 54));
    }
    // Only the first uiCount values are handed over; entries behind them may still hold data from
    // an earlier message. The marks and the Party copy below read the updated model, so they must
    // come after this.
    pkRaid->UpdateMembers(m_akRaidValues.data(), uiCount);
    RebuildRaidMarks();
    CopyMyRaidPartyToParty(true);
    RefreshPartyWins();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_RAID_MEMBERLOCATION_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    constexpr std::size_t kEntry = 12;
    RaidInfo* pkRaid = RaidInfo::GetInstance();
    if (!SocialBodyHolds(__func__, iLength, 1) || !pkRaid) {
        return iLength;
    }
    // Entries are 12 bytes after the count byte, so a body of 25 bytes holds two. No buffer limit
    // is needed here, since each entry goes directly into the model.
    const std::size_t uiHeld = (static_cast<std::size_t>(iLength) - 1) / kEntry;
    const std::size_t uiCount = std::min<std::size_t>(pucPayload[0], uiHeld);
    Party* pkParty = Party::GetInstance();
    for (std::size_t i = 0; i < uiCount; ++i) {
        const std::uint8_t* pucEntry = pucPayload + 1 + i * kEntry;
        // Members are addressed by party and slot, without a name. A position with no member gives
        // null and the entry is skipped, while later entries are still read.
        RaidInfo::Member* pkRecord = pkRaid->GetMemberAt(pucEntry[2], pucEntry[3]);
        if (!pkRecord) {
            continue;
        }
        pkRecord->m_fX = static_cast<float>(GetU32(pucEntry + 4));
        pkRecord->m_fY = static_cast<float>(GetU32(pucEntry + 8));
        // A reported position proves that the member is present, so both flags are raised here and
        // again in the Party mirror below.
        pkRecord->m_ucOnline = 1;
        pkRecord->m_ucInfoValid = 1;
        if (IMiniMapView* pkMap = GetMiniMapView()) {
            pkMap->AddRaidMark(pkRecord->m_kName);
        }
        Party::Member* pkMember = pkParty ? pkParty->FindMember(pkRecord->m_kName) : nullptr;
        if (pkMember && static_cast<std::int32_t>(pucEntry[2]) == pkRaid->GetMyParty()) {
            pkMember->m_fX = pkRecord->m_fX;
            pkMember->m_fY = pkRecord->m_fY;
            pkMember->m_ucOnline = 1;
            pkMember->m_ucInfoValid = 1;
        }
    }
    RefreshPartyWins();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_RAID_MOVEMEMBER_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    return OnRaidResult(__func__, iLength, pucPayload, 20);
}

std::int32_t GameFrameWork::On_NC_RAID_MOVEMEMBER_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    RaidInfo* pkRaid = RaidInfo::GetInstance();
    // The positions used are at 22, 23, 26 and 27, which is why 28 bytes are needed.
    if (!SocialBodyHolds(__func__, iLength, 28) || !pkRaid) {
        return iLength;
    }
    const std::uint8_t ucFromParty = pucPayload[22];
    const std::uint8_t ucFromSlot = pucPayload[23];
    const std::uint8_t ucToParty = pucPayload[26];
    const std::uint8_t ucToSlot = pucPayload[27];
    // The swap is done in the windows only when both exist, because the source window needs the
    // target view to exchange the slots. The model is moved further down in either case.
    if (ucFromParty < RaidInfo::kPartyCount && ucToParty < RaidInfo::kPartyCount &&
        GetWin(GameWinSlot::ExpeditionPartyWin, ucFromParty) && GetWin(GameWinSlot::ExpeditionPartyWin, ucToParty)) {
        if (auto* pkFrom = GetView<IExpeditionPartyView>(GameWinSlot::ExpeditionPartyWin, ucFromParty)) {
            pkFrom->SwapRaidSlot(ucFromSlot, ucToSlot,
                                 GetView<IExpeditionPartyView>(GameWinSlot::ExpeditionPartyWin, ucToParty));
        }
    }
    // Remembered before the move, since the member being moved may be the main character, whose
    // party then changes.
    const std::int32_t iMineBefore = pkRaid->GetMyParty();
    pkRaid->MoveMember(ucFromParty, ucFromSlot, ucToParty, ucToSlot);
    for (std::uint8_t ucParty : {ucFromParty, ucToParty}) {
        if (auto* pkParty = GetView<IExpeditionPartyView>(GameWinSlot::ExpeditionPartyWin, ucParty)) {
            pkParty->RefreshRaidParty();
        }
    }
    const std::int32_t iMine = pkRaid->GetMyParty();
    // The mirror is rebuilt if the main character changed party or if their party is one end of
    // the move. For a main character in party 0, a move from 1 to 2 changes nothing in Party,
    // while a move from 1 to 0 brings in a new member.
    if (iMine != iMineBefore || iMine == ucFromParty || iMine == ucToParty) {
        if (Party* pkParty = Party::GetInstance()) {
            // Clearing first is necessary because the copy below adds and updates but does not
            // remove, so someone who moved away would remain in the party windows.
            pkParty->Clear();
        }
        // After the clear the members are added afresh and get their class from AddMember, so the
        // class flag has no work to do.
        CopyMyRaidPartyToParty(false);
    }
    RebuildRaidMarks();
    RefreshPartyWins();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_RAID_CHANGEMASTER_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    return OnRaidResult(__func__, iLength, pucPayload, 20);
}

std::int32_t GameFrameWork::On_NC_RAID_45(std::int32_t iLength, const std::uint8_t*) {
    // The body is not read and no model changes; the message merely serves as a prompt to redraw
    // the party windows.
    RefreshPartyWins();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_RAID_CHANGEMASTER_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    RaidInfo* pkRaid = RaidInfo::GetInstance();
    if (!SocialBodyHolds(__func__, iLength, 40) || !pkRaid) {
        return iLength;
    }
    // The new master is the second of two 20-byte names; the first is not used here.
    const CharName kName = CharNameAt(pucPayload + 20);
    pkRaid->SetMaster(kName);
    // A promoted sub-master gives up the old role, so the same character is not listed as both.
    pkRaid->SetSubMaster(kName, false);
    ShowNamedText(TextData2::GetText(kRaidNewMasterText2), kName);
    RefreshPartyWins();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_RAID_SUBMASTER_ADD_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    return OnRaidResult(__func__, iLength, pucPayload, 20);
}

std::int32_t GameFrameWork::On_NC_RAID_50(std::int32_t iLength, const std::uint8_t*) {
    RefreshPartyWins();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_RAID_SUBMASTER_ADD_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    RaidInfo* pkRaid = RaidInfo::GetInstance();
    if (!SocialBodyHolds(__func__, iLength, 40) || !pkRaid) {
        return iLength;
    }
    const CharName kName = CharNameAt(pucPayload + 20);
    // Same layout as the change of master: the character concerned is the second name, at 20.
    pkRaid->SetSubMaster(kName, true);
    ShowNamedText(TextData2::GetText(kRaidSubMasterAddText2), kName);
    RefreshPartyWins();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_RAID_SUBMASTER_REMOVE_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    return OnRaidResult(__func__, iLength, pucPayload, 20);
}

std::int32_t GameFrameWork::On_NC_RAID_SUBMASTER_REMOVE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    RaidInfo* pkRaid = RaidInfo::GetInstance();
    if (!SocialBodyHolds(__func__, iLength, 40) || !pkRaid) {
        return iLength;
    }
    const CharName kRemoved = CharNameAt(pucPayload + 20);
    pkRaid->SetSubMaster(kRemoved, false);
    // The text takes two names, the first from the start of the body and then the one who lost the
    // role. They are kept in locals because the formatter receives bare pointers into them.
    const std::string kFirst = RaidName(CharNameAt(pucPayload));
    const std::string kSecond = RaidName(kRemoved);
    ShowSystemMessage(FormatChecked(TextData2::GetText(kRaidSubMasterRemoveText2),
                                    {kFirst.c_str(), kSecond.c_str()})
                          .c_str());
    return iLength;
}

std::int32_t GameFrameWork::On_NC_RAID_LOOTMASTER_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    return OnRaidResult(__func__, iLength, pucPayload, 20);
}

std::int32_t GameFrameWork::On_NC_RAID_LOOTMASTER_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    RaidInfo* pkRaid = RaidInfo::GetInstance();
    if (!SocialBodyHolds(__func__, iLength, 40) || !pkRaid) {
        return iLength;
    }
    const CharName kName = CharNameAt(pucPayload + 20);
    pkRaid->SetLootMaster(kName);
    // Updates the loot master display as well as the model; On_NC_RAID_INFO_CMD does the same pair
    // when the full state arrives.
    ShowRaidLootMaster(kName);
    ShowNamedText(TextData2::GetText(kRaidLootMasterText2), kName);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_RAID_CHAT_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // The minimum is the name and the length byte, so a message with an empty text passes.
    if (!SocialBodyHolds(__func__, iLength, kRaidName + 1)) {
        return iLength;
    }
    const CharName kName = CharNameAt(pucPayload);
    // Blocked senders are filtered before the text is extracted, and the line is dropped without
    // any reply.
    if (m_kSocial.m_kChatBlocks.HidesLinesOf(kName)) {
        return iLength;
    }
    const std::string kText = RaidText(iLength, pucPayload, kRaidName);
    // The server sends our own lines back as well, and they are shown through a separate call from
    // those of other members.
    if (IsMainCharName(kName)) {
        ShowOwnRaidChatLine(kName, kText.c_str());
    } else {
        ShowRaidChatLine(kName, kText.c_str());
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_RAID_NOTICE_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    return OnRaidResult(__func__, iLength, pucPayload, 0);
}

std::string GameFrameWork::RaidNoticeLine(const std::string& kText, bool bWhole) {
    // Measured in characters: a double-byte character counts once and is never split.
    std::size_t uiChars = 0;
    std::size_t uiAt = 0;
    while (uiAt < kText.size() && uiChars < kRaidNoticeChars) {
        // A lead byte counts as the start of a pair only if another byte follows. A lone one at
        // the end advances by 1, so uiAt cannot pass the end of the text.
        const bool bLead = platform::IsCp949Lead(kText[uiAt]) &&
                           uiAt + 1 < kText.size();
        uiAt += bLead ? 2 : 1;
        ++uiChars;
    }
    const char* pcWord = TextData::GetText(kRaidNoticeWordText);
    // uiAt has reached the end when the text fits in 50 characters. Sixty single-byte characters
    // stop at 50 and are cut, while fifty double-byte ones end exactly at byte 100 and stay whole.
    if (bWhole || uiAt >= kText.size()) {
        return FormatChecked("%s : %s", {pcWord, kText.c_str()});
    }
    const std::string kCut = kText.substr(0, uiAt);
    return FormatChecked("%s : %s...", {pcWord, kCut.c_str()});
}

std::int32_t GameFrameWork::On_NC_RAID_NOTICE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    const RaidInfo* pkRaid = RaidInfo::GetInstance();
    // The player's notice setting silences everything below: display, sound and chat line. Without
    // a RaidInfo model there is no setting to read, and the notice is shown.
    if (!SocialBodyHolds(__func__, iLength, kRaidName + 1) || (pkRaid && !pkRaid->IsNoticeShown())) {
        return iLength;
    }
    const std::string kText = RaidText(iLength, pucPayload, kRaidName);
    // The large display gets the shortened line, while the chat line below gets the full text,
    // itself already limited to 128 bytes by RaidText.
    const std::string kLine = RaidNoticeLine(kText, false);
    if (ILargeInformView* pkInform = GetView<ILargeInformView>(GameWinSlot::GTInformWin)) {
        // Yellow (1, 1, 0, 1) for three seconds.
        pkInform->ShowLargeInform(kLine.c_str(), 0xFFFF00FF, kRaidNoticeSeconds);
    }
    if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
        pkSound->PlayInterfaceSound(kRaidNoticeSound);
    }
    // Silenced chat suppresses the chat line alone; the display and the sound above have already
    // run.
    if (!IsChatSilenced()) {
        const std::string kWhole = RaidNoticeLine(kText, true);
        AddChatWinLine(kWhole.c_str());
    }
    return iLength;
}

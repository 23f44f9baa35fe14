// Department 22: kingdom quests (the quest list and its details, joining, the member and
// team lists, the mini map's quest marks, scores, rankings) and the kingdom-quest vote.
// The lists and marks are kept in the framework (KingdomQuestState); their windows are
// told to redraw. Every count read from a message is bounded by the bytes that came.

#include "game/GameFrameWork.h"

#include "actors/MainChar.h"
#include "app/AppServices.h"
#include "app/GameFrameClock.h"
#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/GameInfoTables.h"
#include "data/TextData.h"
#include "data/TextFilterTable.h"
#include "data/UseClassType.h"
#include "effects/SoundMgr.h"
#include "game/CharacterWinViews.h"
#include "game/GameLookups.h"
#include "game/GameMessageBody.h"
#include "game/KingdomQuestWinViews.h"
#include "game/MiniHouseWinViews.h"
#include "game/SystemWinViews.h"
#include "ui/RkWinMgr.h"

#include <algorithm>
#include <ctime>
#include <string>

namespace {

constexpr std::uint32_t kKQDept = 22;
// A name takes 20 bytes in these messages, so this is also the offset of the byte that follows a
// name at the start of a body.
constexpr std::size_t kKQName = 20;
constexpr std::uint32_t kKQColourRow = 50;
constexpr std::uint32_t kJoinedSound = 20;
constexpr std::uint16_t kJoined = 2449;
constexpr std::uint16_t kJoinForgotten = 2457;
constexpr std::uint16_t kMembersListed = 12568;
constexpr std::uint16_t kMembersCleared = 12569;
constexpr std::uint16_t kVoteAnswered = 12560;
constexpr std::uint16_t kVoteOpened = 12576;
constexpr std::uint16_t kTeamChosen = 12784;
// Value of a member record's last byte, offset 22, when the member belongs to no team. Teams
// themselves are 0 and 1.
constexpr std::uint8_t kNoTeam = 2;
// A 20-byte name, two bytes that are not read, then four signed 32-bit values at 22, 26, 30 and
// 34, which end at 38.
constexpr std::size_t kRankingEntry = 38;
// A 20-byte name followed by signed 32-bit values at 20, 24 and 28.
constexpr std::size_t kRealTimeEntry = 32;
// The name comes first and the team is the last byte, at 22. The whole record is handed to the
// member window.
constexpr std::size_t kMemberEntry = 23;
// A u32 quest id, a u16 at 4, then the lowest and highest level at 6 and 7.
constexpr std::size_t kMarkEntry = 8;
// These three limits are applied to single bytes from the server, which could otherwise reach 255,
// before the score board gets them.
constexpr int kMaxTeamScore = 99;
constexpr int kMaxStage = 9;
constexpr int kMaxMarks = 5;

// Ties a server result code to a text. m_ucTable names the text table that m_uiText belongs to, so
// the two must be changed together.
struct KQText {
    std::uint16_t m_usResult;
    std::uint8_t m_ucTable;
    std::uint32_t m_uiText;
};

// 22/6: the join answers other than 2449 and 2457.
constexpr KQText kJoinTexts[] = {{2450, 1, 0x799FD0D4}, {2451, 1, 0xE1D8BC4D}, {2452, 1, 0xC93E0E31},
                                 {2453, 1, 0x67856478}, {2454, 1, 0x6E837263}, {2455, 1, 0x63616FD2},
                                 {2456, 1, 0xE9DDD32E}, {2458, 2, 0xCF4300E9}};
// Printed for a join result that is neither handled separately nor found in kJoinTexts.
constexpr std::uint32_t kJoinOtherText = 0xD905C7E9;
// 22/40.
constexpr KQText kVoteStartTexts[] = {{12547, 2, 0xC004311C}, {12552, 2, 0x2564A485}, {12553, 3, 0x51B58EBF}};

// Looks a text up in table 1, 2 or 3; a number other than 2 or 3 falls to table 1. A missing text
// becomes an empty string, so callers can hand the result straight to "%s" or build a std::string
// from it, neither of which may take null.
const char* KQText3(std::uint8_t ucTable, std::uint32_t uiId) {
    const char* pcText = ucTable == 3   ? TextData3::GetText(uiId)
                         : ucTable == 2 ? TextData2::GetText(uiId)
                                        : TextData::GetText(uiId);
    return pcText ? pcText : "";
}

const char* Text1(std::uint32_t uiId) {
    return KQText3(1, uiId);
}
const char* Text2(std::uint32_t uiId) {
    return KQText3(2, uiId);
}
const char* Text3(std::uint32_t uiId) {
    return KQText3(3, uiId);
}

// How many entries of `uiEntry` bytes after `uiAt` a message holds, at most `uiCount`.
std::size_t EntriesHeld(std::int32_t iLength, std::size_t uiAt, std::size_t uiEntry, std::size_t uiCount) {
    // A negative length has to become 0 before the cast, or it would turn into a huge unsigned
    // size.
    const std::size_t uiLength = iLength > 0 ? static_cast<std::size_t>(iLength) : 0;
    // The comparison comes before the subtraction because unsigned sizes would wrap. The division
    // drops a last entry that came only in part: with length 45, entries of 38 bytes from offset 5
    // and a count of 3, 40 / 38 gives 1.
    return uiLength <= uiAt ? 0 : std::min(uiCount, (uiLength - uiAt) / uiEntry);
}

// The text of `n` bytes at `pucText`, bounded by the bytes that came and by its first NUL.
std::string BoundedText(const std::uint8_t* pucText, std::size_t n) {
    const auto* pcText = reinterpret_cast<const char*>(pucText);
    // The result is a copy that ends in a NUL even when the message bytes do not, so c_str() can
    // be used on it.
    return std::string(pcText, std::find(pcText, pcText + n, '\0'));
}

// Both ends are included: a range of 20 to 30 holds levels 20 and 30. A range whose lowest level
// is above its highest holds no level.
bool OwnLevelIn(std::uint8_t ucLowest, std::uint8_t ucHighest) {
    const std::uint8_t ucLevel = AccountCharData::Instance().GetLevel();
    return ucLowest <= ucLevel && ucLevel <= ucHighest;
}

// The first row of the vote majority table whose first byte is the kind: 0 for the first
// row, 1 for a later one, -1 when none (a missing row ends the search).
int FindVoteRate(std::uint8_t ucKind) {
    const KQVoteMajorityRateTable* pkTable = KQVoteMajorityRateTable::GetInstance();
    if (!pkTable) {
        return -1;
    }
    for (std::uint32_t i = 0; i < pkTable->GetRowCount(); ++i) {
        const DataRow kRow = pkTable->GetRow(i);
        if (!kRow) {
            return -1;
        }
        if (kRow.U8(0) == ucKind) {
            // Callers choose their wording by this: row 0 leads to the text that takes the numbers
            // in one line, a later row to the other wording, and -1 to no message at all.
            return i == 0 ? 0 : 1;
        }
    }
    return -1;
}

// The body of the requests that carry one u32.
struct U32Body {
    explicit U32Body(std::uint32_t uiValue) { PutU32(m_aucBytes, uiValue); }
    std::uint8_t m_aucBytes[4];
};

// Copies the name into a string of its own, so it can be joined to other text or passed on through
// c_str().
std::string NameText(const std::uint8_t* pucName) {
    return std::string(CharNameText(CharNameAt(pucName)));
}

} // namespace

// ---- requests -------------------------------------------------------------------------------------

void GameFrameWork::SendKQ3(std::uint32_t uiQuestId) {
    const U32Body kBody(uiQuestId);
    SendWorldMessage(kKQDept, 3, kBody.m_aucBytes, sizeof(kBody.m_aucBytes));
}

void GameFrameWork::SendKQ5(std::uint32_t uiQuestId) {
    const U32Body kBody(uiQuestId);
    SendWorldMessage(kKQDept, 5, kBody.m_aucBytes, sizeof(kBody.m_aucBytes));
}

void GameFrameWork::SendKQ7(std::uint32_t uiQuestId) {
    const U32Body kBody(uiQuestId);
    SendWorldMessage(kKQDept, 7, kBody.m_aucBytes, sizeof(kBody.m_aucBytes));
}

void GameFrameWork::SendKQ27() {
    const std::uint8_t ucNone = 0;
    SendWorldMessage(kKQDept, 27, &ucNone, 1);
}

// Builds a body of variable length: the target's name, the kind, one byte with the reason's
// length, then the reason without a closing NUL. A null reason is treated as an empty one.
void GameFrameWork::SendKQVoteStartReq(const CharName& kTarget, std::uint8_t ucKind, const char* pcReason) {
    const char* pcFiltered = FilterSlanderText(pcReason ? pcReason : "");
    // The reason is filtered first and cut second, so the limit applies to the text that is really
    // sent, even if filtering changed it.
    const std::vector<std::uint8_t> kReason = CutVoteReason(pcFiltered, kVoteReasonLimit);
    std::vector<std::uint8_t> kBody(kTarget.begin(), kTarget.end());
    kBody.push_back(ucKind);
    // The length travels in a single byte, so kVoteReasonLimit must not let a reason grow past 255
    // bytes; 256 would be sent as 0.
    kBody.push_back(static_cast<std::uint8_t>(kReason.size()));
    kBody.insert(kBody.end(), kReason.begin(), kReason.end());
    SendWorldMessage(kKQDept, 39, kBody.data(), static_cast<std::uint32_t>(kBody.size()));
}

void GameFrameWork::SendKQVoteAnswerReq(std::uint32_t uiAnswer) {
    const U32Body kBody(uiAnswer);
    SendWorldMessage(kKQDept, 42, kBody.m_aucBytes, sizeof(kBody.m_aucBytes));
}

void GameFrameWork::SendKQMemberListReq(std::uint32_t uiQuestId) {
    const U32Body kBody(uiQuestId);
    SendWorldMessage(kKQDept, 49, kBody.m_aucBytes, sizeof(kBody.m_aucBytes));
}

void GameFrameWork::SendKQTeamChoiceReq(std::uint8_t ucTeam) {
    SendWorldMessage(kKQDept, 55, &ucTeam, 1);
}

// Keeps the participant list and the team list on the same quest. Without a participant list
// window, both keep their former quest.
void GameFrameWork::SetKQSelectedQuest(std::uint32_t uiQuestId) {
    if (!GetWin(GameWinSlot::KingdomQuestPlayerList)) {
        return;
    }
    m_kKingdomQuests.m_uiPlayerListQuest = uiQuestId;
    m_kKingdomQuests.m_uiTeamListQuest = uiQuestId;
}

// Only stores the id and redraws nothing. The id is dropped again by ForgetJoinedKQ, for example
// when the server refuses the join.
void GameFrameWork::MarkJoinedKQ(std::uint32_t uiQuestId) {
    m_kKingdomQuests.m_uiJoinedQuest = uiQuestId;
}

// Goes from the quest id to its record in the stored list, from there to the record's data index,
// and with that to a row of the vote table. The answer is false whenever a link in this chain is
// missing: no quest (-1), an unknown id, no table or no matching row.
bool GameFrameWork::KQQuestAllowsVote(std::int32_t iQuestId) const {
    if (iQuestId == -1) {
        return false;
    }
    const std::uint8_t* pucRecord = m_kKingdomQuests.m_kQuests.Find(static_cast<std::uint32_t>(iQuestId));
    const KQIsVoteTable* pkTable = KQIsVoteTable::GetInstance();
    if (!pucRecord || !pkTable) {
        return false;
    }
    const std::uint16_t usDataIndex = GetU16(pucRecord + 7);
    for (std::uint32_t i = 0; i < pkTable->GetRowCount(); ++i) {
        const DataRow kRow = pkTable->GetRow(i);
        // A row must hold 3 bytes, the u16 index and the flag after it, before either is read.
        // Shorter rows are passed over, and the first row that matches decides.
        if (kRow.Has(0, 3) && kRow.U16(0) == usDataIndex) {
            return kRow.U8(2) != 0;
        }
    }
    return false;
}

// ---- shared steps ----------------------------------------------------------------------------------

void GameFrameWork::ForgetJoinedKQ() {
    // The id is reset before the rebuild, so the list window already finds no joined quest when it
    // refreshes.
    m_kKingdomQuests.m_uiJoinedQuest = KingdomQuestState::kNoQuest;
    RebuildKQList();
}

// Empties both lists. A window that is absent, or that offers no member view, is skipped.
void GameFrameWork::ClearKQMemberLists() {
    for (const GameWinSlot eSlot : {GameWinSlot::KingdomQuestPlayerList, GameWinSlot::KingdomQuestTeamList}) {
        if (IKingdomQuestMemberView* pkList = GetView<IKingdomQuestMemberView>(eSlot)) {
            pkList->ClearMembers();
        }
    }
}

void GameFrameWork::RebuildKQList() {
    if (IKingdomQuestListView* pkQuests = GetView<IKingdomQuestListView>(GameWinSlot::KingdomQuestWin)) {
        pkQuests->RefreshQuests();
    }
}

void GameFrameWork::RefreshKQMemberList(GameWinSlot eSlot) {
    if (IKingdomQuestMemberView* pkList = GetView<IKingdomQuestMemberView>(eSlot)) {
        pkList->RefreshMembers();
    }
}

// To be called after the marks have changed. It works out anew whether the joined quest is running
// and raises the redraw flag before it tells the mini map, so the map refreshes from current
// state. Without a mini map the flags still hold the change.
void GameFrameWork::SetKQMarkState() {
    m_kKingdomQuests.m_bMarkQuestRunning = m_kKingdomQuests.IsJoinedQuestRunning();
    m_kKingdomQuests.m_bMarkRedraw = true;
    if (IMiniMapView* pkMap = GetMiniMapView()) {
        pkMap->RefreshQuestMarks();
    }
}

// Places the node, shows it as an overlay starting at the current application time, and plays the
// sound. A null node means neither picture nor sound.
void GameFrameWork::ShowKQBanner(NiNode* pkNode, std::uint32_t uiSound) {
    if (!pkNode) {
        return;
    }
    pkNode->SetTranslate(NiPoint3(500.0f, -500.0f, 0.0f));
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->ShowOverlay(g_fAppTime, pkNode);
    }
    // The sound callback can be unset, and calling an empty one would fail, so it is tested first.
    if (const auto& play = GetAppServices().m_kPlayStaticSound) {
        play(static_cast<int>(uiSound), 0);
    }
}

void GameFrameWork::AnnounceKQ(const std::string& kText) {
    ShowAnnounce(kText.c_str(), GetColorInfo(kKQColourRow));
}

// ---- the quest list ---------------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_KQ_DETAIL_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // The body is the u32 quest id, a byte that is not read, a u16 name count at 5, and the names
    // from 7 on.
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 7)) {
        return iLength;
    }
    m_kKingdomQuests.m_uiDetailQuest = GetU32(pucPayload);
    // Three limits meet here: the count the server claims, the capacity for member names, and the
    // whole names that came. A claim of 3 names in a body of 47 bytes gives (47 - 7) / 20 = 2.
    const std::size_t uiCount = EntriesHeld(iLength, 7, kKQName,
                                            std::min<std::size_t>(GetU16(pucPayload + 5),
                                                                  KingdomQuestState::kMemberNameCapacity));
    // The former quest's names go even if the new answer brings none, so they cannot appear under
    // the new quest id.
    m_kKingdomQuests.m_kMemberNames.clear();
    for (std::size_t i = 0; i < uiCount; ++i) {
        m_kKingdomQuests.m_kMemberNames.push_back(CharNameAt(pucPayload + 7 + i * kKQName));
    }
    RebuildKQList();
    return iLength;
}

// The result is the u16 at offset 4; the four bytes before it are not read. There are three ways
// out: joined, which sets the marks and keeps the joined quest; 2457, which forgets the quest
// silently; and the rest, which print a text and then forget it.
std::int32_t GameFrameWork::On_NC_KQ_JOIN_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 6)) {
        return iLength;
    }
    const std::uint16_t usResult = GetU16(pucPayload + 4);
    if (usResult == kJoined) {
        PrintSystemMessage("%s", Text1(0x31480F32));
        if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
            pkSound->PlayInterfaceSound(kJoinedSound);
        }
        // Only the flags change here. The quest's id was stored separately through MarkJoinedKQ.
        m_kKingdomQuests.m_bMarkJoined = true;
        m_kKingdomQuests.m_bMarkRedraw = true;
        if (IMiniMapView* pkMap = GetMiniMapView()) {
            pkMap->RefreshQuestMarks();
        }
        return iLength;
    }
    if (usResult != kJoinForgotten) {
        // The general text is set first, and a matching row replaces it. For example, 2458 takes
        // its text from table 2, while a code missing from kJoinTexts keeps the general one.
        const char* pcText = Text1(kJoinOtherText);
        for (const KQText& kText : kJoinTexts) {
            if (kText.m_usResult == usResult) {
                pcText = KQText3(kText.m_ucTable, kText.m_uiText);
            }
        }
        PrintSystemMessage("%s", pcText);
    }
    // Both the refusals and the silent 2457 end here, so the list window no longer shows the quest
    // as joined.
    ForgetJoinedKQ();
    return iLength;
}

// Result 2465 takes back the joined mark and redraws the mini map; 2466 prints its text and leaves
// the mark alone. Other results do nothing. The stored joined quest id is not changed in any of
// these cases.
std::int32_t GameFrameWork::On_NC_KQ_JOIN_CANCEL_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 6)) {
        return iLength;
    }
    switch (GetU16(pucPayload + 4)) {
    case 2465:
        PrintSystemMessage("%s", Text1(0xC8D2CB46));
        m_kKingdomQuests.m_bMarkJoined = false;
        m_kKingdomQuests.m_bMarkRedraw = true;
        if (IMiniMapView* pkMap = GetMiniMapView()) {
            pkMap->RefreshQuestMarks();
        }
        break;
    case 2466:
        PrintSystemMessage("%s", Text1(0x7697DCC5));
        break;
    default:
        break;
    }
    return iLength;
}

// The first byte is the length of the closing text that follows. The text is printed, the joined
// quest is forgotten, and both member lists are emptied.
std::int32_t GameFrameWork::On_NC_KQ_END_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 1)) {
        return iLength;
    }
    const std::size_t n = pucPayload[0];
    // A length of 0 or 1 ends the handler here, so the joined quest and the member lists stay as
    // they are.
    if (n <= 1) {
        return iLength;
    }
    // The subtraction cannot go below zero, because the check above asked for at least one byte. A
    // claimed length of 50 in a body of 21 bytes is cut to 20.
    const std::size_t uiHeld = std::min<std::size_t>(n, static_cast<std::size_t>(iLength) - 1);
    // The server's text is passed as an argument to "%s", not as the format, so a percent sign in
    // it is printed as it stands.
    PrintSystemMessage("%s", BoundedText(pucPayload + 1, uiHeld).c_str());
    ForgetJoinedKQ();
    ClearKQMemberLists();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_KQ_SUCCESS_CMD(std::int32_t iLength, const std::uint8_t*) {
    ShowKQBanner(m_spQuestSuccNode, 0);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_KQ_FAIL_CMD(std::int32_t iLength, const std::uint8_t*) {
    ShowKQBanner(m_spQuestFailNode, 1);
    return iLength;
}

// The merge is tried only when the count itself has come, and the window is rebuilt only when the
// merge succeeds.
std::int32_t GameFrameWork::On_NC_KQ_LIST_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (MessageBodyHolds(__func__, iLength, pucPayload, 2) &&
        m_kKingdomQuests.m_kQuests.Merge(pucPayload, static_cast<std::size_t>(iLength))) {
        RebuildKQList();
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_KQ_LIST_REMOVE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    // Quest ids of 4 bytes each follow the u16 count. A trailing piece of an id is not counted.
    const std::size_t uiCount = EntriesHeld(iLength, 2, 4, GetU16(pucPayload));
    for (std::size_t i = 0; i < uiCount; ++i) {
        m_kKingdomQuests.m_kQuests.Remove(GetU32(pucPayload + 2 + i * 4));
    }
    RebuildKQList();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_KQ_LIST_STATE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        // Ids not in the list are skipped; a list that does not fit changes nothing.
        m_kKingdomQuests.m_kQuests.UpdateEntries(pucPayload, static_cast<std::size_t>(iLength));
        RebuildKQList();
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_KQ_SERVERTIME_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 4)) {
        return iLength;
    }
    const std::uint32_t uiServer = GetU32(pucPayload);
    // The offset is local time minus server time, so server time is local time minus the offset:
    // local 1000 and server 940 give 60. The 64-bit type also lets it go negative when the
    // server's clock is ahead.
    m_kKingdomQuests.m_iClockOffset = static_cast<std::int64_t>(std::time(nullptr)) - uiServer;
    m_kKingdomQuests.m_bClockValid = true;
    // The repair window works with server time as well and is given the raw value, not the offset.
    if (IRepairObjView* pkRepair = GetView<IRepairObjView>(GameWinSlot::MHRepairObjWin)) {
        pkRepair->SetServerTime(uiServer);
    }
    return iLength;
}

// ---- time, count, score and ranking windows -------------------------------------------------------

std::int32_t GameFrameWork::On_NC_KQ_RANKING_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // The body starts with the row count in byte 0 and a u32 for the window at 1; the rows follow
    // from 5. Without the ranking window the message is dropped.
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 5) || !GetWin(GameWinSlot::PkKqRankingWin)) {
        return iLength;
    }
    IKingdomQuestRankingView* pkRanking = GetView<IKingdomQuestRankingView>(GameWinSlot::PkKqRankingWin);
    if (pkRanking) {
        // Old rows are removed first, since the loop below adds rows and would otherwise append to
        // the last ranking.
        pkRanking->ClearRows();
        pkRanking->SetRankingValue(GetU32(pucPayload + 1));
    }
    // A ranking window of a class still to be built takes no rows.
    const std::size_t uiCount = pkRanking ? EntriesHeld(iLength, 5, kRankingEntry, pucPayload[0]) : 0;
    // The count is 0 when there is no view, which is what keeps the unchecked pkRanking calls in
    // this loop from using a null pointer.
    for (std::size_t i = 0; i < uiCount; ++i) {
        const std::uint8_t* pucEntry = pucPayload + 5 + i * kRankingEntry;
        const std::string kName = NameText(pucEntry);
        // A row is one string with tab-separated columns: the rank, counted from 1 in the order
        // the entries came, the name, and four numbers.
        std::string kColumns = std::to_string(i + 1) + "\t" + kName;
        // The second number is shown with its sign turned: 5 in the message becomes -5. It is
        // widened to 64 bits first because negating the lowest 32-bit value would overflow; the
        // cast back then wraps that one value to itself.
        for (const std::int64_t iValue : {static_cast<std::int64_t>(GetI32(pucEntry + 22)),
                                          -static_cast<std::int64_t>(GetI32(pucEntry + 26)),
                                          static_cast<std::int64_t>(GetI32(pucEntry + 30)),
                                          static_cast<std::int64_t>(GetI32(pucEntry + 34))}) {
            kColumns += '\t';
            kColumns += std::to_string(static_cast<std::int32_t>(iValue));
        }
        pkRanking->AddRow(kColumns.c_str(), IsMainCharName(CharNameAt(pucEntry)));
        // The first entry is the top rank, and its name in quotes becomes the window's title. With
        // no entries the title is not touched.
        if (i == 0) {
            pkRanking->SetTitle(("\" " + kName + " \"").c_str());
        }
    }
    // The window is shown even if no row was added.
    ShowOnScreen(GetWin(GameWinSlot::PkKqRankingWin));
    return iLength;
}

std::int32_t GameFrameWork::On_NC_KQ_LIFE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (MessageBodyHolds(__func__, iLength, pucPayload, 1)) {
        if (IKingdomQuestTimeView* pkTime = GetView<IKingdomQuestTimeView>(GameWinSlot::KQuestTimeWin)) {
            // The window gets one less than the byte says: 3 in the message is passed as 2, and 0
            // as -1.
            pkTime->SetLives(static_cast<int>(pucPayload[0]) - 1);
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_KQ_REALTIME_RANK_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 1)) {
        return iLength;
    }
    IRealTimeRankView* pkRanks = GetView<IRealTimeRankView>(GameWinSlot::PkRealTiemRankWin);
    // The entries start at offset 18, though only the count in byte 0 is read before them. One
    // entry therefore needs a body of 18 + 32 = 50 bytes, and a shorter one puts no ranks.
    const std::size_t uiCount = EntriesHeld(iLength, 18, kRealTimeEntry, pucPayload[0]);
    for (std::size_t i = 0; i < uiCount; ++i) {
        const std::uint8_t* pucEntry = pucPayload + 18 + i * kRealTimeEntry;
        const CharName kName = CharNameAt(pucEntry);
        if (pkRanks) {
            pkRanks->PutRank(kName, GetI32(pucEntry + 20), GetI32(pucEntry + 24), GetI32(pucEntry + 28));
        }
    }
    // Sorting waits until all entries have been put, so it runs once per message.
    if (pkRanks) {
        pkRanks->SortRanks();
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_KQ_COUNT_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 4)) {
        return iLength;
    }
    const std::uint16_t usDone = GetU16(pucPayload);
    const std::uint16_t usTotal = GetU16(pucPayload + 2);
    // The remainder stops at 0: 3 of 10 leaves 7, while 12 of 10 leaves 0 rather than -2.
    const int iLeft = usDone >= usTotal ? 0 : usTotal - usDone;
    // While something is left the hint carries the number; at 0 another text without a number is
    // used.
    const std::string kHint = iLeft > 0 ? FormatChecked(Text2(0xAFDAD647), {iLeft}) : std::string(Text2(0x78C0D8F8));
    if (IKingdomQuestTimeView* pkTime = GetView<IKingdomQuestTimeView>(GameWinSlot::KQuestTimeWin)) {
        pkTime->SetRemaining(iLeft, iLeft > 0, kHint.c_str());
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_KQ_RESULT_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // Only result 4356 prints something; other results pass silently.
    if (MessageBodyHolds(__func__, iLength, pucPayload, 2) && GetU16(pucPayload) == 4356) {
        PrintSystemMessage("%s", Text2(0x06415E9C));
    }
    return iLength;
}

// The body is two signed 32-bit scores. The window has to exist already, and it is brought on
// screen before the scores are set.
std::int32_t GameFrameWork::On_NC_KQ_SCORE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 8) || !GetWin(GameWinSlot::KQScoreWin)) {
        return iLength;
    }
    ShowOnScreen(GetWin(GameWinSlot::KQScoreWin));
    if (IKingdomQuestScoreView* pkScore = GetView<IKingdomQuestScoreView>(GameWinSlot::KQScoreWin)) {
        pkScore->SetScores(GetI32(pucPayload), GetI32(pucPayload + 4));
    }
    return iLength;
}

// Shared by the running score and the final one. pucScores must point to four readable bytes, a
// mark count and a score for each of the two teams in turn, and the callers check the body's
// length for that.
void GameFrameWork::ShowTeamScore(bool bRoundMark, const std::uint8_t* pucScores, std::int32_t iRound,
                                  const char* pcResult) {
    ShowOnScreen(GetWin(GameWinSlot::KDTeamScoreWin));
    KingdomQuestTeamScore kScore;
    kScore.m_bRoundMark = bRoundMark;
    for (int iTeam = 0; iTeam < 2; ++iTeam) {
        // With round marks on, the bytes 3, 120, 7, 45 become scores 99 and 45 and flags 3 and 5.
        // With them off, the scores are the same and both flags are 0.
        kScore.m_aiScores[iTeam] = std::min<int>(pucScores[iTeam * 2 + 1], kMaxTeamScore);
        kScore.m_aiFlags[iTeam] = bRoundMark ? std::min<int>(pucScores[iTeam * 2], kMaxMarks) : 0;
    }
    kScore.m_iRound = iRound;
    kScore.m_pcResult = pcResult;
    if (IKingdomQuestTeamScoreView* pkBoard = GetView<IKingdomQuestTeamScoreView>(GameWinSlot::KDTeamScoreWin)) {
        pkBoard->ShowTeamScore(kScore);
    }
}

// Byte 0 switches the round marks, byte 1 is the round, capped at 9, and the four score bytes
// start at 2.
std::int32_t GameFrameWork::On_NC_KQ_TEAMSCORE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 6) || !GetWin(GameWinSlot::KDTeamScoreWin)) {
        return iLength;
    }
    // The board writes the round's text itself.
    ShowTeamScore(pucPayload[0] != 0, pucPayload + 2, std::min<int>(pucPayload[1], kMaxStage), nullptr);
    return iLength;
}

// Here the four score bytes start at 0, with no switch or round before them. So the marks are off,
// kNoRound stands in for the round, and the result text is supplied.
std::int32_t GameFrameWork::On_NC_KQ_TEAMSCORE_END_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 4) || !GetWin(GameWinSlot::KDTeamScoreWin)) {
        return iLength;
    }
    ShowTeamScore(false, pucPayload, KingdomQuestTeamScore::kNoRound, Text3(0xF821DC11));
    return iLength;
}

// ---- mini map marks -------------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_KQ_MARK_ADD_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // The fixed part is 9 bytes: quest id, a u16 at 4, the lowest and highest level at 6 and 7,
    // and the length of the announcement at 8. The text follows at 9.
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 9) || !GetWin(GameWinSlot::MiniMapWin)) {
        return iLength;
    }
    const std::uint32_t uiQuestId = GetU32(pucPayload);
    // A quest that already has a mark is left alone, so a repeated message neither adds a second
    // mark nor announces it again.
    if (m_kKingdomQuests.FindMark(uiQuestId)) {
        return iLength;
    }
    const std::size_t uiHeld = std::min<std::size_t>(pucPayload[8], static_cast<std::size_t>(iLength) - 9);
    const std::string kAnnouncement = BoundedText(pucPayload + 9, uiHeld);
    const bool bInRange = OwnLevelIn(pucPayload[6], pucPayload[7]);
    // The guide step and the announcement are for characters whose level fits. The announcement
    // also needs its window.
    if (bInRange) {
        ShowPlayGuideStep(169);
        if (GetWin(GameWinSlot::AnnounceWin)) {
            AnnounceKQ(kAnnouncement);
        }
    }
    // The mark is kept even when the level does not fit, with that fact stored beside it. The
    // range is judged by the level at this moment, not by a later one.
    m_kKingdomQuests.m_kMarks.push_back({uiQuestId, GetU16(pucPayload + 4), bInRange});
    SetKQMarkState();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_KQ_MARK_REMOVE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 4)) {
        return iLength;
    }
    const std::uint32_t uiQuestId = GetU32(pucPayload);
    std::erase_if(m_kKingdomQuests.m_kMarks,
                  [uiQuestId](const KingdomQuestMark& kMark) { return kMark.m_uiQuestId == uiQuestId; });
    // If the removed mark is that of the joined quest, the joined flag falls too. This comes
    // before SetKQMarkState so that the map's refresh finds both changes.
    if (uiQuestId == m_kKingdomQuests.m_uiJoinedQuest) {
        m_kKingdomQuests.m_bMarkJoined = false;
    }
    SetKQMarkState();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_KQ_MARK_LIST_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    // The message replaces the whole set, so a count of 0 leaves no marks. Unlike a single added
    // mark, marks from this list are not announced.
    m_kKingdomQuests.m_kMarks.clear();
    // A claim of 5 marks in a body of 18 bytes gives (18 - 2) / 8 = 2.
    const std::size_t uiCount = EntriesHeld(iLength, 2, kMarkEntry, GetU16(pucPayload));
    for (std::size_t i = 0; i < uiCount; ++i) {
        const std::uint8_t* pucEntry = pucPayload + 2 + i * kMarkEntry;
        m_kKingdomQuests.m_kMarks.push_back(
            {GetU32(pucEntry), GetU16(pucEntry + 4), OwnLevelIn(pucEntry[6], pucEntry[7])});
    }
    SetKQMarkState();
    return iLength;
}

// ---- member and team lists -------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_KQ_MEMBERLIST_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // All three windows must exist before the answer is looked at. Without one of them the handler
    // returns 0, not the length as in its other exits.
    if (!GetWin(GameWinSlot::KingdomQuestPlayerList) || !GetWin(GameWinSlot::KingdomQuestTeamList) ||
        !GetWin(GameWinSlot::KingdomQuestWin)) {
        return 0;
    }
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 3)) {
        return iLength;
    }
    const std::uint16_t usResult = GetU16(pucPayload);
    IKingdomQuestMemberView* pkPlayers = GetView<IKingdomQuestMemberView>(GameWinSlot::KingdomQuestPlayerList);
    IKingdomQuestMemberView* pkTeams = GetView<IKingdomQuestMemberView>(GameWinSlot::KingdomQuestTeamList);
    // This result empties the participant list alone; the team list keeps its members.
    if (usResult == kMembersCleared) {
        if (pkPlayers) {
            pkPlayers->ClearMembers();
        }
        return iLength;
    }
    if (usResult != kMembersListed) {
        return iLength;
    }
    // The windows learn that their request was answered before the lists are refilled. Results
    // that are not a member list returned earlier and do not reach this step.
    for (IKingdomQuestMemberView* pkList : {pkPlayers, pkTeams}) {
        if (pkList) {
            pkList->TakeMemberListAnswer();
        }
    }
    if (IKingdomQuestListView* pkQuests = GetView<IKingdomQuestListView>(GameWinSlot::KingdomQuestWin)) {
        pkQuests->TakeMemberListAnswer();
    }
    // Both lists are emptied although only one is filled below, so the other does not keep members
    // of an earlier answer.
    ClearKQMemberLists();
    const std::size_t uiCount = EntriesHeld(iLength, 3, kMemberEntry, pucPayload[2]);
    const std::uint8_t* pucEntries = pucPayload + 3;
    // The first record says which list takes them all: no team, the participant list.
    const bool bNoTeams = uiCount > 0 && pucEntries[22] == kNoTeam;
    // The choice is made once for the whole answer. An answer without records counts as one with
    // teams and goes to the team list, and the count test before it keeps byte 22 from being read
    // when no record came.
    IKingdomQuestMemberView* pkList = bNoTeams ? pkPlayers : pkTeams;
    if (!pkList) {
        return iLength;
    }
    for (std::size_t i = 0; i < uiCount; ++i) {
        pkList->AddMember(pucEntries + i * kMemberEntry, kMemberEntry);
    }
    // The window is refreshed once, after the last member was added.
    pkList->RefreshMembers();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_KQ_TEAM_CHOICE_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 3)) {
        return iLength;
    }
    const std::uint16_t usResult = GetU16(pucPayload);
    const std::uint8_t ucTeam = pucPayload[2];
    if (usResult == kTeamChosen) {
        // The server's answer carries no name, so the player's own name is used to move the entry
        // in the team list.
        MoveKQTeamMember(MakeCharName(AccountCharData::Instance().GetCharName()), ucTeam);
        // For a team other than 0 or 1 the entry has been moved already, but there is no team mark
        // to show and no text to print.
        if (ucTeam != 0 && ucTeam != 1) {
            return iLength;
        }
        if (IKingdomQuestTeamView* pkTeams = GetView<IKingdomQuestTeamView>(GameWinSlot::KingdomQuestTeamList)) {
            pkTeams->ShowTeamMark(ucTeam);
        }
        PrintSystemMessage("%s", Text3(ucTeam == 0 ? 0x3533043B : 0x3A3E0379));
        return iLength;
    }
    // Codes 12785 to 12791 are the refusals that have a text: 12788 has its own, and the other six
    // share one. Codes outside the range print nothing.
    if (usResult >= 12785 && usResult <= 12791) {
        PrintSystemMessage("%s", Text3(usResult == 12788 ? 0x5996302D : 0x1AA74246));
    }
    return iLength;
}

// The body is a name and the team byte right after it, 21 bytes in all.
std::int32_t GameFrameWork::On_NC_KQ_TEAM_MEMBER_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, kKQName + 1) ||
        !GetWin(GameWinSlot::KingdomQuestTeamList)) {
        return iLength;
    }
    MoveKQTeamMember(CharNameAt(pucPayload), pucPayload[kKQName]);
    return iLength;
}

// Used both for the player's own choice and for other members' moves. The same window is reached
// through two views: the team view moves the entry, then the member view refreshes the list.
void GameFrameWork::MoveKQTeamMember(const CharName& kName, std::uint8_t ucTeam) {
    if (IKingdomQuestTeamView* pkTeams = GetView<IKingdomQuestTeamView>(GameWinSlot::KingdomQuestTeamList)) {
        pkTeams->MoveMember(kName, ucTeam);
    }
    RefreshKQMemberList(GameWinSlot::KingdomQuestTeamList);
}

std::int32_t GameFrameWork::On_NC_KQ_MYTEAM_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // The message can only be applied while a main character exists; otherwise the team is
    // dropped, not kept for later.
    if (MessageBodyHolds(__func__, iLength, pucPayload, 1) && g_pkMainChar) {
        g_pkMainChar->SetTeam(pucPayload[0]);
    }
    return iLength;
}

// ---- the vote ----------------------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_KQ_VOTE_START_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    const std::uint16_t usResult = GetU16(pucPayload);
    // Codes missing from the table print nothing.
    for (const KQText& kText : kVoteStartTexts) {
        if (kText.m_usResult == usResult) {
            PrintSystemMessage("%s", KQText3(kText.m_ucTable, kText.m_uiText));
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_KQ_VOTE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // The fixed part ends here: proposer at 0, target at 20, one byte at 40, 36 bytes at 41, and
    // the reason's length at 77. The reason follows without a fixed size.
    constexpr std::size_t kReasonAt = 78;
    if (!MessageBodyHolds(__func__, iLength, pucPayload, kReasonAt)) {
        return iLength;
    }
    const CharName kProposer = CharNameAt(pucPayload);
    const CharName kTarget = CharNameAt(pucPayload + kKQName);
    // An empty name does not overwrite the stored one, so an earlier proposer or target remains.
    // The window below still gets both names just as they came.
    if (kProposer[0] != 0) {
        m_kKingdomQuests.m_kVoteProposer = kProposer;
    }
    if (kTarget[0] != 0) {
        m_kKingdomQuests.m_kVoteTarget = kTarget;
    }
    const std::size_t uiHeld =
        std::min<std::size_t>(pucPayload[77], static_cast<std::size_t>(iLength) - kReasonAt);
    const std::string kReason = BoundedText(pucPayload + kReasonAt, uiHeld);
    if (IKingdomQuestVoteView* pkVote = GetView<IKingdomQuestVoteView>(GameWinSlot::VoteWin)) {
        pkVote->ShowVote(kProposer, kTarget, pucPayload[40], kReason.c_str(), pucPayload + 41, 36);
        // The same window serves for asking for a vote and for answering one. This leaves the
        // request mode that On_NC_KQ_VOTE_OPEN_ACK switches on.
        pkVote->SetRequestMode(false);
    }
    ShowOnScreen(GetWin(GameWinSlot::VoteWin));
    return iLength;
}

// The message only confirms that an answer was taken. Which answer it was, and about whom, is read
// back from the vote window.
std::int32_t GameFrameWork::On_NC_KQ_VOTE_ANSWER_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2) || !GetWin(GameWinSlot::VoteWin) ||
        GetU16(pucPayload) != kVoteAnswered) {
        return iLength;
    }
    // A vote window of a class still to be built answers nothing: the line without a name.
    const IKingdomQuestVoteView* pkVote = GetView<IKingdomQuestVoteView>(GameWinSlot::VoteWin);
    const std::string kName(pkVote ? CharNameText(pkVote->GetVoteTarget()) : std::string_view());
    // Answers 1 and 2 each have a text that names the target; another value, or no view, leads to
    // the text without a name.
    switch (pkVote ? pkVote->GetAnswerSent() : 0) {
    case 1:
        PrintSystemMessage("%s", FormatChecked(Text2(0x39939695), {kName.c_str()}).c_str());
        break;
    case 2:
        PrintSystemMessage("%s", FormatChecked(Text2(0x8D98D7DB), {kName.c_str()}).c_str());
        break;
    default:
        PrintSystemMessage("%s", Text2(0x91B0E8D5));
        break;
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_KQ_VOTE_RESULT_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // The body is a name, the kind at 20 and three numbers at 21, 22 and 23, so 24 bytes. A result
    // about the player's own character is not shown here.
    if (!MessageBodyHolds(__func__, iLength, pucPayload, kKQName + 4) || IsMainCharName(CharNameAt(pucPayload))) {
        return iLength;
    }
    // The kind decides the form of the message. A kind missing from the table gives -1 and the
    // result is dropped.
    const int iRate = FindVoteRate(pucPayload[kKQName]);
    if (iRate < 0) {
        return iLength;
    }
    const std::string kName = NameText(pucPayload);
    const int a = pucPayload[21];
    const int b = pucPayload[22];
    const int c = pucPayload[23];
    // The kind of the table's first row puts the name and the three numbers in one line.
    if (iRate == 0) {
        const std::string kText = FormatChecked(Text3(0x2477878C), {kName.c_str(), a, b, c});
        AnnounceKQ(kText);
        PrintSystemMessage("%s", kText.c_str());
        return iLength;
    }
    // Kinds of later rows use two lines, the name first and the numbers second. Both are announced
    // before both are printed, so each place keeps that order.
    const std::string kFirst = FormatChecked(Text3(0x2119557B), {kName.c_str()});
    const std::string kSecond = FormatChecked(Text3(0x26195F84), {a, b, c});
    AnnounceKQ(kFirst);
    AnnounceKQ(kSecond);
    PrintSystemMessage("%s", kFirst.c_str());
    PrintSystemMessage("%s", kSecond.c_str());
    return iLength;
}

// Unlike the vote result, this body has no kind byte, so its three numbers follow the name
// directly at 20, 21 and 22.
std::int32_t GameFrameWork::On_NC_KQ_VOTE_COUNT_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, kKQName + 3)) {
        return iLength;
    }
    // The temporary string from NameText lives until the end of this whole statement, so its
    // c_str() is still valid while the text is formatted.
    const std::string kText = FormatChecked(
        Text3(0x25292A38), {NameText(pucPayload).c_str(), static_cast<int>(pucPayload[20]),
                            static_cast<int>(pucPayload[21]), static_cast<int>(pucPayload[22])});
    // A count about the player's own character is left out of the announcement but is still
    // printed as a system message.
    if (!IsMainCharName(CharNameAt(pucPayload))) {
        AnnounceKQ(kText);
    }
    PrintSystemMessage("%s", kText.c_str());
    return iLength;
}

// Without the vote window nothing happens, not even the message. With it, the line naming the
// character is printed first and the window then ends its vote.
std::int32_t GameFrameWork::On_NC_KQ_VOTE_END_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, kKQName) || !GetWin(GameWinSlot::VoteWin)) {
        return iLength;
    }
    PrintSystemMessage("%s", FormatChecked(Text2(0x7FFDEBD5), {NameText(pucPayload).c_str()}).c_str());
    if (IKingdomQuestVoteView* pkVote = GetView<IKingdomQuestVoteView>(GameWinSlot::VoteWin)) {
        pkVote->EndVote();
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_KQ_VOTE_RATE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 4)) {
        return iLength;
    }
    // The kind in byte 0 selects the text as in the vote result. The three numbers after it appear
    // only for the table's first row; later rows have a fixed text, and an unknown kind prints
    // nothing.
    const int iRate = FindVoteRate(pucPayload[0]);
    if (iRate == 0) {
        PrintSystemMessage("%s", FormatChecked(Text2(0x90A79CDA), {static_cast<int>(pucPayload[1]),
                                                                   static_cast<int>(pucPayload[2]),
                                                                   static_cast<int>(pucPayload[3])})
                                     .c_str());
    } else if (iRate > 0) {
        PrintSystemMessage("%s", Text2(0x19484A1D));
    }
    return iLength;
}

// The server's leave to start a vote: kVoteOpened opens the window for a request, 12578 prints a
// text instead, and other results do nothing.
std::int32_t GameFrameWork::On_NC_KQ_VOTE_OPEN_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2) || !GetWin(GameWinSlot::VoteWin)) {
        return iLength;
    }
    switch (GetU16(pucPayload)) {
    case kVoteOpened:
        // Request mode preselects the vote table's first reason (its short text titles the
        // window, its long text fills the reason box).
        if (IKingdomQuestVoteView* pkVote = GetView<IKingdomQuestVoteView>(GameWinSlot::VoteWin)) {
            pkVote->SetRequestMode(true);
        }
        ShowOnScreen(GetWin(GameWinSlot::VoteWin));
        break;
    case 12578:
        PrintSystemMessage("%s", Text3(0xBC43381D));
        break;
    default:
        break;
    }
    return iLength;
}

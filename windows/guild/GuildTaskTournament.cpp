// The guild tournament's messages as the guild task takes them: the schedule and the match
// state in the own-guild model, the texts on the war information line, the banners, and
// what the tournament windows are handed.

#include "windows/guild/GuildTask.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/ErrorCodeText.h"
#include "data/GameInfoTables.h"
#include "data/ItemInfoTab.h"
#include "data/TextData.h"
#include "effects/ResultBannerSet.h"
#include "game/GameFrameWork.h"
#include "game/GameLookups.h"
#include "game/GameWindowSet.h"
#include "game/GuildTournamentStorage.h"
#include "game/Party.h"
#include "ui/MsgBox.h"
#include "windows/guild/GTTSkillWin.h"
#include "windows/guild/GuildTournamentStorageWin.h"
#include "windows/guild/GuildTournamentWins.h"
#include "windows/guild/GuildWarInformWin.h"

#include <cstring>

namespace {

// Byte width of the player name fields in these messages. Schedule slots and announcement 237 use
// kNameSize for their names instead, so the two sizes must not be swapped.
constexpr std::size_t kNameField = 20;
// Sent to the world server with no body by OnMatchOutcome, so that a finished match is followed by
// a request for the schedule.
constexpr std::uint16_t kScheduleRequest = 126;
// Information-line colours (ColorInfo rows).
constexpr std::uint32_t kColourPlain = 0;
constexpr std::uint32_t kColourSecondGuild = 1;
constexpr std::uint32_t kColourNotice = 50;

// 29/127: nine values (2), the state (362), the slots (363).
constexpr std::uint16_t kScheduleResult = 3392;
constexpr std::uint16_t kDbGetError = 3393;
// Nine 4-byte values from offset 2 end at byte 38, well before the state byte at 362.
constexpr std::size_t kScheduleValuesAt = 2;
constexpr std::size_t kScheduleStateAt = 362;
constexpr std::size_t kScheduleSlotsAt = 363;
// Used by 29/128: this state leaves both the stored schedule and the window's phase untouched.
constexpr std::uint8_t kScheduleKeep = 11;
// Used by 29/128: this state empties the stored schedule before the window gets its new phase.
constexpr std::uint8_t kScheduleReset = 1;

// 29/123 entry answers: the plain texts by result (0 the table TextData, 2 TextData2).
constexpr std::uint16_t kEntryAccepted = 7232;
constexpr std::uint32_t kEntryAcceptedText = 0x83CAC2CE;
// OnEntryAnswer tests m_iTable for 2 alone, which picks TextData2; a row with any other value
// reads TextData. A new row needs the right table, because the text id is looked up in that one.
constexpr struct {
    std::uint16_t m_usResult;
    int m_iTable;
    std::uint32_t m_uiText;
} kEntryTexts[] = {
    {3395, 1, 0xB8C83533}, {3396, 1, 0x54A4ABA1}, {7238, 1, 0x54A4ABA1}, {3399, 1, 0x76816B99},
    {7234, 1, 0x76816B99}, {3400, 1, 0x374D4474}, {3401, 2, 0x9CB4AF28}, {3402, 2, 0x5D6E54CF},
    {7239, 2, 0xA3E49BCC},
};
// Results whose messages are fixed English strings, not ids in the text tables. OnEntryAnswer
// searches these before kEntryTexts, so a result listed in both would get the string from here.
constexpr struct {
    std::uint16_t m_usResult;
    const char* m_pcText;
} kEntryPlainTexts[] = {{3393, "DB Get Error"}, {3394, "DB Set Error"}, {3397, "Participation Recording Error"}};
constexpr std::uint16_t kEntryFee = 7236;
constexpr std::uint32_t kEntryFeeText = 0xC7F58A08;  // TextData2
constexpr std::uint16_t kEntryRequire = 7237;
constexpr std::uint32_t kEntryRequireText = 0xC4F4D2F4; // TextData2

// 12/39: the storage money's results.
constexpr std::uint16_t kStorageMoneyStored = 5248;
// A result found in neither this table nor kStorageMoneyStored falls back to
// kStorageMoneyOtherText.
constexpr struct {
    std::uint16_t m_usResult;
    std::uint32_t m_uiText;
} kStorageMoneyTexts[] = {{5249, 0x0623167F}, {5250, 0xA3BFB711}, {5251, 0xC62C0E33}};
constexpr std::uint32_t kStorageMoneyOtherText = 0x7DCBCCE1;

// The results that mean "done" for 29/203, 204, 208, 212, 216, 220.
constexpr std::uint16_t kTournamentDone = 6976;
// Accepted by 29/204 next to kTournamentDone: it puts the character back to idle instead of
// playing the flag action.
constexpr std::uint16_t kFlagIdle = 6993;

// 29/144 outcome texts by range: [from, to) and the text.
constexpr struct {
    std::uint8_t m_ucFrom;
    std::uint8_t m_ucTo;
    std::uint32_t m_uiText;
} kOutcomeTexts[] = {{0, 8, 0x13FB594E}, {8, 16, 0x13FC594E}, {16, 24, 0x1C240B6F}, {24, 28, 0xD7CBF230}, {28, 30, 0x667B7F84}};
constexpr std::uint32_t kOutcomeFinalText = 0xDADD1D3B;
constexpr std::uint32_t kOutcomeByeText = 0x5F6275A5;

// 29/148 storage notices.
constexpr std::size_t kStorageSlots = 36;
constexpr std::uint32_t kItemCountText = 0x3007042D;   // TextData
constexpr std::uint32_t kItemOneText = 0xDCB8B8CE;     // TextData
constexpr std::uint32_t kItemTakenCountText = 0xE8E5D4ED; // TextData2
constexpr std::uint32_t kItemTakenOneText = 0x9496888E;   // TextData2
constexpr std::uint32_t kStorageMoneyNoticeText = 0x2AFDFB2D; // TextData

// 29/221 battle status rows.
constexpr std::size_t kStatusRowSize = 44;
// The header before the rows is 17 bytes: the kind at 0, two 32-bit values at 1 and 5, and the row
// count at 13.
constexpr std::size_t kStatusRowsAt = 17;

const char* Text1(std::uint32_t id) {
    return TextData::GetText(id);
}
const char* Text2(std::uint32_t id) {
    return TextData2::GetText(id);
}

// PostInform takes the text alone, so handlers that want a certain colour call this first. Without
// a game or an information window it does nothing.
void SetInformColour(std::uint32_t uiRow) {
    GameFrameWork* game = GameFrameWork::Find();
    auto* inform = game ? dynamic_cast<GuildWarInformWin*>(game->GetWin(GameWinSlot::GuildWarInformWin)) : nullptr;
    if (inform) {
        const GameColor colour = GetColorInfo(uiRow);
        // Dividing by 255.0f turns the colour parts into float fractions: 51 becomes 0.2 and 255
        // becomes 1.0. An integer divisor could cut the fractions off.
        inform->SetTextColor(NiColorA(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f));
    }
}

void OpenWin(RkWin* pkWin) {
    OpenGameWin(pkWin);
}

void CloseWin(RkWin* pkWin) {
    CloseGameWin(pkWin);
}

// Returns 0 when there is no main character. OnTournamentEnd checks for that 0 so that it is not
// matched against a guild id from the message.
std::uint32_t MainGuild() {
    const MainChar* main = g_pkMainChar;
    return main ? main->GetGuildId() : 0;
}

// Scans the rows in order and returns the first whose 16-bit value at byte 2 equals the key. With
// no table or no match the row is empty and tests false, which is how 29/209 knows to post
// nothing.
DataRow FindSkillDescRow(std::uint16_t usKey) {
    const GuildTournamentStateDescTab* table = GuildTournamentStateDescTab::GetInstance();
    // The table pointer is tested in the loop condition, ahead of GetRowCount, so a missing table
    // ends the loop before it is used.
    for (std::uint32_t i = 0; table && i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        if (row.U16(2) == usKey) {
            return row;
        }
    }
    return DataRow();
}

} // namespace

// The key is a single byte at the start of the row, so callers with a wider id must check its
// range before narrowing it, as 29/240 and 29/241 do. An empty row means that no view has this
// code.
DataRow FindGTIViewRow(std::uint8_t ucCode) {
    const GTIViewInfoTab* table = GTIViewInfoTab::GetInstance();
    for (std::uint32_t i = 0; table && i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        if (row.U8(0) == ucCode) {
            return row;
        }
    }
    return DataRow();
}

std::uint32_t GetGTIViewRowCount() {
    const GTIViewInfoTab* table = GTIViewInfoTab::GetInstance();
    return table ? table->GetRowCount() : 0;
}

// ---- CClientGuild: schedule -------------------------------------------------------------------

void CClientGuild::ResetSchedule() {
    // Zeroed slots carry guild id 0, which FindScheduleName refuses to look up, so after a reset
    // no guild name is found until a new schedule is copied in.
    m_aucSchedule.fill(0);
    m_auiScheduleValues.fill(0);
}

// Walks the stored slots for the guild id at byte 1 and takes the name from byte 5. The result
// points into m_acNameBuf, which the next successful lookup overwrites, so a caller that needs the
// name for longer must copy it. Returns null for guild 0 or an unlisted guild.
const char* CClientGuild::FindScheduleName(std::uint32_t uiGuild) {
    // Empty slots hold id 0 after a reset; without this test a lookup of 0 would match one of them
    // and return its name.
    if (uiGuild == 0) {
        return nullptr;
    }
    for (std::size_t i = 0; i < kScheduleSlots; ++i) {
        const std::uint8_t* slot = m_aucSchedule.data() + i * kScheduleSlotSize;
        // The id sits one byte into the slot, so slot i has it at i * kScheduleSlotSize + 1.
        if (GetU32(slot + 1) == uiGuild) {
            const std::string name = GuildFieldText(slot + 5, kNameSize);
            // The extra byte copies the terminating zero, which callers rely on when they read the
            // buffer as a C string.
            std::memcpy(m_acNameBuf, name.c_str(), name.size() + 1);
            return m_acNameBuf;
        }
    }
    return nullptr;
}

// Copies the name out of the shared buffer, so two names can be used in one text, and turns an
// unknown guild into an empty string so that no null reaches the formatting.
std::string CClientGuild::ScheduleName(std::uint32_t uiGuild) {
    const char* name = FindScheduleName(uiGuild);
    return name ? name : "";
}

// ---- GuildTask: tournament ----------------------------------------------------------------------

void GuildTask::ShowBanner(Banner eBanner) {
    // The enum value indexes both the banner nodes and their sounds, so the two arrays must keep
    // the order of Banner.
    const std::size_t index = static_cast<std::size_t>(eBanner);
    ShowBannerNode(m_aspBanners[index], kBannerSounds[index]);
}

// Replaces the stored schedule and passes the same body to the schedule window. All length checks
// come before the reset, so a short message leaves the previous schedule in place. A result other
// than 3392 is reported as text and changes nothing.
void GuildTask::OnSchedule(const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader reader(pucBody, uiLength);
    std::uint16_t result = 0;
    if (!reader.U16(0, result)) {
        return;
    }
    if (result == kDbGetError) {
        PostText("DB Get Error");
        return;
    }
    std::uint8_t state = 0;
    // The check on the slots, which start at byte 363, also covers the nine values, since these
    // end at byte 38. That is why they are read below without checks of their own.
    if (result != kScheduleResult || !reader.U8(kScheduleStateAt, state) ||
        !reader.Has(kScheduleSlotsAt, kScheduleSlots * kScheduleSlotSize)) {
        // A body that is too short under the right result is dropped without a message; the number
        // is shown just for an unexpected result.
        if (result != kScheduleResult) {
            PostText(FormatChecked("Error : %d\n", {FormatArg(static_cast<int>(result))}));
        }
        return;
    }
    ResetSchedule();
    for (std::size_t i = 0; i < kScheduleValues; ++i) {
        m_auiScheduleValues[i] = GetU32(pucBody + kScheduleValuesAt + 4 * i);
    }
    // The copy length is the array's own size, while the check above used kScheduleSlots *
    // kScheduleSlotSize. The two must stay equal, or the copy could read past the checked bytes.
    std::memcpy(m_aucSchedule.data(), pucBody + kScheduleSlotsAt, m_aucSchedule.size());
    if (GuildTournamentScheduleWin* schedule = GetTournamentScheduleWin()) {
        // Old slots are cleared and the phase is set before the new slots go in.
        schedule->ClearSlots();
        schedule->SetPhase(state);
        // The open request is used up when the window accepts the schedule and is opened. Until
        // then the flag stays set, and a later schedule message can still open it.
        if (schedule->SetSchedule(pucBody, uiLength) && m_bOpenScheduleOnReply) {
            OpenWin(schedule);
            m_bOpenScheduleOnReply = false;
        }
    }
}

// Turns the result at byte 6 into one message. It tries the accepted case, the silent case, the
// fixed strings, the text tables and the two requirement texts in that order, and prints the bare
// number if none fits.
void GuildTask::OnEntryAnswer(const std::uint8_t* pucBody, std::size_t uiLength) {
    std::uint16_t result = 0;
    if (!MessageReader(pucBody, uiLength).U16(6, result)) {
        return;
    }
    if (result == kEntryAccepted) {
        const std::string text = Text1(kEntryAcceptedText);
        // Acceptance is posted twice, on the war information line and as ordinary text; the
        // refusals below use PostText alone.
        PostInform(text);
        PostText(text);
        return;
    }
    // This result is swallowed here so that it does not reach the "Error" line at the end.
    if (result == 7233) {
        return;
    }
    for (const auto& row : kEntryPlainTexts) {
        if (row.m_usResult == result) {
            PostText(row.m_pcText);
            return;
        }
    }
    for (const auto& row : kEntryTexts) {
        if (row.m_usResult == result) {
            PostText(row.m_iTable == 2 ? Text2(row.m_uiText) : Text1(row.m_uiText));
            return;
        }
    }
    if (result == kEntryFee || result == kEntryRequire) {
        const GTRequireTab* table = GTRequireTab::GetInstance();
        // Both requirement texts take their numbers from the first row. Without a table or a row
        // there is nothing to fill in, and no message is posted.
        const DataRow require = table && table->GetRowCount() > 0 ? table->GetRow(0) : DataRow();
        if (!require) {
            return;
        }
        // The row is packed: a byte at 0, a 16-bit value at 1 and a 32-bit money amount at 3. The
        // fee text uses the amount, the other text the first two.
        PostText(result == kEntryFee
                     ? FormatChecked(Text2(kEntryFeeText), {FormatArg(MoneyText(require.U32(3)))})
                     : FormatChecked(Text2(kEntryRequireText), {FormatArg(static_cast<int>(require.U8(0))),
                                                                 FormatArg(static_cast<int>(require.U16(1)))}));
        return;
    }
    PostText(FormatChecked("Error : %d\n", {FormatArg(static_cast<int>(result))}));
}

// Stores the two guilds of the match and works out which is the opponent. The match value, the own
// id and both guild ids are kept even when a side is 0; the matched state and the opponent are set
// just when both sides are there.
void GuildTask::OnMatchSetUp(const std::uint8_t* pucBody, std::size_t uiLength) {
    constexpr std::uint32_t kNoOpponentText = 0x38281F8B;
    const MessageReader reader(pucBody, uiLength);
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    std::uint16_t value = 0;
    std::uint32_t own = 0;
    if (!reader.U32(0, first) || !reader.U32(4, second) || !reader.U16(8, value) || !reader.U32(10, own)) {
        return;
    }
    m_kMatch.m_iMatchValue = value;
    // Writes the id sent with the message into the own-guild record, so the record and the
    // opponent choice below rest on the same number.
    PutU32(m_aucRecord.data() + kNumberOffset, own);
    m_kMatch.m_uiFirstGuild = first;
    m_kMatch.m_uiSecondGuild = second;
    if (first == 0 || second == 0) {
        PostText(Text1(kNoOpponentText));
        return;
    }
    m_iMatchState = kMatched;
    // With own 7, first 7 and second 9 the opponent is 9; with first 9 and second 7 it is 9 again.
    // If neither side is the own guild, the first is taken.
    m_uiOpponent = first == own ? second : first;
    if (const char* name = FindScheduleName(m_uiOpponent)) {
        // Copied into a string because FindScheduleName returns a shared buffer that later lookups
        // overwrite.
        m_kOpponentName = name;
    }
}

// Undoes what OnMatchSetUp and the later match messages built up: the state, the opponent, the
// match data and the windows that show them.
void GuildTask::OnMatchReset() {
    m_iMatchState = kNoMatch;
    m_uiOpponent = 0;
    m_kOpponentName.clear();
    CloseWin(GetTournamentSkillWin());
    CloseWin(GetTournamentMiniSkillWin());
    // Assigning a fresh object drops the guild ids and the dice sides together, so a field added
    // to TournamentMatch is reset here as well.
    m_kMatch = TournamentMatch();
    if (GTStatusWin* status = GetTournamentStatusWin()) {
        status->ResetDefaultOrder();
    }
    if (GTStatusMiniWin* mini = GetTournamentStatusMiniWin()) {
        mini->Reset();
    }
    CloseWin(GetFirstFlagWin());
    CloseWin(GetSecondFlagWin());
}

void GuildTask::OnMatchOutcome(const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader reader(pucBody, uiLength);
    std::uint8_t outcome = 0;
    std::uint8_t skip = 0;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    // A non-zero byte at 3 drops the message: no line is posted and no schedule is requested.
    if (!reader.U8(0, outcome) || !reader.U8(3, skip) || !reader.U32(4, a) || !reader.U32(8, b) || skip != 0) {
        return;
    }
    SetInformColour(kColourPlain);
    // Both names are held as strings at once; as raw pointers from FindScheduleName they would
    // share one buffer and show the same guild twice.
    const std::string nameA = ScheduleName(a);
    const std::string nameB = ScheduleName(b);
    // Guild 0 on the second side means there is no other guild to name, so a text with one name is
    // used and the outcome byte is ignored. The schedule is still requested before leaving.
    if (b == 0) {
        NetMgr::Instance().SendToWorld(kDepartment, kScheduleRequest, nullptr, 0);
        PostInform(FormatChecked(Text1(kOutcomeByeText), {FormatArg(nameA)}));
        return;
    }
    for (const auto& row : kOutcomeTexts) {
        if (outcome >= row.m_ucFrom && outcome < row.m_ucTo) {
            PostInform(FormatChecked(Text1(row.m_uiText), {FormatArg(nameA), FormatArg(nameB)}));
        }
    }
    PostInform(FormatChecked(Text1(kOutcomeFinalText), {FormatArg(nameA), FormatArg(nameB)}));
    NetMgr::Instance().SendToWorld(kDepartment, kScheduleRequest, nullptr, 0);
}

// Kind 2 reports money; kinds 0 and 1 report an item, where subKind picks the group of texts. The
// fields must all be present, 33 bytes in total, before a kind is acted on.
void GuildTask::OnStorageNotice(const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader reader(pucBody, uiLength);
    std::uint8_t kind = 0;
    std::uint8_t subKind = 0;
    std::uint16_t item = 0;
    std::uint8_t slot = 0;
    std::uint32_t count = 0;
    std::uint32_t second = 0;
    const std::uint8_t* nameField = reader.At(2, kNameField);
    if (!reader.U8(0, kind) || !reader.U8(1, subKind) || !nameField || !reader.U16(22, item) ||
        !reader.U8(24, slot) || !reader.U32(25, count) || !reader.U32(29, second)) {
        return;
    }
    const std::string name = GuildFieldText(nameField, kNameField);
    if (kind == 2) {
        if (count != 0 || second != 0) {
            // The money amount is split into a low and a high half: count 5 and second 1 give
            // 4294967296 + 5 = 4294967301. Widening before the shift is needed, as shifting a
            // 32-bit value by 32 is undefined.
            const std::uint64_t amount = count | static_cast<std::uint64_t>(second) << 32;
            PostInform(FormatChecked(Text1(kStorageMoneyNoticeText), {FormatArg(name), FormatArg(MoneyText(amount))}));
        }
        return;
    }
    // Item 0xFFFF skips the lookup and yields an empty ItemInfo, which the next test rejects.
    const ItemInfo info = item != 0xFFFF ? GetItemInfo(item) : ItemInfo();
    if ((kind != 0 && kind != 1) || !info) {
        return;
    }
    const std::string itemName(info.GetName());
    // A high half of 1 with a low half of 0 is still many, so both halves are tested. Exactly one
    // item gets the shorter text without a number, unless the kind is 1.
    const bool many = second != 0 || count >= 2;
    if (subKind == 0) {
        if (kind == 1 || many) {
            PostInform(FormatChecked(Text1(kItemCountText), {FormatArg(name), FormatArg(static_cast<unsigned int>(count)),
                                                             FormatArg(static_cast<unsigned int>(second)), FormatArg(itemName)}));
        } else {
            PostInform(FormatChecked(Text1(kItemOneText), {FormatArg(name), FormatArg(itemName)}));
        }
        // A taken item leaves its slot; a slot past the storage's 36 names none.
        if (kind == 0 && slot < kStorageSlots) {
            // The stored slot is released whether or not the window exists, so a window that is
            // missing now does not leave the storage data behind.
            GuildTournamentStorage::Instance().ReleaseItem(slot);
            if (GuildTournamentStorageWin* storage = GetTournamentStorageWin()) {
                storage->ClearSlot(slot);
            }
        }
    } else if (subKind == 1) {
        if (kind == 1 || second != 0 || count > 1) {
            PostInform(FormatChecked(Text2(kItemTakenCountText), {FormatArg(name), FormatArg(itemName),
                                                                  FormatArg(static_cast<unsigned int>(count)),
                                                                  FormatArg(static_cast<unsigned int>(second))}));
        } else {
            PostInform(FormatChecked(Text2(kItemTakenOneText), {FormatArg(name), FormatArg(itemName)}));
        }
    }
}

// Kind 1 starts the member lists afresh and kind 0 adds to them, so a long list can arrive in
// several messages. The mini window opens at the end unless the full status window is already
// shown.
void GuildTask::OnBattleStatus(const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader reader(pucBody, uiLength);
    std::uint8_t kind = 0;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    std::uint32_t count = 0;
    if (!reader.U8(0, kind) || !reader.U32(1, first) || !reader.U32(5, second) || !reader.U32(13, count) ||
        (kind != 0 && kind != 1)) {
        return;
    }
    GTStatusWin* status = GetTournamentStatusWin();
    GTStatusMiniWin* mini = GetTournamentStatusMiniWin();
    // Must come before the rows are added below, or the new members would be cleared again.
    if (kind == 1) {
        if (mini) {
            mini->Clear();
        }
        if (status) {
            status->ClearMembers();
        }
    }
    // The rows the body holds: a count past its end stops there. The header is the same
    // for every row, so it is set once; the fighters are taken together and shown once.
    const std::size_t held = uiLength > kStatusRowsAt ? (uiLength - kStatusRowsAt) / kStatusRowSize : 0;
    // A body of 149 bytes holds (149 - 17) / 44 = 3 rows; with a count of 5, 3 are read. The
    // division also drops a row that is cut off.
    const std::size_t rows = count < held ? count : held;
    // Kind 0 with count 0 carries no fighters but still refreshes the guild header and score. Kind
    // 1 without rows leaves the windows just cleared.
    if (rows > 0 || (kind == 0 && count == 0)) {
        if (mini) {
            mini->UpdateGuild(pucBody, uiLength);
        }
        if (status) {
            status->AddMembers(pucBody + kStatusRowsAt, rows, first);
            status->SetGuildScore(first, second);
        }
    }
    if (mini && !(status && status->IsShown())) {
        OpenWin(mini);
    }
}

// Swaps the dice and mini status windows for the full status window, tells the members of the two
// guilds how it ended, and asks a question in a message box. Players of other guilds get the
// windows and the box but no banner or score line.
void GuildTask::OnTournamentEnd(const std::uint8_t* pucBody, std::size_t uiLength) {
    constexpr std::uint32_t kWinText = 0xE303073D;  // TextData2
    constexpr std::uint32_t kLoseText = 0xE30A344E; // TextData2
    const MessageReader reader(pucBody, uiLength);
    std::uint32_t winner = 0;
    std::uint32_t loser = 0;
    std::uint32_t guildC = 0;
    std::uint16_t scoreC = 0;
    std::uint32_t guildE = 0;
    std::uint16_t scoreE = 0;
    if (!reader.U32(0, winner) || !reader.U32(4, loser) || !reader.U32(8, guildC) || !reader.U16(12, scoreC) ||
        !reader.U32(14, guildE) || !reader.U16(18, scoreE)) {
        return;
    }
    SetInformColour(kColourPlain);
    CloseWin(GetTournamentDiceWin());
    if (GTStatusMiniWin* mini = GetTournamentStatusMiniWin(); mini && mini->IsShown()) {
        CloseWin(mini);
    }
    OpenWin(GetTournamentStatusWin());
    const std::uint32_t own = MainGuild();
    // Guild 0 means no main character or no guild, and must not match an empty side of the
    // message.
    if (own != 0 && (own == winner || own == loser)) {
        ShowBanner(own == winner ? Banner::Win : Banner::Lose);
        // The own side first.
        const bool ownIsC = own == guildC;
        const std::uint32_t ownGuild = ownIsC ? guildC : guildE;
        const std::uint32_t otherGuild = ownIsC ? guildE : guildC;
        const unsigned int ownScore = ownIsC ? scoreC : scoreE;
        const unsigned int otherScore = ownIsC ? scoreE : scoreC;
        PostInform(FormatChecked(Text2(own == winner ? kWinText : kLoseText),
                                 {FormatArg(ScheduleName(ownGuild)), FormatArg(ScheduleName(otherGuild)),
                                  FormatArg(ownScore), FormatArg(otherScore)}));
    }
    if (MsgBox* box = ShowMsgBox(2, Text2(kFinishBoxText))) {
        // Makes this task the box's parent target; m_bAwaitFinishAnswer below marks that the task
        // is waiting for the answer.
        box->SetParentTarget(this);
    }
    m_bAwaitFinishAnswer = true;
}

void GuildTask::OnFlagCapture(const std::uint8_t* pucBody, std::size_t uiLength) {
    constexpr std::uint32_t kTakenText = 0x21288084;   // TextData2
    constexpr std::uint32_t kDroppedText = 0x24221E32; // TextData2
    const MessageReader reader(pucBody, uiLength);
    std::uint8_t count = 0;
    std::uint32_t guild = 0;
    if (!reader.U8(0, count) || !reader.U32(1, guild)) {
        return;
    }
    SetInformColour(kColourNotice);
    // The windows are crossed with the match sides: the second guild drives the first flag window
    // and the first guild the second. A guild outside the match selects no window, but its text is
    // still posted.
    RkWin* flag = guild == m_kMatch.m_uiSecondGuild   ? static_cast<RkWin*>(GetFirstFlagWin())
                  : guild == m_kMatch.m_uiFirstGuild ? static_cast<RkWin*>(GetSecondFlagWin())
                                                      : nullptr;
    // The own guild's flag and another's alike show from the second capture on.
    const bool held = count > 1;
    if (held) {
        OpenWin(flag);
    } else {
        CloseWin(flag);
    }
    PostInform(FormatChecked(Text2(held ? kTakenText : kDroppedText), {FormatArg(ScheduleName(guild))}));
}

void GuildTask::OnMarkers(const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader reader(pucBody, uiLength);
    std::uint16_t count = 0;
    // A count of 0 leaves the existing markers alone, since the clearing comes after this test.
    if (!reader.U16(0, count) || count == 0) {
        return;
    }
    const Hooks& hooks = GetHooks();
    if (hooks.m_kClearMarkers) {
        hooks.m_kClearMarkers();
    }
    // The pairs the body holds: a count past its end stops there.
    for (std::size_t i = 0; i < count && reader.Has(2 + i * 8, 8); ++i) {
        if (hooks.m_kAddMarker) {
            hooks.m_kAddMarker(GetU32(pucBody + 2 + i * 8), GetU32(pucBody + 6 + i * 8));
        }
    }
}

// Returns true when the message belongs to the tournament, even if it is too short to act on, and
// false for departments and commands it does not know. Reads are checked before the values are
// used, so a short body changes nothing in the cases below.
bool GuildTask::OnTournamentPacket(std::int32_t iDepartment, std::int32_t iCommand, const std::uint8_t* pucBody,
                                   std::size_t uiLength) {
    const MessageReader reader(pucBody, uiLength);
    std::uint16_t result = 0;
    std::uint16_t value16 = 0;
    std::uint32_t value32 = 0;
    // This one message belongs to another department, so it must be handled before the test that
    // turns away everything but kDepartment.
    if (iDepartment == 12 && iCommand == 39) {
        std::int64_t amount = 0;
        if (!reader.I64(0, amount) || !reader.U16(8, result)) {
            return true;
        }
        if (result == kStorageMoneyStored) {
            GuildTournamentStorage::Instance().SetMoney(amount);
            return true;
        }
        // Starts at the fallback text and is replaced if a row matches. The loop runs to the end,
        // which is harmless while the results in the table differ.
        std::uint32_t text = kStorageMoneyOtherText;
        for (const auto& row : kStorageMoneyTexts) {
            text = row.m_usResult == result ? row.m_uiText : text;
        }
        PostText(Text1(text));
        return true;
    }
    if (iDepartment != kDepartment) {
        return false;
    }
    switch (iCommand) {
    case 123:
        OnEntryAnswer(pucBody, uiLength);
        return true;
    case 127:
        OnSchedule(pucBody, uiLength);
        return true;
    case 128: {
        std::uint8_t state = 0;
        if (!reader.U8(0, state) || state == kScheduleKeep) {
            return true;
        }
        if (state == kScheduleReset) {
            ResetSchedule();
        }
        if (GuildTournamentScheduleWin* schedule = GetTournamentScheduleWin()) {
            schedule->SetPhase(state);
        }
        return true;
    }
    case 131:
        OnMatchSetUp(pucBody, uiLength);
        return true;
    case 132:
        OnMatchReset();
        return true;
    case 144:
        OnMatchOutcome(pucBody, uiLength);
        return true;
    case 148:
        OnStorageNotice(pucBody, uiLength);
        return true;
    case 203:
    case 212:
    case 220:
        // Success is silent for these three; the message matters here just for its error text.
        if (reader.U16(0, result) && result != kTournamentDone) {
            PostText(GetErrorCodeText(result));
        }
        return true;
    case 204:
        if (reader.U16(0, result) && reader.U16(2, value16)) {
            // Two results count as success here, and both go on to look up the character by the
            // handle at byte 2. A handle that finds nobody is ignored.
            if (result != kTournamentDone && result != kFlagIdle) {
                PostText(GetErrorCodeText(result));
            } else if (const CharacterManager* chars = CharacterManager::GetInstance()) {
                if (Char* who = chars->FindByHandle(value16)) {
                    if (result == kTournamentDone) {
                        who->PlayNamedAction("ActionFlag", false);
                    } else {
                        who->PlayIdle();
                    }
                }
            }
        }
        return true;
    case 205: {
        constexpr std::uint32_t kKilledText = 0x14542566;  // TextData2
        constexpr std::uint32_t kKilledOtherText = 0x20588487; // TextData2
        std::uint8_t form = 0;
        const std::uint8_t* first = reader.At(0, kNameField);
        const std::uint8_t* second = reader.At(kNameField, kNameField);
        // Two 20-byte names, the guild id at 40 and the form byte at 44 make 45 bytes. Guild id 0
        // drops the message.
        if (!first || !second || !reader.U32(40, value32) || !reader.U8(44, form) || value32 == 0) {
            return true;
        }
        SetInformColour(value32 == m_kMatch.m_uiSecondGuild ? kColourSecondGuild : kColourPlain);
        const std::string firstName = GuildFieldText(first, kNameField);
        PostInform(FormatChecked(Text2(form == 0 ? kKilledText : kKilledOtherText),
                                 {FormatArg(firstName), FormatArg(ScheduleName(value32)),
                                  FormatArg(GuildFieldText(second, kNameField))}));
        if (const CharacterManager* chars = CharacterManager::GetInstance()) {
            // The first name in the message is also the key by which the character is found and
            // put back to idle.
            if (Char* who = chars->FindByName(firstName.c_str())) {
                who->PlayIdle();
            }
        }
        return true;
    }
    case 206:
        if (reader.U16(0, value16)) {
            GTTSkillWin* skill = GetTournamentSkillWin();
            GTTMiniSkillWin* mini = GetTournamentMiniSkillWin();
            // The mini window opens just when the full skill window is not on screen; the points
            // then go to both windows, so either is right when shown later.
            if (mini && !(skill && skill->IsShown())) {
                OpenWin(mini);
            }
            if (skill) {
                skill->SetPoints(value16);
            }
            if (mini) {
                mini->SetPoints(value16);
            }
        }
        return true;
    case 208:
        if (reader.U16(0, result) && reader.U16(2, value16)) {
            if (result != kTournamentDone) {
                PostText(GetErrorCodeText(result));
            } else if (GTTSkillWin* skill = GetTournamentSkillWin()) {
                // The cool time starts on the server's confirmation; a refused skill shows its
                // error and starts none.
                skill->StartCoolTime(value16);
            }
        }
        return true;
    case 209: {
        constexpr std::uint32_t kSkillUsedText = 0x9A889ED5; // TextData2
        if (!reader.U32(0, value32) || !reader.U16(4, value16)) {
            return true;
        }
        // A key without a description row posts nothing, because the text would lack the skill's
        // name.
        if (const DataRow row = FindSkillDescRow(value16)) {
            SetInformColour(kColourNotice);
            PostInform(FormatChecked(Text2(kSkillUsedText),
                                     {FormatArg(ScheduleName(value32)), FormatArg(std::string(row.Text(40, 64)))}));
        }
        return true;
    }
    case 210: {
        constexpr std::uint32_t kDiceText = 0xAFF00929; // TextData2
        std::uint32_t numberA = 0;
        std::uint32_t numberB = 0;
        std::uint16_t indexA = 0;
        std::uint16_t indexB = 0;
        // The two sides have the same 26-byte layout: number, index and name at 0, 4 and 6 for
        // side A, and at 26, 30 and 32 for side B.
        const std::uint8_t* nameA = reader.At(6, kNameField);
        const std::uint8_t* nameB = reader.At(32, kNameField);
        if (!reader.U32(0, numberA) || !reader.U16(4, indexA) || !nameA || !reader.U32(26, numberB) ||
            !reader.U16(30, indexB) || !nameB) {
            return true;
        }
        // The numbers kept here decide in 29/213 which side a score belongs to, so this message
        // has to come first.
        m_kMatch.m_iSideANumber = static_cast<std::int32_t>(numberA);
        m_kMatch.m_sSideAIndex = static_cast<std::int16_t>(indexA);
        m_kMatch.m_kSideAName = GuildFieldText(nameA, kNameField);
        m_kMatch.m_iSideBNumber = static_cast<std::int32_t>(numberB);
        m_kMatch.m_sSideBIndex = static_cast<std::int16_t>(indexB);
        m_kMatch.m_kSideBName = GuildFieldText(nameB, kNameField);
        SetInformColour(kColourPlain);
        PostInform(Text2(kDiceText));
        if (GTTDiceWin* dice = GetTournamentDiceWin()) {
            dice->ResetFaces();
            OpenWin(dice);
        }
        return true;
    }
    case 213: {
        std::uint32_t score = 0;
        if (!reader.U32(0, value32) || !reader.U32(4, score)) {
            return true;
        }
        // Compares as unsigned because the numbers were stored through a cast to int32; casting
        // back gives the value that was received. An id matching neither side stores no score,
        // though the dice window still shows a result.
        if (value32 == static_cast<std::uint32_t>(m_kMatch.m_iSideANumber)) {
            m_kMatch.m_iSideAGuild = static_cast<std::int32_t>(value32);
            m_kMatch.m_iSideAScore = static_cast<std::int32_t>(score);
        } else if (value32 == static_cast<std::uint32_t>(m_kMatch.m_iSideBNumber)) {
            m_kMatch.m_iSideBGuild = static_cast<std::int32_t>(value32);
            m_kMatch.m_iSideBScore = static_cast<std::int32_t>(score);
        }
        if (GTTDiceWin* dice = GetTournamentDiceWin()) {
            // The first argument is false when the result belongs to the player's own guild and
            // true otherwise.
            dice->ShowResult(value32 != MainGuild(), 0);
        }
        return true;
    }
    case 214:
        if (reader.U32(0, value32) && value32 == 5) {
            if (GTTDiceWin* dice = GetTournamentDiceWin()) {
                dice->StartCountdown(1);
            }
        }
        return true;
    case 216: {
        std::uint8_t value = 0;
        std::uint32_t first = 0;
        std::uint32_t second = 0;
        if (!reader.U16(0, result) || !reader.U8(2, value) || !reader.U32(3, first) || !reader.U32(7, second)) {
            return true;
        }
        if (result != kTournamentDone) {
            PostText(GetErrorCodeText(result));
            return true;
        }
        // Stored before the hook runs, so that code called by it already finds the panel flag, the
        // value and the two guild ids set.
        m_bQuitPanel = true;
        m_iQuitPanelValue = value;
        m_kMatch.m_uiFirstGuild = first;
        m_kMatch.m_uiSecondGuild = second;
        if (const auto& show = GetHooks().m_kShowQuitPanel) {
            show(true);
        }
        return true;
    }
    case 221:
        OnBattleStatus(pucBody, uiLength);
        return true;
    case 222: {
        constexpr std::uint32_t kOwnText = 0xE5F5EC07;    // TextData2
        constexpr std::uint32_t kFlagOffText = 0x4F3D8783; // TextData2
        constexpr std::uint32_t kFlagOnText = 0x90A3A8ED;  // TextData2
        const std::uint8_t* first = reader.At(0, kNameField);
        const std::uint8_t* second = reader.At(kNameField, kNameField);
        if (!first || !second || !reader.U32(40, value32)) {
            return true;
        }
        const std::string firstName = GuildFieldText(first, kNameField);
        const std::string secondName = GuildFieldText(second, kNameField);
        // Compares the whole 20-byte field, the bytes after the name included, so MainCharName
        // must provide at least 20 bytes padded in the same way as the message.
        if (std::memcmp(first, Party::MainCharName().data(), kNameField) == 0) {
            PostText(FormatChecked(Text2(kOwnText), {FormatArg(secondName)}));
        } else if (value32 == 0) {
            // The two texts take the names in opposite order: the second name comes first here,
            // the first name comes first below.
            PostText(FormatChecked(Text2(kFlagOffText), {FormatArg(secondName), FormatArg(firstName)}));
        } else {
            PostText(FormatChecked(Text2(kFlagOnText), {FormatArg(firstName), FormatArg(secondName)}));
        }
        return true;
    }
    case 223: {
        constexpr std::uint32_t kText = 0xDD093B47; // TextData2
        const std::uint8_t* first = reader.At(0, kNameField);
        const std::uint8_t* second = reader.At(kNameField, kNameField);
        if (first && second) {
            PostText(FormatChecked(Text2(kText), {FormatArg(GuildFieldText(second, kNameField)),
                                                  FormatArg(GuildFieldText(first, kNameField))}));
        }
        return true;
    }
    case 224:
        if (reader.U32(0, value32) && value32 == 5) {
            ShowBanner(Banner::Start);
        }
        return true;
    case 225: {
        constexpr std::uint32_t kText = 0x91849698; // TextData2
        if (const std::uint8_t* name = reader.At(0, kNameField)) {
            PostText(FormatChecked(Text2(kText), {FormatArg(GuildFieldText(name, kNameField))}));
        }
        return true;
    }
    case 226:
        OnTournamentEnd(pucBody, uiLength);
        return true;
    case 234: {
        constexpr std::uint16_t kChunk = 7240;
        constexpr std::uint16_t kEnd = 7243;
        constexpr std::size_t kEntriesAt = 9;
        std::uint8_t flags = 0;
        if (!reader.U16(0, result)) {
            return true;
        }
        GuildTournamentBaseWin* base = GetTournamentBaseWin();
        // The list arrives in chunks, each adding its entries, and a closing message with kEnd
        // finishes it. Other results are shown as errors.
        if (result == kChunk) {
            std::uint16_t count = 0;
            if (!reader.U8(2, flags) || !reader.U16(7, count)) {
                return true;
            }
            // Bit 0 of the flags empties the list before adding: flags 3 clears it, flags 2
            // appends to what earlier chunks brought.
            if (base && (flags & 1)) {
                base->ClearRequestEntries();
            }
            // The entries the body holds: a count past its end stops there.
            for (std::size_t i = 0; i < count && reader.Has(kEntriesAt + i * GuildTournamentBaseWin::kRequestEntrySize,
                                                            GuildTournamentBaseWin::kRequestEntrySize);
                 ++i) {
                if (base) {
                    base->AddRequestEntry(pucBody + kEntriesAt + i * GuildTournamentBaseWin::kRequestEntrySize);
                }
            }
            if (base) {
                base->OpenRequestList();
            }
        } else if (result == kEnd) {
            // Finishing comes before opening, so the list is shown in its completed state.
            if (base) {
                base->FinishRequestEntries();
                base->OpenRequestList();
            }
        } else {
            PostText(GetErrorCodeText(result));
        }
        return true;
    }
    case 237: {
        constexpr std::uint32_t kOpenText = 0x80E5D3CF;  // TextData2
        constexpr std::uint32_t kGuildText = 0xF4013244; // TextData2
        std::uint8_t flag = 0;
        const std::uint8_t* name = reader.At(5, kNameSize);
        GameFrameWork* game = GameFrameWork::Find();
        if (!game || !reader.U32(0, value32) || !reader.U8(4, flag) || !name) {
            return true;
        }
        // Value 1 announces a fixed text and does not use the name; value 2 names a guild and
        // needs the flag to be 1. Other combinations are ignored.
        if (value32 == 1) {
            game->ShowAnnounce(Text2(kOpenText), GetColorInfo(kColourNotice));
        } else if (value32 == 2 && flag == 1) {
            const std::string text = FormatChecked(Text2(kGuildText), {FormatArg(GuildFieldText(name, kNameSize))});
            game->ShowAnnounce(text.c_str(), GetColorInfo(kColourNotice));
        }
        return true;
    }
    case 240:
    case 241: {
        constexpr std::uint32_t kViewText = 0xE56A1C4F;  // TextData2
        // Entry 0 is a filler so that the kind can be the index; the test for 1 or 2 below keeps
        // it from being looked up and keeps larger kinds inside the array.
        constexpr std::uint32_t kKindTexts[] = {0, 0x65F1CADC, 0xADF1D9C9}; // TextData2 by kind
        if (!reader.U16(0, value16)) {
            return true;
        }
        // The code is the row's first byte: a view id above 255 names no row.
        const DataRow row = value16 <= 0xFF ? FindGTIViewRow(static_cast<std::uint8_t>(value16)) : DataRow();
        if (!row) {
            return true;
        }
        const std::string name(row.Text(34, 32));
        const std::uint8_t kind = row.U8(66);
        // The two commands share the row lookup: 240 posts one text for whatever kind the row has,
        // while 241 picks the text by kind and stays silent for kinds other than 1 and 2.
        if (iCommand == 240) {
            PostText(FormatChecked(Text2(kViewText), {FormatArg(name)}));
        } else if (kind == 1 || kind == 2) {
            PostText(FormatChecked(Text2(kKindTexts[kind]), {FormatArg(name)}));
        }
        return true;
    }
    case 242:
        OnFlagCapture(pucBody, uiLength);
        return true;
    case 243:
        OnMarkers(pucBody, uiLength);
        return true;
    default:
        // Lets the caller know that the command was not taken here.
        return false;
    }
}

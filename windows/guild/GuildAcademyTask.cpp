/*
 * Receives the guild academy's server messages, keeps the academy data they carry, and drives the
 * academy windows. OnPacket sorts a message by department and command, checks its length through
 * MessageReader and passes it to a handler. Handlers update the inherited data first and then Post
 * a change notice or a text, so receivers find the new state. Window replies pass through
 * OnWindowReply, where a success code fills a window and other codes are looked up in a text
 * table. StorageArrived and StoreItem connect the storage contents to the storage and reward
 * windows. The task is a single instance, and its static entry points tolerate its absence.
 */
#include "windows/guild/GuildAcademyTask.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/ItemInfoTab.h"
#include "data/Money.h"
#include "data/TextData.h"
#include "effects/EffectMgr.h"
#include "game/GameFrameWork.h"
#include "game/GameWindowSet.h"
#include "ui/MsgBox.h"
#include "windows/guild/AcademyStorageModel.h"
#include "windows/guild/GuildAcademyHallOfFameWin.h"
#include "windows/guild/GuildAcademyMenuWin.h"
#include "windows/guild/GuildAcademyRankingWin.h"
#include "windows/guild/GuildAcademyRewardWins.h"
#include "windows/guild/GuildAcademyStorageWin.h"
#include "windows/guild/GuildMenuLayout.h"
#include "windows/guild/GuildTask.h"

#include <cstring>

NiPointer<GuildAcademyTask> GuildAcademyTask::ms_spInstance;

namespace {

constexpr std::uint16_t kTaskDepartment = 38;
constexpr const char* kBuffEffectName = "GuildAcademyBuff";
constexpr std::size_t kNameSize = 20;
constexpr std::int32_t kInfoBoxStyle = 1;

// A result code's text: TextData unless `m_bThird` (TextData3).
struct AcademyResultText {
    // Command and result together form the key, because results repeat across commands: 6273 is
    // listed under both 50 and 58.
    std::int32_t m_iCommand;
    std::uint16_t m_usResult;
    std::uint32_t m_uiText;
    bool m_bThird = false;
};

// The texts of the replies the task answers with a text (38/50 and 38/54 show theirs for
// the codes other than the window's success; 38/58 and 38/62 after asking again).
constexpr AcademyResultText kTaskResultTexts[] = {
    {32, 6056, 0xCEF8D8D4}, {32, 6057, 0xCEF8D8D4}, {32, 6058, 0xC34FF660}, {32, 6059, 0x0F0C3E24},
    {32, 6061, 0x96E2E7DD}, {32, 6062, 0x3D634B4E},
    {50, 6273, 0xCEF8D8D4}, {50, 6274, 0x1D2F7C72}, {50, 6275, 0xC34FF660}, {50, 6276, 0x1D2F7C72},
    {50, 6277, 0xD4D93C40},
    {54, 6281, 0xCEF8D8D4}, {54, 6282, 0x1D2F7C72}, {54, 6283, 0xC34FF660}, {54, 6284, 0x76816B99},
    {54, 6285, 0x1D2F7C72},
    {58, 6273, 0xCEF8D8D4}, {58, 6275, 0xC34FF660}, {58, 6277, 0xD4D93C40}, {58, 6274, 0x1D2F7C72},
    {58, 6276, 0x1D2F7C72},
    {62, 6409, 0xCEF8D8D4}, {62, 6411, 0xC34FF660}, {62, 6413, 0x1D2F7C72}, {62, 6410, 0x76816B99},
    {62, 6412, 0x76816B99},
    {66, 6481, 0xCEF8D8D4}, {66, 6483, 0xC34FF660}, {66, 6485, 0xD4D93C40}, {66, 6482, 0x76816B99},
    {66, 6484, 0x76816B99},
    {70, 6553, 0xCEF8D8D4}, {70, 6555, 0xC34FF660}, {70, 6557, 0xD4D93C40}, {70, 6554, 0x76816B99},
    {70, 6556, 0x76816B99},
    {74, 6569, 0xCEF8D8D4}, {74, 6570, 0xC34FF660}, {74, 6571, 0xD4D93C40},
    {78, 6577, 0xCEF8D8D4}, {78, 6578, 0xC34FF660}, {78, 6579, 0xD4D93C40},
    {144, 12682, 0xB71BE151, true}, {144, 12683, 0xBFD3D95D, true}, {144, 12684, 0x9D01ED3A, true},
};

// The storage requests' results (12/48, 12/50; result at 8); the success code opens the
// inventory.
constexpr AcademyResultText kStorageResultTexts[] = {
    {48, 6113, 0x888A779F}, {48, 6114, 0x81FBDEDF}, {48, 6115, 0xA3BFB711}, {48, 6116, 0x2D1A2931},
    {48, 6117, 0x6BCCC8E3}, {48, 6118, 0xC34FF660}, {48, 6119, 0x76816B99}, {48, 6120, 0xD4D93C40},
    {50, 6115, 0xA3BFB711}, {50, 6561, 0x888A779F}, {50, 6562, 0xC3052536}, {50, 6564, 0xDD291C2D},
    {50, 6565, 0xC34FF660}, {50, 6566, 0x76816B99}, {50, 6567, 0xD4D93C40},
};
// Each of these counts as success just for its own command: 6112 with 12/48, 6560 with 12/50.
constexpr std::uint16_t kStorageTakeOpened = 6112;
constexpr std::uint16_t kStoragePutOpened = 6560;
constexpr std::size_t kStorageResultAt = 8;

// The success codes of the windows' replies.
constexpr std::uint16_t kSummaryResult = 6584;
constexpr std::uint16_t kMoneyRewardResult = 6272;
constexpr std::uint16_t kItemRewardResult = 6280;
constexpr std::uint16_t kMoneyRegisteredResult = 6336;
constexpr std::uint16_t kItemRegisteredResult = 6408;
constexpr std::uint16_t kMoneyResetResult = 6480;
constexpr std::uint16_t kItemResetResult = 6552;
constexpr std::uint16_t kHallOfFameResult = 6568;
constexpr std::uint16_t kRankingResult = 6576;
constexpr std::uint16_t kHistoryResult = 12680;
constexpr std::uint32_t kRegisteredText = 0xCBFE0E1F;
constexpr std::uint32_t kResetText = 0x33489E69;
constexpr std::uint16_t kMoneyRewardRequest = 49;
constexpr std::uint16_t kItemRewardRequest = 53;

// 38/91, 38/129, 45/14: the master's name.
constexpr std::uint32_t kMasterAppointedText = 0x0323435F;
// 38/129 carries the name behind 20 other bytes; 38/91 and 45/14 have it at the start.
constexpr std::size_t kMasterChangedNameAt = 20;
// 38/8: the three values.
constexpr std::size_t kSummaryValuesAt = 26;
// 38/131: money (0), item id (8), count (10).
constexpr std::uint32_t kRewardMoneyText = 0xD20BC4ED;
constexpr std::uint32_t kRewardItemCountText = 0x731ABCE7;
constexpr std::uint32_t kRewardItemText = 0xD26E0B33;
constexpr std::uint16_t kNoItem = 0xFFFF;
// 38/144: u16 count at 4, records from 8.
constexpr std::size_t kHistoryCountAt = 4;
constexpr std::size_t kHistoryRecordsAt = 8;
// The storage notices 38/115 and 38/117: audience (0), kind (1), name (2), item id (22),
// two u32 (25, 29), the academy money (33).
constexpr std::size_t kNoticeSize = 41;
// A 38/115 notice with this audience has its own wording and is shown even to a player without an
// active guild.
constexpr std::uint8_t kEveryoneAudience = 3;
// Gem, gold, silver and copper units, in the same order as the parts array in MoneyText.
constexpr std::uint32_t kMoneyUnitTexts[4] = {0x475F9699, 0x47A395A3, 0x98B595EF, 0x88AF99F5};

// Never returns null: a missing text becomes an empty one, so results can go straight into
// formatting or into a message.
const char* AcademyText(std::uint32_t uiId, bool bThird = false) {
    const char* text = bThird ? TextData3::GetText(uiId) : TextData::GetText(uiId);
    return text ? text : "";
}

// Searches one table from front to back and returns null for an unlisted pair. Command 50 exists
// in two departments with different meanings, so the caller picks the table and the department is
// not part of the key.
const AcademyResultText* FindAcademyResult(const AcademyResultText* pkBegin, const AcademyResultText* pkEnd,
                                           std::int32_t iCommand, std::uint16_t usResult) {
    for (const AcademyResultText* it = pkBegin; it != pkEnd; ++it) {
        if (it->m_iCommand == iCommand && it->m_usResult == usResult) {
            return it;
        }
    }
    return nullptr;
}

bool OwnGuildActive() {
    const CClientGuild* guild = GuildTask::GetClientGuild();
    return guild && guild->IsGuildActive();
}

// Does nothing when the game framework or the window is absent, or when the inventory is already
// open.
void OpenInventory() {
    GameFrameWork* game = GameFrameWork::Find();
    RkWin* inventory = game ? game->GetWin(GameWinSlot::InventoryWin) : nullptr;
    if (inventory && !IsGuildWinShown(inventory)) {
        OpenGameWin(inventory);
    }
}

// Copies the name out of the info row. An unknown id gives an empty string.
std::string ItemName(std::uint16_t usItem) {
    const ItemInfo row = GetItemInfo(usItem);
    return row ? std::string(row.GetName()) : std::string();
}

// The cast is unchecked. It holds because MakeWindows stores in each member exactly the window
// type its getter asks for; change both together.
template <class W> W* AcademyWin(const RkWinPtr& spWin) {
    return static_cast<W*>(static_cast<RkWin*>(spWin));
}

} // namespace

// ---- the buff effect -----------------------------------------------------------------------

void PlayGuildAcademyBuffEffect(Char* pkChar) {
    EffectMgr* effects = EffectMgr::GetInstance();
    if (!effects) {
        return;
    }
    // A null character means the held effect is to be let go, which OnMasterNamed uses before a
    // new master is marked.
    if (!pkChar) {
        effects->SetHeldEffect(nullptr);
        return;
    }
    if (Effect* effect = effects->AttachEffectByKind(kBuffEffectName, pkChar, 0, effects->GetTime(), true)) {
        // Held just when the effect could be attached; after a failure the earlier held effect is
        // kept.
        effects->SetHeldEffect(effect);
    }
}

// Marks the named character with the buff effect if it can be found. The name is a field of
// exactly 20 bytes and is read in full, so callers must have checked that many.
void PlayGuildAcademyBuffOnName(const std::uint8_t* pucName) {
    CharacterManager* characters = CharacterManager::GetInstance();
    if (!characters || !pucName) {
        return;
    }
    char name[kNameSize] = {};
    std::memcpy(name, pucName, kNameSize);
    Char* actor = characters->FindByNameKey(name);
    // The player's own character is passed over, so a master does not see the effect on himself
    // through this path.
    if (actor && actor != g_pkMainChar) {
        PlayGuildAcademyBuffEffect(actor);
    }
}

// ---- GuildAcademyTask ----------------------------------------------------------------------

GuildAcademyTask::GuildAcademyTask() = default;

GuildAcademyTask::~GuildAcademyTask() {
    ClearWarGuilds();
    ClearHistory();
}

// A second call makes no second task; it just points the existing one at the new framework.
GuildAcademyTask* GuildAcademyTask::New(IDirectMessenger* pkFrameWork) {
    if (!ms_spInstance) {
        ms_spInstance = new GuildAcademyTask();
    }
    ms_spInstance->SetParentTarget(pkFrameWork);
    return ms_spInstance;
}

void GuildAcademyTask::Release() {
    if (ms_spInstance) {
        // The task tree is finished while the parent target is still set, then the target is cut
        // and the reference dropped last.
        ITask::FinishTree(ms_spInstance);
        ms_spInstance->SetParentTarget(nullptr);
    }
    ms_spInstance = nullptr;
}

void GuildAcademyTask::NotifyAcademyWin() {
    if (ms_spInstance) {
        ms_spInstance->Post(kPostAcademyChanged);
    }
}

// The message carries a pointer into kText, so it is good while the caller's string lives. A
// receiver that keeps the text has to copy it.
void GuildAcademyTask::PostText(const std::string& kText) {
    if (ms_spInstance) {
        ms_spInstance->Post(kPostText, const_cast<char*>(kText.c_str()));
    }
}

// Names the task itself as sender, which is how OnMessage recognises its own messages.
void GuildAcademyTask::Post(std::uint32_t uiMessage, void* pvData) {
    Dispatch(uiMessage, pvData, this);
}

void GuildAcademyTask::MakeWindows() {
    IDirectMessenger* owner = GetParentTarget();
    // The menu is made without an owner; the other five windows get the framework.
    m_spMenuWin = GuildAcademyMenuWin::New(nullptr);
    m_spRankingWin = GuildAcademyRankingWin::New(owner);
    m_spHallOfFameWin = GuildAcademyHallOfFameWin::New(owner);
    m_spMoneyRewardWin = GuildAcademyMoneyRewardWin::New(owner);
    m_spItemRewardWin = GuildAcademyItemRewardWin::New(owner);
    m_spStorageWin = GuildAcademyStorageWin::New(owner);
    // They are the academy NPC's: they close when the character walks away from it.
    auto* game = dynamic_cast<GameFrameWork*>(owner);
    for (RkWin* win : {static_cast<RkWin*>(m_spMenuWin), static_cast<RkWin*>(m_spRankingWin),
                       static_cast<RkWin*>(m_spHallOfFameWin), static_cast<RkWin*>(m_spMoneyRewardWin),
                       static_cast<RkWin*>(m_spItemRewardWin), static_cast<RkWin*>(m_spStorageWin)}) {
        if (win) {
            // From here on the windows report to this task. This is what brings the storage
            // window's fallback text to OnMessage.
            win->SetParentTarget(this);
            if (game) {
                game->AddWalkAwayWin(win);
            }
        }
    }
}

void GuildAcademyTask::OnStart() {
    MakeWindows();
    // The member task is made once; the pointer is not kept because it is reached through its own
    // GetInstance.
    if (!GuildAcademyMemberTask::GetInstance()) {
        new GuildAcademyMemberTask(this);
    }
}

// The sender test breaks a loop: the text posted here comes back with this task as sender, and
// without the test it would be posted again and again.
void GuildAcademyTask::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    // What the task posts itself reaches it too; a window's system text goes on.
    if (pkFrom != this && uiId == kPostText && pvData) {
        Post(kPostText, pvData);
    }
}

// Like the getters below, null until MakeWindows has run or if the window could not be made, so
// callers test the result.
GuildAcademyMenuWin* GuildAcademyTask::GetMenuWin() const {
    return AcademyWin<GuildAcademyMenuWin>(m_spMenuWin);
}

GuildAcademyRankingWin* GuildAcademyTask::GetRankingWin() const {
    return AcademyWin<GuildAcademyRankingWin>(m_spRankingWin);
}

GuildAcademyHallOfFameWin* GuildAcademyTask::GetHallOfFameWin() const {
    return AcademyWin<GuildAcademyHallOfFameWin>(m_spHallOfFameWin);
}

GuildAcademyMoneyRewardWin* GuildAcademyTask::GetMoneyRewardWin() const {
    return AcademyWin<GuildAcademyMoneyRewardWin>(m_spMoneyRewardWin);
}

GuildAcademyItemRewardWin* GuildAcademyTask::GetItemRewardWin() const {
    return AcademyWin<GuildAcademyItemRewardWin>(m_spItemRewardWin);
}

GuildAcademyStorageWin* GuildAcademyTask::GetStorageWin() const {
    return AcademyWin<GuildAcademyStorageWin>(m_spStorageWin);
}

// Called when the storage contents have come. Returns the storage window if the caller should open
// it, and null if the contents were meant for something else or the window is missing or already
// open.
RkWin* GuildAcademyTask::StorageArrived() {
    if (!ms_spInstance) {
        return nullptr;
    }
    GuildAcademyItemRewardWin* items = ms_spInstance->GetItemRewardWin();
    GuildAcademyMoneyRewardWin* money = ms_spInstance->GetMoneyRewardWin();
    // Done before the decisions below because the reward items depend on the contents whoever
    // asked for them.
    if (items) {
        items->MarkMissingItems();
    }
    // The item reward window had asked for the contents. Its flag is used up by this one arrival,
    // so the next one can open the storage window again.
    if (items && items->IsStorageReplyPending()) {
        items->SetStorageReplyPending(false);
        return nullptr;
    }
    // Reached when the item window was not waiting. If both wait, the first arrival answers the
    // item window and the second this one.
    if (money && money->IsStorageReplyPending()) {
        money->SetStorageReplyPending(false);
        return nullptr;
    }
    // A shown storage window only shows the new contents.
    GuildAcademyStorageWin* storage = ms_spInstance->GetStorageWin();
    if (!storage || storage->IsShown()) {
        if (storage) {
            storage->RefreshSlots();
        }
        return nullptr;
    }
    // Set just when the window is about to open; the window's OnClose puts the mode back to 0.
    GameFrameWork::SetInventoryMode(GuildAcademyStorageWin::kInventoryMode);
    return storage;
}

// Writes the store first, even when no task exists, then lets the two windows that depend on it
// catch up. usSlot counts across both pages, and a null item leaves the slot's icon hidden.
void GuildAcademyTask::StoreItem(std::uint16_t usSlot, Item* pkItem) {
    SetAcademyStorageItem(usSlot, pkItem);
    if (!ms_spInstance) {
        return;
    }
    if (GuildAcademyStorageWin* storage = ms_spInstance->GetStorageWin()) {
        storage->RefreshSlots();
    }
    if (GuildAcademyItemRewardWin* items = ms_spInstance->GetItemRewardWin()) {
        items->MarkMissingItems();
    }
}

// Writes the parts that are not zero, each followed by its unit: 2 gold and 5 copper give two
// pairs with no gem or silver between them. An amount of 0 gives an empty string.
std::string GuildAcademyTask::MoneyText(std::uint64_t ulAmount) {
    const std::uint64_t parts[4] = {GetMoneyGem(ulAmount), GetMoneyGold(ulAmount), GetMoneySilver(ulAmount),
                                    GetMoneyCopper(ulAmount)};
    std::string text;
    for (std::size_t i = 0; i < 4; ++i) {
        if (parts[i] != 0) {
            text += std::to_string(parts[i]) + AcademyText(kMoneyUnitTexts[i]);
        }
    }
    // The text the notices format is at most 255 characters.
    if (text.size() > 255) {
        text.resize(255);
    }
    return text;
}

// True means the message belongs to this task, even if its body was too short and nothing was
// done; false means it is not one of the task's commands.
bool GuildAcademyTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                                const void* pvPayload) {
    const auto* body = static_cast<const std::uint8_t*>(pvPayload);
    // A null body or a length of zero or less becomes length 0, so the reader's checks fail
    // instead of reading from a bad pointer.
    const std::size_t length = iLength > 0 && body ? static_cast<std::size_t>(iLength) : 0;
    const MessageReader reader(body, length);
    if (iDepartment == kLoginDepartment) {
        if (iCommand != kLoginCommand) {
            return false;
        }
        OnLogin(body, length);
        return true;
    }
    if (iDepartment == 12) {
        return OnStorageResult(iCommand, body, length);
    }
    if (iDepartment == 45) {
        if (iCommand != 14) {
            return false;
        }
        // Takes over the name and marks the master without any text; OnMasterNamed is the path
        // that also announces the name.
        if (reader.Has(0, kNameSize)) {
            SetMasterName(body);
            PlayGuildAcademyBuffOnName(body);
            Post(kPostAcademyChanged);
        }
        return true;
    }
    if (iDepartment != kTaskDepartment) {
        return false;
    }
    std::uint16_t result = 0;
    switch (iCommand) {
    case 8: {
        std::uint32_t values[3] = {};
        // All three values are read before any is stored, so a body shorter than 38 bytes changes
        // nothing and posts nothing.
        if (reader.U16(0, result) && result == kSummaryResult && reader.U32(kSummaryValuesAt, values[0]) &&
            reader.U32(kSummaryValuesAt + 4, values[1]) && reader.U32(kSummaryValuesAt + 8, values[2])) {
            SetValues(values[0], values[1], values[2]);
            Post(kPostAcademyChanged);
            Post(kPostGuildChanged);
        }
        return true;
    }
    // Claimed so that the caller sees them as handled, but nothing here needs their contents.
    case 18:
    case 28:
    case 47:
        return true;
    case 38:
        // The notice is kept just for players with an active guild or academy membership; the
        // change message goes out either way.
        if (OwnGuildActive() || IsAcademyMember()) {
            SetNoticeFromMessage(body, length);
        }
        Post(kPostAcademyChanged);
        return true;
    case 91:
        if (reader.Has(0, kNameSize)) {
            OnMasterNamed(body);
        }
        return true;
    case 129:
        // Needs 40 bytes: 20 in front and 20 of name.
        if (reader.Has(kMasterChangedNameAt, kNameSize)) {
            OnMasterNamed(body + kMasterChangedNameAt);
        }
        return true;
    case 95:
        // Leaving is done once, while the academy is still active. The member count is cleared and
        // the guild change posted even on a repeat.
        if (IsAcademyActive()) {
            SetAcademyActive(false);
            LeaveAcademy();
        }
        if (GuildAcademyMemberTask* members = GuildAcademyMemberTask::GetInstance()) {
            members->ClearCount();
        }
        Post(kPostGuildChanged);
        return true;
    case 115:
    case 117:
        OnStorageNotice(iCommand, body, length);
        return true;
    case 124:
        AddWarGuilds(body, length);
        return true;
    case 125:
    case 126: {
        std::uint32_t guild = 0;
        std::uint8_t state = 0;
        // Guild number at 0 and state at 4, so five bytes are needed. 125 sets the entry, 126
        // changes it.
        if (reader.U32(0, guild) && reader.U8(4, state)) {
            if (iCommand == 125) {
                SetWarGuild(guild, state);
            } else {
                ChangeWarGuild(guild, state);
            }
        }
        return true;
    }
    case 131:
        OnRewardNotice(body, length);
        return true;
    case 144:
        OnHistory(body, length);
        return true;
    case 32:
    case 50:
    case 54:
    case 58:
    case 62:
    case 66:
    case 70:
    case 74:
    case 78:
        // These replies all begin with a 16-bit result. One too short to hold it is dropped
        // without a text.
        if (reader.U16(0, result)) {
            OnWindowReply(iCommand, result, body, length);
        }
        return true;
    default:
        return false;
    }
}

// Reads the academy part of the login message. Number and member flag come first, then a section
// that is taken whole or not at all.
void GuildAcademyTask::OnLogin(const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader reader(pucBody, uiLength);
    std::uint32_t number = 0;
    std::uint8_t member = 0;
    if (!reader.U32(0, number)) {
        return;
    }
    // Number 0 means no academy. Just the membership flag is cleared, and no change is posted.
    if (number == 0) {
        SetAcademyMember(false);
        return;
    }
    // The section must come whole: a short body changes nothing.
    if (!reader.U8(4, member) || !reader.Has(kLoginSectionAt, kAcademySectionSize)) {
        return;
    }
    LoadAcademySection(pucBody + kLoginSectionAt, kAcademySectionSize);
    if (MainChar* main = g_pkMainChar) {
        // Replaces the guild number and hands the present kind back unchanged.
        main->SetGuild(number, main->GetGuildKind());
    }
    // Membership is noted both in the task and on the main character. The master's name is read
    // from m_aucAcademy, so this has to stay after LoadAcademySection.
    if (member != 0) {
        SetAcademyMember(true);
        if (MainChar* main = g_pkMainChar) {
            main->SetAcademyMember(true);
        }
        PlayGuildAcademyBuffOnName(m_aucAcademy.data() + kAcademyMasterOffset);
    }
    Post(kPostAcademyChanged);
}

// Answers to the storage's item and money requests. Commands other than 48 and 50 are left to
// others; a body shorter than 10 bytes counts as handled but shows nothing.
bool GuildAcademyTask::OnStorageResult(std::int32_t iCommand, const std::uint8_t* pucBody, std::size_t uiLength) {
    if (iCommand != 48 && iCommand != 50) {
        return false;
    }
    const MessageReader reader(pucBody, uiLength);
    std::uint16_t result = 0;
    if (!reader.U16(kStorageResultAt, result)) {
        return true;
    }
    // The code must fit its command. 6560 arriving with 48 is no success, and as it has no row in
    // the table either, nothing is shown.
    if ((iCommand == 48 && result == kStorageTakeOpened) || (iCommand == 50 && result == kStoragePutOpened)) {
        OpenInventory();
    } else if (const AcademyResultText* row = FindAcademyResult(std::begin(kStorageResultTexts),
                                                                std::end(kStorageResultTexts), iCommand, result)) {
        Post(kPostText, const_cast<char*>(AcademyText(row->m_uiText)));
    }
    return true;
}

void GuildAcademyTask::OnMasterNamed(const std::uint8_t* pucName) {
    // The old effect is dropped first because the new master may be out of sight or be the player
    // himself. PlayGuildAcademyBuffOnName then attaches nothing, and the former master would keep
    // the mark.
    PlayGuildAcademyBuffEffect(nullptr);
    SetMasterName(pucName);
    PlayGuildAcademyBuffOnName(pucName);
    // Formatted after SetMasterName, since the text takes the name back from GetMasterName. The
    // string stays alive until Post has returned.
    const std::string text = FormatChecked(AcademyText(kMasterAppointedText), {FormatArg(GetMasterName())});
    Post(kPostText, const_cast<char*>(text.c_str()));
}

// A success returns from its case, with or without a window; whatever breaks out of the switch
// goes on to the text table at the end. Open windows are refilled in place and not opened a second
// time.
void GuildAcademyTask::OnWindowReply(std::int32_t iCommand, std::uint16_t usResult, const std::uint8_t* pucBody,
                                     std::size_t uiLength) {
    switch (iCommand) {
    case 50:
        if (usResult == kMoneyRewardResult) {
            if (GuildAcademyMoneyRewardWin* win = GetMoneyRewardWin()) {
                win->Fill(pucBody, uiLength);
                win->Refresh();
                if (!IsGuildWinShown(win)) {
                    OpenGameWin(win);
                    // Editing is decided as the window opens, so a refill of an open window leaves
                    // the state alone.
                    win->SetEditable(IsMasterSelf());
                }
            }
            return;
        }
        break;
    case 54:
        if (usResult == kItemRewardResult) {
            if (GuildAcademyItemRewardWin* win = GetItemRewardWin()) {
                win->Fill(pucBody, uiLength);
                win->Refresh();
                if (!IsGuildWinShown(win)) {
                    OpenGameWin(win);
                }
            }
            return;
        }
        break;
    case 58:
    case 62:
        // One branch serves both lists: 58 is the money registration and 62 the item registration,
        // each with its own success code. Code 6273 for 58, say, sends request 49 and then shows
        // its text from the table.
        if (usResult == (iCommand == 58 ? kMoneyRegisteredResult : kItemRegisteredResult)) {
            ShowMsgBox(kInfoBoxStyle, AcademyText(kRegisteredText));
            return;
        }
        // A refused registration asks for the list again before its text.
        NetMgr::Instance().SendToWorld(kTaskDepartment, iCommand == 58 ? kMoneyRewardRequest : kItemRewardRequest,
                                       nullptr, 0);
        break;
    case 66:
    case 70:
        if (usResult == (iCommand == 66 ? kMoneyResetResult : kItemResetResult)) {
            // The inputs are emptied just after the server has confirmed the reset, so a refusal
            // keeps what was typed.
            if (iCommand == 66) {
                if (GuildAcademyMoneyRewardWin* win = GetMoneyRewardWin()) {
                    win->ClearInputs();
                }
            } else if (GuildAcademyItemRewardWin* win = GetItemRewardWin()) {
                win->ClearInputs();
            }
            ShowMsgBox(kInfoBoxStyle, AcademyText(kResetText));
            return;
        }
        break;
    case 74:
        if (usResult == kHallOfFameResult) {
            if (GuildAcademyHallOfFameWin* win = GetHallOfFameWin()) {
                win->Fill(pucBody, uiLength);
                if (!IsGuildWinShown(win)) {
                    OpenGameWin(win);
                }
            }
            return;
        }
        break;
    case 78:
        if (usResult == kRankingResult) {
            if (GuildAcademyRankingWin* win = GetRankingWin()) {
                win->Fill(pucBody, uiLength);
                if (!IsGuildWinShown(win)) {
                    OpenGameWin(win);
                }
            }
            return;
        }
        break;
    default:
        break;
    }
    // A code without a row shows nothing. 38/32 has no case above, so all its results are settled
    // here, as are the refusals handed over by OnHistory.
    if (const AcademyResultText* row =
            FindAcademyResult(std::begin(kTaskResultTexts), std::end(kTaskResultTexts), iCommand, usResult)) {
        Post(kPostText, const_cast<char*>(AcademyText(row->m_uiText, row->m_bThird)));
    }
}

void GuildAcademyTask::OnHistory(const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader reader(pucBody, uiLength);
    std::uint16_t result = 0;
    if (!reader.U16(0, result)) {
        return;
    }
    if (result != kHistoryResult) {
        // A refusal such as 12682 has no case in OnWindowReply and ends in its text lookup, where
        // the rows for 144 take their text from TextData3.
        OnWindowReply(144, result, pucBody, uiLength);
        return;
    }
    std::uint16_t count = 0;
    if (!reader.U16(kHistoryCountAt, count)) {
        return;
    }
    // Cleared once the count is known, so a message cut off before it keeps the old list. A count
    // of 0 leaves the list empty.
    ClearHistory();
    // A count beyond the body stops at its end.
    for (std::size_t i = 0; i < count && reader.Has(kHistoryRecordsAt + kHistorySize * i, kHistorySize); ++i) {
        // Record i starts at 8 + kHistorySize * i, and the loop lets in complete records alone.
        AppendHistory(pucBody + kHistoryRecordsAt + kHistorySize * i);
    }
}

void GuildAcademyTask::OnRewardNotice(const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader reader(pucBody, uiLength);
    std::uint32_t low = 0, high = 0, count = 0;
    std::uint16_t item = kNoItem;
    // The money's two halves, the item and the count must all be there, 14 bytes in total;
    // otherwise no text appears.
    if (!reader.U32(0, low) || !reader.U32(4, high) || !reader.U16(8, item) || !reader.U32(10, count)) {
        return;
    }
    // The low half comes first: low 0 and high 1 make 4294967296. The cast widens before the
    // shift, which would otherwise exceed 32 bits.
    const std::uint64_t money = (static_cast<std::uint64_t>(high) << 32) | low;
    if (money != 0) {
        const std::string text = FormatChecked(AcademyText(kRewardMoneyText), {FormatArg(MoneyText(money))});
        Post(kPostText, const_cast<char*>(text.c_str()));
    }
    // Money and item are independent, so one notice can give two texts. An id without an info row
    // is passed over because there would be no name to show.
    if (item != kNoItem && GetItemInfo(item)) {
        const std::string name = ItemName(item);
        const std::string text =
            count != 0 ? FormatChecked(AcademyText(kRewardItemCountText), {FormatArg(name), FormatArg(count)})
                       : FormatChecked(AcademyText(kRewardItemText), {FormatArg(name)});
        Post(kPostText, const_cast<char*>(text.c_str()));
    }
}

void GuildAcademyTask::OnStorageNotice(std::int32_t iCommand, const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader reader(pucBody, uiLength);
    // One check covers all the plain reads below; the last of them, at 37, ends at byte 41.
    if (!reader.Has(0, kNoticeSize)) {
        return;
    }
    const std::uint8_t audience = pucBody[0];
    const std::uint8_t kind = pucBody[1];
    const std::string name = GuildFieldText(pucBody + 2, kNameSize);
    const std::uint16_t item = GetU16(pucBody + 22);
    // These two have a double use: for kind 1 they are separate numbers in the text, for kind 2
    // the low and high halves of one amount.
    const std::uint32_t first = GetU32(pucBody + 25);
    const std::uint32_t second = GetU32(pucBody + 29);
    const std::int64_t amount = static_cast<std::int64_t>((static_cast<std::uint64_t>(second) << 32) | first);
    const bool inGuild = OwnGuildActive();
    // Stored before the audience and guild tests, so the balance is right even when the notice
    // itself is not shown.
    if (iCommand == 115 && kind == 2) {
        SetAcademyStorageMoney((static_cast<std::uint64_t>(GetU32(pucBody + 37)) << 32) | GetU32(pucBody + 33));
    }
    std::string text;
    if (iCommand == 115) {
        const bool everyone = audience == kEveryoneAudience;
        // Without an active guild just the notices for everyone go on.
        if (!everyone && !inGuild) {
            return;
        }
        if (kind == 0) {
            text = FormatChecked(AcademyText(everyone ? 0x96830AC4 : 0x456C6A78),
                                 {FormatArg(name), FormatArg(ItemName(item))});
        } else if (kind == 1) {
            // With both numbers zero there is nothing to tell.
            if (first == 0 && second == 0) {
                return;
            }
            text = FormatChecked(AcademyText(everyone ? 0x4735AB76 : 0xA4C0B9C4),
                                 {FormatArg(name), FormatArg(first), FormatArg(second), FormatArg(ItemName(item))});
        } else if (kind == 2) {
            // The amount is signed here, so a value with the top bit set counts as negative and is
            // dropped together with 0.
            if (amount <= 0) {
                return;
            }
            text = FormatChecked(AcademyText(everyone ? 0xF346442B : 0x599062A1),
                                 {FormatArg(name), FormatArg(MoneyText(static_cast<std::uint64_t>(amount)))});
        }
    } else {
        // 38/117 is meant for the guild alone; its audience byte is not looked at.
        if (!inGuild) {
            return;
        }
        // Kinds 0 and 1 name an item, so the id 0xFFFF leaves them without a text. Kind 2 is about
        // money and ignores the id.
        if (kind == 0 && item != kNoItem) {
            text = FormatChecked(AcademyText(0x5EA05E90), {FormatArg(name), FormatArg(ItemName(item))});
        } else if (kind == 1 && item != kNoItem) {
            text = FormatChecked(AcademyText(0xAAFFB2DF),
                                 {FormatArg(name), FormatArg(first), FormatArg(second), FormatArg(ItemName(item))});
        } else if (kind == 2) {
            text = FormatChecked(AcademyText(0x837E95AF),
                                 {FormatArg(name), FormatArg(MoneyText(static_cast<std::uint64_t>(amount)))});
        }
    }
    // An unknown kind has left the text empty, and nothing is posted for it.
    if (!text.empty()) {
        Post(kPostText, const_cast<char*>(text.c_str()));
    }
}

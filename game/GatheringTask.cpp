/*
 * Runs the main character's gathering as a small state machine between the messenger, the server
 * and the progress bar, and plays the gathering of other characters. A start message leads through
 * StartOn to request 45; a successful answer 46 looks up the gather row, starts the bar and enters
 * GATHERING. From there the bar's end sends 48 or a cancel sends 50, and packet 51 closes the
 * window and returns to IDLE. Packets 47, 49 and 52 concern a gatherer named by handle and leave
 * the state alone.
 */
#include "game/GatheringTask.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/ActorTables.h"
#include "data/ChargedEffectTable.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/ItemTables.h"
#include "data/LearnedSkills.h"
#include "data/TextData.h"
#include "app/LittleEndian.h"
#include "app/NetMgr.h"
#include "game/CharacterWinViews.h"
#include "game/GameFrameWork.h"
#include "game/GameWindowSet.h"
#include "game/ItemServices.h"

#include <string_view>
#include <vector>

namespace {

constexpr std::uint16_t kNoTool = 0xFFFF;
constexpr std::int32_t kBusyCodes[] = {300, 400};
constexpr std::uint32_t kChargedHalfTime = 5;
constexpr float kBarStart = 1000.0f;

// Null for the handle 0xFFFF, without a character manager or for a handle it does not find, so
// callers test the result or pass it on to code that takes null.
Char* GatherActor(std::uint16_t usHandle) {
    const CharacterManager* pkCharacters = CharacterManager::GetInstance();
    return pkCharacters && usHandle != 0xFFFF ? pkCharacters->FindByHandle(usHandle) : nullptr;
}

// An actor without a mob row gives 0xFFFFFFFF, which callers cast to the signed kind -1 for the
// table search.
std::uint32_t GatherKindOf(const Char* pkActor) {
    const MobInfo* pkRow = pkActor ? pkActor->GetMobInfo() : nullptr;
    return pkRow && *pkRow ? pkRow->GetGatherKind() : 0xFFFFFFFFu;
}

using LittleEndian::ReadU16;

void SendGather(std::uint32_t uiCommand, const std::uint8_t* pucBody, std::uint32_t uiSize) {
    NetMgr::Instance().SendToZone(8, uiCommand, pucBody, uiSize);
}

// Takes a null actor and an unset service, so callers can pass g_pkMainChar or a lookup result
// untested.
void StopActionOf(Char* pkActor) {
    if (const auto& stop = GetItemServices().m_kStopAction; stop && pkActor) {
        stop(*pkActor);
    }
}

} // namespace

GatheringTask::GatheringTask(ITask* pkParent) : ITask(pkParent) {}

GatheringTask::~GatheringTask() = default;

// The window is made hidden and first opened by a successful start answer. Without a window the
// packets are still handled: ViewOf gives null and the open and close calls do nothing.
void GatheringTask::OnStart() {
    m_spWin = MakeTaskWindow(GameWinClass::GatheringWin, this);
    if (m_spWin) {
        // The bar's hits (message 31) come to the task.
        m_spWin->SetParentTarget(this);
        m_spWin->Show(false);
    }
    m_iGatherState = IDLE;
}

DataRow GatheringTask::FindGatherInfo(std::int32_t iKind, std::int32_t iToolItemId) {
    const GatherInfoTable* pkTable = GatherInfoTable::GetInstance();
    if (!pkTable) {
        return {};
    }
    std::string_view kToolName;
    // Both ids widen to int without a sign, so 0xFFFF from a packet compares as 65535 on either
    // side.
    if (iToolItemId != kNoTool) {
        const ItemInfo kTool = GetItemInfo(static_cast<std::uint16_t>(iToolItemId));
        if (!kTool) {
            return {};
        }
        kToolName = kTool.GetIndexName();
    } else if (iKind != 0 && iKind != 2) {
        return {};
    }
    for (std::uint32_t i = 0; i < pkTable->GetRowCount(); ++i) {
        const DataRow kRow = pkTable->GetRow(i);
        if (kRow.I32(kRowKind) != iKind) {
            continue;
        }
        // Without a tool the first row of the kind wins, whatever its tool column says; otherwise
        // the item's index name must equal that column.
        if (iToolItemId == kNoTool || kRow.Text(kRowTool, kNameSize) == kToolName) {
            return kRow;
        }
    }
    return {};
}

// Collects the kind's tool rows first, then walks the bag, so the lowest bag slot with a fitting
// tool decides and not the table order. A "-" row ends the search before the bag is looked at.
DataRow GatheringTask::FindToolItem(std::int32_t iKind, bool& bUsable) {
    bUsable = true;
    const GatherInfoTable* pkTable = GatherInfoTable::GetInstance();
    if (!pkTable) {
        return {};
    }
    std::vector<DataRow> kToolRows;
    for (std::uint32_t i = 0; i < pkTable->GetRowCount(); ++i) {
        const DataRow kRow = pkTable->GetRow(i);
        if (kRow.I32(kRowKind) != iKind) {
            continue;
        }
        if (kRow.Text(kRowTool, kNameSize) == "-") {
            return kRow; // no tool needed
        }
        kToolRows.push_back(kRow);
    }
    const ItemContainer& kBag = ItemContainer::Instance();
    for (std::uint32_t uiSlot = 0; uiSlot < ItemContainer::kBagSlots; ++uiSlot) {
        const Item* pkItem = kBag.GetBagItem(uiSlot);
        if (!pkItem) {
            continue;
        }
        const std::string_view kName = pkItem->GetInfo().GetIndexName();
        for (const DataRow& kRow : kToolRows) {
            if (kRow.Text(kRowTool, kNameSize) == kName) {
                // Slots are walked upwards and the open ones come first, so a match beyond them
                // means that no open slot holds a fitting tool.
                bUsable = uiSlot < kBag.GetOpenBagSlots();
                return kRow;
            }
        }
    }
    return {};
}

std::uint16_t GatheringTask::GatheringKindOfMob(std::int32_t iKind) {
    if (const GatherInfoTable* pkTable = GatherInfoTable::GetInstance()) {
        for (std::uint32_t i = 0; i < pkTable->GetRowCount(); ++i) {
            const DataRow kRow = pkTable->GetRow(i);
            if (kRow.I32(kRowKind) == iKind) {
                return kRow.U16(kRowSkill);
            }
        }
    }
    return 0xFFFF;
}

void GatheringTask::SendText(const char* pcText) {
    // The text is copied into the member because the message carries a bare pointer: it stays
    // valid after the call, until the next SendText. Null becomes an empty text.
    m_kLastText = pcText ? pcText : "";
    Send(kTextMessage, const_cast<char*>(m_kLastText.c_str()), ROUTE_UP);
}

// A null or busy actor, or a kind without a skill, is refused silently; the later refusals send a
// text. Each refusal leaves the state at IDLE, so the player can try again at once.
void GatheringTask::StartOn(Char* pkActor) {
    if (!pkActor) {
        return;
    }
    for (const std::int32_t iBusy : kBusyCodes) {
        if (pkActor->GetCurrentCode() == iBusy) {
            return; // already being acted on
        }
    }
    const std::int32_t iKind = static_cast<std::int32_t>(GatherKindOf(pkActor));
    const std::uint16_t usSkill = GatheringKindOfMob(iKind);
    if (usSkill == 0xFFFF) {
        return;
    }
    if (!IsGatheringSkill(usSkill) || (g_pkMainChar && g_pkMainChar->IsRiding())) {
        SendText(TextData::GetText(kNotGatheringText));
        return;
    }
    bool bUsable = true;
    if (!FindToolItem(iKind, bUsable)) {
        SendText(TextData::GetText(kNoToolText));
        return;
    }
    if (!bUsable) {
        SendText(TextData::GetText(kToolLockedText));
        return;
    }
    const std::uint16_t usHandle = pkActor->GetHandle();
    // Low byte first, the order ReadU16 expects in the answers: handle 0x1234 goes out as 34 12.
    const std::uint8_t body[2] = {static_cast<std::uint8_t>(usHandle),
                                  static_cast<std::uint8_t>(usHandle >> 8)};
    SendGather(45, body, sizeof(body));
    // Any state but IDLE makes OnMessage ignore further start messages, so a second request is not
    // sent while this one is open.
    m_iGatherState = START_REQUESTED;
}

// Ends the gathering on this side only: it sends nothing and does not call CloseGameWin, which is
// left to packet 51.
void GatheringTask::EndGathering() {
    if (IGatheringView* pkBar = ViewOf<IGatheringView>(m_spWin)) {
        pkBar->Stop();
    }
    StopActionOf(g_pkMainChar);
    m_iGatherState = IDLE;
}

void GatheringTask::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) {
    switch (uiId) {
    case kStartMessage:
        if (m_iGatherState == IDLE && pvData) {
            // The data is the address of a Char pointer, hence the double indirection; StartOn
            // handles a null pointer inside it.
            StartOn(*static_cast<Char**>(pvData));
        }
        break;
    case kCancelMessage:
        if (m_iGatherState == GATHERING) {
            SendGather(50, nullptr, 0);
            // In this state a late bar end is ignored, so 48 does not follow the cancel. Packet 51
            // brings the state back to IDLE.
            m_iGatherState = CANCEL_REQUESTED;
        }
        break;
    case kBarEndMessage:
        if (m_iGatherState == GATHERING) {
            // Only null data, the normal end, reports completion with 48; any other value ends the
            // gathering locally without a packet.
            if (pvData == nullptr) {
                SendGather(48, nullptr, 0);
            }
            EndGathering();
        }
        break;
    default:
        break;
    }
}

// True means the packet was taken, even when it was too short to use; false is for other
// departments and unknown commands.
bool GatheringTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                             const void* pvPayload) {
    if (iDepartment != 8) {
        return false;
    }
    const auto* p = static_cast<const std::uint8_t*>(pvPayload);
    // Guards each fixed-offset read below against a null payload as well as a short one.
    const auto holds = [&](std::int32_t iNeed) { return p && iLength >= iNeed; };
    const auto& services = GetItemServices();
    switch (iCommand) {
    case 46: { // start answer
        if (!holds(6)) {
            return true;
        }
        if (ReadU16(p + 4) != kSuccess) {
            EndGathering();
            return true;
        }
        Char* pkTarget = GatherActor(ReadU16(p + 2));
        // Answer 46 carries the tool id at 0, the target handle at 2 and the result at 4.
        const DataRow kRow = pkTarget ? FindGatherInfo(static_cast<std::int32_t>(GatherKindOf(pkTarget)),
                                                       ReadU16(p))
                                      : DataRow();
        const ItemInfo kShown = kRow ? GetItemInfoByName(kRow.Text(kRowShownItem, kNameSize)) : ItemInfo();
        if (!kShown) {
            return true;
        }
        const std::string_view kTool = kRow.Text(kRowTool, kNameSize);
        // The tool name's first letter picks the bar style: A gives 5, C or M gives 4, anything
        // else, including "-" or an empty name, gives 3. The empty tests must come before each
        // [0].
        const std::int32_t iStyle = !kTool.empty() && kTool[0] == 'A'                      ? 5
                                    : !kTool.empty() && (kTool[0] == 'C' || kTool[0] == 'M') ? 4
                                                                                         : 3;
        std::uint32_t uiTime = kRow.U32(kRowTime);
        if (HasChargedEffect(kChargedHalfTime)) {
            // Whole-number halving: a time of 5001 becomes 2500.
            uiTime /= 2;
        }
        // EndGathering does not close the window, so it may still be open from an earlier run;
        // closing it first makes each start a fresh opening.
        CloseGameWin(m_spWin);
        OpenGameWin(m_spWin);
        if (IGatheringView* pkBar = ViewOf<IGatheringView>(m_spWin)) {
            pkBar->Start(static_cast<std::uint32_t>(kBarStart), uiTime, iStyle);
        }
        // The target cannot be null here: without it the row is empty, then the shown item is too,
        // and the case has already returned.
        if (services.m_kPlayGatherAction && g_pkMainChar) {
            services.m_kPlayGatherAction(*g_pkMainChar, *pkTarget, kShown.GetId());
        }
        m_iGatherState = GATHERING;
        return true;
    }
    case 47: { // another character gathers
        if (!holds(6)) {
            return true;
        }
        Char* pkGatherer = GatherActor(ReadU16(p));
        Char* pkTarget = GatherActor(ReadU16(p + 2));
        if (!pkGatherer || !pkTarget) {
            return true;
        }
        // Here the tool id sits at offset 4, after the gatherer and target handles, unlike in 46.
        const DataRow kRow = FindGatherInfo(static_cast<std::int32_t>(GatherKindOf(pkTarget)), ReadU16(p + 4));
        const ItemInfo kShown = kRow ? GetItemInfoByName(kRow.Text(kRowShownItem, kNameSize)) : ItemInfo();
        if (kShown && services.m_kPlayGatherAction) {
            services.m_kPlayGatherAction(*pkGatherer, *pkTarget, kShown.GetId());
        }
        return true;
    }
    case 49: { // a gatherer stopped
        if (!holds(4)) {
            return true;
        }
        Char* pkGatherer = GatherActor(ReadU16(p));
        StopActionOf(pkGatherer);
        // The null test matters because g_pkMainChar may be null too, and two nulls would compare
        // equal.
        if (pkGatherer && pkGatherer == g_pkMainChar) {
            if (IGatheringView* pkBar = ViewOf<IGatheringView>(m_spWin)) {
        pkBar->Stop();
    }
        }
        return true;
    }
    case 51: { // own gathering ended
        // Only the target's reaction depends on success and length; the cleanup below runs for any
        // 51, in any state, so the task cannot stay stuck after it.
        if (holds(4) && ReadU16(p) == kSuccess && services.m_kPlayActedOn) {
            if (Char* pkTarget = GatherActor(ReadU16(p + 2))) {
                services.m_kPlayActedOn(*pkTarget);
            }
        }
        CloseGameWin(m_spWin);
        StopActionOf(g_pkMainChar);
        m_iGatherState = IDLE;
        return true;
    }
    case 52: { // another character finished
        if (!holds(4)) {
            return true;
        }
        // The gatherer is at 0 and the target at 2. Each is looked up on its own, so one that is
        // gone does not hold back the other.
        if (Char* pkTarget = GatherActor(ReadU16(p + 2)); pkTarget && services.m_kPlayActedOn) {
            services.m_kPlayActedOn(*pkTarget);
        }
        StopActionOf(GatherActor(ReadU16(p)));
        return true;
    }
    default:
        return false;
    }
}

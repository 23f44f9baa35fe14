/*
 * Holds quest steps that wait for the player and sends each one's event through the owning
 * framework when the step is done. QuestUiTriggerMgr::Arm is the entry: it starts a timed
 * scenario, closes a window, or passes the kind on to QuestUiTriggers, where Fire later uses up
 * the pending mark. Scenarios live in the manager's list and move on only through UpdateScenarios.
 * Those of kind 15 share one saved game clock, with a count of how many are running.
 */
#include "game/QuestUiTriggers.h"

#include "game/GameFrameWork.h"
#include "login/LoginInfo.h"

#include <algorithm>

namespace {

// The one kind -> slot table. The status pages kind uses the two slots its openers name
// (the SP stone 4, the HP stone 5); the close-upgrade kind owns a slot nothing fires.
struct KindSlots {
    std::int32_t m_iKind;
    std::uint8_t m_aucSlots[2];
    // How many entries of m_aucSlots are in use. The 0 after a single slot is filler, not slot 0,
    // which belongs to the equip kind.
    std::uint8_t m_ucCount;
};

constexpr KindSlots kKindSlots[] = {
    {QuestUiTriggers::kInventoryKind, {7, 0}, 1},     {QuestUiTriggers::kEquipKind, {0, 0}, 1},
    {QuestUiTriggers::kStatusPagesKind, {4, 5}, 2},   {QuestUiTriggers::kUpgradeKind, {3, 0}, 1},
    {QuestUiTriggers::kCloseUpgradeKind, {1, 0}, 1},  {QuestUiTriggers::kFrameworkWinKind, {8, 0}, 1},
    {QuestUiTriggers::kUnfiredKind, {2, 0}, 1},       {QuestUiTriggers::kSkillLearnedKind, {6, 0}, 1},
    {QuestUiTriggers::kShortcutKind, {9, 0}, 1},
};

// The game clock as it was before the first running scenario 15 changed it.
struct SavedGameClock {
    float m_fBaseGameSeconds = 0.0f;
    float m_fBaseRealTime = 0.0f;
    float m_fDayLength = 0.0f;
    std::size_t m_uiRunning = 0;
};

SavedGameClock& SavedClock() {
    static SavedGameClock kSaved;
    return kSaved;
}

} // namespace

// The span points into the constant table, so it stays valid for the whole run.
std::span<const std::uint8_t> QuestUiTriggers::SlotsOf(std::int32_t iKind) {
    for (const KindSlots& kEntry : kKindSlots) {
        if (kEntry.m_iKind == iKind) {
            return {kEntry.m_aucSlots, kEntry.m_ucCount};
        }
    }
    return {};
}

// The value bytes and the owner are left as they are; a value is read only after Arm has written
// it.
void QuestUiTriggers::Reset() {
    for (Slot& slot : m_akSlots) {
        slot.m_usId = 0;
        slot.m_ucPending = 0;
    }
    m_aucState.fill(0);
}

void QuestUiTriggers::Arm(std::int32_t iKind, std::uint16_t usId, std::uint8_t ucValue) {
    if (iKind == kCloseUpgradeKind) {
        return;
    }
    for (const std::uint8_t ucSlot : SlotsOf(iKind)) {
        // Both status slots get the same id and value, so it does not matter which of them is sent
        // in the end.
        m_akSlots[ucSlot] = Slot{usId, 1, ucValue};
    }
}

// With status pages armed, opener 0 clears slot 4 and returns false because slot 5 is pending;
// opener 1 then clears slot 5 and sends. Using opener 0 twice sends nothing, as its slot is no
// longer pending.
bool QuestUiTriggers::Fire(std::int32_t iKind, std::size_t uiOpener) {
    const std::span<const std::uint8_t> kSlots = SlotsOf(iKind);
    if (kSlots.empty() || iKind == kCloseUpgradeKind || iKind == kUnfiredKind) {
        return false;
    }
    const std::size_t uiOwn = kSlots.size() == 2 ? std::min<std::size_t>(uiOpener, 1) : 0;
    Slot& kSlot = m_akSlots[kSlots[uiOwn]];
    if (!kSlot.m_ucPending) {
        return false;
    }
    // Cleared before sending, so the step is used up even when Send finds no owner and returns
    // false.
    kSlot.m_ucPending = 0;
    if (kSlots.size() == 2 && m_akSlots[kSlots[1 - uiOwn]].m_ucPending) {
        return false; // the other opener is still to come
    }
    return Send(kSlot);
}

void QuestUiTriggers::Disarm(std::int32_t iKind) {
    for (const std::uint8_t ucSlot : SlotsOf(iKind)) {
        m_akSlots[ucSlot].m_ucPending = 0;
    }
}

bool QuestUiTriggers::Send(const Slot& kSlot) const {
    if (!m_pkOwner) {
        return false;
    }
    m_pkOwner->SendQuestTriggerEvent(kSlot.m_usId, kSlot.m_ucValue, 1);
    return true;
}

QuestUiTriggers& GetQuestUiTriggers() {
    static QuestUiTriggers* const kTriggers = [] {
        static QuestUiTriggers triggers;
        triggers.Reset();
        return &triggers;
    }();
    return *kTriggers;
}

bool Scenario::Finish() {
    if (m_pkOwner) {
        m_pkOwner->SendQuestTriggerEvent(m_usId, m_ucValue, 1);
    }
    return true;
}

Scenario_15::Scenario_15(GameFrameWork* pkOwner, std::uint16_t usId, std::uint8_t ucValue, float fNow)
    : Scenario(pkOwner, QuestUiTriggers::kTimedScenarioKind, usId, ucValue) {
    m_kCountdown.m_fDuration = kSeconds;
    m_kCountdown.Start(fNow, CountdownTimer::IDLE);
    LoginInfo& kClock = LoginInfo::Instance();
    SavedGameClock& kSaved = SavedClock();
    // Only the first running scenario saves the clock. A second one finds the count at 1 and skips
    // this, as the clock is already fast. The save must come before SetGameDayLength.
    if (kSaved.m_uiRunning++ == 0) {
        kSaved.m_fBaseGameSeconds = kClock.m_fBaseGameSeconds;
        kSaved.m_fBaseRealTime = kClock.m_fBaseRealTime;
        kSaved.m_fDayLength = kClock.m_fGameDayLength;
    }
    kClock.SetGameDayLength(1.0f, fNow);
}

Scenario_15::~Scenario_15() {
    // A scenario that ended in Update has already lowered the count. Lowering it again would wrap
    // the unsigned count below zero, and the next scenario would then not save the clock.
    if (m_bRunning) {
        --SavedClock().m_uiRunning;
    }
}

bool Scenario_15::Update(float fTime) {
    if (!m_bRunning) {
        return false;
    }
    if (m_kCountdown.Update(fTime) != CountdownTimer::EXPIRED) {
        return true;
    }
    Finish();
    LoginInfo& kClock = LoginInfo::Instance();
    SavedGameClock& kSaved = SavedClock();
    kClock.m_fBaseGameSeconds = kSaved.m_fBaseGameSeconds;
    kClock.m_fBaseRealTime = kSaved.m_fBaseRealTime;
    kClock.m_fGameDayLength = kSaved.m_fDayLength;
    --kSaved.m_uiRunning;
    // Later calls return false at the top, so the event is not sent twice.
    m_bRunning = false;
    return false;
}

QuestUiTriggerMgr* QuestUiTriggerMgr::GetInstance() {
    // Building the manager also builds the triggers, through the initializer of m_pkTriggers.
    static QuestUiTriggerMgr manager;
    return &manager;
}

void QuestUiTriggerMgr::Arm(std::int32_t iKind, std::uint16_t usId, std::uint8_t ucValue, float fNow) {
    GameFrameWork* pkGame = m_pkTriggers->GetOwner();
    switch (iKind) {
    case QuestUiTriggers::kTimedScenarioKind:
        m_kScenarios.push_back(std::make_unique<Scenario_15>(pkGame, usId, ucValue, fNow));
        return;
    case QuestUiTriggers::kCloseUpgradeKind:
        if (pkGame) {
            pkGame->CloseItemUpgradeWin(false);
        }
        return;
    default:
        break;
    }
    m_pkTriggers->Arm(iKind, usId, ucValue);
    // The slot is armed before the window closes, so the next opening finds it pending. Without an
    // owner the slot is still armed.
    if (iKind == QuestUiTriggers::kInventoryKind && pkGame) {
        pkGame->CloseInventoryWin();
    }
}

void QuestUiTriggerMgr::Disarm(std::int32_t iKind) {
    m_pkTriggers->Disarm(iKind);
}

void QuestUiTriggerMgr::UpdateScenarios(float fTime) {
    // Each scenario is updated once, inside the predicate, and erasing its pointer destroys it.
    // Nothing called from Update may add to m_kScenarios, since growing the vector would
    // invalidate this walk.
    std::erase_if(m_kScenarios,
                  [fTime](const std::unique_ptr<Scenario>& scenario) { return !scenario->Update(fTime); });
}

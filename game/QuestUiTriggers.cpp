#include "game/QuestUiTriggers.h"

#include "game/GameFrameWork.h"
#include "login/LoginInfo.h"

#include <algorithm>

void QuestUiTriggers::Reset() {
    for (Slot& slot : m_akSlots) {
        slot.m_usId = 0;
        slot.m_ucPending = 0;
    }
    m_aucState.fill(0);
}

bool QuestUiTriggers::Fire(std::uint16_t usId, std::uint8_t ucValue) {
    Slot* target = nullptr;
    for (Slot& slot : m_akSlots) {
        if (slot.m_usId == usId) {
            target = &slot;
            break;
        }
        if (!target && slot.m_usId == 0) {
            target = &slot;
        }
    }
    if (!target) {
        return false;
    }
    target->m_usId = usId;
    target->m_ucValue = ucValue;
    target->m_ucPending = 1;
    return true;
}

void QuestUiTriggers::Arm(std::size_t kind, std::uint16_t usId, std::uint8_t ucValue) {
    if (kind >= kSlotCount) {
        return;
    }
    m_akSlots[kind] = Slot{usId, 1, ucValue};
}

bool QuestUiTriggers::FireArmed(std::size_t kind) {
    if (kind >= kSlotCount || !m_akSlots[kind].m_ucPending) {
        return false;
    }
    m_akSlots[kind].m_ucPending = 0;
    if (!m_pkOwner) {
        return false;
    }
    m_pkOwner->SendQuestTriggerEvent(m_akSlots[kind].m_usId, m_akSlots[kind].m_ucValue, 1);
    return true;
}

void QuestUiTriggers::Disarm(std::size_t kind) {
    if (kind < kSlotCount) {
        m_akSlots[kind].m_ucPending = 0;
    }
}

QuestUiTriggers& GetQuestUiTriggers() {
    static QuestUiTriggers* const kTriggers = [] {
        static QuestUiTriggers triggers;
        triggers.Reset();
        return &triggers;
    }();
    return *kTriggers;
}

Scenario_15::Scenario_15(float fNow) : Scenario(15) {
    LoginInfo& clock = LoginInfo::Instance();
    m_fSavedBaseGameSeconds = clock.m_fBaseGameSeconds;
    m_fSavedBaseRealTime = clock.m_fBaseRealTime;
    m_fSavedDayLength = clock.m_fGameDayLength;
    clock.SetGameDayLength(1.0f, fNow);
    m_kTimer.Restart(fNow);
    m_kTimer.m_fInterval = kSeconds;
}

bool Scenario_15::Update(float fTime) {
    if (m_kTimer.Update(fTime) == 0) {
        return true;
    }
    GetQuestUiTriggers().Fire(GetId(), kTriggerValue);
    LoginInfo& clock = LoginInfo::Instance();
    clock.m_fBaseGameSeconds = m_fSavedBaseGameSeconds;
    clock.m_fBaseRealTime = m_fSavedBaseRealTime;
    clock.m_fGameDayLength = m_fSavedDayLength;
    return false;
}

QuestUiTriggerMgr* QuestUiTriggerMgr::GetInstance() {
    static QuestUiTriggerMgr manager;
    return &manager;
}

void QuestUiTriggerMgr::Start(std::unique_ptr<Scenario> spScenario) {
    if (spScenario) {
        m_kScenarios.push_back(std::move(spScenario));
    }
}

void QuestUiTriggerMgr::Update(float fTime) {
    std::erase_if(m_kScenarios,
                  [fTime](const std::unique_ptr<Scenario>& scenario) { return !scenario->Update(fTime); });
}

/*
 * Keeps a list of pending area triggers and matches them against the main character's whereabouts.
 * Messages append entries through AddFromMessage and Add; Update then asks the data service about
 * each named area, reports a match through the owner and drops the entry. AreaInfoMgr hands out
 * the one shared list, which stays idle until an owner is set.
 */
#include "data/ScenarioAreaTriggers.h"

#include "data/DataServices.h"
#include "data/ScenarioAreaOwner.h"

#include <cstring>
#include <optional>

bool ScenarioAreaTriggers::AddFromMessage(const std::uint8_t* body, std::size_t size,
                                          std::int32_t kind) {
    if (!body || size < AreaTrigger::kNameSize) {
        return false;
    }
    char name[AreaTrigger::kNameSize];
    std::memcpy(name, body, sizeof(name));
    Add(name, kind);
    return true;
}

void ScenarioAreaTriggers::Add(const char (&name)[AreaTrigger::kNameSize], std::int32_t kind) {
    AreaTrigger trigger;
    trigger.m_iState = kPending;
    std::memcpy(trigger.m_acName, name, sizeof(trigger.m_acName));
    trigger.m_iKind = kind;
    m_kTriggers.push_back(trigger);
}

void ScenarioAreaTriggers::Update() {
    if (!m_pkOwner || m_kTriggers.empty()) {
        return;
    }
    for (auto it = m_kTriggers.begin(); it != m_kTriggers.end();) {
        // The name as a text of at most 32 characters.
        char name[AreaTrigger::kNameSize + 1] = {};
        std::memcpy(name, it->m_acName, AreaTrigger::kNameSize);
        const auto& isInArea = GetDataServices().m_kIsMainCharacterInArea;
        const std::optional<bool> inArea = isInArea ? isInArea(name) : std::nullopt;
        // No answer, because the service is unset or cannot tell, leaves the trigger waiting for a
        // later call.
        if (!inArea) {
            ++it;
            continue;
        }
        const bool inside = *inArea;
        // The test is on where the character stands, not on a crossing: an enter trigger added
        // while the character is already inside fires at the next Update.
        if (it->m_iState == kPending && inside && it->m_iKind == kOnEnter) {
            m_pkOwner->SendScenarioReply6(name);
            it = m_kTriggers.erase(it);
        } else if (it->m_iState == kPending && !inside && it->m_iKind == kOnLeave) {
            m_pkOwner->SendScenarioReply8(name);
            it = m_kTriggers.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t ScenarioAreaTriggers::Remove(const char (&name)[AreaTrigger::kNameSize]) {
    const std::size_t before = m_kTriggers.size();
    m_kTriggers.remove_if([&name](const AreaTrigger& trigger) {
        // All 32 bytes are compared, so the padding has to match as well as the text.
        return std::memcmp(trigger.m_acName, name, AreaTrigger::kNameSize) == 0;
    });
    return before - m_kTriggers.size();
}

ScenarioAreaTriggers* AreaInfoMgr::GetInstance() {
    static ScenarioAreaTriggers triggers;
    return &triggers;
}

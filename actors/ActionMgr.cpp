/*
 * Turns animation text keys and action records into effects and sounds for one actor. Register
 * ties the object to an actor manager through a shared matcher; a key the matcher accepts comes
 * back to OnTextKey, which reads the effect id from the text, looks up its row and hands that row
 * to the effect and sound managers. The second path starts from the current action record:
 * StartActionEffects and PlayActionSound act only when given the same record pointer that
 * SetCurrentEntry stored. SetOwner has to come first, since without an owner no effect or sound is
 * played.
 */
#include "actors/ActionMgr.h"

#include "actors/ActionInfoSet.h"
#include "actors/Char.h"
#include "data/SkillTables.h"
#include "data/WorldTables.h"
#include "effects/EffectMgr.h"
#include "effects/SoundMgr.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/devices/NiAudioListener.h"
#include "engine/core/NiNode.h"
#include "platform/Log.h"
#include "world/WdFadeNode.h"

#include <cstring>
#include <string>

namespace {

// Row offsets of an ActionEffectInfo row.

} // namespace

// ---- ActorTextKeyMatch ---------------------------------------------------------------------

bool ActorTextKeyMatch::IsEffectKey(std::string_view text) {
    return text.find("AE") != std::string_view::npos || text.find("DE") != std::string_view::npos ||
           text.find("SS") != std::string_view::npos;
}

// The first two characters are skipped without a check: "AE00123" gives 123, while "AE70000" reads
// as 70000, does not fit 16 bits and gives 0.
std::uint16_t ActorTextKeyMatch::ParseEffectId(std::string_view text) {
    if (text.size() != 7) {
        return 0;
    }
    std::uint32_t id = 0;
    for (const char c : text.substr(2)) {
        if (c < '0' || c > '9') {
            return 0;
        }
        id = id * 10 + static_cast<std::uint32_t>(c - '0');
    }
    // Five digits may exceed the 16-bit ids; such a key names no row.
    return id <= 0xFFFF ? static_cast<std::uint16_t>(id) : 0;
}

bool ActorTextKeyMatch::IsKeyMatch(const char* text) {
    if (!text || !IsEffectKey(text)) {
        return false;
    }
    // The matcher is shared by the registered actors, so this text holds only until the next match
    // for one of them.
    SetLastMatchedText(text);
    return true;
}

namespace {

// Made with the program, not on first use: the engine's object count taken when a run of
// the game begins already holds it, so the first actor registered during the run leaves
// no object behind it at the end.
const NiPointer<ActorTextKeyMatch> g_spActorTextKeyMatch = new ActorTextKeyMatch;

} // namespace

ActorTextKeyMatch* ActorTextKeyMatch::GetInstance() {
    return g_spActorTextKeyMatch;
}

// ---- ActionMgr -----------------------------------------------------------------------------

ActionMgr::ActionMgr() {
    // Indexing a std::map inserts the missing key, so these statements give each of the three maps
    // empty lists under keys 0 and 1.
    m_akKeyedEffects[0][0];
    m_akKeyedEffects[0][1];
    m_akKeyedEffects[1][0];
    m_akKeyedEffects[1][1];
    m_akKeyedEffects[2][0];
    m_akKeyedEffects[2][1];
}

void ActionMgr::Register(NiActorManager* manager) {
    if (!manager) {
        return;
    }
    manager->SetCallbackObject(this);
    manager->RegisterCallback(NiActorManager::EVENT_TEXT_KEY, NiActorManager::SEQUENCE_ANY,
                              ActorTextKeyMatch::GetInstance());
}

void ActionMgr::SetCurrentEntry(const std::uint8_t* record) {
    m_pucCurrentEntry = record;
    // Clearing the record this way keeps the entry code and the last attack entry as they were.
    if (!record) {
        return;
    }
    m_iEntryCode = ActionInfoRecord(record).GetActionCode();
    // Integer division keeps the group: 300012 / 10000 is 30, so codes 300000 to 309999 count as
    // attacks.
    if (m_iEntryCode / 10000 == 30) {
        m_pucLastAttackEntry = record;
    }
}

bool ActionMgr::FindCodeByName(std::string_view name, std::int32_t& code) const {
    const std::uint8_t* record = m_pkActionSet ? m_pkActionSet->Find(name) : nullptr;
    if (!record) {
        return false;
    }
    code = ActionInfoRecord(record).GetActionCode();
    return true;
}

// Zeroes the fired flags with the record but keeps the entry code, skill id and last attack entry,
// which ClearAction resets too.
void ActionMgr::ClearCurrentEntry() {
    m_pucCurrentEntry = nullptr;
    std::memset(m_aucFired, 0, sizeof(m_aucFired));
}

void ActionMgr::ClearAction() {
    ClearCurrentEntry();
    m_iEntryCode = -2;
    m_pucLastAttackEntry = nullptr;
    m_iSkillId = -1;
}

void ActionMgr::Restart(float time) {
    RestartTimedEffects(time);
    if (m_pkOwner) {
        m_pkOwner->OnActionStarted();
    }
}

void ActionMgr::ClearKeyedEffects() {
    // Only the lists are emptied; the keys stay in the map.
    for (auto& [key, effects] : m_akKeyedEffects[0]) {
        effects.clear();
    }
}

void ActionMgr::AddKeyedEffect(std::int32_t key, float time, const std::uint8_t* row) {
    m_akKeyedEffects[0][key].emplace_back(time, row);
}

const std::uint8_t* ActionMgr::TakeKeyedEffect(std::int32_t key, bool remove) {
    // Uses find rather than indexing, so asking for an unknown key does not add it to the map.
    const auto found = m_akKeyedEffects[0].find(key);
    if (found == m_akKeyedEffects[0].end() || found->second.empty()) {
        return nullptr;
    }
    const std::uint8_t* row = found->second.front().second;
    // Without removal the entry stays in front, and the next call for the key returns the same
    // row.
    if (remove) {
        found->second.pop_front();
    }
    return row;
}

DataRow ActionMgr::GetProjectileEffect(const NiControllerSequence* sequence) {
    const NiTextKeyExtraData* keys = sequence ? sequence->GetTextKeys() : nullptr;
    if (!keys) {
        return DataRow();
    }
    for (unsigned int i = 0; i < keys->GetNumKeys(); ++i) {
        const char* text = keys->GetKeys()[i].GetText();
        const std::string_view view = text ? text : "";
        if (view.size() == 7 && view.starts_with("SE")) {
            // The search ends at the first key of this form, even when its digits do not parse and
            // id 0 is looked up.
            return FindActionEffectInfo(ActorTextKeyMatch::ParseEffectId(view));
        }
    }
    return DataRow();
}

void ActionMgr::PlayEffectSound(const DataRow& row, bool atListener) const {
    SoundMgr* sound = SoundMgr::GetInstance();
    if (!row || !sound || !m_pkOwner) {
        return;
    }
    NiPoint3 position;
    // A listener sound falls back to the owner's node when the sound manager has no listener.
    if (atListener && sound->GetListener()) {
        position = sound->GetListener()->GetPosition();
    } else if (const NiNode* node = m_pkOwner->GetNodeA()) {
        position = node->GetWorldTranslate();
    }
    sound->PlayTextKeySound(row, position);
}

void ActionMgr::OnTextKey(NiActorManager* manager, NiActorManager::SequenceID id,
                          const char* textKey, const NiTextKeyMatch*, float, float) {
    if (!textKey || !manager) {
        platform::Log(platform::LogLevel::Debug, "ActionMgr: text key without %s", textKey ? "manager" : "text");
        return;
    }
    if (!m_pkOwner) {
        return;
    }
    Char* target = m_pkOwner->GetTarget();
    const std::string_view key(textKey);
    const DataRow row = FindActionEffectInfo(ActorTextKeyMatch::ParseEffectId(key));
    EffectMgr* effects = EffectMgr::GetInstance();
    if (m_iSkillId >= 0) {
        const auto skillId = static_cast<std::uint16_t>(m_iSkillId);
        const ActiveSkillInfo skill = GetActiveSkillInfo(skillId);
        // A skill id without a table row plays no effect, yet the sound below is still tried.
        if (skill && effects) {
            effects->PlaySkillEffect(row, m_iEntryCode, 0.0f, m_pkOwner, target, skillId,
                                     manager->GetSequence(id));
        }
    } else if (effects) {
        // Outside a skill the action code is asked of the owner instead of taken from
        // m_iEntryCode, and 0xFFFF fills the skill id.
        effects->PlaySkillEffect(row, m_pkOwner->GetActionCode(false, nullptr, nullptr), 0.0f,
                                 m_pkOwner, target, 0xFFFF, nullptr);
    }
    PlayEffectSound(row, key.find("SS") != std::string_view::npos);
}

void ActionMgr::StartActionEffects(float offset, const std::uint8_t* record) {
    // The pointers are compared, not the contents, so a late call for an earlier action cannot
    // restart the timing of the current one.
    if (!record || record != m_pucCurrentEntry) {
        return;
    }
    RestartTimedEffects(offset);
}

void ActionMgr::PlayActionSound(int index, const std::uint8_t* record) {
    if (!record || record != m_pucCurrentEntry || index < 0 || index >= 5) {
        return;
    }
    // The flag is set before the sound checks, so indexes 2 to 4 are marked as fired although only
    // 0 and 1 go on to a sound.
    m_aucFired[index] = 1;
    SoundMgr* sound = SoundMgr::GetInstance();
    if (!sound || !m_pkOwner || index > 1) {
        return;
    }
    // The characters' attachment nodes are not kept yet: every kind falls back to the
    // character's own node.
    SoundActorNodes actor;
    actor.m_pkSceneNode = m_pkOwner->GetRootNode();
    SoundActorNodes target;
    const Char* other = m_pkOwner->GetTarget();
    target.m_pkSceneNode = other ? other->GetRootNode() : nullptr;
    sound->PlayActionSound(ActionSoundEntry::FromRecord(record, ActionInfoRecord::kSize),
                           static_cast<std::uint32_t>(index), actor, other ? &target : nullptr);
}

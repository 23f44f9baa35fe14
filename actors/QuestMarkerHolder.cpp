/*
 * Stores the finder's answer for an NPC and swaps the marker model under the holder's node. The
 * stored kind stays the finder's own; ModelKind only affects which model is fetched.
 */
#include "actors/QuestMarkerHolder.h"

#include "actors/ActorModelCache.h"
#include "data/AccountCharData.h"

namespace {

constexpr std::int32_t kMarkerPreferredKind = 6;
constexpr std::int32_t kMarkerAvailable = 4;
constexpr std::int32_t kMarkerOutgrown = 9;
constexpr std::int32_t kMarkerOutgrownLevels = 5;

} // namespace

QuestMarkerHolder::Finder& QuestMarkerHolder::GetFinder() {
    static Finder finder;
    return finder;
}

// Kind 4 with quest level 10 becomes 9 at player level 16 (gap 6) but stays 4 at level 15. Quest
// level -1 is excluded, or a player of level 5 would already count as outgrown.
std::int32_t QuestMarkerHolder::ModelKind(std::int32_t kind, std::int32_t questLevel, std::int32_t playerLevel) {
    if (kind == kMarkerAvailable && questLevel != -1 && playerLevel - questLevel > kMarkerOutgrownLevels) {
        return kMarkerOutgrown;
    }
    return kind;
}

void QuestMarkerHolder::Rebuild(std::uint16_t mobId) {
    const std::int32_t level = AccountCharData::Instance().GetLevel();
    const Choice choice = GetFinder() ? GetFinder()(mobId, kMarkerPreferredKind, level, 0) : Choice{};
    m_usMobId = mobId;
    m_pkQuest = choice.m_pkQuest;
    m_iKind = choice.m_iKind;
    m_iLevel = choice.m_iLevel;
    ActorModelCache* cache = ActorModelCache::GetInstance();
    const NiPointer<NiNode> model =
        cache ? cache->GetQuestMark(ModelKind(choice.m_iKind, choice.m_iLevel, level)) : nullptr;
    for (unsigned int i = 0; i < m_spNode->GetArrayCount(); ++i) {
        m_spNode->DetachChildAt(i);
    }
    if (model) {
        m_spNode->AttachChild(model);
    }
}

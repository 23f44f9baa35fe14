#pragma once
// The quest marker above an NPC: the small model that shows whether the NPC has a quest
// for the local player and in which state. The client quest manager (CClientQuest)
// chooses the marker through the finder the client's start-up installs; without the
// finder a rebuild shows no marker.

#include "engine/core/NiNode.h"
#include "engine/core/NiPointer.h"

#include <cstdint>
#include <functional>

class QuestMarkerHolder {
public:
    // What the quest manager answers for an NPC: the marker kind, the quest it stands for
    // (the manager's record, not owned) and that quest's level (-1 none).
    struct Choice {
        std::int32_t m_iKind = 0;
        const void* m_pkQuest = nullptr;
        std::int32_t m_iLevel = -1;
    };
    // (mob id, preferred kind 6, the player's level, 0) after the manager refreshed its
    // quest states (CClientQuest::RefreshQuestStates, CClientQuest::FindNpcMarker).
    using Finder = std::function<Choice(std::uint16_t mobId, std::int32_t preferred, std::int32_t level,
                                        std::int32_t flag)>;
    static Finder& GetFinder();

    // The model shown for a marker: a kind-4 marker of a quest the player has outgrown
    // by more than five levels shows the kind-9 model.
    static std::int32_t ModelKind(std::int32_t kind, std::int32_t questLevel, std::int32_t playerLevel);

    QuestMarkerHolder() : m_spNode(new NiNode) {}
    // Asks the quest manager again and hangs the marker model of its answer (none when
    // the model cache has none) under the node, replacing what hung there.
    void Rebuild(std::uint16_t mobId);

    NiNode* GetNode() const { return m_spNode; }
    std::uint16_t GetMobId() const { return m_usMobId; }
    const void* GetQuest() const { return m_pkQuest; }
    std::int32_t GetKind() const { return m_iKind; }
    std::int32_t GetLevel() const { return m_iLevel; }

private:
    NiPointer<NiNode> m_spNode;
    std::uint16_t m_usMobId = 0xFFFF;
    const void* m_pkQuest = nullptr;
    std::int32_t m_iKind = 0;
    std::int32_t m_iLevel = -1;
};

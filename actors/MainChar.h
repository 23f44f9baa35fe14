#pragma once
// The local player's actor. Exactly one exists once the character manager has made it at
// start-up; until then g_pkMainChar is null. So far it keeps its target and the view
// distance of the map; input, paths and titles come with the main character's work.

#include "actors/Char.h"

#include <cstdint>

class MainChar : public Char {
public:
    // Stores the target (null: none).
    void SetTarget(Char* pkTarget) { SetTargetHandle(pkTarget ? pkTarget->GetHandle() : 0xFFFF); }
    // The view distance of the current map, set with the map by the game framework.
    std::uint32_t GetViewDistance() const { return m_uiViewDistance; }
    void SetViewDistance(std::uint32_t distance) { m_uiViewDistance = distance; }

private:
    std::uint32_t m_uiViewDistance = 0;
};

// The main character; null before the character manager made it.
extern MainChar* g_pkMainChar;

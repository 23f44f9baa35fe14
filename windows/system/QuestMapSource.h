#pragma once
// What the full map reads of the quest tracker: the tracked quests' targets (each a
// monster's place), a quest's list lines, a target's hover text and whether a target is
// still to be done. The quest windows provide it; the client hands it to the map marks'
// hooks.

#include "data/DataRow.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One place of a monster a tracked quest needs.
struct QuestMapTarget {
    std::uint16_t m_usQuest = 0xFFFF;
    // The MobCoordinate row (monster id at 2, map name at 4, point at 16 and 20, ranges at
    // 24 and 28, radius at 32); empty when the monster has no place.
    DataRow m_kPlace;
    // A finished quest (status 8) of more than one target and no level objective: its
    // targets are left off the map.
    bool m_bLeftOff = false;
};

// One line of a quest under its title in the full map's list.
struct QuestMapLine {
    static constexpr std::uint32_t kNoValue = 0xFFFF;
    std::string m_kText;
    // The monster whose marks the line shows when chosen; kNoValue for none.
    std::uint32_t m_uiValue = kNoValue;
    // The line is cut to this many bytes; 0: shown whole.
    std::size_t m_uiCut = 0;
};

struct QuestMapLines {
    std::string m_kName;
    std::vector<QuestMapLine> m_kLines;
};

class QuestMapSource {
public:
    virtual ~QuestMapSource() = default;
    // The tracked targets in the tracker's order.
    virtual void GetTargets(std::vector<QuestMapTarget>& kTargets) const = 0;
    // The quest's name and its lines in list order (empty lines left out).
    virtual void GetLines(std::uint16_t usQuest, QuestMapLines& kLines) const = 0;
    // The hover text of the quest's target.
    virtual std::string GetTargetText(std::uint16_t usQuest, std::uint16_t usMob) const = 0;
    // Whether the quest still sends the player to the monster.
    virtual bool IsTargetOpen(std::uint16_t usQuest, std::uint16_t usMob) const = 0;
    // The monster tooltip is built anew next time, whichever monster it is for.
    virtual void ForgetHoveredMob() = 0;
};

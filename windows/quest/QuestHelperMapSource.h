#pragma once
// The quest tracker as the full map reads it: its links as the map's targets, a tracked
// quest's lines for the map's quest list (the objective, item, level and position lines,
// and for a quest that only sends the player to an NPC, that NPC), its hover texts.

#include "windows/system/QuestMapSource.h"

class QuestHelperMapSource : public QuestMapSource {
public:
    // The one source, over the tracker of the moment.
    static QuestHelperMapSource& Instance();

    void GetTargets(std::vector<QuestMapTarget>& kTargets) const override;
    void GetLines(std::uint16_t usQuest, QuestMapLines& kLines) const override;
    std::string GetTargetText(std::uint16_t usQuest, std::uint16_t usMob) const override;
    bool IsTargetOpen(std::uint16_t usQuest, std::uint16_t usMob) const override;
    void ForgetHoveredMob() override;

    // The lengths the list cuts the lines to.
    static constexpr std::size_t kTargetLineBytes = 24;
    static constexpr std::size_t kItemLineBytes = 20;
    static constexpr std::size_t kLastLineBytes = 20;
};

#pragma once
// The live ranking of a kingdom quest fight: a small window at the right edge that keeps one
// entry per player, places them by score and lists the own entry first, then the others
// of the first nine. Each 22/33 updates it and shows it; the player sorts it by five
// columns and folds it to its title. Entering a map empties and hides it.

#include "data/CharName.h"
#include "game/CharacterWinViews.h"
#include "game/MapChangeWinView.h"
#include "ui/RkWinFrame.h"

#include <cstdint>
#include <string>
#include <vector>

class IDirectMessenger;
class RkWinBut;
class RkWinText;
class SlideListWin;

class PkRealTiemRankWin : public RkWinFrame, public IRealTimeRankView, public IMapChangeResetView {
public:
    enum Command : std::int32_t {
        CMD_FOLD = 0,
        CMD_BY_PLACE = 1,
        CMD_BY_SCORE = 2,
        CMD_BY_NAME = 3,
        CMD_BY_WINS = 4,
        CMD_BY_LOSSES = 5,
        CMD_HELP = 6,
    };
    static constexpr const char* kLayoutFile = "Game\\KDScoreRealTime.nif";
    static constexpr std::size_t kShownOthers = 9;

    struct Entry {
        std::string m_kName;
        std::int32_t m_iScore = 0;
        std::int32_t m_iWins = 0;
        std::int32_t m_iLosses = 0;
        std::uint32_t m_uiPlace = 0;
    };

    // Registered and built from its layout; null when a node it needs is missing.
    static PkRealTiemRankWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // One player's figures: the entry of the same name is overwritten (never doubled), the
    // places follow the scores, the player's order is kept, the list is drawn again and
    // the window shown.
    void AddOrUpdate(const std::string& kName, std::int32_t iScore, std::int32_t iLosses, std::int32_t iWins);
    // 22/33's entries: wins, losses, score.
    void PutRank(const CharName& kName, std::int32_t iWins, std::int32_t iLosses, std::int32_t iScore) override;
    void SortRanks() override {}
    void SetExpanded(bool bExpanded);
    void Clear();
    void ClearAndHide();
    void ResetForMapChange() override { ClearAndHide(); }
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    const std::vector<Entry>& GetEntries() const { return m_kEntries; }
    SlideListWin* GetList() const { return m_pkList; }
    bool IsExpanded() const { return m_bExpanded; }

private:
    void SortByOrder(std::int32_t iOrder);
    void Refresh();
    void AddRow(const Entry& kEntry, bool bOwn);

    std::vector<Entry> m_kEntries;
    std::int32_t m_iOrder = 0; // the player's display order; 0 none
    SlideListWin* m_pkList = nullptr;
    RkWinBut* m_pkFold = nullptr;
    RkWinText* m_pkTitle = nullptr;
    bool m_bExpanded = true;
};

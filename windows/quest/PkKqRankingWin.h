#pragma once
// The result ranking of a kingdom quest fight, titled "RANKING": a six-column list of every
// participant as the server sends them (place, name and four figures; the own row in its
// colour), the first one's name shown large above it. 22/20 fills and opens it.

#include "game/KingdomQuestWinViews.h"
#include "game/MapChangeWinView.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;
class RkWinText;
class SlideBar;
class SlideListWin;

class PkKqRankingWin : public RkWinFrame, public IKingdomQuestRankingView, public IMapChangeResetView {
public:
    enum Command : std::int32_t {
        CMD_CLOSE = 1,
        CMD_SCROLL = 4,
        CMD_FIRST_TITLE = 5,
        CMD_HELP = 11,
    };
    static constexpr const char* kLayoutFile = "Game\\RankingWin.nif";
    static constexpr std::uint32_t kColumns = 6;

    // Registered and built from its layout; null when a node it needs is missing.
    static PkKqRankingWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void ClearRows() override;
    // A row of the columns joined by '\t' (the place first); the own row in its colour.
    void AddRow(const char* pcColumns, bool bOwn) override;
    void SetRankingValue(std::uint32_t uiValue) override { m_uiValue = uiValue; }
    // The first row's name, shown large above the list.
    void SetTitle(const char* pcTitle) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // Entering a map empties the list.
    void ResetForMapChange() override { ClearRows(); }

    SlideListWin* GetList() const { return m_pkList; }
    std::uint32_t GetRankingValue() const { return m_uiValue; }
    const char* GetTopName() const;

private:
    RkWinText* m_pkTopName = nullptr;
    SlideListWin* m_pkList = nullptr;
    SlideBar* m_pkScrollBar = nullptr;
    std::uint32_t m_uiValue = 0;
};

#pragma once
// The "Pk Kq Ranking" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing. It keeps the rows its message gives.

#include "game/KingdomQuestWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>
#include <string>
#include <vector>

class IDirectMessenger;

class PkKqRankingWin : public RkWinFrame, public IKingdomQuestRankingView {
public:
    struct Row {
        // The columns joined by '\t'.
        std::string m_kColumns;
        // The main character's row, drawn in its own colour.
        bool m_bOwn = false;
    };

    static PkKqRankingWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    void ClearRows() override { m_kRows.clear(); }
    void AddRow(const char* pcColumns, bool bOwn) override { m_kRows.push_back({pcColumns ? pcColumns : "", bOwn}); }
    void SetRankingValue(std::uint32_t uiValue) override { m_uiValue = uiValue; }
    void SetTitle(const char* pcTitle) override { m_kTitle = pcTitle ? pcTitle : ""; }

    const std::vector<Row>& GetRows() const { return m_kRows; }
    std::uint32_t GetRankingValue() const { return m_uiValue; }
    const std::string& GetTitle() const { return m_kTitle; }

private:
    std::vector<Row> m_kRows;
    std::uint32_t m_uiValue = 0;
    std::string m_kTitle;
};

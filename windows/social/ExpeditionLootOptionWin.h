#pragma once
// The expedition's loot options per item row: the leader sets a gain method for each of the
// item grades 0-3 (the rows) through one menu, and opens the loot-master list below the
// window. The expedition window's loot-option command opens it. A chosen method goes out as
// 44/8 {the row's grade, the method}; the row shows it when the server's 44/10 names it.

#include "engine/core/NiPointer.h"
#include "game/SocialWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class IDirectMessenger;
class PopupMenuWin;
class RkWinBut;
class RkWinText;

class ExpeditionLootOptionWin : public RkWinFrame, public IExpeditionLootOptionView {
public:
    static constexpr const char* kLayoutFile = "Game\\RaidRootOption.nif";
    static constexpr int kRowButtons = 5;
    static constexpr int kCaptionedRows = 4;
    enum Command : std::int32_t { CMD_CLOSE = 0, CMD_FIRST_ROW = 1, CMD_NOTHING = 6, CMD_LOOT_MASTER = 7, CMD_HELP = 8 };
    static constexpr std::uint32_t kNotLeaderText2 = 0xD5F3BA10;
    // The loot-master list opens this far below the window.
    static constexpr std::int32_t kSelectBelow = 150;

    static ExpeditionLootOptionWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    void OnDestroy() override;

    // IExpeditionLootOptionView: row 0-3 shows the method 0-3 (other values change
    // nothing); the loot master's name.
    void SetRowGainMethod(std::int32_t iRow, std::uint32_t uiValue) override;
    void SetRootName(const char* pcText) override;

    std::int32_t GetMenuRow() const { return m_iMenuRow; }
    std::uint32_t GetRowGainMethod(int iRow) const;
    RkWinText* GetRowCaption(int iRow) const;
    RkWinText* GetRootName() const { return m_pRootName; }
    PopupMenuWin* GetMenu() const { return m_pGainMethodMenu; }

private:
    NiPointer<PopupMenuWin> m_pGainMethodMenu;
    std::int32_t m_iMenuRow = 0;
    std::array<RkWinBut*, kRowButtons> m_pRowButs{};
    std::array<RkWinText*, kCaptionedRows> m_pRowCaptions{};
    std::array<std::uint32_t, kCaptionedRows> m_uiRowGainMethods{};
    RkWinText* m_pRootName = nullptr;
};

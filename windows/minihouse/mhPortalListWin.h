#pragma once
// The mini house's portal list page ("Game\MiniHomePortalList.nif"), tab 3 of the house's
// pages: the house's portal items by item id, each row's tooltip its expiry; the owner
// asks to set up the selected portal (35/80) or to take the current one down (35/83). The
// entries follow the framework's record of the house, which the portal messages fill.

#include "game/MiniHouseWinViews.h"
#include "ui/RkWinFrame.h"
#include "windows/minihouse/MiniHousePage.h"

#include <cstdint>
#include <map>
#include <string>

class IDirectMessenger;
class RkWinBut;
class RkWinText;
class SlideBar;
class SlideListWin;
struct MiniHousePortal;

class mhPortalListWin : public RkWinFrame, public IMiniHouseResetView, public IMiniHouseTabView {
public:
    static constexpr const char* kLayoutFile = "Game\\MiniHomePortalList.nif";
    enum Command : std::int32_t { CMD_SCROLL = 6, CMD_ROW = 7, CMD_OK = 9, CMD_CANCEL = 10, CMD_CLOSE = 12, CMD_HELP = 13 };
    static constexpr std::int32_t kOwnTab = 3;
    static constexpr std::uint16_t kNoItem = 0xFFFF;
    static constexpr std::uint32_t kExpiryText = 0x7ACAD1D9;   // main table, takes the date
    static constexpr std::uint32_t kNoExpiryText = 0x3F4F363A; // second table
    static constexpr std::size_t kEntrySize = 6;

    ~mhPortalListWin() override;
    static mhPortalListWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // One entry as the server sends it (16-bit item id, 32-bit expiry time); an id held
    // already keeps its entry (false).
    bool AddPortal(const std::uint8_t* pucEntry);
    bool RemovePortal(std::uint16_t usItemId);
    // The entries of the framework's record (the portal messages keep it); the rows are
    // rebuilt when they differ.
    void FollowPortals(const std::map<std::uint16_t, MiniHousePortal>& kPortals);
    void RebuildRows();
    void UpdateRowTooltips();
    // The selected row's item: the lowest id whose item has the row's name; kNoItem when
    // none.
    std::uint16_t GetSelectedItemId() const;
    // The tooltip of an entry's time: its local date and time to the minute, or the
    // no-expiry text for 0.
    static std::string ExpiryTooltip(std::uint32_t uiTime);

    void Reset() override;
    void SelectTab() override { m_kPage.PressOwnTab(true); }

    const std::map<std::uint16_t, std::uint32_t>& GetEntries() const { return m_kEntries; }
    SlideListWin* GetList() const { return m_pkList; }
    RkWinBut* GetOkButton() const { return m_pkOk; }
    RkWinBut* GetCancelButton() const { return m_pkCancel; }
    MiniHousePage& GetPage() { return m_kPage; }

    void OnOpen() override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

private:
    // The first entry (by id) whose item's name is the text; end when none.
    std::map<std::uint16_t, std::uint32_t>::const_iterator FindByName(const char* pcName) const;

    MiniHousePage m_kPage;
    std::map<std::uint16_t, std::uint32_t> m_kEntries;
    SlideListWin* m_pkList = nullptr;
    SlideBar* m_pkBar = nullptr;
    RkWinBut* m_pkOk = nullptr;
    RkWinBut* m_pkCancel = nullptr;
    RkWinText* m_pkOkLabel = nullptr;
    RkWinText* m_pkCancelLabel = nullptr;
};

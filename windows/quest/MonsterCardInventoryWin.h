#pragma once
// The monster card inventory: twenty item icons a page (ten page tabs, six group tabs; the
// first key shown is group x 200 + page x 20), a portrait with a caption, and a foldable
// list of the item ids it holds. Nothing of the game fills it: each opening gives it the
// items of the item table's rows 3 to 32 again (the chat line "$MonsterCardInventoryWin"
// opens it). A click on an icon shows the main character's portrait and names the item
// table's row of the icon's key (the icon's place on the page for a right click).

#include "engine/core/NiPoint2.h"
#include "engine/core/NiSourceTexture.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

class IDirectMessenger;
class ItemIcon;
class RkWinSpr;
class RkWinText;
class SlideBar;
class SlideListWin;

class MonsterCardInventoryWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\MonsterCardInventory.nif";
    static constexpr std::uint32_t kIcons = 20;
    static constexpr std::int32_t kPages = 10;
    static constexpr std::int32_t kGroups = 6;
    static constexpr std::int32_t kGroupKeys = 200;
    // The item table's rows whose items each opening adds.
    static constexpr std::uint32_t kFirstFixedRow = 3;
    static constexpr std::uint32_t kLastFixedRow = 32;
    enum Command : std::int32_t {
        CMD_FIRST_PAGE = 0,  // 0-9 the page tabs
        CMD_FIRST_GROUP = 10, // 10-15 the group tabs
        CMD_LIST = 17,
        CMD_SCROLL = 19,
        CMD_ICON = 20,
        CMD_ICON_RIGHT = 21,
        CMD_CLOSE = 22,
    };

    static MonsterCardInventoryWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The list at its first row, the fixed items (afresh), the page shown, the portrait
    // as made.
    void OnOpen() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // The item under the key after the largest one (0 for none); the page redrawn when
    // the key falls on it.
    void AddItem(std::uint16_t usItemId);
    // While shown: the icons emptied, then each item whose key lies on the page shown.
    void ShowPage();
    // The main character's portrait over the whole picture; the caption names the item
    // table's row `uiRow` (empty past the table).
    void ShowMonster(std::uint32_t uiRow);
    // The portrait's picture and texture coordinates as they were made.
    void ResetPortrait();

    const std::map<std::uint32_t, std::uint16_t>& GetItems() const { return m_kItems; }
    std::int32_t GetPageTab() const { return m_iPage; }
    std::int32_t GetGroupTab() const { return m_iGroup; }
    std::uint32_t GetFirstKey() const;
    bool IsListShown() const { return m_bListShown; }
    ItemIcon* GetIcon(std::uint32_t i) const { return i < kIcons ? m_apkIcons[i] : nullptr; }
    SlideListWin* GetList() const { return m_pkList; }
    SlideBar* GetSlideBar() const { return m_pkSlideBar; }
    RkWinSpr* GetPortrait() const { return m_pkPortrait; }
    RkWinText* GetCaption() const { return m_pkCaption; }

private:
    void ShowList(bool bShow);
    // The portrait's frame geometry's texture coordinates.
    bool GetPortraitCoords(std::array<NiPoint2, 4>& akCoords) const;
    void SetPortraitCoords(const std::array<NiPoint2, 4>& akCoords);

    std::map<std::uint32_t, std::uint16_t> m_kItems;
    RkWinSpr* m_pkListPanel = nullptr;
    SlideListWin* m_pkList = nullptr;
    SlideBar* m_pkSlideBar = nullptr;
    RkWinSpr* m_pkPortrait = nullptr;
    RkWinText* m_pkCaption = nullptr;
    std::array<ItemIcon*, kIcons> m_apkIcons{};
    std::int32_t m_iPage = 0;
    std::int32_t m_iGroup = 0;
    bool m_bListShown = false;
    NiSourceTexturePtr m_spPortraitTexture;
    std::array<NiPoint2, 4> m_akPortraitCoords{};
};

#pragma once
// The card list page of the collection window: twelve card slots per page with the page
// strip, in album mode (the 60 album positions; in the own instance an empty position has
// an add button and a right click on a filled one opens the replace/remove menu) or in
// grade mode (every card of one grade in table order, with the grade's next reward).

#include "ui/RkWinSpr.h"

#include <array>
#include <cstdint>

class CardSlotWin;
class CollectPageWin;
class CollectRwItemWin;
class PopupMenuWin;
class RkWinBut;
class RkWinText;

class CollectCardListWin : public RkWinSpr {
public:
    static constexpr std::uint32_t kSlots = 12;
    enum Mode : std::uint32_t { MODE_ALBUM = 0, MODE_GRADE = 1 };
    enum Command : std::int32_t {
        CMD_ALBUM_PAGE = 0,
        CMD_GRADE_PAGE = 1,
        CMD_SLOT = 2,
        CMD_REWARD = 3,
        CMD_ADD = 4,
        CMD_SLOT_MENU = 5,
    };
    // The album menu's entries.
    static constexpr std::uint32_t kMenuReplace = 77;
    static constexpr std::uint32_t kMenuRemove = 78;

    CollectCardListWin() = default;

    static CollectCardListWin* New(NiNode* pkLayout, RkWin* pkParent, bool bView);
    virtual bool Create(NiNode* pkLayout, RkWin* pkParent, bool bView);

    void SetSlot(std::uint32_t uiSlot, std::uint32_t uiCardId, std::uint32_t uiStars, std::uint32_t uiSerial,
                 std::int32_t iTime);
    // The slot hidden and cleared, its add button shown in album mode.
    void EmptySlot(std::uint32_t uiSlot);
    void HideInfo();
    void HideAll();
    void SetMode(std::uint32_t uiMode, std::uint32_t uiGrade);
    void ShowGradeReward(std::uint32_t uiRewardId, std::uint32_t uiRequired, std::uint32_t uiOwned);
    void ShowSlotCard(std::uint32_t uiSlot);
    void OpenAlbumMenu(std::uint32_t uiSlot);
    void OpenCardChoice(std::uint32_t uiSlot);
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    std::uint32_t GetMode() const { return m_uiMode; }
    CollectPageWin* GetPages() const { return m_pkPages; }
    std::uint32_t GetCurrentPage() const;
    CardSlotWin* GetSlot(std::uint32_t i) const { return i < kSlots ? m_apkSlots[i] : nullptr; }
    RkWinBut* GetAddButton(std::uint32_t i) const { return i < kSlots ? m_apkAdd[i] : nullptr; }
    CollectRwItemWin* GetRewardButton() const { return m_pkReward; }
    PopupMenuWin* GetAlbumMenu() const { return m_pkMenu; }
    RkWinText* GetTitleText() const { return m_apkInfo[3]; }
    RkWinText* GetRewardText() const { return m_apkInfo[2]; }
    RkWinSpr* GetGradePanel() const { return m_pkGradePanel; }
    std::uint32_t GetMenuSlot() const { return m_uiMenuSlot; }

private:
    CollectRwItemWin* m_pkReward = nullptr;
    CollectPageWin* m_pkPages = nullptr;
    PopupMenuWin* m_pkMenu = nullptr;
    RkWinSpr* m_pkGradePanel = nullptr;
    // Reward caption, list caption, reward description, title text.
    std::array<RkWinText*, 4> m_apkInfo{};
    std::array<RkWinBut*, kSlots> m_apkAdd{};
    std::array<CardSlotWin*, kSlots> m_apkSlots{};
    std::uint32_t m_uiMenuSlot = 0;
    std::uint32_t m_uiMode = MODE_ALBUM;
};

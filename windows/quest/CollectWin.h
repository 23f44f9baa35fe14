#pragma once
// The card collection window. It holds one collection (the player's own, or another
// player's in the view instance) and shows it on two pages: the main page (progress per
// grade, the rewards of a category one at a time, the four latest registered cards) and
// the card list page (the album of 60 positions, or every card of one grade, twelve per
// page). Six tabs switch between them. The own instance also owns the reward choice, the
// card choice and the two notice popups; the view instance offers nothing that changes a
// collection.

#include "game/QuestWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <list>
#include <utility>
#include <vector>

class CollectCardChoiceWin;
class CollectCardListWin;
class CollectMainWin;
class CollectPopupWin;
class CollectRwChoiceWin;
class GameFrameWork;
class IDirectMessenger;

struct CollectRewardEntry {
    std::uint32_t m_uiCategory = 0;
    std::uint32_t m_uiRewardId = 0;
    std::uint32_t m_uiRequired = 0;
    bool m_bReceived = false;
};

struct CollectCardEntry {
    std::uint32_t m_uiGrade = 0;
    std::uint32_t m_uiCardId = 0;
    std::uint32_t m_uiStars = 0;
    std::uint32_t m_uiSerial = 0;
    std::int32_t m_iTime = 0;
    bool IsRegistered() const { return m_iTime > 0; }
};

class CollectWin : public RkWinFrame, public ICollectView {
public:
    static constexpr std::uint32_t kAlbumSize = 60;
    static constexpr std::uint32_t kSlotsPerPage = 12;
    static constexpr std::uint32_t kRecentSlots = 4;
    static constexpr std::uint32_t kNoticePopups = 2;
    // The window's commands.
    enum Command : std::int32_t {
        CMD_CLOSE = 0,
        CMD_TAB = 1,
        CMD_MAIN_PAGE = 2,
        CMD_ALBUM_PAGE = 3,
        CMD_GRADE_PAGE = 4,
        CMD_HELP = 8,
    };
    // The tabs: main, album, then the grades.
    enum Tab : std::uint32_t { TAB_MAIN = 0, TAB_ALBUM = 1, TAB_FIRST_GRADE = 2 };

    CollectWin();
    ~CollectWin() override;

    // iKind 1 makes the view instance.
    static CollectWin* New(IDirectMessenger* pkOwner, std::int32_t iKind);
    bool Create(IDirectMessenger* pkOwner, bool bView);

    // ---- the collection state ----
    void ResetData();
    void SetCardState(std::uint32_t uiCardId, std::uint32_t uiStars, std::uint32_t uiSerial, std::int32_t iTime);
    void AddRecentCard(std::uint32_t uiTime, std::uint32_t uiCardId);
    void SetAlbumPosition(std::uint32_t uiPosition, std::uint32_t uiCardId);
    void MarkRewardReceived(std::uint32_t uiRewardId, bool bReceived);
    std::uint32_t CountRegistered(std::uint32_t uiGrade) const;
    // All grades together (the All gauge and category 0).
    std::uint32_t CountRegisteredAll() const;
    // The registered count of a reward category (0 all grades, else grade + 1).
    std::uint32_t CountOfCategory(std::uint32_t uiCategory) const;
    const CollectCardEntry* FindCardEntry(std::uint32_t uiCardId) const;
    void ShowCardGrade(std::uint32_t uiCardId);
    void Refresh() override;
    // The texts of the notices a first registration of the card gives: one per reward
    // whose required count equals its category's count, one more for a card that grants a
    // title; at most two.
    std::vector<std::uint32_t> CollectNoticeRewards(std::uint32_t uiCardId, bool& bTitle) const;
    // The notices shown in the popups, with their sound.
    void ShowNotices(std::uint32_t uiCardId);
    // The login lists of the own collection (each changes only what it lists; nothing is
    // redrawn): `count` entries of 11 bytes {u32 time, u32 serial, u16 card, u8 stars};
    // {u16 position, u16 card} pairs; u16 ids of the rewards received.
    void TakeLoginCards(const std::uint8_t* pucEntries, std::size_t count);
    void TakeLoginAlbum(const std::uint8_t* pucPairs, std::size_t count);
    void TakeLoginRewards(const std::uint8_t* pucIds, std::size_t count);

    // The recent cards (time, card id) in arrival order; the album; the entries.
    const std::list<std::pair<std::uint32_t, std::uint32_t>>& GetRecentCards() const { return m_kRecent; }
    const std::array<std::uint32_t, kAlbumSize>& GetAlbum() const { return m_kAlbum; }
    const std::vector<CollectRewardEntry>& GetRewards() const { return m_kRewards; }
    const std::vector<CollectCardEntry>& GetCards() const { return m_kCards; }

    // ---- the window ----
    void OnOpen() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void SelectTab(std::uint32_t uiTab);
    void RefreshMainPage(std::uint32_t uiCategory);
    void RefreshAlbumPage();
    void RefreshGradePage(std::uint32_t uiGrade);

    bool IsView() const { return m_bView; }
    CollectMainWin* GetMainPage() const { return m_pkMain; }
    CollectCardListWin* GetListPage() const { return m_pkList; }
    CollectRwChoiceWin* GetRewardChoice() const { return m_pkRewardChoice; }
    CollectCardChoiceWin* GetCardChoice() const { return m_pkCardChoice; }
    CollectPopupWin* GetPopup(std::uint32_t i) const { return i < kNoticePopups ? m_apkPopups[i] : nullptr; }
    GameFrameWork* Game() const;

    // ICollectView (the framework's message handlers).
    void ClearCards() override;
    void AddCard(const GameCollectCard& kCard) override;
    void SetSlot(std::uint16_t usSlot, std::uint16_t usValue) override;
    void MarkReward(std::uint32_t uiKey) override;
    void ShowCardPage(std::uint16_t usCardId) override;
    bool HoldsEmptyCard(std::uint16_t usCardId) const override;
    void ShowCollectNotices(std::uint16_t usCardId) override { ShowNotices(usCardId); }
    bool FindRegisteredStars(std::uint16_t usCardId, std::uint32_t& uiStars) const override;

private:
    std::list<std::pair<std::uint32_t, std::uint32_t>> m_kRecent;
    std::array<std::uint32_t, kAlbumSize> m_kAlbum{};
    std::vector<CollectRewardEntry> m_kRewards;
    std::vector<CollectCardEntry> m_kCards;

    CollectMainWin* m_pkMain = nullptr;
    CollectCardListWin* m_pkList = nullptr;
    CollectRwChoiceWin* m_pkRewardChoice = nullptr;
    CollectCardChoiceWin* m_pkCardChoice = nullptr;
    std::array<CollectPopupWin*, kNoticePopups> m_apkPopups{};
    bool m_bView = false;
};

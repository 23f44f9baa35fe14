/*
 * Holds its own copies of the entries, which the opener replaces for each use: ClearEntries,
 * AddEntry per card, SetAlbumPosition, then open. The paging and the choice work on those copies
 * alone.
 */
#pragma once
// The card choice: the player's registered cards by grade tab, four per page; OK puts the
// chosen card into the album position (49/12). OK without a chosen card says so and sends
// nothing.

#include "ui/RkWinFrame.h"
#include "windows/quest/CollectWin.h"

#include <array>
#include <cstdint>
#include <vector>

class CardSlotWin;
class CollectPageWin;
class GameFrameWork;

class CollectCardChoiceWin : public RkWinFrame {
public:
    // Slots per page, and also the divisor for the page range.
    static constexpr std::uint32_t kSlots = 4;
    enum Command : std::int32_t { CMD_OK = 0, CMD_CANCEL = 1, CMD_GRADE = 2, CMD_SLOT = 3, CMD_PAGE = 4 };

    static CollectCardChoiceWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void ClearEntries() { m_kEntries.clear(); }
    // Adds without looking for duplicates, and the order of adding is the order shown within a
    // grade.
    void AddEntry(const CollectCardEntry& kEntry) { m_kEntries.push_back(kEntry); }
    void SetAlbumPosition(std::uint32_t uiPosition) { m_uiAlbumPosition = uiPosition; }
    std::uint32_t GetAlbumPosition() const { return m_uiAlbumPosition; }
    // The pointer leads into m_kEntries, so it is no longer valid after ClearEntries or an
    // AddEntry that makes the vector grow.
    const CollectCardEntry* FindEntry(std::uint32_t uiGrade, std::uint32_t n) const;
    std::uint32_t CountEntries(std::uint32_t uiGrade) const;
    void SelectGrade(std::uint32_t uiGrade);
    // Takes the grade; the page comes from m_pkPages.
    void ShowPage(std::uint32_t uiGrade);
    void ChooseSlot(std::uint32_t uiSlot);
    void Ok();

    void OnOpen() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    bool HasChoice() const { return m_bChosen; }
    std::uint32_t GetChosenSlot() const { return m_uiChosen; }
    CardSlotWin* GetSlot(std::uint32_t i) const { return i < kSlots ? m_apkSlots[i] : nullptr; }
    CollectPageWin* GetPages() const { return m_pkPages; }

private:
    GameFrameWork* Game() const;
    void ClearChoice();

    std::array<CardSlotWin*, kSlots> m_apkSlots{};
    std::vector<CollectCardEntry> m_kEntries;
    bool m_bChosen = false;
    // A slot on the current page, meaningful only while m_bChosen is true.
    std::uint32_t m_uiChosen = 0;
    // Counts from 0 across the whole album, not within a page.
    std::uint32_t m_uiAlbumPosition = 0;
    CollectPageWin* m_pkPages = nullptr;
};

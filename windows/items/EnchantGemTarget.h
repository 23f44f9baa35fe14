#pragma once
// What the enchant gem windows (EnchantGemWin, EnchantGemDeleteWin) hold of the game's
// calls until their layouts and controls are built: the record of the item they opened
// for and the location of the item worked on.

#include "game/ItemWinViews.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class EnchantGemTarget : public IEnchantGemView {
public:
    // The item record the window opens for (kept whole).
    void TakeRecord(const std::uint8_t* pucRecord, std::size_t uiSize) override {
        m_aucRecord.assign(pucRecord, pucRecord ? pucRecord + uiSize : pucRecord);
    }
    // The item at the location is the one worked on.
    void SetTargetItem(std::uint16_t usLocation, Item* pkItem) override {
        m_usLocation = pkItem ? usLocation : 0;
        m_bHasTarget = pkItem != nullptr;
    }
    // The slot showing that location is emptied.
    void ClearSlotOfLocation(std::uint16_t usLocation) override {
        if (m_bHasTarget && m_usLocation == usLocation) {
            m_usLocation = 0;
            m_bHasTarget = false;
        }
    }

    const std::vector<std::uint8_t>& GetRecord() const { return m_aucRecord; }
    bool HasTarget() const { return m_bHasTarget; }
    std::uint16_t GetTargetLocation() const { return m_usLocation; }

private:
    std::vector<std::uint8_t> m_aucRecord;
    std::uint16_t m_usLocation = 0;
    bool m_bHasTarget = false;
};

#pragma once
// One card of the collection in small form: its picture, the card back of its grade, a
// mark for a card not registered, a dim overlay and a tooltip with the card's name, serial
// line and stars. A left click posts (command, slot index), a right click (right command,
// slot index) to the owner. A card without a view row shows nothing and takes no click.

#include "engine/core/NiSourceTexture.h"
#include "ui/RkWinBut.h"

#include <array>
#include <cstdint>
#include <string>

class RkWinSpr;

class CardSlotWin : public RkWinLRBut {
public:
    CardSlotWin() = default;

    static CardSlotWin* New(std::int32_t x, std::int32_t y, RkWin* pkParent, std::uint32_t uiSlot,
                            std::int32_t iCommand, std::int32_t iRightCommand);
    virtual bool Create(std::int32_t x, std::int32_t y, RkWin* pkParent, std::uint32_t uiSlot,
                        std::int32_t iCommand, std::int32_t iRightCommand);

    // Card 0, card backs hidden, disabled.
    void Clear();
    void SetCard(std::uint32_t uiCardId, std::uint32_t uiStars, std::uint32_t uiSerial, std::int32_t iTime);
    // The overlay shown when not selected.
    void SetSelected(bool bSelected);
    // An image file as a texture; null when it cannot be read.
    static NiSourceTexturePtr LoadPicture(const std::string& kPath);

    std::uint32_t GetCardId() const { return m_uiCardId; }
    std::uint32_t GetStars() const { return m_uiStars; }
    std::uint32_t GetSerial() const { return m_uiSerial; }
    std::int32_t GetTime() const { return m_iTime; }
    std::uint32_t GetSlotIndex() const { return m_uiSlot; }
    RkWinSpr* GetCardBack(std::uint32_t uiGrade) const { return uiGrade < 4 ? m_apkBacks[uiGrade] : nullptr; }
    RkWinSpr* GetUnidentifiedMark() const { return m_pkUnidentified; }
    RkWinSpr* GetDim() const { return m_pkDim; }

private:
    std::array<RkWinSpr*, 4> m_apkBacks{};
    RkWinSpr* m_pkUnidentified = nullptr;
    RkWinSpr* m_pkDim = nullptr;
    NiSourceTexturePtr m_spBlack;
    std::uint32_t m_uiCardId = 0;
    std::uint32_t m_uiStars = 0;
    std::uint32_t m_uiSerial = 0;
    std::int32_t m_iTime = 0;
    std::uint32_t m_uiSlot = 0;
};

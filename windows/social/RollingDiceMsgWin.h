#pragma once
// The question asked before picking up a ground item that needs the player's word (an
// item that binds to its owner): the item's icon, an explanation and two answers. The
// first sends the pick-up request (12/9) for the stored ground item, the second only
// closes. One window is made with the game screen's window set and reused.

#include "data/Item.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;
class ItemIcon;
class RkWinBut;
class RkWinText;

class RollingDiceMsgWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\BelongDiceMsg.nif";
    static constexpr std::int32_t CMD_PICK_UP = 1;
    static constexpr std::int32_t CMD_CANCEL = 2;
    static constexpr std::uint16_t kNone = 0xFFFF;
    // Texts (TextData2): the explanation and the two buttons' captions.
    static constexpr std::uint32_t kExplainText = 0x1A341301;
    static constexpr std::uint32_t kPickUpCaption = 0x32518C68;
    static constexpr std::uint32_t kCancelCaption = 0x27513972;

    // Registered and built from its layout; null without interface texture 4, the layout
    // or its "Panel01".
    static RollingDiceMsgWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The item to ask about and the ground item to pick up once the player agrees.
    void Set(std::uint16_t usItemId, std::uint16_t usHandle);
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // While the mouse is over the icon, the shared item tooltip shows the item.
    void Update(float fTime) override;
    void ShowTooltip() override {}

    std::uint16_t GetItemId() const { return m_usItemId; }
    std::uint16_t GetHandle() const { return m_usHandle; }
    ItemIcon* GetItemIcon() const { return m_pItemIcon; }
    RkWinText* GetText() const { return m_pText; }
    RkWinBut* GetButton(std::int32_t iCommand) const;

private:
    void Close();

    ItemIcon* m_pItemIcon = nullptr;
    std::uint16_t m_usItemId = kNone;
    std::uint16_t m_usHandle = kNone;
    RkWinText* m_pText = nullptr;
    RkWinBut* m_pPickUpBut = nullptr;
    RkWinBut* m_pCancelBut = nullptr;
    // The display item the icon's tooltip shows.
    NiPointer<Item> m_spTooltipItem;
};

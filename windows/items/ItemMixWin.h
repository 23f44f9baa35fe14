#pragma once
// The item mix window ("Game\ItemMix.nif"): the player drags two items of the same kind
// (both named in the mix table, ItemMix.zrn, and upgraded at least "MixMinUpgrade" times)
// and the mix material ("AddMixItem") from the bag into its slots. Greyed ghosts show what
// is still missing: the partner item, the material and the result the table names. Ok is
// enabled only when all three slots hold bag items; it asks first and sends 12/105
// (material, A, B). The answer (12/106) flashes the result and empties the window, or
// unlocks the slots with their items.

#include "game/ItemWinViews.h"
#include "ui/DropContents.h"
#include "ui/RkWinFrame.h"
#include "windows/items/ForgeSlotInvWin.h"

#include <array>
#include <cstdint>
#include <memory>

class GameFrameWork;
class MsgBox;
class RkWinBut;
class RkWinSpr;
class SpriteEffect;

// One slot of the mix window: a forge slot that may also show a ghost, an item of an id
// under a grey cover, which is no bag item (the slot counts as filled only with a source).
class MixItemIcon : public ForgeSlotInvWin {
public:
    static MixItemIcon* New(std::int32_t x, std::int32_t y, std::int32_t iIndex, RkWin* pkParent,
                            IDirectMessenger* pkOwner);
    // Unlocked, enabled, the bag slot undimmed, the source forgotten, empty, no cover.
    void Clear();
    // The item of the id under the ghost cover, unlocked and enabled; 0xFFFF or an id
    // without an ItemInfo row clears the slot.
    void ShowGhost(std::uint16_t usItemId);
    // Both cover layers grey (175, 175, 175, 100), or removed.
    void SetCovered(bool bCovered);
    // A ghost's tooltip is the information of the item it stands for.
    void ShowTooltip() override;
    bool IsCovered() const { return m_bCovered; }
    bool IsFilled() const { return GetSourceSlot() != kNoSource; }
    bool IsGhost() const { return HasItem() && !IsFilled(); }

private:
    bool m_bCovered = false;
};

class ItemMixWin : public RkWinFrame, public IItemMixView, public ForgeSlotOwner {
public:
    static constexpr const char* kLayoutFile = "Game\\ItemMix.nif";
    static constexpr const char* kFlashScene = "SUCC_1";
    enum Slot : std::int32_t { SLOT_A = 0, SLOT_B = 1, SLOT_MATERIAL = 2, SLOT_RESULT = 3, SLOT_COUNT = 4 };
    static constexpr std::int32_t CMD_SLOT_RIGHT = 10;
    static constexpr std::int32_t CMD_SLOT = 11;
    static constexpr std::int32_t CMD_OK = 12;
    static constexpr std::int32_t CMD_CLOSE = 13;
    static constexpr std::uint32_t MSG_ANSWER = 27;
    static constexpr std::uint8_t kNoSlot = 0xFF;
    static constexpr std::uint16_t kSuccessCode = 14272;

    ItemMixWin();
    ~ItemMixWin() override;

    // Registered and built; null without the layout, "Frame" or the flash scene.
    static ItemMixWin* New(IDirectMessenger* pkOwner);
    virtual bool Create(IDirectMessenger* pkOwner);

    void OnClose() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float fTime) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // IItemMixView: back to its start as it opens (empty, the material ghost, Ok off); the
    // answer of the mix.
    void Reset() override;
    void OnResult(bool bSucceeded) override { OnMixResult(bSucceeded); }
    // ForgeSlotOwner.
    bool DropOnForgeSlot(ForgeSlotInvWin& kSlot, RkWinDrop& kDrag) override;

    bool PlaceItem(std::int32_t iSlot, RkWinDrop& kDrag);
    void ShowResultGhost(const Item* pkItem);
    void ShowMaterialGhost();
    void SetOkDisabled(bool bDisabled);
    void TakeBack(std::int32_t iSlot);
    void AskConfirm();
    void OnMixResult(bool bSucceeded);
    // Empties the four slots and the request; no ghost is shown again.
    void ClearSlots();

    MixItemIcon* GetSlot(std::int32_t iSlot) const {
        return iSlot >= 0 && iSlot < SLOT_COUNT ? m_apkSlots[static_cast<std::size_t>(iSlot)] : nullptr;
    }
    RkWinBut* GetOk() const { return m_pkOk; }
    RkWinSpr* GetOkCover() const { return m_pkOkCover; }
    MsgBox* GetOpenBox() const { return m_pkBox; }
    std::int32_t GetResultId() const { return m_iResultId; }
    std::uint16_t GetMinUpgrade() const { return m_usMinUpgrade; }
    std::uint16_t GetMaterialId() const { return m_usMaterialId; }
    bool IsFlashPlaying() const;

private:
    GameFrameWork* Game() const;
    void SystemText(const std::string& kText) const;
    void SetSlotsLocked(bool bLocked);

    IDirectMessenger* m_pkOwner = nullptr;
    DropContents m_kDragContents;
    RkWinDrop m_kDrag;
    std::array<MixItemIcon*, SLOT_COUNT> m_apkSlots = {};
    // The bag slots of the request: A, B, the material, and a fourth that is never sent.
    std::array<std::uint8_t, SLOT_COUNT> m_aucRequest = {kNoSlot, kNoSlot, kNoSlot, kNoSlot};
    RkWinBut* m_pkOk = nullptr;
    RkWinSpr* m_pkOkCover = nullptr;
    std::unique_ptr<SpriteEffect> m_upFlash;
    RkWinSpr* m_pkFlashSprite = nullptr;
    MsgBox* m_pkBox = nullptr;
    std::uint16_t m_usMinUpgrade = 0;
    std::uint16_t m_usMaterialId = 0xFFFF;
    std::int32_t m_iResultId = -1;
};

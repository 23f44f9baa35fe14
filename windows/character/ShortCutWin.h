#pragma once
// A quick-slot bar: 18 slot icons showing one page (18 slots) of the shortcut model
// (ShortCutMgr.h). Ten bars live on the game screen: the main bar and four extra bars,
// each in a horizontal and a vertical form of which one is open at a time. A bar pages
// through slots 0-89 with its page buttons, is filled by dropping skills, actions and
// items onto its icons, emptied by dragging an icon away, and used by a right click (or
// by the quick-slot keys, which the game framework turns into slot uses). A move handle
// along the bar sets how many of the 18 positions are shown.
//
// The bar asks the game framework for everything that changes more than itself through
// framework messages (kind, a, b): 92 use slot, 133 next extra bar, 134-137 change form,
// 138 refresh every open bar.

#include "engine/core/NiPointer.h"
#include "ui/DropContents.h"
#include "game/CharacterWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <vector>

class IDirectMessenger;
class Item;
class RkWinBut;
class RkWinSpr;
class RkWinText;
class ShortCut;
class ShortCutIconWin;

class ShortCutWin : public RkWinFrame, public IShortCutBarView {
public:
    static constexpr std::int32_t kPositions = 18;
    static constexpr std::int32_t kPages = 5;
    static constexpr std::int32_t kKeyedPositions = 12;
    static constexpr std::int32_t kKeyedPages = 4;
    // Commands of the bar's controls.
    enum Command : std::int32_t {
        CMD_PREV_PAGE = 1,
        CMD_NEXT_PAGE = 2,
        CMD_PICK_UP = 3,
        CMD_USE = 4,
        CMD_TURN = 5,
        CMD_SUB_BAR = 6,
        CMD_BASIC_ACTION = 7,
        CMD_EMOTE = 8,
        CMD_USE_ITEM = 9,
        CMD_USE_INV_POS = 10,
        CMD_PREMIUM_ACTION = 11,
    };
    // Framework messages the bar queues.
    static constexpr std::int32_t kUseSlotMessage = 92;
    static constexpr std::int32_t kSubBarMessage = 133;
    static constexpr std::int32_t kTurnMainMessage = 134; // + 1 for the vertical main bar
    static constexpr std::int32_t kTurnExtraMessage = 136; // + 1 for a vertical extra bar
    static constexpr std::int32_t kRefreshMessage = 138;
    // The drag record's source kinds and content types the bars deal in.
    static constexpr std::int32_t kSourceBag = 0;
    static constexpr std::int32_t kSourceEquipment = 1;
    static constexpr std::int32_t kSourceSkillBook = 2;
    static constexpr std::int32_t kSourceBar = 4;
    static constexpr std::int32_t kSourceActionWin = 9;
    static constexpr std::int32_t kSourcePremiumActionWin = 21;
    // Bag items of this class are kept by their bag position.
    static constexpr std::uint32_t kAmountItemClass = 24;
    // Usable bag items of this class become an action shortcut once they are used.
    static constexpr std::uint32_t kChargedActionItemClass = 27;
    static constexpr std::uint32_t kUsableItemType = 1;
    // The soul stones' basic actions and their shadow.
    static constexpr std::uint32_t kHpStoneIcon = 8;
    static constexpr std::uint32_t kSpStoneIcon = 9;
    static constexpr float kStoneCoolSeconds = 7.0f;
    static constexpr float kMiniHouseDim = 0.45f;

    ShortCutWin();
    ~ShortCutWin() override;

    // iIndex -1: the main bar; 0-3: extra bar iIndex. bVertical picks the form.
    static ShortCutWin* New(IDirectMessenger* pkOwner, std::int32_t iVertical, std::int32_t iIndex);
    static ShortCutWin* NewSub(IDirectMessenger* pkOwner, std::int32_t iVertical, std::int32_t iIndex) {
        return New(pkOwner, iVertical, iIndex);
    }

    void ProcessInput(bool& bTook) override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Show(bool bShow) override;

    // Re-reads the page's 18 slots from the model and lays the bar out.
    void Refresh() override;
    void SetPage(std::uint32_t uiPage) override;
    std::uint32_t GetPage() const { return m_uiPage; }
    std::uint32_t GetPageShown() const override { return m_uiPage; }
    void ShowPageNumber();
    // The key number and modifier labels of the page from the key bindings.
    void RefreshKeyLabels() override;
    // The handle at the icon of the bar's visible-slot count (the layout entry's byte 0).
    void PlaceHandle() override;
    // A drop on the bar between two icons goes to the icon within this many pixels.
    static constexpr std::int32_t kDropReach = 6;
    bool CanDropHere(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) override;
    // A drop on slot `slot` (18 x page + position): true when it was taken.
    bool DropOnSlot(RkWinDrop& kDrag, std::uint32_t uiSlot);
    // The model slot a position shows on the current page (100 and above: none).
    std::uint32_t SlotOf(std::int32_t iPosition) const {
        return static_cast<std::uint32_t>(kPositions) * m_uiPage + static_cast<std::uint32_t>(iPosition);
    }

    bool IsVertical() const { return m_bVertical; }
    bool IsMainBar() const { return m_iIndex < 0; }
    std::int32_t GetBarIndex() const { return m_iIndex; }
    // The bar's entry in the layout record: 0 for the main bar, index + 1 for extra bars.
    std::size_t GetLayoutEntry() const { return m_iIndex < 0 ? 0 : static_cast<std::size_t>(m_iIndex) + 1; }
    ShortCutIconWin* GetIcon(std::int32_t iPosition) const;
    // The labels a position shows now: key number ("49", "SmallNumTrans02") and modifier.
    const char* GetKeyLabelName(std::int32_t iPosition) const;
    const char* GetModifierLabelName(std::int32_t iPosition) const;
    // The names of the labels of a key binding (modifier byte and key byte).
    static const char* ModifierLabelFor(std::uint8_t ucModifier, std::uint8_t ucKey);

    // Skills that stay switched on light their icons.
    void SetSkillToggled(std::uint16_t usSkillId);
    void ClearSkillToggled(std::uint16_t usSkillId);
    bool IsSkillToggled(std::uint16_t usSkillId) const;
    void NotifySkillCoolTime(std::uint16_t usSkillId);
    // Every bag-position icon is locked while a two-message cell change runs.
    void LockInvPosIcons() override;
    void UnlockInvPosIcons() override;
    // The icons read their slots each frame; the marks, icons of an id and stone icons
    // have no drawing of their own on this bar.
    void RedrawSlots() override { Refresh(); }
    void SetSlotMarks(bool) override {}
    void RefreshIcons(std::uint32_t) override {}
    // A soul stone used: the stone's icons (HP 0, SP 1) start their shadow.
    void RefreshStoneIcons(std::int32_t iStone) override { StartStoneCoolTime(iStone); }
    bool AreInvPosIconsLocked() const { return m_bInvPosLocked; }

    // Every icon showing the basic action of the HP (0) or SP (1) stone (icon index 8 or 9)
    // starts its cool-time shadow of 7 seconds now.
    void StartStoneCoolTime(std::int32_t iStone);
    // A charged-action item dropped from the bag starts its use and waits: the box's answer
    // 1 (no) forgets the drop, 0 (yes) marks it pending; once the item is used the action
    // named like the item goes into the remembered slot.
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    void PlaceChargedAction(std::uint32_t uiIconIndex, const Item* pkItem) override;
    bool HasChargedDrop() const { return m_bChargedDrop; }
    bool IsChargedDropPending() const { return m_bChargedPending; }
    std::uint32_t GetChargedSlot() const { return m_uiChargedSlot; }
    // The page's action icons greyed (0.45) and disabled where the house has no emotion row
    // for their action (every one without a house), or restored.
    void DimActionsForMiniHouse(bool bOn, std::int32_t iHouseKey) override;

    // The drag record of the bar (a picked-up shortcut).
    const DropContents& GetDragContents() const { return m_kContents; }

private:
    bool Create(IDirectMessenger* pkOwner, std::int32_t iVertical, std::int32_t iIndex);
    bool CreateLayout(IDirectMessenger* pkOwner);
    void QueueFrameMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t b) const;
    void ChangePage(bool bNext);
    void PickUp(std::int32_t iPosition);
    void ShowIcon(ShortCutIconWin& kIcon, ShortCut* pkShortCut);
    void LayOutPositions();
    void SetLabel(std::vector<NiPointer<RkWinSpr>>& kLabels, std::vector<const char*>& kNames,
                  std::int32_t iPosition, const char* pcName, std::int32_t x, std::int32_t y);
    std::int32_t AxisOf(const RkWin* pkWin) const;
    // The layout byte `i` of this bar's entry.
    std::uint8_t& LayoutByte(std::size_t i) const;

    bool m_bVertical = false;
    std::int32_t m_iIndex = -1;
    std::uint32_t m_uiPage = 0;
    bool m_bShown = false;
    bool m_bInvPosLocked = false;
    bool m_bHandleHeld = false;
    std::array<ShortCutIconWin*, kPositions> m_apIcons{};
    std::array<std::array<RkWinSpr*, 3>, kPositions> m_aapSlotBacks{};
    // The label sprites and the node names they show, per position.
    std::vector<NiPointer<RkWinSpr>> m_kKeyLabels;
    std::vector<NiPointer<RkWinSpr>> m_kModifierLabels;
    std::vector<const char*> m_kKeyLabelNames;
    std::vector<const char*> m_kModifierLabelNames;
    std::array<std::array<std::int32_t, 2>, kPositions> m_aaiKeyLabelAt{};
    std::array<std::array<std::int32_t, 2>, kPositions> m_aaiModifierLabelAt{};
    NiNodePtr m_spLabelScene;
    RkWinBut* m_pkHandle = nullptr;
    RkWinBut* m_pkTurnBut = nullptr;
    RkWinBut* m_pkSubBut = nullptr;
    std::array<std::int32_t, 2> m_aiTurnOffset{};
    std::array<std::int32_t, 2> m_aiSubOffset{};
    RkWinText* m_pkPageText = nullptr;
    DropContents m_kContents;
    RkWinDrop m_kDrag;
    std::vector<std::uint16_t> m_kToggled;
    bool m_bToggledChanged = false;
    // The remembered charged-action drop: its slot, and whether the use was confirmed.
    bool m_bChargedDrop = false;
    bool m_bChargedPending = false;
    std::uint32_t m_uiChargedSlot = 0;
};

NiSmartPointer(ShortCutWin);

#pragma once
// The icon of one item: the picture from the item's view row over a coloured grade frame,
// a corner overlay (the view row's mark, or the quest mark of quest items), a sub-icon
// and the count in the lower right corner. It shows a client item (holding a reference),
// an item id alone, an NPC shop entry or an item-mall goods row.

#include "data/Item.h"
#include "ui/IconWin.h"
#include "ui/RkWinText.h"

#include <cstdint>
#include <functional>

class ItemIcon : public IconWin {
public:
    ItemIcon();
    ~ItemIcon() override;

    // Registered, created as a 32 x 32 icon at (x, y) under the parent, OnCreate.
    static ItemIcon* New(std::int32_t x, std::int32_t y, NiNode* pkParent);

    // Shows an item-mall goods row (ItemShopView.zrn) found by its key; -1 or an unknown
    // key clears the icon.
    virtual void SetShopGoods(std::int32_t iKey);
    // The 32 x 32 button and the count text.
    virtual bool Create(std::int32_t x, std::int32_t y, NiNode* pkParent);

    void Show(bool bShow) override;
    void ProcessInput(bool& bTook) override;
    void ShowTooltip() override;

    // Null clears the icon; an item without a view row changes nothing.
    void SetItem(Item* pkItem, bool bInteractive);
    void SetItemById(std::uint16_t usItemId);
    // An NPC shop entry: a slot byte, then the 16-bit item id (0xFFFF none).
    void SetFromRecord(const std::uint8_t* pucRecord);
    Item* GetItem() const { return m_spItem; }
    std::uint16_t GetItemId() const { return m_spItem ? m_spItem->GetItemId() : 0xFFFF; }

    void SetCountShown(bool bShown);
    RkWinText* GetCountText() const { return m_pkCountText; }

    void SetVarOverlay(const char* pcName, std::int32_t iCell, std::uint32_t uiCellW,
                       std::uint32_t uiCellH);
    void HideVarOverlay();
    // Cell 57 of "VarItem000": the mark of a quest item whose quest is not done.
    void ShowDefaultVarOverlay();
    void SetSubIcon(const char* pcName, std::int32_t iCell);
    void SetGradeColors(std::uint8_t br, std::uint8_t bg, std::uint8_t bb, std::uint8_t fr,
                        std::uint8_t fg, std::uint8_t fb);
    static bool IsQuestItemDone(std::uint16_t usItemId);

    void CreateOverlayGeometry();
    void SetTintA(float r, float g, float b, float a);
    void SetTintB(float r, float g, float b, float a);

    bool IsVarOverlayShown() const { return m_bVarOverlayShown; }
    std::int32_t GetVarOverlayCell() const { return m_iVarOverlayCell; }
    bool IsFrameBorderShown() const { return m_bFrameBorderShown; }
    bool IsFrameFillShown() const { return m_bFrameFillShown; }
    bool IsSubIconShown() const { return m_bSubIconShown; }
    bool IsInteractive() const { return m_bInteractive; }
    NiScreenElements* GetVarOverlay() const { return m_spVarOverlay; }
    NiScreenElements* GetFrameBorder() const { return m_spFrameBorder; }
    NiScreenElements* GetFrameFill() const { return m_spFrameFill; }
    NiScreenElements* GetSubIcon() const { return m_spSubIcon; }
    NiScreenElements* GetTintA() const { return m_spTintA; }
    NiScreenElements* GetTintB() const { return m_spTintB; }

    // One quest record of the client quest manager as the icons read it.
    struct QuestItemRecord {
        bool m_bFlag29 = false;
        bool m_bFlag32 = false;
        std::uint16_t m_usItemId = 0xFFFF;
        std::uint16_t m_usQuestId = 0;
    };
    // The client quest manager's records in index order, each handed to the visitor until
    // it answers false; unset without the manager. CClientQuest will answer it.
    static std::function<void(const std::function<bool(const QuestItemRecord&)>&)>
        ms_kQuestItemRecords;
    // The player's status of a quest (CQuest::GetQuestStatus of the client quest manager,
    // CClientQuest); unset answers 0.
    static std::function<std::uint8_t(std::uint16_t)> ms_kQuestStatus;
    // The shared item information tooltip (ItemInfoWin::SetItem answers it).
    static std::function<void(Item*)> ms_kSetTooltipItem;

protected:
    // The picture, frame, overlay and sub-icon of a view row; false without a row.
    bool ShowLook(std::uint16_t usItemId);
    void ClearLook();
    void HideCount();
    void SetLayer(NiScreenElements* pkQuad, NiTexturingProperty* pkTexturing, bool& bShown,
                  std::int32_t& iLastCell, const char* pcName, std::int32_t iCell,
                  std::uint32_t uiCellW, std::uint32_t uiCellH);

    RkWinText* m_pkCountText = nullptr;
    NiPointer<Item> m_spItem;
    bool m_bCountEnabled = true;
    bool m_bVarOverlayShown = false;
    std::int32_t m_iVarOverlayCell = -1;
    NiScreenElementsPtr m_spVarOverlay;
    NiTexturingPropertyPtr m_spVarOverlayTexturing;
    NiScreenElementsPtr m_spFrameBorder;
    NiScreenElementsPtr m_spFrameFill;
    bool m_bFrameBorderShown = false;
    bool m_bFrameFillShown = false;
    NiScreenElementsPtr m_spSubIcon;
    NiTexturingPropertyPtr m_spSubIconTexturing;
    std::int32_t m_iSubIconCell = -1;
    bool m_bSubIconShown = false;
    NiScreenElementsPtr m_spTintA;
    NiScreenElementsPtr m_spTintB;
    bool m_bInteractive = true;
};

NiSmartPointer(ItemIcon);

// The text of a fixed-size name field of a table row as a stable, terminated pointer
// into the row (the icon cache keys on it); null when the field is empty or fills its
// whole size without a terminator.
const char* IconRowName(const std::uint8_t* pucRow, std::uint32_t uiRowSize, std::size_t offset,
                        std::size_t fieldSize);

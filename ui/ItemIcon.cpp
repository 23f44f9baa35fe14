/*
 * Draws an item as stacked 32 x 32 quads, taking file names, cell numbers and colours from a table
 * row. The setters find a row, reduce it to an ItemIconLook and pass its parts to the frame,
 * picture, overlay and sub-icon, whose textures come from the shared icon cache. Each optional
 * layer has a shown flag, which Show uses to bring back just the layers in use when the icon
 * reappears. The count text is settled after ShowLook, because ShowLook ends in Show(true), which
 * makes the text visible again. Quest state and tooltip contents come through static hooks that
 * may be unset.
 */
#include "ui/ItemIcon.h"

#include "data/ItemClasses.h"
#include "data/ItemInfoTab.h"
#include "data/ItemTables.h"
#include "ui/FontSlots.h"
#include "ui/IconSlotWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkTextGeometry.h"
#include "ui/RkWinFactory.h"

#include <cstring>

// The three hooks start empty, and each is tested before it is called, so icons work without a
// quest manager or an item tooltip.
std::function<void(const std::function<bool(const ItemIcon::QuestItemRecord&)>&)>
    ItemIcon::ms_kQuestItemRecords;
std::function<std::uint8_t(std::uint16_t)> ItemIcon::ms_kQuestStatus;
std::function<void(Item*)> ItemIcon::ms_kSetTooltipItem;

namespace {

// What the icons read of an ItemViewInfo row (the rest of the row belongs to the models
// and sounds): 34 u32 icon index, 38 icon file name (32), 70 corner overlay name (32),
// 102 u32 overlay index, 106 sub-icon name (32), 138 u32 sub-icon index, 142 border
// colour (3 bytes), 145 fill colour (3 bytes).
// ItemShopView rows: 0 u16 goods key, 2 u32 icon index, 6 icon name (32), 38 u32
// overlay index, 42 overlay name (32), 74 u32 sub-icon index, 78 sub-icon name (32), 110
// frame colour (3 bytes).
struct ItemIconLook {
    // The names point into the table row and are not copied, because the icon cache needs the same
    // address for the same row each time. A null name or a cell of -1 means the layer is absent.
    const char* m_pcIcon = nullptr;
    std::int32_t m_iIcon = -1;
    const char* m_pcOverlay = nullptr;
    std::int32_t m_iOverlay = -1;
    const char* m_pcSub = nullptr;
    std::int32_t m_iSub = -1;
    std::uint8_t m_aucBorder[3] = {};
    std::uint8_t m_aucFill[3] = {};
};

ItemIconLook ItemIconLookOfView(const DataRow& kRow) {
    ItemIconLook kLook;
    kLook.m_iIcon = kRow.I32(34);
    kLook.m_pcIcon = IconRowName(kRow.Data(), kRow.Size(), 38, 32);
    kLook.m_pcOverlay = IconRowName(kRow.Data(), kRow.Size(), 70, 32);
    kLook.m_iOverlay = kRow.I32(102);
    kLook.m_pcSub = IconRowName(kRow.Data(), kRow.Size(), 106, 32);
    kLook.m_iSub = kRow.I32(138);
    for (std::size_t i = 0; i < 3; ++i) {
        // Border bytes lie at 142 to 144 and fill bytes at 145 to 147, so one loop reads both.
        kLook.m_aucBorder[i] = kRow.U8(142 + i);
        kLook.m_aucFill[i] = kRow.U8(145 + i);
    }
    return kLook;
}

// A goods row carries a single colour, so m_aucFill keeps its zeros. The index stands before the
// name here, the other way round from the overlay and sub-icon fields of a view row.
ItemIconLook ItemIconLookOfGoods(const DataRow& kRow) {
    ItemIconLook kLook;
    kLook.m_iIcon = kRow.I32(2);
    kLook.m_pcIcon = IconRowName(kRow.Data(), kRow.Size(), 6, 32);
    kLook.m_iOverlay = kRow.I32(38);
    kLook.m_pcOverlay = IconRowName(kRow.Data(), kRow.Size(), 42, 32);
    kLook.m_iSub = kRow.I32(74);
    kLook.m_pcSub = IconRowName(kRow.Data(), kRow.Size(), 78, 32);
    for (std::size_t i = 0; i < 3; ++i) {
        kLook.m_aucBorder[i] = kRow.U8(110 + i);
    }
    return kLook;
}

// Returns a new quad that nobody references yet, so the caller must store it in a smart pointer at
// once. The texturing property is handed out separately because SetLayer swaps its base texture
// later. The quad starts culled until a layer is set.
NiScreenElements* ItemIconTexturedQuad(NiTexturingPropertyPtr& spTexturing) {
    auto* pkQuad = new NiScreenElements(CreateScreenQuad(32, 32, 0, 0, 32, 32));
    spTexturing = NewIconTexturing();
    pkQuad->AddProperty(spTexturing);
    pkQuad->AddProperty(NewBlendingAlphaProperty());
    pkQuad->SetAppCulled(true);
    pkQuad->UpdateProperties();
    return pkQuad;
}

void ItemIconShow(NiAVObject* pkObject, bool bShow) {
    if (pkObject) {
        pkObject->SetAppCulled(!bShow);
    }
}

} // namespace

const char* IconRowName(const std::uint8_t* pucRow, std::uint32_t uiRowSize, std::size_t offset,
                        std::size_t fieldSize) {
    if (!pucRow || offset >= uiRowSize || pucRow[offset] == 0) {
        return nullptr;
    }
    // The search for the terminator must stay inside both the field and the row: a 32-byte field
    // at offset 70 of a 90-byte row leaves min(32, 20) = 20 bytes to look through.
    const std::size_t limit = std::min<std::size_t>(fieldSize, uiRowSize - offset);
    const char* pcName = reinterpret_cast<const char*>(pucRow + offset);
    return std::memchr(pcName, 0, limit) ? pcName : nullptr;
}

ItemIcon::ItemIcon() {
    // The border is 34 x 34 and shifted by -1 on both axes, so one pixel of it shows on each side
    // of the 32 x 32 fill. The frame quads are attached before CreateIcon and the mark quads after
    // it, following the layering of frame, picture and marks.
    m_spFrameBorder = NewIconColorQuad(34, 34, NiColorA(0, 0, 0, 1));
    m_spFrameBorder->SetTranslate(NiPoint3(-1.0f, -1.0f, 0.0f));
    m_spFrameBorder->SetAppCulled(true);
    AttachChild(m_spFrameBorder);
    m_spFrameFill = NewIconColorQuad(32, 32, NiColorA(0, 0, 0, 1));
    m_spFrameFill->SetAppCulled(true);
    AttachChild(m_spFrameFill);
    CreateIcon(32, 32);
    m_spVarOverlay = ItemIconTexturedQuad(m_spVarOverlayTexturing);
    AttachChild(m_spVarOverlay);
    m_spSubIcon = ItemIconTexturedQuad(m_spSubIconTexturing);
    AttachChild(m_spSubIcon);
}

ItemIcon::~ItemIcon() {
    m_spItem = nullptr;
    // The tint quads exist only if CreateOverlayGeometry was called, hence the test for null. Each
    // quad is detached from the node before its own reference is given up.
    for (NiScreenElementsPtr* pspQuad :
         {&m_spVarOverlay, &m_spFrameBorder, &m_spFrameFill, &m_spSubIcon, &m_spTintA, &m_spTintB}) {
        if (*pspQuad) {
            DetachChild(*pspQuad);
            *pspQuad = nullptr;
        }
    }
    m_spVarOverlayTexturing = nullptr;
    m_spSubIconTexturing = nullptr;
}

ItemIcon* ItemIcon::New(std::int32_t x, std::int32_t y, NiNode* pkParent) {
    return NewRegisteredWindow<ItemIcon>(
        [&](ItemIcon& kIcon) { return kIcon.Create(x, y, pkParent); });
}

bool ItemIcon::Create(std::int32_t x, std::int32_t y, NiNode* pkParent) {
    if (!CreateSized(x, y, 32, 32, pkParent, 0, 0)) {
        return false;
    }
    // The text box ends exactly at the icon's lower right corner: 18 + 14 = 32 across and 20 + 12
    // = 32 down.
    m_pkCountText = RkWinText::New(18, 20, 14, 12, GetFontByIndex(0), this, nullptr, 0);
    if (m_pkCountText) {
        m_pkCountText->SetAlign(2);
        if (RkTextGeometry* pkText = m_pkCountText->GetTextGeometry()) {
            pkText->SetShadow(1);
        }
        m_pkCountText->Enable(false);
    }
    return true;
}

// Hiding leaves the layer flags as they are, so a later Show(true) restores the same layers and
// does not reveal a frame or mark the item lacks.
void ItemIcon::Show(bool bShow) {
    IconWin::Show(bShow);
    if (m_pkCountText && m_bCountEnabled) {
        m_pkCountText->Show(bShow);
    }
    if (m_bVarOverlayShown) {
        ItemIconShow(m_spVarOverlay, bShow);
    }
    if (m_bSubIconShown) {
        ItemIconShow(m_spSubIcon, bShow);
    }
    if (m_bFrameBorderShown) {
        ItemIconShow(m_spFrameBorder, bShow);
    }
    if (m_bFrameFillShown) {
        ItemIconShow(m_spFrameFill, bShow);
    }
}

// A non-interactive icon skips the base handling altogether and leaves bTook as it came in.
void ItemIcon::ProcessInput(bool& bTook) {
    if (m_bInteractive) {
        IconWin::ProcessInput(bTook);
    }
}

void ItemIcon::ShowTooltip() {
    // An icon without a tooltip window of its own shows the shared item information
    // window, looked up each time so that no icon keeps it past its end.
    const bool bShared = !GetTooltipWin();
    if (bShared) {
        SetTooltipWin(IconSlotWin::ms_pkItemTooltipWin);
    }
    // The item is handed over before the window is shown, so the tooltip opens with this item's
    // data. An icon without a held item opens no tooltip.
    if (GetTooltipWin() && m_spItem) {
        if (ms_kSetTooltipItem) {
            ms_kSetTooltipItem(m_spItem);
        }
        RkWin::ShowTooltip();
    }
    // The shared window was only borrowed for this call; clearing it makes the next call look it
    // up again.
    if (bShared) {
        SetTooltipWin(nullptr);
    }
}

// The flag lasts beyond this call: while it is false, SetItem, SetFromRecord and Show leave the
// count text alone.
void ItemIcon::SetCountShown(bool bShown) {
    if (m_pkCountText) {
        m_pkCountText->Show(bShown);
    }
    m_bCountEnabled = bShown;
}

// Hides the count of the current item only. m_bCountEnabled stays true, so the next stackable item
// shows its number again.
void ItemIcon::HideCount() {
    if (m_pkCountText && m_bCountEnabled) {
        m_pkCountText->SetText("");
        m_pkCountText->Show(false);
    }
}

// Takes the border colour, then the fill colour, where three zeros mean no colour. A border alone,
// such as (255, 128, 0, 0, 0, 0), gives an orange edge around a black fill; a fill alone shows
// just the fill quad; all zeros hide both.
void ItemIcon::SetGradeColors(std::uint8_t br, std::uint8_t bg, std::uint8_t bb, std::uint8_t fr,
                              std::uint8_t fg, std::uint8_t fb) {
    if (br || bg || bb) {
        m_bFrameBorderShown = m_bFrameFillShown = true;
        SetIconQuadColor(m_spFrameBorder, NiColorA(br / 255.0f, bg / 255.0f, bb / 255.0f, 1.0f));
        SetIconQuadColor(m_spFrameFill, NiColorA(0.0f, 0.0f, 0.0f, 1.0f));
    } else {
        m_bFrameBorderShown = m_bFrameFillShown = false;
    }
    ItemIconShow(m_spFrameBorder, m_bFrameBorderShown);
    ItemIconShow(m_spFrameFill, m_bFrameFillShown);
    // This must follow the border step, which has just painted the fill black or hidden it.
    if (fr || fg || fb) {
        m_bFrameFillShown = true;
        ItemIconShow(m_spFrameFill, true);
        SetIconQuadColor(m_spFrameFill, NiColorA(fr / 255.0f, fg / 255.0f, fb / 255.0f, 1.0f));
    }
}

void ItemIcon::SetLayer(NiScreenElements* pkQuad, NiTexturingProperty* pkTexturing, bool& bShown,
                        std::int32_t& iLastCell, const char* pcName, std::int32_t iCell,
                        std::uint32_t uiCellW, std::uint32_t uiCellH) {
    // Four cases leave the layer empty: no name, a name starting with '-', cell -1, and a file
    // that cannot be read. The flag is cleared with the quad, so Show(true) will not bring it
    // back.
    NiSourceTexture* pkTexture =
        (!pcName || pcName[0] == '-' || iCell == -1) ? nullptr : GetMenuIconTexture(pcName);
    if (!pkTexture) {
        bShown = false;
        ItemIconShow(pkQuad, false);
        return;
    }
    if (pkTexturing) {
        pkTexturing->SetBaseTexture(pkTexture);
        pkQuad->UpdateProperties();
    }
    bShown = true;
    ItemIconShow(pkQuad, true);
    // A zero cell width would divide by zero below, and a negative cell would turn into a huge
    // number when cast to unsigned.
    if (iCell == iLastCell || !pkTexturing || uiCellW == 0 || iCell < 0) {
        return;
    }
    // Cells are numbered row by row from the top left. In a texture 256 wide with 32 x 32 cells
    // there are 8 per row, so cell 57 is column 1 of row 7, at pixel (32, 224). The minimum of 1
    // keeps the modulo valid when the texture is narrower than a cell.
    const std::uint32_t uiPerRow = std::max<std::uint32_t>(1, pkTexture->GetWidth() / uiCellW);
    const auto uiCell = static_cast<std::uint32_t>(iCell);
    SetElementTextureRect(pkQuad, 0, pkTexture->GetWidth(), pkTexture->GetHeight(),
                          static_cast<std::int32_t>(uiCell % uiPerRow * uiCellW),
                          static_cast<std::int32_t>(uiCell / uiPerRow * uiCellH),
                          static_cast<std::int32_t>(uiCellW), static_cast<std::int32_t>(uiCellH));
    pkQuad->NiAVObject::Update(0.0f, false);
    iLastCell = iCell;
}

void ItemIcon::SetVarOverlay(const char* pcName, std::int32_t iCell, std::uint32_t uiCellW,
                             std::uint32_t uiCellH) {
    SetLayer(m_spVarOverlay, m_spVarOverlayTexturing, m_bVarOverlayShown, m_iVarOverlayCell,
             pcName, iCell, uiCellW, uiCellH);
}

void ItemIcon::HideVarOverlay() {
    m_bVarOverlayShown = false;
    ItemIconShow(m_spVarOverlay, false);
}

void ItemIcon::ShowDefaultVarOverlay() {
    // The array is static because the icon cache keys on the name's address: one fixed address
    // means the picture is read and cached once.
    static const char kDefaultOverlay[] = "VarItem000";
    SetVarOverlay(kDefaultOverlay, 57, 32, 32);
}

void ItemIcon::SetSubIcon(const char* pcName, std::int32_t iCell) {
    SetLayer(m_spSubIcon, m_spSubIconTexturing, m_bSubIconShown, m_iSubIconCell, pcName, iCell,
             32, 32);
}

// Walks the quest records naming this item that have m_bFlag32 set and m_bFlag29 clear, and
// answers true if the status of one of them is 6 or 8. Without either hook the answer is false.
bool ItemIcon::IsQuestItemDone(std::uint16_t usItemId) {
    if (!ms_kQuestItemRecords) {
        return false;
    }
    bool bDone = false;
    ms_kQuestItemRecords([&](const QuestItemRecord& kRecord) {
        // True tells the walk to go on to the next record, so records that do not concern this
        // item are passed over.
        if (!kRecord.m_bFlag32 || kRecord.m_bFlag29 || kRecord.m_usItemId != usItemId) {
            return true;
        }
        const std::uint8_t ucStatus = ms_kQuestStatus ? ms_kQuestStatus(kRecord.m_usQuestId) : 0;
        bDone = ucStatus == 6 || ucStatus == 8;
        // The walk stops at the first finished quest: with statuses 3 and then 8, the first record
        // lets it continue and the second ends it with true.
        return !bDone;
    });
    return bDone;
}

// Passes the "none" values through the normal setters so that the shown flags are cleared along
// with the quads. m_spItem is not touched here; SetItem drops it itself.
void ItemIcon::ClearLook() {
    SetGradeColors(0, 0, 0, 0, 0, 0);
    SetPicture(nullptr, -1, 32, 32);
    HideVarOverlay();
    SetSubIcon(nullptr, -1);
    Show(false);
    Enable(false);
}

bool ItemIcon::ShowLook(std::uint16_t usItemId) {
    // The row is checked before anything is changed, so a false result means the former look is
    // still complete.
    const ItemViewInfo kView = GetItemViewInfo(usItemId);
    if (!kView) {
        return false;
    }
    const ItemIconLook kLook = ItemIconLookOfView(kView);
    SetGradeColors(kLook.m_aucBorder[0], kLook.m_aucBorder[1], kLook.m_aucBorder[2],
                   kLook.m_aucFill[0], kLook.m_aucFill[1], kLook.m_aucFill[2]);
    SetPicture(GetMenuIconTexture(kLook.m_pcIcon), kLook.m_iIcon, 32, 32);
    const ItemInfo kInfo = GetItemInfo(usItemId);
    // Items of class 4 ignore the overlay of their view row: they carry the quest mark until
    // IsQuestItemDone says otherwise, and then no overlay at all.
    if (kInfo.GetItemClass() != 4) {
        SetVarOverlay(kLook.m_pcOverlay, kLook.m_iOverlay, 32, 32);
    } else if (IsQuestItemDone(kInfo.GetId())) {
        HideVarOverlay();
    } else {
        ShowDefaultVarOverlay();
    }
    SetSubIcon(kLook.m_pcSub, kLook.m_iSub);
    SetAppCulled(false);
    Show(true);
    Enable(true);
    return true;
}

void ItemIcon::SetItem(Item* pkItem, bool bInteractive) {
    if (!pkItem) {
        ClearLook();
        HideCount();
        m_spItem = nullptr;
        return;
    }
    // Leaving here keeps the former item, picture, count and interactive flag together, since none
    // of them has been changed yet.
    if (!pkItem->GetViewInfo() || !ShowLook(pkItem->GetItemId())) {
        return;
    }
    m_bInteractive = bInteractive;
    if (m_pkCountText && m_bCountEnabled) {
        // Class 24 shows how full it is in place of a count: 250 of a maximum of 1000 gives "25%".
        // The division rounds down, so 999 of 1000 is "99%".
        if (pkItem->GetItemClass() == 24) {
            const std::uint32_t uiMax = pkItem->GetInfo().GetMaxStack();
            const auto* pkAmount = dynamic_cast<const ItemAmount*>(pkItem);
            // A row without a maximum has no share to show.
            if (uiMax == 0 || !pkAmount) {
                HideCount();
            } else {
                // The product is formed in 64 bits because an amount above 42,949,672 times 100 no
                // longer fits in 32.
                const auto uiShare = static_cast<std::uint32_t>(
                    std::uint64_t{pkAmount->GetAmount()} * 100 / uiMax);
                m_pkCountText->SetTextFormat("%u%%", uiShare);
                m_pkCountText->Show(true);
            }
        } else if (pkItem->GetMaxStack() <= 1) {
            HideCount();
        } else {
            m_pkCountText->SetTextFormat("%u", pkItem->GetCount());
            m_pkCountText->Show(true);
        }
    }
    // Taking a different item releases the reference to the former one; GetItem, GetItemId and the
    // tooltip read this pointer.
    if (pkItem != m_spItem) {
        m_spItem = pkItem;
    }
}

void ItemIcon::SetItemById(std::uint16_t usItemId) {
    if (usItemId == 0xFFFF || !ShowLook(usItemId)) {
        ClearLook();
    }
    // Needed after ShowLook as well as after clearing, since an id alone says nothing about an
    // amount.
    HideCount();
}

void ItemIcon::SetFromRecord(const std::uint8_t* pucRecord) {
    // The id is stored low byte first after the slot byte: the bytes 05 34 12 give 0x1234. A null
    // record is treated like the empty id 0xFFFF.
    const std::uint16_t usId =
        pucRecord ? static_cast<std::uint16_t>(pucRecord[1] | pucRecord[2] << 8) : 0xFFFF;
    if (usId == 0xFFFF) {
        ClearLook();
        HideCount();
        return;
    }
    if (!ShowLook(usId)) {
        return;
    }
    if (m_pkCountText && m_bCountEnabled) {
        // The number shown is the item's maximum stack, not a value from the record: a maximum of
        // 200 shows "200", and a maximum of 1 shows nothing.
        const std::uint32_t uiMax = GetItemInfo(usId).GetMaxStack();
        if (uiMax > 1) {
            m_pkCountText->SetTextFormat("%u", uiMax);
            m_pkCountText->Show(true);
        } else {
            HideCount();
        }
    }
}

void ItemIcon::SetShopGoods(std::int32_t iKey) {
    HideCount();
    DataRow kRow;
    // The key -1 has to be ruled out before the search, because cast to 16 bits it would equal a
    // row whose key is 65535.
    if (const ItemShopViewTable* pkTable = ItemShopViewTable::GetInstance(); pkTable && iKey != -1) {
        for (std::uint32_t i = 0; i < pkTable->GetRowCount(); ++i) {
            const DataRow kCandidate = pkTable->GetRow(i);
            // Rows too short to hold a key are skipped, and the first row with a matching key
            // wins.
            if (kCandidate.Has(0, 2) && kCandidate.U16(0) == static_cast<std::uint16_t>(iKey)) {
                kRow = kCandidate;
                break;
            }
        }
    }
    if (!kRow) {
        ClearLook();
        return;
    }
    const ItemIconLook kLook = ItemIconLookOfGoods(kRow);
    SetGradeColors(kLook.m_aucBorder[0], kLook.m_aucBorder[1], kLook.m_aucBorder[2], 0, 0, 0);
    SetPicture(GetMenuIconTexture(kLook.m_pcIcon), kLook.m_iIcon, 32, 32);
    SetVarOverlay(kLook.m_pcOverlay, kLook.m_iOverlay, 32, 32);
    SetSubIcon(kLook.m_pcSub, kLook.m_iSub);
    Show(true);
    Enable(true);
}

void ItemIcon::CreateOverlayGeometry() {
    // Detaching the former tints first keeps a second call from stacking another pair on the icon.
    for (NiScreenElementsPtr* pspTint : {&m_spTintA, &m_spTintB}) {
        if (*pspTint) {
            DetachChild(*pspTint);
        }
    }
    // Tint A starts yellow at about half opacity (128 / 255 = 0.502) and tint B fully transparent,
    // so B shows nothing until SetTintB gives it an alpha.
    m_spTintA = NewIconColorQuad(32, 32, NiColorA(1.0f, 1.0f, 0.0f, 0.502f));
    AttachChild(m_spTintA);
    m_spTintB = NewIconColorQuad(32, 32, NiColorA(0.0f, 0.0f, 0.0f, 0.0f));
    AttachChild(m_spTintB);
    UpdateProperties();
    NiAVObject::Update(0.0f, false);
}

// Components run from 0 to 255, unlike the 0 to 1 of NiColorA: (255, 255, 0, 128) restores the
// starting colour.
void ItemIcon::SetTintA(float r, float g, float b, float a) {
    SetIconQuadColor(m_spTintA, NiColorA(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f));
    if (m_spTintA) {
        NiAVObject::Update(0.0f, false);
    }
}

void ItemIcon::SetTintB(float r, float g, float b, float a) {
    SetIconQuadColor(m_spTintB, NiColorA(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f));
}

/*
 * Builds and runs a popup menu for one placed furniture piece. Create makes the widgets once from
 * a layout; SetEmotionObject stores the piece's id and two permission flags, and Refresh decides
 * from them which buttons show. The piece is kept only as an id and looked up again at each
 * refresh and button press, so one that has gone sends no message. OnCommand turns a press into a
 * message queued on the owning framework, then closes the window. A close that comes before the
 * window counts as open is held in a flag that Update acts on.
 */
#include "windows/minihouse/mhEmotionWin.h"

#include "data/ItemInfoTab.h"
#include "data/MiniHouseTables.h"
#include "data/TextData.h"
#include "engine/core/NiSystem.h"
#include "game/GameFrameWork.h"
#include "minihouse/mhObject.h"
#include "ui/FontSlots.h"
#include "ui/IconWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "world/FieldScene.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr std::uint32_t kEmotionTitleLimit = 12;
const NiColorA kEmotionLabel(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kEmotionLabelDimmed(0.501961f, 0.501961f, 0.501961f, 1.0f);
const NiColorA kEmotionTitle(1.0f, 1.0f, 0.0f, 1.0f);

// A missing text becomes an empty string, so callers can pass the result on without a null check.
const char* EmotionText(std::uint32_t uiId, bool bSecond) {
    const char* pcText = bSecond ? TextData2::GetText(uiId) : TextData::GetText(uiId);
    return pcText ? pcText : "";
}

} // namespace

mhEmotionWin::~mhEmotionWin() = default;

mhEmotionWin* mhEmotionWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<mhEmotionWin>(pkOwner);
}

// Only the layout, "Frame" and "WinTitle" are required. Other widgets may end up null, which is
// why the later methods test each pointer before using it.
bool mhEmotionWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout)) {
        if (NiMessageBoxHook) {
            NiMessageBoxHook("Game\\MyHomeMenu.nif load fail", "LoadFail", 0);
        }
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    std::int32_t tx = 0, ty = 0, tw = 0, th = 0;
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h)) {
        return false;
    }
    if (!CreateFrameFromLayout(spLayout, "Frame", pkOwner, "mhEmotionWin")) {
        if (NiMessageBoxHook) {
            NiMessageBoxHook("Game\\MyHomeMenu.nif Create fail", "Node", 0);
        }
        return false;
    }
    if (!GetLayoutNodeRect(spLayout, "WinTitle", tx, ty, tw, th)) {
        return false;
    }
    // Layout positions become window positions by subtracting the frame's corner: a title at x 110
    // in a frame at x 100 lands at 10. The max with 1 keeps an empty or negative size from
    // wrapping to a huge unsigned value.
    m_pkTitle = RkWinAbbreviateText::New(tx - fx, ty - fy + 1, static_cast<std::uint32_t>(std::max(tw, 1)),
                                         static_cast<std::uint32_t>(std::max(th, 1)), GetFontByIndex(7), this, nullptr,
                                         0, kEmotionTitleLimit, true, GetSharedTooltipWin(),
                                         RkWinAbbreviateText::kDefaultWidthReserve);
    if (m_pkTitle) {
        m_pkTitle->SetAlign(5);
        m_pkTitle->SetColor(kEmotionTitle);
        m_pkTitle->SetText("-");
        m_pkTitle->Enable(false);
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateSpr("Panel01", nullptr);
    const std::uint32_t auiMenuTexts[kMenuCount] = {kUseText, kMoveText, kTakeBackText, kCloseText, 0};
    char acNor[32], acClick[32], acOver[32];
    // Layout names count from 1 while commands and array slots count from 0: n = 3 reads
    // "Btn03Nor" and gets command 2. The first five passes also build a menu button, so n = 2
    // gives command 16 + 2 - 1 = 17, CMD_MOVE.
    for (int n = 1; n <= kActionCount; ++n) {
        std::snprintf(acNor, sizeof(acNor), "Btn%02dNor", n);
        std::snprintf(acClick, sizeof(acClick), "Btn%02dClick", n);
        std::snprintf(acOver, sizeof(acOver), "Btn%02dOver", n);
        RkWinBut* pkAction = kBuilder.CreateBut(n - 1, acNor, acClick, acOver, nullptr, nullptr);
        if (pkAction) {
            pkAction->SetTooltipWin(GetSharedTooltipWin());
        }
        m_apActions[static_cast<std::size_t>(n - 1)] = pkAction;
        // There are fewer menu buttons than actions; leaving here keeps i inside the menu arrays.
        if (n > kMenuCount) {
            continue;
        }
        std::snprintf(acNor, sizeof(acNor), "MenuBtn%02dNor", n);
        std::snprintf(acClick, sizeof(acClick), "MenuBtn%02dClick", n);
        std::snprintf(acOver, sizeof(acOver), "MenuBtn%02dOver", n);
        const auto i = static_cast<std::size_t>(n - 1);
        m_apMenus[i] = kBuilder.CreateBut(kFirstMenuCommand + n - 1, acNor, acClick, acOver, nullptr, nullptr);
        const std::uint32_t uiText = auiMenuTexts[i];
        // The fourth label, close, is read from TextData and the others from TextData2. The fifth
        // has text id 0 and gets an empty caption.
        m_apLabels[i] = kBuilder.CreateCaption(m_apMenus[i], uiText ? EmotionText(uiText, n != 4) : "",
                                               kEmotionLabel, 5);
        if (m_apLabels[i]) {
            m_apLabels[i]->SetFont(GetFontByIndex(7));
        }
    }
    if (RkWinBut* pkSpare = m_apMenus[kMenuCount - 1]) {
        pkSpare->Enable(false);
    }
    PlaceAtScreenRatio(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.2f);
    return true;
}

void mhEmotionWin::SetEmotionObject(std::uint32_t uiObjectId, std::uint8_t ucEdit, std::uint8_t ucUse) {
    m_usObject = static_cast<std::uint16_t>(uiObjectId);
    m_ucEdit = ucEdit;
    m_ucUse = ucUse;
    Refresh();
}

// Follows object id to placed object, to item, to furniture row by the item's index name. Each
// failed step hands on an empty value, so the final test covers them all; on false, kItem may
// still be filled.
bool mhEmotionWin::LookUpRows(ItemInfo& kItem, DataRow& kFurniture) const {
    const mhObject* pkObject = FieldScene::Instance().FindMiniHouseObject(m_usObject);
    kItem = pkObject ? GetItemInfo(pkObject->GetItemId()) : ItemInfo();
    kFurniture = kItem ? FindMiniHouseFurniture(kItem.GetIndexName()) : DataRow{};
    return static_cast<bool>(kFurniture);
}

// Text id 0 keeps the caption already there. The button is shown even when disabled, so a caller
// that wants it hidden must hide it afterwards.
void mhEmotionWin::SetMenu(int i, bool bEnabled, std::uint32_t uiText, bool bSecondTable) {
    const auto k = static_cast<std::size_t>(i);
    if (RkWinBut* pkButton = m_apMenus[k]) {
        pkButton->Enable(bEnabled);
        pkButton->Show(true);
    }
    if (RkWinText* pkLabel = m_apLabels[k]) {
        pkLabel->SetColor(bEnabled ? kEmotionLabel : kEmotionLabelDimmed);
        if (uiText) {
            pkLabel->SetText(EmotionText(uiText, bSecondTable));
        }
    }
}

void mhEmotionWin::SetIconCell(RkWinBut& kButton, NiTexture* pkTexture, std::uint32_t uiCell) {
    RkSpr* pkSet = kButton.GetSprSet();
    if (!pkSet || !pkTexture) {
        return;
    }
    const std::uint32_t uiW = pkTexture->GetWidth();
    const std::uint32_t uiH = pkTexture->GetHeight();
    const std::uint32_t uiPerRow = uiW / kIconCell;
    // A texture narrower than one cell gives zero cells per row, which would divide by zero below.
    if (uiPerRow == 0 || uiH == 0) {
        return;
    }
    pkSet->SetTexture(pkTexture);
    // With a texture 256 wide there are 8 cells per row, so cell 10 is column 2, row 1, at x 64, y
    // 32.
    const auto x = static_cast<std::int32_t>(uiCell % uiPerRow * kIconCell);
    const auto y = static_cast<std::int32_t>(uiCell / uiPerRow * kIconCell);
    const std::uint32_t uiFrames = std::min<std::uint32_t>(pkSet->GetFrameCount(), 3);
    for (std::uint32_t i = 0; i < uiFrames; ++i) {
        if (NiScreenElements* pkFrame = pkSet->GetFrame(i)) {
            SetElementTextureRect(pkFrame, 0, uiW, uiH, x, y, kButton.GetWidth(), kButton.GetHeight());
        }
    }
}

void mhEmotionWin::Refresh() {
    m_bCloseAtUpdate = false;
    for (int i = 0; i < kMenuCount; ++i) {
        // The first label is put back to the plain use text because an earlier game piece may have
        // changed it.
        SetMenu(i, false, i == 0 ? kUseText : 0, true);
        if (m_apMenus[static_cast<std::size_t>(i)]) {
            m_apMenus[static_cast<std::size_t>(i)]->Show(false);
        }
    }
    for (RkWinBut* pkAction : m_apActions) {
        if (pkAction) {
            pkAction->Enable(false);
            pkAction->Show(false);
        }
    }
    ItemInfo kItem;
    DataRow kFurniture;
    if (!LookUpRows(kItem, kFurniture)) {
        Close();
        return;
    }
    if (m_pkTitle) {
        m_pkTitle->SetText(std::string(kItem.GetName()).c_str());
    }
    const std::uint8_t ucGroup = kFurniture.U8(MiniHouseFurnitureMore::kEmotionGroupOffset);
    // Slot i takes the group's row i; a slot without a row stays hidden, and the others keep their
    // places.
    for (int i = 0; i < kActionCount; ++i) {
        RkWinBut* pkAction = m_apActions[static_cast<std::size_t>(i)];
        const DataRow kRow = FindMarkedMiniHouseEmotion(ucGroup, static_cast<std::uint32_t>(i));
        if (!pkAction || !kRow) {
            continue;
        }
        using Row = MiniHouseMenuEmotionRow;
        pkAction->Enable(true);
        pkAction->Show(true);
        const std::string kIcon(kRow.Text(Row::kIconOffset, Row::kIconSize));
        SetIconCell(*pkAction, GetMenuIconTexture(kIcon.c_str()), kRow.U8(Row::kCellOffset));
        pkAction->SetTooltipText(std::string(kRow.Text(Row::kNameOffset, Row::kNameSize)).c_str());
    }
    // Game furniture offers use whatever the use flag says; other pieces need the flag to be
    // exactly 1.
    if (kFurniture.U32(MiniHouseFurnitureRow::kValueOffset) == kGameFurnitureKind) {
        SetMenu(0, true, kGameUseText, true);
    } else if (m_ucUse == 1) {
        SetMenu(0, true, 0, true);
    }
    MiniHouseRoom& kRoom = FieldScene::Instance().GetMiniHouse();
    kRoom.SelectObject(m_usObject);
    // Moving and taking back need both the owner role and the edit flag.
    if (kRoom.GetRole() == MiniHouseRoom::kRoleOwner && m_ucEdit == 1) {
        SetMenu(1, true, 0, true);
        SetMenu(2, true, 0, true);
    }
    SetMenu(3, true, 0, false);
}

// Refreshing again here picks up changes made since SetEmotionObject ran.
void mhEmotionWin::OnOpen() {
    Refresh();
    RkWinFrame::OnOpen();
}

void mhEmotionWin::Close() {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    if (pkMgr && pkMgr->IsOpen(this)) {
        pkMgr->Close(this);
        return;
    }
    // Refused while it opens: it closes at its first update.
    m_bCloseAtUpdate = true;
}

void mhEmotionWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (m_bCloseAtUpdate) {
        // Cleared before Close, which may set it again if the window is still not open; clearing
        // it afterwards would lose that retry.
        m_bCloseAtUpdate = false;
        Close();
    }
}

// Ids outside both ranges, such as 15 or 20, only close the menu. With an owner that is not a
// GameFrameWork, nothing is queued but the menu still closes.
void mhEmotionWin::OnCommand(std::int32_t iId, std::intptr_t) {
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    ItemInfo kItem;
    DataRow kFurniture;
    if (iId >= 0 && iId < kActionCount) {
        if (LookUpRows(kItem, kFurniture) && pkGame) {
            // The row is found again from the slot number, and the message carries the row's own
            // action id, not the slot.
            const DataRow kRow = FindMarkedMiniHouseEmotion(kFurniture.U8(MiniHouseFurnitureMore::kEmotionGroupOffset),
                                                            static_cast<std::uint32_t>(iId));
            if (kRow) {
                pkGame->QueueMessage(kActionMessage, kRow.U8(MiniHouseMenuEmotionRow::kActionOffset), 0);
            }
        }
    } else if (iId >= CMD_USE && iId <= CMD_CLOSE) {
        if (!LookUpRows(kItem, kFurniture)) {
            Close();
            return;
        }
        if (pkGame) {
            switch (iId) {
            case CMD_USE:
                // The same kind test as in Refresh, so the message agrees with the label shown.
                // Unlike move and take back, neither use message carries the object id.
                pkGame->QueueMessage(kFurniture.U32(MiniHouseFurnitureRow::kValueOffset) == kGameFurnitureKind
                                         ? kGameUseMessage
                                         : kUseMessage,
                                     0, 0);
                break;
            case CMD_MOVE:
                pkGame->QueueMessage(kMoveMessage, m_usObject, 0);
                break;
            case CMD_TAKE_BACK:
                pkGame->QueueMessage(kTakeBackMessage, m_usObject, 0);
                break;
            default:
                break;
            }
        }
    }
    Close();
}

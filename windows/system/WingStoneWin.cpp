/*
 * Lets the player choose one of the positions stored in the wing stone and then fly there,
 * overwrite it or preview it. BeginSelection or SelectSavedPosition sets the selected index, map
 * id and empty flag, and the three actions work on them; the server is sent just the index. Saving
 * finishes later: SavePosition keeps a copy of the stored block, MarkSaved arms the refresh, and
 * Update waits until the block differs from the copy. The bag slot dimmed by SetItemSlot is
 * released on flying, saving or closing.
 */
#include "windows/system/WingStoneWin.h"

#include "app/NetMgr.h"
#include "data/AccountCharData.h"
#include "data/CheckedFormat.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/RowScanTables.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/ItemWinViews.h"
#include "game/WingStoneMenu.h"
#include "ui/ItemIcon.h"
#include "ui/PopupMenuItems.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/system/MapViewRow.h"
#include "windows/system/WingStoneMapWin.h"

namespace {

constexpr std::uint32_t kWingMapDepartment = 6;
constexpr std::uint32_t kWingSaveCommand = 20;
constexpr std::uint32_t kWingFlyCommand = 22;
constexpr std::uint32_t kWingTitleText = 0xF00AF4F0;
constexpr std::uint32_t kWingCarriedText = 0x91A78CD3;
constexpr std::uint32_t kWingNotCarriedText = 0x37388C78;
constexpr std::uint32_t kWingFlyCaption = 0x9DBEF9F3;
constexpr std::uint32_t kWingSaveCaption = 0xA9A2E0DE;
constexpr std::uint32_t kWingPreviewCaption = 0xF2073F2E;
constexpr int kWingCenter = 5;

// A text of the main table, or the literal when the table has none.
const char* WingTextOr(std::uint32_t uiId, const char* pcFallback) {
    const char* pcText = TextData::GetText(uiId);
    // An empty text counts as missing too, so a blank table entry also yields the fallback.
    return pcText && *pcText ? pcText : pcFallback;
}

std::uint16_t WingCarriedStoneId() {
    const ItemInfo kStone = GetItemInfoByName(WingStoneWin::kStoneName);
    // The result 0 means that no stone is carried, whether the name is unknown to the item table
    // or the item is not in the container.
    return kStone && ItemContainer::Instance().FindItemById(kStone.GetId()) ? kStone.GetId() : 0;
}

} // namespace

WingStoneWin::~WingStoneWin() = default;

WingStoneWin* WingStoneWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<WingStoneWin>(
        [&](WingStoneWin& kWin) { return kWin.Create(pkOwner); });
}

bool WingStoneWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    // The nodes named here are required, and they are tested before the frame is built. The slot,
    // list and button nodes are optional; their members stay null and are tested before use.
    if (!LoadLayout(kLayoutFile, spLayout) ||
        !GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !spLayout->GetObjectByName("WinTitle") || !spLayout->GetObjectByName("Textbox_Exp") ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "WingStoneWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateSpr("Panel01", nullptr);
    kBuilder.CreateTextAtNodeOffset("WinTitle", WingTextOr(kWingTitleText, ""),
                                    mapwin::kTitleYellow, kWingCenter, 0, 0);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    // The stone's icon sits on its slot (the slot's layout quad is moved to the sprite's
    // origin once the sprite is made: the sprite tells the place).
    if (RkWinSpr* pkSlot = kBuilder.CreateSpr("Slot00", nullptr)) {
        m_pkIcon = ItemIcon::New(pkSlot->GetX(), pkSlot->GetY(), this);
    }
    m_pkExplanation = kBuilder.CreateSprWithText("Textbox_Exp", "", 0, mapwin::kTextWhite,
                                                 kWingCenter, nullptr, 1, 0);
    // The selected entry is displayed as the caption of the list button itself, so without that
    // button there is no selection text.
    if (RkWinBut* pkList =
            kBuilder.CreateBut(CMD_LIST, "ListNor", "ListClick", "ListOver", nullptr, nullptr)) {
        m_pkSelection = kBuilder.CreateCaption(pkList, "", mapwin::kTextWhite, kWingCenter);
    }
    // The node numbers do not follow the order of the rows: flying uses the 02 nodes and saving
    // the 01 nodes. The fallback appears only when the text table has nothing for the caption.
    const struct {
        std::int32_t m_iCommand;
        const char* m_apcNodes[3];
        std::uint32_t m_uiCaption;
        const char* m_pcFallback;
    } kButtons[] = {
        {CMD_FLY, {"BtnNor02", "BtnClick02", "BtnOver02"}, kWingFlyCaption, "Fly"},
        {CMD_SAVE, {"BtnNor01", "BtnClick01", "BtnOver01"}, kWingSaveCaption, "Save Position"},
        {CMD_PREVIEW, {"BtnNor03", "BtnClick03", "BtnOver03"}, kWingPreviewCaption, "cancel"}};
    for (const auto& kButton : kButtons) {
        if (RkWinBut* pkButton =
                kBuilder.CreateBut(kButton.m_iCommand, kButton.m_apcNodes[0], kButton.m_apcNodes[1],
                                   kButton.m_apcNodes[2], nullptr, nullptr)) {
            kBuilder.CreateCaption(pkButton, WingTextOr(kButton.m_uiCaption, kButton.m_pcFallback),
                                   mapwin::kTextWhite, kWingCenter);
        }
    }
    // This has to come after the icon and the explanation are made, and fills them before the
    // first Update.
    RefreshIcon();
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

// Looks the stone up afresh on each call, and Update calls it every frame, so gaining or losing
// the stone shows without any notice. With no stone carried, the default icon appears with its
// count and the explanation changes to match.
void WingStoneWin::RefreshIcon() {
    const std::uint16_t usStone = WingCarriedStoneId();
    if (m_pkIcon) {
        m_pkIcon->SetItemById(usStone ? usStone : kDefaultStoneId);
        m_pkIcon->SetCountShown(usStone == 0);
    }
    if (m_pkExplanation) {
        m_pkExplanation->SetText(
            WingTextOr(usStone ? kWingCarriedText : kWingNotCarriedText, "Unknown Text"));
    }
}

void WingStoneWin::BeginSelection() {
    // Once the player has picked from the list, the first entry must not replace that choice.
    if (m_bSelectionMade) {
        return;
    }
    const std::optional<WingStoneBlock> kBlock = WingStoneBlock::OfPlayer();
    const std::optional<WingStoneEntry> kFirst = kBlock ? kBlock->GetEntry(0) : std::nullopt;
    // Without a stored block or a first entry, the selection stays as it was.
    if (!kFirst) {
        return;
    }
    m_iSelected = 0;
    m_usSelectedMap = kFirst->m_usMapId;
    m_bSelectedEmpty = kFirst->IsEmpty();
    if (m_pkSelection) {
        m_pkSelection->SetText(WingStoneEntryText(0, kFirst->m_usMapId).c_str());
    }
}

void WingStoneWin::SelectSavedPosition(std::int32_t k) {
    // An index without a popup slot leaves the selection untouched.
    const PopupNamedSlot* pkSlot = GetPopupNamedSlot(k);
    if (!pkSlot) {
        return;
    }
    // The slot's kind carries the zero-based entry index, the same number that GetEntry takes and
    // SendIndex sends.
    m_iSelected = pkSlot->m_iKind;
    m_usSelectedMap = pkSlot->m_usValue;
    m_bSelectionMade = true;
    // The list marks an empty entry by its map id (0xFFFF); its text may be any language's.
    m_bSelectedEmpty = m_usSelectedMap == WingStoneBlock::kEmptyMap;
    if (m_pkSelection) {
        m_pkSelection->SetText(pkSlot->m_acText.data());
    }
}

void WingStoneWin::SetItemSlot(std::int32_t iSlot) {
    // The slot is remembered even if the inventory cannot be reached now, because UndimItemSlot
    // needs it later.
    m_iItemSlot = iSlot;
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        if (auto* pkInventory = pkGame->GetView<IInventoryView>(GameWinSlot::InventoryWin)) {
            pkInventory->SetBagSlotDimmed(iSlot, true);
        }
    }
}

void WingStoneWin::UndimItemSlot() {
    // This test makes repeated calls harmless: Close may follow SavePosition, which has already
    // released the slot.
    if (m_iItemSlot == kNoSlot) {
        return;
    }
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        if (auto* pkInventory = pkGame->GetView<IInventoryView>(GameWinSlot::InventoryWin)) {
            pkInventory->SetBagSlotDimmed(m_iItemSlot, false);
        }
    }
    m_iItemSlot = kNoSlot;
}

void WingStoneWin::ShowSystemText(std::uint32_t uiTextId) {
    // The cast only fits the text to Send's parameter type. The text may be a string literal, so a
    // receiver must not write to it.
    Send(kSystemTextMessage, const_cast<char*>(WingTextOr(uiTextId, "Unknown Text")), ROUTE_UP);
}

void WingStoneWin::SendIndex(std::uint32_t uiCommand) {
    // The message body is this single byte: the third entry, m_iSelected = 2, is sent as 2.
    const auto ucIndex = static_cast<std::uint8_t>(m_iSelected);
    NetMgr::Instance().SendToZone(kWingMapDepartment, uiCommand, &ucIndex, 1);
}

WingStoneMapWin* WingStoneWin::Preview() const {
    const GameFrameWork* pkGame = GameFrameWork::Find();
    return pkGame ? dynamic_cast<WingStoneMapWin*>(pkGame->GetWin(GameWinSlot::WingStoneMapWin))
                  : nullptr;
}

void WingStoneWin::Fly() {
    if (m_bSelectedEmpty) {
        // One refusal; the next press sends.
        ShowSystemText(kEmptyEntryText);
        m_bSelectedEmpty = false;
        return;
    }
    // The request goes out first; releasing the slot and closing the windows do not wait for the
    // server's reply.
    SendIndex(kWingFlyCommand);
    UndimItemSlot();
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    // Only a preview that was opened from this window is closed here, whereas Close shuts the
    // preview whenever it is open.
    if (WingStoneMapWin* pkPreview = Preview(); pkPreview && m_bPreviewOpened && pkManager) {
        pkManager->Close(pkPreview);
    }
    m_bPreviewOpened = false;
    if (pkManager) {
        pkManager->Close(this);
    }
}

void WingStoneWin::SavePosition() {
    // What counts is the map the character stands on, not the one in the selected entry. A map
    // without an info row does not forbid saving.
    const DataRow kHere = FindMapInfoRow(AccountCharData::Instance().GetMapName());
    if (kHere && kHere.U8(kSaveForbiddenOffset) == 1) {
        ShowSystemText(kSaveForbiddenText);
        return;
    }
    // The copy must be taken before the request is sent, as Update recognises the new position by
    // its difference from this state. The window stays open so that the result can appear.
    m_kSavedBlock = WingStoneBlock::OfPlayer();
    SendIndex(kWingSaveCommand);
    UndimItemSlot();
}

void WingStoneWin::MarkSaved() {
    // Only arms the refresh: the item may still hold the old data at this point, so nothing is
    // read from it here.
    m_bRefresh = true;
}

void WingStoneWin::PreviewPosition() {
    // The map id is tested rather than m_bSelectedEmpty, because Fly clears that flag after one
    // refusal while an empty entry can still not be previewed.
    if (m_usSelectedMap == WingStoneBlock::kEmptyMap) {
        ShowSystemText(kEmptyEntryText);
        return;
    }
    if (const std::optional<WingStoneBlock> kBlock = WingStoneBlock::OfPlayer()) {
        const auto kEntry = kBlock->GetEntry(static_cast<std::size_t>(m_iSelected));
        // The selection holds no coordinates, so they are read from the item now. An entry that
        // has come to hold another map does not supply its point.
        if (kEntry && kEntry->m_usMapId == m_usSelectedMap) {
            m_fX = static_cast<float>(kEntry->m_uiX);
            m_fY = static_cast<float>(kEntry->m_uiY);
        }
    }
    WingStoneMapWin* pkPreview = Preview();
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    // The picture is loaded before the window opens, so a map without one leads to no preview at
    // all.
    if (pkPreview && pkManager && pkPreview->ShowPosition(m_usSelectedMap, m_fX, m_fY)) {
        pkManager->Open(pkPreview);
        // The manager is asked for the outcome instead of assuming that Open succeeded, since Fly
        // uses this flag to decide whether to close the preview.
        m_bPreviewOpened = pkManager->IsOpen(pkPreview);
    }
}

void WingStoneWin::Close() {
    // This stands before the manager test so that the bag slot is released even when no window can
    // be closed.
    UndimItemSlot();
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (!pkManager) {
        return;
    }
    pkManager->Close(this);
    if (WingStoneMapWin* pkPreview = Preview(); pkPreview && pkManager->IsOpen(pkPreview)) {
        pkManager->Close(pkPreview);
    }
    m_bPreviewOpened = false;
}

void WingStoneWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    RefreshIcon();
    if (!m_bRefresh) {
        return;
    }
    // The saved position shows once the item carries it (the server changes the item
    // after its answer).
    const std::optional<WingStoneBlock> kBlock = WingStoneBlock::OfPlayer();
    // Waits while there is no block or while it still equals the copy taken before saving. If
    // there was no block to copy at that time, the first one to appear counts as the new state.
    if (!kBlock || (m_kSavedBlock && *kBlock == *m_kSavedBlock)) {
        return;
    }
    const std::string kHere = mapwin::DisplayName(AccountCharData::Instance().GetMapName());
    if (m_pkSelection) {
        // The entry is numbered from 1 for the player: index 2 gives " 3. " followed by the name
        // of the current map.
        m_pkSelection->SetText((FormatChecked(" %d. ", {m_iSelected + 1}) + kHere).c_str());
    }
    if (const auto kEntry = kBlock->GetEntry(static_cast<std::size_t>(m_iSelected))) {
        // The map id and the empty flag are read again so that flying and previewing use the new
        // position; with the old flag, the first flight to a formerly empty entry would be
        // refused.
        m_usSelectedMap = kEntry->m_usMapId;
        m_bSelectedEmpty = kEntry->IsEmpty();
    }
    // Both are reset together: the wait is over, and the old copy must not be compared with the
    // result of a later save.
    m_bRefresh = false;
    m_kSavedBlock.reset();
}

void WingStoneWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_LIST:
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            // The list itself is opened by the framework; the player's pick comes back through
            // SelectSavedPosition.
            pkGame->HandleMessage(kWingMenuMessage, 0, 0);
        }
        return;
    case CMD_FLY:
        Fly();
        return;
    case CMD_SAVE:
        SavePosition();
        return;
    case CMD_PREVIEW:
        PreviewPosition();
        return;
    case CMD_CLOSE:
        Close();
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}

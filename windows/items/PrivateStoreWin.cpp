/*
 * Runs the player store window, both for setting up and keeping an own sell or buy store and for
 * browsing another one. The goods live in the game's PrivateStore; changes are written there first
 * and DrawSlot then copies the slot to its icon. Dropping an item or clicking a slot records it in
 * m_iSelected and may open a dialog, whose answer comes back through OnCommand and is applied to
 * that slot. ApplyOpenState moves an own store between setup and open, Update keeps the money and
 * goods current, and OnClose resets the window.
 */
#include "windows/items/PrivateStoreWin.h"

#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "data/AccountCharData.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "data/Money.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "login/ZoneCharMessages.h"
#include "ui/DialogLayout.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/MsgBox.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/items/PrivateStoreInvWin.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint32_t kStoreTexture = 4;
constexpr std::uint32_t kNameBoxStyle = 0x50000000; // a plain child box
constexpr int kTitleAlign = 1;
constexpr int kCentreAlign = 5;
constexpr int kMoneyAlign = 6;
constexpr int kCaptionFont = 0;
constexpr int kMoneyFont = 2;
// Shared by the refresh timer and the timer that unlocks the main button, so a refresh press is
// locked for about as long as one automatic refresh takes to come round.
constexpr float kTimerInterval = 1.0f;
constexpr std::int32_t kMessageBoxStyle = 1;
constexpr std::uint8_t kStoreState = 5;
// Items of this class are refused by DropOnStoreSlot in a buy store; a sell store takes them.
constexpr std::uint32_t kBuyExcludedClass = 24;
constexpr int kPlayGuideStep = 58;
const NiColorA kGreen(0.4f, 1.0f, 0.2f, 1.0f);
const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kYellow(1.0f, 1.0f, 0.0f, 1.0f);

// A missing text becomes an empty string, so the result can go straight to the text windows
// without a null check. Ids whose names end in 2 belong to the second table and go through Text2.
const char* Text1(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

const char* Text2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

RkWinText* NewText(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, RkWin* pkParent,
                   int iFont, const char* pcText, int iAlign, const NiColorA& kColor) {
    // Sizes are raised to at least 1 before the cast, because a negative width such as -3 would
    // turn into a huge unsigned value.
    RkWinText* pkText = RkWinText::New(x, y, static_cast<std::uint32_t>(std::max(w, 1)),
                                       static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(iFont),
                                       pkParent, nullptr, 0);
    if (pkText) {
        pkText->SetAlign(iAlign);
        pkText->SetColor(kColor);
        pkText->SetText(pcText);
        // The text is display only, so it is disabled; the button labels made here lie over the
        // whole of their button.
        pkText->Enable(false);
    }
    return pkText;
}

// A text over the layout node (its place relative to the frame's corner at fx, fy); null
// when the node is missing.
RkWinText* TextAtNode(NiNode* pkLayout, const char* pcNode, std::int32_t fx, std::int32_t fy, RkWin* pkParent,
                      int iFont, const char* pcText, int iAlign, const NiColorA& kColor, std::int32_t dy = 0) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(pkLayout, pcNode, x, y, w, h)) {
        return nullptr;
    }
    // Layout places and the frame's corner share one coordinate system, and children are placed
    // relative to the frame: a node at x 130 in a frame at x 100 gives a text at x 30.
    return NewText(x - fx, y - fy + dy, w, h, pkParent, iFont, pcText, iAlign, kColor);
}

// The window's optional parts may be null when their layout node is missing, so showing and text
// changes go through these null-tolerant helpers.
void ShowWin(RkWin* pkWin, bool bShow) {
    if (pkWin) {
        pkWin->Show(bShow);
    }
}

void SetWinText(RkWinText* pkText, const char* pcText) {
    if (pkText) {
        pkText->SetText(pcText);
    }
}

bool InStoreState() {
    return g_pkMainChar && g_pkMainChar->GetState() == kStoreState;
}

} // namespace

PrivateStoreWin::~PrivateStoreWin() = default;

PrivateStoreWin* PrivateStoreWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<PrivateStoreWin>(pkOwner);
}

bool PrivateStoreWin::Create(IDirectMessenger* pkOwner) {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kStoreTexture);
    NiNodePtr spLayout;
    if (!pkTexture || !LoadLayout("Game\\PrivateStore.nif", spLayout)) {
        return false;
    }
    // The places first: building the frame moves its node's quads.
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h)) {
        return false;
    }
    // These nodes are checked before anything is built, so an incomplete layout fails here and not
    // with a half-made window.
    static constexpr const char* kRequired[] = {"WinTitle", "StoreName", "StoreNameInput", "text01", "text03",
                                                "PriceMy"};
    for (const char* pcNode : kRequired) {
        std::int32_t x = 0, y = 0;
        if (!GetLayoutNodeRect(spLayout, pcNode, x, y, w, h)) {
            return false;
        }
    }
    std::array<std::array<std::int32_t, 2>, kSlotCount> aiSlotAt{};
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        char acNode[16];
        // Node names count from 1 while slots count from 0: slot 0 is "Slot001", slot 9 is
        // "Slot010". The icon loop below builds the same names.
        std::snprintf(acNode, sizeof(acNode), "Slot%03zu", i + 1);
        if (!GetLayoutNodeRect(spLayout, acNode, aiSlotAt[i][0], aiSlotAt[i][1], w, h)) {
            return false;
        }
    }
    std::int32_t ix = 0, iy = 0, iw = 0, ih = 0;
    // The result needs no check, as this node is among the required ones tested above.
    GetLayoutNodeRect(spLayout, "StoreNameInput", ix, iy, iw, ih);
    if (!CreateFrameFromLayout(spLayout, "Frame", pkOwner, "PrivateStoreWin", pkTexture)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    AddDialogTheme(spLayout, this);
    kBuilder.CreateSpr("IconSlot", pkTexture);
    m_pkCloseBut = kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, pkTexture);
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", nullptr, nullptr, nullptr, pkTexture);
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel01", pkTexture)) {
        pkPanel->Enable(false);
    }
    m_pkTitle = TextAtNode(spLayout, "WinTitle", fx, fy, this, kCaptionFont, Text1(kSellTitleText), kTitleAlign,
                           kYellow, 1);
    m_pkNameLabel = TextAtNode(spLayout, "StoreName", fx, fy, this, kCaptionFont, Text1(kStoreNameText),
                               kTitleAlign, kWhite);
    kBuilder.CreateSpr("StoreNameInput", pkTexture);
    // The edit box sits 2 pixels inside its background sprite, which is created first; kTitleChars
    // limits the name's length.
    m_pkNameBox = EditWin::New(ix - fx + 2, iy - fy + 2, iw, ih, this, kNameBoxStyle, kTitleChars, 1, false,
                               kCaptionFont, true);
    if (m_pkNameBox) {
        m_pkNameBox->SetImeNative(1);
    }
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        char acNode[16];
        std::snprintf(acNode, sizeof(acNode), "Slot%03zu", i + 1);
        m_apSlotBacks[i] = kBuilder.CreateSpr(acNode, pkTexture);
        if (m_apSlotBacks[i]) {
            m_apSlotBacks[i]->SetTooltipText(Text2(kSlotTipText2));
            m_apSlotBacks[i]->SetTooltipWin(GetSharedTooltipWin());
        }
        // The icon goes 1 pixel inside the slot's background and uses the place read before the
        // frame was built.
        PrivateStoreInvWin* pkSlot = PrivateStoreInvWin::New(aiSlotAt[i][0] - fx + 1, aiSlotAt[i][1] - fy + 1,
                                                             static_cast<std::int32_t>(i), this);
        // A slot icon that cannot be made fails the window, whereas missing backgrounds, texts and
        // buttons are tolerated because their later uses test for null.
        if (!pkSlot) {
            return false;
        }
        pkSlot->SetCommandId(CMD_SLOT);
        // Both commands carry the slot index as their data; OnCommand uses it to find the slot.
        pkSlot->SetCommandData(static_cast<std::intptr_t>(i));
        pkSlot->SetRightCommandId(CMD_SLOT_RIGHT);
        pkSlot->SetRightCommandData(static_cast<std::intptr_t>(i));
        m_apSlots[i] = pkSlot;
    }
    m_pkListText = TextAtNode(spLayout, "text01", fx, fy, this, kCaptionFont, Text1(kSellListText), kTitleAlign,
                              kWhite);
    m_pkGoneText = TextAtNode(spLayout, "text03", fx, fy, this, kCaptionFont, Text2(kStoreGoneText2),
                              kCentreAlign, kGreen);
    m_pkPriceMy = TextAtNode(spLayout, "PriceMy", fx, fy, this, kCaptionFont, Text1(kPriceMyText), kTitleAlign,
                             kWhite);
    // Hidden until SetMode knows which of these lines the mode needs and with what wording.
    ShowWin(m_pkListText, false);
    ShowWin(m_pkGoneText, false);
    ShowWin(m_pkPriceMy, false);
    m_pkMainBut = kBuilder.CreateBut(CMD_MAIN, "OkNor", "OkClick", "OkOver", nullptr, pkTexture);
    if (m_pkMainBut) {
        // The label is a child of the button, so it starts at 0, 0 and takes the button's full
        // size to centre its text.
        m_pkMainLabel = NewText(0, 0, m_pkMainBut->GetWidth(), m_pkMainBut->GetHeight(), m_pkMainBut, kCaptionFont,
                                Text1(kOpenLabelText), kCentreAlign, kWhite);
    }
    m_pkCancelBut = kBuilder.CreateBut(CMD_CANCEL, "CancelNor", "CancelClick", "CancelOver", nullptr, pkTexture);
    if (m_pkCancelBut) {
        NewText(0, 0, m_pkCancelBut->GetWidth(), m_pkCancelBut->GetHeight(), m_pkCancelBut, kCaptionFont,
                Text1(kCancelLabelText), kCentreAlign, kWhite);
    }
    // The order copper, silver, gold, gem must match the parts array in ShowMoney, which fills the
    // texts by index.
    static constexpr const char* kMoneyNodes[4][2] = {{"CopperBtn01", "CopperInput01"},
                                                      {"SilverBtn01", "SilverInput01"},
                                                      {"GoldBtn01", "GoldInput01"},
                                                      {"GemBtn01", "GemInput01"}};
    for (std::size_t i = 0; i < 4; ++i) {
        m_apMoneyButs[i] = kBuilder.CreateBut(CMD_MONEY_BUTTON, kMoneyNodes[i][0], nullptr, nullptr, nullptr,
                                              pkTexture);
        m_apMoneyTexts[i] = TextAtNode(spLayout, kMoneyNodes[i][1], fx, fy, this, kMoneyFont, "", kMoneyAlign,
                                       kWhite);
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    m_kRefreshTimer.m_fInterval = kTimerInterval;
    // The refresh timer starts now, but the button timer gets just its interval here: PressMain
    // starts it when it locks the button.
    m_kRefreshTimer.Restart(g_fAppTime);
    m_kButtonTimer.m_fInterval = kTimerInterval;
    SetNameEditable(false);
    return true;
}

// The owner is kept as a plain messenger, so the cast gives null when it is not the game; callers
// test the result before using the store.
GameFrameWork* PrivateStoreWin::Game() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

bool PrivateStoreWin::IsOwnMode() const {
    GameFrameWork* pkGame = Game();
    const std::uint8_t ucMode = pkGame ? pkGame->GetPrivateStore().GetMode() : 0;
    return ucMode == PrivateStore::OwnSell || ucMode == PrivateStore::OwnBuy;
}

void PrivateStoreWin::SetNameEditable(bool bEditable) {
    m_bNameEditable = bEditable;
    if (m_pkNameBox) {
        // Focus and input are switched together, so a locked name box can be neither focused nor
        // edited.
        m_pkNameBox->SetFocusable(bEditable);
        m_pkNameBox->Enable(bEditable);
    }
}

void PrivateStoreWin::SetSlotCount(std::size_t uiCount) {
    // A count above the window's slots is ignored and the old count stays; a count equal to
    // kSlotCount is accepted.
    if (uiCount > kSlotCount) {
        return;
    }
    m_uiSlotCount = uiCount;
    if (IsOwnMode()) {
        ShowSlotsFor(Game()->GetPrivateStore().GetMode());
    }
}

void PrivateStoreWin::ShowSlotsFor(std::uint8_t ucMode) {
    const bool bOwn = ucMode == PrivateStore::OwnSell || ucMode == PrivateStore::OwnBuy;
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        // Browsing shows the full set of slots, because the count describes the player's own
        // store. In an own store with a count of 5, slots 0 to 4 are usable, and from slot 5 on
        // the icons are hidden, unmarked and closed to drops.
        const bool bUsable = !bOwn || i < m_uiSlotCount;
        ShowWin(m_apSlotBacks[i], bUsable);
        if (PrivateStoreInvWin* pkSlot = m_apSlots[i]) {
            pkSlot->Show(bUsable);
            pkSlot->SetAcceptDrop(bUsable);
            pkSlot->SetMarked(bUsable);
        }
    }
}

void PrivateStoreWin::SetMode(std::uint8_t ucMode) {
    // OwnBuy is the highest mode; a larger value leaves both the store and the window as they
    // were.
    if (ucMode > PrivateStore::OwnBuy) {
        return;
    }
    if (GameFrameWork* pkGame = Game()) {
        pkGame->GetPrivateStore().SetMode(ucMode);
    }
    const bool bSell = ucMode == PrivateStore::BrowseSell || ucMode == PrivateStore::OwnSell;
    const bool bOwn = ucMode == PrivateStore::OwnSell || ucMode == PrivateStore::OwnBuy;
    if (m_pkTitle) {
        m_pkTitle->SetColor(bSell ? kGreen : kWhite);
        m_pkTitle->SetText(Text1(bSell ? kSellTitleText : kBuyTitleText));
    }
    SetNameEditable(bOwn);
    if (bOwn && m_pkNameBox) {
        // In an own mode the name box is set to the hint, which replaces whatever was typed.
        // Calling SetMode or Redraw during setup therefore resets the name.
        m_pkNameBox->SetText(Text2(bSell ? kSellNameHint2 : kBuyNameHint2));
    }
    ShowWin(m_pkListText, !bOwn);
    SetWinText(m_pkListText, bOwn ? "" : Text1(bSell ? kSellListText : kBuyListText));
    // The price line appears for sell stores alone: as the price caption in the player's own
    // store, as the money caption while browsing. For buy stores it is emptied and hidden.
    if (bSell) {
        SetWinText(m_pkPriceMy, Text1(bOwn ? kPriceMyText : kMyMoneyText));
    } else {
        SetWinText(m_pkPriceMy, "");
    }
    ShowWin(m_pkPriceMy, bSell);
    SetWinText(m_pkMainLabel, Text1(bOwn ? kOpenLabelText : kRefreshLabelText));
    ShowSlotsFor(ucMode);
}

// Empties the icons and leaves the store's data alone; that is cleared separately through
// PrivateStore::ClearSlots.
void PrivateStoreWin::ClearSlots() {
    for (PrivateStoreInvWin* pkSlot : m_apSlots) {
        if (pkSlot) {
            pkSlot->ShowSlot(nullptr, 0, 0, 0);
        }
    }
}

void PrivateStoreWin::DrawSlot(std::size_t uiSlot) {
    GameFrameWork* pkGame = Game();
    PrivateStoreInvWin* pkIcon = GetSlot(uiSlot);
    if (!pkGame || !pkIcon) {
        return;
    }
    PrivateStore& kStore = pkGame->GetPrivateStore();
    // The slot's item, price and quantity come from the store at each draw, so a handler that
    // changes the store has to call this afterwards.
    const PrivateStore::Slot& kSlot = kStore.GetSlot(uiSlot);
    Item* pkItem = kSlot.m_spItem;
    // The own open sell store shows what its bag slot holds now, so counts follow sales.
    if (pkItem && kStore.GetMode() == PrivateStore::OwnSell && kStore.IsOpen()) {
        // When the bag slot is empty, for instance because its goods are sold out, the item
        // recorded in the store is drawn instead.
        if (Item* pkBagItem = ItemContainer::Instance().GetBagItem(kSlot.m_ucBagSlot)) {
            pkItem = pkBagItem;
        }
    }
    pkIcon->ShowSlot(pkItem, kSlot.m_ulPrice, kSlot.m_usQuantity, kStore.GetMode());
}

void PrivateStoreWin::Redraw() {
    GameFrameWork* pkGame = Game();
    if (!pkGame) {
        return;
    }
    PrivateStore& kStore = pkGame->GetPrivateStore();
    // Clamped to the icons that exist, and set before SetMode because that call decides from it
    // which slots are shown.
    m_uiSlotCount = std::min<std::size_t>(ZoneCharMessages::GetPrivateStoreSlotCount(), kSlotCount);
    SetMode(kStore.GetMode());
    if (kStore.IsBrowsing() && m_pkNameBox) {
        const std::string kTitle(kStore.GetTitle());
        // The title is written after SetMode and just while browsing; in an own mode the box keeps
        // the hint SetMode put there.
        m_pkNameBox->SetText(kTitle.c_str());
    }
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        DrawSlot(i);
    }
}

void PrivateStoreWin::ShowMoney(std::uint64_t ulAmount) {
    const std::uint64_t aulParts[4] = {GetMoneyCopper(ulAmount), GetMoneySilver(ulAmount), GetMoneyGold(ulAmount),
                                       GetMoneyGem(ulAmount)};
    for (std::size_t i = 0; i < 4; ++i) {
        // The parts are in the order of the text fields made in Create: copper first, gem last.
        if (m_apMoneyTexts[i]) {
            m_apMoneyTexts[i]->SetTextFormat("%llu", static_cast<unsigned long long>(aulParts[i]));
        }
    }
}

void PrivateStoreWin::ApplyOpenState(bool bOpen) {
    GameFrameWork* pkGame = Game();
    if (!pkGame || !IsOwnMode()) {
        return;
    }
    const std::uint8_t ucMode = pkGame->GetPrivateStore().GetMode();
    // The previous state tells a store that has just closed from one that was not open yet; the
    // label and the notice below depend on the difference.
    const bool bWasOpen = m_bOpen;
    if (bOpen) {
        // The starting point for the earnings Update shows. Calling this again with bOpen true
        // moves it to the present money, and the earnings count from 0 again.
        m_ulMoneyAtOpen = AccountCharData::Instance().GetMoney();
        GameFrameWork::SetInventoryMode(0);
        // The name is fixed while the store is open; it becomes editable again when the store
        // closes.
        SetNameEditable(false);
        for (RkWinText* pkMoney : m_apMoneyTexts) {
            SetWinText(pkMoney, "0");
        }
        // A sell store's goods stay where they are while it is open: the whole bag is
        // dimmed. A buy store leaves the bag alone.
        pkGame->DimInventory(ucMode == PrivateStore::OwnSell);
        if (!bWasOpen) {
            SetWinText(m_pkMainLabel, Text2(kCloseLabelText2));
        }
        ShowWin(m_pkGoneText, false);
    } else {
        // The bag is undimmed and the button unlocked whether or not the store had been open, so a
        // failed opening also ends in a usable setup.
        pkGame->DimInventory(false);
        if (m_pkMainBut) {
            m_pkMainBut->Enable(true);
        }
        m_bMainDisabled = false;
        ShowWin(m_pkGoneText, false);
        // After a real closing the name can be changed, the button offers to reopen and the notice
        // appears. For a store that was not open, the label keeps its wording.
        if (bWasOpen) {
            SetNameEditable(true);
            SetWinText(m_pkMainLabel, Text2(kReopenLabelText2));
            ShowWin(m_pkGoneText, true);
        }
    }
    m_bOpen = bOpen;
    // Redrawn because DrawSlot chooses between the live bag item and the recorded copy. It asks
    // the store's own open flag, not m_bOpen, so that flag has to be up to date before this call.
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        DrawSlot(i);
    }
}

void PrivateStoreWin::OnOpen() {
    RkWinFrame::OnOpen();
    SetNameEditable(true);
    ShowWin(m_pkGoneText, false);
    if (GameFrameWork* pkGame = Game()) {
        pkGame->ShowPlayGuideStep(kPlayGuideStep);
    }
}

void PrivateStoreWin::OnClose() {
    GameFrameWork* pkGame = Game();
    if (pkGame) {
        PrivateStore& kStore = pkGame->GetPrivateStore();
        const bool bOwn = IsOwnMode();
        // The message is sent for an own store while the character is still in the store state;
        // closing the window during setup or while browsing sends nothing.
        if (bOwn && InStoreState()) {
            pkGame->SendPrivateStore4();
        }
        GameFrameWork::SetInventoryMode(0);
        // An own store gives up its goods and undims the bag. When browsing, the store's data is
        // left in place and just the icons are emptied below.
        if (bOwn) {
            pkGame->DimInventory(false);
            kStore.ClearSlots();
        }
    }
    ClearSlots();
    if (m_pkNameBox) {
        m_pkNameBox->SetText("");
    }
    for (RkWinText* pkMoney : m_apMoneyTexts) {
        SetWinText(pkMoney, "");
    }
    if (m_pkMainBut) {
        m_pkMainBut->Enable(true);
    }
    m_bMainDisabled = false;
    SetNameEditable(false);
    ShowWin(m_pkGoneText, false);
    // With no slot selected, the dialog handlers in OnCommand ignore an answer that arrives after
    // the window has closed.
    m_iSelected = -1;
    RkWinFrame::OnClose();
}

void PrivateStoreWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    GameFrameWork* pkGame = Game();
    // A hidden window still gets the base update, but draws no money or slots and sends no
    // refresh.
    if (!pkGame || !IsShown()) {
        return;
    }
    PrivateStore& kStore = pkGame->GetPrivateStore();
    const std::uint8_t ucMode = kStore.GetMode();
    if (ucMode == PrivateStore::OwnSell && m_bOpen) {
        const std::uint64_t ulMoney = AccountCharData::Instance().GetMoney();
        // The earnings are the money gained since opening: 500 then and 800 now shows 300. If the
        // money has fallen below the start, 0 is shown, because the unsigned difference would wrap
        // to a huge number.
        ShowMoney(ulMoney > m_ulMoneyAtOpen ? ulMoney - m_ulMoneyAtOpen : 0);
        // Sales change the bag without a call to this window, so the slots are redrawn at each
        // update while the store is open.
        for (std::size_t i = 0; i < kSlotCount; ++i) {
            DrawSlot(i);
        }
    }
    const bool bBrowsing = kStore.IsBrowsing();
    // The mode is tested first, so this timer is polled just while browsing.
    if (bBrowsing && m_kRefreshTimer.Update(fTime) > 0) {
        if (ucMode == PrivateStore::BrowseSell) {
            ShowMoney(AccountCharData::Instance().GetMoney());
        }
        // A store with no filled slot is not asked for again automatically; the player can still
        // refresh it with the main button.
        if (kStore.CountFilled() > 0) {
            pkGame->SendPrivateStore10(pkGame->GetViewedStore());
        }
    }
    // Ends the lock PressMain set. The flag is tested before the timer, so the timer is not polled
    // while the button is free.
    if (m_bMainDisabled && bBrowsing && m_kButtonTimer.Update(fTime) > 0) {
        m_bMainDisabled = false;
        if (m_pkMainBut) {
            m_pkMainBut->Enable(true);
        }
        m_kButtonTimer.Restart(fTime);
    }
}

// Opens the money dialog with this window as its receiver. iOk and iCancel are the commands
// OnCommand handles for the two outcomes, so m_iSelected must already name the slot being priced.
void PrivateStoreWin::AskPrice(std::int32_t iOk, std::int32_t iCancel, std::uint32_t uiCaption,
                               std::uint32_t uiMessage) {
    if (GameFrameWork* pkGame = Game()) {
        pkGame->OpenMoneyWin(this, iOk, iCancel, Text1(uiCaption), Text1(uiMessage));
    }
}

void PrivateStoreWin::EmptySelectedSlot() {
    GameFrameWork* pkGame = Game();
    // The negative test comes first, because -1 cast to an unsigned size would be a very large
    // index.
    if (!pkGame || m_iSelected < 0 || static_cast<std::size_t>(m_iSelected) >= kSlotCount) {
        return;
    }
    // The bag slot is given back: the bag keeps its item, the store forgets it.
    pkGame->GetPrivateStore().ClearSlot(static_cast<std::size_t>(m_iSelected));
    DrawSlot(static_cast<std::size_t>(m_iSelected));
}

bool PrivateStoreWin::DropOnStoreSlot(std::uint32_t uiBagSlot, std::size_t uiStoreSlot) {
    GameFrameWork* pkGame = Game();
    // Goods can be added just during setup of an own store, and into the slots the player has; an
    // open store has to be closed first.
    if (!pkGame || !IsOwnMode() || m_bOpen || uiStoreSlot >= m_uiSlotCount) {
        return false;
    }
    PrivateStore& kStore = pkGame->GetPrivateStore();
    Item* pkItem = ItemContainer::Instance().GetBagItem(uiBagSlot);
    const bool bBuy = kStore.GetMode() == PrivateStore::OwnBuy;
    // The null test must come first, since the class test reads the item. The bag slot limit also
    // guards the narrowing to 8 bits when the slot is stored below.
    if (!pkItem || uiBagSlot > PrivateStore::kLastBagSlot ||
        (bBuy && pkItem->GetInfo().GetItemClass() == kBuyExcludedClass)) {
        pkGame->ShowSystemMessage(Text1(kRefusedDropText));
        return false;
    }
    if (m_pkNameBox) {
        m_pkNameBox->DropFocus(true);
    }
    // An item already there gives its bag slot back; the new one takes its place as a
    // display copy of the bag's item.
    NiPointer<Item> spCopy = ItemFactory::CreateFromInfo(&pkItem->GetRecord());
    if (!spCopy) {
        return false;
    }
    // Price and quantity start at 0 and are filled in by the dialogs; the bag slot is kept so
    // DrawSlot can find the live item later.
    kStore.SetOwnSlot(uiStoreSlot, spCopy, static_cast<std::uint8_t>(uiBagSlot), 0, 0);
    m_iSelected = static_cast<std::int32_t>(uiStoreSlot);
    DrawSlot(uiStoreSlot);
    if (bBuy) {
        // A buy store asks twice: the count here, then CMD_WANTED_COUNT stores it and asks for the
        // price. The limit is at least 1, so an item reporting a stack size of 0 can still be
        // wanted once.
        pkGame->OpenDivideWin(this, kWantedCountKind, std::max<std::uint32_t>(pkItem->GetMaxStack(), 1),
                              Text1(kQuantityText), 0);
    } else {
        // A sell store asks for the price alone, and the quantity stays 0: the icon takes its
        // count from the item.
        AskPrice(CMD_SELL_PRICE, CMD_SELL_PRICE_CANCEL, kSellPriceCaption, kSellPriceMessage);
    }
    return true;
}

void PrivateStoreWin::RightClickSlot(std::size_t uiSlot) {
    GameFrameWork* pkGame = Game();
    if (!pkGame || uiSlot >= kSlotCount) {
        return;
    }
    // Selected before the mode is looked at, because emptying the slot and the count dialog's
    // answer both work on m_iSelected.
    m_iSelected = static_cast<std::int32_t>(uiSlot);
    PrivateStore& kStore = pkGame->GetPrivateStore();
    const PrivateStore::Slot& kSlot = kStore.GetSlot(uiSlot);
    switch (kStore.GetMode()) {
    case PrivateStore::OwnSell:
    case PrivateStore::OwnBuy:
        // A right click takes goods out during setup; once the store is open it does nothing.
        if (!m_bOpen) {
            EmptySelectedSlot();
        }
        return;
    case PrivateStore::BrowseSell: {
        // Nothing can be bought until the store's reply has arrived, nor from an empty slot.
        if (!pkGame->IsStoreReplied() || !kSlot.m_spItem) {
            return;
        }
        const std::uint32_t uiCount = kSlot.m_spItem->GetCount();
        // A single piece is bought at once. A stack of 20 opens the count dialog with 20 as its
        // limit, and CMD_BUY_COUNT sends the purchase.
        if (uiCount < 2) {
            pkGame->SendPrivateStore13(pkGame->GetViewedStore(), static_cast<std::uint8_t>(uiSlot), 1);
        } else {
            pkGame->OpenDivideWin(this, kBuyCountKind, uiCount, Text1(kQuantityText), 0);
        }
        return;
    }
    // Browsing a buy store, a right click changes the selection and nothing more.
    default:
        return;
    }
}

void PrivateStoreWin::PressMain() {
    GameFrameWork* pkGame = Game();
    if (!pkGame) {
        return;
    }
    PrivateStore& kStore = pkGame->GetPrivateStore();
    if (kStore.IsBrowsing()) {
        // While browsing, the button asks for the goods again. It is locked first and Update frees
        // it after the interval, so quick repeated presses do not send a request each.
        if (m_pkMainBut) {
            m_pkMainBut->Enable(false);
        }
        m_bMainDisabled = true;
        m_kButtonTimer.Restart(g_fAppTime);
        pkGame->SendPrivateStore10(pkGame->GetViewedStore());
        return;
    }
    if (g_pkMainChar && g_pkMainChar->IsMetamorphosed()) {
        return;
    }
    // The typed name is taken over just before opening. On an open store the same button is the
    // close button, so the title is left alone; the title's other value is passed back unchanged.
    if (!kStore.IsOpen()) {
        const char* pcName = m_pkNameBox ? m_pkNameBox->GetText() : nullptr;
        kStore.SetTitle(pcName ? pcName : "", kStore.GetTitleValue());
    }
    pkGame->OpenOwnPrivateStore();
}

void PrivateStoreWin::TakeBuyPrice(std::uint64_t ulPrice) {
    GameFrameWork* pkGame = Game();
    if (!pkGame || m_iSelected < 0) {
        return;
    }
    PrivateStore& kStore = pkGame->GetPrivateStore();
    const std::size_t uiSlot = static_cast<std::size_t>(m_iSelected);
    // A copy and not a reference, because SetOwnSlot below writes to the same slot its arguments
    // come from.
    const PrivateStore::Slot kSlot = kStore.GetSlot(uiSlot);
    if (!kSlot.m_spItem) {
        return;
    }
    // A wanted count of at most 65535 times a price the dialog allows stays far inside
    // 64 bits.
    if (static_cast<std::uint64_t>(kSlot.m_usQuantity) * ulPrice > AccountCharData::Instance().GetMoney()) {
        ShowMsgBox(kMessageBoxStyle, "%s", {Text1(kNoMoneyText)});
        // A refused price removes the goods and the wanted count too, so the player has to drop
        // the item again.
        EmptySelectedSlot();
        return;
    }
    kStore.SetOwnSlot(uiSlot, kSlot.m_spItem, kSlot.m_ucBagSlot, ulPrice, kSlot.m_usQuantity);
    DrawSlot(uiSlot);
}

void PrivateStoreWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    GameFrameWork* pkGame = Game();
    if (!pkGame) {
        return;
    }
    PrivateStore& kStore = pkGame->GetPrivateStore();
    // Setup means an own store that is not open; a press on a slot may change its price just then.
    const bool bSetUp = IsOwnMode() && !m_bOpen;
    // For the price commands the data is a pointer to a signed 64-bit amount, for the others a
    // plain number. The read is therefore wrapped in a function and called just by the price
    // cases; calling it for a count of 5 would read from address 5. Null, zero and negative
    // amounts give 0.
    const auto amount = [data]() -> std::uint64_t {
        const auto* pAmount = reinterpret_cast<const std::int64_t*>(data);
        return pAmount && *pAmount > 0 ? static_cast<std::uint64_t>(*pAmount) : 0;
    };
    switch (iId) {
    case CMD_BUY_COUNT:
        // The mode is tested again because the store may have changed while the dialog was open.
        // The range 1 to 65535 keeps the cast to 16 bits from cutting the count.
        if (data > 0 && data <= 0xFFFF && kStore.GetMode() == PrivateStore::BrowseSell && m_iSelected >= 0) {
            pkGame->SendPrivateStore13(pkGame->GetViewedStore(), static_cast<std::uint8_t>(m_iSelected),
                                       static_cast<std::uint16_t>(data));
        }
        break;
    case CMD_WANTED_COUNT: {
        if (m_iSelected < 0 || kStore.GetMode() != PrivateStore::OwnBuy) {
            break;
        }
        // Zero, a negative value or more than 65535 counts as giving up, and the dropped item
        // leaves the store again.
        if (data <= 0 || data > 0xFFFF) {
            EmptySelectedSlot();
            break;
        }
        const std::size_t uiSlot = static_cast<std::size_t>(m_iSelected);
        const PrivateStore::Slot kSlot = kStore.GetSlot(uiSlot);
        if (kSlot.m_spItem) {
            // The count is stored before the price is asked, because TakeBuyPrice multiplies the
            // price by the stored quantity.
            kStore.SetOwnSlot(uiSlot, kSlot.m_spItem, kSlot.m_ucBagSlot, kSlot.m_ulPrice,
                              static_cast<std::uint16_t>(data));
            DrawSlot(uiSlot);
            AskPrice(CMD_BUY_PRICE, CMD_BUY_PRICE_CANCEL, kBuyPriceCaption, kBuyPriceMessage);
        }
        break;
    }
    case CMD_SLOT:
        if (bSetUp && data >= 0 && static_cast<std::size_t>(data) < kSlotCount) {
            m_iSelected = static_cast<std::int32_t>(data);
            AskPrice(CMD_SELL_PRICE, CMD_SELL_PRICE_CANCEL, kSellPriceCaption, kSellPriceMessage);
        }
        break;
    case CMD_SLOT_RIGHT:
        // Negative data is stopped here, before the cast; RightClickSlot tests the upper end
        // itself.
        if (data >= 0) {
            RightClickSlot(static_cast<std::size_t>(data));
        }
        break;
    case CMD_MAIN:
        PressMain();
        break;
    case CMD_CANCEL:
    case CMD_CLOSE:
        // Both buttons post the close event to the window itself, and the cleanup is left to
        // OnClose.
        PostEvent(this, EVENT_CLOSE, 0, 0);
        break;
    case CMD_SELL_PRICE:
        if (m_iSelected >= 0) {
            const std::size_t uiSlot = static_cast<std::size_t>(m_iSelected);
            const PrivateStore::Slot kSlot = kStore.GetSlot(uiSlot);
            // The slot may have been emptied while the dialog was open; then the price is dropped.
            if (kSlot.m_spItem) {
                kStore.SetOwnSlot(uiSlot, kSlot.m_spItem, kSlot.m_ucBagSlot, amount(), kSlot.m_usQuantity);
                DrawSlot(uiSlot);
            }
        }
        break;
    case CMD_SELL_PRICE_CANCEL:
    case CMD_BUY_PRICE_CANCEL:
        // Cancelling takes the goods out of the store, even when the dialog was opened by pressing
        // a slot that already had a price.
        EmptySelectedSlot();
        break;
    case CMD_BUY_PRICE:
        TakeBuyPrice(amount());
        break;
    default:
        // CMD_HELP: the play guide's "PrivateStore" page waits for the play guide window.
        break;
    }
}

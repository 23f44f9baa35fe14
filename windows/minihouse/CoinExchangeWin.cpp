/*
 * Turns a typed amount into an exchange request and shows beforehand what it brings. While the
 * edit box has the focus, Update parses its text on every frame for the preview and the change
 * button; an edit notice then stores the amount in the box, where Exchange reads it. SelectTab
 * switches the direction, which decides the captions, the balance, the preview and the command
 * sent, and it resets the amount. Exchange sends nothing unless an MHDiceGameTask exists.
 */
#include "windows/minihouse/CoinExchangeWin.h"

#include "app/NetMgr.h"
#include "data/AccountCharData.h"
#include "data/Money.h"
#include "data/TextData.h"
#include "game/GambleHouseMessages.h"
#include "game/GameFrameWork.h"
#include "game/MHDiceGameTask.h"
#include "ui/ColumnBut.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/MsgBox.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/minihouse/CoinEditWin.h"
#include "windows/minihouse/GambleMoney.h"

#include <cinttypes>
#include <cstdio>

namespace {

constexpr std::uint32_t kExchangeFrameTexture = 4;
constexpr std::uint32_t kExchangeThemeTexture = 19;
constexpr std::int32_t kExchangePlayGuideStep = 196;
constexpr std::uint32_t kNpcMenuDepartment = 8;
constexpr std::uint32_t kNpcMenuCloseCommand = 11;
// TextData2.
constexpr std::uint32_t kExchangeTitle = 0x2c497e6e;
constexpr std::uint32_t kExchangeCoinTabCaption = 0x1d383984;
constexpr std::uint32_t kExchangeMoneyTabCaption = 0x70d0e1c9;
constexpr std::uint32_t kExchangeCoinText01 = 0xc2bd3c17;
constexpr std::uint32_t kExchangeText02 = 0x204f376c;
constexpr std::uint32_t kExchangeCoinText03 = 0x40603b82;
constexpr std::uint32_t kExchangeCoinText06 = 0xcb54363b;
constexpr std::uint32_t kExchangeMoneyText01 = 0x3544492b;
constexpr std::uint32_t kExchangeMoneyText03 = 0x828d8f7b;
constexpr std::uint32_t kExchangeMoneyText06 = 0x2c2a4a36;
// TextData.
constexpr std::uint32_t kExchangeChangeCaption = 0xa7f8ece9;
const NiColorA kExchangeWhite(1.0f, 1.0f, 1.0f, 1.0f);

const char* ExchangeText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    // A missing text becomes an empty string, so callers can pass the result on without a test.
    return pcText ? pcText : "";
}

RkWinAbbreviateText* ExchangeAbbrev(UIUtil& kBuilder, const char* pcNode, const char* pcText) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(kBuilder.GetLayout(), pcNode, x, y, w, h)) {
        return nullptr;
    }
    RkWinAbbreviateText* pkText =
        kBuilder.CreateAbbrevText(x, y, w, h, pcText, kBuilder.GetParent(), 0, kExchangeWhite, 5, 0, false);
    if (pkText) {
        pkText->Enable(false);
    }
    return pkText;
}

ColumnBut* ExchangeTab(UIUtil& kBuilder, const char* pcOff, const char* pcOn, std::int32_t iId, std::uint32_t uiCaption) {
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spData = CreateSprDataFromLayout(kBuilder.GetLayout(), pcOff, x, y);
    // Off and on are two frames of one sprite, so the tab is not made unless both nodes can be
    // read.
    if (!spData || !spData->AddFrame(kBuilder.GetLayout(), pcOn)) {
        return nullptr;
    }
    std::int32_t ox = 0, oy = 0;
    kBuilder.GetOrigin(ox, oy);
    // Layout coordinates less the builder's origin give the place inside the window.
    ColumnBut* pkTab = ColumnBut::New(x - ox, y - oy, spData, kBuilder.GetParent(), iId, iId);
    if (pkTab) {
        if (RkWinText* pkCaption = RkWinText::New(0, 1, static_cast<std::uint32_t>(pkTab->GetWidth()),
                                                  static_cast<std::uint32_t>(pkTab->GetHeight()), GetFontByIndex(7),
                                                  pkTab, nullptr, 0)) {
            pkCaption->SetAlign(5);
            pkCaption->SetColor(kExchangeWhite);
            pkCaption->SetText(ExchangeText2(uiCaption));
            pkCaption->Enable(false);
        }
    }
    return pkTab;
}

void SetTabOn(ColumnBut* pkTab, bool bOn) {
    if (pkTab) {
        pkTab->SetSelected(bOn);
        // The selected flag and the drawn state are separate, so both are set together here.
        pkTab->SetState(bOn ? ColumnBut::STATE_SELECTED : 0);
    }
}

void SetGrouped(RkWinAbbreviateText* pkText, std::int64_t value) {
    if (pkText) {
        char acText[64];
        FormatMoneyGrouped(value, acText, sizeof(acText));
        pkText->SetText(acText);
    }
}

} // namespace

CoinExchangeWin::~CoinExchangeWin() = default;

CoinExchangeWin* CoinExchangeWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<CoinExchangeWin>(pkOwner);
}

bool CoinExchangeWin::Create(IDirectMessenger* pkOwner) {
    NiSourceTexture* pkFrameTexture = GetInterfaceTexture(kExchangeFrameTexture);
    NiNodePtr spLayout;
    if (!pkFrameTexture || !LoadLayout(kLayoutFile, spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    // The frame's corner (fx, fy) is needed below as the origin that turns layout positions into
    // window positions.
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "CoinExchangeWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateSpr("Theme", GetInterfaceTexture(kExchangeThemeTexture));
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel01", nullptr)) {
        pkPanel->Enable(false);
    }
    if (RkWinText* pkTitle = kBuilder.CreateTextAtNode("WinTitle", ExchangeText2(kExchangeTitle), kExchangeWhite, 5)) {
        pkTitle->SetFont(GetFontByIndex(7));
    }
    m_pkCoinTab = ExchangeTab(kBuilder, "CoinChangeOff", "CoinChangeOn", CMD_COIN_TAB, kExchangeCoinTabCaption);
    m_pkMoneyTab = ExchangeTab(kBuilder, "MoneyChangeOff", "MoneyChangeOn", CMD_MONEY_TAB, kExchangeMoneyTabCaption);
    m_pkText01 = kBuilder.CreateTextAtNode("Text01", ExchangeText2(kExchangeCoinText01), kExchangeWhite, 5);
    kBuilder.CreateTextAtNode("Text02", ExchangeText2(kExchangeText02), kExchangeWhite, 5);
    m_pkText03 = kBuilder.CreateTextAtNode("Text03", ExchangeText2(kExchangeCoinText03), kExchangeWhite, 5);
    kBuilder.CreateTextAtNode("TextCoin01", "Coin", kExchangeWhite, 5);
    kBuilder.CreateTextAtNode("TextCoin02", "Coin", kExchangeWhite, 5);
    // Placeholder digits; they stay until a balance is written over them.
    m_pkBalance = ExchangeAbbrev(kBuilder, "Text04", "000,000,000,000");
    m_pkText06 = kBuilder.CreateTextAtNode("Text06", ExchangeText2(kExchangeCoinText06), kExchangeWhite, 5);
    if (m_pkText06) {
        m_pkText06->SetFont(GetFontByIndex(7));
    }
    m_pkChange =
        kBuilder.CreateBut(CMD_CHANGE, "ChangeBtnNor", "ChangeBtnClick", "ChangeBtnOver", "ChangeBtnOff", nullptr);
    const char* pcChange = TextData::GetText(kExchangeChangeCaption);
    kBuilder.CreateCaption(m_pkChange, pcChange ? pcChange : "", kExchangeWhite, 5);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    // The order is copper, silver, gold, gem, and Preview fills the texts by the same index.
    const char* const apcMoney[] = {"CopperInput", "SilverInput", "GoldInput", "GemInput"};
    for (std::size_t i = 0; i < m_apkMoney.size(); ++i) {
        m_apkMoney[i] = ExchangeAbbrev(kBuilder, apcMoney[i], "0");
    }
    std::int32_t x = 0, y = 0;
    // From here w and h hold the box's size, no longer the frame's.
    if (GetLayoutNodeRect(spLayout, "Text05", x, y, w, h)) {
        kBuilder.CreateSpr("Text05", nullptr);
        // The edit box starts 2 to the right and 4 below the corner of its background sprite.
        m_pkEdit = CoinEditWin::New(x - fx + 2, y - fy + 4, w, h, this);
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    // Comes last, because it writes to the tabs, texts, edit box and button made above.
    SelectCoinTab();
    return true;
}

void CoinExchangeWin::EnableChange(bool bEnable) {
    m_bChangeEnabled = bEnable;
    if (m_pkChange) {
        m_pkChange->Enable(bEnable);
    }
}

void CoinExchangeWin::OnOpen() {
    RkWinFrame::OnOpen();
    // Set before the box takes the focus, since OnEditNotify ignores notices while this is false.
    m_bEditing = true;
    if (m_pkEdit) {
        m_pkEdit->TakeFocus();
    }
    m_lAmount = 0;
    if (m_pkEdit) {
        // TakeFocus has just put the value of the last opening into the box; setting 0 and showing
        // it empties the box again.
        m_pkEdit->SetValue(0);
        m_pkEdit->ShowValue();
    }
    if (MHDiceGameTask::Find()) {
        const AccountCharData& kAccount = AccountCharData::Instance();
        SetGrouped(m_pkBalance, static_cast<std::int64_t>(m_bCoinTab ? kAccount.GetGBCoin() : kAccount.GetCoin()));
    }
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        pkGame->ShowPlayGuideStep(kExchangePlayGuideStep);
    }
}

void CoinExchangeWin::OnClose() {
    // The NPC's menu that opened the exchange is closed too.
    NetMgr::Instance().SendToZone(kNpcMenuDepartment, kNpcMenuCloseCommand, nullptr, 0);
    // Cleared before DropFocus, so that a notice raised by losing the focus is ignored and cannot
    // fill the preview again.
    m_bEditing = false;
    if (m_pkEdit && m_pkEdit->HasFocus()) {
        m_pkEdit->DropFocus(true);
    }
    EnableChange(false);
    for (RkWinAbbreviateText* pkText : m_apkMoney) {
        if (pkText) {
            pkText->SetText("");
        }
    }
    RkWinFrame::OnClose();
}

void CoinExchangeWin::OnEditNotify(std::int32_t, std::intptr_t) {
    if (!m_bEditing) {
        return;
    }
    TakeTypedAmount();
    // Uses the stored amount, because TakeTypedAmount has already emptied the digits in the box.
    Preview(m_lAmount);
    EnableChange(m_lAmount > 0);
}

void CoinExchangeWin::TakeTypedAmount() {
    if (!m_pkEdit) {
        return;
    }
    // The text has to be read before ShowValue clears it.
    m_lAmount = CoinEditWin::ParseAmount(m_pkEdit->GetText());
    m_pkEdit->SetValue(m_lAmount);
    m_pkEdit->ShowValue();
}

void CoinExchangeWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // Without the focus the digits are empty and the amount lives in the box's value; parsing then
    // would set the preview back to 0 and disable the button.
    if (m_pkEdit && m_pkEdit->HasFocus()) {
        const std::int64_t typed = CoinEditWin::ParseAmount(m_pkEdit->GetText());
        Preview(typed);
        EnableChange(typed != 0);
    }
}

void CoinExchangeWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_MONEY_TAB:
        SelectMoneyTab();
        return;
    case CMD_COIN_TAB:
        SelectCoinTab();
        return;
    case CMD_CLOSE:
        PostEvent(this, EVENT_CLOSE, 0, 0);
        return;
    case CMD_CHANGE:
        Exchange();
        return;
    default:
        return;
    }
}

void CoinExchangeWin::SelectTab(bool bCoinTab) {
    m_bCoinTab = bCoinTab;
    SetTabOn(m_pkCoinTab, bCoinTab);
    SetTabOn(m_pkMoneyTab, !bCoinTab);
    if (m_pkText01) {
        m_pkText01->SetText(ExchangeText2(bCoinTab ? kExchangeCoinText01 : kExchangeMoneyText01));
    }
    if (m_pkText03) {
        m_pkText03->SetText(ExchangeText2(bCoinTab ? kExchangeCoinText03 : kExchangeMoneyText03));
    }
    if (m_pkText06) {
        m_pkText06->SetText(ExchangeText2(bCoinTab ? kExchangeCoinText06 : kExchangeMoneyText06));
    }
    for (RkWinAbbreviateText* pkText : m_apkMoney) {
        if (pkText) {
            pkText->SetText("");
        }
    }
    if (m_pkEdit) {
        // An amount typed for one direction is not carried over to the other, so the value, the
        // preview texts and the button all start again.
        m_pkEdit->SetValue(0);
        m_pkEdit->ShowValue();
    }
    EnableChange(false);
    if (MHDiceGameTask::Find()) {
        const AccountCharData& kAccount = AccountCharData::Instance();
        SetGrouped(m_pkBalance, static_cast<std::int64_t>(bCoinTab ? kAccount.GetGBCoin() : kAccount.GetCoin()));
    }
}

void CoinExchangeWin::SelectCoinTab() {
    SelectTab(true);
}

void CoinExchangeWin::SelectMoneyTab() {
    SelectTab(false);
}

void CoinExchangeWin::ShowGambleCoins(std::int64_t value) {
    SetGrouped(m_pkBalance, value);
}

void CoinExchangeWin::Preview(std::int64_t amount) {
    CoinExchangeRate kRate;
    if (!ReadCoinExchangeRate(kRate)) {
        // Without a rate the money texts keep what they showed before.
        return;
    }
    // A negative amount counts as 0; cast straight to unsigned it would be enormous.
    const std::uint64_t shown = PreviewExchange(kRate, amount > 0 ? static_cast<std::uint64_t>(amount) : 0, m_bCoinTab);
    // One total is split into its four units, in the index order of m_apkMoney.
    const std::uint64_t aulParts[4] = {GetMoneyCopper(shown), GetMoneySilver(shown), GetMoneyGold(shown),
                                       GetMoneyGem(shown)};
    for (std::size_t i = 0; i < m_apkMoney.size(); ++i) {
        if (m_apkMoney[i]) {
            char acText[32];
            std::snprintf(acText, sizeof(acText), "%" PRIu64, aulParts[i]);
            m_apkMoney[i]->SetText(acText);
        }
    }
}

void CoinExchangeWin::Exchange() {
    // If the player presses the button while still typing, the box's value is older than its text,
    // so the text is taken first.
    if (m_pkEdit && m_pkEdit->HasFocus()) {
        TakeTypedAmount();
    }
    const std::int64_t value = m_pkEdit ? m_pkEdit->GetValue() : 0;
    // A missing edit box ends here too, as its value counts as 0.
    if (value == 0) {
        const char* pcText = TextData::GetText(kNoAmountText);
        ShowMsgBoxModal(1, pcText ? pcText : "");
        return;
    }
    if (!MHDiceGameTask::Find()) {
        return;
    }
    std::uint8_t aucBody[8];
    for (std::size_t i = 0; i < sizeof(aucBody); ++i) {
        // The amount goes out as eight bytes, lowest first: 1000 (0x3E8) becomes E8 03 followed by
        // six zero bytes.
        aucBody[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
    }
    // The body is the same for both tabs; the command number alone tells the direction.
    SendGambleRequest(m_bCoinTab ? kCoinExchangeCommand : kMoneyExchangeCommand, aucBody, sizeof(aucBody));
    PostEvent(this, EVENT_CLOSE, 0, 0);
}

/*
 * Runs the player trade window: two sets of item slots, the money each side offers, and the lock
 * and confirm steps. The framework's trade slots hold the shared state, and Update copies it into
 * the icons and partner marks and arms the trade button while both sides are locked. Own items are
 * offered by drops that pass TradeRefusal, and typed money is cut to what the player owns and sent
 * after a short pause. The lock command sends pending money first, then the lock request, and
 * freezes the boxes; Unlock and OnClose make them usable again.
 */
#include "windows/items/UserTradeWin.h"

#include "app/GameFrameClock.h"
#include "data/AccountCharData.h"
#include "data/Item.h"
#include "data/ItemAuthority.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/ItemLocation.h"
#include "data/Money.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/DialogLayout.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/items/ItemInfoWin.h"
#include "windows/items/UserTradeInvWin.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr std::uint32_t kTradeTexture = 4;
constexpr int kTradeTitleAlign = 1;
constexpr int kTradeCentreAlign = 5;
constexpr int kTradeTextFont = 0;
constexpr int kTradeMoneyFont = 2;
const NiColorA kTradeWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kTradeYellow(1.0f, 1.0f, 0.0f, 1.0f);

// Gem, gold, silver, copper: the order of the window's four money fields.
constexpr const char* kTradeOwnMoneyButs[4] = {"MyGemBtn", "MyGoldBtn", "MySilverBtn", "MyCopperBtn"};
constexpr const char* kTradeOwnMoneyBoxes[4] = {"MyGemInput", "MyGoldInput", "MySilverInput", "MyCopperInput"};
constexpr const char* kTradeOtherMoneyButs[4] = {"OtherGemBtn", "OtherGoldBtn", "OtherSilverBtn", "OtherCopperBtn"};
constexpr const char* kTradeOtherMoneyTexts[4] = {"OtherGemInput", "OtherGoldInput", "OtherSilverInput",
                                                  "OtherCopperInput"};

// An unknown text id gives an empty string, so the result can go straight to SetText or a system
// message.
const char* TradeText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

RkWinText* TradeNewText(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, NiNode* pkParent, int iFont,
                        const char* pcText, int iAlign, const NiColorA& kColor) {
    // Width and height are raised to at least 1 before the cast, because a negative size would
    // turn into a huge unsigned one.
    RkWinText* pkText = RkWinText::New(x, y, static_cast<std::uint32_t>(std::max(w, 1)),
                                       static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(iFont), pkParent,
                                       nullptr, 0);
    if (pkText) {
        pkText->SetAlign(iAlign);
        pkText->SetColor(kColor);
        pkText->SetText(pcText);
        pkText->Enable(false);
    }
    return pkText;
}

// A label over the whole button, centred, disabled for input.
void TradeLabelButton(RkWinBut* pkBut, const char* pcText) {
    if (pkBut) {
        TradeNewText(0, 0, pkBut->GetWidth(), pkBut->GetHeight(), pkBut, kTradeTextFont, pcText, kTradeCentreAlign,
                     kTradeWhite);
    }
}

// A sprite of two frames: the node's look (frame 0) and the second node's (frame 1).
RkWinSpr* TradeTwoFrameSprite(NiNode* pkLayout, const char* pcNode, const char* pcSecond, std::int32_t fx,
                              std::int32_t fy, NiSourceTexture* pkTexture, RkWin* pkParent) {
    std::int32_t x = 0, y = 0;
    // The call also fills x and y with the node's place in the layout; subtracting the frame's
    // origin below makes it relative to the window.
    RkSprDataPtr spData = CreateSprDataFromLayout(pkLayout, pcNode, x, y, pkTexture);
    if (!spData) {
        return nullptr;
    }
    // Both looks share one sprite at the first node's place, so a state change is only a SetFrame
    // call and the second node's position does not matter.
    spData->AddFrame(pkLayout, pcSecond);
    RkWinSpr* pkSpr = RkWinSpr::New(x - fx, y - fy, spData, pkParent, nullptr, 0);
    if (pkSpr) {
        pkSpr->SetFrame(0);
        pkSpr->Enable(false);
    }
    return pkSpr;
}

void TradeEnable(RkWin* pkWin, bool bOn) {
    if (pkWin) {
        pkWin->Enable(bOn);
    }
}

std::uint64_t TradeReadField(EditWin* pkBox) {
    const char* pcText = pkBox ? pkBox->GetText() : nullptr;
    // An empty or missing box counts as 0. Base 10 is given outright, so a typed 010 is ten and
    // not an octal eight.
    return pcText && *pcText ? std::strtoull(pcText, nullptr, 10) : 0;
}

// Whether the item may be offered: its belong-type rights, its binding and its term.
std::uint32_t TradeRefusal(Item& kItem) {
    // The result is the id of the message to show, or 0 when the item may be offered. The checks
    // run from rights to binding to term, so an item that fails several of them reports the first.
    const ItemAuthority& kAuthority = ItemAuthority::Instance();
    const std::uint32_t uiKind = kItem.GetInfo().GetAuthorityKind();
    const std::uint32_t uiBelong = Item::GetBelongState(&kItem);
    // An item kind with its own authority entry must pass all three of its tests. A kind without
    // one falls back to the general table, where the cell for moving from bag to bag decides.
    if (kAuthority.GetEntry(uiKind)) {
        if (kAuthority.GetAuthorityValue(uiKind) != 1 || !kAuthority.IsByte8Clear(uiKind, uiBelong != 0) ||
            !kAuthority.IsByte6Clear(uiKind)) {
            return UserTradeWin::kNoTradeRightText;
        }
    } else if (kAuthority.GetFirstTableCell(ItemLocation::kBag, ItemLocation::kBag) == 0) {
        return UserTradeWin::kNoMoveText;
    }
    // Belong state 1 bars the trade whatever the authority data allowed above.
    if (uiBelong == 1) {
        return UserTradeWin::kNoTradeRightText;
    }
    const std::optional<std::uint32_t> oTerm = kItem.ReadExpiryTime();
    // Only the low byte of the expiry word is looked at. Both 0 and 0xFF count as no term, so a
    // low byte of 0x18 refuses the item while 0xFF lets it through.
    const std::uint32_t uiYear = oTerm ? (*oTerm & 0xFF) : 0;
    if (uiYear != 0 && uiYear != 0xFF) {
        return UserTradeWin::kTermItemText;
    }
    return 0;
}

} // namespace

UserTradeWin::~UserTradeWin() {
    // The drag record dies with the window, so the manager must not go on pointing at it.
    if (RkWinMgr::ms_pkDrag == &m_kDrag) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
}

UserTradeWin* UserTradeWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<UserTradeWin>(pkOwner);
}

bool UserTradeWin::Create(IDirectMessenger* pkOwner) {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kTradeTexture);
    NiNodePtr spLayout;
    if (!LoadLayout("Game\\UserTrade.nif", spLayout)) {
        return false;
    }
    // The places first: building the frame moves its node's quads.
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    std::int32_t tx = 0, ty = 0, tw = 0, th = 0;
    std::int32_t mx = 0, my = 0, mw = 0, mh = 0;
    std::int32_t ox = 0, oy = 0, ow = 0, oh = 0;
    // Frame, title and own name are required. The other nodes are optional: each has a flag saying
    // whether its place was found, and its control is skipped and left null otherwise.
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h) || !GetLayoutNodeRect(spLayout, "WinTitle", tx, ty, tw, th) ||
        !GetLayoutNodeRect(spLayout, "MyName", mx, my, mw, mh)) {
        return false;
    }
    const bool bOtherName = GetLayoutNodeRect(spLayout, "OtherName", ox, oy, ow, oh);
    std::array<std::array<std::int32_t, 2>, kSlotCount> aiOther{};
    std::array<std::array<std::int32_t, 2>, kSlotCount> aiOwn{};
    std::array<bool, kSlotCount> abOther{};
    std::array<bool, kSlotCount> abOwn{};
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        // The longest name, OtherSlot and three digits, takes 12 characters and the terminator,
        // which fits the 20 bytes.
        char acNode[20];
        std::snprintf(acNode, sizeof(acNode), "OtherSlot%03zu", i);
        // Only the corner is kept for a slot; w and h merely receive the size and are overwritten
        // by the next call.
        abOther[i] = GetLayoutNodeRect(spLayout, acNode, aiOther[i][0], aiOther[i][1], w, h);
        std::snprintf(acNode, sizeof(acNode), "MySlot%03zu", i);
        abOwn[i] = GetLayoutNodeRect(spLayout, acNode, aiOwn[i][0], aiOwn[i][1], w, h);
    }
    std::array<std::array<std::int32_t, 4>, 4> aiBoxes{};
    std::array<bool, 4> abBoxes{};
    std::array<std::array<std::int32_t, 4>, 4> aiOtherTexts{};
    std::array<bool, 4> abOtherTexts{};
    for (std::size_t i = 0; i < 4; ++i) {
        auto& b = aiBoxes[i];
        abBoxes[i] = GetLayoutNodeRect(spLayout, kTradeOwnMoneyBoxes[i], b[0], b[1], b[2], b[3]);
        auto& t = aiOtherTexts[i];
        abOtherTexts[i] = GetLayoutNodeRect(spLayout, kTradeOtherMoneyTexts[i], t[0], t[1], t[2], t[3]);
    }
    if (!CreateFrameFromLayout(spLayout, "Frame", pkOwner, "UserTradeWin", pkTexture)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // From here on positions are relative to the frame, whose layout corner was read before it was
    // built.
    kBuilder.SetOrigin(fx, fy);
    AddDialogTheme(spLayout, this);
    m_pkCloseBut = kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, pkTexture);
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, pkTexture);
    TradeEnable(kBuilder.CreateSpr("Panel01", pkTexture), false);
    kBuilder.CreateSpr("Panel02", pkTexture);
    TradeNewText(tx - fx, ty - fy + 1, tw, th, this, kTradeTextFont, TradeText(kTitleText), kTradeTitleAlign,
                 kTradeYellow);

    RkWin* pkInfo = ItemInfoWin::GetInstance();
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        char acNode[20];
        if (abOther[i]) {
            std::snprintf(acNode, sizeof(acNode), "OtherSlot%03zu", i);
            kBuilder.CreateSpr(acNode, pkTexture);
            // The icon sits one pixel inside its slot picture: with the frame at x 100 and the
            // node at 140 it is placed at 41. Partner icons get a tooltip but no command ids, so
            // they do not start a drag through OnCommand.
            m_apPartnerSlots[i] = UserTradeInvWin::New(aiOther[i][0] - fx + 1, aiOther[i][1] - fy + 1,
                                                       static_cast<std::int32_t>(i), UserTradeInvWin::kPartnerSide,
                                                       this);
            if (m_apPartnerSlots[i]) {
                m_apPartnerSlots[i]->SetTooltipWin(pkInfo);
            }
        }
        if (abOwn[i]) {
            std::snprintf(acNode, sizeof(acNode), "MySlot%03zu", i);
            kBuilder.CreateSpr(acNode, pkTexture);
            UserTradeInvWin* pkSlot = UserTradeInvWin::New(aiOwn[i][0] - fx + 1, aiOwn[i][1] - fy + 1,
                                                           static_cast<std::int32_t>(i), UserTradeInvWin::kOwnSide,
                                                           this);
            if (pkSlot) {
                pkSlot->SetCommandId(CMD_SLOT);
                // The slot index travels as the command data, and OnCommand hands it to
                // StartSlotDrag.
                pkSlot->SetCommandData(static_cast<std::intptr_t>(i));
                pkSlot->SetRightCommandId(CMD_SLOT_RIGHT);
                pkSlot->SetRightCommandData(static_cast<std::intptr_t>(i));
                pkSlot->SetTooltipWin(pkInfo);
            }
            m_apOwnSlots[i] = pkSlot;
        }
    }
    if (bOtherName) {
        m_pkPartnerName = TradeNewText(ox - fx, oy - fy, ow, oh, this, kTradeTextFont, "", kTradeCentreAlign,
                                       kTradeWhite);
    }
    m_pkOwnName = TradeNewText(mx - fx, my - fy, mw, mh, this, kTradeTextFont, "", kTradeCentreAlign, kTradeWhite);
    kBuilder.CreateSpr("IconSlot", pkTexture);
    TradeEnable(kBuilder.CreateSpr("Object01", pkTexture), false);

    m_pkPartnerLock = TradeTwoFrameSprite(spLayout, "OtherLockNor", "OtherLockLock", fx, fy, pkTexture, this);
    // The frames run the other way round from the lock mark's: frame 0 is the confirmed look and
    // frame 1 the waiting one, which Update has to respect.
    m_pkPartnerConfirm = TradeTwoFrameSprite(spLayout, "OtherOKNor", "OtherOKOff", fx, fy, pkTexture, this);
    if (m_pkPartnerConfirm) {
        TradeNewText(0, 0, m_pkPartnerConfirm->GetWidth(), m_pkPartnerConfirm->GetHeight(), m_pkPartnerConfirm,
                     kTradeTextFont, TradeText(kTradeLabelText), kTradeCentreAlign, kTradeWhite);
    }
    m_pkLockBut = kBuilder.CreateBut(CMD_LOCK, "MyLockNor", "MyLockOver", "MyLockClick", "MyLockLock", pkTexture);
    m_pkTradeBut = kBuilder.CreateBut(CMD_TRADE, "MyOKNor", "MyOKClick", "MyOKClick", "MyOKOff", pkTexture);
    // The button starts disabled and is enabled by Update once both sides are locked.
    TradeEnable(m_pkTradeBut, false);
    TradeLabelButton(m_pkTradeBut, TradeText(kTradeLabelText));
    m_pkCancelBut = kBuilder.CreateBut(CMD_CANCEL, "MyCancelNor", "MyCancelClick", "MyCancelClick", "MyCancelOff",
                                       pkTexture);
    TradeLabelButton(m_pkCancelBut, TradeText(kCancelLabelText));

    for (std::size_t i = 0; i < 4; ++i) {
        m_apMoneyButs[i] = kBuilder.CreateBut(CMD_MONEY, kTradeOwnMoneyButs[i], nullptr, nullptr, nullptr, pkTexture);
        if (abBoxes[i]) {
            const auto& b = aiBoxes[i];
            // The box is moved two pixels in from its node and holds at most kMoneyChars
            // characters. ReadMoneyBoxes treats a box that could not be made as 0.
            m_apMoneyBoxes[i] = EditWin::New(b[0] - fx + 2, b[1] - fy + 2, b[2], b[3], this, EditWin::STYLE_NUMBER,
                                             kMoneyChars, 0, false, kTradeTextFont, true);
        }
        m_apPartnerMoneyButs[i] =
            kBuilder.CreateBut(CMD_MONEY, kTradeOtherMoneyButs[i], nullptr, nullptr, nullptr, pkTexture);
        if (abOtherTexts[i]) {
            const auto& t = aiOtherTexts[i];
            RkWinAbbreviateText* pkText = RkWinAbbreviateText::New(
                t[0] - fx, t[1] - fy, static_cast<std::uint32_t>(std::max(t[2], 1)),
                static_cast<std::uint32_t>(std::max(t[3], 1)), GetFontByIndex(kTradeMoneyFont), this, nullptr, 0, 0,
                false, nullptr, RkWinAbbreviateText::kDefaultWidthReserve);
            if (pkText) {
                pkText->SetAlign(kTradeCentreAlign);
                pkText->SetColor(kTradeWhite);
                // An amount of nothing is shown as 0 and not as a blank, the same text OnClose
                // puts back.
                pkText->SetText("0");
                pkText->Enable(false);
            }
            m_apPartnerMoney[i] = pkText;
        }
    }
    // The drag record refers to members of this window; StartSlotDrag only has to fill the
    // contents and publish the record.
    m_kDrag.m_pkSource = this;
    m_kDrag.m_pkContents = &m_kDragContents;
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

GameFrameWork* UserTradeWin::Game() const {
    // Null when the owner is not the game framework; each caller tests for it and then does
    // nothing.
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

// Without a framework this reports unlocked, so callers that go on to use the framework must test
// it separately.
bool UserTradeWin::OwnLocked() const {
    const GameFrameWork* pkGame = Game();
    return pkGame && pkGame->GetTradeSlots().m_ucOwnLocked != 0;
}

void UserTradeWin::SetNames(const char* pcOwn, const char* pcPartner) {
    if (m_pkOwnName) {
        m_pkOwnName->SetText(pcOwn ? pcOwn : "");
    }
    if (m_pkPartnerName) {
        m_pkPartnerName->SetText(pcPartner ? pcPartner : "");
    }
}

void UserTradeWin::SetPartnerMoney(std::uint64_t ulMoney) {
    // The parts are listed from gem to copper to match the order of the partner's text fields.
    const std::uint64_t aulParts[4] = {GetMoneyGem(ulMoney), GetMoneyGold(ulMoney), GetMoneySilver(ulMoney),
                                       GetMoneyCopper(ulMoney)};
    for (std::size_t i = 0; i < 4; ++i) {
        if (m_apPartnerMoney[i]) {
            m_apPartnerMoney[i]->SetText(std::to_string(aulParts[i]).c_str());
        }
    }
}

void UserTradeWin::SetMoneyBoxesFocusable(bool bFocusable) {
    for (EditWin* pkBox : m_apMoneyBoxes) {
        if (pkBox) {
            pkBox->SetFocusable(bFocusable);
        }
    }
}

void UserTradeWin::RefreshSlots() {
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        for (UserTradeInvWin* pkSlot : {m_apOwnSlots[i], m_apPartnerSlots[i]}) {
            if (pkSlot) {
                pkSlot->ShowTradeItem();
            }
        }
    }
}

// Undoes what the lock command did to the controls. The lock flags in the trade slots are not
// touched: if they still show both sides locked, the next Update arms the trade button again.
void UserTradeWin::Unlock() {
    TradeEnable(m_pkLockBut, true);
    TradeEnable(m_pkTradeBut, false);
    m_bTradeArmed = false;
    SetMoneyBoxesFocusable(true);
}

void UserTradeWin::Cancel() {
    if (GameFrameWork* pkGame = Game()) {
        pkGame->SendTradeCancelReq();
    }
    // The close is posted as an event and not carried out here, so the window is still open when
    // this method returns.
    PostEvent(this, EVENT_CLOSE, 0, 0);
}

// Works out what can be offered from the four typed fields, gem first. It has no side effects;
// ReadMoneyBoxes applies the result to the boxes.
TradeMoneyClamp UserTradeWin::ClampMoney(const std::array<std::uint64_t, 4>& aulTyped, std::uint64_t ulMoney) {
    TradeMoneyClamp kClamp;
    kClamp.m_aulFields = aulTyped;
    const std::array<std::uint64_t, 4> aulOwned = {GetMoneyGem(ulMoney), GetMoneyGold(ulMoney),
                                                   GetMoneySilver(ulMoney), GetMoneyCopper(ulMoney)};
    // A lower unit is cut only while all units above it are used up. With 2 gems, 5 gold, 30
    // silver and 10 copper owned, typing 2, 9, 0, 0 cuts the gold to 5 and stops at the silver.
    // Typing 1, 9, 0, 0 stops at the gems and leaves the 9 gold alone, since the unspent gem may
    // cover them.
    for (std::size_t i = 0; i < 4 && kClamp.m_aulFields[i] >= aulOwned[i]; ++i) {
        if (kClamp.m_aulFields[i] > aulOwned[i]) {
            kClamp.m_aulFields[i] = aulOwned[i];
            kClamp.m_abLowered[i] = true;
        }
    }
    const auto amount = [](const std::array<std::uint64_t, 4>& a) {
        // The fields run from gem to copper while MakeMoney takes copper first, hence the reversed
        // indices.
        return MakeMoney(a[3], a[2], a[1], a[0]);
    };
    // Three digits a box let a lower unit outgrow the one above it (999 gold is more than
    // a gem): an amount the player does not have is never offered.
    if (amount(kClamp.m_aulFields) > ulMoney) {
        for (std::size_t i = 0; i < 4; ++i) {
            // The flag here means changed, not just lowered. Owning exactly one gem and typing 999
            // gold turns the fields into 1, 0, 0, 0; the gem field went up, yet it must be flagged
            // too so that its box is rewritten.
            kClamp.m_abLowered[i] = kClamp.m_abLowered[i] || kClamp.m_aulFields[i] != aulOwned[i];
        }
        kClamp.m_aulFields = aulOwned;
    }
    kClamp.m_ulAmount = amount(kClamp.m_aulFields);
    return kClamp;
}

// More than a read: boxes over the limit are rewritten and the player is told. The new texts read
// back within the limit, so while the player's money stays the same the message is not repeated on
// the next update.
std::uint64_t UserTradeWin::ReadMoneyBoxes() {
    std::array<std::uint64_t, 4> aulTyped{};
    for (std::size_t i = 0; i < 4; ++i) {
        aulTyped[i] = TradeReadField(m_apMoneyBoxes[i]);
    }
    const TradeMoneyClamp kClamp = ClampMoney(aulTyped, AccountCharData::Instance().GetMoney());
    for (std::size_t i = 0; i < 4; ++i) {
        if (kClamp.m_abLowered[i] && m_apMoneyBoxes[i]) {
            const std::string kText = std::to_string(kClamp.m_aulFields[i]);
            // The copper box is the last typed into: its caret goes after the text.
            if (i == 3) {
                m_apMoneyBoxes[i]->SetTextAtEnd(kText.c_str());
            } else {
                m_apMoneyBoxes[i]->SetText(kText.c_str());
            }
        }
    }
    if (kClamp.AnyLowered()) {
        if (GameFrameWork* pkGame = Game()) {
            pkGame->ShowSystemMessage(TradeText(kMoneyLoweredText));
        }
    }
    return kClamp.m_ulAmount;
}

void UserTradeWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    GameFrameWork* pkGame = Game();
    // A hidden window or one without a framework skips everything below, so no money is sent from
    // it.
    if (!pkGame || !IsShown()) {
        return;
    }
    const GameTradeSlots& kTrade = pkGame->GetTradeSlots();
    if (m_pkPartnerLock) {
        m_pkPartnerLock->SetFrame(kTrade.m_ucPartnerLocked ? 1 : 0);
    }
    if (m_pkPartnerConfirm) {
        // Confirmed picks frame 0, the normal look, and unconfirmed picks frame 1.
        m_pkPartnerConfirm->SetFrame(kTrade.m_ucPartnerConfirmed ? 0 : 1);
    }
    const bool bBothLocked = kTrade.m_ucOwnLocked && kTrade.m_ucPartnerLocked;
    // The button is switched only when the state changes, not on each update. After a click on it
    // m_bTradeArmed stays true, so the disabled button is not enabled again and the trade is
    // confirmed once per locking.
    if (!m_bTradeArmed && bBothLocked) {
        TradeEnable(m_pkTradeBut, true);
        m_bTradeArmed = true;
    } else if (m_bTradeArmed && !bBothLocked) {
        // Either side unlocked: no confirming an offer that may still change.
        TradeEnable(m_pkTradeBut, false);
        m_bTradeArmed = false;
    }
    RefreshSlots();
    const std::uint64_t ulAmount = ReadMoneyBoxes();
    if (ulAmount != m_ulLastMoney) {
        m_ulLastMoney = ulAmount;
        m_bMoneyChanged = true;
        // Each change pushes the send time back, so a number typed quickly goes out as one
        // message: typing 1, 12 and 125 within the delay sends only 125. fTime has to be a running
        // clock for this, not the length of a frame.
        m_fMoneySendTime = fTime + kMoneySendDelay;
    }
    if (m_bMoneyChanged && fTime >= m_fMoneySendTime) {
        // Clearing the flag after sending keeps the same amount from being sent on each later
        // update.
        pkGame->SendTrade21(m_ulLastMoney);
        m_bMoneyChanged = false;
    }
}

void UserTradeWin::StartSlotDrag(std::size_t uiSlot) {
    GameFrameWork* pkGame = Game();
    // Once the own side is locked the offer is fixed, so its items can no longer be dragged out.
    if (!pkGame || uiSlot >= kSlotCount || OwnLocked()) {
        return;
    }
    Item* pkItem = pkGame->GetTradeSlots().GetOwn(uiSlot).m_spItem;
    if (!pkItem) {
        return;
    }
    // The contents are reset first, so no field of an earlier drag remains in this one.
    m_kDragContents = DropContents();
    m_kDragContents.m_iLocation = kDragKind;
    m_kDragContents.m_iSlot = static_cast<std::int32_t>(uiSlot);
    m_kDragContents.m_iKind = DropContents::KIND_ITEM;
    m_kDragContents.m_pkItem = pkItem;
    m_kDragContents.m_iCount = static_cast<std::int32_t>(pkItem->GetCount());
    // The drag starts when the manager's pointer is set, so this comes after the contents are
    // complete.
    RkWinMgr::ms_pkDrag = &m_kDrag;
}

bool UserTradeWin::DropOnTradeSlot(const DropContents& kDrop) {
    GameFrameWork* pkGame = Game();
    // The slot is the item's place in the bag, not in the trade. It is checked against the bag's
    // size here, before the cast to one byte for the message.
    if (!pkGame || OwnLocked() || kDrop.m_iSlot < 0 || kDrop.m_iSlot >= GameTradeSlots::kBagSlots) {
        return false;
    }
    if (kDrop.m_pkItem) {
        // A refusal is its own message id, so the nonzero result both stops the drop and picks the
        // text.
        if (const std::uint32_t uiRefusal = TradeRefusal(*kDrop.m_pkItem)) {
            pkGame->ShowSystemMessage(TradeText(uiRefusal));
            return false;
        }
    }
    // Only the bag slot is sent and no trade slot changes here; true means the request went out,
    // not that the item was accepted.
    pkGame->SendTrade13(static_cast<std::uint8_t>(kDrop.m_iSlot));
    return true;
}

void UserTradeWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    GameFrameWork* pkGame = Game();
    if (!pkGame) {
        return;
    }
    switch (iId) {
    case CMD_SLOT:
        // A negative index is stopped before the cast, which would make it a very large one.
        if (data >= 0) {
            StartSlotDrag(static_cast<std::size_t>(data));
        }
        break;
    case CMD_LOCK:
        // Money typed just before the lock goes first, so the lock covers it.
        if (m_bMoneyChanged) {
            // The boxes are read again because they may have changed since the last update, and
            // clearing the flag keeps Update from sending the amount a second time after the lock.
            m_ulLastMoney = ReadMoneyBoxes();
            pkGame->SendTrade21(m_ulLastMoney);
            m_bMoneyChanged = false;
        }
        pkGame->SendTradeLockReq();
        // The controls are frozen as soon as the request is sent, without waiting for a reply;
        // Unlock or OnClose frees them.
        TradeEnable(m_pkLockBut, false);
        SetMoneyBoxesFocusable(false);
        break;
    case CMD_TRADE:
        pkGame->SendTradeConfirmReq();
        // Disabling the button prevents a second confirmation. It comes back after Update has seen
        // a side unlock and both lock again.
        TradeEnable(m_pkTradeBut, false);
        break;
    case CMD_CANCEL:
    case CMD_CLOSE:
        // The close button ends the trade just as cancel does: the request goes out before the
        // window's close event is posted.
        pkGame->SendTradeCancelReq();
        PostEvent(this, EVENT_CLOSE, 0, 0);
        break;
    default:
        // CMD_HELP: the play guide's "UserTrade" page waits for the play guide window.
        break;
    }
}

void UserTradeWin::OnOpen() {
    RkWinFrame::OnOpen();
    // Each trade opens unarmed. A flag left at true would make Update take the button for enabled
    // and leave it dark when both sides lock.
    m_bTradeArmed = false;
    TradeEnable(m_pkTradeBut, false);
    if (GameFrameWork* pkGame = Game()) {
        pkGame->ShowPlayGuideStep(kPlayGuideStep);
    }
}

void UserTradeWin::OnClose() {
    for (EditWin* pkBox : m_apMoneyBoxes) {
        if (pkBox) {
            pkBox->SetText("");
            pkBox->DropFocus(true);
        }
    }
    for (RkWinText* pkText : m_apPartnerMoney) {
        if (pkText) {
            pkText->SetText("0");
        }
    }
    // The amount starts from nothing in the next trade.
    m_ulLastMoney = 0;
    m_bMoneyChanged = false;
    // A drag begun in this window ends with it, since the slot it names belongs to the closing
    // trade.
    if (RkWinMgr::ms_pkDrag == &m_kDrag) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
    // The window may be closing while locked, so the boxes and the lock button are made usable
    // again for the next trade.
    SetMoneyBoxesFocusable(true);
    TradeEnable(m_pkLockBut, true);
    RkWinFrame::OnClose();
}

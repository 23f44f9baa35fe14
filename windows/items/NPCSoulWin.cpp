/*
 * Builds the soul-stone shop window from its layout and turns clicks on its two buy buttons into
 * purchase messages. Each button carries its stone kind as command data, so a click arrives in
 * OnCommand with the kind and goes on to Buy, which checks price, money and carrying limit before
 * SendBuy writes the message. With Shift held, Buy opens the quantity dialog instead, and its
 * answer returns through OnCommand as an amount command. Price and limit are read on demand from
 * the record held by NpcShopLists, so the window keeps no copy, and SetSoulShopInfo has to run
 * before a purchase can succeed.
 */
#include "windows/items/NPCSoulWin.h"

#include "data/AccountCharData.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "platform/KeyboardFocus.h"
#include "platform/VirtualKeys.h"
#include "ui/DialogLayout.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/items/NpcShopLists.h"
#include "windows/items/SoulStoneInfoWin.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

constexpr std::uint32_t kNpcSoulTexture = 4;
constexpr std::uint32_t kNpcSoulThemeTexture = 19;
// Number of "IconSlotNNN" pictures the layout is asked for; the first two also receive a buy
// button.
constexpr std::size_t kNpcSoulSlots = 42;
constexpr std::size_t kSoulTipIndex = 3;

// Replaces a missing text with an empty string, so callers can pass the result on without a null
// check.
const char* NpcSoulText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

// Reads four bytes, lowest first: 10 27 00 00 gives 0x2710, or 10,000. There is no length check,
// so the caller must guarantee four bytes from uiAt on.
std::uint32_t SoulHalfU32(const std::uint8_t* pucHalf, std::size_t uiAt) {
    return static_cast<std::uint32_t>(pucHalf[uiAt]) | static_cast<std::uint32_t>(pucHalf[uiAt + 1]) << 8 |
           static_cast<std::uint32_t>(pucHalf[uiAt + 2]) << 16 | static_cast<std::uint32_t>(pucHalf[uiAt + 3]) << 24;
}

// Every kind other than KIND_HP is counted as SP here. Both callers run GetStoneTerms first, which
// turns away unknown kinds.
std::uint16_t CarriedStones(std::int32_t iKind) {
    const AccountCharData& kChar = AccountCharData::Instance();
    return iKind == NPCSoulWin::KIND_HP ? kChar.GetHPStoneCount() : kChar.GetSPStoneCount();
}

} // namespace

// ---- the buy button --------------------------------------------------------------------------

NPCSoulInvWin* NPCSoulInvWin::New(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                                  std::int32_t iKind) {
    return NewRegisteredWindow<NPCSoulInvWin>([&](NPCSoulInvWin& kButton) {
        if (!kButton.CreateBut(x, y, pkData, pkParent, NPCSoulWin::CMD_BUY_ONE, NPCSoulWin::CMD_BUY_MORE)) {
            return false;
        }
        // The kind is kept for the tooltip and also set as data of both clicks; OnCommand learns
        // from that data alone which stone was meant.
        kButton.m_iKind = iKind;
        kButton.SetCommandData(iKind);
        kButton.SetRightCommandData(iKind);
        return true;
    });
}

// Fills the shared soul-stone panel anew at each showing, so the carried count, limit and price
// are current. Without the panel, or with a kind that has no terms, no tooltip is shown.
void NPCSoulInvWin::ShowTooltip() {
    auto* pkInfo = dynamic_cast<SoulStoneInfoWin*>(GameFrameWork::GetSharedTipWin(kSoulTipIndex));
    std::uint32_t uiLimit = 0;
    std::uint32_t uiPrice = 0;
    if (!pkInfo || !NPCSoulWin::GetStoneTerms(m_iKind, uiLimit, uiPrice)) {
        return;
    }
    const std::int32_t iCarried = CarriedStones(m_iKind);
    if (m_iKind == NPCSoulWin::KIND_HP) {
        pkInfo->ShowHPStone(iCarried, uiLimit, uiPrice);
    } else {
        pkInfo->ShowSPStone(iCarried, uiLimit, uiPrice);
    }
    SetTooltipText("");
    // The panel must be filled and attached before the base class is called, since that call does
    // the showing.
    SetTooltipWin(pkInfo);
    RkWin::ShowTooltip();
}

// ---- the window ------------------------------------------------------------------------------

NPCSoulWin::~NPCSoulWin() = default;

NPCSoulWin* NPCSoulWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<NPCSoulWin>(pkOwner);
}

// Null when the owner is not a GameFrameWork, so callers test the result before using it.
GameFrameWork* NPCSoulWin::Game() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

// Works in two stages: first it looks up the pictures and rectangles it cannot do without, then it
// creates the frame and its children. A missing required node therefore ends the build before any
// child window exists.
bool NPCSoulWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout("Game\\NPCSoul.nif", spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    std::int32_t tx = 0, ty = 0, tw = 0, th = 0;
    std::int32_t ix = 0, iy = 0;
    NiSourceTexture* pkTexture = GetInterfaceTexture(kNpcSoulTexture);
    // The positions returned in ix and iy are not used; the buttons are placed by the slot
    // rectangles instead.
    RkSprDataPtr aspPictures[2] = {CreateSprDataFromLayout(spLayout, "HPSoulNor", ix, iy),
                                   CreateSprDataFromLayout(spLayout, "SPSoulNor", ix, iy)};
    std::array<std::array<std::int32_t, 2>, 2> aiButtonAt{};
    // w and h are overwritten by each slot lookup and serve only as a place for unneeded sizes.
    // From "Frame" just fx and fy are used later, as the origin that is subtracted from the other
    // positions.
    if (!aspPictures[0] || !aspPictures[1] || !GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h) ||
        !GetLayoutNodeRect(spLayout, "WinTitle", tx, ty, tw, th) ||
        !GetLayoutNodeRect(spLayout, "IconSlot001", aiButtonAt[0][0], aiButtonAt[0][1], w, h) ||
        !GetLayoutNodeRect(spLayout, "IconSlot002", aiButtonAt[1][0], aiButtonAt[1][1], w, h)) {
        return false;
    }
    if (!CreateFrameFromLayout(spLayout, "Frame", pkOwner, "NPCSoulWin", pkTexture)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // Layout coordinates are absolute while children are placed relative to the frame, so the
    // builder is given the frame's position as origin.
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateSpr("Theme", GetInterfaceTexture(kNpcSoulThemeTexture));
    kBuilder.CreateSpr("IconSlot", nullptr);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    kBuilder.CreateSpr("Panel01", nullptr);
    kBuilder.CreateSpr("Panel02", nullptr);
    // With the frame at x 200 and the title at x 230, the text lands at 30 inside the frame. The
    // size is raised to at least 1 because a negative value would become huge when cast to
    // unsigned.
    if (RkWinText* pkTitle = RkWinText::New(tx - fx, ty - fy + 1, static_cast<std::uint32_t>(std::max(tw, 1)),
                                            static_cast<std::uint32_t>(std::max(th, 1)), GetFontByIndex(0), this,
                                            nullptr, 0)) {
        pkTitle->SetAlign(5);
        pkTitle->SetColor(NiColorA(1.0f, 1.0f, 0.0f, 1.0f));
        pkTitle->SetText(NpcSoulText(kTitleText));
        pkTitle->Enable(false);
    }
    for (std::size_t i = 0; i < kNpcSoulSlots; ++i) {
        char acNode[32];
        // Node names count from 1 with three digits, so i = 0 gives "IconSlot001" and i = 41 gives
        // "IconSlot042".
        std::snprintf(acNode, sizeof(acNode), "IconSlot%03zu", i + 1);
        kBuilder.CreateSpr(acNode, nullptr);
        // The slot index doubles as the stone kind: 0 is KIND_HP and 1 is KIND_SP. The button is
        // made after the slot's picture and one pixel further in on both axes.
        if (i < 2) {
            m_apButtons[i] = NPCSoulInvWin::New(aiButtonAt[i][0] - fx + 1, aiButtonAt[i][1] - fy + 1,
                                                aspPictures[i], this, static_cast<std::int32_t>(i));
            if (!m_apButtons[i]) {
                return false;
            }
        }
    }
    // This button is optional: without it the build goes on and just the tooltip and caption are
    // left out.
    if (RkWinBut* pkPower = kBuilder.CreateBut(CMD_POWER, "PwrSoulNor", "PwrSoulClick", "PwrSoulOver", nullptr,
                                               nullptr)) {
        pkPower->SetTooltipWin(GetSharedTooltipWin());
        pkPower->SetTooltipText(NpcSoulText(kPowerTipText));
        kBuilder.CreateCaption(pkPower, NpcSoulText(kPowerTipText), NiColorA(1.0f, 1.0f, 1.0f, 1.0f), 5);
    }
    kBuilder.CreateBut(CMD_PREV_PAGE, "PrePageNor", "PrePageClick", "PrePageOver", nullptr, nullptr);
    kBuilder.CreateBut(CMD_NEXT_PAGE, "NextPageNor", "NextPageClick", "NextPageOver", nullptr, nullptr);
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

// Picks the half of the record that belongs to the kind and reads the limit at byte 4 and the
// price at byte 8. For an unknown kind it returns false and leaves both outputs as they were.
bool NPCSoulWin::GetStoneTerms(std::int32_t iKind, std::uint32_t& uiLimit, std::uint32_t& uiPrice) {
    const std::uint8_t* pucHalf = iKind == KIND_HP   ? NpcShopLists::GetSoulShopInfoHP()
                                  : iKind == KIND_SP ? NpcShopLists::GetSoulShopInfoSP()
                                                     : nullptr;
    if (!pucHalf) {
        return false;
    }
    uiLimit = SoulHalfU32(pucHalf, 4);
    uiPrice = SoulHalfU32(pucHalf, 8);
    return true;
}

// Checks neither money nor limit; Buy does that before a direct purchase or before it opens the
// dialog.
void NPCSoulWin::SendBuy(GameFrameWork& kGame, std::int32_t iKind, std::uint64_t ulCount) {
    if (ulCount == 0 || (iKind != KIND_HP && iKind != KIND_SP)) {
        return;
    }
    // Clamping matters here because a plain cast would turn 70,000 into 4,464.
    const auto usCount = static_cast<std::uint16_t>(
        std::min<std::uint64_t>(ulCount, std::numeric_limits<std::uint16_t>::max()));
    // The count travels low byte first: 300 (0x012C) is sent as 2C 01.
    const std::uint8_t aucBody[2] = {static_cast<std::uint8_t>(usCount), static_cast<std::uint8_t>(usCount >> 8)};
    kGame.SendZoneMessage(20, iKind == KIND_HP ? 1 : 2, aucBody, sizeof(aucBody));
}

// The tests run in a fixed order, money before limit, so a player who fails both sees the money
// message.
void NPCSoulWin::Buy(std::int32_t iKind, bool bMore) {
    GameFrameWork* pkGame = Game();
    std::uint32_t uiLimit = 0;
    std::uint32_t uiPrice = 0;
    // A kind priced 0 is not sold: nothing happens.
    if (!pkGame || !GetStoneTerms(iKind, uiLimit, uiPrice) || uiPrice == 0) {
        return;
    }
    // The price of 0 was turned away above, which keeps this division valid. It rounds down: 1,000
    // money at a price of 300 gives 3.
    const std::uint64_t ulAffordable = AccountCharData::Instance().GetMoney() / uiPrice;
    if (ulAffordable == 0) {
        pkGame->ShowSystemMessage(NpcSoulText(kNoMoneyText));
        return;
    }
    const std::uint32_t uiCarried = CarriedStones(iKind);
    // This test also protects the unsigned subtraction below, which would wrap round if more
    // stones were carried than the limit allows.
    if (uiCarried >= uiLimit) {
        pkGame->ShowSystemMessage(NpcSoulText(kLimitText));
        return;
    }
    if (!bMore) {
        SendBuy(*pkGame, iKind, 1);
        return;
    }
    // At least 1 at this point, since both operands are. With money for 12, a limit of 50 and 45
    // carried, the result is 5.
    const std::uint64_t ulMost = std::min<std::uint64_t>(ulAffordable, uiLimit - uiCarried);
    // Shift is tested before Ctrl, so holding both opens the dialog.
    if (platform::IsVirtualKeyDown(platform::VK_SHIFT)) {
        const auto uiBound = static_cast<std::uint32_t>(std::min<std::uint64_t>(ulMost, 0xFFFFFFFFu));
        // Nothing is sent yet. The command id passed here tells OnCommand later which kind the
        // entered amount belongs to.
        pkGame->OpenDivideWin(this, iKind == KIND_HP ? CMD_HP_AMOUNT : CMD_SP_AMOUNT, uiBound,
                              NpcSoulText(iKind == KIND_HP ? kHPAmountCaption : kSPAmountCaption), 0);
    } else {
        SendBuy(*pkGame, iKind, platform::IsVirtualKeyDown(platform::VK_CONTROL) ? ulMost : 1);
    }
}

void NPCSoulWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    GameFrameWork* pkGame = Game();
    switch (iId) {
    case CMD_BUY_ONE:
    case CMD_BUY_MORE:
        // The data is the kind set on the button; Buy ignores a kind that has no terms.
        Buy(static_cast<std::int32_t>(data), iId == CMD_BUY_MORE);
        return;
    case CMD_CLOSE:
        if (pkGame) {
            pkGame->CloseNPCSoulWin();
        }
        return;
    case CMD_HP_AMOUNT:
    case CMD_SP_AMOUNT:
        // The sign is tested before the cast to unsigned, because a negative value would turn into
        // a huge count and be sent as 65,535.
        if (pkGame && data > 0) {
            SendBuy(*pkGame, iId == CMD_HP_AMOUNT ? KIND_HP : KIND_SP, static_cast<std::uint64_t>(data));
        }
        return;
    case CMD_HELP:
        if (pkGame) {
            pkGame->ShowPlayGuide("NPCSoul");
        }
        return;
    default:
        // The power-soul and page buttons of the layout have no action.
        return;
    }
}

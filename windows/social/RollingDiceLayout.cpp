/*
 * Builds the parts the two loot windows have in common from their layout files.
 * BuildRollingDiceFrame has to succeed first: it fills the RollingDiceLayout whose node tree the
 * icon and text builders read, and whose corner the callers pass to their own UIUtil for the
 * buttons. A missing icon, text or button comes back as null rather than failing the window, so
 * callers test the pointers they keep. The finder and the tooltip helper serve the windows after
 * building.
 */
#include "windows/social/RollingDiceLayout.h"

#include "data/ItemFactory.h"
#include "data/TextData.h"
#include "ui/FontSlots.h"
#include "ui/IconSlotWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/ItemIcon.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::uint32_t kFrameTexture = 4;
constexpr std::uint32_t kThemeTexture = 19;
constexpr int kTextFont = 0;
constexpr int kCaptionFont = 7;
constexpr int kCentred = 5;
constexpr std::int32_t kCaptionDrop = 1;
const NiColorA kTextColour(1.0f, 1.0f, 1.0f, 1.0f);

RkWinText* NewCentredText(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, RkWin* pkParent,
                          int iFont, const char* pcText) {
    // Width and height are raised to at least 1 before the unsigned cast, since a negative size
    // would turn into a huge one: -3 becomes 1, not 4294967293.
    RkWinText* pkText = RkWinText::New(x, y, static_cast<std::uint32_t>(std::max(w, 1)),
                                       static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(iFont),
                                       pkParent, nullptr, 0);
    if (pkText) {
        pkText->SetAlign(kCentred);
        pkText->SetColor(kTextColour);
        pkText->SetText(pcText ? pcText : "");
        // Disabled so that it takes no input, which matters for a caption lying over its button.
        pkText->Enable(false);
    }
    return pkText;
}

const char* Text2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

} // namespace

bool BuildRollingDiceFrame(RkWinFrame& kFrame, const char* pcFile, const char* pcName,
                           IDirectMessenger* pkOwner, RollingDiceLayout& kLayout) {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kFrameTexture);
    if (!pkTexture || !RkWinFrame::LoadLayout(pcFile, kLayout.m_spLayout)) {
        return false;
    }
    // The places first: building the frame moves its node's quads.
    std::int32_t w = 0, h = 0;
    if (!GetLayoutNodeRect(kLayout.m_spLayout, "Panel01", kLayout.m_iX, kLayout.m_iY, w, h) ||
        !kFrame.CreateFrameFromLayout(kLayout.m_spLayout, "Panel01", pkOwner, pcName, pkTexture)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(kLayout.m_spLayout);
    kBuilder.SetParent(&kFrame);
    kBuilder.SetOrigin(kLayout.m_iX, kLayout.m_iY);
    if (RkWinSpr* pkTheme = kBuilder.CreateSpr("Theme", GetInterfaceTexture(kThemeTexture))) {
        pkTheme->Enable(false);
    }
    return true;
}

ItemIcon* BuildRollingDiceIcon(RkWinFrame& kFrame, const RollingDiceLayout& kLayout) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(kLayout.m_spLayout, "InvItemSlot001", x, y, w, h)) {
        return nullptr;
    }
    kFrame.AddLayoutSprite(kLayout.m_spLayout, "InvItemSlot001", 0);
    ItemIcon* pkIcon = ItemIcon::New(x, y, &kFrame);
    if (pkIcon) {
        pkIcon->SetTooltipWin(IconSlotWin::ms_pkItemTooltipWin);
        // 0xFFFF is the id both windows use for no item, so the icon starts empty.
        pkIcon->SetItemById(0xFFFF);
    }
    return pkIcon;
}

RkWinText* BuildRollingDiceText(RkWinFrame& kFrame, const RollingDiceLayout& kLayout, const char* pcNode,
                                const char* pcText, bool bMultiLine) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(kLayout.m_spLayout, pcNode, x, y, w, h)) {
        return nullptr;
    }
    if (RkWinSpr* pkBox = kFrame.AddLayoutSprite(kLayout.m_spLayout, pcNode, 0)) {
        pkBox->Enable(false);
    }
    // Made with empty text; the real string goes in after wrapping is chosen, so a multi-line box
    // never receives it unwrapped.
    RkWinText* pkText = NewCentredText(x, y, w, h, &kFrame, kTextFont, nullptr);
    if (pkText && bMultiLine && pkText->GetTextGeometry()) {
        pkText->GetTextGeometry()->SetWrap(true);
    }
    if (pkText) {
        pkText->SetText(pcText ? pcText : "");
    }
    return pkText;
}

RkWinBut* BuildRollingDiceButton(UIUtil& kBuilder, std::int32_t iCommand, const char* pcNumber,
                                 std::uint32_t uiCaption) {
    // The number is a node suffix: "02" gives BtnNor02, BtnClick02 and BtnOver02. It must not be
    // null, as std::string cannot be built from a null pointer.
    const std::string kNumber(pcNumber);
    RkWinBut* pkButton = kBuilder.CreateBut(iCommand, ("BtnNor" + kNumber).c_str(), ("BtnClick" + kNumber).c_str(),
                                            ("BtnOver" + kNumber).c_str(), nullptr,
                                            GetInterfaceTexture(kFrameTexture));
    if (pkButton) {
        NewCentredText(0, kCaptionDrop, pkButton->GetWidth(), pkButton->GetHeight(), pkButton, kCaptionFont,
                       Text2(uiCaption));
    }
    return pkButton;
}

void PlaceRollingDiceFrame(RkWinFrame& kFrame, float fY) {
    kFrame.AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, fY);
}

RkWinBut* FindRollingDiceButton(const RkWinFrame& kFrame, std::int32_t iCommand) {
    std::int32_t index = 0;
    // GetNextChildWin moves index on by itself, and the loop ends at its null. A child that is no
    // RkWinBut casts to null and is passed over; the first button with the command wins.
    while (RkWin* pkChild = kFrame.GetNextChildWin(index)) {
        auto* pkButton = NiDynamicCast<RkWinBut>(pkChild);
        if (pkButton && pkButton->GetCommandId() == iCommand) {
            return pkButton;
        }
    }
    return nullptr;
}

void ShowRollingDiceTooltip(ItemIcon* pkIcon, std::uint16_t usItemId, NiPointer<Item>& spShown) {
    // The null test on the icon must come first, because later tests call through it. Leaving
    // early keeps spShown, so moving back onto the icon can reuse the item.
    if (!pkIcon || !pkIcon->GetTooltipWin() || !ItemIcon::ms_kSetTooltipItem ||
        !pkIcon->IsInside(RkWin::ms_iMouseX, RkWin::ms_iMouseY)) {
        return;
    }
    // Runs on each update while hovering, so an item is made only when none is held or the id
    // differs: going from 100 to 200 replaces it, and staying on 200 reuses it. The id 0xFFFF
    // drops the held item, and the tooltip is then left untouched.
    if (!spShown || spShown->GetItemId() != usItemId) {
        spShown = usItemId != 0xFFFF ? ItemFactory::CreateById(usItemId) : nullptr;
    }
    if (spShown) {
        ItemIcon::ms_kSetTooltipItem(spShown);
    }
}

/*
 * Builds and drives the parts the social windows have in common. A window starts with
 * BeginSocialFrame, which loads the layout and points the builder at the new frame; the list, bar,
 * button and text makers then work through that builder, so they come after it. SocialList couples
 * a list to its bar: FollowBar and ScrollByWheel move the list to the bar's position, while Finish
 * refits the bar after the rows have changed. Further helpers turn friend records and row texts
 * into coloured rows, names and sort orders.
 */
#include "windows/social/SocialWinParts.h"

#include "data/FriendList.h"
#include "data/LoginStamp.h"
#include "data/TextData.h"
#include "data/UseClassType.h"
#include "game/GameFrameWork.h"
#include "ui/InterfaceTexture.h"
#include "ui/PopupMenu.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/SharedTooltip.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace {

constexpr std::int32_t kSocialRowGap = 1;
constexpr std::uint32_t kSocialPopupFrameTexture = 1;
constexpr std::uint32_t kSocialThemeTexture = 19;
const NiColorA kSocialCaptionColour(1.0f, 1.0f, 1.0f, 1.0f);

} // namespace

// A table number other than 2 or 3 reads table 1. A missing text becomes "", so the result can be
// handed on without a null check.
const char* SocialText(std::uint32_t uiId, int iTable) {
    const char* pcText = iTable == 3   ? TextData3::GetText(uiId)
                         : iTable == 2 ? TextData2::GetText(uiId)
                                       : TextData::GetText(uiId);
    return pcText ? pcText : "";
}

// The cast is checked at run time: an owner of another framework type gives null just as a missing
// one does, so callers have to test the result.
GameFrameWork* SocialGame(const RkWinFrame* pkFrame) {
    return pkFrame ? dynamic_cast<GameFrameWork*>(pkFrame->GetOwnerFrameWork()) : nullptr;
}

// On false the window must not be built further: the builder has not been set, although spLayout
// may already hold a loaded scene.
bool BeginSocialFrame(RkWinFrame& kFrame, const char* pcFile, const char* pcNode, const char* pcName,
                      IDirectMessenger* pkOwner, UIUtil& kBuilder, NiPointer<NiNode>& spLayout,
                      NiSourceTexture* pkFrameTexture) {
    if (!RkWinFrame::LoadLayout(pcFile, spLayout)) {
        return false;
    }
    // The place first: building the frame moves its node's quads.
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spLayout, pcNode, x, y, w, h) ||
        !kFrame.CreateFrameFromLayout(spLayout, pcNode, pkOwner, pcName, pkFrameTexture)) {
        return false;
    }
    // The builder needs its layout, parent and origin before the first sprite is made, and the
    // theme sprite below is already made through it.
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(&kFrame);
    kBuilder.SetOrigin(x, y);
    // The theme is optional: a layout without that node, or a sprite that cannot be made, does not
    // fail the frame.
    if (spLayout->GetObjectByName("Theme")) {
        if (RkWinSpr* pkTheme = kBuilder.CreateSpr("Theme", GetInterfaceTexture(kSocialThemeTexture))) {
            pkTheme->Enable(false);
        }
    }
    return true;
}

// For when the bar has moved: the bar leads and the list follows. The position is raised to 0
// before the cast, because -1 would become a huge unsigned row number.
void SocialList::FollowBar() const {
    if (!*this) {
        return;
    }
    m_pkBar->SetRange(m_pkList->GetScrollRange());
    m_pkList->SetFirstVisible(static_cast<std::uint32_t>(std::max(0, m_pkBar->GetScrollPos())));
    m_pkList->Refresh();
}

// For when rows were added or removed: here the list leads. The scroll position survives if it
// still fits. With a scroll range of 5 the first visible row may be 0 to 4, so a list standing at
// row 7 goes back to the top; with a range of 0 just row 0 is kept.
void SocialList::Finish() const {
    if (!*this) {
        return;
    }
    m_pkList->Refresh();
    m_pkBar->SetRange(m_pkList->GetScrollRange());
    // A shorter list cannot start past its end.
    if (static_cast<std::int32_t>(m_pkList->GetFirstVisible()) > std::max(0, m_pkList->GetScrollRange() - 1)) {
        ToTop();
    }
}

void SocialList::ToTop() const {
    if (!*this) {
        return;
    }
    m_pkBar->SetPos(0);
    m_pkList->SetFirstVisible(0);
    m_pkList->Refresh();
}

void SocialList::ScrollByWheel() const {
    if (!*this || RkWin::ms_iWheel == 0 || !m_pkList->IsShownWithParents() ||
        !m_pkList->IsInside(RkWin::ms_iMouseX, RkWin::ms_iMouseY)) {
        return;
    }
    m_pkBar->SetRange(m_pkList->GetScrollRange());
    // One row per call, however large the wheel value is; a positive value goes towards the first
    // row. The new position is read back from the bar, so the list shows what the bar settled on.
    m_pkBar->SetPos(m_pkBar->GetScrollPos() + (RkWin::ms_iWheel > 0 ? -1 : 1));
    m_pkList->SetFirstVisible(static_cast<std::uint32_t>(std::max(0, m_pkBar->GetScrollPos())));
    m_pkList->Refresh();
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        // Marked even if the list could not move any further, so a turn over a list at its end is
        // still taken by the list.
        pkManager->SetWheelUsed(true);
    }
}

SlideListWin* MakeSocialList(UIUtil& kBuilder, NiSourceTexture* pkTheme, const char* pcBox,
                             std::initializer_list<const char*> kHeader,
                             std::initializer_list<const char*> kColumns, std::int32_t iLeft,
                             std::int32_t iRight) {
    SlideListWin* pkList =
        MakeLayoutSlideList(kBuilder, pkTheme, pcBox, kHeader, kColumns, kSocialRowGap);
    if (!pkList) {
        return nullptr;
    }
    pkList->SetSelectCommand(iLeft);
    pkList->SetAltSelectCommand(iRight);
    pkList->SetAlignAll(0);
    pkList->Refresh();
    return pkList;
}

// The arrow nodes' names are derived from the track: "Bar" needs "Bar_UpBtn" and "Bar_DnBtn" in
// the same layout. The builder must already have a layout and a parent.
SlideBar* MakeSocialSlideBar(UIUtil& kBuilder, const char* pcTrack, const char* pcSlider,
                             std::int32_t iCommand) {
    NiNode* pkLayout = kBuilder.GetLayout();
    RkWin* pkParent = kBuilder.GetParent();
    if (!pkLayout || !pkParent) {
        return nullptr;
    }
    std::int32_t ox = 0, oy = 0, sx = 0, sy = 0;
    // The origin is the frame's place in the layout. With an origin of (200, 150) the bar is set
    // to (-200, -150), so a track at layout x 230 lands 30 pixels inside the window.
    kBuilder.GetOrigin(ox, oy);
    const std::string kTrack(pcTrack);
    RkSprDataPtr spSlider = CreateSprDataFromLayout(pkLayout, pcSlider, sx, sy);
    SlideBar* pkBar = spSlider ? SlideBar::New(pkLayout, pcTrack, (kTrack + "_UpBtn").c_str(),
                                               (kTrack + "_DnBtn").c_str(), spSlider, 0, pkParent)
                               : nullptr;
    if (!pkBar) {
        return nullptr;
    }
    pkBar->SetCommandId(iCommand);
    // The bar finds its nodes in layout coordinates: bring it under the window.
    pkBar->RkWin::SetPos(-ox, -oy);
    return pkBar;
}

// When the button is missing or pcCaption is null, *ppkCaption is not written, so the caller
// should set it to null beforehand.
RkWinBut* MakeSocialButton(UIUtil& kBuilder, NiSourceTexture* pkTheme, std::int32_t iCommand,
                           const char* pcPrefix, const char* pcCaption, int iAlign,
                           RkWinText** ppkCaption) {
    RkWinBut* pkBut = kBuilder.CreateButByPrefix(iCommand, pcPrefix, pkTheme, 3);
    if (pkBut && pcCaption) {
        RkWinText* pkCaption = kBuilder.CreateCaption(pkBut, pcCaption, kSocialCaptionColour, iAlign);
        if (ppkCaption) {
            *ppkCaption = pkCaption;
        }
    }
    return pkBut;
}

RkWinText* MakeSocialText(UIUtil& kBuilder, const char* pcNode, const char* pcText,
                          const NiColorA& kColour, int iAlign) {
    RkWinText* pkText = kBuilder.CreateTextAtNode(pcNode, pcText, kColour, iAlign);
    if (pkText) {
        pkText->Enable(false);
    }
    return pkText;
}

PopupMenuWin* MakeSocialPopup(RkWin* pkTarget,
                              std::initializer_list<std::pair<const char*, std::int32_t>> kEntries) {
    PopupMenuWin* pkPopup = PopupMenuWin::New(GetInterfaceTexture(kSocialPopupFrameTexture), 4, 4, nullptr);
    if (!pkPopup) {
        return nullptr;
    }
    pkPopup->SetParentTarget(pkTarget);
    for (const auto& [pcText, iCommand] : kEntries) {
        if (PopupMenuText* pkItem = PopupMenuText::New(pcText ? pcText : "", iCommand, nullptr, nullptr, 0)) {
            // The command is stored as the tag too, so an entry can be identified by the same
            // number it sends.
            pkItem->SetTag(iCommand);
            pkPopup->AddItem(pkItem);
        }
    }
    // The size is fitted after the loop because it depends on the entries; one added later needs
    // another fit.
    pkPopup->FitToItems(0);
    pkPopup->Show(false);
    return pkPopup;
}

// The popup is placed before the manager opens it, so it does not open at its previous position.
void OpenSocialPopup(PopupMenuWin* pkPopup) {
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (!pkPopup || !pkManager) {
        return;
    }
    pkPopup->SetPos(RkWin::ms_iMouseX, RkWin::ms_iMouseY);
    pkManager->OpenPopup(nullptr, pkPopup);
    pkPopup->Enable(true);
}

void HideSocialTooltipOf(const RkWin* pkWin) {
    HideSharedTooltipOf(pkWin);
}

CharName NameOfBlockRow(const char* pcText) {
    // A byte search is enough: second bytes in code page 949 start at 0x41, so 0x28, the "(",
    // cannot be half of a Korean character. "Bob (note)" has it at 4 and keeps 3 bytes, "Bob". A
    // text starting with "(" gives an empty name; without that case 0 - 1 would wrap and keep the
    // whole text.
    std::string_view kText = pcText ? pcText : "";
    if (const std::size_t uiParen = kText.find('('); uiParen != std::string_view::npos) {
        // The note follows the name after one blank, which goes with it.
        kText = kText.substr(0, uiParen == 0 ? 0 : uiParen - 1);
    }
    return MakeCharName(kText);
}

void ColourSocialRow(SlideListWin& kList, std::int32_t iRow, bool bOnline) {
    if (bOnline) {
        kList.SetRowColor(iRow, 255, 255, 0);
    } else {
        kList.SetRowColor(iRow, 200, 200, 200);
    }
}

// Returns positions, not texts: entry 0 is the index of the row to show first. For "30", "7",
// "100" the numeric order is 1, 0, 2, while the text order is 2, 0, 1 because "100" sorts before
// "30" and "7". Text is compared byte by byte, and a text without a leading number counts as 0.
std::vector<std::size_t> SortedSocialRows(const std::vector<std::string>& kTexts, bool bNumeric) {
    std::vector<std::size_t> kOrder(kTexts.size());
    std::iota(kOrder.begin(), kOrder.end(), std::size_t{0});
    // Stability keeps rows with equal texts in their incoming order, so they do not swap places
    // when the list is sorted again.
    std::stable_sort(kOrder.begin(), kOrder.end(), [&kTexts, bNumeric](std::size_t a, std::size_t b) {
        if (bNumeric) {
            return std::atol(kTexts[a].c_str()) < std::atol(kTexts[b].c_str());
        }
        return kTexts[a] < kTexts[b];
    });
    return kOrder;
}

std::string SocialClassName(std::uint8_t ucClass) {
    return std::string(GetClassNameText(ucClass));
}

bool IsFriendOnline(const FriendRecord& kRecord) {
    return (kRecord.GetLoginStamp() & kLoginStampMark) != 0;
}

// A negative result means the list took no row, and nothing else is written.
std::int32_t AddFriendRow(SlideListWin& kList, const FriendRecord& kRecord, std::int32_t iIndex) {
    const std::int32_t iRow = kList.AddRow("");
    if (iRow < 0) {
        return iRow;
    }
    const std::string kName(CharNameText(kRecord.GetName()));
    const std::string kClass = SocialClassName(kRecord.GetByte(FriendRecord::kClassOffset));
    const std::string kLevel = std::to_string(kRecord.GetByte(FriendRecord::kLevelOffset));
    kList.SetCellText(iRow, 0, kName.c_str());
    kList.SetCellText(iRow, 1, kClass.c_str());
    kList.SetCellText(iRow, 2, kLevel.c_str());
    // The mark comes from the presence byte and the row colour from the login stamp; they are
    // separate values and can differ.
    kList.SetCellText(iRow, 3, kRecord.GetByte(FriendRecord::kPresenceOffset) != 0 ? "o" : "x");
    // iIndex ties the row to its record, since the row number need not equal the record's index.
    kList.SetRowData(iRow, iIndex);
    kList.SetRowCellValue(iRow, 1);
    ColourSocialRow(kList, iRow, IsFriendOnline(kRecord));
    return iRow;
}

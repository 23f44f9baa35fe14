/*
 * Builds the three windows of the hair shop and turns their buttons into calls on the shop's
 * CHairShopFrameWork, which holds the previewed looks. One window chooses hair, face, gender and
 * colour, one turns the preview, and one buys, resets or leaves. Their Create methods read a
 * layout and make sprites, buttons and texts from its named nodes; a button's command number later
 * comes back through OnCommand. In the choosing window a page change is only noted by the command
 * and carried out by the next Update, which then refills the list.
 */
#include "login/HairShopWin.h"

#include "data/ActorTables.h"
#include "data/TextData.h"
#include "login/AppearanceOptions.h"
#include "login/CHairShopFrameWork.h"
#include "platform/Clock.h"
#include "ui/ColumnBut.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkTextGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/SlideListWin.h"
#include "ui/SpScreenText.h"
#include "ui/UIUtil.h"

#include <cstdio>

NiImplementRTTI(CHairShopwin, RkWinFrame);
NiImplementRTTI(CHairShopViewCtrlWin, RkWinFrame);
NiImplementRTTI(CHairShopOkCancelWin, RkWinFrame);

namespace {

// One stamp for the whole program, shared by all users of HairShopGuard. 0 means that no time is
// being held.
std::uint32_t g_uiHairShopGuardStamp = 0;

constexpr int kHairShopLabelFont = 3;
constexpr int kHairShopTitleFont = 7;
constexpr int kHairShopCentred = 5;
constexpr std::uint32_t kHairShopTurnTexture = 5;
constexpr std::uint32_t kHairShopThemeTexture19 = 19;
constexpr std::uint32_t kHairShopGuideText = 0x8097C8D5;
constexpr std::uint32_t kHairShopMaleText = 0x42527D6F;
constexpr std::uint32_t kHairShopFemaleText = 0x9A937C7D;

const char* HairShopWinText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

// Gives an empty row, which tests as false, when the table is missing or the colour is past its
// end. SetColor and ShowTooltip rely on that test instead of checking the range themselves.
DataRow HairShopColorRow(std::uint8_t ucColor) {
    const HairColorInfoTab* pkTable = HairColorInfoTab::GetInstance();
    if (!pkTable || ucColor >= pkTable->GetRowCount()) {
        return {};
    }
    return pkTable->GetRow(ucColor);
}

// Sprite data from the named frames in order (the first must exist); x, y receive the
// first frame's layout position.
RkSprDataPtr HairShopFrames(NiNode* pkLayout, std::initializer_list<const char*> kNames,
                            NiSourceTexture* pkTheme, std::int32_t& x, std::int32_t& y) {
    // The list must hold at least one name, since the first is read without a check. A later name
    // that the layout lacks is left out, so the frames after it move up one place.
    auto it = kNames.begin();
    RkSprDataPtr spData = CreateSprDataFromLayout(pkLayout, *it, x, y, pkTheme);
    if (!spData) {
        return nullptr;
    }
    for (++it; it != kNames.end(); ++it) {
        if (NiAVObject* pkNode = pkLayout->GetObjectByName(*it)) {
            spData->AddFrame(pkNode, *it);
        }
    }
    return spData;
}

// A disabled, centred label over the whole button, in the label font with a shadow.
RkWinText* HairShopLabel(RkWin* pkButton, std::uint32_t uiText) {
    // Accepts null, so the button helpers can pass on a button that could not be made without
    // testing it first.
    if (!pkButton) {
        return nullptr;
    }
    RkWinText* pkLabel =
        RkWinText::New(0, 3, static_cast<std::uint32_t>(pkButton->GetWidth()),
                       static_cast<std::uint32_t>(pkButton->GetHeight()),
                       GetFontByIndex(kHairShopLabelFont), pkButton, nullptr, 0);
    if (pkLabel) {
        pkLabel->SetAlign(kHairShopCentred);
        pkLabel->SetText(HairShopWinText(uiText));
        if (RkTextGeometry* pkText = pkLabel->GetTextGeometry()) {
            pkText->SetShadow(1);
        }
        pkLabel->Enable(false);
    }
    return pkLabel;
}

// Layout positions are turned into window positions by subtracting the frame's origin: a node at x
// = 120 in a frame that starts at 100 lands at 20. A node that is not in the layout gives null and
// no sprite.
RkWinSpr* HairShopSprite(NiNode* pkLayout, const char* pcName, NiSourceTexture* pkTheme,
                         NiNode* pkParent, std::int32_t iOriginX, std::int32_t iOriginY) {
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spData = CreateSprDataFromLayout(pkLayout, pcName, x, y, pkTheme);
    return spData ? RkWinSpr::New(x - iOriginX, y - iOriginY, spData, pkParent, pcName, 0)
                  : nullptr;
}

} // namespace

// --- the repeat guard ---------------------------------------------------------------------

bool HairShopGuard::Admit(std::uint32_t uiNow) {
    // With no stamp held, the command passes at once and its time is noted. A reading of 0 would
    // leave the stamp in its empty state.
    if (g_uiHairShopGuardStamp == 0) {
        g_uiHairShopGuardStamp = uiNow;
        return true;
    }
    // A refused command leaves the stamp alone, so the span counts from the admitted one and not
    // from the last try. The unsigned difference stays right when the timer wraps: a stamp of
    // 0xFFFFFFF0 and a reading of 0x10 are 32 ms apart.
    if (uiNow - g_uiHairShopGuardStamp < kRepeatMs) {
        return false;
    }
    // The stamp goes back to empty, not to the current time, so the next command is admitted
    // without a time check.
    g_uiHairShopGuardStamp = 0;
    return true;
}

std::uint32_t HairShopGuard::GetStamp() {
    return g_uiHairShopGuardStamp;
}

// Forgets the held time, so that the next command passes whatever came before it.
void HairShopGuard::Reset() {
    g_uiHairShopGuardStamp = 0;
}

// --- CColorIcon ---------------------------------------------------------------------------

CColorIcon::CColorIcon() = default;

CColorIcon* CColorIcon::New(std::int32_t x, std::int32_t y, NiNode* pkParent) {
    return NewRegisteredWindow<CColorIcon>(
        [&](CColorIcon& kIcon) { return kIcon.Create(x, y, pkParent); });
}

bool CColorIcon::Create(std::int32_t x, std::int32_t y, NiNode* pkParent) {
    if (!RkWinLRBut::CreateSized(x, y, 32, 32, pkParent, 0, 0)) {
        return false;
    }
    CreateIcon(32, 32);
    return true;
}

void CColorIcon::SetColor(std::uint8_t ucColor) {
    // The colour number doubles as the picture index in the icon texture, so it is used only if
    // the colour table has a row for it. Otherwise the icon loses its picture, is hidden and takes
    // no input.
    if (HairShopColorRow(ucColor)) {
        SetPicture(GetMenuIconTexture("HairColor"), ucColor, 32, 32);
        Show(true);
        Enable(true);
    } else {
        SetPicture(nullptr, -1, 32, 32);
        Show(false);
        Enable(false);
    }
    // Kept in both cases, because FireCommand compares it with kNoColor and ShowTooltip looks its
    // row up again.
    m_ucColor = ucColor;
}

// Posts the colour as the command's data to the parent window. There it arrives in
// CHairShopwin::OnCommand under the icon's command id, and Carry casts it back to a byte.
void CColorIcon::FireCommand() {
    RkWin* pkParent = GetParentWin();
    if (m_ucColor == kNoColor || !pkParent) {
        return;
    }
    RkWin::PostCommand(pkParent, GetCommandId(), m_ucColor);
}

void CColorIcon::ShowTooltip() {
    if (const DataRow kRow = HairShopColorRow(m_ucColor)) {
        // Copied into a std::string to have a terminated text for SetTooltipText.
        const std::string kName(kRow.Text(kHairColorInfoNameOffset, 32));
        SetTooltipText(kName.c_str());
    }
    RkWin::ShowTooltip();
}

// --- CHairShopwin -------------------------------------------------------------------------

CHairShopwin* CHairShopwin::New(CHairShopFrameWork* pkFrameWork) {
    return NewWindow<CHairShopwin>(pkFrameWork);
}

// The theme texture, the layout with its main panel, and both title nodes are required; without
// one of them creation fails. Missing buttons, swatches or the list are tolerated, which is why
// the other methods test those pointers before use.
bool CHairShopwin::Create(CHairShopFrameWork* pkFrameWork) {
    m_pkFrameWork = pkFrameWork;
    NiSourceTexture* pkTheme = GetInterfaceTexture(kThemeTexture);
    if (!pkTheme) {
        return false;
    }
    NiNodePtr spLayout;
    if (!LoadLayout("\\shop\\HairShopWin.nif", spLayout) ||
        !CreateFrameFromLayout(spLayout, "Panel01", pkFrameWork, "HairShopWin", pkTheme)) {
        return false;
    }
    std::int32_t ox = 0, oy = 0, w = 0, h = 0;
    // The panel's corner is the origin that sprites, titles, swatches and the list subtract from
    // their layout positions.
    GetLayoutNodeRect(spLayout, "Panel01", ox, oy, w, h);
    HairShopSprite(spLayout, "Panel01", pkTheme, this, ox, oy);
    HairShopSprite(spLayout, "Panel03", pkTheme, this, ox, oy);
    NiSourceTexture* pkTheme19 = GetInterfaceTexture(kHairShopThemeTexture19);
    HairShopSprite(spLayout, "Theme", pkTheme19, this, ox, oy);
    const std::pair<const char*, std::uint32_t> kTitles[] = {{"WinTitle01", 0x304F827B},
                                                             {"WinTitle02", 0x44553474}};
    for (const auto& [pcNode, uiText] : kTitles) {
        std::int32_t x = 0, y = 0, tw = 0, th = 0;
        // x, y, tw and th are filled by this call and used for the text below, so a missing node
        // has to stop here.
        if (!GetLayoutNodeRect(spLayout, pcNode, x, y, tw, th)) {
            return false;
        }
        RkWinText* pkTitle = RkWinText::New(x - ox, y - oy + 2, static_cast<std::uint32_t>(tw),
                                            static_cast<std::uint32_t>(th),
                                            GetFontByIndex(kHairShopTitleFont), this, nullptr, 0);
        if (pkTitle) {
            pkTitle->SetAlign(kHairShopCentred);
            pkTitle->SetColor(NiColorA(1.0f, 1.0f, 0.0f, 1.0f));
            pkTitle->SetText(HairShopWinText(uiText));
            pkTitle->Enable(false);
        }
    }
    // Buttons stand at their node positions.
    auto button = [&](std::int32_t iCommand, std::initializer_list<const char*> kFrames,
                      std::uint32_t uiLabel) -> RkWinBut* {
        std::int32_t x = 0, y = 0;
        RkSprDataPtr spData = HairShopFrames(spLayout, kFrames, pkTheme, x, y);
        RkWinBut* pkBut = spData ? RkWinBut::New(x, y, spData, this, iCommand, nullptr, 0) : nullptr;
        HairShopLabel(pkBut, uiLabel);
        return pkBut;
    };
    auto columnButton = [&](std::int32_t iCommand, const char* pcOff, const char* pcOn,
                            std::uint32_t uiLabel) -> ColumnBut* {
        std::int32_t x = 0, y = 0;
        RkSprDataPtr spData = HairShopFrames(spLayout, {pcOff, pcOn}, pkTheme, x, y);
        ColumnBut* pkBut = spData ? ColumnBut::New(x, y, spData, this, iCommand, 0) : nullptr;
        HairShopLabel(pkBut, uiLabel);
        return pkBut;
    };
    // The command numbers are tied to the switch in Carry: 0 to 2 open a page, 3 to 5 pick a list
    // tab, 7 goes back and 8 to 10 pick a colour tab. A number changed here must be changed there
    // too. The three category buttons differ in their first frame and share the other three.
    m_apkCategoryTabs[0] = button(0, {"Shape_Tab01_On", "Shape_Tab04_Click", "Shape_Tab04_Over",
                                      "Shape_Tab04_Off"}, 0x473C2122);
    m_apkCategoryTabs[1] = button(1, {"Shape_Tab02_On", "Shape_Tab04_Click", "Shape_Tab04_Over",
                                      "Shape_Tab04_Off"}, 0x3A362120);
    m_apkCategoryTabs[2] = button(2, {"Shape_Tab03_On", "Shape_Tab04_Click", "Shape_Tab04_Over",
                                      "Shape_Tab04_Off"}, 0xCFD7BBFB);
    m_apkListTabs[0] = columnButton(3, "Shape_Tab01_Off", "Shape_Tab01_On", 0x827E8A77);
    m_apkListTabs[1] = columnButton(4, "Shape_Tab02_Off", "Shape_Tab02_On", 0x788B80B6);
    m_apkListTabs[2] = columnButton(5, "Shape_Tab03_Off", "Shape_Tab03_On", 0x958D927D);
    m_pkBackButton =
        button(7, {"Shape_Tab04_Nor", "Shape_Tab04_Click", "Shape_Tab04_Over"}, 0xD4D65134);
    // The colour tabs carry the same three labels as the list tabs, since both sets pick from the
    // same grade bounds, kTabLowest and kTabHighest.
    m_apkColorTabs[0] = columnButton(8, "Color_Tab01_Off", "Color_Tab01_On", 0x827E8A77);
    m_apkColorTabs[1] = columnButton(9, "Color_Tab02_Off", "Color_Tab02_On", 0x788B80B6);
    m_apkColorTabs[2] = columnButton(10, "Color_Tab03_Off", "Color_Tab03_On", 0x958D927D);

    char acName[24];
    for (std::int32_t i = 1; i <= kSwatchCount; ++i) {
        // Node names count from 01 while the array counts from 0, hence the i - 1 below.
        std::snprintf(acName, sizeof(acName), "IconSlot%02d", i);
        std::int32_t x = 0, y = 0;
        RkSprDataPtr spData = CreateSprDataFromLayout(spLayout, acName, x, y, pkTheme);
        // A missing slot node skips only this swatch.
        if (!spData) {
            continue;
        }
        RkWinSpr::New(x - ox, y - oy, spData, this, acName, 0);
        // Placed one pixel in from the slot's background sprite, which was made first.
        CColorIcon* pkIcon = CColorIcon::New(x - ox + 1, y - oy + 1, this);
        if (pkIcon) {
            pkIcon->SetCommandId(kSwatchCommand);
            // Starts without a colour; SelectColorTab(0) at the end of Create hands out the real
            // ones.
            pkIcon->SetColor(CColorIcon::kNoColor);
            pkIcon->SetTooltipWin(GetSharedTooltipWin());
        }
        m_apkSwatches[static_cast<std::size_t>(i - 1)] = pkIcon;
    }

    SLWCreateInfo kInfo;
    SLWCreateInfo::Item* pkRow = kInfo.AddItem();
    pkRow->m_iKind = SLWCreateInfo::KIND_ROW;
    pkRow->m_pkLayout = spLayout;
    pkRow->m_kNames = {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"};
    SLWCreateInfo::Item* pkColumn = kInfo.AddItem();
    pkColumn->m_iKind = SLWCreateInfo::KIND_COLUMN;
    pkColumn->m_pkLayout = spLayout;
    pkColumn->m_kNames = {"Column01"};
    kInfo.m_iOriginX = 1;
    kInfo.m_iOriginY = 0;
    // Must follow the filling of both items and come before SlideListWin::New, which is given the
    // finished description.
    kInfo.Resolve(pkTheme);
    std::int32_t lx = 0, ly = 0;
    if (RkSprDataPtr spBox = CreateSprDataFromLayout(spLayout, "TextBox", lx, ly, pkTheme)) {
        m_pkList = SlideListWin::New(lx - ox, ly - oy, spBox, this, kInfo, 0, false);
        if (m_pkList) {
            m_pkList->SetSelectCommand(kListCommand);
            m_pkList->Refresh();
        }
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.8f, 0.4f);
    // Only requested here; the first Update makes it the current page and shows or hides the tabs
    // to match.
    m_ucPendingPage = PAGE_CATEGORY;
    // Colours do not depend on the page, so the first colour tab can be filled at once.
    SelectColorTab(0);
    return true;
}

// Carries out a page change that Create or Carry has requested. The request is cleared as it is
// taken, so the tabs and the list are rebuilt once per change and not on each update.
void CHairShopwin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (m_ucPendingPage == kNoPage) {
        return;
    }
    m_ucPage = m_ucPendingPage;
    m_ucPendingPage = kNoPage;
    const bool bCategories = m_ucPage == PAGE_CATEGORY;
    // The gender page has just two fixed rows, so it shows no grade tabs.
    const bool bListTabs = m_ucPage == PAGE_HAIR || m_ucPage == PAGE_FACE;
    for (RkWinBut* pkTab : m_apkCategoryTabs) {
        if (pkTab) {
            pkTab->Enable(bCategories);
            pkTab->Show(bCategories);
        }
    }
    for (ColumnBut* pkTab : m_apkListTabs) {
        if (pkTab) {
            pkTab->Enable(bListTabs);
            pkTab->Show(bListTabs);
        }
    }
    if (bCategories) {
        if (m_pkList) {
            m_pkList->RemoveAllRows();
        }
    } else if (m_ucPage <= PAGE_GENDER) {
        // Has to come after m_ucPage is set, because SelectShapeTab decides by it what to list. It
        // also fills the gender page, whose tabs are hidden.
        SelectShapeTab(0);
    }
}

void CHairShopwin::SelectShapeTab(std::int32_t iTab) {
    for (std::size_t i = 0; i < m_apkListTabs.size(); ++i) {
        if (m_apkListTabs[i]) {
            // The marking is done before the checks below, so a tab number outside 0 to 2 unmarks
            // all tabs and leaves the list as it was.
            m_apkListTabs[i]->SetSelected(static_cast<std::int32_t>(i) == iTab);
        }
    }
    if (iTab < 0 || iTab > 2 || !m_pkList || m_ucPage == PAGE_CATEGORY || m_ucPage > PAGE_GENDER) {
        return;
    }
    const std::uint8_t ucLow = kTabLowest[iTab];
    const std::uint8_t ucHigh = kTabHighest[iTab];
    m_pkList->RemoveAllRows();
    auto addRow = [&](std::string_view kText, std::int32_t iValue) {
        const std::string kCopy(kText);
        const std::int32_t iRow = m_pkList->AddRow(kCopy.c_str());
        // The row carries the id of its style, face or gender. Carry reads it back on selection,
        // so the row's place in the list need not match the id, and skipped entries do no harm.
        m_pkList->SetRowData(iRow, iValue);
    };
    const std::uint8_t* pucLooks =
        m_pkFrameWork ? m_pkFrameWork->GetPreviewLooks().data() : nullptr;
    if (m_ucPage == PAGE_HAIR) {
        AppearanceList kHair;
        if (pucLooks) {
            // The first byte of the looks holds the class in bits 2 to 6 and one more flag in bit
            // 7. For example 0xA6 gives 0xA6 >> 2 & 0x1F = 9 as the class and 1 as the flag. The
            // shift binds tighter than the mask, so no brackets are needed.
            ListHairStylesInGrades(GetBaseClass(pucLooks[0] >> 2 & 0x1F),
                                   static_cast<std::uint8_t>(pucLooks[0] >> 7), ucLow, ucHigh,
                                   kHair);
        }
        for (std::uint32_t v : kHair) {
            const std::uint8_t ucValue = static_cast<std::uint8_t>(v);
            // A style without a table row has no name to show and is left out. Without a framework
            // there are no looks, and the list stays empty.
            if (const DataRow kRow = FindHairInfoById(ucValue)) {
                addRow(kRow.Text(kHairInfoNameOffset, 32), ucValue);
            }
        }
    } else if (m_ucPage == PAGE_FACE) {
        AppearanceList kFaces;
        ListFacesInGrades(ucLow, ucHigh, kFaces);
        const FaceInfoTab* pkTable = FaceInfoTab::GetInstance();
        for (std::uint32_t v : kFaces) {
            const std::uint8_t ucValue = static_cast<std::uint8_t>(v);
            // Faces use their value directly as the row index, so it is checked against the row
            // count; hair styles are looked up by id instead.
            if (pkTable && ucValue < pkTable->GetRowCount()) {
                addRow(pkTable->GetRow(ucValue).Text(kFaceInfoNameOffset, 32), ucValue);
            }
        }
    } else {
        // The row data is the value SetGender receives: 1 for male, 0 for female. The grade bounds
        // play no part on this page.
        addRow(HairShopWinText(kHairShopMaleText), 1);
        addRow(HairShopWinText(kHairShopFemaleText), 0);
    }
    m_pkList->SetAlignAll(kHairShopCentred);
    m_pkList->Refresh();
}

void CHairShopwin::SelectColorTab(std::int32_t iTab) {
    for (std::size_t i = 0; i < m_apkColorTabs.size(); ++i) {
        if (m_apkColorTabs[i]) {
            m_apkColorTabs[i]->SetSelected(static_cast<std::int32_t>(i) == iTab);
        }
    }
    // Returns after unmarking the tabs; the swatches keep the colours they had.
    if (iTab < 0 || iTab > 2) {
        return;
    }
    AppearanceList kColors;
    ListHairColorsInGrades(kTabLowest[iTab], kTabHighest[iTab], kColors);
    for (std::size_t i = 0; i < m_apkSwatches.size(); ++i) {
        if (m_apkSwatches[i]) {
            // Swatches past the end of the list are reset, so no colour of the previous tab stays
            // behind. With 4 colours the first four swatches receive them and the rest get
            // kNoColor. Colours beyond the number of swatches are not shown.
            m_apkSwatches[i]->SetColor(i < kColors.size() ? static_cast<std::uint8_t>(kColors[i])
                                                          : CColorIcon::kNoColor);
        }
    }
}

void CHairShopwin::OnCommand(std::int32_t iId, std::intptr_t data) {
    // The guard covers all commands of this window together: a click on a swatch soon after a tab
    // can be refused as well. A refused command is dropped, not kept for later.
    if (!HairShopGuard::Admit(platform::TickMs())) {
        return;
    }
    Carry(iId, data);
}

// Does the work of a command without the time guard, which OnCommand applies before calling it.
void CHairShopwin::Carry(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case 0:
    case 1:
    case 2: {
        // Commands 0, 1 and 2 become pages 1, 2 and 3, so the order of the category buttons must
        // follow the page numbers.
        const auto ucPage = static_cast<std::uint8_t>(iId + 1);
        if (m_ucPendingPage != ucPage) {
            m_ucPendingPage = ucPage;
        }
        break;
    }
    case 3:
    case 4:
    case 5:
        SelectShapeTab(iId - 3);
        break;
    case 7:
        // Going back is requested only if the category page is neither shown nor already on its
        // way.
        if (m_ucPage != PAGE_CATEGORY && m_ucPendingPage != PAGE_CATEGORY) {
            m_ucPendingPage = PAGE_CATEGORY;
        }
        break;
    case 8:
    case 9:
    case 10:
        SelectColorTab(iId - 8);
        break;
    case kSwatchCommand:
        if (m_pkFrameWork) {
            m_pkFrameWork->SetHairColor(static_cast<std::uint8_t>(data));
        }
        break;
    case kListCommand: {
        if (!m_pkList || !m_pkFrameWork) {
            break;
        }
        const std::int32_t iRow = m_pkList->GetSelectedRow();
        std::int32_t iValue = 0;
        // A selection without a row, or a row without data, changes nothing in the preview.
        if (iRow < 0 || !m_pkList->GetRowData(iRow, iValue)) {
            break;
        }
        // The same list serves three pages, so the current page decides what the stored value
        // means.
        if (m_ucPage == PAGE_HAIR) {
            m_pkFrameWork->SetHair(static_cast<std::uint8_t>(iValue));
        } else if (m_ucPage == PAGE_FACE) {
            m_pkFrameWork->SetFace(static_cast<std::uint8_t>(iValue));
        } else if (m_ucPage == PAGE_GENDER) {
            m_pkFrameWork->SetGender(iValue != 0 ? 1 : 0);
        }
        break;
    }
    default:
        break;
    }
}

// --- CHairShopViewCtrlWin -----------------------------------------------------------------

CHairShopViewCtrlWin* CHairShopViewCtrlWin::New(CHairShopFrameWork* pkFrameWork) {
    return NewWindow<CHairShopViewCtrlWin>(pkFrameWork);
}

bool CHairShopViewCtrlWin::Create(CHairShopFrameWork* pkFrameWork) {
    m_pkFrameWork = pkFrameWork;
    NiSourceTexture* pkTexture = GetInterfaceTexture(kHairShopTurnTexture);
    if (!pkTexture) {
        return false;
    }
    NiNodePtr spLayout;
    if (!LoadLayout("\\Shop\\CreatCharTurnButton.nif", spLayout) ||
        !CreateEmpty(0, 0, nullptr, pkFrameWork, "HairShopViewCtrlWin", 0)) {
        return false;
    }
    std::int32_t x = 0, y = 0;
    // A missing first frame leaves this button out, but the window is still created. x and y are
    // written anew by the second call before they are used for the right button.
    if (RkSprDataPtr spData = HairShopFrames(spLayout, {"TurnL", "TurnLClick"}, pkTexture, x, y)) {
        m_pkLeft = RkWinBut::New(x, y, spData, this, 0, nullptr, 0);
    }
    if (RkSprDataPtr spData = HairShopFrames(spLayout, {"TurnR", "TurnRClick"}, pkTexture, x, y)) {
        m_pkRight = RkWinBut::New(x, y, spData, this, 1, nullptr, 0);
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.33f, 0.44f);
    SetMovable(false);
    return true;
}

void CHairShopViewCtrlWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (!m_pkFrameWork || (iId != 0 && iId != 1)) {
        return;
    }
    // Both buttons switch the turning on or off, and the direction is set in either case. Starting
    // from rest, left begins turning with direction 1; pressing right then stops it and leaves
    // direction 0.
    m_pkFrameWork->SetTurning(!m_pkFrameWork->IsTurning());
    m_pkFrameWork->SetTurnDirection(iId == 0 ? 1 : 0);
}

// --- CHairShopOkCancelWin -----------------------------------------------------------------

CHairShopOkCancelWin* CHairShopOkCancelWin::New(CHairShopFrameWork* pkFrameWork) {
    return NewWindow<CHairShopOkCancelWin>(pkFrameWork);
}

bool CHairShopOkCancelWin::Create(CHairShopFrameWork* pkFrameWork) {
    m_pkFrameWork = pkFrameWork;
    // 0 means that buying is not locked; Update and OnCommand both test for it.
    m_uiBuyTime = 0;
    NiNodePtr spLayout;
    if (!LoadLayout("\\shop\\ShopPanel.nif", spLayout) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkFrameWork, "CHairShopOkCancelWin")) {
        return false;
    }
    std::int32_t ox = 0, oy = 0, w = 0, h = 0;
    GetLayoutNodeRect(spLayout, "Frame", ox, oy, w, h);
    if (RkWinSpr* pkPanel = HairShopSprite(spLayout, "TextPanel", nullptr, this, ox, oy)) {
        // The guide text is a child of its panel and takes the panel's size, so without the panel
        // there is no guide text.
        m_pkGuide = RkWinText::New(0, 2, static_cast<std::uint32_t>(pkPanel->GetWidth()),
                                   static_cast<std::uint32_t>(pkPanel->GetHeight()),
                                   GetFontByIndex(kHairShopLabelFont), pkPanel, nullptr, 0);
        if (m_pkGuide) {
            m_pkGuide->SetAlign(0);
            m_pkGuide->Enable(false);
            if (RkTextGeometry* pkText = m_pkGuide->GetTextGeometry()) {
                pkText->SetLineSpacing(6);
            }
            m_pkGuide->SetText(HairShopWinText(kHairShopGuideText));
        }
    }
    if (RkWinSpr* pkPlane = HairShopSprite(spLayout, "Plane01", nullptr, this, ox, oy)) {
        pkPlane->Enable(false);
        // The window itself is placed in the lower right corner of the screen below, and this
        // offset cancels that in x. On a screen 1024 wide a window of 300 stands at 724, and the
        // plane at 300 - 1024 = -724 inside it, so it begins at the left screen edge. Its bottom
        // meets the window's bottom.
        pkPlane->SetPos(GetWidth() - static_cast<std::int32_t>(ms_uiScreenWidth),
                        GetHeight() - pkPlane->GetHeight());
    }
    auto button = [&](std::int32_t iCommand, std::initializer_list<const char*> kFrames,
                      std::uint32_t uiLabel, RkWinText** ppkLabel) -> RkWinBut* {
        std::int32_t x = 0, y = 0;
        RkSprDataPtr spData = HairShopFrames(spLayout, kFrames, nullptr, x, y);
        RkWinBut* pkBut =
            spData ? RkWinBut::New(x - ox, y - oy, spData, this, iCommand, nullptr, 0) : nullptr;
        RkWinText* pkLabel = HairShopLabel(pkBut, uiLabel);
        // The caller passes null when it has no use for the label, as for the reset button.
        if (ppkLabel) {
            *ppkLabel = pkLabel;
        }
        return pkBut;
    };
    m_pkBuyButton = button(CMD_BUY, {"PrePageNor", "PrePageClick", "PrePageOver"}, 0xDA473531,
                           &m_pkBuyLabel);
    if (m_pkBuyButton) {
        m_pkBuyButton->SetClickSound(false);
    }
    button(CMD_RESET, {"CreatCharNor", "CreatCharClick", "CreatCharOver"}, 0xBBE8DC30, nullptr);
    m_pkLeaveButton =
        button(CMD_LEAVE, {"StartNor", "StartClick", "StartOver"}, 0x45B392AC, &m_pkLeaveLabel);
    // Uses the window's final size to put its lower right corner in that of the screen; the
    // plane's offset above depends on this position.
    SetPos(static_cast<std::int32_t>(ms_uiScreenWidth) - GetWidth(),
           static_cast<std::int32_t>(ms_uiScreenHeight) - GetHeight());
    SetMovable(false);
    return true;
}

void CHairShopOkCancelWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // Lifts the lock once more than kBuyLockMs have passed and enables the button again. The
    // unsigned difference still holds when the timer wraps.
    if (m_uiBuyTime != 0 && platform::TickMs() - m_uiBuyTime > kBuyLockMs) {
        m_uiBuyTime = 0;
        if (m_pkBuyButton) {
            m_pkBuyButton->Enable(true);
        }
    }
}

void CHairShopOkCancelWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (!m_pkFrameWork) {
        return;
    }
    switch (iId) {
    case CMD_BUY:
        // The time is tested here as well as the button being disabled, so a second buy command
        // that still arrives during the lock does nothing. Leaving and resetting are not held up
        // by it.
        if (m_uiBuyTime == 0) {
            m_pkFrameWork->ConfirmPurchase();
            if (m_pkBuyButton) {
                m_pkBuyButton->Enable(false);
            }
            // A timer reading 0 would look like no lock at all.
            m_uiBuyTime = std::max<std::uint32_t>(platform::TickMs(), 1);
        }
        break;
    case CMD_LEAVE:
        m_pkFrameWork->Leave();
        break;
    case CMD_RESET:
        m_pkFrameWork->RevertPreview();
        break;
    default:
        break;
    }
}

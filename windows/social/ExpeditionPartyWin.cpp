/*
 * Shows one expedition party as a movable panel with a name, an HP bar and a strip of state icons
 * for each member. The display is rebuilt from RaidInfo every frame: Update clears the wanted
 * state, FillRow and FillKind record what each occupied row should show, and ApplyRows then
 * changes only the windows that differ. The row filters are the data kept here between frames;
 * each is a bit set that picks which kinds of state a row shows, edited through a popup menu per
 * row. Opening a menu is a request that the next Update carries out, and the choice comes back
 * through OnMessage for the row marked at that time. Create has to build the bars before the icons
 * are laid out, because their places and width are taken from the bars.
 */
#include "windows/social/ExpeditionPartyWin.h"

#include "actors/Char.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/AbStateRows.h"
#include "data/AccountCharData.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/RaidInfo.h"
#include "login/AppearanceOptions.h"
#include "ui/AbstateIcon.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/PopupMenu.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/social/EntryIconWin.h"
#include "windows/social/ExpeditionWin.h"
#include "windows/social/SocialWinParts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr std::uint32_t kPartyRowHelpTexture = 4;
constexpr std::int32_t kPartyRowFont = 1;
constexpr int kPartyRowAlignLeft = 4;
// The row button starts this far left of and above the name and is larger by the same amounts, so
// its right and bottom edges still meet the name's.
constexpr std::int32_t kPartyRowButLeft = 4;
constexpr std::int32_t kPartyRowButUp = 12;
constexpr std::int32_t kPartyRowMenuOffset = 100;
// The state kinds the filter bits 0-4 show, in the order a row fills them.
constexpr std::uint32_t kPartyRowKinds[ExpeditionPartyWin::kFilterEntries] = {1, 2, 3, 0, 4};
// A one-byte flag just behind the 32-bit display group; zero keeps a state out of the rows
// whatever the filter says.
constexpr std::size_t kPartyRowShowInParty = AbStateViewRow::kDisplayGroup + 4;
constexpr std::size_t kPartyRowStateName = 70;
const NiColorA kPartyRowWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kPartyRowGrey(128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f);

// Table 2 reads TextData2, any other value TextData. A missing text becomes an empty string, so
// the callers can format or set the result without a null test.
const char* PartyRowText(std::uint32_t uiId, int iTable) {
    const char* pcText = iTable == 2 ? TextData2::GetText(uiId) : TextData::GetText(uiId);
    return pcText ? pcText : "";
}

// The HP bar frame of a class id: 1 fighter, 6 cleric, 11 archer, 16 mage, 21 joker,
// 26 sentinel (by the base class); -1 keeps the frame.
std::int32_t PartyRowBarFrame(std::uint8_t ucClass) {
    switch (GetBaseClass(ucClass)) {
    case 1: return 0;
    case 6: return 1;
    case 11: return 2;
    case 16: return 3;
    case 21: return 4;
    case 26: return 5;
    default: return -1;
    }
}

// Row nodes are numbered from 01 in the layout: the format "Party01Member%.2d" with 3 gives
// "Party01Member03". A result longer than 47 characters would be cut to fit the buffer.
std::string PartyRowNode(const char* pcFormat, int iRow) {
    char acNode[48];
    std::snprintf(acNode, sizeof(acNode), pcFormat, iRow);
    return acNode;
}

void PartyRowShow(RkWin* pkWin, bool bShow) {
    if (pkWin) {
        pkWin->Show(bShow);
    }
}

// Shown and enabled as asked, touching the window only when it differs.
void PartyRowShowEnabled(RkWin* pkWin, bool bOn) {
    if (!pkWin) {
        return;
    }
    if (pkWin->IsShown() != bOn) {
        pkWin->Show(bOn);
    }
    if (pkWin->IsEnabled() != bOn) {
        pkWin->Enable(bOn);
    }
}

// Rows are placed every frame, so a window already in its place is left alone.
void PartyRowPlace(RkWin* pkWin, std::int32_t x, std::int32_t y) {
    if (pkWin && (pkWin->GetX() != x || pkWin->GetY() != y)) {
        pkWin->SetPos(x, y);
    }
}

} // namespace

ExpeditionPartyWin* ExpeditionPartyWin::New(IDirectMessenger* pkOwner, std::int32_t iParty) {
    return NewRegisteredWindow<ExpeditionPartyWin>(
        [&](ExpeditionPartyWin& kWin) { return kWin.Create(pkOwner, iParty); });
}

// Builds the window around the title node, whose rectangle becomes the frame. Missing panel,
// buttons, bars or state boxes make it fail; a missing name text, icon or filter menu does not, so
// later code tests those pointers.
bool ExpeditionPartyWin::Create(IDirectMessenger* pkOwner, std::int32_t iParty) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0, px = 0, py = 0;
    if (!LoadLayout(kLayoutFile, spLayout) || !GetLayoutNodeRect(spLayout, "Party01Member01NameText", fx, fy, fw, fh)) {
        return false;
    }
    RkSprDataPtr spPanel = CreateSprDataFromLayout(spLayout, "Panel01", px, py);
    if (!spPanel || !spPanel->GetTexture() ||
        !CreateFrameFromLayout(spLayout, "Party01Member01NameText", pkOwner, "ExpedtionPartyWin", spPanel->GetTexture())) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // Node positions are relative to the layout, child positions to this frame. With the title
    // node at x 100, a node at x 96 lands at -4.
    kBuilder.SetOrigin(fx, fy);
    // The panel is the sprite read above: reading a layout node as a sprite moves its
    // corners to the origin, so a second read of "Panel01" would put it under the title.
    m_pPanel = RkWinSpr::New(px - fx, py - fy, spPanel, this, nullptr, 0);
    if (!m_pPanel) {
        return false;
    }
    m_pPanel->Enable(false);
    if (RkWinBut* pkTitleBut = kBuilder.CreateBut(CMD_TITLE, "Party01Nor", "Party01Click", "Party01Over", nullptr, nullptr)) {
        pkTitleBut->Enable(false);
    }
    // Parties are counted from 0 in the model and from 1 in the title, so party 0 is shown as 1.
    const std::string kTitle = FormatChecked(PartyRowText(kTitleText2, 2), {iParty + 1});
    RkWinText* pkTitle = RkWinText::New(0, 0, static_cast<std::uint32_t>(std::max(fw, 1)),
                                        static_cast<std::uint32_t>(std::max(fh, 1)), GetFontByIndex(kPartyRowFont), this,
                                        nullptr, 0);
    if (pkTitle) {
        pkTitle->SetAlign(5);
        pkTitle->SetColor(kPartyRowWhite);
        pkTitle->SetText(kTitle.c_str());
        pkTitle->Enable(false);
    }
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    m_pMaxBut = kBuilder.CreateBut(CMD_MAXIMISE, "MaxNor", "MaxClick", "MaxOver", nullptr, nullptr);
    m_pMinBut = kBuilder.CreateBut(CMD_MINIMISE, "MinNor", "MinClick", "MinOver", nullptr, nullptr);
    // The rows come before the icons are laid out below, since CreateRows supplies the bars and
    // m_iBarWidth that LayoutStateIcons reads.
    if (!m_pMaxBut || !m_pMinBut || !CreateRows(spLayout, fx, fy) || !GetInterfaceTexture(kPartyRowHelpTexture) ||
        !CreateStateIcons()) {
        return false;
    }
    // Expanded at first: the maximise button waits hidden.
    m_pMaxBut->Enable(false);
    m_pMaxBut->Show(false);
    // Gives the icons a first place and opens all columns to FillKind, which compares against the
    // slot count stored by this call.
    LayoutStateIcons(kStateColumns, 0);
    m_iParty = iParty;
    m_bOpenFilterMenu = false;
    for (int iRow = 0; iRow < kRows; ++iRow) {
        PopupMenuWin* pkMenu = PopupMenuWin::New(GetInterfaceTexture(1), 4, 4, nullptr);
        if (!pkMenu) {
            continue;
        }
        // Choices made in the menu are reported to this window's OnMessage.
        pkMenu->SetParentTarget(this);
        static constexpr std::uint32_t kFilterTexts2[kFilterEntries] = {0x3569283D, 0x356C3181, 0x3566338F,
                                                                        0xDB1D2246, 0xDE13DBE2};
        for (int i = 0; i < kFilterEntries; ++i) {
            if (PopupMenuTextCheck* pkItem =
                    PopupMenuTextCheck::New(PartyRowText(kFilterTexts2[i], 2), kFirstFilterEntry + i, nullptr, nullptr, 0)) {
                // The tag carries the filter bit: OnMessage subtracts kFirstFilterEntry to get
                // back i, so the entries must stay in bit order.
                pkItem->SetTag(kFirstFilterEntry + i);
                pkMenu->AddItem(pkItem);
            }
        }
        pkMenu->FitToItems(0);
        pkMenu->Show(false);
        m_pFilterMenus[static_cast<std::size_t>(iRow)] = pkMenu;
        // Called after the menu is stored, because SetRowFilter finds the menu through
        // m_pFilterMenus to clear its check marks.
        SetRowFilter(iRow, 0);
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.4f, 0.5f);
    return true;
}

// Creates the bar, name and click area of each row. The bar sprites are named in the order
// PartyRowBarFrame counts them, fighter 0 to sentinel 5, so a change to one order needs the same
// change in the other.
bool ExpeditionPartyWin::CreateRows(NiNode* pkLayout, std::int32_t iOriginX, std::int32_t iOriginY) {
    for (int iRow = 0; iRow < kRows; ++iRow) {
        const auto r = static_cast<std::size_t>(iRow);
        RkWinSpr* pkBar = EntryIconWin::SpriteAtNode(pkLayout, "HP_Fighter",
                                                     {"HP_Cleric", "HP_Archer", "HP_Mage", "HP_Joker", "HP_Sentinel"},
                                                     PartyRowNode("Party01Member%.2d", iRow + 1).c_str(), iOriginX,
                                                     iOriginY, this);
        std::int32_t x = 0, y = 0, w = 0, h = 0;
        if (!pkBar || !GetLayoutNodeRect(pkLayout, PartyRowNode("Party01Member%.2dName", iRow + 1).c_str(), x, y, w, h)) {
            return false;
        }
        m_pHpBars[r] = pkBar;
        x -= iOriginX;
        y -= iOriginY;
        m_pNameTexts[r] = RkWinAbbreviateText::New(x, y, static_cast<std::uint32_t>(std::max(w, 1)),
                                                   static_cast<std::uint32_t>(std::max(h, 1)),
                                                   GetFontByIndex(kPartyRowFont), this, nullptr, 0, 0, false, nullptr,
                                                   RkWinAbbreviateText::kDefaultWidthReserve);
        if (m_pNameTexts[r]) {
            m_pNameTexts[r]->SetAlign(kPartyRowAlignLeft);
            m_pNameTexts[r]->SetText("");
            m_pNameTexts[r]->Enable(false);
        }
        m_pRowButs[r] = RkWinLRBut::NewSized(x - kPartyRowButLeft, y - kPartyRowButUp,
                                             static_cast<std::uint32_t>(std::max(w + kPartyRowButLeft, 1)),
                                             static_cast<std::uint32_t>(std::max(h + kPartyRowButUp, 1)), this, CMD_ROW,
                                             CMD_ROW_RIGHT);
        if (m_pRowButs[r]) {
            // Row numbers travel from 1 in the command data; OnCommand takes the 1 off again.
            m_pRowButs[r]->SetCommandData(iRow + 1);
            m_pRowButs[r]->SetRightCommandData(iRow + 1);
        }
    }
    // Taken while the bars still have their full width, as FillRow narrows them later. The first
    // row's width serves as the full width for all rows.
    m_iBarWidth = m_pHpBars[0]->GetWidth();
    return true;
}

// All boxes are made from the same layout node and hidden; their places come from LayoutStateIcons
// and FillRow. An icon sits 2 pixels inside its box on each side, so a box 34 wide holds an icon
// 30 wide.
bool ExpeditionPartyWin::CreateStateIcons() {
    NiNodePtr spStates;
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!LoadLayout(kStateLayoutFile, spStates) || !GetLayoutNodeRect(spStates, "CharBuffBox00", x, y, w, h)) {
        return false;
    }
    for (std::size_t i = 0; i < m_pStateBoxes.size(); ++i) {
        RkWinSpr* pkBox = AddLayoutSprite(spStates, "CharBuffBox00", 0);
        if (!pkBox) {
            return false;
        }
        pkBox->Enable(false);
        pkBox->Show(false);
        m_pStateBoxes[i] = pkBox;
        m_pStateIcons[i] = AbstateIcon::New(2, 2, static_cast<std::uint32_t>(std::max(w - 4, 1)),
                                            static_cast<std::uint32_t>(std::max(h - 4, 1)), this, false);
        if (m_pStateIcons[i]) {
            m_pStateIcons[i]->SetTooltipWin(GetSharedTooltipWin());
            m_pStateIcons[i]->Enable(false);
            m_pStateIcons[i]->Show(false);
        }
    }
    return true;
}

void ExpeditionPartyWin::OnDestroy() {
    // The menus leave the manager after the window (the manager may be walking its windows).
    for (NiPointer<PopupMenuWin>& spMenu : m_pFilterMenus) {
        if (spMenu) {
            PostEvent(spMenu, EVENT_DESTROY, 0, 0);
        }
        spMenu = nullptr;
    }
    RkWinFrame::OnDestroy();
}

// The icons are stored row by row, so row 2, column 3 is index 2 * kStateColumns + 3. A row or
// column out of range gives null.
AbstateIcon* ExpeditionPartyWin::GetStateIcon(int iRow, int iColumn) const {
    return iRow >= 0 && iRow < kRows && iColumn >= 0 && iColumn < kStateColumns
               ? m_pStateIcons[static_cast<std::size_t>(iRow * kStateColumns + iColumn)]
               : nullptr;
}

RkWinSpr* ExpeditionPartyWin::GetStateBox(int iRow, int iColumn) const {
    return iRow >= 0 && iRow < kRows && iColumn >= 0 && iColumn < kStateColumns
               ? m_pStateBoxes[static_cast<std::size_t>(iRow * kStateColumns + iColumn)]
               : nullptr;
}

// Sets the stored bits and the menu's check marks together, so that the two agree. Bits 5, binary
// 101, check entries 0 and 2 and uncheck the rest. Without a menu the bits are still stored; a row
// out of range is ignored.
void ExpeditionPartyWin::SetRowFilter(std::int32_t iRow, std::uint32_t uiBits) {
    if (iRow < 0 || iRow >= kRows) {
        return;
    }
    const auto r = static_cast<std::size_t>(iRow);
    if (PopupMenuWin* pkMenu = m_pFilterMenus[r]) {
        for (int i = 0; i < kFilterEntries; ++i) {
            PopupMenuCheckState kMark{kFirstFilterEntry + i, (uiBits >> i) & 1u ? 1 : 0};
            pkMenu->OnMessage(PopupMenu::MSG_SET_CHECK, &kMark, this);
            pkMenu->BroadcastToChildren(PopupMenu::MSG_SET_CHECK, &kMark, this);
        }
    }
    m_uiRowFilters[r] = uiBits;
}

std::uint32_t ExpeditionPartyWin::GetRowFilter(std::int32_t iRow) const {
    return iRow >= 0 && iRow < kRows ? m_uiRowFilters[static_cast<std::size_t>(iRow)] : 0;
}

// The filters are the only thing to reset per slot, because names, HP and states are read afresh
// in Update.
void ExpeditionPartyWin::ClearRaidSlots() {
    for (int iRow = 0; iRow < kRows; ++iRow) {
        SetRowFilter(iRow, 0);
    }
}

// Exchanges the filters of two slots so that they follow members who change places. The other view
// may be this same window. A view of another class or a slot out of range leaves both unchanged.
void ExpeditionPartyWin::SwapRaidSlot(std::uint8_t ucSlot, std::uint8_t ucOtherSlot, IExpeditionPartyView* pkOther) {
    auto* pkOtherWin = dynamic_cast<ExpeditionPartyWin*>(pkOther);
    if (!pkOtherWin || ucSlot >= kRows || ucOtherSlot >= kRows) {
        return;
    }
    // Saved first, since the next call overwrites this slot.
    const std::uint32_t uiMine = GetRowFilter(ucSlot);
    SetRowFilter(ucSlot, pkOtherWin->GetRowFilter(ucOtherSlot));
    pkOtherWin->SetRowFilter(ucOtherSlot, uiMine);
}

// Only records the request; Update opens the menu. A second request before that is ignored. The
// marked row outlives the opening, because OnMessage needs it to know whose filter a choice
// changes.
void ExpeditionPartyWin::OpenFilterMenu(std::int32_t iRow) {
    if (IsShown() && !m_bOpenFilterMenu && iRow >= 0 && iRow < kRows) {
        m_iMarkedRow = iRow;
        m_bOpenFilterMenu = true;
    }
}

// Places all icons just right of the bars: x comes from the reference row's bar, y from each row's
// own. A reference bar at x 10 with a full width of 100 puts column 0 at 111. The reference row is
// clamped into range, and the count does not limit the placing, it is only stored.
void ExpeditionPartyWin::LayoutStateIcons(std::uint32_t uiCount, std::int32_t iReferenceRow) {
    const RkWinSpr* pkReference = m_pHpBars[static_cast<std::size_t>(std::clamp(iReferenceRow, 0, kRows - 1))];
    for (int iRow = 0; iRow < kRows; ++iRow) {
        const RkWinSpr* pkBar = m_pHpBars[static_cast<std::size_t>(iRow)];
        for (int iColumn = 0; iColumn < kStateColumns; ++iColumn) {
            const std::int32_t x = (pkReference ? pkReference->GetX() : 0) + iColumn * kColumnWidth + 1 + m_iBarWidth;
            const std::int32_t y = pkBar ? pkBar->GetY() : 0;
            if (RkWinSpr* pkBox = GetStateBox(iRow, iColumn)) {
                pkBox->SetPos(x, y);
            }
            if (AbstateIcon* pkIcon = GetStateIcon(iRow, iColumn)) {
                pkIcon->SetPos(x + 2, y + 2);
            }
        }
    }
    m_uiStateSlots = uiCount;
}

// Scales the bar to the HP share, rounded down and kept between 1 and the full width. With a full
// width of 120, 50 of 200 HP gives 30, 1 of 1000 gives 0 and is raised to 1, and 300 of 200 gives
// 180 and is cut to 120. Zero HP or zero maximum gives 1 before the division. The product is
// computed in double, so large HP values cannot overflow it.
std::int32_t ExpeditionPartyWin::BarWidth(std::uint32_t uiHP, std::uint32_t uiMaxHP, std::int32_t iFullWidth) {
    if (uiHP == 0 || uiMaxHP == 0) {
        return 1;
    }
    const double dWidth = std::floor(static_cast<double>(iFullWidth) * uiHP / uiMaxHP);
    return static_cast<std::int32_t>(std::clamp(dWidth, 1.0, static_cast<double>(std::max(iFullWidth, 1))));
}

// Builds the state's name followed by its remaining time, cut to whole units: 59.9 shows 59
// seconds, 60 and 119 both show 1 minute. From kLastingSeconds on only the name is returned, and
// such times do not reach the conversion to a 32-bit integer.
std::string ExpeditionPartyWin::StateTooltip(const char* pcName, float fRemaining) {
    const std::string kName(pcName ? pcName : "");
    const double dSeconds = std::trunc(static_cast<double>(fRemaining));
    if (dSeconds >= kLastingSeconds) {
        return kName;
    }
    const std::int32_t iSeconds = static_cast<std::int32_t>(dSeconds);
    const std::string kTime = iSeconds < 60 ? FormatChecked(PartyRowText(kSecondsText, 1), {iSeconds})
                                            : FormatChecked(PartyRowText(kMinutesText, 1), {iSeconds / 60});
    return FormatChecked(PartyRowText(kStateTipText, 1), {kName.c_str(), "\n\n", kTime.c_str()});
}

// Resets only the wanted values, not the windows. Whatever FillRow does not ask for again this
// frame is hidden or emptied by ApplyRows.
void ExpeditionPartyWin::ClearRows() {
    m_abWantState.fill(false);
    m_abWantBar.fill(false);
    for (std::string& kName : m_akWantName) {
        kName.clear();
    }
}

// Brings the windows in line with the wanted values. A state present in successive frames is not
// hidden and shown again, and a name is set only when its text changed. Bars are only hidden here,
// as FillRow has to show them itself.
void ExpeditionPartyWin::ApplyRows() {
    for (std::size_t i = 0; i < m_pStateIcons.size(); ++i) {
        PartyRowShowEnabled(m_pStateBoxes[i], m_abWantState[i]);
        PartyRowShowEnabled(m_pStateIcons[i], m_abWantState[i]);
    }
    for (std::size_t r = 0; r < static_cast<std::size_t>(kRows); ++r) {
        if (m_pHpBars[r] && !m_abWantBar[r] && m_pHpBars[r]->IsShown()) {
            m_pHpBars[r]->Show(false);
        }
        if (RkWinAbbreviateText* pkName = m_pNameTexts[r]) {
            const char* pcNow = pkName->GetText();
            if (m_akWantName[r] != (pcNow ? pcNow : "")) {
                pkName->SetText(m_akWantName[r].c_str());
            }
        }
    }
}

// Puts the character's states of one kind into the row from uiColumn on, in the order of the
// character's list, and returns the next free column. The caller passes that value to the next
// kind, so the kinds follow one another without overlap. Filling stops at kStateColumns.
std::uint32_t ExpeditionPartyWin::FillKind(std::int32_t iRow, const Char& kChar, std::uint32_t uiKind,
                                           std::uint32_t uiColumn) {
    for (const auto& spState : kChar.GetAbStateList()) {
        if (uiColumn >= static_cast<std::uint32_t>(kStateColumns)) {
            break;
        }
        const AbStateInst& kState = *spState;
        const DataRow kView = GetAbStateView(kState.m_usId);
        if (!kView || kView.U8(kPartyRowShowInParty) == 0) {
            continue;
        }
        const auto iColumn = static_cast<std::int32_t>(uiColumn);
        if (uiColumn >= m_uiStateSlots) {
            // Hidden (the frame's default), but the column counts.
            ++uiColumn;
            continue;
        }
        if (kView.U32(AbStateViewRow::kDisplayGroup) != uiKind) {
            continue;
        }
        if (AbstateIcon* pkIcon = GetStateIcon(iRow, iColumn)) {
            // The icon and its tooltip are touched only on a change. The tooltip text changes as
            // the shown seconds or minutes count down.
            if (pkIcon->GetAbstateId() != kState.m_usId) {
                pkIcon->SetAbstate(kState.m_usId);
            }
            const std::string kName(kView.Text(kPartyRowStateName, 256));
            const std::string kTip = StateTooltip(kName.c_str(), kState.m_fRemaining);
            const char* pcTip = pkIcon->GetTooltipText();
            if (kTip != (pcTip ? pcTip : "")) {
                pkIcon->SetTooltipText(kTip.c_str());
            }
        }
        m_abWantState[static_cast<std::size_t>(iRow * kStateColumns + iColumn)] = true;
        ++uiColumn;
    }
    return uiColumn;
}

// Expects a valid row and a pointer to a RaidInfo::Member; neither is checked here, and Update
// supplies both.
void ExpeditionPartyWin::FillRow(std::int32_t iRow, const void* pkMemberData) {
    const auto& kMember = *static_cast<const RaidInfo::Member*>(pkMemberData);
    const auto r = static_cast<std::size_t>(iRow);
    if (RkWinSpr* pkBar = m_pHpBars[r]) {
        // The width goes to the shown frame: shown and framed first.
        m_abWantBar[r] = true;
        if (!pkBar->IsShown()) {
            pkBar->Show(true);
        }
        // A class without a bar frame gives -1 and leaves the frame as it was.
        if (const std::int32_t iFrame = PartyRowBarFrame(kMember.m_ucClass); iFrame >= 0 && pkBar->GetFrame() != iFrame) {
            pkBar->SetFrame(static_cast<std::uint32_t>(iFrame));
        }
        // Negative HP is raised to 0 before the unsigned cast, which would otherwise turn it into
        // a huge value and a full bar.
        const std::int32_t iWidth = BarWidth(static_cast<std::uint32_t>(std::max(kMember.m_iHP, 0)),
                                             static_cast<std::uint32_t>(std::max(kMember.m_iMaxHP, 0)), m_iBarWidth);
        if (pkBar->GetSprWidth() != iWidth) {
            pkBar->SetSprWidth(static_cast<std::uint32_t>(iWidth));
        }
    }
    const std::string kName(CharNameText(kMember.m_kName));
    if (RkWinAbbreviateText* pkName = m_pNameTexts[r]) {
        pkName->SetColor(kMember.m_ucOnline ? kPartyRowWhite : kPartyRowGrey);
        m_akWantName[r] = kName;
    }
    const Char* pkChar = nullptr;
    // The player's own character is taken directly, the others are looked up by name.
    if (kName == AccountCharData::Instance().GetCharName()) {
        pkChar = g_pkMainChar;
    } else if (CharacterManager* pkManager = CharacterManager::GetInstance()) {
        pkChar = pkManager->FindByName(kName.c_str());
    }
    // A member whose character is not found keeps the name and bar set above but gets no state
    // icons.
    if (!pkChar) {
        return;
    }
    // The states the row's filter shows before the last kind, counted for the gap.
    std::uint32_t uiCounted = 0;
    for (const auto& spState : pkChar->GetAbStateList()) {
        const DataRow kView = GetAbStateView(spState->m_usId);
        if (!kView || kView.U8(kPartyRowShowInParty) == 0) {
            continue;
        }
        // The last filter bit is left out, so the count is the number of columns in front of the
        // last kind.
        for (int iBit = 0; iBit < kFilterEntries - 1; ++iBit) {
            if ((m_uiRowFilters[r] >> iBit & 1u) != 0 && kView.U32(AbStateViewRow::kDisplayGroup) == kPartyRowKinds[iBit]) {
                ++uiCounted;
            }
        }
    }
    // The strip starts at the panel's right edge: a panel at x -4 and 160 wide gives 156. This
    // replaces the places set by LayoutStateIcons for the row.
    const std::int32_t iBaseX = (m_pPanel ? m_pPanel->GetWidth() + m_pPanel->GetX() : 0);
    const std::int32_t y = m_pHpBars[r] ? m_pHpBars[r]->GetY() : 0;
    for (int iColumn = 0; iColumn < kStateColumns; ++iColumn) {
        // With three states counted, columns 0 to 2 stand side by side and column 3 onward moves
        // right by kKindGap. A count of 0 means no gap.
        const std::int32_t x = iBaseX + iColumn * kColumnWidth +
                               (uiCounted != 0 && static_cast<std::uint32_t>(iColumn) >= uiCounted ? kKindGap : 0);
        PartyRowPlace(GetStateBox(iRow, iColumn), x, y);
        PartyRowPlace(GetStateIcon(iRow, iColumn), x + 2, y + 2);
    }
    std::uint32_t uiColumn = 0;
    // Each set bit adds its kind behind the previous one. With bits 0 and 3 set and two states of
    // kind 1, those take columns 0 and 1 and kind 0 starts at column 2.
    for (int iBit = 0; iBit < kFilterEntries; ++iBit) {
        if ((m_uiRowFilters[r] >> iBit & 1u) != 0) {
            uiColumn = FillKind(iRow, *pkChar, kPartyRowKinds[iBit], uiColumn);
        }
    }
}

void ExpeditionPartyWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // A marked row of kRows would index past the last menu, so it opens nothing.
    if (m_bOpenFilterMenu && m_iMarkedRow != kRows) {
        PopupMenuWin* pkMenu = m_pFilterMenus[static_cast<std::size_t>(m_iMarkedRow)];
        // A menu already on screen is not moved or opened again. The request is dropped below in
        // either case, so it is not retried on the next frame.
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance(); pkMenu && pkMgr && !pkMenu->IsShown()) {
            pkMenu->SetPos(GetX() + kPartyRowMenuOffset, GetY());
            pkMgr->OpenPopup(nullptr, pkMenu);
            pkMenu->Enable(true);
        }
        m_bOpenFilterMenu = false;
    }
    ClearRows();
    const RaidInfo* pkRaid = RaidInfo::GetInstance();
    // Collapsed, or without a valid party, no row is filled, and ApplyRows then hides the bars and
    // icons and empties the names.
    if (m_bExpanded && pkRaid && m_iParty >= 0 && m_iParty < static_cast<std::int32_t>(RaidInfo::kPartyCount)) {
        const auto uiParty = static_cast<std::uint32_t>(m_iParty);
        // A slot fills the row of the same number, and slots beyond kRows are ignored. An empty
        // slot leaves its row blank and does not pull later members up.
        for (std::uint32_t uiSlot = 0; uiSlot < std::min<std::uint32_t>(pkRaid->GetPartySize(uiParty), kRows);
             ++uiSlot) {
            if (const RaidInfo::Member* pkMember = pkRaid->GetMemberAt(uiParty, uiSlot)) {
                FillRow(static_cast<std::int32_t>(uiSlot), pkMember);
            }
        }
    }
    ApplyRows();
}

// The state icons are not handled here: they follow the wanted flags, which stay false while the
// window is collapsed.
void ExpeditionPartyWin::ShowRows(bool bShow) {
    PartyRowShow(m_pPanel, bShow);
    for (int iRow = 0; iRow < kRows; ++iRow) {
        PartyRowShow(m_pHpBars[static_cast<std::size_t>(iRow)], bShow);
        PartyRowShow(m_pNameTexts[static_cast<std::size_t>(iRow)], bShow);
    }
}

void ExpeditionPartyWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    GameFrameWork* pkGame = SocialGame(this);
    switch (iId) {
    case CMD_CLOSE:
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->Close(this);
        }
        return;
    case CMD_MAXIMISE:
    case CMD_MINIMISE: {
        m_bExpanded = iId == CMD_MAXIMISE;
        for (RkWinBut* pkBut : {m_pMaxBut, m_pMinBut}) {
            // Exactly one of the two buttons is on: minimise while expanded, maximise while
            // collapsed. Both exist, as Create fails without them.
            const bool bOn = (pkBut == m_pMinBut) == m_bExpanded;
            pkBut->Enable(bOn);
            pkBut->Show(bOn);
        }
        // Expanding shows the bars of unused rows too, until the next Update hides those again.
        ShowRows(m_bExpanded);
        return;
    }
    case CMD_ROW:
    case CMD_ROW_RIGHT: {
        // Data 3 means row 2, and the remainder folds higher numbers back into the rows. Data 0
        // gives -1, which the next line turns away.
        const std::int32_t iRow = static_cast<std::int32_t>((data - 1) % kRows);
        RkWinAbbreviateText* pkName = iRow >= 0 ? m_pNameTexts[static_cast<std::size_t>(iRow)] : nullptr;
        const char* pcName = pkName ? pkName->GetText() : nullptr;
        // A blank row has an empty name text, so clicks on it do nothing.
        if (!pcName || !*pcName || !pkGame) {
            return;
        }
        if (iId == CMD_ROW_RIGHT) {
            if (IsShown()) {
                pkGame->QueueMessage(kMemberMenuMessage, reinterpret_cast<std::intptr_t>(pcName), 0);
            }
            return;
        }
        CharacterManager* pkManager = CharacterManager::GetInstance();
        // A left click targets the member's character when the manager knows it; otherwise a
        // system message says so.
        if (Char* pkChar = pkManager ? pkManager->FindByName(pcName) : nullptr) {
            pkGame->SelectTargetActor(pkChar);
        } else {
            pkGame->ShowSystemMessage(PartyRowText(kNotInSightText2, 2));
        }
        return;
    }
    default:
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}

// While hidden, the window drops all messages, including those the base class would handle.
void ExpeditionPartyWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (!IsShown()) {
        return;
    }
    if (uiId == PopupMenu::MSG_CHOSEN) {
        const auto* pkChoice = static_cast<const PopupMenuChoice*>(pvData);
        // A missing choice becomes -1 and fails the range test below.
        const std::int32_t iBit = pkChoice ? pkChoice->m_iTag - kFirstFilterEntry : -1;
        if (iBit >= 0 && iBit < kFilterEntries && m_iMarkedRow >= 0 && m_iMarkedRow < kRows) {
            const std::uint32_t uiBit = 1u << iBit;
            const std::uint32_t uiNow = GetRowFilter(m_iMarkedRow);
            // The choice already carries the entry's new mark, so only the stored bits are
            // changed. With bits 1, checking entry 2 gives 1 | 4 = 5, and unchecking it gives 1
            // again.
            m_uiRowFilters[static_cast<std::size_t>(m_iMarkedRow)] = pkChoice->m_iState ? (uiNow | uiBit) : (uiNow & ~uiBit);
        }
        return;
    }
    // A click on a window that follows the mouse from the expedition window sets it down.
    if (uiId == MSG_LBUTTON_DOWN && pkFrom && IsInside(ms_iMouseX, ms_iMouseY)) {
        GameFrameWork* pkGame = SocialGame(this);
        // The pointer stays null without a game or without an open expedition window of this
        // class, and the click then only goes to the base class.
        if (auto* pkRaid = pkGame ? dynamic_cast<ExpeditionWin*>(pkGame->GetWin(GameWinSlot::ExpeditionWin)) : nullptr;
            pkRaid && pkRaid->IsPartyWinAttached()) {
            pkRaid->EndPartyWinAttachment();
        }
    }
    RkWinFrame::OnMessage(uiId, pvData, pkFrom);
}

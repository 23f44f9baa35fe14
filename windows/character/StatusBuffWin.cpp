/*
 * Shows the main character's abnormal states as a grid of icons in a window the player can move
 * and resize. On an update the states are collected in display order and compared with what the
 * slots already show; then either the changed tooltips or all slots are rewritten. Input works on
 * the grid: the resize box gives columns and rows, whose product is the capacity that slot filling
 * and the overflow test read. Messages record a resize and open the menu that hides or shows the
 * icons. The charged kind gets no states from the update.
 */
#include "windows/character/StatusBuffWin.h"

#include "actors/AbStateInfectee.h"
#include "actors/MainChar.h"
#include "data/AbStateRows.h"
#include "data/CheckedFormat.h"
#include "data/ItemTables.h"
#include "data/TextData.h"
#include "ui/AbstateIcon.h"
#include "ui/FrameBoxWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/PopupMenu.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinSpr.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <span>

namespace {

constexpr std::uint32_t kBuffTexture = 4;
constexpr std::uint32_t kBuffMenuTexture = 1;
// The view row's display name, its flag for the buff windows and its display group.
constexpr std::size_t kBuffViewName = 70;
constexpr std::size_t kBuffViewNameSize = 64;
constexpr std::size_t kBuffViewShown = 526;
// The buff window's passes over the display groups; the debuff window's one.
constexpr std::int32_t kBuffGroups[] = {1, 2, 3, 0};
constexpr std::int32_t kDebuffGroups[] = {4};
// The generic icon a count stands on is the icon's own (AbstateIcon::SetCount).
constexpr std::uint32_t kMenuHideText = 0x8A03D3F2;
constexpr std::uint32_t kMenuShowText = 0x9515DEF1;

// What sets one kind of window apart: its frame and slot nodes in the shared layout, its tooltip
// text and its start position as fractions of the screen size.
struct BuffKindDef {
    const char* m_pcFrame;
    const char* m_pcSlot;
    std::uint32_t m_uiTooltip;
    float m_fX;
    float m_fY;
};

// Create indexes this table with the kind, so the rows have to stay in the order of the kind
// values. On a screen 1000 pixels wide, 0.1 starts the window at x 100.
constexpr BuffKindDef kBuffKinds[] = {
    {"BuffBox", "CharBuffBox00", 0x96BEDFF2, 0.1f, 0.22f},
    {"DeBuffBox", "CharDeBuffBox00", 0xDE13DBE2, 0.1f, 0.26f},
    {"ChargedBuff", "ChargedBuffBox", 0xD210AC17, 0.1f, 0.288f},
};

} // namespace

StatusBuffWin* StatusBuffWin::New(IDirectMessenger* pkOwner, std::int32_t iKind) {
    return NewRegisteredWindow<StatusBuffWin>([&](StatusBuffWin& kWin) { return kWin.Create(pkOwner, iKind); });
}

// Fails without the texture, the layout, the frame or slot node, or any slot's sprite or icon. The
// resize box and the menu may be missing; the code that uses them later tests for null.
bool StatusBuffWin::Create(IDirectMessenger* pkOwner, std::int32_t iKind) {
    // The kind is an index into kBuffKinds, so it is checked before the table is read.
    if (iKind < KIND_BUFF || iKind > KIND_CHARGED) {
        return false;
    }
    m_iKind = iKind;
    const BuffKindDef& kDef = kBuffKinds[iKind];
    NiSourceTexture* pkTexture = GetInterfaceTexture(kBuffTexture);
    NiNodePtr spLayout;
    if (!pkTexture || !LoadLayout(kLayoutFile, spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    std::int32_t sx = 0, sy = 0, sw = 0, sh = 0;
    if (!GetLayoutNodeRect(spLayout, kDef.m_pcFrame, fx, fy, fw, fh) ||
        !GetLayoutNodeRect(spLayout, kDef.m_pcSlot, sx, sy, sw, sh) ||
        !CreateFrameFromLayout(spLayout, kDef.m_pcFrame, pkOwner, "StatusbuffWin", pkTexture)) {
        return false;
    }
    SetTooltipWin(GetSharedTooltipWin());
    SetTooltipText(TextData2::GetText(kDef.m_uiTooltip));
    std::int32_t bx = 0, by = 0, bw = 0, bh = 0;
    // Without this node there is no box, and ProcessInput then leaves the grid at the single row
    // laid out at the end of Create.
    if (GetLayoutNodeRect(spLayout, "ReSizeBox", bx, by, bw, bh)) {
        m_pkBox = FrameBoxWin::New(pkTexture, 7, 7, bx - fx, by - fy, this, this);
        if (m_pkBox) {
            m_pkBox->SetBoxSize(bw, bh);
            // The lower limit of one cell keeps at least one column and one row when ProcessInput
            // divides the box size by kCell.
            m_pkBox->SetWidthLimits(kCell, 600);
            m_pkBox->SetHeightLimits(kCell, 400);
            m_pkBox->SetResizable(true);
            // The box does not move by itself; the window shifts instead when MSG_BOX_RESIZED
            // reports a move.
            m_pkBox->SetMovable(false);
            m_pkBox->SetParentTarget(this);
            m_pkBox->Show(false);
        }
    }
    m_pkMenu = PopupMenuWin::New(GetInterfaceTexture(kBuffMenuTexture), 4, 4, nullptr);
    if (m_pkMenu) {
        m_pkMenu->SetParentTarget(this);
        const struct {
            std::uint32_t m_uiText;
            std::int32_t m_iCommand;
        } kEntries[] = {{kMenuHideText, CMD_HIDE_ICONS}, {kMenuShowText, CMD_SHOW_ICONS}};
        for (const auto& kEntry : kEntries) {
            if (PopupMenuText* pkItem = PopupMenuText::New(TextData2::GetText(kEntry.m_uiText), kEntry.m_iCommand, nullptr, nullptr, 0)) {
                // OnMessage tells the two entries apart by this tag.
                pkItem->SetTag(kEntry.m_iCommand);
                m_pkMenu->AddItem(pkItem);
            }
        }
        m_pkMenu->FitToItems(0);
        m_pkMenu->Show(false);
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    for (int i = 0; i < kSlotCount; ++i) {
        // Each slot stands one slot width further right than the one before.
        kBuilder.SetOrigin(fx - (i + 1) * sw, fy);
        // Moving the origin left moves the sprite right: it lands at sx - fx plus (i + 1) slot
        // widths, the same place the icon's x starts from below. With a slot width of 32, slot 0
        // is shifted by 32 and slot 2 by 96.
        m_apkFrames[i] = kBuilder.CreateSpr(kDef.m_pcSlot, pkTexture);
        if (!m_apkFrames[i]) {
            return false;
        }
        const std::int32_t x = (i + 1) * sw + sx - fx;
        // The icon sits 2 pixels inside the slot on each side, hence 4 less in size. The lower
        // bound of 1 keeps a tiny slot from turning negative before the unsigned cast: a width of
        // 3 would give -1.
        m_apkIcons[i] = AbstateIcon::New(x + 2, sy - fy + 2, static_cast<std::uint32_t>(std::max(sw - 4, 1)),
                                         static_cast<std::uint32_t>(std::max(sh - 4, 1)), this, iKind == KIND_BUFF);
        if (!m_apkIcons[i]) {
            return false;
        }
        m_apkIcons[i]->SetTooltipWin(GetSharedTooltipWin());
        m_apkFrames[i]->Show(false);
        m_apkFrames[i]->Enable(false);
        m_apkIcons[i]->Show(false);
        m_apkIcons[i]->Enable(false);
    }
    // Sets the first capacity and replaces the layout's slot places with kCell steps.
    LayoutGrid(kSlotCount, 1);
    // The start position's fractions place the window's top-left corner.
    SetPos(static_cast<std::int32_t>(kDef.m_fX * static_cast<float>(RkWin::ms_uiScreenWidth)),
           static_cast<std::int32_t>(kDef.m_fY * static_cast<float>(RkWin::ms_uiScreenHeight)));
    SetMovable(true);
    return true;
}

// Slots fill row by row, starting one cell from the left edge: with 5 columns, slot 7 goes to
// column 2 of row 1. Zero columns give a count of 0, so the loop with its division does not run.
void StatusBuffWin::LayoutGrid(std::int32_t iColumns, std::int32_t iRows) {
    iColumns = std::max(iColumns, 0);
    iRows = std::max(iRows, 0);
    // Each slot's place follows from the grid alone: the same grid again moves nothing.
    if (iColumns == m_iLaidColumns && iRows == m_iLaidRows) {
        return;
    }
    m_iLaidColumns = iColumns;
    m_iLaidRows = iRows;
    const std::int32_t iCount = std::min(iColumns * iRows, static_cast<std::int32_t>(kSlotCount));
    for (std::int32_t i = 0; i < iCount; ++i) {
        const std::int32_t iColumn = i % iColumns;
        const std::int32_t iRow = i / iColumns;
        if (m_apkFrames[i]) {
            m_apkFrames[i]->SetPos(kCell + kCell * iColumn, kCell * iRow);
        }
        if (m_apkIcons[i]) {
            m_apkIcons[i]->SetPos(kCell + 2 + kCell * iColumn, kCell * iRow + 2);
        }
    }
    // The product may exceed kSlotCount, so code that indexes slots by capacity has to apply that
    // limit as well.
    m_iCapacity = iColumns * iRows;
}

// Changes the box alone; the grid follows when ProcessInput next reads the box size.
void StatusBuffWin::SetBoxSize(std::int32_t iWidth, std::int32_t iHeight) {
    if (m_pkBox) {
        m_pkBox->SetBoxSizeClamped(iWidth, iHeight);
    }
}

// Rounds to the nearest whole cell, with an exact half going down. If kCell were 32, 48 would
// become 32 and 49 would become 64.
std::int32_t StatusBuffWin::SnapToCell(std::int32_t iLength) {
    const std::int32_t iRest = iLength % kCell;
    return iRest > kCell / 2 ? iLength - iRest + kCell : iLength - iRest;
}

// TakeSlot also counts slots that lie beyond the grid, so a count above the capacity means that
// some icons are not visible.
bool StatusBuffWin::IsOverflowShown() const {
    return m_bIconsShown && m_iUsed > m_iCapacity;
}

// The tooltip of a state: its name, and below it the time left in seconds under a minute or in
// whole minutes from there on. TooltipTimeKey uses the same limits and rounding, so the two have
// to change together.
std::string StatusBuffWin::StateTooltip(const char* pcName, float fRemaining) {
    // The cast cuts towards zero, so -0.5 becomes 0; the test for a negative time therefore looks
    // at the float.
    const std::int64_t r = static_cast<std::int64_t>(fRemaining);
    // States without an end (a negative time) and very long ones show the name alone.
    if (fRemaining < 0.0f || r > kLongestTimed) {
        return pcName ? pcName : "";
    }
    // A started second counts as a whole one, capped so that 60 seconds is not shown: 0.5 gives 1,
    // 58.3 gives 59 and 59.9 also 59. 125 seconds give 2 minutes.
    const std::string kTime = r < 60 ? FormatChecked(TextData::GetText(kSecondsText), {static_cast<int>(std::min<std::int64_t>(r + 1, 59))})
                                     : FormatChecked(TextData::GetText(kMinutesText), {static_cast<int>(r / 60)});
    return FormatChecked(TextData::GetText(kTooltipText), {pcName ? pcName : "", "\n\n", kTime.c_str()});
}

void StatusBuffWin::ClearSlots() {
    for (int i = 0; i < kSlotCount; ++i) {
        if (m_apkFrames[i]) {
            m_apkFrames[i]->Show(false);
            m_apkFrames[i]->Enable(false);
        }
        if (AbstateIcon* pkIcon = m_apkIcons[i]) {
            pkIcon->Show(false);
            pkIcon->Enable(false);
            // A slot that held a count may be given to a state at the next fill.
            pkIcon->ClearCount();
        }
    }
    m_iUsed = 0;
    // Makes the next FillFromStates fill the slots again even if the states have not changed.
    m_bSlotsFilled = false;
}

// Takes the next slot and lets the callback set its picture. True means the slot was counted, not
// that it is visible; false means all kSlotCount slots are used, and the caller stops.
template <class F> bool StatusBuffWin::TakeSlot(const char* pcTooltip, F&& show) {
    if (m_iUsed >= kSlotCount) {
        return false;
    }
    const int i = m_iUsed++;
    // A slot beyond the grid stays hidden but still counts.
    if (i >= m_iCapacity) {
        return true;
    }
    AbstateIcon* pkIcon = m_apkIcons[i];
    show(*pkIcon);
    pkIcon->SetTooltipText(pcTooltip);
    pkIcon->Show(true);
    pkIcon->Enable(true);
    m_apkFrames[i]->Show(true);
    m_apkFrames[i]->Enable(true);
    return true;
}

// A number that changes exactly when the tooltip's time text does. 12.7 seconds give 13 and 125
// seconds give 62; minutes start at 61, so they cannot meet the seconds 1 to 59, and -1 stands for
// the name alone.
std::int64_t StatusBuffWin::TooltipTimeKey(float fRemaining) {
    const std::int64_t r = static_cast<std::int64_t>(fRemaining);
    if (fRemaining < 0.0f || r > kLongestTimed) {
        return -1;
    }
    // Seconds below a minute, whole minutes above (kept apart from the seconds).
    return r < 60 ? std::min<std::int64_t>(r + 1, 59) : 60 + r / 60;
}

// Walks the holder's list once per display group, so the result is ordered by group first and by
// list order within a group. Buffs come as groups 1, 2, 3, 0. States of other groups, or without
// the shown flag, are left out, and without the view table the result is empty.
void StatusBuffWin::CollectShownStates(const AbStateInfectee& kHolder, std::vector<ShownState>& kOut) const {
    kOut.clear();
    const AbnormalStateViewInfoTab* pkViews = AbnormalStateViewInfoTab::GetInstance();
    const AbnormalStateInfoTab* pkStates = AbnormalStateInfoTab::GetInstance();
    if (!pkViews) {
        return;
    }
    // The two arrays differ in length, so they become spans for one conditional expression to
    // choose between.
    const auto kBuffPasses = std::span<const std::int32_t>(kBuffGroups);
    const auto kDebuffPasses = std::span<const std::int32_t>(kDebuffGroups);
    for (const std::int32_t iGroup : m_iKind == KIND_BUFF ? kBuffPasses : kDebuffPasses) {
        for (const auto& spState : kHolder.GetAbStateList()) {
            const DataRow kView = pkViews->GetRowById(spState->m_usId);
            if (!kView.Has(kBuffViewShown, 1) || kView.U8(kBuffViewShown) == 0 ||
                static_cast<std::int32_t>(kView.U32(AbStateViewRow::kDisplayGroup)) != iGroup) {
                continue;
            }
            ShownState kShown;
            kShown.m_usId = spState->m_usId;
            kShown.m_kName = kView.Text(kBuffViewName, kBuffViewNameSize);
            kShown.m_fRemaining = spState->m_fRemaining;
            const DataRow kRow = pkStates ? pkStates->GetRowById(kShown.m_usId) : DataRow();
            const std::int32_t iCount = spState->m_iSubLevel;
            // The sub-level becomes a count only if it is above zero and the state's own row flags
            // it. Such a state takes two slots, one for its icon and one for the number.
            if (iCount > 0 && kRow.Has(AbStateRow::kCountShown, 1) && kRow.U8(AbStateRow::kCountShown) != 0) {
                kShown.m_iCount = iCount;
            }
            kOut.push_back(kShown);
        }
    }
}

// Compares ids, counts and their order, but not the remaining times, which FillFromStates follows
// through the time keys. The capacity belongs to the test because TakeSlot leaves slots beyond the
// grid unfilled, so a larger grid needs a new fill.
bool StatusBuffWin::SameSlotsAsShown(const std::vector<ShownState>& kStates) const {
    if (!m_bSlotsFilled || m_iFilledCapacity != m_iCapacity || kStates.size() != m_kShownStates.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kStates.size(); ++i) {
        const ShownState& a = kStates[i];
        const ShownState& b = m_kShownStates[i];
        if (a.m_usId != b.m_usId || a.m_iCount != b.m_iCount) {
            return false;
        }
    }
    return true;
}

// Runs on each update while icons are shown, so it avoids rewriting slots: unchanged states take
// the short path and anything else clears and refills them.
void StatusBuffWin::FillFromStates(const AbStateInfectee& kHolder) {
    CollectShownStates(kHolder, m_kFrameStates);
    if (SameSlotsAsShown(m_kFrameStates)) {
        // The same icons in the same slots: only a tooltip whose time text changed is
        // written again (slots beyond the grid show nothing).
        const std::int32_t iShownSlots = std::min<std::int32_t>(m_iCapacity, kSlotCount);
        std::int32_t iSlot = 0;
        for (std::size_t i = 0; i < m_kFrameStates.size() && iSlot < kSlotCount; ++i) {
            const ShownState& kState = m_kFrameStates[i];
            // The slot index runs ahead of the state index: counts of 0, 3 and 0 put the three
            // states at slot 0, slots 1 and 2, and slot 3.
            const std::int32_t iSlots = kState.m_iCount > 0 ? 2 : 1;
            const std::int64_t iKey = TooltipTimeKey(kState.m_fRemaining);
            // The keys run parallel to m_kShownStates, whose size SameSlotsAsShown has just found
            // equal, so i is a valid index here.
            if (iKey != m_kShownTimeKeys[i]) {
                m_kShownTimeKeys[i] = iKey;
                const std::string kTip = StateTooltip(std::string(kState.m_kName).c_str(), kState.m_fRemaining);
                for (std::int32_t s = iSlot; s < iSlot + iSlots && s < iShownSlots; ++s) {
                    m_apkIcons[s]->SetTooltipText(kTip.c_str());
                }
            }
            iSlot += iSlots;
        }
        return;
    }
    ClearSlots();
    // The full list and its keys are stored before any slot is taken. If the slots run out below,
    // the record still matches the same states on the next update and no refill is forced.
    m_kShownStates = m_kFrameStates;
    m_kShownTimeKeys.clear();
    for (const ShownState& kState : m_kShownStates) {
        m_kShownTimeKeys.push_back(TooltipTimeKey(kState.m_fRemaining));
    }
    // Has to follow ClearSlots, which resets this flag.
    m_bSlotsFilled = true;
    m_iFilledCapacity = m_iCapacity;
    for (const ShownState& kState : m_kShownStates) {
        const std::string kName(kState.m_kName);
        const std::string kTip = StateTooltip(kName.c_str(), kState.m_fRemaining);
        const std::uint16_t usId = kState.m_usId;
        if (!TakeSlot(kTip.c_str(), [usId](AbstateIcon& kIcon) { kIcon.SetAbstate(usId); })) {
            return;
        }
        const std::int32_t iCount = kState.m_iCount;
        // The count's slot carries the same tooltip as the state's icon.
        if (iCount > 0 && !TakeSlot(kTip.c_str(), [iCount](AbstateIcon& kIcon) { kIcon.SetCount(iCount); })) {
            return;
        }
    }
}

// Hiding empties the slots at once. Showing needs no fill here, because Update resumes and finds
// the slots marked as unfilled.
void StatusBuffWin::SetIconsShown(bool bShown) {
    if (bShown == m_bIconsShown) {
        return;
    }
    m_bIconsShown = bShown;
    if (!bShown) {
        ClearSlots();
    }
    // Update leaves the box alone while the icons are hidden, so it has to be put away here.
    if (m_pkBox) {
        m_pkBox->Show(false);
    }
}

// True when the icons are switched on but no slot is used, unless the window holds the mouse or is
// being resized. With the icons switched off it is false, so a right click can still reach the
// menu that brings them back.
bool StatusBuffWin::IsSeeThrough() const {
    if (!m_bIconsShown || m_iUsed > 0 || ms_pkCaptureWin == this) {
        return false;
    }
    return !(m_pkBox && m_pkBox->IsResizing());
}

void StatusBuffWin::ProcessInput(bool& bTook) {
    if (IsSeeThrough()) {
        // Nothing drawn: the mouse is for what lies under the window (the box would show
        // on the next frame's hover and take the click).
        if (m_pkBox) {
            m_pkBox->Show(false);
        }
        return;
    }
    RkWinFrame::ProcessInput(bTook);
    if (!m_pkBox) {
        return;
    }
    // Snapping waits for the button to be released, so the box follows the mouse freely during the
    // drag. It comes before LayoutGrid, which then sees the snapped size.
    if (ms_kLButtonReleased.IsSet() && m_bSizeChanged) {
        m_pkBox->SetBoxSize(SnapToCell(m_pkBox->GetBoxWidth()), SnapToCell(m_pkBox->GetBoxHeight()));
        m_bSizeChanged = false;
    }
    // The division drops a part of a cell while dragging. Calling this on each pass costs little,
    // since LayoutGrid returns at once for an unchanged grid.
    LayoutGrid(m_pkBox->GetBoxWidth() / kCell, m_pkBox->GetBoxHeight() / kCell);
}

void StatusBuffWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (!m_bIconsShown) {
        return;
    }
    if (m_pkBox) {
        // The box shows while the mouse is over the window or while it is dragged.
        std::int32_t x = 0, y = 0;
        GetScreenPos(x, y);
        // This runs before FillFromStates, so see-through is judged by the slots of the previous
        // fill.
        const bool bOver = !IsSeeThrough() && IsShown() && ms_iMouseX >= x && ms_iMouseY >= y &&
                           ms_iMouseX < x + GetWidth() && ms_iMouseY < y + GetHeight();
        m_pkBox->Show(bOver || m_pkBox->IsResizing());
    }
    // Without a main character the slots keep what they last showed.
    if (m_iKind != KIND_CHARGED && g_pkMainChar) {
        FillFromStates(*g_pkMainChar);
    }
}

void StatusBuffWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    switch (uiId) {
    case MSG_RIGHT_DOWN:
        if (IsInside(ms_iMouseX, ms_iMouseY)) {
            // The menu opens on release, and only if the press was inside the window too; a
            // release anywhere clears the mark.
            m_bRightPending = true;
        }
        break;
    case MSG_RIGHT_UP:
        if (IsInside(ms_iMouseX, ms_iMouseY) && m_bRightPending && m_pkMenu) {
            m_pkMenu->SetPos(ms_iMouseX, ms_iMouseY);
            if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
                pkMgr->OpenPopup(nullptr, m_pkMenu);
            }
        }
        m_bRightPending = false;
        break;
    case MSG_BOX_RESIZED:
        // Only marks the change; ProcessInput snaps the box once the left button is released.
        m_bSizeChanged = true;
        if (pvData) {
            const auto* pkResize = static_cast<const FrameBoxResize*>(pvData);
            std::int32_t x = 0, y = 0;
            GetPos(x, y);
            SetPos(x + pkResize->m_iMoveX, y + pkResize->m_iMoveY);
        }
        break;
    case MSG_MENU_CHOICE:
        if (pvData) {
            const std::int32_t iTag = static_cast<const PopupMenuChoice*>(pvData)->m_iTag;
            if (iTag == CMD_SHOW_ICONS || iTag == CMD_HIDE_ICONS) {
                SetIconsShown(iTag == CMD_SHOW_ICONS);
            }
        }
        break;
    default:
        RkWinFrame::OnMessage(uiId, pvData, pkFrom);
        break;
    }
}

/*
 * Lets the player plan level changes of four kinds for one active skill and hands the difference
 * to a sender callback. SelectTarget reads the learned levels and the held points and gives the
 * rows their limits; the rows then raise or lower their levels against one shared budget. Update
 * copies the rows' levels into the target icon on each call, so the icon and its tooltip show the
 * pending state. Confirm compares learned with pending levels and sends a packed change, and
 * SetResult ends the attempt.
 */
#include "windows/character/SkillPowerWin.h"

#include "data/ItemContainer.h"
#include "data/LearnedSkills.h"
#include "data/SkillTables.h"
#include "data/TextData.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/character/CharacterWinTexts.h"
#include "windows/character/SkillInfoWin.h"
#include "windows/character/SkillListParts.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

using namespace CharacterWinTexts;

constexpr std::uint32_t kPowerKindIconTexture = 6;
constexpr std::uint16_t kPowerFirstNonActive = 20000;
constexpr std::uint32_t kPowerOkCaption = 0xA2A3EDF2;     // TextData
constexpr std::uint32_t kPowerResetCaption = 0x88A297E1;  // TextData
constexpr std::uint32_t kPowerTitleText = 0x4255438F;     // TextData
constexpr std::uint32_t kPowerHelpText = 0x96897A90;      // TextData2
constexpr std::int32_t kPowerHelpRowGap = 0;
const NiColorA kPowerWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kPowerYellow(1.0f, 1.0f, 0.0f, 1.0f);

// Per slot: the kind, the picture of interface texture 6, the name and the description.
struct PowerSlot {
    std::int32_t m_iKind;
    std::int32_t m_iPicture;
    std::uint32_t m_uiName;
    std::uint32_t m_uiDesc;
};
// Each kind equals its place in the table, and the window relies on that place: row k uses byte k
// of the packed levels and the four bits at 4 * k of a change. The pictures follow another order,
// so kind 1 takes picture 3.
constexpr PowerSlot kPowerSlots[SkillPowerWin::kKinds] = {
    {0, 0, 0x7B8D83C5, 0x7B8D83C6},
    {1, 3, 0x74A0977D, 0x75A0977D},
    {2, 2, 0xE3F2C6F5, 0xE3F2C6F6},
    {3, 1, 0xDEE7072C, 0xDEE7082C},
};

std::int32_t HeldResetItems() {
    return ItemContainer::Instance().CountSkillReloadBundleItems();
}

// The count is capped before the cast; 0xFFFFFFFF would otherwise turn into -1, which RaiseLevel
// takes as no points.
std::int32_t HeldPoints() {
    return static_cast<std::int32_t>(std::min<std::uint32_t>(GetSkillPowerPoint(), 0x7FFFFFFF));
}

} // namespace

// ---- a kind's row ------------------------------------------------------------------------

bool SkillPowerListItemWin::CreateRow(UIUtil& kFrameBuilder, int iSlot, std::int32_t iKind,
                                      SkillPowerBudget* pkBudget) {
    NiNode* pkLayout = kFrameBuilder.GetLayout();
    RkWin* pkFrame = kFrameBuilder.GetParent();
    // Slots count from 1: slot 1 uses nodes such as PwrSlot1, PwrUpNor01 and Title1Name.
    const std::string n = std::to_string(iSlot);
    const std::string nn = "0" + n;
    std::int32_t fx = 0, fy = 0, x = 0, y = 0, w = 0, h = 0;
    kFrameBuilder.GetOrigin(fx, fy);
    if (!pkLayout || !pkFrame || !GetLayoutNodeRect(pkLayout, ("PwrSlot" + n).c_str(), x, y, w, h)) {
        return false;
    }
    kFrameBuilder.CreateSpr(("PwrSlot" + n).c_str(), nullptr);
    if (!RkWin::Create(x - fx, y - fy, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), pkFrame,
                       ("SkillPowerRow" + n).c_str(), iSlot)) {
        return false;
    }
    m_iKind = iKind;
    m_pkBudget = pkBudget;
    // A second builder makes the buttons children of the row, with the slot's corner as origin, so
    // that their commands reach this row's OnCommand.
    UIUtil kBuilder;
    kBuilder.SetLayout(pkLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(x, y);
    kBuilder.CreateBut(CMD_RAISE, ("PwrUpNor" + nn).c_str(), ("PwrUpOver" + nn).c_str(),
                       ("PwrUpClick" + nn).c_str(), nullptr, nullptr);
    kBuilder.CreateBut(CMD_LOWER, ("PwrDnNor" + nn).c_str(), ("PwrDnOver" + nn).c_str(),
                       ("PwrDnClick" + nn).c_str(), nullptr, nullptr);
    const PowerSlot& kSlot = kPowerSlots[static_cast<std::size_t>(std::clamp(iSlot - 1, 0, 3))];
    MakeSkillText(kBuilder, ("Title" + n + "Name").c_str(), Text1(kSlot.m_uiName), kPowerWhite, 0);
    MakeSkillText(kBuilder, ("Title" + n + "Desc").c_str(), Text1(kSlot.m_uiDesc), kPowerWhite, 0);
    m_pkIcon = IconWin::New(3, 3, 32, 32, this);
    if (m_pkIcon) {
        // Without the kinds' picture sheet the slot stays empty rather than a blank square.
        NiSourceTexture* pkSheet = GetInterfaceTexture(kPowerKindIconTexture);
        m_pkIcon->SetPicture(pkSheet, kSlot.m_iPicture, 32, 32);
        m_pkIcon->Show(pkSheet != nullptr);
        m_pkIcon->Enable(false);
    }
    return true;
}

// A raise costs one point whether the level is new or restored. With learned 3 and level 2, it
// gives the reset item back and takes the point that lowering had given, so the budget is as it
// was before.
void SkillPowerListItemWin::RaiseLevel() {
    if (!m_pkBudget || m_iLevel >= kMaxLevel || m_pkBudget->m_iPoints <= 0 || m_iLevel >= m_iMaximum) {
        return;
    }
    // A lowered level restored: its reset item comes back.
    if (m_iLevel < m_iLearned) {
        ++m_pkBudget->m_iResetItems;
    }
    --m_pkBudget->m_iPoints;
    ++m_iLevel;
    ++m_iChanges;
}

// Undoes raises first and goes below the learned level after that. With learned 2, level 3 and one
// reset item, the first call returns the point (level 2), the second trades the item for another
// point (level 1), and a third does nothing because no item is left.
void SkillPowerListItemWin::LowerLevel() {
    if (!m_pkBudget || m_iLevel <= 0) {
        return;
    }
    if (m_iLevel > m_iLearned) {
        ++m_pkBudget->m_iPoints;
        --m_iLevel;
        --m_iChanges;
        return;
    }
    // Below what the skill had: one reset item per level.
    if (m_pkBudget->m_iResetItems > 0) {
        ++m_pkBudget->m_iPoints;
        --m_pkBudget->m_iResetItems;
        --m_iLevel;
        --m_iChanges;
    }
}

// Puts the level back to the learned one, which drops unconfirmed picks. The caller has to refill
// the budget in the same step, as ApplyLimits does, or the points spent on them would not come
// back.
void SkillPowerListItemWin::SetLimits(std::int32_t iLearned, std::int32_t iMaximum) {
    m_iLearned = iLearned;
    m_iLevel = iLearned;
    m_iMaximum = iMaximum;
}

void SkillPowerListItemWin::UpdateDim(bool bDim) {
    // The maximum is read here, so SetLimits has to run first. With bDim false the dimming is
    // lifted whatever the maximum is.
    m_bDimmed = bDim && m_iMaximum == 0;
    if (m_pkIcon) {
        SetDimmed(m_pkIcon, m_bDimmed);
    }
}

void SkillPowerListItemWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (iId == CMD_RAISE) {
        RaiseLevel();
    } else if (iId == CMD_LOWER) {
        LowerLevel();
    } else {
        RkWin::OnCommand(iId, data);
    }
}

// ---- the target slot ---------------------------------------------------------------------

SkillPowerIconWin* SkillPowerIconWin::New(std::int32_t x, std::int32_t y, NiNode* pkParent) {
    return NewRegisteredWindow<SkillPowerIconWin>(
        [&](SkillPowerIconWin& kIcon) { return kIcon.Create(x, y, pkParent); });
}

// Takes a skill that has an active table row and an id below 20000, which also fits the signed
// 16-bit id. A refused id is still kept in m_usSelected, while the icon keeps its former skill.
bool SkillPowerIconWin::SelectSkill(std::uint16_t usId) {
    m_usSelected = usId;
    if (usId >= kPowerFirstNonActive || !GetActiveSkillInfo(usId)) {
        return false;
    }
    SetSkill(static_cast<std::int16_t>(usId));
    if (RkWin* pkOwner = GetParentWin()) {
        pkOwner->OnCommand(CMD_SELECTED, 0);
    }
    return true;
}

// The test does the work of the drop as well: asking whether a skill fits already selects it, and
// the answer is whether that succeeded.
bool SkillPowerIconWin::CanDropHereAlt(RkWinDrop* pkDrag, std::int32_t, std::int32_t) {
    const DropContents* pkContents = pkDrag ? pkDrag->m_pkContents : nullptr;
    return pkContents && pkContents->m_iKind == DropContents::KIND_SKILL && SelectSkill(pkContents->m_usSkillId);
}

void SkillPowerIconWin::ShowTooltip() {
    SkillInfoWin* pkInfo = SkillInfoWin::GetShared();
    if (!pkInfo || m_sSkillId < 0) {
        return;
    }
    const std::uint32_t uiPacked = GetEmpower();
    // The levels are unpacked low byte first: 0x00010203 gives 3, 2, 1, 0. They are the pending
    // levels that Update stored.
    const std::uint8_t aucLevels[4] = {static_cast<std::uint8_t>(uiPacked), static_cast<std::uint8_t>(uiPacked >> 8),
                                       static_cast<std::uint8_t>(uiPacked >> 16),
                                       static_cast<std::uint8_t>(uiPacked >> 24)};
    pkInfo->ShowActiveSkill(static_cast<std::uint16_t>(m_sSkillId), true, aucLevels, false);
    SetTooltipWin(pkInfo);
    SetTooltipText(nullptr);
    RkWin::ShowTooltip();
}

// ---- the window ----------------------------------------------------------------------------

SkillPowerWin* SkillPowerWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<SkillPowerWin>([&](SkillPowerWin& kWin) { return kWin.Create(pkOwner); });
}

bool SkillPowerWin::Create(IDirectMessenger* pkOwner) {
    UIUtil kBuilder;
    NiNodePtr spLayout;
    // A missing frame is what fails the build. The other parts may be null, which is why the
    // methods below test them before use.
    if (!BeginSkillListFrame(*this, "Game\\ChrSkillPwr.nif", "Plane01", "SkillPowerWin", pkOwner, kBuilder,
                             spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0;
    kBuilder.GetOrigin(fx, fy);
    kBuilder.CreateSpr("Plane02", nullptr);
    kBuilder.CreateSpr("Plane03", nullptr);
    m_pkSelection = kBuilder.CreateSprWithAbbrevText("SelectionName", "", 0, kPowerYellow, 4, nullptr, false);
    if (m_pkSelection) {
        m_pkSelection->SetPos(m_pkSelection->GetX() + 3, m_pkSelection->GetY());
        m_pkSelection->Enable(false);
    }
    MakeSkillButton(kBuilder, CMD_CONFIRM, "Ok", Text1(kPowerOkCaption));
    MakeSkillButton(kBuilder, CMD_RESET, "Cancel", Text1(kPowerResetCaption));
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsOver", "ClsClick", nullptr, nullptr);
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkOver", "HelpLinkClick", nullptr, nullptr);
    }
    MakeSkillText(kBuilder, "WinTitle", Text1(kPowerTitleText), kPowerYellow, 5);
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (GetLayoutNodeRect(spLayout, "PwrTgetSlot", x, y, w, h)) {
        kBuilder.CreateSpr("PwrTgetSlot", nullptr);
        m_pkTarget = SkillPowerIconWin::New(x - fx + 3, y - fy + 3, this);
    }
    for (int k = 0; k < kKinds; ++k) {
        NiPointer<SkillPowerListItemWin> spRow = new SkillPowerListItemWin;
        RkWinMgr* pkManager = RkWinMgr::GetInstance();
        // The row is registered before it is built, and OnCreate is called by hand once CreateRow
        // succeeds; a row that fails is not stored. The rows share one budget by address, so it
        // must live as long as they do.
        if (pkManager && pkManager->Register(spRow) &&
            spRow->CreateRow(kBuilder, k + 1, kPowerSlots[static_cast<std::size_t>(k)].m_iKind, &m_kBudget)) {
            spRow->OnCreate();
            m_apRows[static_cast<std::size_t>(k)] = spRow;
        }
    }
    const SkillListView kHelp = MakeSkillList(kBuilder, "Help", {"ColumnBarNor01"}, {"Column01", "Column02"}, -1,
                                              CMD_HELP_BAR, kPowerHelpRowGap);
    m_pkHelp = kHelp.m_pkList;
    m_pkHelpBar = kHelp.m_pkBar;
    if (m_pkHelp) {
        m_pkHelp->SetPos(m_pkHelp->GetX() + 4, m_pkHelp->GetY() - 8);
        const std::string_view kText = Text2(kPowerHelpText);
        std::size_t uiAt = 0;
        // Cuts the text into rows at line feeds. With three characters and a line feed in the
        // middle, the row ends are 1 and 3 (npos cut to the size), and the next start, 4, ends the
        // loop. A closing line feed adds a blank row; an empty text adds none.
        while (uiAt <= kText.size() && !kText.empty()) {
            const std::size_t uiEnd = std::min(kText.find('\n', uiAt), kText.size());
            const std::string kRow = "   " + std::string(kText.substr(uiAt, uiEnd - uiAt));
            m_pkHelp->AddRow(kRow.c_str());
            uiAt = uiEnd + 1;
        }
        m_pkHelp->SetAlignAll(4);
        kHelp.Finish();
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

bool SkillPowerWin::TargetShown() const {
    // A result other than 0 blocks Confirm until SelectTarget clears it, even before Update has
    // hidden the icon.
    return m_pkTarget && m_pkTarget->IsShown() && m_pkTarget->GetSkillId() >= 0 && m_ucResult == 0;
}

void SkillPowerWin::SetSelectionText(const char* pcText) {
    if (m_pkSelection) {
        m_pkSelection->SetText(pcText);
    }
}

bool SkillPowerWin::SelectSkill(std::uint16_t usId) {
    return m_pkTarget && m_pkTarget->SelectSkill(usId);
}

// With the change counts at zero, a repeated Confirm has nothing to send until a row is changed
// again. A result other than 0 makes the next Update hide the target and clear the name.
void SkillPowerWin::SetResult(std::uint8_t ucResult) {
    m_ucResult = ucResult;
    for (SkillPowerListItemWin* pkRow : m_apRows) {
        if (pkRow) {
            pkRow->ClearChangeCount();
        }
    }
}

// The order matters: the rows are enabled because PackLevels counts disabled ones as 0, the
// learned levels and points are stored before ApplyLimits reads them, and the dimming comes last
// because it tests the maximum that ApplyLimits sets.
void SkillPowerWin::SelectTarget() {
    if (!m_pkTarget) {
        return;
    }
    m_pkTarget->Show(true);
    for (SkillPowerListItemWin* pkRow : m_apRows) {
        if (pkRow) {
            pkRow->Enable(true);
            pkRow->EnableChildren(true);
        }
    }
    const std::uint16_t usId = m_pkTarget->GetSelected();
    const ActiveSkillInfo kRow = GetActiveSkillInfo(usId);
    m_ucResult = 0;
    SetSelectionText(kRow ? std::string(kRow.GetDisplayName()).c_str() : "");
    const EmpowerSums kSums = SumSkillEmpower(usId);
    for (int k = 0; k < kKinds; ++k) {
        // A negative sum counts as 0, since the cast to a byte would turn -1 into 255.
        m_aucLearned[static_cast<std::size_t>(k)] =
            static_cast<std::uint8_t>(std::max<int>(kSums[static_cast<std::size_t>(k)], 0));
    }
    m_iStoredPoints = HeldPoints();
    ApplyLimits();
    for (SkillPowerListItemWin* pkRow : m_apRows) {
        if (pkRow) {
            pkRow->UpdateDim(true);
        }
    }
}

void SkillPowerWin::ApplyLimits() {
    if (!m_pkTarget || m_pkTarget->GetSkillId() < 0) {
        return;
    }
    const ActiveSkillInfo kRow = GetActiveSkillInfo(static_cast<std::uint16_t>(m_pkTarget->GetSkillId()));
    if (!kRow) {
        return;
    }
    const std::uint32_t uiShown = m_pkTarget->GetEmpower();
    // The budget starts again from the points stored by SelectTarget or Reset and from the reset
    // items held now, which matches the rows going back to their learned levels.
    m_kBudget.m_iPoints = m_iStoredPoints;
    m_kBudget.m_iResetItems = HeldResetItems();
    for (int k = 0; k < kKinds; ++k) {
        const std::int32_t iLearned = m_aucLearned[static_cast<std::size_t>(k)];
        const std::int32_t iShown = static_cast<std::int32_t>((uiShown >> (8 * k)) & 0xFF);
        const std::int32_t iMaximum = kRow.GetMaxEmpower(k) + iLearned - iShown;
        if (SkillPowerListItemWin* pkRow = m_apRows[static_cast<std::size_t>(k)]) {
            pkRow->SetLimits(iLearned, iMaximum);
        }
    }
}

// Returns the window to having no target. Hiding the icon makes TargetShown false, which blocks
// Confirm, and disabling the rows makes PackLevels answer 0. The icon keeps its skill id.
void SkillPowerWin::Reset() {
    m_iStoredPoints = HeldPoints();
    m_kBudget.m_iPoints = m_iStoredPoints;
    m_kBudget.m_iResetItems = HeldResetItems();
    if (m_pkTarget) {
        m_pkTarget->Show(false);
    }
    SetSelectionText("");
    for (SkillPowerListItemWin* pkRow : m_apRows) {
        if (pkRow) {
            pkRow->Enable(false);
            pkRow->EnableChildren(false);
        }
    }
}

// Puts kind k into byte k: levels 3, 0, 1, 0 give 0x00010003. Missing and disabled rows leave
// their byte 0.
std::uint32_t SkillPowerWin::PackLevels() const {
    std::uint32_t uiPacked = 0;
    for (int k = 0; k < kKinds; ++k) {
        const SkillPowerListItemWin* pkRow = m_apRows[static_cast<std::size_t>(k)];
        if (pkRow && pkRow->IsEnabled()) {
            uiPacked |= static_cast<std::uint32_t>(pkRow->GetLevel() & 0xFF) << (8 * k);
        }
    }
    return uiPacked;
}

// Packs the differences between learned and pending levels, four bits per kind, into one word for
// gains and one for losses. Learned 2, 1, 0, 0 against pending 4, 0, 0, 0 gives 0x0002 added and
// 0x0010 taken. Equal levels set no bits.
std::optional<SkillEmpowerChange> SkillPowerWin::MakeChange() const {
    if (!m_pkTarget || m_pkTarget->GetSkillId() < 0) {
        return std::nullopt;
    }
    SkillEmpowerChange kChange;
    kChange.m_usSkillId = static_cast<std::uint16_t>(m_pkTarget->GetSkillId());
    const std::uint32_t uiPending = PackLevels();
    for (int k = 0; k < kKinds; ++k) {
        const int iLearned = m_aucLearned[static_cast<std::size_t>(k)];
        const int iPending = static_cast<int>((uiPending >> (8 * k)) & 0xFF);
        std::uint16_t& usWord = iLearned < iPending ? kChange.m_usAdded : kChange.m_usTaken;
        // Without the cap at 15 a larger count would spill into the next kind's four bits.
        const int iCount = std::min(iLearned < iPending ? iPending - iLearned : iLearned - iPending, 15);
        usWord = static_cast<std::uint16_t>(usWord | (iCount << (4 * k)));
    }
    if (kChange.IsEmpty()) {
        return std::nullopt;
    }
    return kChange;
}

void SkillPowerWin::Confirm() {
    if (!TargetShown()) {
        return;
    }
    // The counts are signed, so a raise that was taken back is 0 again and does not count as a
    // change.
    const bool bUnchanged = std::all_of(m_apRows.begin(), m_apRows.end(), [](const SkillPowerListItemWin* pkRow) {
        return !pkRow || pkRow->GetChangeCount() == 0;
    });
    if (bUnchanged) {
        ForwardToParents(kTextMessage, const_cast<char*>(Text1(kNoChangeText)), this);
        return;
    }
    // With no sender set the change is dropped without a message. The window stays open after
    // sending.
    if (const auto kChange = MakeChange(); kChange && m_kSender) {
        m_kSender(*kChange);
    }
}

void SkillPowerWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_CONFIRM:
        Confirm();
        return;
    case CMD_CLOSE:
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(this);
        }
        return;
    case CMD_LIMITS:
        ApplyLimits();
        return;
    case CMD_SELECT_TARGET:
        SelectTarget();
        return;
    case CMD_RESET:
        // Reset leaves the dimming alone, so it is lifted separately here.
        Reset();
        for (SkillPowerListItemWin* pkRow : m_apRows) {
            if (pkRow) {
                pkRow->UpdateDim(false);
            }
        }
        return;
    case CMD_HELP_BAR:
        SkillListView{m_pkHelp, m_pkHelpBar}.FollowBar();
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}

void SkillPowerWin::OnOpen() {
    RkWinFrame::OnOpen();
    Reset();
}

void SkillPowerWin::OnClose() {
    for (SkillPowerListItemWin* pkRow : m_apRows) {
        if (pkRow) {
            pkRow->UpdateDim(false);
        }
    }
    RkWinFrame::OnClose();
}

void SkillPowerWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    const std::uint32_t uiPacked = PackLevels();
    // The result is tested on each call rather than once, so the target stays hidden until
    // SelectTarget sets the result back to 0.
    if (m_ucResult != 0) {
        if (m_pkTarget) {
            m_pkTarget->Show(false);
        }
        SetSelectionText("");
    }
    if (m_pkTarget) {
        m_pkTarget->SetEmpower(uiPacked);
    }
}

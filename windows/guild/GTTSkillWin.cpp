/*
 * Shows the guild tournament's skills in two tabs with their costs and the points available, and
 * asks the server to use one. Create builds a set of icons for each tab on the same slots;
 * SelectTab sets m_uiKind and has FillSlots load the matching table rows into that tab's icons. A
 * click on an icon comes back through OnCommand to UseSkill, which checks the row's cost against
 * the points last given to SetPoints before sending. StartCoolTime is a separate entry that marks
 * the icons of a skill as cooling down. A small window shows just the points, and closing one form
 * opens the other through GuildTask.
 */
#include "windows/guild/GTTSkillWin.h"

#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "data/DataRow.h"
#include "data/GameInfoTables.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameWindowSet.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/SkillInvWin.h"
#include "windows/guild/GuildTask.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr std::uint32_t kSkillWinTexture = 4;
constexpr std::uint32_t kSkillWinThemeTexture = 19;
constexpr int kSkillWinCentred = 5;
constexpr std::uint16_t kSkillWinDepartment = 29;
// GuildTournamentSkill.zrn: 0 u16 second key, 2 u16 skill id, 4 u32 cost, 38 u32 kind,
// 42 u32 cool time in milliseconds.
constexpr std::size_t kSkillKeyAt = 0;
// Byte offsets into a table row; they must match the record layout given above, as U16 and U32
// read straight from these positions.
constexpr std::size_t kSkillIdAt = 2;
constexpr std::size_t kSkillCostAt = 4;
constexpr std::size_t kSkillCoolAt = 42;
const NiColorA kSkillWinWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Turns a missing text into an empty string, so the result can go to the text controls without a
// null test.
const char* SkillWinText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

// The first skill row of the two keys, in table order; an empty row when none is.
DataRow SkillWinRow(std::uint16_t usSkillId, std::uint16_t usKey, bool bAnyKey) {
    // Without a table the row count is 0, so the loop is skipped and the empty row is returned.
    // Callers test the row before reading from it.
    const GuildTournamentStateTab* pkTable = GuildTournamentStateTab::GetInstance();
    const std::uint32_t uiRows = pkTable ? pkTable->GetRowCount() : 0;
    for (std::uint32_t i = 0; i < uiRows; ++i) {
        const DataRow kRow = pkTable->GetRow(i);
        // With bAnyKey set, the second key is ignored and the first row with the skill id wins.
        // StartCoolTime needs this because it is given only the id, while UseSkill has both keys
        // from its icon.
        if (kRow && kRow.U16(kSkillIdAt) == usSkillId && (bAnyKey || kRow.U16(kSkillKeyAt) == usKey)) {
            return kRow;
        }
    }
    return DataRow();
}

// A text over the sprite at the node, one pixel lower; an empty pointer when the node is
// missing.
RkWinText* SkillWinNodeText(UIUtil& kBuilder, const char* pcNode, const char* pcText, bool bInput) {
    RkWinText* pkText = kBuilder.CreateSprWithText(pcNode, pcText, 0, kSkillWinWhite, kSkillWinCentred, nullptr, 1, 0);
    if (pkText) {
        pkText->Enable(bInput);
    }
    return pkText;
}

// Lets UIUtil::CreateIconSlot place a SkillInvWin at a layout node: the builder works out position
// and parent, and this maker adds the slot number.
class SkillWinIconMaker : public UIUtil::IconMaker {
public:
    explicit SkillWinIconMaker(std::int32_t iSlot) : m_iSlot(iSlot) {}
    RkWinLRBut* Create(std::int32_t x, std::int32_t y, NiNode* pkParent) override {
        return SkillInvWin::New(x, y, m_iSlot, pkParent);
    }

private:
    std::int32_t m_iSlot;
};

} // namespace

GTTSkillWin* GTTSkillWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GTTSkillWin>(pkOwner);
}

bool GTTSkillWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    // Each step feeds the next: the layout must be loaded before its Frame node can be measured,
    // and a failure in any of them makes Create return false before any control is built.
    if (!GetInterfaceTexture(kSkillWinTexture) || !LoadLayout("Game\\GuildSkill.nif", spLayout) ||
        !GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", nullptr, "GTTSkillWin")) {
        return false;
    }
    SetParentTarget(pkOwner);
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    if (RkWinSpr* pkTheme = kBuilder.CreateSpr("Theme", GetInterfaceTexture(kSkillWinThemeTexture))) {
        pkTheme->Enable(false);
    }
    for (const char* pcPanel : {"Panel01", "Panel02", "IconSlot"}) {
        if (RkWinSpr* pkPanel = kBuilder.CreateSpr(pcPanel, nullptr)) {
            pkPanel->Enable(false);
        }
    }
    kBuilder.CreateTextAtNodeOffset("WinTitle", SkillWinText2(kTitleText2), kSkillWinWhite, kSkillWinCentred, 0, 0);
    // The selected tab's "on" look covers its button; the labels lie over both (their
    // places read before the buttons are built from the nodes).
    const std::uint32_t auiTabTexts[2] = {kFirstTabText2, kSecondTabText2};
    // One row per tab, holding x, y, width and height in layout coordinates. It starts at zero, so
    // a node that isn't found can't leave random values behind.
    std::int32_t aiTabRects[2][4] = {};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string kTab = "Tab0" + std::to_string(i + 1);
        GetLayoutNodeRect(spLayout, (kTab + "_Off").c_str(), aiTabRects[i][0], aiTabRects[i][1], aiTabRects[i][2],
                          aiTabRects[i][3]);
        // The second tab's command is formed by adding 1 to CMD_FIRST_TAB, so CMD_SECOND_TAB must
        // stay the next value for OnCommand to recognise it.
        kBuilder.CreateBut(CMD_FIRST_TAB + static_cast<std::int32_t>(i), (kTab + "_Off").c_str(), nullptr, nullptr,
                           nullptr, nullptr);
        m_pTabOn[i] = kBuilder.CreateSpr((kTab + "_On").c_str(), nullptr);
        if (m_pTabOn[i]) {
            m_pTabOn[i]->Enable(false);
        }
    }
    for (std::size_t i = 0; i < 2; ++i) {
        // The rectangle is in layout coordinates while the text is placed relative to this window,
        // hence the subtraction: x = 130 in a frame at fx = 100 gives 30. Width and height are
        // raised to at least 1 so an empty rectangle still gives a valid size.
        const std::int32_t* r = aiTabRects[i];
        m_pTabTexts[i] = RkWinText::New(r[0] - fx, r[1] - fy, static_cast<std::uint32_t>(std::max(r[2], 1)),
                                        static_cast<std::uint32_t>(std::max(r[3], 1)), GetFontByIndex(0), this,
                                        nullptr, 0);
        if (m_pTabTexts[i]) {
            m_pTabTexts[i]->SetAlign(kSkillWinCentred);
            m_pTabTexts[i]->SetText(SkillWinText2(auiTabTexts[i]));
            m_pTabTexts[i]->Enable(false);
        }
    }
    SkillWinNodeText(kBuilder, "Text01", SkillWinText2(kPointsLabelText2), false);
    m_pPointsText = SkillWinNodeText(kBuilder, "DeathCount10", "0", false);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    // The help button is optional: it is built only when the layout has a node for it.
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    }
    kBuilder.CreateBut(CMD_PREVIOUS, "PrePageNor", "PrePageClick", "PrePageOver", nullptr, nullptr);
    kBuilder.CreateBut(CMD_NEXT, "NextPageNor", "NextPageClick", "NextPageOver", nullptr, nullptr);
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        char acCost[32];
        char acSlot[32];
        // Slot 0 uses the nodes "DeathCount01" and "IconSlot001". The zeros are fixed text, so
        // these names suit slots up to the ninth; DeathCount10 is already the points text.
        std::snprintf(acCost, sizeof(acCost), "DeathCount0%zu", i + 1);
        std::snprintf(acSlot, sizeof(acSlot), "IconSlot00%zu", i + 1);
        m_pCostTexts[i] = SkillWinNodeText(kBuilder, acCost, "0", false);
        // Both tabs' icons lie on one spot: the shown tab's are filled, the other's cleared.
        for (auto* pkIcons : {&m_pKind10Icons, &m_pKind9Icons}) {
            // The slot index is handed over twice: to the maker for the icon itself, and as the
            // command data that reaches UseSkill when the icon is used. If the control isn't a
            // SkillInvWin the cast stores null, which is why the loops over icons test each
            // pointer.
            SkillWinIconMaker kMaker(static_cast<std::int32_t>(i));
            (*pkIcons)[i] = dynamic_cast<SkillInvWin*>(
                kBuilder.CreateIconSlot(acSlot, static_cast<std::intptr_t>(i), CMD_USE, CMD_RIGHT, kMaker));
        }
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    // Comes last because it fills the icons and cost texts and switches the tab sprites created
    // above.
    SelectTab(kFirstKind);
    return true;
}

// Gives null for a slot out of range and for a kind that belongs to neither tab.
SkillInvWin* GTTSkillWin::GetIcon(std::uint32_t uiKind, std::size_t uiSlot) const {
    if (uiSlot >= kSlotCount) {
        return nullptr;
    }
    return uiKind == kSecondKind ? m_pKind9Icons[uiSlot] : uiKind == kFirstKind ? m_pKind10Icons[uiSlot] : nullptr;
}

// Keeps the number as well as showing it: UseSkill compares costs with m_iPoints, not with the
// text.
void GTTSkillWin::SetPoints(std::uint16_t usPoints) {
    m_iPoints = usPoints;
    if (m_pPointsText) {
        m_pPointsText->SetTextFormat("%d", m_iPoints);
    }
}

void GTTSkillWin::ClearSlots() {
    // Both tabs' icons are emptied, not just the selected ones, since they share the same places
    // and those of the tab being left would otherwise remain. The cost texts exist once per slot
    // and serve both tabs.
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        for (SkillInvWin* pkIcon : {m_pKind10Icons[i], m_pKind9Icons[i]}) {
            if (pkIcon) {
                pkIcon->SetSkill(0xFFFF, false);
            }
        }
        if (m_pCostTexts[i]) {
            m_pCostTexts[i]->SetText("");
        }
    }
}

void GTTSkillWin::FillSlots() {
    // The cursor carries the last table row used from slot to slot, and -1 means none yet. If slot
    // 0 reports row 4, slot 1 is asked with 4, so the slots can walk through the table without
    // repeating a skill.
    m_iRowCursor = -1;
    ClearSlots();
    const GuildTournamentStateTab* pkTable = GuildTournamentStateTab::GetInstance();
    std::array<SkillInvWin*, kSlotCount>& kIcons = Icons(m_uiKind);
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        if (!kIcons[i]) {
            continue;
        }
        const std::int32_t iRow = kIcons[i]->SetGuildTournamentSkill(m_iRowCursor, m_uiKind);
        // A negative row means the icon found nothing to show. The slot stays as ClearSlots left
        // it and the cursor isn't moved.
        if (iRow < 0) {
            continue;
        }
        m_iRowCursor = iRow;
        const DataRow kRow = pkTable ? pkTable->GetRow(static_cast<std::uint32_t>(iRow)) : DataRow();
        if (m_pCostTexts[i] && kRow) {
            m_pCostTexts[i]->SetTextFormat("%d", static_cast<std::int32_t>(kRow.U32(kSkillCostAt)));
        }
    }
}

void GTTSkillWin::UseSkill(std::int32_t iSlot) {
    // The slot arrives as plain command data, so it is checked before it indexes the array; the
    // sign is tested first because a negative number would turn into a huge one in the cast.
    if (iSlot < 0 || static_cast<std::size_t>(iSlot) >= kSlotCount) {
        return;
    }
    const SkillInvWin* pkIcon = Icons(m_uiKind)[static_cast<std::size_t>(iSlot)];
    // An emptied slot still has its icon object, so the pointer alone doesn't tell whether there
    // is a skill to use.
    if (!pkIcon || !pkIcon->IsGuildTournamentSkill()) {
        return;
    }
    const std::uint16_t usSkillId = pkIcon->GetTournamentKey(1);
    const DataRow kRow = SkillWinRow(usSkillId, pkIcon->GetTournamentKey(0), false);
    // Points equal to the cost are enough: with 30 points a skill costing 30 is sent and one
    // costing 31 isn't. Nothing is deducted here; the shown points change through SetPoints.
    if (!kRow || static_cast<std::uint32_t>(m_iPoints) < kRow.U32(kSkillCostAt)) {
        return;
    }
    // The body is the skill id alone, low byte first: id 0x1234 goes out as 34 12, whatever the
    // byte order of the machine.
    const std::uint8_t aucBody[2] = {static_cast<std::uint8_t>(usSkillId), static_cast<std::uint8_t>(usSkillId >> 8)};
    NetMgr::Instance().SendToZone(kSkillWinDepartment, kUseCommand, aucBody, sizeof(aucBody));
}

void GTTSkillWin::StartCoolTime(std::uint16_t usSkillId) {
    const DataRow kRow = SkillWinRow(usSkillId, 0, true);
    if (!kRow) {
        return;
    }
    // The division is done on integers, so the time is cut to whole seconds: 2500 ms gives 2.0.
    const float fSeconds = static_cast<float>(kRow.U32(kSkillCoolAt) / 1000);
    // Looks only at the selected tab's icons, and marks each one that holds this skill, starting
    // from the current application time.
    for (SkillInvWin* pkIcon : Icons(m_uiKind)) {
        if (pkIcon && pkIcon->IsGuildTournamentSkill() && pkIcon->GetTournamentKey(1) == usSkillId) {
            pkIcon->SetCoolTime(g_fAppTime, fSeconds, 0.0f);
        }
    }
}

void GTTSkillWin::SelectTab(std::uint32_t uiKind) {
    // Must be set before FillSlots, which uses it to choose both the icon set and the table rows.
    m_uiKind = uiKind;
    for (std::size_t i = 0; i < 2; ++i) {
        // True when the tab's position agrees with the kind: for kFirstKind tab 0 is on and tab 1
        // off, and for any other kind the reverse, so exactly one tab is lit.
        const bool bOn = (i == 0) == (uiKind == kFirstKind);
        if (m_pTabOn[i]) {
            m_pTabOn[i]->Show(bOn);
        }
    }
    FillSlots();
}

void GTTSkillWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_CLOSE: {
        // Closing the full window doesn't end the display: the small form takes its place, and its
        // own button leads back here.
        CloseGameWin(this);
        const GuildTask* pkGuild = GuildTask::GetInstance();
        OpenGameWin(pkGuild ? pkGuild->GetTournamentMiniSkillWin() : nullptr);
        return;
    }
    case CMD_USE:
        UseSkill(static_cast<std::int32_t>(data));
        return;
    case CMD_FIRST_TAB:
        SelectTab(kFirstKind);
        return;
    case CMD_SECOND_TAB:
        SelectTab(kSecondKind);
        return;
    case CMD_HELP:
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->ShowPlayGuide("GuildSkill");
        }
        return;
    default:
        return;
    }
}

// Null means the slot is out of range or has no text control; a cleared slot gives an empty string
// instead.
const char* GTTSkillWin::GetCostText(std::size_t uiSlot) const {
    return uiSlot < kSlotCount && m_pCostTexts[uiSlot] ? m_pCostTexts[uiSlot]->GetText() : nullptr;
}

const char* GTTSkillWin::GetPointsText() const {
    return m_pPointsText ? m_pPointsText->GetText() : nullptr;
}

const char* GTTSkillWin::GetTabLabel(int iTab) const {
    return iTab >= 0 && iTab < 2 && m_pTabTexts[static_cast<std::size_t>(iTab)]
               ? m_pTabTexts[static_cast<std::size_t>(iTab)]->GetText()
               : nullptr;
}

// ---- the small form ----------------------------------------------------------------------------

GTTMiniSkillWin* GTTMiniSkillWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GTTMiniSkillWin>(pkOwner);
}

// Follows the same steps as the full window, with one button and one text. The icon carries no
// skill here, so no table is read.
bool GTTMiniSkillWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    if (!GetInterfaceTexture(kSkillWinTexture) || !LoadLayout("Game\\GuildSkill_Min.nif", spLayout) ||
        !GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", nullptr, "GTTMiniSkillWin")) {
        return false;
    }
    SetParentTarget(pkOwner);
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    // The icon is the button that opens the full window.
    kBuilder.CreateBut(CMD_EXPAND, "IconSlot", nullptr, nullptr, nullptr, nullptr);
    m_pPointsText = SkillWinNodeText(kBuilder, "DeathCount01", "0", false);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.8f, 0.7f);
    return true;
}

// This window holds its own count, separate from the full window's, so both need to be told when
// the points change.
void GTTMiniSkillWin::SetPoints(std::uint16_t usPoints) {
    m_iPoints = usPoints;
    if (m_pPointsText) {
        m_pPointsText->SetTextFormat("%d", m_iPoints);
    }
}

void GTTMiniSkillWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId != CMD_EXPAND) {
        return;
    }
    // The mirror of CMD_CLOSE in the full window, so that one form replaces the other on screen.
    CloseGameWin(this);
    const GuildTask* pkGuild = GuildTask::GetInstance();
    OpenGameWin(pkGuild ? pkGuild->GetTournamentSkillWin() : nullptr);
}

const char* GTTMiniSkillWin::GetPointsText() const {
    return m_pPointsText ? m_pPointsText->GetText() : nullptr;
}

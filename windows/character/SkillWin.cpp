/*
 * Shows the player's learned skills as pages of rows on an active, a passive and a production tab.
 * BuildGroups folds the learned levels of a skill into one group, and RefreshSkillList writes the
 * current page's groups into the rows; both depend on the current tab, so tab and page are set
 * before a refresh. OnCommand leads presses to the tab, page, level, drag and power-up methods,
 * with the row number as command data. The level a row shows lives in its text and is read back
 * from there. The power-up window is made on first use and closes with this one.
 */
#include "windows/character/HudGauge.h"
#include "windows/character/SkillWin.h"

#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/LearnedSkills.h"
#include "data/SkillTables.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/ITask.h"
#include "ui/DialogLayout.h"
#include "windows/character/CharacterWinTexts.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/ProductSkillSelectWin.h"
#include "windows/character/SkillInitWin.h"
#include "windows/character/SkillInvWin.h"
#include "windows/character/SkillPowerWin.h"

#include <algorithm>
#include <cstdio>

namespace {

using namespace CharacterWinTexts;

constexpr std::uint32_t kSkillTexture = 4;
constexpr std::uint32_t kPageButtonTexture = 28;
// Marks a row without a skill; the drag and power-up methods test for it before they use a row's
// id.
constexpr std::uint16_t kBookNoSkill = 0xFFFF;
// Ids from here on cannot be dragged out of the book, except the trades in the range below.
constexpr std::uint16_t kBookFirstNonActiveId = 20000;
constexpr std::uint16_t kFirstTrade = 29100;
constexpr std::uint16_t kLastTrade = 29199;
// A display name ends in a four-character level tag: "Slash[03]".
constexpr std::size_t kLevelTagSize = 4;
// Place and length of the display name in a skill row. AddToGroups reads passive rows with the
// same offset, so both tables have to keep the name there.
constexpr std::size_t kDisplayNameOffset = 34;
constexpr std::size_t kDisplayNameSize = 61;
constexpr std::int32_t kPowerButtonDrop = 3;
constexpr std::int32_t kTitleDrop = 2;
constexpr int kPlayGuidePowerStep = 22;
// The bag is searched for this item by name; its id comes from the item table, so no id is fixed
// here.
constexpr const char* kResetItemName = "SkillReloadbundleOne";
// Groups keyed by their whole display name: the skill gives no level chain.
constexpr const char* kWholeNameActive = "SummonMate01";
// Compared with the row's index name at offset 2, not with the display name that becomes the key.
constexpr const char* kWholeNamePassive = "PowerofLove01";

const NiColorA kYellow(1.0f, 1.0f, 0.0f, 1.0f);
const NiColorA kGreen(0.4f, 1.0f, 0.2f, 1.0f);
const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);




// Both ends belong to the range: 29100 and 29199 are trades, 29200 is not.
bool IsTrade(std::uint16_t usId) {
    return usId >= kFirstTrade && usId <= kLastTrade;
}

std::string ActiveDisplayName(const DataRow& kRow) {
    return std::string(kRow.Text(kDisplayNameOffset, kDisplayNameSize));
}

// Gives an empty row when the table is not there, so callers test the row before they read from
// it.
DataRow ActiveRow(std::uint16_t usId) {
    const ActSkillInfoTab* pkTable = ActSkillInfoTab::GetInstance();
    return pkTable ? pkTable->GetRowById(usId) : DataRow();
}

// The passive table is searched row by row: its ids are not dense.
DataRow PassiveRow(std::uint16_t usId) {
    const PasSkillInfoTab* pkTable = PasSkillInfoTab::GetInstance();
    if (!pkTable) {
        return DataRow();
    }
    for (std::uint32_t i = 0; i < pkTable->GetRowCount(); ++i) {
        const DataRow kRow = pkTable->GetRow(i);
        // The size test comes before U16(0), which reads the row's first two bytes as the id.
        if (kRow && kRow.Size() >= 2 && kRow.U16(0) == usId) {
            return kRow;
        }
    }
    return DataRow();
}

// One learned skill into the group list: a group of the same key keeps the higher level.
void AddToGroups(std::vector<SkillGroup>& kGroups, const DataRow& kRow, std::uint16_t usId,
                 const char* pcWholeName) {
    const std::string kName = ActiveDisplayName(kRow);
    SkillGroup kGroup;
    kGroup.m_usSkillId = usId;
    // A name without a level tag becomes its own key and stays at level 0.
    if (!SkillWin::SplitLevelTag(kName, kGroup.m_kKey, kGroup.m_ucLevel)) {
        kGroup.m_kKey = kName;
    }
    // The group keeps the list position of its first entry; later levels only change its level and
    // id. With "Slash[01]" and then "Slash[03]" learned, one row "Slash" remains, holding level 3
    // and the id of the second entry.
    for (SkillGroup& kOld : kGroups) {
        if (kOld.m_kKey == kGroup.m_kKey) {
            // Strictly higher: of two entries with the same level, the one met first keeps its id.
            if (kGroup.m_ucLevel > kOld.m_ucLevel) {
                kOld.m_ucLevel = kGroup.m_ucLevel;
                kOld.m_usSkillId = usId;
            }
            return;
        }
    }
    // Such a skill keeps the tag in its key, as in "Name[01]". The search above compares stripped
    // keys, so a later "Name[02]" does not match it and gets a row of its own. ShowRowLevel
    // compares stripped keys as well and therefore leaves this row unchanged.
    if (kRow.Text(2, ActiveSkillInfo::kIndexNameSize) == pcWholeName) {
        kGroup.m_kKey = kName;
    }
    kGroups.push_back(std::move(kGroup));
}

// The shown level must stay first and two digits wide, because ShownLevel reads it back from these
// two characters. Shown 2 of 3 gives "02/03".
std::string FormatLevels(std::uint8_t ucShown, std::uint8_t ucHighest) {
    char acText[32];
    std::snprintf(acText, sizeof(acText), "%02u/%02u", static_cast<unsigned>(ucShown),
                  static_cast<unsigned>(ucHighest));
    return acText;
}

RkWinText* NewText(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, RkWin* pkParent, int iFont,
                   const char* pcText, int iAlign, const NiColorA& kColor) {
    // Width and height are raised to at least 1 before the cast to unsigned, where a negative size
    // would turn into a huge one.
    RkWinText* pkText = RkWinText::New(x, y, static_cast<std::uint32_t>(std::max(w, 1)),
                                       static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(iFont), pkParent,
                                       nullptr, 0);
    // When no text window could be made the caller gets null; later writes go through SetWinText,
    // which accepts that.
    if (pkText) {
        pkText->SetAlign(iAlign);
        pkText->SetColor(kColor);
        pkText->SetText(pcText);
        pkText->Enable(false);
    }
    return pkText;
}

void SetWinText(RkWinText* pkText, const char* pcText) {
    if (pkText) {
        pkText->SetText(pcText);
    }
}

// The pieces of the reset-item bundle in the bag.
int CountSkillResetItems() {
    const ItemInfo kInfo = GetItemInfoByName(kResetItemName);
    // An item name the table does not know counts as none in the bag.
    if (!kInfo) {
        return 0;
    }
    const std::uint16_t usId = kInfo.U16(0);
    int iCount = 0;
    for (std::uint32_t i = 0; i < ItemContainer::kBagSlots; ++i) {
        const Item* pkItem = ItemContainer::Instance().GetBagItem(i);
        if (pkItem && pkItem->GetItemId() == usId) {
            // The bag may hold the item in several slots, so the stack counts are summed: stacks
            // of 5 and 3 give 8.
            iCount += static_cast<int>(pkItem->GetCount());
        }
    }
    return iCount;
}

// A node's rectangle as the layout gives it; the frame's corner is subtracted when a control is
// placed.
struct RowTemplate {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
};

} // namespace

SkillWin::~SkillWin() {
    // The global drag pointer may point at this window's own drag member, which dies with the
    // window. Clearing it here keeps it from dangling; a drag started elsewhere is left alone.
    if (RkWinMgr::ms_pkDrag == &m_kDrag) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
}

SkillWin* SkillWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<SkillWin>(pkOwner);
}

// Checks only the two middle characters of the last four for digits, not the brackets around them.
// "Slash[03]" has nine characters, so the tag starts at 5, the digits stand at 6 and 7, and the
// result is key "Slash" with level 3. On false both outputs keep their old values, which
// AddToGroups relies on for its level 0.
bool SkillWin::SplitLevelTag(const std::string& kName, std::string& kKey, std::uint8_t& ucLevel) {
    // Also keeps the unsigned subtraction below from wrapping around for short names.
    if (kName.size() < kLevelTagSize) {
        return false;
    }
    const std::size_t uiTag = kName.size() - kLevelTagSize;
    const char c1 = kName[uiTag + 1];
    const char c2 = kName[uiTag + 2];
    if (c1 < '0' || c1 > '9' || c2 < '0' || c2 > '9') {
        return false;
    }
    kKey = kName.substr(0, uiTag);
    ucLevel = static_cast<std::uint8_t>((c1 - '0') * 10 + (c2 - '0'));
    return true;
}

// Builds the list anew from the learned skills at every call; nothing is cached. An unknown tab
// gives an empty list, and a learned entry without a table row is left out.
std::vector<SkillGroup> SkillWin::BuildGroups(std::int32_t iTab) {
    std::vector<SkillGroup> kGroups;
    if (iTab == TAB_ACTIVE) {
        for (int i = 0; i < GetActiveSkillCount(); ++i) {
            const ActiveSkillEntry* pkEntry = GetActiveSkillEntry(i);
            const DataRow kRow = pkEntry ? ActiveRow(pkEntry->m_usSkillId) : DataRow();
            if (kRow) {
                AddToGroups(kGroups, kRow, pkEntry->m_usSkillId, kWholeNameActive);
            }
        }
    } else if (iTab == TAB_PASSIVE) {
        for (int i = 0; i < GetPassiveSkillCount(); ++i) {
            const PassiveSkillEntry* pkEntry = GetPassiveSkillEntry(i);
            const DataRow kRow = pkEntry ? PassiveRow(pkEntry->m_usSkillId) : DataRow();
            if (kRow) {
                AddToGroups(kGroups, kRow, pkEntry->m_usSkillId, kWholeNamePassive);
            }
        }
    } else if (iTab == TAB_PRODUCTION) {
        // The trades first, then every other production entry, each in list order.
        for (const bool bTrades : {true, false}) {
            for (int i = 0; i < GetPassiveSkillCount(); ++i) {
                const PassiveSkillEntry* pkEntry = GetPassiveSkillEntry(i);
                // Each pass skips the entries that belong to the other one, so an entry is listed
                // at most once.
                if (!pkEntry || IsTrade(pkEntry->m_usSkillId) != bTrades) {
                    continue;
                }
                // Production entries come from the passive list, but their rows are looked up in
                // the active table.
                const DataRow kRow = ActiveRow(pkEntry->m_usSkillId);
                if (kRow) {
                    // No grouping here: the whole display name is the key and the level stays 0.
                    kGroups.push_back({ActiveDisplayName(kRow), 0, pkEntry->m_usSkillId});
                }
            }
        }
    }
    return kGroups;
}

std::int32_t SkillWin::CountSkillGroups(std::int32_t iTab) {
    // The production entries share their list with the passive skills: the rows the tab
    // really shows are counted, so no page stays empty.
    if (iTab != TAB_ACTIVE && iTab != TAB_PASSIVE && iTab != TAB_PRODUCTION) {
        // An unknown tab gives -1, which the page text treats as one page and the next-page test
        // as no further page.
        return -1;
    }
    return static_cast<std::int32_t>(BuildGroups(iTab).size());
}

bool SkillWin::Create(IDirectMessenger* pkOwner) {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kSkillTexture);
    NiNodePtr spLayout;
    if (!pkTexture || !LoadLayout("Game\\ChrSkill.nif", spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h)) {
        return false;
    }
    // Every row template, the title and the page text are required.
    static constexpr const char* kTemplates[] = {"IconSlot00",  "IconTxtPro",  "IconLevelPro",
                                                 "NextLevelNor", "PreLevelNor", "ImPowerNor"};
    // These templates are used by position below: 0 icon, 1 name, 2 level text, 3 next level, 4
    // previous level. Changing the order of the names means changing those indices too.
    std::array<RowTemplate, std::size(kTemplates)> akTemplates{};
    for (std::size_t i = 0; i < std::size(kTemplates); ++i) {
        RowTemplate& t = akTemplates[i];
        if (!GetLayoutNodeRect(spLayout, kTemplates[i], t.x, t.y, t.w, t.h)) {
            return false;
        }
    }
    RowTemplate kTitle, kPage;
    if (!GetLayoutNodeRect(spLayout, "WinTitle", kTitle.x, kTitle.y, kTitle.w, kTitle.h) ||
        !GetLayoutNodeRect(spLayout, "Number01", kPage.x, kPage.y, kPage.w, kPage.h)) {
        return false;
    }
    std::array<RowTemplate, kRows> akBoxes{};
    for (int i = 0; i < kRows; ++i) {
        char acNode[24];
        // The nodes count from 01 while the rows count from 0, so row 0 uses "IconSlotBox01".
        std::snprintf(acNode, sizeof(acNode), "IconSlotBox%02d", i + 1);
        RowTemplate& b = akBoxes[static_cast<std::size_t>(i)];
        if (!GetLayoutNodeRect(spLayout, acNode, b.x, b.y, b.w, b.h)) {
            return false;
        }
    }
    // The frame is made after the required nodes were found, so a layout lacking one of them fails
    // before any control exists. The controls below need the frame as their parent.
    if (!CreateFrameFromLayout(spLayout, "Frame", pkOwner, "SkillWin", pkTexture)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // With the frame's corner as origin the builder places controls relative to the frame; texts
    // made by hand subtract fx and fy themselves.
    kBuilder.SetOrigin(fx, fy);
    AddDialogTheme(spLayout, this);
    kBuilder.CreateCloseBut("ClsNor", "ClsClick", "ClsOver");
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, pkTexture);
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel01", pkTexture)) {
        pkPanel->Enable(false);
    }
    kBuilder.CreateSpr("Panel02", pkTexture);
    kBuilder.CreateSpr("BtnBack", pkTexture);
    NewText(kTitle.x - fx, kTitle.y - fy + kTitleDrop, kTitle.w, kTitle.h, this, 7, Text1(0x9EFEF4E8), 5, kYellow);
    kBuilder.CreateSpr("IconSlot", pkTexture);
    {
        RowTemplate t;
        // The hint is optional: without its node the window is still built.
        if (GetLayoutNodeRect(spLayout, "Text01", t.x, t.y, t.w, t.h)) {
            m_pkHint = NewText(t.x - fx, t.y - fy, t.w, t.h, this, 7, Text2(0xE0E1D5D8), 2, kWhite);
        }
    }
    // A row control stands where its template stands inside the first row's box, moved
    // to the row's box.
    auto rowPos = [&](const RowTemplate& t, const RowTemplate& b, std::int32_t& x, std::int32_t& y) {
        // The template's distance from the frame's corner is used as its distance inside the row's
        // box. With fx 100, t.x 105 and b.x 120 the control lands at 5 + 20 = 25 from the frame's
        // left edge.
        x = t.x - fx + b.x - fx;
        y = t.y - fy + b.y - fy;
    };
    RkWin* pkTooltip = GetSharedTooltipWin();
    for (int i = 0; i < kRows; ++i) {
        const auto r = static_cast<std::size_t>(i);
        const RowTemplate& b = akBoxes[r];
        char acBox[24];
        std::snprintf(acBox, sizeof(acBox), "IconSlotBox%02d", i + 1);
        kBuilder.CreateSpr(acBox, pkTexture);
        std::int32_t x = 0, y = 0;
        rowPos(akTemplates[0], b, x, y);
        m_apIcons[r] = SkillInvWin::New(x, y, i, this);
        if (!m_apIcons[r]) {
            return false;
        }
        m_apIcons[r]->SetCommandId(CMD_ICON);
        // The row number travels as command data and comes back in OnCommand, which is how one
        // command id serves all rows.
        m_apIcons[r]->SetCommandData(i);
        m_apIcons[r]->SetRightCommandId(CMD_ICON_RIGHT);
        m_apIcons[r]->SetRightCommandData(i);
        rowPos(akTemplates[1], b, x, y);
        m_apNames[r] = NewText(x, y, akTemplates[1].w, akTemplates[1].h, this, 7, "", 5, kGreen);
        auto rowButton = [&](std::int32_t iCommand, const char* pcPrefix, std::size_t uiTemplate, std::int32_t dy,
                             std::uint32_t uiTip) {
            const std::string kPrefix(pcPrefix);
            // The layout holds one set of button nodes, so every row builds its own button from
            // the same nodes and then moves it to its box.
            RkWinBut* pkButton = kBuilder.CreateBut(iCommand, (kPrefix + "Nor").c_str(), (kPrefix + "Click").c_str(),
                                                    (kPrefix + "Over").c_str(), nullptr, pkTexture);
            if (pkButton) {
                std::int32_t bx = 0, by = 0;
                rowPos(akTemplates[uiTemplate], b, bx, by);
                pkButton->SetPos(bx, by + dy);
                pkButton->SetCommandData(i);
                pkButton->SetTooltipWin(pkTooltip);
                pkButton->SetTooltipText(Text2(uiTip));
            }
            return pkButton;
        };
        // Placed by the name template (1) and lowered by kPowerButtonDrop, so moving the name node
        // in the layout moves this button as well.
        m_apPower[r] = rowButton(CMD_POWER_ROW, "ImPower", 1, kPowerButtonDrop, 0xADE6D0ED);
        rowPos(akTemplates[2], b, x, y);
        m_apLevels[r] = NewText(x, y, akTemplates[2].w, akTemplates[2].h, this, 7, "", 5, kWhite);
        m_apNextLevel[r] = rowButton(CMD_NEXT_LEVEL, "NextLevel", 3, 0, 0x0FD01F2C);
        m_apPrevLevel[r] = rowButton(CMD_PREV_LEVEL, "PreLevel", 4, 0, 0x5D271E1B);
    }
    auto tabButton = [&](std::int32_t iCommand, const char* pcPrefix, NiSourceTexture* pkTheme, const char* pcTip) {
        const std::string kPrefix(pcPrefix);
        // Unlike the row buttons, these stay where the layout puts them and carry no command data.
        if (RkWinBut* pkButton = kBuilder.CreateBut(iCommand, (kPrefix + "Nor").c_str(), (kPrefix + "Click").c_str(),
                                                    (kPrefix + "Over").c_str(), nullptr, pkTheme)) {
            pkButton->SetTooltipWin(pkTooltip);
            pkButton->SetTooltipText(pcTip);
        }
    };
    tabButton(CMD_ACTIVE_TAB, "ActSk", pkTexture, Text1(0xDBF6F1F3));
    tabButton(CMD_PASSIVE_TAB, "PasSk", pkTexture, Text1(0xEAF8FB37));
    tabButton(CMD_PRODUCTION_TAB, "ProSk", pkTexture, Text1(0xF2E5F03B));
    NiSourceTexture* pkPageTexture = GetInterfaceTexture(kPageButtonTexture);
    // Without the page-button texture the two page buttons fall back to the window's own texture.
    tabButton(CMD_PREV_PAGE, "PrePage", pkPageTexture ? pkPageTexture : pkTexture, Text3(0x6A8A9870));
    tabButton(CMD_NEXT_PAGE, "NextPage", pkPageTexture ? pkPageTexture : pkTexture, Text3(0x25449D82));
    kBuilder.CreateSpr("Number", pkTexture);
    m_pkPageText = NewText(kPage.x - fx, kPage.y - fy, kPage.w, kPage.h, this, 0, "", 5, kWhite);
    static constexpr const char* kLabelNodes[2] = {"SPwrPt", "SPwrPt01"};
    static constexpr std::uint32_t kLabelTexts[2] = {0x4B47438C, 0x36602732};
    static constexpr const char* kBoxNodes[2] = {"SPwrPtBox", "SPwrPtBox01"};
    for (std::size_t i = 0; i < 2; ++i) {
        RowTemplate t;
        // Labels and boxes are optional; a missing node leaves its member as it was. Index 0 is
        // the pair for skill points, index 1 the pair for reset items.
        if (GetLayoutNodeRect(spLayout, kLabelNodes[i], t.x, t.y, t.w, t.h)) {
            m_apPointLabels[i] = NewText(t.x - fx, t.y - fy, t.w, t.h, this, 0, Text1(kLabelTexts[i]), 6, kYellow);
        }
        if (GetLayoutNodeRect(spLayout, kBoxNodes[i], t.x, t.y, t.w, t.h)) {
            RkWinText* pkBox = NewText(t.x - fx, t.y - fy, t.w, t.h, this, 2, "0", 4, kGreen);
            (i == 0 ? m_pkPointBox : m_pkResetBox) = pkBox;
        }
    }
    m_pkPBtn = kBuilder.CreateSpr("PBtn", pkTexture);
    ShowWin(m_pkPBtn, true);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    // The drag record names this window both as source and as contents, so a drop target reads the
    // dragged skill from the window's own fields, which BeginSkillDrag fills.
    m_kDrag.m_pkSource = this;
    m_kDrag.m_pkContents = this;
    m_iSlot = -1;
    // The trade choice and reset windows live with the book, hidden until needed.
    m_pkSelect = ProductSkillSelectWin::New(pkOwner);
    m_pkInit = CSkillInitWin::New(pkOwner);
    // Fills the rows of the starting tab. The page text is skipped while the window is hidden and
    // is written by OnOpen.
    RefreshSkillList();
    return true;
}

void SkillWin::RefreshSkillList() {
    // Every row is emptied first, so a page with fewer groups than rows keeps nothing from the
    // previous one. A highest level of 0 also makes the level buttons do nothing on that row.
    for (int i = 0; i < kRows; ++i) {
        const auto r = static_cast<std::size_t>(i);
        if (m_apIcons[r]) {
            m_apIcons[r]->SetSkill(kBookNoSkill, m_iTab == TAB_PASSIVE);
        }
        SetWinText(m_apNames[r], "");
        SetWinText(m_apLevels[r], "");
        ShowWin(m_apNextLevel[r], false);
        ShowWin(m_apPrevLevel[r], false);
        m_aucHighest[r] = 0;
    }
    const std::vector<SkillGroup> kGroups = BuildGroups(m_iTab);
    for (int i = 0; i < kRows; ++i) {
        // Index of the row's group in the whole list: on page 2 (the third page), row 1 shows
        // group 2 * kRows + 1.
        const std::size_t uiGroup = static_cast<std::size_t>(m_uiPage) * kRows + static_cast<std::size_t>(i);
        if (uiGroup >= kGroups.size()) {
            break;
        }
        const SkillGroup& kGroup = kGroups[uiGroup];
        const auto r = static_cast<std::size_t>(i);
        if (m_apIcons[r]) {
            m_apIcons[r]->SetSkill(kGroup.m_usSkillId, m_iTab == TAB_PASSIVE);
        }
        // The key is more than a caption: ShowRowLevel reads this text back to find the skill's
        // other levels.
        SetWinText(m_apNames[r], kGroup.m_kKey.c_str());
        if (m_iTab == TAB_ACTIVE) {
            // A group starts at its highest learned level, so both numbers are equal, as in
            // "03/03".
            SetWinText(m_apLevels[r], FormatLevels(kGroup.m_ucLevel, kGroup.m_ucLevel).c_str());
            m_aucHighest[r] = kGroup.m_ucLevel;
            ShowWin(m_apNextLevel[r], true);
            // Passive rows get a level without buttons, and production rows get neither.
            ShowWin(m_apPrevLevel[r], true);
        } else if (m_iTab == TAB_PASSIVE) {
            char acLevel[8];
            std::snprintf(acLevel, sizeof(acLevel), "%02u", static_cast<unsigned>(kGroup.m_ucLevel));
            SetWinText(m_apLevels[r], acLevel);
            m_aucHighest[r] = kGroup.m_ucLevel;
        }
    }
    UpdatePageText();
}

void SkillWin::UpdatePageText() {
    // Does nothing while the window is hidden, hence the extra call in OnOpen.
    if (!m_pkPageText || !IsShown()) {
        return;
    }
    const std::int32_t iCount = CountSkillGroups(m_iTab);
    // Rounds up, and an empty list still counts as one page: kRows groups give 1 page, kRows + 1
    // give 2.
    const std::int32_t iPages = iCount <= 0 ? 1 : (iCount - 1) / kRows + 1;
    char acText[32];
    std::snprintf(acText, sizeof(acText), "%u / %d", m_uiPage + 1, iPages);
    m_pkPageText->SetText(acText);
}

void SkillWin::ShowPointTexts(bool bShow) {
    for (RkWinText* pkText : {m_apPointLabels[0], m_apPointLabels[1], m_pkPointBox, m_pkResetBox}) {
        ShowWin(pkText, bShow);
    }
}

void SkillWin::ShowPowerButtons(bool bShow) {
    for (RkWinBut* pkButton : m_apPower) {
        ShowWin(pkButton, bShow);
    }
}

void SkillWin::CloseSkillPower() {
    // Only closes the window; the pointer is kept, so the same window is opened again next time.
    if (m_pkSkillPower && m_pkSkillPower->IsShown()) {
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(m_pkSkillPower);
        }
    }
}

// TAB_POINTS leads to a view rather than a list, and an unknown kind falls back to the active tab.
void SkillWin::SelectTab(std::int32_t iKind) {
    switch (iKind) {
    case TAB_PASSIVE:
        ShowPassiveTab();
        return;
    case TAB_POINTS:
        ShowPointsView();
        return;
    case TAB_PRODUCTION:
        ShowProductionTab();
        return;
    default:
        ShowActiveTab();
        return;
    }
}

void SkillWin::ResetView() {
    m_iTab = TAB_ACTIVE;
    m_uiPage = 0;
    RefreshSkillList();
}

void SkillWin::SwitchTab(std::int32_t iTab, bool bPoints) {
    // Power-up buttons and the hint belong to the active tab; elsewhere the power-up
    // window goes.
    const bool bActive = iTab == TAB_ACTIVE;
    ShowPointTexts(bPoints);
    ShowWin(m_pkPBtn, bActive);
    // Tab and page have to be set before the refresh, which reads both. A page kept from a longer
    // list could lie beyond the end of the new one.
    m_iTab = iTab;
    m_uiPage = 0;
    RefreshSkillList();
    ShowPowerButtons(bActive);
    if (!bActive) {
        CloseSkillPower();
    }
    ShowWin(m_pkHint, bActive);
}

void SkillWin::ShowActiveTab() {
    SwitchTab(TAB_ACTIVE, true);
}

void SkillWin::ShowPassiveTab() {
    SwitchTab(TAB_PASSIVE, true);
}

void SkillWin::ShowProductionTab() {
    // Fewer than two trades held: the choice of a trade comes first.
    if (CountLearnedGatheringSkills() < 2) {
        // The choice window opens on top of the switch, not instead of it: the production list is
        // shown in either case.
        OpenProductSkillSelect();
    }
    SwitchTab(TAB_PRODUCTION, false);
}

// Changes only what is visible around the list; the current tab, page and rows stay as they are.
void SkillWin::ShowPointsView() {
    ShowPointTexts(true);
    ShowWin(m_pkPBtn, true);
    ShowPowerButtons(false);
    CloseSkillPower();
    ShowWin(m_pkHint, false);
}

void SkillWin::ShowNextLevel(int iRow) {
    // The highest level is 0 for an empty row and on the production tab, so there is nothing to
    // step through.
    if (!InRow(iRow) || m_aucHighest[static_cast<std::size_t>(iRow)] == 0) {
        return;
    }
    std::uint8_t ucShown = 0;
    if (!ShownLevel(iRow, ucShown)) {
        return;
    }
    const std::uint8_t ucHighest = m_aucHighest[static_cast<std::size_t>(iRow)];
    // Wraps from the highest level back to 1: with highest 3, pressing goes 1, 2, 3, 1.
    ShowRowLevel(iRow, ucShown >= ucHighest ? 1 : static_cast<std::uint8_t>(ucShown + 1));
}

void SkillWin::ShowPrevLevel(int iRow) {
    if (!InRow(iRow) || m_aucHighest[static_cast<std::size_t>(iRow)] == 0) {
        return;
    }
    std::uint8_t ucShown = 0;
    if (!ShownLevel(iRow, ucShown)) {
        return;
    }
    const std::uint8_t ucHighest = m_aucHighest[static_cast<std::size_t>(iRow)];
    // The reverse way round: with highest 3, pressing goes 3, 2, 1, 3.
    ShowRowLevel(iRow, ucShown <= 1 ? ucHighest : static_cast<std::uint8_t>(ucShown - 1));
}

// Indexes the row array without a range check; both callers test InRow first. False means the text
// holds no level, and the row is then left alone.
bool SkillWin::ShownLevel(int iRow, std::uint8_t& ucLevel) const {
    // The level text starts with the shown level: "02/03".
    const RkWinText* pkLevel = m_apLevels[static_cast<std::size_t>(iRow)];
    const char* pcText = pkLevel ? pkLevel->GetText() : nullptr;
    // The tests run from left to right and stop at the first character that is no digit, so an
    // empty text is not read past its terminator.
    if (!pcText || pcText[0] < '0' || pcText[0] > '9' || pcText[1] < '0' || pcText[1] > '9') {
        return false;
    }
    ucLevel = static_cast<std::uint8_t>((pcText[0] - '0') * 10 + (pcText[1] - '0'));
    return true;
}

// Looks for the learned entry with the row's key and the wanted level and puts its id into the
// icon, so a drag or a power-up started from the row uses the level shown. If no learned entry has
// that level, icon and text stay unchanged.
void SkillWin::ShowRowLevel(int iRow, std::uint8_t ucLevel) {
    if (m_iTab != TAB_ACTIVE) {
        return;
    }
    const auto r = static_cast<std::size_t>(iRow);
    const std::string kRowKey = m_apNames[r] && m_apNames[r]->GetText() ? m_apNames[r]->GetText() : "";
    for (int i = 0; i < GetActiveSkillCount(); ++i) {
        const ActiveSkillEntry* pkEntry = GetActiveSkillEntry(i);
        const DataRow kRow = pkEntry ? ActiveRow(pkEntry->m_usSkillId) : DataRow();
        std::string kKey;
        std::uint8_t ucTagLevel = 0;
        if (!kRow || !SplitLevelTag(ActiveDisplayName(kRow), kKey, ucTagLevel) || kKey != kRowKey ||
            ucTagLevel != ucLevel) {
            continue;
        }
        if (m_apIcons[r]) {
            m_apIcons[r]->SetSkill(pkEntry->m_usSkillId, false);
        }
        // The second number stays the highest learned level, so stepping from 3 down to 2 turns
        // "03/03" into "02/03".
        SetWinText(m_apLevels[r], FormatLevels(ucLevel, m_aucHighest[r]).c_str());
        return;
    }
}

void SkillWin::BeginSkillDrag(int iRow) {
    const SkillInvWin* pkIcon = GetRowIcon(iRow);
    if (!pkIcon) {
        return;
    }
    const std::uint16_t usId = pkIcon->GetShownSkill();
    // Lets through ids below 20000 and the trades: 150 and 29150 can be dragged, 20500 cannot.
    if (usId == kBookNoSkill || (usId >= kBookFirstNonActiveId && !IsTrade(usId))) {
        return;
    }
    m_iLocation = kDragSourceKind;
    m_iSlot = iRow;
    m_iKind = KIND_SKILL;
    m_usSkillId = usId;
    // Set last, once the fields describe the skill, because from here on the drag is visible to
    // every window.
    RkWinMgr::ms_pkDrag = &m_kDrag;
}

void SkillWin::UseProductionSkill(int iRow) {
    const SkillInvWin* pkIcon = GetRowIcon(iRow);
    // A right click acts on trades alone, and only on the production tab.
    if (m_iTab != TAB_PRODUCTION || !pkIcon || !IsTrade(pkIcon->GetShownSkill())) {
        return;
    }
    std::uint16_t usId = pkIcon->GetShownSkill();
    // The message carries the address of a local variable, so a receiver has to copy the id before
    // this method returns.
    BroadcastMessage(kProductionMessage, &usId);
}

SkillPowerWin* SkillWin::SkillPower() {
    // Made on first use. If New gives null, the pointer stays null and the next call tries again.
    if (!m_pkSkillPower) {
        m_pkSkillPower = SkillPowerWin::New(m_pkOwnerFrameWork);
        auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
        if (m_pkSkillPower && pkGame) {
            // The sender is set once, at creation, and only if the owner is a GameFrameWork. It
            // holds a plain pointer to the game, which must therefore outlive the window's use of
            // it.
            m_pkSkillPower->SetSender([pkGame](const SkillEmpowerChange& kChange) { pkGame->SendSkillEmpower(kChange); });
        }
    }
    return m_pkSkillPower;
}

void SkillWin::OpenSkillPowerForRow(int iRow) {
    const SkillInvWin* pkIcon = GetRowIcon(iRow);
    if (!pkIcon || pkIcon->GetShownSkill() == kBookNoSkill) {
        return;
    }
    if (SkillPowerWin* pkPower = SkillPower()) {
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Open(pkPower);
        }
        // Passes the id the icon shows at this moment, which may be a lower level picked with the
        // row's level buttons.
        pkPower->SelectSkill(pkIcon->GetShownSkill());
    }
    // The guide step is shown even if the power-up window could not be made.
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
        pkGame->ShowPlayGuideStep(kPlayGuidePowerStep);
    }
}

void SkillWin::OpenProductSkillSelect() {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && m_pkSelect) {
        pkManager->Open(m_pkSelect);
    }
}

void SkillWin::CloseProductSkillSelect() {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && m_pkSelect && m_pkSelect->IsShown()) {
        pkManager->Close(m_pkSelect);
    }
}

void SkillWin::OpenSkillInitWin(std::uint8_t ucValue) {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && m_pkInit) {
        pkManager->Open(m_pkInit);
        m_pkInit->SetValue(ucValue);
    }
}

void SkillWin::NotifySkillPower(std::uint8_t ucResult) {
    // Does not create the window: an answer that arrives before its first use is dropped.
    if (m_pkSkillPower) {
        m_pkSkillPower->SetResult(ucResult);
    }
}

void SkillWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    // Only meaningful for commands from row controls; the other cases do not use it.
    const int iRow = static_cast<int>(data);
    switch (iId) {
    case CMD_ICON:
        BeginSkillDrag(iRow);
        return;
    case CMD_ICON_RIGHT:
        UseProductionSkill(iRow);
        return;
    case CMD_ACTIVE_TAB:
        ShowActiveTab();
        return;
    case CMD_PASSIVE_TAB:
        ShowPassiveTab();
        return;
    case CMD_POINTS_VIEW:
        ShowPointsView();
        return;
    case CMD_PRODUCTION_TAB:
        ShowProductionTab();
        return;
    case CMD_PREV_PAGE:
        // The page is unsigned, so stepping back from 0 would wrap to a huge number.
        if (m_uiPage > 0) {
            --m_uiPage;
            RefreshSkillList();
        }
        return;
    case CMD_NEXT_PAGE:
        // True if at least one group lies beyond the current page. With exactly kRows groups, page
        // 0 is the last. The 64-bit sum keeps the comparison signed, so a count of -1 allows no
        // step.
        if (static_cast<std::int64_t>(m_uiPage) * kRows + kRows < CountSkillGroups(m_iTab)) {
            ++m_uiPage;
            RefreshSkillList();
        }
        return;
    case CMD_SKILL10:
        if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
            pkGame->SendZoneMessage(18, 10, nullptr, 0);
        }
        return;
    case CMD_NEXT_LEVEL:
        ShowNextLevel(iRow);
        return;
    case CMD_PREV_LEVEL:
        ShowPrevLevel(iRow);
        return;
    case CMD_SKILL_POWER:
        // The same command opens the trade choice on the production tab and the power-up window,
        // without choosing a skill, on the others.
        if (m_iTab == TAB_PRODUCTION) {
            OpenProductSkillSelect();
        } else if (SkillPowerWin* pkPower = SkillPower()) {
            if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
                pkManager->Open(pkPower);
            }
        }
        return;
    case CMD_POWER_ROW:
        OpenSkillPowerForRow(iRow);
        return;
    case CMD_HELP:
        if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
            pkGame->ShowPlayGuide("ChrSkill");
        }
        return;
    default:
        return;
    }
}

void SkillWin::OnOpen() {
    RkWinFrame::OnOpen();
    // Refreshes made while the window was hidden left the page text alone, so it is brought up to
    // date here.
    UpdatePageText();
}

void SkillWin::OnClose() {
    // The power-up window does not stay open without the book.
    CloseSkillPower();
    RkWinFrame::OnClose();
}

void SkillWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    char acText[32];
    // While the power-up window is open its points still to spend stand here.
    const bool bPending = m_pkSkillPower && m_pkSkillPower->IsShown();
    std::snprintf(acText, sizeof(acText), "%2d",
                  bPending ? m_pkSkillPower->GetBudget().m_iPoints : static_cast<int>(GetSkillPowerPoint()));
    // Both boxes are rewritten at every update, so changes in points or bag need no notice to this
    // window. The bag is walked only while the power-up window is hidden.
    SetWinText(m_pkPointBox, acText);
    std::snprintf(acText, sizeof(acText), "%2d",
                  bPending ? m_pkSkillPower->GetBudget().m_iResetItems : CountSkillResetItems());
    SetWinText(m_pkResetBox, acText);
}

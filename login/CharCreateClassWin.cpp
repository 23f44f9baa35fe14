/*
 * Builds two windows of the character creation screen: one to pick a class and type a name, one to
 * describe the picked class. A click reaches CharCreateClassWin::OnCommand as an id, becomes a
 * class number and goes through SelectClass to the owning CharCreateFrameWork, which calls
 * SetClass and then Refresh on the description window. Both windows take their parts from a
 * layout, and a part that could not be made stays null, so later methods test the pointers. Both
 * start at class 1 and keep their own copy of the current class.
 */
#include "login/CharCreateClassWin.h"

#include "data/TextData.h"
#include "data/UseClassType.h"
#include "engine/core/NiSystem.h"
#include "login/CharCreateFrameWork.h"
#include "ui/ColumnBut.h"
#include "ui/FontSlots.h"
#include "ui/ImeEditWin.h"
#include "ui/RkFont.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"

#include <cstdio>
#include <string>

NiImplementRTTI(CharCreateClassWin, RkWinFrame);
NiImplementRTTI(CharCreateDescritWin, RkWinFrame);

namespace {

const NiColorA kCharCreateClassWhite(1.0f, 1.0f, 1.0f, 1.0f);
constexpr int kCharCreateClassCentred = 5;
constexpr std::size_t kCharCreateClassRowBytes = 255;

// Command ids 0-5 and their classes.
constexpr std::uint8_t kCharCreateClassByCommand[6] = {1, 11, 6, 16, 21, 26};

struct CharCreateClassButton {
    const char* m_pcPrefix;
    std::uint8_t m_ucClass;
};
// The position in this table is the button's command id, so the order has to match
// kCharCreateClassByCommand: "Class_Cleric" stands at 2, and id 2 gives class 6 there.
constexpr CharCreateClassButton kCharCreateClassButtons[5] = {{"Class_Fighter", 1},
                                                              {"Class_Archer", 11},
                                                              {"Class_Cleric", 6},
                                                              {"Class_Mage", 16},
                                                              {"Class_Joker", 21}};

struct CharCreateClassIcon {
    const char* m_pcNode;
    std::uint8_t m_ucClass;
};
constexpr CharCreateClassIcon kCharCreateClassIcons[6] = {
    {"ClassSmall_Fighter", 1}, {"ClassSmall_Archer", 11}, {"ClassSmall_Cleric", 6},
    {"ClassSmall_Mage", 16},   {"ClassSmall_Joker", 21},  {"ClassSmall_Sentinel", 26}};

// The description texts of each line (second text table; the Sentinel's in the third).
struct CharCreateClassTexts {
    std::uint8_t m_ucClass;
    // Shown from first to last, with a blank row after each text.
    std::uint32_t m_auiTexts[3];
};
constexpr CharCreateClassTexts kCharCreateClassTexts[6] = {
    {1, {0xD204354D, 0xD205354D, 0xD206354D}},  {6, {0xDBCAF847, 0xDBCAF947, 0xDBCAFA47}},
    {11, {0xD9DFF23D, 0xD9DFF33D, 0xD9DFF43D}}, {16, {0xAEDEE8D8, 0xAFDEE8D8, 0xB0DEE8D8}},
    {21, {0xDBF2CF11, 0xDBF2CF12, 0xDBF2CF13}}, {26, {0x2745FE41, 0x2745FE42, 0x2745FE43}}};

// Loads a creation layout; a missing file goes to the engine's error callback.
} // namespace

// --- CharCreateClassWin -------------------------------------------------------------------

CharCreateClassWin* CharCreateClassWin::New(CharCreateFrameWork* pkFrame) {
    return NewWindow<CharCreateClassWin>(pkFrame);
}

// Returns false only when the layout or the frame cannot be made. A missing button, picture or
// name box does not stop the creation.
bool CharCreateClassWin::Create(CharCreateFrameWork* pkFrame) {
    m_pkFrame = pkFrame;
    NiNodePtr spLayout;
    if (!CharCreateFrameWork::LoadWindowLayout("charcreate\\CreatCharClass.nif",
                                               "CreatCharClass load fail", spLayout) ||
        !CreateFrameFromLayout(spLayout, "Plane", pkFrame, "CharCreateClassWin")) {
        return false;
    }
    UIUtil kBuilder;
    CharCreateFrameWork::StartBuilder(kBuilder, spLayout, this, "Plane");
    kBuilder.CreateSpr("Plane", nullptr);
    kBuilder.CreateSpr("Plane_Name", nullptr);
    for (std::int32_t i = 0; i < 5; ++i) {
        const CharCreateClassButton& kButton = kCharCreateClassButtons[i];
        RkWinBut* pkBut = kBuilder.CreateButByPrefix(i, kButton.m_pcPrefix, nullptr, 3);
        if (pkBut) {
            // Keyed by class number, not by command id, because GetClassButton looks buttons up by
            // class.
            m_kClassButtons[kButton.m_ucClass] = pkBut;
        }
    }
    // m_iCurrentClass starts at 1 and SelectClass(1) would return at once, so the first button is
    // pressed here by hand to match it.
    if (RkWinBut* pkFighter = GetClassButton(1)) {
        pkFighter->SetToggle(true);
    }
    kBuilder.CreateSpr("Job", nullptr);
    m_pkNameBox = kBuilder.CreateImeEditBox("Name", kNameLength, kNameBoxStyle, nullptr, false);
    if (m_pkNameBox) {
        m_pkNameBox->SetTextAlign(kCharCreateClassCentred);
    }
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spSentinel = CreateSprDataFromLayout(spLayout, "Class_SentinelNor", x, y);
    if (spSentinel) {
        // The frames are added in the order normal, click, over, and the button takes its pictures
        // from this one sprite.
        spSentinel->AddFrame(spLayout->GetObjectByName("Class_SentinelClick"),
                             "Class_SentinelClick");
        spSentinel->AddFrame(spLayout->GetObjectByName("Class_SentinelOver"), "Class_SentinelOver");
        std::int32_t ox = 0, oy = 0;
        kBuilder.GetOrigin(ox, oy);
        // Layout positions count from the layout's own corner, the button's from this window, so
        // the origin is taken off: x = 300 with ox = 120 gives 180. Id 5 is the last entry of
        // kCharCreateClassByCommand, class 26.
        m_pkSentinelBut = RkWinBut::New(x - ox, y - oy, spSentinel, this, 5, "Class_Sentinel", 0);
    }
    m_pkSentinelLock = kBuilder.CreateSpr("Class_SentinelDisable", nullptr);
    // Must follow the creation of both the button and the lock picture, since SetSentinelAvailable
    // skips whichever is null. The class stays locked until CharCreateFrameWork finds a character
    // of sufficient level.
    SetSentinelAvailable(false);
    if (m_pkSentinelLock) {
        m_pkSentinelLock->SetTooltipWin(GetSharedTooltipWin());
        m_pkSentinelLock->SetTooltipText(TextData3::GetText(kLockTooltipText));
    }
    kBuilder.CreateSpr("Job01", nullptr);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.0f);
    // Moves down from the aligned position, so the alignment has to come first.
    SetPos(GetX(), GetY() + 10);
    SetMovable(false);
    return true;
}

// Gives null for a class without a button. The Sentinel's button is kept outside the map and needs
// its own branch.
RkWinBut* CharCreateClassWin::GetClassButton(std::uint8_t ucClass) const {
    if (ucClass == kSentinelClass) {
        return m_pkSentinelBut;
    }
    // Uses find because operator[] would insert an empty entry for an unknown class and cannot be
    // called in a const method.
    const auto it = m_kClassButtons.find(ucClass);
    return it == m_kClassButtons.end() ? nullptr : it->second.Get();
}

void CharCreateClassWin::SelectClass(std::uint8_t ucClass) {
    if (ucClass == m_iCurrentClass) {
        return;
    }
    // Releases the old button while m_iCurrentClass still names it; after the assignment below the
    // old class would be lost.
    if (RkWinBut* pkOld = GetClassButton(static_cast<std::uint8_t>(m_iCurrentClass))) {
        pkOld->SetToggle(false);
    }
    m_iCurrentClass = ucClass;
    if (RkWinBut* pkNew = GetClassButton(ucClass)) {
        pkNew->SetToggle(true);
    }
    if (m_pkFrame) {
        // SetClass writes the class into the looks that RebuildPreview then reads. The other way
        // round, the model would be built for the previous class.
        m_pkFrame->SetClass(ucClass);
        m_pkFrame->RebuildPreview();
    }
}

// Button and lock picture take opposite states, so one of them is seen at a time. The hidden one
// is disabled as well.
void CharCreateClassWin::SetSentinelAvailable(bool bAvailable) {
    if (m_pkSentinelBut) {
        m_pkSentinelBut->Enable(bAvailable);
        m_pkSentinelBut->Show(bAvailable);
    }
    if (m_pkSentinelLock) {
        m_pkSentinelLock->Enable(!bAvailable);
        m_pkSentinelLock->Show(!bAvailable);
    }
}

void CharCreateClassWin::Show(bool bShow) {
    SetAppCulled(!bShow);
    if (bShow && m_pkNameBox) {
        m_pkNameBox->TakeFocus();
    }
}

void CharCreateClassWin::OnCommand(std::int32_t iId, std::intptr_t) {
    // The bounds are those of the six-entry table, and other ids are ignored. Id 3, for example,
    // selects class 16.
    if (iId >= 0 && iId < 6) {
        SelectClass(kCharCreateClassByCommand[iId]);
    }
}

// --- CharCreateDescritWin -----------------------------------------------------------------

CharCreateDescritWin* CharCreateDescritWin::New(CharCreateFrameWork* pkFrame) {
    return NewWindow<CharCreateDescritWin>(pkFrame);
}

bool CharCreateDescritWin::Create(CharCreateFrameWork* pkFrame) {
    m_pkFrame = pkFrame;
    NiNodePtr spLayout;
    if (!CharCreateFrameWork::LoadWindowLayout("charcreate\\ClassTree.nif",
                                               "ClassTree.nif Load Fail", spLayout) ||
        !CreateFrameFromLayout(spLayout, "Plane", pkFrame, "CharCreateDescritWin")) {
        return false;
    }
    UIUtil kBuilder;
    CharCreateFrameWork::StartBuilder(kBuilder, spLayout, this, "Plane");
    for (const CharCreateClassIcon& kIcon : kCharCreateClassIcons) {
        RkWinSpr* pkIcon = kBuilder.CreateSpr(kIcon.m_pcNode, nullptr);
        if (pkIcon) {
            // Only the icon of class 1 starts visible, in line with the initial m_ucCurrentClass;
            // ShowClassIcon swaps the icons later.
            pkIcon->Show(kIcon.m_ucClass == 1);
            m_kClassIcons[kIcon.m_ucClass] = pkIcon;
        }
    }
    char acName[32];
    for (std::int32_t i = 0; i < kTreeSize; ++i) {
        // The node names count from 1, so i = 0 gives "ClassTree01" and i = 4 gives "ClassTree05".
        // The zero is part of the format, which suits single digits.
        std::snprintf(acName, sizeof(acName), "ClassTree0%d", i + 1);
        m_apkTree[i] = kBuilder.CreateSpr(acName, nullptr);
    }
    for (std::int32_t i = 0; i < kTreeSize; ++i) {
        std::snprintf(acName, sizeof(acName), "Text0%d", i + 1);
        // The dash is a placeholder until FillClassNames sets the real class name.
        m_apkLabels[i] = kBuilder.CreateTextAtNodeOffset(acName, "-", kCharCreateClassWhite,
                                                         kCharCreateClassCentred, 0, 0);
        if (m_apkLabels[i]) {
            m_apkLabels[i]->SetFont(GetFontByIndex(0));
            m_apkLabels[i]->Enable(false);
        }
    }
    for (std::int32_t i = 0; i < kArrowCount; ++i) {
        // Unlike the tree pictures and labels, the arrows count from 0: "arrow_00" to "arrow_03".
        std::snprintf(acName, sizeof(acName), "arrow_0%d", i);
        m_apkArrows[i] = kBuilder.CreateSpr(acName, nullptr);
    }
    SLWCreateInfo kInfo;
    SLWCreateInfo::Item* pkRow = kInfo.AddItem();
    pkRow->m_iKind = SLWCreateInfo::KIND_ROW;
    pkRow->m_pkLayout = spLayout;
    pkRow->m_kNames = {"ColumnNor"};
    SLWCreateInfo::Item* pkColumn = kInfo.AddItem();
    pkColumn->m_iKind = SLWCreateInfo::KIND_COLUMN;
    pkColumn->m_pkLayout = spLayout;
    pkColumn->m_kNames = {"Column"};
    // The list exists only if both the row description and the box picture were found. Otherwise
    // m_pkList stays null, and filling and scrolling do nothing.
    if (kInfo.Resolve(nullptr)) {
        std::int32_t x = 0, y = 0, ox = 0, oy = 0;
        kBuilder.GetOrigin(ox, oy);
        RkSprDataPtr spBox = CreateSprDataFromLayout(spLayout, "TextBox_ClassExp", x, y);
        if (spBox) {
            m_pkList = SlideListWin::New(x - ox, y - oy, spBox, this, kInfo, 0, true);
        }
    }
    if (m_pkList) {
        m_pkList->SetShowSelection(false);
        m_pkList->Refresh();
        m_pkList->SetAlignAll(0);
        m_pkList->Refresh();
    }
    std::int32_t sx = 0, sy = 0;
    RkSprDataPtr spSlider = CreateSprDataFromLayout(spLayout, "SlideBar_SlideBtnMiddle", sx, sy);
    m_pkBar =
        SlideBar::New(spLayout, "SlideBar", "SlideBar_UpBtn", "SlideBar_DnBtn", spSlider, 0, this);
    if (m_pkBar) {
        // OnCommand tests for this same id before it scrolls the list.
        m_pkBar->SetCommandId(0);
        m_pkBar->SetOrientation(SlideBar::VERTICAL);
        // A starting value; AddWrappedText replaces it with the list's real scroll range.
        m_pkBar->SetRange(4);
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 1.0f, 1.0f);
    SetPos(GetX(), GetY() - 10);
    SetMovable(false);
    Enable(true);
    return true;
}

RkWinSpr* CharCreateDescritWin::GetClassIcon(std::uint8_t ucClass) const {
    const auto it = m_kClassIcons.find(ucClass);
    return it == m_kClassIcons.end() ? nullptr : it->second.Get();
}

// A repeated call with the same class leaves the previous class alone. Going from 1 to 11 stores 1
// as previous, which ShowClassIcon needs to hide the old icon, so a Refresh belongs between two
// changes.
void CharCreateDescritWin::SetClass(std::uint8_t ucClass) {
    if (ucClass != m_ucCurrentClass) {
        m_ucPreviousClass = m_ucCurrentClass;
        m_ucCurrentClass = ucClass;
    }
}

void CharCreateDescritWin::Refresh() {
    FillDescription();
    ShowClassIcon();
    ShowTreeShape();
    FillClassNames();
}

// Rebuilds the list from nothing. A class that is not in the table leaves it empty.
void CharCreateDescritWin::FillDescription() {
    if (!m_pkList) {
        return;
    }
    m_pkList->RemoveAllRows();
    for (const CharCreateClassTexts& kLine : kCharCreateClassTexts) {
        if (kLine.m_ucClass != m_ucCurrentClass) {
            continue;
        }
        for (std::uint32_t uiText : kLine.m_auiTexts) {
            // The Sentinel's ids belong to the third text table, those of the other classes to the
            // second.
            const char* pcText =
                kLine.m_ucClass == 26 ? TextData3::GetText(uiText) : TextData2::GetText(uiText);
            AddWrappedText(pcText ? pcText : "");
            m_pkList->AddRow("\n");
        }
    }
    m_pkList->Refresh();
}

// Cuts the text by measuring it: the font reports how much fits the width, that piece becomes a
// row, and the search goes on from its end. Rows are appended, so the caller clears the list
// first. An empty text adds no row.
void CharCreateDescritWin::AddWrappedText(const char* pcText) {
    if (!m_pkList || !pcText) {
        return;
    }
    // The first row's cell supplies the font and the width to measure with. Where there is no such
    // cell, the list's own values stand in.
    ColumnBut* pkRow = m_pkList->GetRowControl(0);
    RkWinAbbreviateText* pkCell = pkRow ? pkRow->GetColumnText(0) : nullptr;
    // An emptied cell holds no text and so no font: the list's texts use the text slot.
    RkFont* pkFont = pkCell ? pkCell->GetFont() : nullptr;
    if (!pkFont) {
        pkFont = m_pkList->GetFont() ? m_pkList->GetFont() : GetFontByIndex(UIUtil::kTextFontSlot);
    }
    const int iWidth = pkCell ? static_cast<int>(pkCell->GetWidth()) : m_pkList->GetWidth();
    const char* pcAt = pcText;
    // Each found line end moves forward; a search that cannot move ends the text.
    while (pkFont && *pcAt) {
        const char* pcEnd = pkFont->FindLineEnd(pcAt, iWidth, true);
        if (!pcEnd || pcEnd <= pcAt) {
            break;
        }
        const std::size_t n = std::min<std::size_t>(pcEnd - pcAt, kCharCreateClassRowBytes);
        // pcAt points into the middle of the whole text, so the piece is copied to get its own
        // terminating zero.
        m_pkList->AddRow(std::string(pcAt, n).c_str());
        m_pkList->SetAlignAll(0);
        pcAt = pcEnd;
    }
    if (m_pkBar) {
        // The range depends on the number of rows and is set after they are added. The list then
        // takes its first visible row from the bar.
        m_pkBar->SetRange(m_pkList->GetScrollRange());
        m_pkList->SetFirstVisible(static_cast<std::uint32_t>(m_pkBar->GetScrollPos()));
    }
    m_pkList->Refresh();
}

// Hiding comes before showing because both classes may be the same. At the start both are 1, and
// the reverse order would leave no icon visible.
void CharCreateDescritWin::ShowClassIcon() {
    if (RkWinSpr* pkOld = GetClassIcon(m_ucPreviousClass)) {
        pkOld->Show(false);
    }
    if (RkWinSpr* pkNew = GetClassIcon(m_ucCurrentClass)) {
        pkNew->Show(true);
    }
}

void CharCreateDescritWin::ShowTreeShape() {
    const bool bSentinel = m_ucCurrentClass == CharCreateClassWin::kSentinelClass;
    for (std::int32_t i = 0; i < kTreeSize; ++i) {
        if (m_apkTree[i]) {
            // The Sentinel keeps the first two tree pictures; the other classes show all five.
            m_apkTree[i]->Show(!bSentinel || i < 2);
        }
    }
    // Starts at 1, so the first arrow, between the two pictures that the Sentinel keeps, is not
    // switched here.
    for (std::int32_t i = 1; i < kArrowCount; ++i) {
        if (m_apkArrows[i]) {
            m_apkArrows[i]->Show(!bSentinel);
        }
    }
}

// The classes of a line have consecutive numbers, and the lines start five apart. For class 6 the
// labels take the names of classes 6 to 10.
void CharCreateDescritWin::FillClassNames() {
    for (std::int32_t i = 0; i < kTreeSize; ++i) {
        if (m_apkLabels[i]) {
            const std::string kName(
                GetClassNameText(static_cast<std::uint8_t>(m_ucCurrentClass + i)));
            m_apkLabels[i]->SetText(kName.c_str());
        }
    }
}

void CharCreateDescritWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId == 0 && m_pkList && m_pkBar) {
        m_pkList->SetFirstVisible(static_cast<std::uint32_t>(m_pkBar->GetScrollPos()));
        m_pkList->Refresh();
    }
}

// Only the bar is stepped here; the list's first row is set from the bar's position in OnCommand.
// A wheel turn with the mouse outside the list is left alone.
void CharCreateDescritWin::Update(float) {
    if (!m_pkList || !m_pkBar || !m_pkList->HitTestAt(ms_iMouseX, ms_iMouseY)) {
        return;
    }
    if (ms_iWheel > 0) {
        m_pkBar->StepUp();
    } else if (ms_iWheel < 0) {
        m_pkBar->StepDown();
    }
}

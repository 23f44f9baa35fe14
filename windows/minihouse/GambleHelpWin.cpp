/*
 * Builds a help window whose rules text is cut into list rows that fit the column. Create joins
 * the spec's paragraphs with newlines, measures them with the title font and hands them to
 * SplitRows, then sizes the scroll bar by the finished rows. After that, OnCommand and Update keep
 * list and bar in step and handle closing and the optional rate sheet button.
 */
#include "windows/minihouse/GambleHelpWin.h"

#include "ui/FontSlots.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/minihouse/DiceWinParts.h"

#include <algorithm>

std::vector<std::string> GambleHelpWin::SplitRows(std::string kText,
                                                  const std::function<std::uint32_t(const char*)>& fit) {
    std::vector<std::string> kRows;
    while (!kText.empty()) {
        const std::size_t n = std::min<std::size_t>(fit(kText.c_str()), kText.size());
        // Nothing fits, so no pass could shorten the text any more; without this exit the loop
        // would not end. The rest of the text gets no row.
        if (n == 0) {
            break;
        }
        // With room for 4 bytes, "abcdef" gives "abcd" and "ef", each followed by an empty row.
        // "ab\ncd" with room for 2 gives "ab" and "cd": the newline sits right at the end and is
        // erased too, or the next pass would start with it and add a blank line.
        const std::size_t p = kText.find('\n');
        const std::size_t uiLine = p < n ? p : n;
        kRows.push_back(kText.substr(0, uiLine));
        kRows.emplace_back();
        // A newline at or before the fitting end ends this line and goes with it.
        kText.erase(0, p <= n ? uiLine + 1 : uiLine);
    }
    return kRows;
}

bool GambleHelpWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    UIUtil kBuilder;
    if (!dicewin::LoadFrame(*this, pkOwner, kLayoutFile, kLayoutFile, m_kSpec.m_pcWindowName, {"Panel01", "Panel02"}, spLayout,
                            kBuilder)) {
        return false;
    }
    RkWinText* pkTitle = dicewin::MakeTitle(kBuilder, *this, kTitleText, m_kSpec.m_iTitleAlign);
    if (!pkTitle) {
        return false;
    }
    std::int32_t ox = 0, oy = 0, cx = 0, cy = 0, cw = 0, ch = 0;
    kBuilder.GetOrigin(ox, oy);
    GetLayoutNodeRect(spLayout, "Column01", cx, cy, cw, ch);
    m_pkList = MakeLayoutSlideList(kBuilder, nullptr, "Plane01", {"Column01"}, {"Column01"}, 0);
    if (m_pkList) {
        m_pkList->SetPos(m_pkList->GetX() + 20, m_pkList->GetY() + 50);
        std::string kText;
        for (std::size_t i = 0; i < m_kSpec.m_uiTextCount; ++i) {
            const std::uint32_t uiText = m_kSpec.m_puiTexts[i];
            // The newline goes between paragraphs only, so the text never starts with a blank line
            // of its own making.
            if (!kText.empty()) {
                kText += '\n';
            }
            kText += dicewin::Text2(uiText);
        }
        RkFont* pkFont = GetFontByIndex(dicewin::kTitleFont);
        const platform::FontDC* pkDC = pkFont ? pkFont->GetDC() : nullptr;
        // Rows wrap at the width of "Column01"; a negative width becomes 0 before the cast, which
        // would otherwise turn it into a huge one.
        const auto uiWidth = static_cast<std::uint32_t>(std::max(cw, 0));
        auto fit = [pkDC, uiWidth](const char* pcText) -> std::uint32_t {
            // Without a font there is nothing to measure with; 0 makes SplitRows stop at once and
            // the list stays empty.
            if (!pkDC) {
                return 0;
            }
            std::string kOut(std::string_view(pcText).size() + 1, '\0');
            return FitTextToWidth(kOut.data(), kOut.size(), pcText, *pkDC, uiWidth);
        };
        for (const std::string& kRow : SplitRows(kText, fit)) {
            m_pkList->AddRow(kRow.c_str());
        }
        m_pkList->SetAlignAll(4);
        m_pkList->SetFirstVisible(0);
        m_pkList->Refresh();
    }
    m_pkBar = dicewin::MakeBar(kBuilder, m_kSpec.m_iScrollCommand);
    if (m_pkBar && m_pkList) {
        // The range is taken after the rows are in, and counts the empty rows as well.
        m_pkBar->SetRange(m_pkList->GetRowCount());
    }
    dicewin::MakeButton(kBuilder, kCloseCommand, "ClsNor", "ClsClick", "ClsOver", nullptr);
    if (m_kSpec.m_iRateSheetCommand >= 0) {
        dicewin::MakeButton(kBuilder, m_kSpec.m_iRateSheetCommand, "Btn02Nor", "Btn02Click", "Btn02Over",
                            dicewin::Text2(kRateSheetText));
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.1f, 0.3f);
    return true;
}

void GambleHelpWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    (void)data;
    // The close ids are tested first, so a spec must not use 0 or 1 for its scroll or rate sheet
    // command.
    if (iId == kCloseCommand0 || iId == kCloseCommand) {
        dicewin::Close(this);
    } else if (iId == m_kSpec.m_iScrollCommand) {
        dicewin::SyncScroll(m_pkList, m_pkBar);
    } else if (m_kSpec.m_iRateSheetCommand >= 0 && iId == m_kSpec.m_iRateSheetCommand) {
        dicewin::ShowRateSheet(*this);
        dicewin::Close(this);
    }
}

void GambleHelpWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    dicewin::ScrollByWheel(m_pkList, m_pkBar);
}

/*
 * Lets the player look through the main character's titles and ask for another one to be worn.
 * RefreshTitles groups the character's own title list in place, copies the shown entries into
 * m_kRows and adds matching rows to the slide list. A CMD_SELECT command carries a row index to
 * ShowSelected, which stores it in m_iSelected and fills the lower panel; CMD_OK then makes
 * RequestSelected send that record's id and level through the owner. List rows and m_kRows share
 * one numbering, so they must be rebuilt together.
 */
#include "windows/character/CharTitleWin.h"

#include "actors/MainChar.h"
#include "data/CharacterTitleTable.h"
#include "data/CheckedFormat.h"
#include "data/GameInfoTables.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::uint32_t kTitleWinTexture = 4;
constexpr std::uint32_t kTitleWinTheme = 19;
constexpr std::uint32_t kTitleWinCaption = 0x68A182C6; // TextData
constexpr std::uint32_t kTitleOkCaption = 0xA5FAD5ED;  // TextData
constexpr std::uint32_t kTitleWornLine = 0xE1DB2D44;   // TextData2, "%s"
constexpr std::uint32_t kTitlePickedLine = 0xDAD4E331; // TextData2, "%s"
constexpr int kTitleWinFont = 7;
constexpr int kTitlePanelFont = 0;
constexpr int kTitlePanelAlign = 4;
constexpr int kTitleCentre = 5;
// "CharacterTitleStateView.zrn": u32 title id, u8 level, then the stat text.
constexpr std::size_t kStateViewLevel = 4;
constexpr std::size_t kStateViewText = 5;
const NiColorA kTitleWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kTitleYellow(1.0f, 1.0f, 0.0f, 1.0f);
const NiColorA kTitleGreen(0.4f, 1.0f, 0.2f, 1.0f);

// The row colour of each state: listed black, owned white, worn magenta.
struct RowColour {
    std::int32_t r, g, b;
};
constexpr RowColour kTitleStateColours[4] = {{0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {255, 0, 255}};

// Masks off the two high bits, so a caller may pass a bare level or the combined level and state
// byte: 0x83 is state 2 at level 3, and the lookup gets 3.
std::string TitleName(std::uint8_t ucId, std::uint8_t ucLevel) {
    return std::string(CharacterTitleTable::Instance().GetTitleName(ucId, ucLevel & 0x3F));
}

// RefreshTitles calls GetTitle with an index on the same object; the cast to Char selects the call
// without one, which gives the worn title's text. No main character yields the empty string.
std::string WornTitleText() {
    return g_pkMainChar ? std::string(static_cast<const Char*>(g_pkMainChar)->GetTitle()) : std::string();
}

} // namespace

CharTitleWin* CharTitleWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<CharTitleWin>([&](CharTitleWin& kWin) { return kWin.Create(pkOwner); });
}

// Texture 4, the frame, the "WinTitle" text and the OK button are required, and the build returns
// false without them. The other controls may be missing, which is why later code checks the panel
// lines and the list for null. RefreshTitles comes last because it writes into the list made here.
bool CharTitleWin::Create(IDirectMessenger* pkOwner) {
    m_pkOwner = pkOwner;
    if (!GetInterfaceTexture(kTitleWinTexture)) {
        return false;
    }
    UIUtil kBuilder;
    NiNodePtr spLayout;
    if (!BeginSkillListFrame(*this, kLayoutFile, "Plane01", "CharTitleWin", pkOwner, kBuilder, spLayout)) {
        return false;
    }
    NiSourceTexture* pkTexture = GetInterfaceTexture(kTitleWinTexture);
    if (NiSourceTexture* pkTheme = GetInterfaceTexture(kTitleWinTheme)) {
        kBuilder.CreateSpr("Theme", pkTheme);
    }
    kBuilder.CreateCloseBut("ClsNor", "ClsClick", "ClsOver");
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, pkTexture);
    }
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel01", pkTexture)) {
        pkPanel->Enable(false);
    }
    kBuilder.CreateSpr("Panel02", pkTexture);
    MakePanel(kBuilder, "Panel03", 0, kTitleYellow);
    MakePanel(kBuilder, "Panel04", 1, kTitleGreen);
    RkWinText* pkTitle = kBuilder.CreateTextAtNode("WinTitle", TextData::GetText(kTitleWinCaption), kTitleYellow, kTitleCentre);
    if (!pkTitle) {
        return false;
    }
    pkTitle->SetFont(GetFontByIndex(kTitleWinFont));
    RkWinBut* pkOk = kBuilder.CreateBut(CMD_OK, "OkNor", "OkClick", "OkOver", nullptr, pkTexture);
    if (!pkOk) {
        return false;
    }
    if (RkWinText* pkCaption = kBuilder.CreateCaption(pkOk, TextData::GetText(kTitleOkCaption), kTitleWhite, kTitleCentre)) {
        pkCaption->SetFont(GetFontByIndex(kTitleWinFont));
    }
    m_kList = MakeSkillList(kBuilder, "ColumnBox", {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"}, {"Column01"},
                            CMD_SELECT, CMD_SCROLL, 0);
    kBuilder.CreateBut(CMD_PREV_PAGE, "PrePageNor", "PrePageClick", "PrePageOver", nullptr, pkTexture);
    kBuilder.CreateBut(CMD_NEXT_PAGE, "NextPageNor", "NextPageClick", "NextPageOver", nullptr, pkTexture);
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    RefreshTitles();
    return true;
}

void CharTitleWin::MakePanel(UIUtil& kBuilder, const char* pcNode, int iPanel, const NiColorA& kFirst) {
    RkWinSpr* pkPanel = kBuilder.CreateSpr(pcNode, GetInterfaceTexture(kTitleWinTexture));
    if (!pkPanel) {
        return;
    }
    RkFont* pkFont = GetFontByIndex(kTitlePanelFont);
    const std::int32_t iLineH = pkFont ? pkFont->GetNominalHeight() : 12;
    // Leaves 4 pixels free on both sides; a panel of 8 pixels or less keeps its full width, so the
    // subtraction can't reach zero or wrap.
    const std::uint32_t uiWidth = pkPanel->GetWidth() > 8 ? pkPanel->GetWidth() - 8 : pkPanel->GetWidth();
    // Lines are a line height plus 8 apart. With the fallback height 12 they start at y 5, 25, 45
    // and so on down to 125, and are 14 high.
    for (int i = 0; i < kPanelLines; ++i) {
        RkWinText* pkLine = RkWinText::New(4, (iLineH + 8) * i + 5, uiWidth, static_cast<std::uint32_t>(iLineH + 2),
                                           pkFont, pkPanel, nullptr, 0);
        if (pkLine) {
            pkLine->SetAlign(kTitlePanelAlign);
            pkLine->Enable(false);
            pkLine->SetColor(i == 0 ? kFirst : kTitleWhite);
        }
        m_apkPanels[iPanel][i] = pkLine;
    }
    // Until ShowCurrentTitle runs, the upper panel holds just the bare title text, without the
    // "%s" wording or stat lines.
    if (iPanel == 0 && m_apkPanels[0][0]) {
        m_apkPanels[0][0]->SetText(WornTitleText().c_str());
    }
}

void CharTitleWin::ClearPanel(int iPanel) {
    for (RkWinText* pkLine : m_apkPanels[iPanel]) {
        if (pkLine) {
            pkLine->SetText("");
        }
    }
}

// Writes the head line and as many stat lines as the table has, up to six. Lines past the last
// stat keep their old text, so the callers run ClearPanel first.
void CharTitleWin::FillPanel(int iPanel, const std::string& kHead, std::uint8_t ucId, std::uint8_t ucLevel) {
    if (m_apkPanels[iPanel][0]) {
        m_apkPanels[iPanel][0]->SetText(kHead.c_str());
    }
    if (ucId == 0 || ucId == kWeaponTitle) {
        return;
    }
    const std::vector<std::string> kLines = StatLines(ucId, ucLevel & 0x3F);
    for (int i = 0; i < kStatLines && i < static_cast<int>(kLines.size()); ++i) {
        if (RkWinText* pkLine = m_apkPanels[iPanel][i + 1]) {
            pkLine->SetText(kLines[static_cast<std::size_t>(i)].c_str());
        }
    }
}

// Works as a selection sort inside one title: matching entries are pulled into position i, and the
// lower level of the pair is left at i - 1. From A2, B1, A1 the first pass swaps B1 with A1 and
// then orders the pair, giving A1, A2, B1. Different titles may change order among themselves, as
// a displaced entry lands where the match was.
void CharTitleWin::GroupTitles(TitleEntry* pkEntries, int iCount) {
    if (!pkEntries) {
        return;
    }
    for (int i = 1; i < iCount; ++i) {
        for (int j = i; j < iCount; ++j) {
            if (pkEntries[j].m_ucId != pkEntries[i - 1].m_ucId) {
                continue;
            }
            std::swap(pkEntries[i], pkEntries[j]);
            if (pkEntries[i - 1].GetLevel() > pkEntries[i].GetLevel()) {
                std::swap(pkEntries[i - 1], pkEntries[i]);
            }
        }
    }
}

std::vector<std::string> CharTitleWin::StatLines(std::uint32_t uiId, std::uint8_t ucLevel) {
    std::vector<std::string> kLines;
    const CharacterTitleStateViewTab* pkTable = CharacterTitleStateViewTab::GetInstance();
    if (!pkTable) {
        return kLines;
    }
    // Reads on after a hit, since one title and level can have several rows, one for each stat
    // line. The level must come without its state bits to match.
    for (std::uint32_t i = 0; i < pkTable->GetRowCount(); ++i) {
        const DataRow kRow = pkTable->GetRow(i);
        if (kRow.U32(0) == uiId && kRow.U8(kStateViewLevel) == ucLevel) {
            kLines.emplace_back(kRow.Text(kStateViewText));
        }
    }
    return kLines;
}

void CharTitleWin::RefreshTitles() {
    m_kRows.clear();
    m_iSelected = -1;
    SlideListWin* pkList = m_kList.m_pkList;
    if (pkList) {
        pkList->RemoveAllRows();
    }
    if (g_pkMainChar) {
        const int iCount = g_pkMainChar->GetTitleCount();
        // Reorders the character's own list, so it has to run before GetTitle(i) is read; an index
        // into that list taken earlier may now name a different title.
        GroupTitles(g_pkMainChar->GetTitleList(), iCount);
        for (int i = 0; i < iCount; ++i) {
            const TitleEntry& kEntry = g_pkMainChar->GetTitle(i);
            if (kEntry.GetState() == 0) {
                continue;
            }
            // Skipped entries leave gaps in i, so the rows have their own numbering: if entry 0 is
            // in state 0, entry 1 becomes record 0. The row data is therefore iRow and not i.
            m_kRows.push_back({kEntry.m_ucId, kEntry.m_ucLevelState, 0});
            if (pkList) {
                const std::int32_t iRow = pkList->AddRow(TitleName(kEntry.m_ucId, kEntry.GetLevel()).c_str());
                const RowColour& kColour = kTitleStateColours[kEntry.GetState()];
                pkList->SetRowColor(iRow, kColour.r, kColour.g, kColour.b);
                pkList->SetRowData(iRow, iRow);
            }
        }
    }
    m_kList.Finish();
}

// Gives null for -1, the value RefreshTitles puts in m_iSelected, so OK with nothing picked ends
// quietly in RequestSelected.
const CharTitleWin::RowRecord* CharTitleWin::GetRowRecord(std::int32_t iRow) const {
    return iRow >= 0 && iRow < GetRowCount() ? &m_kRows[static_cast<std::size_t>(iRow)] : nullptr;
}

std::string CharTitleWin::GetPanelLine(int iPanel, int iLine) const {
    if (iPanel < 0 || iPanel > 1 || iLine < 0 || iLine >= kPanelLines) {
        return {};
    }
    const RkWinText* pkLine = m_apkPanels[iPanel][iLine];
    return pkLine && pkLine->GetText() ? pkLine->GetText() : "";
}

void CharTitleWin::ShowCurrentTitle(std::uint8_t ucId, std::uint8_t ucLevel) {
    ClearPanel(0);
    const std::string kName = TitleName(ucId, ucLevel);
    FillPanel(0, FormatChecked(TextData2::GetText(kTitleWornLine), {kName.c_str()}), ucId, ucLevel);
}

void CharTitleWin::ShowSelected(std::int32_t iRow) {
    ClearPanel(1);
    const RowRecord* pkRecord = GetRowRecord(iRow);
    if (!pkRecord) {
        return;
    }
    // Stored before the worn check, so the worn title becomes the selection too, though its panel
    // stays empty; RequestSelected turns down a record whose state is not kStateOwned.
    m_iSelected = iRow;
    const std::string kName = TitleName(pkRecord->m_ucId, pkRecord->GetLevel());
    if (kName == WornTitleText()) {
        return;
    }
    FillPanel(1, FormatChecked(TextData2::GetText(kTitlePickedLine), {kName.c_str()}), pkRecord->m_ucId,
              pkRecord->GetLevel());
}

void CharTitleWin::RequestSelected() {
    const RowRecord* pkRecord = GetRowRecord(m_iSelected);
    if (!pkRecord || pkRecord->GetState() != kStateOwned) {
        return;
    }
    // With an owner that isn't a GameFrameWork the cast gives null: nothing is sent, yet the lower
    // panel is cleared all the same.
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwner)) {
        pkGame->SendCharTitleSelectReq(pkRecord->m_ucId, pkRecord->GetLevel());
    }
    ClearPanel(1);
}

void CharTitleWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    m_kList.ScrollByWheel();
}

void CharTitleWin::OnClose() {
    ClearPanel(0);
    RkWinFrame::OnClose();
}

void CharTitleWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_OK:
        RequestSelected();
        return;
    case CMD_SCROLL:
        m_kList.FollowBar();
        return;
    case CMD_SELECT:
        ShowSelected(static_cast<std::int32_t>(data));
        return;
    case CMD_PREV_PAGE:
        --m_iPage;
        return;
    case CMD_NEXT_PAGE:
        ++m_iPage;
        return;
    case CMD_HELP:
        if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwner)) {
            pkGame->ShowPlayGuide("CharTitle");
        }
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}

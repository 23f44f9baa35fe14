/*
 * Lets a player pick an emblem from a paged grid and sends the choice to the world manager. Create
 * builds the icons and counts the atlases; OnOpen draws the first page. OnCommand then routes
 * clicks to ClickSymbol, SelectColour and ChangePage, which share the selected cell, colour and
 * page and meet in SelectCell, where these become an atlas number and a cell inside that atlas.
 * Submit sends that pair and leaves the window open, and ApplyGuildEmblemAnswer closes it when the
 * server accepts. OnClose resets the state, on which the next OnOpen relies.
 */
#include "windows/guild/GuildEmblemWin.h"

#include "app/NetMgr.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/GuildEmblemIcon.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "ui/UiServices.h"

#include <cstdio>
#include <iterator>

namespace {

constexpr int kEmblemWinCentred = 5;
constexpr std::uint32_t kEmblemThemeTexture = 19;
constexpr std::uint32_t kEmblemSlotTexture = 29;
constexpr std::uint32_t kEmblemSymbolSide = 32;
constexpr std::uint32_t kEmblemPreviewSide = 64;
// Atlas numbers run to 254; 255 names none.
constexpr int kMaxEmblemAtlases = 255;

std::string EmblemSlotName(const char* pcPattern, int i) {
    char acName[48];
    std::snprintf(acName, sizeof(acName), pcPattern, i);
    return acName;
}

// Where a layout node stands, relative to the frame; read before a sprite takes the node.
bool EmblemNodePlace(NiNode* pkLayout, const char* pcNode, std::int32_t iOriginX,
                     std::int32_t iOriginY, std::int32_t& x, std::int32_t& y) {
    std::int32_t w = 0, h = 0;
    if (!GetLayoutNodeRect(pkLayout, pcNode, x, y, w, h)) {
        return false;
    }
    // Child windows are placed relative to the frame: a node at 130 in a frame at 100 ends up at
    // 30.
    x -= iOriginX;
    y -= iOriginY;
    return true;
}

} // namespace

GuildEmblemWin::~GuildEmblemWin() = default;

GuildEmblemWin* GuildEmblemWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildEmblemWin>(pkOwner);
}

int GuildEmblemWin::CountAtlases() {
    int n = 0;
    // The count stops at the first atlas that does not load, so a gap hides whatever follows it:
    // with 0 to 9 and 11 present the result is 10.
    while (n < kMaxEmblemAtlases &&
           GetEmblemTexture(GuildEmblemIcon::AtlasName(static_cast<std::uint8_t>(n)).c_str())) {
        ++n;
    }
    return n;
}

bool GuildEmblemWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout("Game\\GuildEmblemWin.nif", spLayout) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "GuildEmblemWin")) {
        return false;
    }
    // The builder takes this corner as its origin, while the icons, which are made without the
    // builder, get it through EmblemNodePlace.
    std::int32_t ox = 0, oy = 0, ow = 0, oh = 0;
    GetLayoutNodeRect(spLayout, "Frame", ox, oy, ow, oh);
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(ox, oy);
    NiSourceTexture* pkSlots = GetInterfaceTexture(kEmblemSlotTexture);
    kBuilder.CreateSpr("Theme", GetInterfaceTexture(kEmblemThemeTexture));
    kBuilder.CreateSpr("IconSlot", pkSlots);
    for (const char* pcPanel : {"Panel01", "Panel02", "Panel03"}) {
        kBuilder.CreateSpr(pcPanel, nullptr);
    }
    const NiColorA white(1.0f, 1.0f, 1.0f, 1.0f);
    kBuilder.CreateTextAtNode("WinTitle", TextData3::GetText(kTitleText),
                              NiColorA(1.0f, 1.0f, 0.0f, 1.0f), kEmblemWinCentred);
    const std::pair<const char*, std::uint32_t> captions[] = {{"OutlineText", kOutlineCaption},
                                                              {"SymbolText01", kSymbolCaption},
                                                              {"NoticeText00", kNoticeCaption}};
    for (const auto& [pcNode, uiText] : captions) {
        kBuilder.CreateSprWithText(pcNode, TextData3::GetText(uiText), 0, white, kEmblemWinCentred,
                                   nullptr, 0, 0);
    }
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    if (RkWinBut* pkOk =
            kBuilder.CreateBut(CMD_SUBMIT, "OkNor", "OkClick", "OkOver", nullptr, nullptr)) {
        kBuilder.CreateCaption(pkOk, TextData3::GetText(kOkCaption), white, kEmblemWinCentred);
    }
    std::int32_t x = 0, y = 0;
    for (int i = 0; i < kColourCount; ++i) {
        const std::string slot = EmblemSlotName("OutlineColorSlot%02d", i);
        if (!EmblemNodePlace(spLayout, slot.c_str(), ox, oy, x, y)) {
            return false;
        }
        RkWinBut* pkButton =
            kBuilder.CreateBut(CMD_COLOUR, slot.c_str(), nullptr, nullptr, nullptr, pkSlots);
        GuildEmblemIcon* pkMarker =
            pkButton
                ? GuildEmblemIcon::New(x, y, i, this, pkOwner, kEmblemSymbolSide, kEmblemSymbolSide)
                : nullptr;
        if (!pkMarker) {
            return false;
        }
        // The button carries the colour index back to OnCommand. The marker lies on the same spot
        // and is disabled, leaving the clicks to the button.
        pkButton->SetCommandData(i);
        pkMarker->Enable(false);
        pkMarker->Show(false);
        m_apkColourMarkers[static_cast<std::size_t>(i)] = pkMarker;
    }
    for (int i = 0; i < kCellCount; ++i) {
        const std::string slot = EmblemSlotName("SymbolEmblemSlot%02d", i);
        if (!EmblemNodePlace(spLayout, slot.c_str(), ox, oy, x, y)) {
            return false;
        }
        kBuilder.CreateSpr(slot.c_str(), pkSlots);
        GuildEmblemIcon* pkSymbol =
            GuildEmblemIcon::New(x, y, i, this, pkOwner, kEmblemSymbolSide, kEmblemSymbolSide);
        if (!pkSymbol) {
            return false;
        }
        pkSymbol->SetCommandId(CMD_SYMBOL);
        m_apkSymbols[static_cast<std::size_t>(i)] = pkSymbol;
    }
    const int atlases = CountAtlases();
    // m_iPageCount counts full pages only, and m_bExact tells whether a partly filled one follows.
    // 16 atlases give 2 and true, so the pages are 0 and 1; 20 give 2 and false, so page 2 exists
    // as well, with four filled rows.
    m_iPageCount = atlases / kGridSide;
    m_bExact = atlases % kGridSide == 0;
    m_pkPreview =
        EmblemNodePlace(spLayout, "EmblemSlot", ox, oy, x, y)
            ? GuildEmblemIcon::New(x, y, 0, this, pkOwner, kEmblemPreviewSide, kEmblemPreviewSide)
            : nullptr;
    m_pkPrevious = kBuilder.CreateBut(CMD_PREVIOUS_PAGE, "OutlinePage_Nor00", "OutlinePage_Click00",
                                      "OutlinePage_Over00", nullptr, nullptr);
    m_pkNext = kBuilder.CreateBut(CMD_NEXT_PAGE, "OutlinePage_Nor01", "OutlinePage_Click01",
                                  "OutlinePage_Over01", nullptr, nullptr);
    if (!m_pkPreview || !m_pkPrevious || !m_pkNext) {
        return false;
    }
    m_pkPreview->Show(false);
    m_pkPreview->Enable(false);
    // With up to eight atlases there is nothing to turn to, so the page buttons are hidden and
    // disabled.
    const bool paged = atlases > kGridSide;
    for (auto [pkButton, uiTooltip] :
         {std::pair{m_pkPrevious, kPreviousTooltip}, std::pair{m_pkNext, kNextTooltip}}) {
        if (paged) {
            static_cast<RkWinBut*>(pkButton)->SetCommandData(1);
            pkButton->SetTooltipText(TextData3::GetText(uiTooltip));
        } else {
            pkButton->Show(false);
            pkButton->Enable(false);
        }
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

GuildEmblemIcon* GuildEmblemWin::GetSymbol(int iCell) const {
    // An index out of range yields null, as kNone does (255 against 64 cells), so callers can pass
    // m_iSelectedCell without a range test of their own.
    return iCell >= 0 && iCell < kCellCount ? m_apkSymbols[static_cast<std::size_t>(iCell)]
                                            : nullptr;
}

GuildEmblemIcon* GuildEmblemWin::GetColourMarker(int iColour) const {
    return iColour >= 0 && iColour < kColourCount
               ? m_apkColourMarkers[static_cast<std::size_t>(iColour)]
               : nullptr;
}

void GuildEmblemWin::RefreshPage(int iColour, int iPage) {
    if (iColour < 0 || iColour >= kColourCount || iPage < 0) {
        return;
    }
    for (int row = 0; row < kGridSide; ++row) {
        for (int column = 0; column < kGridSide; ++column) {
            const int cell = row * kGridSide + column;
            GuildEmblemIcon* pkSymbol = GetSymbol(cell);
            if (!pkSymbol) {
                continue;
            }
            // The row picks the atlas, and colour and column pick the cell in it. On page 1 with
            // colour 2, row 3 and column 5 show cell 21 of atlas 11.
            const int atlas = kGridSide * iPage + row;
            // The limit is tested before the number is narrowed to a byte, where 256 would turn
            // into 0.
            const bool shown =
                atlas < kMaxEmblemAtlases &&
                pkSymbol->SetEmblem(static_cast<std::uint8_t>(atlas),
                                    static_cast<std::uint8_t>(kGridSide * iColour + column), true);
            // The selected position has no symbol on this page. m_iSelectedCell is kept so that
            // the choice can return on another page, and the hidden preview is what makes Submit
            // refuse meanwhile.
            if (!shown && cell == m_iSelectedCell) {
                pkSymbol->SetSelected(false);
                if (m_pkPreview) {
                    m_pkPreview->Show(false);
                }
            }
        }
    }
}

bool GuildEmblemWin::SelectCell(int iCell, int iColour) {
    if (!m_pkPreview) {
        return false;
    }
    // This is the mapping of RefreshPage run from a cell number: cell 29 is row 3, column 5. A
    // colour of 8 would give an atlas cell of 64 or more and is turned down below.
    const int atlas = kGridSide * m_iPage + iCell / kGridSide;
    const int atlasCell = iColour * kGridSide + iCell % kGridSide;
    if (iCell < 0 || atlas < 0 || atlasCell < 0 || atlasCell >= kCellCount) {
        return false;
    }
    if (atlas >= kMaxEmblemAtlases ||
        !m_pkPreview->SetEmblem(static_cast<std::uint8_t>(atlas),
                                static_cast<std::uint8_t>(atlasCell), true)) {
        return true;
    }
    // The selection is written only after the preview has taken the emblem, so a refused symbol
    // cannot leave these values half changed.
    m_iSelectedCell = iCell;
    m_iSelectedAtlas = atlas;
    m_iSelectedAtlasCell = atlasCell;
    m_iColour = iColour;
    if (GuildEmblemIcon* pkSymbol = GetSymbol(iCell)) {
        pkSymbol->SetSelected(true);
    }
    return true;
}

void GuildEmblemWin::ClickSymbol(int iCell) {
    if (iCell < 0 || iCell >= kCellCount || !m_pkPreview) {
        return;
    }
    // The old mark goes first. If the click was on that same cell, the selection ends here;
    // otherwise SelectCell tries the new one.
    if (HasSelection()) {
        if (GuildEmblemIcon* pkSelected = GetSymbol(m_iSelectedCell)) {
            pkSelected->SetSelected(false);
        }
        if (iCell == m_iSelectedCell) {
            m_iSelectedCell = kNone;
            m_iSelectedAtlasCell = kNone;
            m_pkPreview->Show(false);
            return;
        }
    }
    SelectCell(iCell, m_iColour);
}

void GuildEmblemWin::SelectColour(int iColour) {
    GuildEmblemIcon* pkNew = GetColourMarker(iColour);
    GuildEmblemIcon* pkOld = GetColourMarker(m_iColour);
    if (!pkNew || !pkOld) {
        return;
    }
    // The old marker is cleared before the new one is set, because both are the same icon when the
    // current colour is clicked again.
    pkOld->SetSelected(false);
    pkNew->SetSelected(true);
    m_iColour = iColour;
    RefreshPage(iColour, m_iPage);
    if (HasSelection()) {
        SelectCell(m_iSelectedCell, iColour);
    }
}

void GuildEmblemWin::ChangePage(bool bNext) {
    if (bNext) {
        ++m_iPage;
        // With 2 full pages, the exact case wraps after page 1 and the other after page 2. Going
        // back from page 0 lands on that same last page.
        if (m_bExact ? m_iPage >= m_iPageCount : m_iPage > m_iPageCount) {
            m_iPage = 0;
        }
    } else if (--m_iPage < 0) {
        m_iPage = m_bExact ? m_iPageCount - 1 : m_iPageCount;
    }
    if (m_iPage < 0) {
        // No atlas at all: one empty page.
        m_iPage = 0;
    }
    // This is the page's first atlas; with a selection, SelectCell replaces it with the atlas of
    // the selected row. RefreshPage comes last and hides the preview when that cell is empty on
    // the new page.
    m_iSelectedAtlas = kGridSide * m_iPage;
    if (HasSelection()) {
        SelectCell(m_iSelectedCell, m_iColour);
    }
    RefreshPage(m_iColour, m_iPage);
}

void GuildEmblemWin::Submit() {
    // A cell number alone is not enough: after a page change the preview may be hidden because the
    // page has no symbol there, and then the old pair must not be sent.
    if (m_iSelectedAtlasCell != kNone && m_pkPreview && m_pkPreview->IsShown()) {
        const std::uint8_t body[2] = {static_cast<std::uint8_t>(m_iSelectedAtlas),
                                      static_cast<std::uint8_t>(m_iSelectedAtlasCell)};
        NetMgr::Instance().SendToWorld(kDepartment, kSubmitCommand, body, sizeof(body));
        return;
    }
    if (const auto& kShow = GetUiServices().m_kShowSystemMessage) {
        kShow(TextData3::GetText(kNoSelectionText));
    }
}

void GuildEmblemWin::ResetSelection() {
    // The marks are cleared while the old indices are still known; after the assignments below,
    // the icons could no longer be found through them.
    if (HasSelection()) {
        if (GuildEmblemIcon* pkSelected = GetSymbol(m_iSelectedCell)) {
            pkSelected->SetSelected(false);
        }
    }
    if (GuildEmblemIcon* pkMarker = GetColourMarker(m_iColour)) {
        pkMarker->SetSelected(false);
    }
    m_iSelectedCell = kNone;
    m_iSelectedAtlasCell = kNone;
    m_iColour = 0;
    m_iSelectedAtlas = 0;
    m_iPage = 0;
}

void GuildEmblemWin::OnOpen() {
    RkWinFrame::OnOpen();
    // Colour 0 is drawn and marked outright, which matches m_iColour as set at construction and by
    // ResetSelection at each close.
    RefreshPage(0, m_iPage);
    if (m_pkPreview) {
        m_pkPreview->Show(false);
    }
    if (GuildEmblemIcon* pkMarker = GetColourMarker(0)) {
        pkMarker->SetSelected(true);
    }
}

void GuildEmblemWin::OnClose() {
    ResetSelection();
    RkWinFrame::OnClose();
}

void GuildEmblemWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_SUBMIT:
        Submit();
        break;
    case CMD_CLOSE:
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->ShowGuildEmblemWin(false);
        }
        break;
    case CMD_PREVIOUS_PAGE:
        ChangePage(false);
        break;
    case CMD_NEXT_PAGE:
        ChangePage(true);
        break;
    case CMD_SYMBOL:
        ClickSymbol(static_cast<int>(data));
        break;
    case CMD_COLOUR:
        SelectColour(static_cast<int>(data));
        break;
    case CMD_HELP:
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->ShowPlayGuide("GuildEmblemWin");
        }
        break;
    default:
        break;
    }
}

void ApplyGuildEmblemAnswer(std::int32_t iCommand, std::uint16_t usResult,
                            const std::function<void(const char*)>& kShowText) {
    // The refusals, from 14081 on.
    constexpr std::uint32_t refusals[] = {0x73A38DDB, 0xC0EE4A29, 0xC44F1605, 0x4FA1A77A};
    GameFrameWork* pkGame = GameFrameWork::Find();
    if (usResult == GuildEmblemWin::kAccepted) {
        if (iCommand == GuildEmblemWin::kPermissionAnswer) {
            if (pkGame) {
                pkGame->ShowGuildEmblemWin(true);
            }
        } else if (pkGame && pkGame->GetWin(GameWinSlot::GuildEmblemWin)) {
            pkGame->ShowGuildEmblemWin(false);
            kShowText(TextData3::GetText(GuildEmblemWin::kChangedText));
        }
        return;
    }
    // Result 14081 gives index 0 and 14084 gives 3. A result below 14080 wraps to a huge unsigned
    // number, so the one comparison rejects it as well as 14085 and above, and nothing is shown.
    const unsigned refusal = static_cast<unsigned>(usResult) - (GuildEmblemWin::kAccepted + 1u);
    if (refusal < std::size(refusals)) {
        kShowText(TextData3::GetText(refusals[refusal]));
    }
}

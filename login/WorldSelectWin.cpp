/*
 * Shows the world list page by page, with a name button and a status picture per row, and hands
 * the player's choice to the account screen. A row plus the page gives a position, m_kOrder turns
 * the position into a world index, and LoginInfo supplies that world's status and number. Mouse
 * clicks and keys both end in SelectRow and ConnectSelected. The exit and option windows open
 * beside the list; the option window toggles a settings window, which changes the system options
 * at once and puts them back when it closes without Apply.
 */
#include "login/WorldSelectWin.h"

#include "app/DisplayState.h"
#include "app/OptionFiles.h"
#include "data/TextData.h"
#include "engine/devices/NiInputKeyboard.h"
#include "engine/geometry/NiScreenElementsData.h"
#include "login/AccountFrameWork.h"
#include "login/LoginInfo.h"
#include "login/WorldSelectFiles.h"
#include "ui/ColumnBut.h"
#include "ui/DialogLayout.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <cstdio>

NiImplementRTTI(WorldSelectWin, RkWinFrame);
NiImplementRTTI(WorldSelectExitWin, RkWinFrame);
NiImplementRTTI(WorldSelectOptionWin, RkWinFrame);
NiImplementRTTI(WorldSelectOptionSetWin, RkWinFrame);

namespace {

// The position in this array is the picture index in m_apkStatusPics, and StatusPictureOf's
// results index the same array, so the order must match the STATUS_ values.
constexpr const char* kWorldSelectStatusPrefixes[WorldSelectWin::kStatusPictures] = {
    "ServerConGood_", "ServerConBusy_", "ServerConNormal_", "ServerConCheck_", "ServerConClosed_"};
constexpr std::int32_t kWorldSelectTextAlign = 5; // centred both ways
const NiColorA kWorldSelectWhite(1.0f, 1.0f, 1.0f, 1.0f);

RkWinMgr* WorldSelectMgr() {
    return RkWinMgr::GetInstance();
}

// The two fractions place the window relative to the current screen size, so this has to run again
// after a size change. A null window is skipped, which lets Relayout pass sub-windows that were
// not created.
void WorldSelectPlace(RkWin* pkWin, float fx, float fy) {
    if (pkWin) {
        pkWin->AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, fx, fy);
    }
}

// Turns a missing text into an empty string, so callers can pass the result on without a null
// check.
const char* WorldSelectText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

// The abbreviating text over the whole of a button.
RkWinAbbreviateText* WorldSelectButtonText(UIUtil& kBuilder, RkWinBut* pkButton,
                                           const char* pcText) {
    // Without its button there is no label either; whoever keeps the returned pointer has to test
    // it.
    if (!pkButton) {
        return nullptr;
    }
    return kBuilder.CreateAbbrevText(0, 0, pkButton->GetWidth(), pkButton->GetHeight(), pcText,
                                     pkButton, 0, kWorldSelectWhite, kWorldSelectTextAlign, 0,
                                     false);
}

// The keyboard's key released in this frame (up now, down in the previous frame).
bool WorldSelectReleased(const NiInputKeyboard* pkKeys, std::uint32_t uiKey) {
    return pkKeys && pkKeys->KeyWasReleased(uiKey);
}

// The builder over the layout with this parent; positions count from the origin node's
// top-left corner (the layout's own origin without one).
void WorldSelectBuilder(UIUtil& kBuilder, NiNode* pkLayout, RkWin* pkParent,
                        const char* pcOriginNode) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (pcOriginNode) {
        GetLayoutNodeRect(pkLayout, pcOriginNode, x, y, w, h);
    }
    kBuilder.SetLayout(pkLayout);
    kBuilder.SetParent(pkParent);
    kBuilder.SetOrigin(x, y);
}

} // namespace

// --- WorldSelectWin -----------------------------------------------------------------------

WorldSelectWin::WorldSelectWin() {
    // An order file read here takes precedence over the default order. When it is missing or
    // empty, m_kOrder stays empty and BuildDefaultOrder fills it once the list is opened.
    m_kClickTimer.m_fInterval = kDoubleClickSeconds;
    m_kOrder.reserve(30);
    const std::vector<std::int32_t> kOrder = WorldSelectFiles::LoadOrder();
    m_kOrder.insert(m_kOrder.end(), kOrder.begin(), kOrder.end());
}

WorldSelectWin::~WorldSelectWin() {
    m_iRow = m_iMaxRow = m_iLastClicked = -1;
    m_bClickArmed = m_bRestored = m_bSecondClick = false;
}

WorldSelectWin* WorldSelectWin::New(AccountFrameWork* pkOwner) {
    return NewWindow<WorldSelectWin>(pkOwner);
}

bool WorldSelectWin::Create(AccountFrameWork* pkOwner) {
    m_pkOwner = pkOwner;
    NiSourceTexture* pkPanel = GetInterfaceTexture(kPanelTexture);
    NiSourceTexture* pkAtlas = GetInterfaceTexture(kNameAtlasTexture);
    if (!pkPanel || !pkAtlas) {
        return false;
    }
    // RefreshList divides by these sizes to turn atlas pixels into texture coordinates.
    m_uiAtlasWidth = pkAtlas->GetWidth();
    m_uiAtlasHeight = pkAtlas->GetHeight();
    NiNodePtr spLayout;
    if (!LoadLayout("\\Account\\LoginServerList.nif", spLayout) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "WorldSelectWin")) {
        return false;
    }
    UIUtil kBuilder;
    WorldSelectBuilder(kBuilder, spLayout, this, "Frame");
    if (RkWinSpr* pkBack = kBuilder.CreateSpr("Panel01", pkPanel)) {
        pkBack->Enable(false);
    }
    kBuilder.CreateBut(CMD_CONNECT, "SelectNor", "SelectClick", "SelectOver", nullptr, pkPanel);
    char acNor[32], acClick[32], acOver[32];
    // Layout nodes count from 1 with two digits, as in ServerNameNor_01, while rows count from 0.
    // Row 0 therefore has node 01 and command id 2; OnCommand subtracts CMD_FIRST_NAME to get back
    // to the row, so the ids must stay consecutive.
    for (std::int32_t k = 1; k <= kRows; ++k) {
        std::snprintf(acNor, sizeof(acNor), "ServerNameNor_%.2d", k);
        std::snprintf(acClick, sizeof(acClick), "ServerNameClick_%.2d", k);
        std::snprintf(acOver, sizeof(acOver), "ServerNameOver_%.2d", k);
        RkWinBut* pkName =
            kBuilder.CreateBut(k + 1, acNor, acClick, acOver, nullptr, pkAtlas);
        // Hidden until RefreshList finds a world for the row. A button that could not be made is
        // stored as null, and later code tests for that.
        if (pkName) {
            pkName->Show(false);
        }
        m_apkNameButtons[k - 1] = pkName;
    }
    // Each row gets one picture per status, all hidden at first; RefreshStatus then shows at most
    // one of them.
    for (std::int32_t k = 1; k <= kRows; ++k) {
        for (std::int32_t i = 0; i < kStatusPictures; ++i) {
            std::snprintf(acNor, sizeof(acNor), "%s%.2d", kWorldSelectStatusPrefixes[i], k);
            RkWinSpr* pkPicture = kBuilder.CreateSpr(acNor, pkPanel);
            if (pkPicture) {
                pkPicture->Show(false);
            }
            m_apkStatusPics[k - 1][i] = pkPicture;
        }
    }
    WorldSelectPlace(this, 0.53f, 0.6f);
    SetMovable(false);
    // With a saved choice, m_bRestored makes OnOpen keep m_iRow and mark that row instead of
    // starting without a selection. The values come straight from the file, so SelectRow has to
    // cope with a row outside the list.
    if (const std::optional<WorldSelectFiles::LastChoice> kChoice =
            WorldSelectFiles::LoadLastChoice()) {
        m_iRow = kChoice->m_iRow;
        m_iPage = kChoice->m_iPage;
        m_bRestored = true;
    }
    return true;
}

// The option and settings windows must both exist before they are placed and linked, because the
// settings window takes its position from the option window. Any of the three may be null, and the
// code that uses them tests for it.
void WorldSelectWin::CreateSubWindows(AccountFrameWork* pkOwner) {
    m_pkExitWin = WorldSelectExitWin::New(pkOwner);
    m_pkOptionWin = WorldSelectOptionWin::New(pkOwner);
    m_pkOptionSetWin = WorldSelectOptionSetWin::New(pkOwner);
    PlaceOptionSetWin();
    if (m_pkOptionWin) {
        m_pkOptionWin->SetOptionSetWin(m_pkOptionSetWin);
    }
}

void WorldSelectWin::PlaceOptionSetWin() {
    if (m_pkOptionWin && m_pkOptionSetWin) {
        // The settings window sits directly to the left of the option window with the same top
        // edge. With the option window at x = 900 and a settings width of 300, it starts at x =
        // 600.
        m_pkOptionSetWin->SetPos(m_pkOptionWin->GetX() - m_pkOptionSetWin->GetWidth(),
                                 m_pkOptionWin->GetY());
    }
}

// Repeats the fractions used in the windows' Create methods, so a changed position must be changed
// in both places. The settings window comes last because its place is computed from the option
// window's new one.
void WorldSelectWin::Relayout() {
    WorldSelectPlace(this, 0.53f, 0.6f);
    WorldSelectPlace(m_pkExitWin, 0.95f, 0.06f);
    WorldSelectPlace(m_pkOptionWin, 0.95f, 0.15f);
    PlaceOptionSetWin();
}

RkWinBut* WorldSelectWin::GetNameButton(std::int32_t iRow) const {
    return iRow >= 0 && iRow < kRows ? m_apkNameButtons[iRow] : nullptr;
}

RkWinSpr* WorldSelectWin::GetStatusPicture(std::int32_t iRow, std::int32_t iPicture) const {
    if (iRow < 0 || iRow >= kRows || iPicture < 0 || iPicture >= kStatusPictures) {
        return nullptr;
    }
    return m_apkStatusPics[iRow][iPicture];
}

// Several status codes share a picture: 5 and 10 both look busy, and 6 to 8 all look good. A code
// above 10 gives STATUS_NONE, and the row then shows no picture.
std::int32_t WorldSelectWin::StatusPictureOf(std::uint8_t ucStatus) {
    switch (ucStatus) {
    case 0:
    case 2:
    case 3:
    case 4:
        return STATUS_CLOSED;
    case 1:
        return STATUS_CHECK;
    case 5:
    case 10:
        return STATUS_BUSY;
    case 6:
    case 7:
    case 8:
        return STATUS_GOOD;
    case 9:
        return STATUS_NORMAL;
    default:
        return STATUS_NONE;
    }
}

void WorldSelectWin::NameAtlasRect(std::int32_t e, std::int32_t iState, float fAtlasW,
                                   float fAtlasH, float& fLeft, float& fTop, float& fRight,
                                   float& fBottom) {
    const float fColumn = static_cast<float>(e % kNamesPerAtlasRow);
    const float fRow = static_cast<float>(e / kNamesPerAtlasRow);
    fLeft = (kNameCellGap / fAtlasW + kNameCellWidth / fAtlasW) * fColumn + kNameCellGap / fAtlasW;
    fTop = (kNameCellGap / fAtlasH + kNameCellHeight / fAtlasH) * 3.0f * fRow +
           kNameCellGap / fAtlasH +
           static_cast<float>(iState) * (kNameCellHeight + kNameCellGap) / fAtlasH;
    fRight = fLeft + kNameCellWidth / fAtlasW;
    fBottom = fTop + kNameCellHeight / fAtlasH;
}

void WorldSelectWin::BuildDefaultOrder() {
    // An order that already has entries is kept, whether it came from the file or from an earlier
    // call, so calling this repeatedly is harmless.
    if (!m_kOrder.empty()) {
        return;
    }
    const std::int32_t n = LoginInfo::Instance().GetWorldCount();
    for (std::int32_t i = 0; i <= n; ++i) {
        m_kOrder.push_back(i);
    }
}

// Turns a display position into an index into LoginInfo's worlds, or −1. Order entries may come
// from a file and can hold any number, so they are checked here before use. With 3 worlds and the
// order 2, 0, 7, position 0 gives world 2 and position 2 gives −1.
std::int32_t WorldSelectWin::WorldAt(std::int32_t p) const {
    if (p < 0 || static_cast<std::size_t>(p) >= m_kOrder.size()) {
        return -1;
    }
    const std::int32_t e = m_kOrder[static_cast<std::size_t>(p)];
    return e >= 0 && e < LoginInfo::Instance().GetWorldCount() ? e : -1;
}

// SelectRow and RefreshList call this first, so the mark of an earlier row does not remain beside
// a new one.
void WorldSelectWin::ClearToggles() {
    for (RkWinBut* pkButton : m_apkNameButtons) {
        if (pkButton) {
            pkButton->SetToggle(false);
        }
    }
}

// Row −1 means that no row is chosen. The world number in m_iSelectedWorld is left as it is;
// OnOpen clears that one itself.
void WorldSelectWin::ResetSelection() {
    m_iRow = m_iMaxRow = m_iLastClicked = -1;
    m_bClickArmed = m_bSecondClick = false;
}

void WorldSelectWin::OnOpen() {
    RkWinFrame::OnOpen();
    if (RkWinMgr* pkMgr = WorldSelectMgr()) {
        if (m_pkExitWin) {
            pkMgr->Open(m_pkExitWin);
        }
        if (m_pkOptionWin) {
            pkMgr->Open(m_pkOptionWin);
        }
    }
    BuildDefaultOrder();
    m_iPage = 0;
    m_iSelectedWorld = -1;
    if (!m_bRestored) {
        ResetSelection();
    }
    // RefreshList clears the button marks, so the restored row has to be selected after it.
    RefreshList();
    if (m_bRestored) {
        // A row of −1 becomes a very large unsigned number here, and SelectRow then only clears
        // the marks.
        SelectRow(static_cast<std::uint32_t>(m_iRow));
    }
}

void WorldSelectWin::OnClose() {
    if (RkWinMgr* pkMgr = WorldSelectMgr()) {
        for (RkWin* pkWin : {static_cast<RkWin*>(m_pkExitWin), static_cast<RkWin*>(m_pkOptionWin),
                             static_cast<RkWin*>(m_pkOptionSetWin)}) {
            if (pkWin) {
                pkMgr->Close(pkWin);
            }
        }
    }
}

void WorldSelectWin::RefreshList() {
    // Recomputed below as the last row with a world; the Down key does not move past it.
    m_iMaxRow = -1;
    ClearToggles();
    BuildDefaultOrder();
    const float fW = static_cast<float>(m_uiAtlasWidth);
    const float fH = static_cast<float>(m_uiAtlasHeight);
    for (std::int32_t i = 0; i < kRows; ++i) {
        RkWinBut* pkButton = m_apkNameButtons[i];
        RkSprData* pkData = pkButton ? pkButton->GetSprData() : nullptr;
        if (!pkData) {
            continue;
        }
        const std::int32_t e = WorldAt(m_iPage * kRows + i);
        if (e >= 0) {
            m_iMaxRow = i;
            pkButton->Show(true);
        }
        // Frames 0, 1 and 2 are the normal, pressed and mouse-over pictures; their rows in
        // the atlas are normal, mouse over, pressed.
        constexpr std::int32_t kAtlasStateOfFrame[3] = {0, 2, 1};
        for (std::uint32_t f = 0; f < 3 && f < pkData->GetFrameCount(); ++f) {
            NiScreenElementsData* pkFrame = pkData->GetFrameData(f);
            if (!pkFrame) {
                continue;
            }
            NiPoint2 a, b, c, d;
            if (e >= 0 && fW > 0.0f && fH > 0.0f) {
                float l = 0, t = 0, r = 0, btm = 0;
                NameAtlasRect(e, kAtlasStateOfFrame[f], fW, fH, l, t, r, btm);
                a = NiPoint2(l, t);
                b = NiPoint2(l, btm);
                c = NiPoint2(r, btm);
                d = NiPoint2(r, t);
            } else {
                // All four corners on one point take the name picture off a row without a world.
                // The button itself is not hidden here, so one shown earlier stays shown.
                a = b = c = d = NiPoint2(0.0f, 0.0f);
            }
            pkFrame->SetTextureQuad(0, 0, a, b, c, d);
            // Tells the renderer that the texture coordinates were edited; without the mark it
            // could keep drawing the old ones.
            pkFrame->SetChangedMarks(NiGeometryData::TEXTURES_CHANGED);
        }
    }
    RefreshStatus();
}

void WorldSelectWin::RefreshStatus() {
    // Everything is hidden first, because a world's status may have changed and the old picture
    // would otherwise stay on top of or under the new one.
    for (auto& akRow : m_apkStatusPics) {
        for (RkWinSpr* pkPicture : akRow) {
            if (pkPicture) {
                pkPicture->Show(false);
            }
        }
    }
    const LoginInfo& kInfo = LoginInfo::Instance();
    const std::int32_t iCount = kInfo.GetWorldCount();
    for (std::int32_t j = 0; j < kRows; ++j) {
        const std::int32_t p = m_iPage * kRows + j;
        if (p >= iCount) {
            continue;
        }
        std::int32_t iPicture = STATUS_NONE;
        // The order can be shorter than the world list. With 5 worlds and an order of 3 entries,
        // positions 3 and 4 have no entry and show the closed picture. An entry that names no
        // existing world shows nothing.
        if (static_cast<std::size_t>(p) >= m_kOrder.size()) {
            iPicture = STATUS_CLOSED;
        } else if (const std::int32_t e = WorldAt(p); e >= 0) {
            iPicture = StatusPictureOf(kInfo.GetWorlds()[static_cast<std::size_t>(e)].m_ucStatus);
        }
        if (iPicture != STATUS_NONE && m_apkStatusPics[j][iPicture]) {
            m_apkStatusPics[j][iPicture]->Show(true);
        }
    }
}

void WorldSelectWin::SelectRow(std::uint32_t uiRow) {
    // Clearing comes before the range check, so an invalid row still removes the old mark.
    ClearToggles();
    if (uiRow >= static_cast<std::uint32_t>(kRows)) {
        return;
    }
    const LoginInfo& kInfo = LoginInfo::Instance();
    const std::int32_t row = static_cast<std::int32_t>(uiRow);
    const std::int32_t p = m_iPage * kRows + row;
    if (p < kInfo.GetWorldCount() && !m_kOrder.empty()) {
        if (const std::int32_t e = WorldAt(p); e >= 0) {
            // This is the world's own number from LoginInfo, not its index in the list or its
            // position on the page. When the order entry is invalid, the previous number stays.
            m_iSelectedWorld = kInfo.GetWorlds()[static_cast<std::size_t>(e)].m_ucNumber;
            if (m_apkNameButtons[row]) {
                m_apkNameButtons[row]->SetToggle(true);
            }
            // Connecting waits until the world number is set. On a double click the first click
            // has already stored the row in m_iRow, which ConnectSelected saves, even though
            // OnCommand assigns it again only afterwards.
            if (m_bSecondClick) {
                ConnectSelected();
            }
        }
        return;
    }
    // Reached when the position lies past the last world. The first entry of the page is taken
    // instead, or the first of the whole order if the page starts beyond its end, and the top
    // button is marked.
    const std::int32_t iFirst =
        static_cast<std::size_t>(m_iPage * kRows) < m_kOrder.size() ? m_iPage * kRows : 0;
    if (const std::int32_t e = WorldAt(iFirst); e >= 0) {
        m_iSelectedWorld = kInfo.GetWorlds()[static_cast<std::size_t>(e)].m_ucNumber;
    }
    if (m_apkNameButtons[0]) {
        m_apkNameButtons[0]->SetToggle(true);
    }
}

// Reached from the connect button, the Enter keys and a double click. The choice is saved on a
// best-effort basis: a failed write is ignored and does not hold up the connection. A row of −1 is
// saved too and simply marks nothing when it is read back. Clearing the click state makes the next
// click the start of a new pair.
void WorldSelectWin::ConnectSelected() {
    if (m_pkOwner) {
        m_pkOwner->RequestWorld();
    }
    WorldSelectFiles::LastChoice kChoice;
    kChoice.m_iRow = m_iRow;
    kChoice.m_iPage = m_iPage;
    WorldSelectFiles::SaveLastChoice(kChoice);
    m_iLastClicked = -1;
    m_bClickArmed = m_bSecondClick = false;
}

void WorldSelectWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId == CMD_CONNECT) {
        ConnectSelected();
        return;
    }
    if (iId == CMD_BACK) {
        if (m_pkOwner) {
            m_pkOwner->BackToLoginForm();
        }
        return;
    }
    if (iId < CMD_FIRST_NAME || iId >= CMD_FIRST_NAME + kRows) {
        return;
    }
    const std::int32_t row = iId - CMD_FIRST_NAME;
    // The first click arms the timer and remembers its button; the same button clicked again
    // before the timer runs out counts as a double click. A click on another row in that time
    // selects that row but does not start a new pair.
    if (m_bClickArmed) {
        if (iId == m_iLastClicked) {
            m_bSecondClick = true;
        }
    } else {
        // A command carries no time, so the timer starts from the time of the last Update.
        m_kClickTimer.Restart(m_fNow);
        m_kClickTimer.m_fInterval = kDoubleClickSeconds;
        m_bClickArmed = true;
        m_iLastClicked = iId;
    }
    SelectRow(static_cast<std::uint32_t>(row));
    m_iRow = row;
}

void WorldSelectWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    m_fNow = fTime;
    // The interval has passed without a second click, so the next click counts as a first one.
    if (IsShown() && m_kClickTimer.Update(fTime) >= 1) {
        m_bClickArmed = false;
        m_iLastClicked = -1;
    }
    RkWinMgr* pkMgr = WorldSelectMgr();
    const NiInputKeyboard* pkKeys = pkMgr ? pkMgr->GetKeyboard() : nullptr;
    if (!pkKeys) {
        return;
    }
    // Keys act on release, so one press moves one row however long it is held. With no row chosen,
    // Up and Down both start at row 0. The branches are exclusive: when several keys are released
    // in one frame, the earliest branch wins.
    if (WorldSelectReleased(pkKeys, KEY_UP) || WorldSelectReleased(pkKeys, KEY_NUMPAD8)) {
        if (m_iRow == -1) {
            m_iRow = 0;
        } else if (m_iRow == 0) {
            return;
        } else {
            --m_iRow;
        }
        SelectRow(static_cast<std::uint32_t>(m_iRow));
    } else if (WorldSelectReleased(pkKeys, KEY_DOWN) || WorldSelectReleased(pkKeys, KEY_NUMPAD2)) {
        // Down stops at the last row of the page or at the last row that has a world, whichever
        // comes first.
        if (m_iRow == -1) {
            m_iRow = 0;
        } else if (m_iRow == kRows - 1 || m_iRow == m_iMaxRow) {
            return;
        } else {
            ++m_iRow;
        }
        SelectRow(static_cast<std::uint32_t>(m_iRow));
    } else if (WorldSelectReleased(pkKeys, KEY_ESCAPE)) {
        // The reset keeps the chosen row from being marked again at the next opening; the CMD_BACK
        // command leaves the selection in place.
        ResetSelection();
        if (m_pkOwner) {
            m_pkOwner->BackToLoginForm();
        }
    } else if (WorldSelectReleased(pkKeys, KEY_RETURN) ||
               WorldSelectReleased(pkKeys, KEY_NUMPADENTER)) {
        ConnectSelected();
    }
}

// --- WorldSelectExitWin -------------------------------------------------------------------

WorldSelectExitWin* WorldSelectExitWin::New(AccountFrameWork* pkOwner) {
    return NewWindow<WorldSelectExitWin>(pkOwner);
}

bool WorldSelectExitWin::Create(AccountFrameWork* pkOwner) {
    m_pkOwner = pkOwner;
    NiSourceTexture* pkPanel = GetInterfaceTexture(WorldSelectWin::kPanelTexture);
    NiNodePtr spLayout;
    if (!pkPanel || !LoadLayout("\\Account\\Exit.nif", spLayout) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "WorldSelectExitWin", pkPanel)) {
        return false;
    }
    UIUtil kBuilder;
    WorldSelectBuilder(kBuilder, spLayout, this, "Frame");
    kBuilder.CreateBut(0, "CancelNor", "CancelClick", "CancelOver", nullptr, pkPanel);
    WorldSelectPlace(this, 0.95f, 0.06f);
    SetMovable(false);
    return true;
}

void WorldSelectExitWin::OnCommand(std::int32_t iId, std::intptr_t) {
    // Id 0 is the one given to the cancel button in Create; it leads back to the login form just
    // as CMD_BACK does in the world list.
    if (iId == 0 && m_pkOwner) {
        m_pkOwner->BackToLoginForm();
    }
}

// --- WorldSelectOptionWin -----------------------------------------------------------------

WorldSelectOptionWin* WorldSelectOptionWin::New(AccountFrameWork* pkOwner) {
    return NewWindow<WorldSelectOptionWin>(pkOwner);
}

bool WorldSelectOptionWin::Create(AccountFrameWork* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout("Account\\Option.nif", spLayout) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "Option")) {
        return false;
    }
    UIUtil kBuilder;
    // Without an origin node, positions count from the layout's own origin rather than from the
    // frame's corner.
    WorldSelectBuilder(kBuilder, spLayout, this, nullptr);
    kBuilder.CreateButByPrefix(0, "Option", nullptr, 3);
    WorldSelectPlace(this, 0.95f, 0.15f);
    SetMovable(false);
    return true;
}

// The single option button works as a switch for the settings window, which SetOptionSetWin must
// have handed over before; until then the click does nothing.
void WorldSelectOptionWin::OnCommand(std::int32_t iId, std::intptr_t) {
    RkWinMgr* pkMgr = WorldSelectMgr();
    if (iId != 0 || !pkMgr || !m_pkOptionSetWin) {
        return;
    }
    if (m_pkOptionSetWin->IsShown()) {
        pkMgr->Close(m_pkOptionSetWin);
    } else {
        pkMgr->DoModal(m_pkOptionSetWin);
    }
}

// --- WorldSelectOptionSetWin --------------------------------------------------------------

WorldSelectOptionSetWin* WorldSelectOptionSetWin::New(AccountFrameWork* pkOwner) {
    return NewWindow<WorldSelectOptionSetWin>(pkOwner);
}

bool WorldSelectOptionSetWin::Create(AccountFrameWork* pkOwner) {
    m_pkOwner = pkOwner;
    NiNodePtr spLayout;
    if (!LoadLayout("Account\\OptionSet.nif", spLayout) ||
        !CreateFrameFromLayout(spLayout, "Panel01", pkOwner, "OptionSet")) {
        return false;
    }
    AddDialogTheme(spLayout, this);
    UIUtil kBuilder;
    WorldSelectBuilder(kBuilder, spLayout, this, nullptr);
    kBuilder.CreateSpr("Panel02", nullptr);
    WorldSelectButtonText(kBuilder, kBuilder.CreateButByPrefix(CMD_APPLY, "Apply", nullptr, 3),
                          WorldSelectText(kApplyText));
    kBuilder.CreateButByPrefix(CMD_CLOSE, "Cls", nullptr, 3);
    // The dash is a placeholder until OnOpen writes the current resolution.
    m_pkResolutionLabel = WorldSelectButtonText(
        kBuilder, kBuilder.CreateButByPrefix(CMD_RESOLUTION, "Resolution", nullptr, 3), "-");
    m_pkWinModeBut = kBuilder.CreateColumnButByPrefix(CMD_WINDOW_MODE, "WinMode", nullptr, 2);
    if (m_pkWinModeBut) {
        m_pkWinModeBut->SetSelected(GetSystemOptions().m_ucFullScreen != 0);
    }
    kBuilder.CreateSprWithText("WinModeText", WorldSelectText(kWindowModeText), 0,
                               kWorldSelectWhite, kWorldSelectTextAlign, nullptr, 0, 0);
    SetMovable(false);
    return true;
}

void WorldSelectOptionSetWin::SetResolutionText(const char* pcText) {
    if (pcText && m_pkResolutionLabel) {
        m_pkResolutionLabel->SetText(pcText);
    }
}

void WorldSelectOptionSetWin::OnOpen() {
    // This copy is what OnClose goes back to, so it must be taken before the player can change
    // anything.
    m_kSavedOptions = GetSystemOptions();
    char acText[32];
    // Two 32-bit numbers with signs take at most 11 characters each, so the text needs 26 bytes
    // with its terminator and fits the buffer.
    std::snprintf(acText, sizeof(acText), "%i x %i",
                  static_cast<int>(m_kSavedOptions.m_uiScreenWidth),
                  static_cast<int>(m_kSavedOptions.m_uiScreenHeight));
    SetResolutionText(acText);
}

void WorldSelectOptionSetWin::OnClose() {
    // Changes are written to the live options as they are made, so closing without Apply has to
    // undo them. Just the three display fields go back, and the button is set to match. The
    // request flag asks for the display mode to follow the restored values.
    if (!m_bApplied) {
        SystemOptionRecord& kOptions = GetSystemOptions();
        kOptions.m_ucFullScreen = m_kSavedOptions.m_ucFullScreen;
        kOptions.m_uiScreenWidth = m_kSavedOptions.m_uiScreenWidth;
        kOptions.m_uiScreenHeight = m_kSavedOptions.m_uiScreenHeight;
        if (m_pkWinModeBut) {
            m_pkWinModeBut->SetSelected(kOptions.m_ucFullScreen != 0);
        }
        GetDisplayState().m_bOptionDisplayModeRequest = true;
    }
    // Cleared so that an Apply counts for one closing only; the next opening starts out as
    // unapplied.
    m_bApplied = false;
}

void WorldSelectOptionSetWin::ProcessInput(bool&) {
    // Releasing the left button outside the window closes it. m_bApplied is false at that point,
    // so this counts as a cancel.
    if (ms_kLButtonReleased.IsSet() && !HitTestAt(ms_iMouseX, ms_iMouseY)) {
        PostEvent(this, EVENT_CLOSE, 0, 0);
    }
}

void WorldSelectOptionSetWin::OnCommand(std::int32_t iId, std::intptr_t) {
    RkWinMgr* pkMgr = WorldSelectMgr();
    switch (iId) {
    case CMD_APPLY:
        // Must be set before Close, because OnClose reads it to decide whether to restore the old
        // options. Nothing else is stored here, since the options already hold the new values.
        m_bApplied = true;
        if (pkMgr) {
            pkMgr->Close(this);
        }
        break;
    case CMD_CLOSE:
        if (pkMgr) {
            pkMgr->Close(this);
        }
        break;
    case CMD_RESOLUTION:
        if (m_pkOwner) {
            // The resolution menu belongs to the account screen, so this window just queues a
            // message for it.
            m_pkOwner->QueueMessage(AccountFrameWork::MSG_RESOLUTION_MENU, 0, 0);
        }
        break;
    case CMD_WINDOW_MODE:
        // The new mode is requested at once, before Apply, so the player sees it and can still
        // back out by closing the window.
        if (m_pkWinModeBut) {
            const bool bSelected = !m_pkWinModeBut->IsSelected();
            m_pkWinModeBut->SetSelected(bSelected);
            // Selected is full screen: the window-mode flag is its negation.
            GetSystemOptions().m_ucFullScreen = bSelected ? 1 : 0;
            GetDisplayState().m_bOptionDisplayModeRequest = true;
        }
        break;
    default:
        break;
    }
}

/*
 * Builds the main menu's row of buttons from two layouts and runs its clicks, folding and
 * blinking. A button's index in the table is also its command id and its slot in the button and
 * home-position arrays, which ties creation, OnCommand and StepFold together. Menu buttons queue a
 * message to the framework, while the two panel buttons step through three fold states. Create
 * records the home positions once, and the first two fold states place buttons from them, so
 * repeated folding does not drift. Update moves the alpha of one highlighted button by the time
 * between frames.
 */
#include "windows/character/MainMenuWin.h"

#include "app/RkFrameWork.h"
#include "data/TextData.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/UIUtil.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kMenuTexture = 4;
constexpr std::uint32_t kMenu01Texture = 18;
constexpr std::int32_t kRightMargin = 44;
constexpr std::int32_t kBottomLift = 3;

struct MenuButtonRow {
    const char* m_pcNormal;
    const char* m_pcOver;
    bool m_bSecondLayout; // "Game\Menu01.nif"
    std::uint32_t m_uiTooltip;
    bool m_bTextData2;
};

// The row order has to agree with the BTN_ constants and with kButtonMessages, because rows are
// reached by index alone. The two panel rows share one tooltip id and take it from TextData2.
constexpr MenuButtonRow kButtons[MainMenuWin::kButtonCount] = {
    {"SystemNor", "SystemOver", false, 0xF3F7FCFE, false},
    {"MiniHouseNor", "MiniHouseOver", false, 0xE539444E, false},
    {"ActionNor", "ActionOver", false, 0xDEEFF1FF, false},
    {"ComuNor", "ComuOver", false, 0xEA504941, false},
    {"QuestNor", "QuestOver", false, 0xA204FBF0, false},
    {"SkillNor", "SkillOver", false, 0x98FEF4F4, false},
    {"InventoryNor", "InventoryOver", false, 0xEF4F3F50, false},
    {"ItemMallNor", "ItemMallOver", false, 0xE2F5413C, false},
    {"QuestionNor", "QuestionOver", true, 0xD8DC563D, false},
    {"StatusNor", "StatusOver", false, 0xD8353F40, false},
    {"PanelBtn01Nor", "PanelBtn01Over", false, 0xF5DBB444, true},
    {"PanelBtn02Nor", "PanelBtn02Over", false, 0xF5DBB444, true},
};

// The same id is looked up in one table or the other by the row's flag; a missing text becomes an
// empty tip.
const char* TipText(const MenuButtonRow& kRow) {
    const char* pcText = kRow.m_bTextData2 ? TextData2::GetText(kRow.m_uiTooltip)
                                            : TextData::GetText(kRow.m_uiTooltip);
    return pcText ? pcText : "";
}

void ShowButton(RkWin* pkButton, bool bShow) {
    if (pkButton) {
        pkButton->Show(bShow);
    }
}

} // namespace

MainMenuWin* MainMenuWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<MainMenuWin>(pkOwner);
}

bool MainMenuWin::Create(IDirectMessenger* pkOwner) {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kMenuTexture);
    NiNodePtr spMenu;
    NiNodePtr spMenu01;
    if (!pkTexture || !LoadLayout("Game\\Menu.nif", spMenu) || !LoadLayout("Game\\Menu01.nif", spMenu01)) {
        return false;
    }
    NiSourceTexture* pkTexture01 = GetInterfaceTexture(kMenu01Texture);
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spMenu, "SystemNor", x, y, w, h)) {
        return false;
    }
    // x and y are reused by the next lookup, so the System button's y is copied out first.
    const std::int32_t iSystemY = y;
    // This node is optional here: without it m_iPanel2LayoutX keeps its earlier value and creation
    // goes on.
    if (GetLayoutNodeRect(spMenu, "PanelBtn02Nor", x, y, w, h)) {
        m_iPanel2LayoutX = x;
    }
    if (!CreateEmpty(0, 0, nullptr, pkOwner, "MainMenuWin", 0)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetParent(this);
    for (int i = 0; i < kButtonCount; ++i) {
        const MenuButtonRow& kRow = kButtons[i];
        kBuilder.SetLayout(kRow.m_bSecondLayout ? spMenu01 : spMenu);
        // The loop index becomes the command id that OnCommand receives.
        RkWinBut* pkButton = kBuilder.CreateBut(i, kRow.m_pcNormal, kRow.m_pcOver, nullptr, nullptr,
                                                kRow.m_bSecondLayout ? pkTexture01 : pkTexture);
        // A null is stored too, so later slots keep their index; code that reads the array has to
        // test each entry.
        m_apButtons[static_cast<std::size_t>(i)] = pkButton;
        if (!pkButton) {
            continue;
        }
        pkButton->SetTooltipWin(GetSharedTooltipWin());
        pkButton->SetTooltipText(TipText(kRow));
        // Taken before any folding moves the button, as these are the positions StepFold returns
        // to.
        pkButton->GetPos(m_aiHome[static_cast<std::size_t>(i)][0], m_aiHome[static_cast<std::size_t>(i)][1]);
    }
    // The row starts unfolded, where the first panel button does the folding and the second stays
    // hidden.
    ShowButton(m_apButtons[BTN_PANEL2], false);
    kBuilder.SetLayout(spMenu);
    m_pkNewItemMark = kBuilder.CreateSpr("NewItem", pkTexture);
    if (m_pkNewItemMark) {
        m_pkNewItemMark->Enable(false);
        m_pkNewItemMark->Show(false);
    }
    // On a 1024 x 768 screen with the System node at y = -40 the window stands at (980, 725): 1024
    // - 44 and 768 - 40 - 3.
    SetPos(static_cast<std::int32_t>(ms_uiScreenWidth) - kRightMargin,
           static_cast<std::int32_t>(ms_uiScreenHeight) + iSystemY - kBottomLift);
    SetMovable(false);
    return true;
}

void MainMenuWin::GetHomePos(int i, std::int32_t& x, std::int32_t& y) const {
    if (i < 0 || i >= kButtonCount) {
        x = y = 0;
        return;
    }
    x = m_aiHome[static_cast<std::size_t>(i)][0];
    y = m_aiHome[static_cast<std::size_t>(i)][1];
}

// Ids below kMenuButtonCount end here even when the owner is not an RkFrameWork; the click is then
// dropped. The message is queued, so its handling does not run inside this call.
void MainMenuWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId >= 0 && iId < kMenuButtonCount) {
        if (auto* pkFrame = dynamic_cast<RkFrameWork*>(m_pkOwnerFrameWork)) {
            pkFrame->QueueMessage(kButtonMessages[static_cast<std::size_t>(iId)], 0, 0);
        }
        return;
    }
    // Both panel buttons take the same step. One of them is visible in each fold state: the first
    // in states 0 and 1, the second in state 2.
    if (iId == BTN_PANEL1 || iId == BTN_PANEL2) {
        StepFold();
    }
}

// The states go 0, 1, 2 and back to 0: the whole row, the row without MiniHouse and Quest, then
// System with the second panel button alone.
void MainMenuWin::StepFold() {
    m_iFoldState = (m_iFoldState + 1) % 3;
    auto button = [this](int i) { return m_apButtons[static_cast<std::size_t>(i)]; };
    auto home = [this](int i) { return m_aiHome[static_cast<std::size_t>(i)]; };
    switch (m_iFoldState) {
    case 0:
        // Resets every position, since both other states move buttons, and shows all of them
        // before the second panel button is hidden again.
        for (int i = 0; i < kButtonCount; ++i) {
            if (RkWin* pkButton = button(i)) {
                pkButton->SetPos(home(i)[0], home(i)[1]);
                pkButton->Show(true);
            }
        }
        ShowButton(button(BTN_PANEL2), false);
        return;
    case 1: {
        // The gaps of the two hidden buttons close towards the System button.
        const std::int32_t iStep = home(BTN_MINIHOUSE)[0] - home(BTN_ACTION)[0];
        // A missing Quest button leaves no gap to close, so its width counts as 0.
        const std::int32_t iQuestWidth = button(BTN_QUEST) ? button(BTN_QUEST)->GetWidth() : 0;
        ShowButton(button(BTN_SYSTEM), true);
        ShowButton(button(BTN_MINIHOUSE), false);
        ShowButton(button(BTN_QUEST), false);
        for (int i = BTN_ACTION; i < kButtonCount; ++i) {
            RkWin* pkButton = button(i);
            if (i == BTN_QUEST || !pkButton) {
                continue;
            }
            // Buttons before Quest close one gap, those after it two. With MiniHouse at 200,
            // Action at 160 and a Quest width of 36, Action moves by 40 to 200 and the buttons
            // past Quest move by 76.
            const std::int32_t dx = iStep + (i > BTN_QUEST ? iQuestWidth : 0);
            pkButton->SetPos(home(i)[0] + dx, home(i)[1]);
            pkButton->Show(i != BTN_PANEL2);
        }
        return;
    }
    default:
        ShowButton(button(BTN_SYSTEM), true);
        // Hides a whole range, which works because the ids from MiniHouse to the first panel
        // button are consecutive.
        for (int i = BTN_MINIHOUSE; i <= BTN_PANEL1; ++i) {
            ShowButton(button(i), false);
        }
        if (RkWin* pkPanel2 = button(BTN_PANEL2)) {
            // The panel button's x is MiniHouse's home x less the node's layout x: 50 and 20 give
            // 30. Its y is kept, and a missing MiniHouse counts as 0.
            const std::int32_t iLeft = button(BTN_MINIHOUSE) ? home(BTN_MINIHOUSE)[0] : 0;
            pkPanel2->SetPos(iLeft - m_iPanel2LayoutX, pkPanel2->GetY());
            pkPanel2->Show(true);
        }
        return;
    }
}

void MainMenuWin::SetButtonTooltip(int iButton, const char* pcText) {
    if (RkWin* pkButton = GetButton(iButton)) {
        pkButton->SetTooltipText(pcText);
    }
}

// Dims the whole row when switched on and restores full alpha when switched off. The index is not
// checked here; Update tests it before using it.
void MainMenuWin::Highlight(bool bOn, int iButton) {
    m_bHighlight = bOn;
    m_iHighlightButton = iButton;
    m_bBlinkRising = false;
    for (RkWinBut* pkButton : m_apButtons) {
        if (pkButton) {
            pkButton->SetAlpha(bOn ? kDimmedAlpha : 1.0f);
        }
    }
}

void MainMenuWin::ShowNewItemMark(bool bOn) {
    if (m_pkNewItemMark) {
        m_pkNewItemMark->Show(bOn);
    }
}

// Tests one box around all visible buttons, so a gap between two of them counts as inside: with
// buttons over 10 to 40 and 60 to 90, x = 50 hits. The right and bottom edges are excluded, and
// with no visible button the answer is false. The sums are 64-bit so that an edge cannot overflow.
bool MainMenuWin::IsInside(std::int32_t iScreenX, std::int32_t iScreenY) const {
    bool bAny = false;
    std::int64_t iLeft = 0, iTop = 0, iRight = 0, iBottom = 0;
    for (const RkWinBut* pkButton : m_apButtons) {
        if (!pkButton || !pkButton->IsShown()) {
            continue;
        }
        std::int32_t x = 0, y = 0;
        pkButton->GetScreenPos(x, y);
        const std::int64_t iRightEdge = std::int64_t{x} + pkButton->GetWidth();
        const std::int64_t iBottomEdge = std::int64_t{y} + pkButton->GetHeight();
        iLeft = bAny ? std::min<std::int64_t>(iLeft, x) : x;
        iTop = bAny ? std::min<std::int64_t>(iTop, y) : y;
        iRight = bAny ? std::max(iRight, iRightEdge) : iRightEdge;
        iBottom = bAny ? std::max(iBottom, iBottomEdge) : iBottomEdge;
        bAny = true;
    }
    return bAny && iScreenX >= iLeft && iScreenX < iRight && iScreenY >= iTop && iScreenY < iBottom;
}

void MainMenuWin::ProcessInput(bool& bTook) {
    if (!IsActive()) {
        return;
    }
    // Raised exactly while the base class handles input; as a counter rather than a flag it stays
    // right when calls nest.
    ++m_iNestedInput;
    RkWinFrame::ProcessInput(bTook);
    --m_iNestedInput;
}

void MainMenuWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // The window step gets the clock; the blink moves by the time since the last frame.
    const float fStep = m_bClockStarted ? std::clamp(fTime - m_fLastTime, 0.0f, 1.0f) : 0.0f;
    // The clock is kept even without a highlight, so a blink that starts later does not begin with
    // a large step. The first frame steps by 0, and a clock that runs backwards is clamped to 0 as
    // well.
    m_fLastTime = fTime;
    m_bClockStarted = true;
    if (!m_bHighlight) {
        return;
    }
    if (m_iHighlightButton < 0 || m_iHighlightButton >= kButtonCount) {
        m_bHighlight = false;
        return;
    }
    RkWinBut* pkButton = m_apButtons[static_cast<std::size_t>(m_iHighlightButton)];
    if (!pkButton) {
        return;
    }
    // Down to half, then up to full, and so on, by the frame's time.
    float fAlpha = pkButton->GetAlpha() + (m_bBlinkRising ? fStep : -fStep);
    // Alpha is pinned to the limit before the direction turns. With a low limit of 0.5, an alpha
    // of 0.52 and a step of 0.05 would give 0.47; it becomes 0.5 and rises to 0.55 on the next
    // such frame.
    if (fAlpha <= kBlinkLowAlpha) {
        fAlpha = kBlinkLowAlpha;
        m_bBlinkRising = true;
    } else if (fAlpha >= 1.0f) {
        fAlpha = 1.0f;
        m_bBlinkRising = false;
    }
    // The button's own alpha is the blink's only stored level and is read back next frame, so
    // another writer would shift the blink.
    pkButton->SetAlpha(fAlpha);
}

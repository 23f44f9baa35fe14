/*
 * Dims the screen and shows a countdown panel with a cancel button while an exit is pending.
 * OpenFor and CloseAll find the overlay through the game framework and run Begin or End, which
 * open or close it in the window manager and switch the status window's blinking off or on. The
 * remaining time is not stored here: the panel asks the framework for it on each update.
 * Cancelling is handed to the framework as well, so the panel never closes the overlay itself.
 */
#include "windows/character/WaitingForLogoutWin.h"

#include "app/GameFrameClock.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/geometry/NiScreenElementsData.h"
#include "game/GameFrameWork.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkFont.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/StatusWin.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr std::uint32_t kLogoutThemeTexture = 19;
constexpr int kLogoutFont = 0;
constexpr int kLogoutAlignCentre = 5;
constexpr float kLogoutPanelX = 0.5f;
constexpr float kLogoutPanelY = 0.2f;
// Alpha of the black rectangle: 0 would be fully transparent, 1 solid black.
constexpr float kLogoutDim = 0.5f;

// A missing text becomes an empty string, so the result can go straight into SetText or the
// formatter.
const char* LogoutText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

// The status window's indicators blink unless an exit is counting down.
void LogoutSetStatusBlink(GameFrameWork* pkGame, bool bOn) {
    // A null game, an empty slot and a window of another type all end in a null pointer here, and
    // the call then does nothing.
    if (auto* pkStatus = pkGame ? dynamic_cast<StatusWin*>(pkGame->GetWin(GameWinSlot::StatusWin)) : nullptr) {
        pkStatus->SetBlinkEnabled(bOn);
    }
}

// Null without a game or without this overlay in its slot; OpenFor and CloseAll then do nothing.
WaitingForLogoutWin* LogoutFindOverlay() {
    GameFrameWork* pkGame = GameFrameWork::Find();
    return pkGame ? dynamic_cast<WaitingForLogoutWin*>(pkGame->GetWin(GameWinSlot::WaitingForLogoutWin)) : nullptr;
}

} // namespace

// ---- the panel ---------------------------------------------------------------------------

LogoutAfterMinutesWin* LogoutAfterMinutesWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<LogoutAfterMinutesWin>(pkOwner);
}

// The layout and its Panel01 are required. The theme, the button and the count line are not: if
// one cannot be made the panel is still created, and later code tests the count pointer before
// using it.
bool LogoutAfterMinutesWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadCachedLayout(kLayoutFile, spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0;
    // The position of Panel01 becomes the builder's origin below, so the other layout parts are
    // placed relative to the frame.
    if (!CreateSprDataFromLayout(spLayout, "Panel01", fx, fy)) {
        return false;
    }
    if (!CreateFrameFromLayout(spLayout, "Panel01", pkOwner, "LogoutAfterMinutesWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    if (RkWinSpr* pkTheme = kBuilder.CreateSpr("Theme", GetInterfaceTexture(kLogoutThemeTexture))) {
        pkTheme->Enable(false);
    }
    m_pkCancel = kBuilder.CreateBut(CMD_CANCEL, "BtnNor01", "BtnClick01", "BtnOver01", nullptr, nullptr);
    if (m_pkCancel) {
        // The label is a child of the button and covers its area, 2 pixels lower. The lower limit
        // of 1 keeps the text size above zero if the button has no width or height.
        RkWinText* pkLabel = RkWinText::New(0, 2, std::max<std::uint32_t>(m_pkCancel->GetWidth(), 1),
                                            std::max<std::uint32_t>(m_pkCancel->GetHeight(), 1),
                                            GetFontByIndex(kLogoutFont), m_pkCancel, nullptr, 0);
        if (pkLabel) {
            pkLabel->SetAlign(kLogoutAlignCentre);
            pkLabel->SetText(LogoutText(kCancelText));
            pkLabel->Enable(false);
        }
    }
    RkFont* pkFont = GetFontByIndex(kLogoutFont);
    // Without a font the line is 16 pixels high, and a nominal height below 1 is raised to 1.
    const int iLine = pkFont ? std::max(pkFont->GetNominalHeight(), 1) : 16;
    m_pkCount = RkWinText::New(0, kCountY, std::max<std::uint32_t>(GetWidth(), 1), static_cast<std::uint32_t>(iLine),
                               pkFont, this, nullptr, 0);
    if (m_pkCount) {
        m_pkCount->SetAlign(kLogoutAlignCentre);
        m_pkCount->Enable(false);
    }
    return true;
}

// Rounds up, so 0 appears only when the time is over: 9.2 gives 10, 0.3 gives 1. The negated
// comparison also sends NaN to 0, which a plain test for <= 0 would let through to the integer
// cast.
std::int32_t LogoutAfterMinutesWin::ShownSeconds(float fSecondsLeft) {
    if (!(fSecondsLeft > 0.0f)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::ceil(fSecondsLeft));
}

const char* LogoutAfterMinutesWin::GetCountText() const {
    return m_pkCount && m_pkCount->GetText() ? m_pkCount->GetText() : "";
}

// The time is passed on to the framework, which works out the rest, so the panel needs no start
// time of its own. Without a game or a count line the text is left as it was.
void LogoutAfterMinutesWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    if (!pkGame || !m_pkCount) {
        return;
    }
    const std::int32_t iLeft = ShownSeconds(pkGame->GetLogoutSecondsLeft(fTime));
    m_pkCount->SetText(FormatChecked(LogoutText(kCountText), {FormatArg(static_cast<std::int64_t>(iLeft))}).c_str());
}

void LogoutAfterMinutesWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId != CMD_CANCEL) {
        return;
    }
    // The framework tells the zone server (4/114) and closes the overlay.
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
        pkGame->CancelLogoutWait();
    }
}

// ---- the overlay -------------------------------------------------------------------------

WaitingForLogoutWin* WaitingForLogoutWin::New(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                              IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<WaitingForLogoutWin>(
        [&](WaitingForLogoutWin& kWin) { return kWin.Create(uiWidth, uiHeight, pkOwner); });
}

// Only a failure of the base window fails the creation; without a panel the overlay still exists
// and just dims the screen.
bool WaitingForLogoutWin::Create(std::uint32_t uiWidth, std::uint32_t uiHeight, IDirectMessenger* pkOwner) {
    if (!RkWin::Create(0, 0, uiWidth, uiHeight, nullptr, nullptr, 0)) {
        return false;
    }
    NiScreenElementsDataPtr spData = new NiScreenElementsData(false, true, 0, 1, 1, 4, 1, 2, 1);
    const int iHandle = spData->InsertPolygon(4);
    // One rectangle covers the whole window, in the size given at creation.
    spData->SetRectangle(iHandle, 0.0f, 0.0f, static_cast<float>(uiWidth), static_cast<float>(uiHeight));
    spData->SetColors(iHandle, NiColorA(0.0f, 0.0f, 0.0f, kLogoutDim));
    spData->UpdateBound();
    m_spOverlay = new NiScreenElements(spData);
    auto* pkVertexColor = new NiVertexColorProperty;
    // Colour comes from the vertices as emissive light alone, so scene lights do not change the
    // rectangle's black.
    pkVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    m_spOverlay->AddProperty(pkVertexColor);
    // Without blending the vertex alpha would have no effect and the rectangle would hide the
    // scene.
    m_spOverlay->AddProperty(NewBlendingAlphaProperty());
    AttachChild(m_spOverlay);
    // Has to follow the attaching, as it passes the new properties down to the geometry that draws
    // with them.
    UpdateProperties();
    m_pkPanel = LogoutAfterMinutesWin::New(pkOwner);
    if (m_pkPanel) {
        m_pkPanel->SetMovable(false);
        AttachChildWin(m_pkPanel);
        m_pkPanel->Show(true);
    }
    m_pkOwner = pkOwner;
    SetParentTarget(pkOwner);
    Enable(true);
    // The qualified call runs the scene graph's own update, which computes world positions and
    // bounds for the children just attached.
    NiAVObject::Update(0.0f, false);
    return true;
}

GameFrameWork* WaitingForLogoutWin::GetGame() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwner);
}

void WaitingForLogoutWin::OnOpen() {
    RkWin::OnOpen();
    if (m_pkPanel) {
        m_pkPanel->AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, kLogoutPanelX,
                                       kLogoutPanelY);
        // Refreshes the count at once, so the panel does not open with the number left from an
        // earlier exit.
        m_pkPanel->Update(g_fAppTime);
    }
    m_bOpen = true;
}

void WaitingForLogoutWin::OnClose() {
    RkWin::OnClose();
    m_bOpen = false;
}

// Without a window manager nothing changes, neither the mode nor the blinking. The mode is set
// before the overlay opens.
void WaitingForLogoutWin::Begin(std::int32_t iMode) {
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (!pkManager) {
        return;
    }
    SetMode(iMode);
    // Blinking is switched here and in End, not in OnOpen and OnClose, so the close and reopen
    // below does not turn it back on.
    LogoutSetStatusBlink(GetGame(), false);
    // A new exit counts from the start again.
    if (pkManager->IsOpen(this)) {
        pkManager->Close(this);
    }
    pkManager->OpenNormal(this);
}

// Blinking is restored even if the overlay is not open or there is no window manager; only the
// closing depends on them.
void WaitingForLogoutWin::End() {
    LogoutSetStatusBlink(GetGame(), true);
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && pkManager->IsOpen(this)) {
        pkManager->Close(this);
    }
}

void WaitingForLogoutWin::OpenFor(std::int32_t iMode) {
    if (WaitingForLogoutWin* pkOverlay = LogoutFindOverlay()) {
        pkOverlay->Begin(iMode);
    }
}

void WaitingForLogoutWin::CloseAll() {
    if (WaitingForLogoutWin* pkOverlay = LogoutFindOverlay()) {
        pkOverlay->End();
    }
}

/*
 * Builds a small stack of gauges from a layout and keeps it over a character's head. Each Update
 * picks the source of the values (the vehicle, the account data or the target), fills the gauges,
 * applies the display options and then places the window on the screen. The own-character flag
 * chooses between the two modes and is set before Create. Several steps call Show, and the last
 * call decides what is drawn, so their order matters.
 */
#include "windows/character/MainCharHPBarWin.h"

#include "actors/MainChar.h"
#include "actors/Mover.h"
#include "app/BarOptions.h"
#include "data/AccountCharData.h"
#include "engine/core/NiSceneHelpers.h"
#include "game/GameFrameWork.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBar.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinSpr.h"
#include "ui/UIUtil.h"
#include "windows/character/HudGauge.h"

namespace {

constexpr std::uint32_t kHeadBarTexture = 4;
constexpr float kHeadBarGroundAlpha = 0.5f;

} // namespace

MainCharHPBarWin* MainCharHPBarWin::New(bool bOwnChar) {
    return NewRegisteredWindow<MainCharHPBarWin>([&](MainCharHPBarWin& kWin) {
        kWin.m_ucOwnChar = bOwnChar ? 1 : 0;
        return kWin.Create();
    });
}

bool MainCharHPBarWin::Create() {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kHeadBarTexture);
    NiNodePtr spLayout;
    // The texture is only tested for presence here; the pieces below are created without naming
    // it.
    if (!CreateEmpty(0, 0, nullptr, nullptr, "MainCharHPBarWin", 0) || !pkTexture ||
        !LoadLayout(kLayoutFile, spLayout)) {
        return false;
    }
    // A provisional size; the real one is taken from the HP fill at the end.
    SetWidth(1);
    SetHeight(1);
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // Every piece is placed by hand: the origin sits on each node in turn.
    auto place = [&](RkWin* pkWin, std::int32_t y) {
        if (pkWin) {
            pkWin->SetPos(0, y);
            pkWin->Enable(false);
        }
    };
    m_pkHPGround = kBuilder.CreateSpr("HPground01", nullptr);
    m_pkHP = kBuilder.CreateBar("Fill_HP", nullptr);
    // The HP fill is the one piece that must exist, because its size sets the second row and the
    // window. The others may be null and are skipped below.
    if (!m_pkHP) {
        return false;
    }
    const std::int32_t h = m_pkHP->GetHeight();
    place(m_pkHPGround, 0);
    place(m_pkHP, 0);
    m_pkSPGround = kBuilder.CreateSpr("SPground01", nullptr);
    m_pkSP = kBuilder.CreateBar("Fill_SP", nullptr);
    m_pkLPGround = kBuilder.CreateSpr("LPground01", nullptr);
    m_pkLP = kBuilder.CreateBar("Fill_LP", nullptr);
    // SP and LP share one row directly under HP, so they overlap and ShowByOptions shows one of
    // them at most. With an HP fill 6 pixels high they stand at y = 6.
    for (RkWin* pkWin : {static_cast<RkWin*>(m_pkSPGround), static_cast<RkWin*>(m_pkSP),
                         static_cast<RkWin*>(m_pkLPGround), static_cast<RkWin*>(m_pkLP)}) {
        place(pkWin, h);
    }
    for (RkWinSpr* pkGround : {m_pkHPGround, m_pkSPGround, m_pkLPGround}) {
        if (pkGround) {
            pkGround->SetAlpha(kHeadBarGroundAlpha);
        }
    }
    for (RkWinBar* pkBar : {m_pkHP, m_pkSP, m_pkLP}) {
        if (pkBar) {
            pkBar->SetDirection(RkWinBar::KEEP_LEFT);
        }
    }
    SetWidth(static_cast<std::uint32_t>(m_pkHP->GetWidth()));
    // The height covers the HP row alone; the second row hangs below the window's rectangle.
    // PlaceOverHead relies on this height, so the HP row ends at the head point and the second row
    // starts there.
    SetHeight(static_cast<std::uint32_t>(h));
    Enable(false);
    SetMovable(false);
    return true;
}

// One option rules the HP pair, the other the second row. Each background follows its gauge, so no
// empty background is left behind.
void MainCharHPBarWin::ShowByOptions() {
    ShowWin(m_pkHP, ShowHPBarOption != 0);
    ShowWin(m_pkHPGround, ShowHPBarOption != 0);
    const bool bLP = g_pkMainChar && IsLPJobClass(g_pkMainChar->GetClassId());
    const bool bSP = ShowSPBarOption != 0;
    ShowWin(m_pkLP, bSP && bLP);
    ShowWin(m_pkLPGround, bSP && bLP);
    ShowWin(m_pkSP, bSP && !bLP);
    ShowWin(m_pkSPGround, bSP && !bLP);
}

void MainCharHPBarWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    MainChar* pkMain = g_pkMainChar;
    if (!pkMain) {
        Show(false);
        return;
    }
    if (m_ucOwnChar != 0) {
        Char* pkVehicle = pkMain->GetVehicle();
        const auto uiSeat = static_cast<std::uint32_t>(pkMain->GetSeat());
        // The cast is valid only after IsMover; a vehicle of another kind skips the seat test.
        auto* pkMover = pkVehicle && pkVehicle->IsMover() ? static_cast<Mover*>(pkVehicle) : nullptr;
        // Seat 0 is the driver and is never hidden here. A passenger in an active seat passes this
        // test and gets the character's own values below.
        if (pkMover && uiSeat != 0 && !pkMover->IsSlotActive(uiSeat, false)) {
            // A passenger in a seat that is not in use sees no bar.
            for (RkWin* pkWin : {static_cast<RkWin*>(m_pkHP), static_cast<RkWin*>(m_pkHPGround),
                                 static_cast<RkWin*>(m_pkSP), static_cast<RkWin*>(m_pkSPGround),
                                 static_cast<RkWin*>(m_pkLP), static_cast<RkWin*>(m_pkLPGround)}) {
                ShowWin(pkWin, false);
            }
            Show(false);
            return;
        }
        Show(true);
        if (pkVehicle && uiSeat == 0) {
            // The driver sees the vehicle's values.
            SetGauge(m_pkHP, static_cast<float>(pkVehicle->GetMaxHP()), static_cast<float>(pkVehicle->GetHP()));
            // Status value 2 is passed as the maximum and 1 as the current value, as for the
            // target further down.
            SetGauge(m_pkSP, static_cast<float>(pkVehicle->GetStatusValue(2)),
                     static_cast<float>(pkVehicle->GetStatusValue(1)));
        } else {
            const AccountCharData& kData = AccountCharData::Instance();
            SetGauge(m_pkHP, static_cast<float>(kData.GetMaxHP()), static_cast<float>(kData.GetHP()));
            SetGauge(m_pkSP, static_cast<float>(kData.GetMaxSP()), static_cast<float>(kData.GetSP()));
            SetGauge(m_pkLP, static_cast<float>(kData.GetMaxLP()), static_cast<float>(kData.GetLP()));
        }
    } else {
        Char* pkTarget = pkMain->GetTargetChar();
        // Targeting oneself counts as having no target, since the other instance already follows
        // the main character.
        if (!pkTarget || pkTarget == pkMain) {
            Show(false);
            return;
        }
        // A first decision by the switch alone; PlaceOverHead narrows it by health and kind.
        Show(m_ucTargetBarShown != 0);
        SetGauge(m_pkHP, static_cast<float>(pkTarget->GetMaxHP()), static_cast<float>(pkTarget->GetHP()));
        SetGauge(m_pkSP, static_cast<float>(pkTarget->GetStatusValue(2)),
                 static_cast<float>(pkTarget->GetStatusValue(1)));
    }
    // Runs after the early returns, and so brings back the pieces that the passenger branch hid
    // once that state has passed.
    ShowByOptions();
    // Placed last, so that its visibility decision is the one drawn.
    PlaceOverHead();
}

void MainCharHPBarWin::PlaceOverHead() {
    MainChar* pkMain = g_pkMainChar;
    // Without a main character this yields null in both modes, which the next test catches.
    Char* pkChar = pkMain && m_ucOwnChar == 0 ? pkMain->GetTargetChar() : pkMain;
    if (!pkChar || (m_ucOwnChar == 0 && pkChar == pkMain)) {
        return;
    }
    GameFrameWork* pkGame = GameFrameWork::Find();
    NiPoint3 kPoint = pkChar->GetNameBoardPosition();
    // The raise is added in world space before the projection, so under a perspective camera the
    // gap on the screen shrinks with distance.
    kPoint.z += kHeadRaise;
    NiPoint3 kScreen;
    if (!pkGame || !ProjectToScreen(pkGame->GetCamera(), static_cast<float>(ms_uiScreenWidth),
                                    static_cast<float>(ms_uiScreenHeight), kPoint, kScreen)) {
        Show(false);
        return;
    }
    if (m_ucOwnChar != 0) {
        Show(true);
    } else {
        Show(m_ucTargetBarShown != 0 && pkChar->GetHP() > 0 && pkChar->IsMob() && !pkChar->IsNpc());
    }
    // The window is centred on the point and its bottom edge rests on it: for a 60 x 6 window the
    // point (400, 300) gives the corner (370, 294). Adding 0.5 before the cast rounds to the
    // nearest pixel.
    const float x = kScreen.x - static_cast<float>(GetWidth() / 2);
    const float y = kScreen.y - static_cast<float>(GetHeight());
    SetPos(static_cast<std::int32_t>(x + 0.5f), static_cast<std::int32_t>(y + 0.5f));
}

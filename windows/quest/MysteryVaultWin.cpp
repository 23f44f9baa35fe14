/*
 * Builds a small fixed badge from two layouts and shows how many levels the player still lacks, as
 * a tens and a units digit sprite. SetLevelCountdown keeps the target and picks the digit frames;
 * when level and target are equal it hides the digits, shows a large message and arms m_bReached.
 * The next Update that finds the account's level equal to the target plays the sound and the
 * effect and clears the flag. OnCommand compares that same target with the account's level to
 * decide whether the inventory opens.
 */
#include "windows/quest/MysteryVaultWin.h"

#include "data/AccountCharData.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "effects/SpriteEffect.h"
#include "game/GameFrameWork.h"
#include "game/GameLookups.h"
#include "game/GuildWinViews.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinSpr.h"
#include "ui/UIUtil.h"

#include <cstdio>

namespace {

constexpr std::uint32_t kVaultTexture = 4;
constexpr float kVaultPlaceX = 0.953f;
constexpr float kVaultPlaceY = 0.66f;
constexpr float kVaultInformSeconds = 5.0f;

// A digit sprite at (x, y): the first frame's node, then the further frames (not taking
// input).
RkWinSpr* VaultDigits(NiNode* pkLayout, std::int32_t x, std::int32_t y, const char* pcFirst, int iFirstFrame,
                      int iStep, RkWin* pkParent) {
    std::int32_t lx = 0, ly = 0;
    RkSprDataPtr spData = CreateSprDataFromLayout(pkLayout, pcFirst, lx, ly);
    if (!spData) {
        return nullptr;
    }
    // The units start at Num00 with step 1 and add Num01 to Num09: ten frames whose index is the
    // digit. The tens start at Num10 with step 10 and add Num20 to Num90: nine frames whose index
    // is the tens digit minus one. One missing node fails the sprite, and with it Create.
    for (int i = 1; i <= 8 + (iStep == 1 ? 1 : 0); ++i) {
        char acNode[16];
        std::snprintf(acNode, sizeof(acNode), "Num%02d", iFirstFrame + i * iStep);
        if (!spData->AddFrame(pkLayout, acNode)) {
            return nullptr;
        }
    }
    RkWinSpr* pkSprite = RkWinSpr::New(x, y, spData, pkParent, pcFirst, 0);
    if (pkSprite) {
        pkSprite->Enable(false);
    }
    return pkSprite;
}

} // namespace

// Defined here because the header only forward-declares SpriteEffect, and the unique_ptr needs the
// full type to delete it.
MysteryVaultWin::MysteryVaultWin() = default;
MysteryVaultWin::~MysteryVaultWin() = default;

MysteryVaultWin* MysteryVaultWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<MysteryVaultWin>(pkOwner);
}

// Null when the owner is not a GameFrameWork, so callers test the result.
GameFrameWork* MysteryVaultWin::Game() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

bool MysteryVaultWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    NiNodePtr spEffect;
    if (!LoadLayout("Game\\MysteryVault.nif", spLayout) || !LoadLayout("Game\\MysteryVaultEffect.nif", spEffect)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spLayout, "Plane01", fx, fy, w, h)) {
        return false;
    }
    // The digits' places are read before the frame takes the layout.
    std::int32_t ux = 0, uy = 0, tx = 0, ty = 0;
    if (!GetLayoutNodeRect(spLayout, "Num00", ux, uy, w, h) || !GetLayoutNodeRect(spLayout, "Num10", tx, ty, w, h) ||
        !CreateFrameFromLayout(spLayout, "Plane01", pkOwner, "MysteryVaultWin", GetInterfaceTexture(kVaultTexture))) {
        return false;
    }
    // The nodes' places are in layout coordinates; taking off the frame's corner makes them
    // relative to this window, the sprites' parent.
    m_pkUnits = VaultDigits(spLayout, ux - fx, uy - fy, "Num00", 0, 1, this);
    m_pkTens = VaultDigits(spLayout, tx - fx, ty - fy, "Num10", 10, 10, this);
    if (!m_pkUnits || !m_pkTens) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateBut(kButtonCommand, "Btn01_Nor", "Btn01_Click", "Btn01_Over", nullptr, nullptr);
    if ((m_pkPlane = kBuilder.CreateSpr("Plane02", nullptr)) != nullptr) {
        m_pkPlane->Enable(false);
    }
    m_upEffect = std::make_unique<SpriteEffect>(spEffect);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, kVaultPlaceX, kVaultPlaceY);
    SetMovable(false);
    return true;
}

bool MysteryVaultWin::IsEffectPlaying() const {
    return m_upEffect && m_upEffect->IsPlaying();
}

void MysteryVaultWin::SetLevelCountdown(std::int32_t iLevel, std::int32_t iTarget) {
    m_iTarget = iTarget;
    if (iLevel < iTarget) {
        const std::int32_t iMissing = iTarget - iLevel;
        // With 23 missing the tens frame is 23 / 10 - 1 = 1 (Num20) and the units frame is 3. With
        // 7 missing it is -1 and with 100 it is 9, both outside the nine frames, so the tens
        // sprite is hidden instead.
        const std::int32_t iTensFrame = iMissing / 10 - 1;
        if (m_pkTens) {
            const bool bTens = iTensFrame >= 0 && iTensFrame <= 8;
            if (bTens) {
                m_pkTens->SetFrame(static_cast<std::uint32_t>(iTensFrame));
            }
            m_pkTens->Show(bTens);
        }
        if (m_pkUnits) {
            m_pkUnits->SetFrame(static_cast<std::uint32_t>(iMissing % 10));
            m_pkUnits->Show(true);
        }
        if (m_pkPlane) {
            m_pkPlane->Show(true);
        }
        return;
    }
    // Only an exact match announces and arms the effect; a level already past the target just
    // hides the sprites.
    if (iLevel == iTarget) {
        if (GameFrameWork* pkGame = Game()) {
            if (ILargeInformView* pkInform = pkGame->GetView<ILargeInformView>(GameWinSlot::GTInformWin)) {
                const GameColor kColour = GetColorInfo(kReachedColourRow);
                const char* pcText = TextData2::GetText(kReachedText2);
                // The colour is packed red, green, blue, alpha from the highest byte down: 255,
                // 128, 0, 255 gives 0xFF8000FF.
                pkInform->ShowLargeInform(pcText ? pcText : "",
                                          static_cast<std::uint32_t>(kColour.r) << 24 |
                                              static_cast<std::uint32_t>(kColour.g) << 16 |
                                              static_cast<std::uint32_t>(kColour.b) << 8 | kColour.a,
                                          kVaultInformSeconds);
            }
        }
        m_bReached = true;
    }
    for (RkWinSpr* pkSprite : {m_pkTens, m_pkUnits, m_pkPlane}) {
        if (pkSprite) {
            pkSprite->Show(false);
        }
    }
}

void MysteryVaultWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // The level is read afresh from the account data, not taken from the SetLevelCountdown call,
    // so the flag stays armed until the two agree.
    if (m_bReached && AccountCharData::Instance().GetLevel() == m_iTarget) {
        if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
            pkSound->PlayInterfaceSound(kReachedSound);
        }
        if (m_upEffect) {
            m_upEffect->Play(this);
        }
        m_bReached = false;
    }
    if (m_upEffect && m_upEffect->IsPlaying()) {
        m_upEffect->Update(fTime);
    }
}

void MysteryVaultWin::OnCommand(std::int32_t iId, std::intptr_t) {
    GameFrameWork* pkGame = Game();
    if (iId != kButtonCommand || !pkGame) {
        return;
    }
    // The target is 0 until SetLevelCountdown has run, so that call must come before the button's
    // answer can depend on the level.
    if (AccountCharData::Instance().GetLevel() >= m_iTarget) {
        pkGame->OpenInventoryWin();
    }
    pkGame->CloseMysteryVaultWin();
    pkGame->SendMysteryVaultAnswer();
}

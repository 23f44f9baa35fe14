/*
 * Turns combat results into short-lived screen nodes and keeps them over their characters. Init
 * builds the screen layer and loads the templates; ShowCombatText then picks a word or a digit
 * set, and ShowNumber or ShowWord clones templates into a TextEff that AddText hangs under the
 * shared screen root. Each Update drops the texts that are over, places the rest and moves the
 * banner, and Render draws the whole layer. The texts hold a character handle, not a pointer, and
 * look the character up again every frame, so a character may vanish while its text is up.
 */
#include "effects/TextEffMgr.h"

#include "actors/Char.h"
#include "actors/CharacterManager.h"
#include "app/ResourcePaths.h"
#include "data/DataServices.h"
#include "effects/SoundMgr.h"
#include "engine/animation/NiAlphaController.h"
#include "engine/animation/NiTransformController.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiCullAndRender.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/core/NiVisibleArray.h"
#include "engine/core/NiZBufferProperty.h"
#include "engine/geometry/NiScreenElements.h"
#include "platform/Log.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinCamera.h"
#include "ui/RkWinCullingProcess.h"
#include "world/FieldScene.h"
#include "world/WdSceneSearch.h"

#include <cmath>
#include <cstdio>
#include <string>

TextEffMgr* TextEffMgr::ms_pkInstance = nullptr;
// Empty until SetChestEffectStarter is called. It is static, so it outlasts Shutdown and any one
// manager.
TextEffMgr::ChestEffectStarter TextEffMgr::ms_kChestEffectStarter;

namespace {

constexpr unsigned int kTextVisibleArraySize = 1024;
// Critical digits stand this much farther apart than their width.
constexpr std::uint32_t kCriticalSpacing = 10;
// The anchor of a text and of the banner above the character's name board.
constexpr float kTextRaise = 10.0f;
constexpr float kBannerRaise = 20.0f;
// The object names of the digits of each set ("%02d" takes the digit) and of the words.
constexpr const char* kDigitFormats[TextEffMgr::kDigitSets] = {"W20p%02d", "R20p%02d",
                                                               "Y20p%02d", "G20p%02d",
                                                               "S%02d",    "H%02d"};
// Indexed by TextEffMgr::Word, so the order here must match that enum.
constexpr const char* kWordNames[TextEffMgr::WORD_COUNT] = {"Miss", "Block", "Resist", "Immune"};
constexpr const char* kNumberFile = "Number.nif";
constexpr const char* kBannerFile = "CriticalEffect.nif";
constexpr const char* kNormalCtrlFile = "NormalHitCtrl.nif";
constexpr const char* kCriticalCtrlFile = "CriticalHitCtrl.nif";
constexpr const char* kChestEffect = "Critical_Chest";
// Blending on, source alpha over one minus source alpha.
constexpr std::uint16_t kTextAlphaFlags = 0x00ED;

// Without a camera the default size stands. The results are floats because ProjectToScreen takes
// them so.
void TextScreenSize(const RkWinCamera* pkCamera, float& fWidth, float& fHeight) {
    std::uint32_t uiWidth = RkWinCamera::kDefaultWidth;
    std::uint32_t uiHeight = RkWinCamera::kDefaultHeight;
    if (pkCamera) {
        RkWinCamera::GetScreenSize(pkCamera->GetRenderer(), uiWidth, uiHeight);
    }
    fWidth = static_cast<float>(uiWidth);
    fHeight = static_cast<float>(uiHeight);
}

// A template from the first geometry at or below the named object: its quads as screen
// elements in pixels, with clones of its look.
bool TextMakeTemplate(NiNode& kScene, const char* pcName, TextEffMgr::Template& kOut) {
    NiAVObject* pkObject = kScene.GetObjectByName(pcName);
    NiAVObject* pkFound = nullptr;
    if (!pkObject || !FindFirstGeometry(pkObject, pkFound)) {
        return false;
    }
    // Only the size is kept from the measured rectangle; x and y are dropped. A failure from here
    // on returns before kOut is touched, so a template is either complete or as it was.
    auto* pkGeometry = NiDynamicCast<NiGeometry>(pkFound);
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    NiScreenElementsDataPtr spData =
        pkGeometry ? BuildScreenQuads(pkGeometry->GetModelData(), x, y, w, h) : nullptr;
    if (!spData || w <= 0 || h <= 0) {
        return false;
    }
    NiPointer<NiScreenElements> spShape = new NiScreenElements(spData);
    // The pieces' look: what blends, the picture, the material the fade drives, and how
    // vertex colours light it.
    for (int iType : {NiProperty::ALPHA, NiProperty::TEXTURING, NiProperty::MATERIAL,
                      NiProperty::VERTEX_COLOR}) {
        if (NiProperty* pkProperty = pkGeometry->GetProperty(iType)) {
            // The look is cloned so that the template has properties of its own, apart from the
            // loaded scene, which LoadNumberTemplates holds only while it runs.
            spShape->AddProperty(static_cast<NiProperty*>(pkProperty->Clone()));
        }
    }
    spShape->UpdateEffects();
    spShape->UpdateProperties();
    spShape->Update(0.0f);
    kOut.m_uiWidth = static_cast<std::uint32_t>(w);
    kOut.m_uiHeight = static_cast<std::uint32_t>(h);
    kOut.m_spShape = spShape;
    return true;
}

// The first controller of the type on the object itself.
NiTimeController* TextOwnController(NiObjectNET* pkObject, const NiRTTI* pkType) {
    // A null object gives an empty loop and a null result, so callers can pass a failed lookup
    // straight in.
    for (NiTimeController* pkController = pkObject ? pkObject->GetControllers() : nullptr;
         pkController; pkController = pkController->GetNext()) {
        if (IsKindOf(pkType, pkController)) {
            return pkController;
        }
    }
    return nullptr;
}

// The transform controller of the named object, and the alpha controller of the named
// object's material; null when missing.
NiTimeController* TextMoveController(NiNode& kScene, const char* pcName) {
    return TextOwnController(kScene.GetObjectByName(pcName), &NiTransformController::ms_RTTI);
}

// The fade sits on the material property and not on the object, so the search goes through the
// object's material first.
NiTimeController* TextAlphaController(NiNode& kScene, const char* pcName) {
    NiAVObject* pkObject = kScene.GetObjectByName(pcName);
    NiProperty* pkMaterial = pkObject ? pkObject->GetProperty(NiProperty::MATERIAL) : nullptr;
    return TextOwnController(pkMaterial, &NiAlphaController::ms_RTTI);
}

// Runs only once started, and from the time it is started.
NiTimeController* TextStartRelative(NiTimeController* pkController) {
    // Sets bit 0 and clears bit 3, keeping the other bits: 0x000C becomes 0x0005. Null passes
    // through, which lets LoadHitControllers wrap each lookup and test all six results at the end.
    if (pkController) {
        pkController->SetFlags(
            static_cast<std::uint16_t>((pkController->GetFlags() | 0x1u) & ~0x8u));
    }
    return pkController;
}

// A clone of the controller alone (not the rest of its chain), not yet on any target.
NiPointer<NiTimeController> TextCloneController(NiTimeController* pkController) {
    if (!pkController) {
        return nullptr;
    }
    NiPointer<NiTimeController> spClone = static_cast<NiTimeController*>(pkController->Clone());
    spClone->SetNext(nullptr);
    return spClone;
}

// Needed after a node is attached or its properties change, so that the geometry below takes up
// the properties and effects it inherits.
void TextRefresh(NiAVObject* pkObject) {
    pkObject->UpdateProperties();
    pkObject->UpdateEffects();
}

} // namespace

// ---- TextEff ------------------------------------------------------------------------------

TextEff::TextEff() : m_spRoot(new NiNode) {}

TextEff::~TextEff() = default;

// The end of the life still counts as alive: started at 10.0 with a life of 1.0, a text lives at
// 11.0 and is over at 11.1. A cleared m_bAlive ends it at once, whatever the time.
bool TextEff::IsAlive(float fTime) const {
    return m_bAlive && fTime - m_fStartTime <= m_fLife;
}

void TextEff::SetStartTime(float fTime) {
    m_fStartTime = fTime;
    m_fLastUpdateTime = fTime;
}

void TextEff::AppendPiece(NiAVObject* pkPiece, std::uint32_t uiWidth, std::uint32_t uiHeight) {
    Append(pkPiece, uiWidth, uiHeight, false);
}

void TextEff::AppendHiddenPiece(NiAVObject* pkPiece, std::uint32_t uiWidth,
                                std::uint32_t uiHeight) {
    Append(pkPiece, uiWidth, uiHeight, true);
}

void TextEff::Append(NiAVObject* pkPiece, std::uint32_t uiWidth, std::uint32_t uiHeight,
                     bool bHidden) {
    if (!pkPiece) {
        return;
    }
    // The offset is the width before this piece is added, so this must come before m_uiWidth
    // grows. Three pieces 20 wide land at 0, 20 and 40 and leave a width of 60, which Update
    // halves to centre the text.
    pkPiece->SetTranslate(NiPoint3(static_cast<float>(m_uiWidth), 0.0f, 0.0f));
    // The pieces stand on one line: the text is as tall as the tallest of them.
    if (m_uiHeight < uiHeight) {
        m_uiHeight = uiHeight;
    }
    m_uiWidth += uiWidth;
    if (bHidden) {
        // The cull flag doubles as the mark of a piece not yet started; Update looks for it to
        // decide which pieces to reveal.
        pkPiece->SetAppCulled(true);
    }
    m_spRoot->AttachChild(pkPiece);
    TextRefresh(pkPiece);
    if (!bHidden) {
        // Only the piece's own material is searched. That suits a word, whose piece is the cloned
        // shape itself and not a wrapper node.
        NiProperty* pkMaterial = pkPiece->GetProperty(NiProperty::MATERIAL);
        if (NiTimeController* pkAlpha = TextOwnController(pkMaterial, &NiAlphaController::ms_RTTI)) {
            pkAlpha->SetFrequency(1.0f);
        }
    }
    // Controllers run here only for a visible piece; a hidden one waits until Update starts them.
    pkPiece->Update(0.0f, !bHidden);
}

void TextEff::Update(float fTime, const NiCamera* pkSceneCamera,
                     const RkWinCamera* pkScreenCamera) {
    CharacterManager* pkChars = CharacterManager::GetInstance();
    Char* pkChar = pkChars ? pkChars->FindByHandle(m_usHandle) : nullptr;
    // This only marks the text. TextEffMgr::Update removes dead texts before it updates the live
    // ones, so the text leaves the list on the manager's next pass.
    if (!pkChar) {
        m_bAlive = false;
        return;
    }
    NiPoint3 kAnchor = pkChar->GetNameBoardPosition();
    kAnchor.z += kTextRaise;
    // Measured from the raised name board point, while FindNearChar measures from the node
    // position. Close to the limit a text can therefore be accepted there and cut here. Without a
    // camera the test is skipped.
    if (pkSceneCamera && (kAnchor - pkSceneCamera->GetTranslate()).Length() > TextEffMgr::kCutDistance) {
        m_bAlive = false;
        return;
    }
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    TextScreenSize(pkScreenCamera, fWidth, fHeight);
    NiPoint3 kScreen;
    if (!ProjectToScreen(pkSceneCamera, fWidth, fHeight, kAnchor, kScreen)) {
        // The text is hidden but stays alive, and its life goes on running. Pieces not yet
        // revealed stay unstarted until the point is back in view.
        m_spRoot->SetAppCulled(true);
        return;
    }
    // For a text 60 wide and 30 tall whose point falls on (400, 300), the root goes to (370, 270).
    // The halving is done on integers, so a width of 61 also moves it 30 to the left.
    m_spRoot->SetAppCulled(false);
    // Centred over the point, standing on it, at the scene's depth of the point.
    m_spRoot->SetTranslate(NiPoint3(kScreen.x - static_cast<float>(m_uiWidth / 2),
                                    kScreen.y - static_cast<float>(m_uiHeight), kScreen.z));
    // Every piece is due at the start: all appear together once the text is shown, each
    // running its own rise, size and fade from then.
    for (unsigned int i = 0; i < m_spRoot->GetArrayCount(); ++i) {
        NiAVObject* pkPiece = m_spRoot->GetAt(i);
        const float fDue = m_fStartTime;
        // Clearing the flag makes this happen once per piece; otherwise the animations would
        // restart every frame. They start from the text's start time and not from fTime, so a text
        // first seen late is already partway through its rise.
        if (pkPiece && fDue <= fTime && pkPiece->GetAppCulled()) {
            pkPiece->SetAppCulled(false);
            NiTimeController::StartAnimations(pkPiece, fDue);
        }
    }
    m_fLastUpdateTime = fTime;
    m_spRoot->Update(fTime, true);
}

// ---- TextEffMgr ---------------------------------------------------------------------------

TextEffMgr::TextEffMgr() {
    // The first manager registers itself and a second one leaves the pointer alone. The destructor
    // clears it only when it points to the manager being destroyed.
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
}

TextEffMgr::~TextEffMgr() {
    Shutdown();
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

// Starting with Shutdown lets this be called again, for instance after a failure. When loading
// fails, the layer and the templates already read stay in place until the next Shutdown, and only
// m_bInitialized tells the difference.
bool TextEffMgr::Init() {
    Shutdown();
    m_spScreenCamera = new RkWinCamera(NiRenderer::GetRenderer());
    m_spScreenCamera->FitToScreen();
    m_spScreenCamera->Update(0.0f, false);
    // A plain pointer into the camera's tree, valid only while m_spScreenCamera holds the camera.
    // Shutdown clears both together.
    m_pkScreenRoot = m_spScreenCamera->GetUIRoot();
    // Texts test the scene's depth (characters in front hide them) without writing it.
    if (auto* pkDepth = static_cast<NiZBufferProperty*>(
            m_pkScreenRoot->GetProperty(NiProperty::ZBUFFER))) {
        pkDepth->SetZBufferTest(true);
        pkDepth->SetZBufferWrite(false);
    }
    NiAlphaPropertyPtr spAlpha = new NiAlphaProperty();
    spAlpha->SetFlags(kTextAlphaFlags);
    m_pkScreenRoot->AddProperty(spAlpha);
    // The old material goes first so that the root carries just one. The white emittance gives
    // pieces without a material of their own full brightness with no light in this layer.
    m_pkScreenRoot->RemoveProperty(NiProperty::MATERIAL);
    NiMaterialPropertyPtr spMaterial = new NiMaterialProperty();
    spMaterial->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    m_pkScreenRoot->AddProperty(spMaterial);
    TextRefresh(m_pkScreenRoot);

    // The controllers are not tried when the number templates fail.
    m_bInitialized = LoadNumberTemplates() && LoadHitControllers();
    return m_bInitialized;
}

bool TextEffMgr::LoadNumberTemplates() {
    InitResourcePaths();
    const std::string kFolder(GetEffectResourcePath());
    NiNodePtr spScene;
    if (!LoadNifNode((kFolder + kNumberFile).c_str(), spScene) || !spScene) {
        platform::Log(platform::LogLevel::Warning, "combat texts: %s%s does not load",
                      kFolder.c_str(), kNumberFile);
        return false;
    }
    char acName[16];
    for (int iSet = 0; iSet < kDigitSets; ++iSet) {
        for (int iDigit = 0; iDigit < 10; ++iDigit) {
            // Set 2 with digit 7 gives the name "Y20p07" and fills entry 27, the same index
            // GetDigit computes. One missing digit fails the whole load, so after a successful
            // load ShowNumber can find every digit of every set.
            std::snprintf(acName, sizeof(acName), kDigitFormats[iSet], iDigit);
            if (!TextMakeTemplate(*spScene, acName, m_akDigits[iSet * 10 + iDigit])) {
                platform::Log(platform::LogLevel::Warning, "%s: no digit %s", kNumberFile, acName);
                return false;
            }
        }
    }
    for (int iWord = 0; iWord < WORD_COUNT; ++iWord) {
        if (!TextMakeTemplate(*spScene, kWordNames[iWord], m_akWords[iWord])) {
            platform::Log(platform::LogLevel::Warning, "%s: no word %s", kNumberFile,
                          kWordNames[iWord]);
            return false;
        }
    }
    // Without the banner, criticals still show their numbers, effect and sound.
    m_spBanner = LoadNifAsNode((kFolder + kBannerFile).c_str(), nullptr);
    return true;
}

// The two scenes are released on return. The six controllers taken from them are kept as masters:
// ShowNumber clones them for each digit and never puts the masters themselves on a piece.
bool TextEffMgr::LoadHitControllers() {
    InitResourcePaths();
    const std::string kFolder(GetResourcePath(ResourceFolder::Ctrl));
    NiNodePtr spNormal;
    NiNodePtr spCritical;
    if (!LoadNifNode((kFolder + kNormalCtrlFile).c_str(), spNormal) || !spNormal ||
        !LoadNifNode((kFolder + kCriticalCtrlFile).c_str(), spCritical) || !spCritical) {
        platform::Log(platform::LogLevel::Warning, "combat texts: the hit controllers in %s do not load",
                      kFolder.c_str());
        return false;
    }
    m_spNormalMove = TextStartRelative(TextMoveController(*spNormal, "Move"));
    m_spNormalAlpha = TextStartRelative(TextAlphaController(*spNormal, "Plane01"));
    m_spCriticalMove = TextStartRelative(TextMoveController(*spCritical, "Move"));
    m_spCriticalNoise = TextStartRelative(TextMoveController(*spCritical, "noise"));
    m_spCriticalSize = TextStartRelative(TextMoveController(*spCritical, "size"));
    m_spCriticalAlpha = TextStartRelative(TextAlphaController(*spCritical, "Plane01"));
    // Any missing controller fails the load, the noise included, although BuildPiece has no place
    // for it.
    if (!m_spNormalMove || !m_spNormalAlpha || !m_spCriticalMove || !m_spCriticalNoise ||
        !m_spCriticalSize || !m_spCriticalAlpha) {
        platform::Log(platform::LogLevel::Warning, "combat texts: a hit controller is missing");
        return false;
    }
    // This one length serves as the life of every number, critical ones too. ShowWord does not use
    // it, so words keep the default life of TextEff.
    m_fNormalHitLife = m_spNormalMove->GetEndKeyTime();
    return true;
}

// Runs from Init and from the destructor as well, so each step must also hold on a manager that
// has loaded nothing. The banner is taken off its parent before it is released, because the parent
// holds a reference of its own.
void TextEffMgr::Shutdown() {
    if (m_spBanner && m_spBanner->GetParent()) {
        m_spBanner->GetParent()->DetachChild(m_spBanner);
    }
    m_spBanner = nullptr;
    m_bBannerShowing = false;
    m_usBannerHandle = TextEff::kNoHandle;
    m_kBannerTimer.Clear();
    m_kBannerEffect.Attach(nullptr);
    m_akDigits.fill(Template{});
    m_akWords.fill(Template{});
    m_spNormalMove = nullptr;
    m_spNormalAlpha = nullptr;
    m_spCriticalMove = nullptr;
    m_spCriticalNoise = nullptr;
    m_spCriticalSize = nullptr;
    m_spCriticalAlpha = nullptr;
    m_kTexts.clear();
    m_pkScreenRoot = nullptr;
    m_spScreenCamera = nullptr;
    m_bInitialized = false;
}

Char* TextEffMgr::FindNearChar(std::uint16_t usHandle) const {
    CharacterManager* pkChars = CharacterManager::GetInstance();
    Char* pkChar = pkChars ? pkChars->FindByHandle(usHandle) : nullptr;
    const NiCamera* pkCamera = FieldScene::Instance().GetCamera();
    if (!pkChar || !pkChar->GetNodePosition()) {
        return nullptr;
    }
    // Without a scene camera the character counts as near. A distance of exactly kCutDistance
    // still passes.
    if (pkCamera &&
        (*pkChar->GetNodePosition() - pkCamera->GetTranslate()).Length() > kCutDistance) {
        return nullptr;
    }
    return pkChar;
}

// The kinds are tested in a fixed order, and the first that returns wins: with both block and miss
// set, only Block appears. The kind bits start at bit 20, clear of the amount. For example,
// 0x40000064 is a critical hit of 100.
void TextEffMgr::ShowCombatText(std::uint16_t usHandle, std::uint32_t uiFlags) {
    if (uiFlags & kFlagBlock) {
        ShowBlock(usHandle);
        return;
    }
    // Unlike the other words this one does not return, so a resisted hit can show its amount too:
    // 0x010000C8 puts up Resist and then the number 200.
    if (uiFlags & kFlagResist) {
        ShowResist(usHandle);
    }
    if (uiFlags & kFlagMiss) {
        ShowMiss(usHandle);
        return;
    }
    if (uiFlags & kFlagImmune) {
        ShowImmune(usHandle);
        return;
    }
    if (uiFlags & kFlagNoText) {
        return;
    }
    // Sixteen bits limit the amount shown to 65535.
    const std::uint32_t uiAmount = uiFlags & 0xFFFFu;
    CharacterManager* pkChars = CharacterManager::GetInstance();
    Char* pkChar = pkChars ? pkChars->FindByHandle(usHandle) : nullptr;
    if (!pkChar) {
        return;
    }
    // The digit set depends on who is hit. A monster gets set 0 for a critical, 3 for the
    // alternate kind and 1 otherwise; anyone else gets 2, 4 and 2. Healing uses set 5 for both.
    // Critical is tested before heal, and heal before the alternate set.
    const bool bMob = pkChar->IsMob();
    if (uiFlags & kFlagCritical) {
        if (bMob) {
            ShowNumber(usHandle, uiAmount, 0, true);
            ShowCriticalBanner(*pkChar, GetApplicationTime());
        } else {
            ShowNumber(usHandle, uiAmount, 2, true);
        }
    } else if (uiFlags & kFlagHeal) {
        ShowNumber(usHandle, uiAmount, 5, false);
    } else if (uiFlags & kFlagAltSet) {
        ShowNumber(usHandle, uiAmount, bMob ? 3 : 4, false);
    } else {
        ShowNumber(usHandle, uiAmount, bMob ? 1 : 2, false);
    }
}

// There is a single banner, so a new critical hit restarts it and moves it to the new character
// even while it is still up for another. When no banner was loaded, only the banner steps are
// skipped; the sound, the chest effect and the standing up still follow.
void TextEffMgr::ShowCriticalBanner(Char& kChar, float fNow) {
    if (m_spBanner) {
        m_kBannerEffect.Attach(m_spBanner);
        m_kBannerEffect.UpdateAll(fNow);
        m_kBannerTimer.m_fDuration = m_kBannerEffect.GetEndTime();
        m_kBannerTimer.Start(fNow, CountdownTimer::EXPIRED);
        // The banner may still hang under the root from an earlier critical hit, in which case it
        // is not attached again.
        if (m_pkScreenRoot && m_spBanner->GetParent() != m_pkScreenRoot) {
            m_pkScreenRoot->AttachChild(m_spBanner);
        }
        m_bBannerShowing = true;
        m_usBannerHandle = kChar.GetHandle();
    }
    if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
        pkSound->PlayInterfaceSound(kCriticalSound);
    }
    // The starter is tested before the call because calling an empty std::function throws.
    if (!ms_kChestEffectStarter || !ms_kChestEffectStarter(kChar, kChestEffect, fNow)) {
        platform::Log(platform::LogLevel::Debug,
                      "don't exist Critical Effect by /resmenu/critical_chest.nif");
    }
    if (kChar.HasAbState(kStandUpAbState)) {
        kChar.PlayStandUp();
    }
    if (m_spBanner) {
        TextRefresh(m_spBanner);
    }
}

// The outer node is there for Append, which writes the piece's place in the line on it. The move
// controller writes to the inner node, so the rise does not overwrite that offset. A null
// controller leaves its part still, and without a size controller the geometry hangs directly
// under the inner node.
NiNodePtr TextEffMgr::BuildPiece(NiTimeController* pkMove, NiTimeController* pkSize,
                                 NiTimeController* pkAlpha, NiAVObject* pkGeometry) {
    NiNodePtr spOuter = new NiNode;
    NiNodePtr spInner = new NiNode;
    if (pkMove) {
        pkMove->SetTarget(spInner);
    }
    if (pkAlpha) {
        pkAlpha->SetTarget(pkGeometry->GetProperty(NiProperty::MATERIAL));
    }
    NiAVObjectPtr spBody = pkGeometry;
    if (pkSize) {
        NiNodePtr spSize = new NiNode;
        pkSize->SetTarget(spSize);
        spSize->AttachChild(pkGeometry);
        spBody = spSize.Get();
    }
    spInner->AttachChild(spBody);
    spOuter->AttachChild(spInner);
    return spOuter;
}

void TextEffMgr::ShowNumber(std::uint16_t usHandle, std::uint32_t uiAmount, int iSet,
                            bool bCritical) {
    // The range test must come first, since GetDigit indexes the array without checking. Digit 0
    // stands for the whole set here; the loop still skips any single digit that has no shape.
    if (iSet < 0 || iSet >= kDigitSets || !GetDigit(iSet, 0).m_spShape ||
        !FindNearChar(usHandle)) {
        return;
    }
    auto spText = std::make_unique<TextEff>();
    spText->m_usHandle = usHandle;
    spText->m_fLife = m_fNormalHitLife;
    // Room enough for the largest 32-bit value, 4294967295, which takes ten digits and the
    // terminator.
    char acDigits[16];
    std::snprintf(acDigits, sizeof(acDigits), "%u", uiAmount);
    for (const char* pc = acDigits; *pc; ++pc) {
        const Template& kDigit = GetDigit(iSet, *pc - '0');
        if (!kDigit.m_spShape) {
            continue;
        }
        NiPointer<NiAVObject> spGeometry = static_cast<NiAVObject*>(kDigit.m_spShape->Clone());
        // Each digit needs controllers of its own, because BuildPiece binds each of them to one
        // target.
        NiPointer<NiTimeController> spMove =
            TextCloneController(bCritical ? m_spCriticalMove : m_spNormalMove);
        // Criticals carry their noise as well, though no piece uses it.
        NiPointer<NiTimeController> spNoise =
            bCritical ? TextCloneController(m_spCriticalNoise) : nullptr;
        NiPointer<NiTimeController> spSize =
            bCritical ? TextCloneController(m_spCriticalSize) : nullptr;
        NiPointer<NiTimeController> spAlpha =
            TextCloneController(bCritical ? m_spCriticalAlpha : m_spNormalAlpha);
        NiNodePtr spPiece = BuildPiece(spMove, spSize, spAlpha, spGeometry);
        // The spacing follows every digit, the last one included. Three critical digits 20 wide
        // stand at 0, 30 and 60 and give a text width of 90, so the visible digits sit 5 pixels
        // left of centre.
        spText->AppendHiddenPiece(spPiece, kDigit.m_uiWidth + (bCritical ? kCriticalSpacing : 0),
                                  kDigit.m_uiHeight);
    }
    const float fNow = GetApplicationTime();
    AddText(std::move(spText));
    // spText is empty after the move, so the start time is set through the list's last entry,
    // which AddText has just pushed.
    m_kTexts.back()->SetStartTime(fNow);
}

// A word is visible from the moment it is added and takes none of the hit controllers, so it does
// not wait for the reveal in TextEff::Update.
void TextEffMgr::ShowWord(std::uint16_t usHandle, Word eWord) {
    const Template& kWord = m_akWords[eWord];
    if (!kWord.m_spShape || !FindNearChar(usHandle)) {
        return;
    }
    auto spText = std::make_unique<TextEff>();
    spText->m_usHandle = usHandle;
    NiPointer<NiAVObject> spPiece = static_cast<NiAVObject*>(kWord.m_spShape->Clone());
    spText->AppendPiece(spPiece, kWord.m_uiWidth, kWord.m_uiHeight);
    spText->SetStartTime(GetApplicationTime());
    AddText(std::move(spText));
}

void TextEffMgr::AddText(std::unique_ptr<TextEff> spText) {
    // Taken before the move empties spText. The pointer stays good because the list now owns the
    // text, and the text holds its root.
    NiNode* pkRoot = spText->m_spRoot;
    m_kTexts.push_back(std::move(spText));
    if (m_pkScreenRoot) {
        m_pkScreenRoot->AttachChild(pkRoot);
    }
    TextRefresh(pkRoot);
    pkRoot->Update(0.0f);
}

void TextEffMgr::Update(float fTime, const NiCamera* pkSceneCamera) {
    // The texts are placed in pixels of the screen as it is now.
    if (m_spScreenCamera) {
        m_spScreenCamera->FollowScreen();
    }
    // Finished texts go first, so no time is spent placing them. The root is detached before the
    // erase because the screen root holds its own reference and would go on drawing the node.
    for (auto it = m_kTexts.begin(); it != m_kTexts.end();) {
        if ((*it)->IsAlive(fTime)) {
            ++it;
            continue;
        }
        if (m_pkScreenRoot) {
            m_pkScreenRoot->DetachChild((*it)->m_spRoot);
        }
        it = m_kTexts.erase(it);
    }
    for (const std::unique_ptr<TextEff>& spText : m_kTexts) {
        spText->Update(fTime, pkSceneCamera, m_spScreenCamera);
    }
    if (m_spScreenCamera) {
        m_spScreenCamera->Update(fTime);
    }
    if (m_pkScreenRoot) {
        m_pkScreenRoot->Update(fTime);
    }
    // The timer stands first in the condition so that it advances on every call, banner or not.
    if (m_kBannerTimer.Update(fTime) == CountdownTimer::EXPIRED && m_spBanner) {
        if (m_pkScreenRoot) {
            m_pkScreenRoot->DetachChild(m_spBanner);
        }
        m_bBannerShowing = false;
    }
    if (!m_bBannerShowing || !m_spBanner) {
        return;
    }
    CharacterManager* pkChars = CharacterManager::GetInstance();
    Char* pkChar = pkChars ? pkChars->FindByHandle(m_usBannerHandle) : nullptr;
    // With the character gone the banner stays where it last stood until its timer runs out.
    if (!pkChar) {
        return;
    }
    NiPoint3 kAnchor = pkChar->GetNameBoardPosition();
    kAnchor.z += kBannerRaise;
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    TextScreenSize(m_spScreenCamera, fWidth, fHeight);
    NiPoint3 kScreen;
    if (!ProjectToScreen(pkSceneCamera, fWidth, fHeight, kAnchor, kScreen)) {
        // Hidden only while the point is off the view; the timer goes on, so the banner may expire
        // unseen.
        m_spBanner->SetAppCulled(true);
        return;
    }
    m_spBanner->SetAppCulled(false);
    // The banner's own origin goes on the point, with no shift for its size, and at depth 0
    // instead of the scene depth that the texts use.
    m_spBanner->SetTranslate(NiPoint3(kScreen.x, kScreen.y, 0.0f));
}

// Draws the layer as the last Update left it. The scene must be drawn before this, since the depth
// test set in Init compares against the depth the scene has written. The visible array and the
// culler are made anew on each call, so nothing carries over between frames.
void TextEffMgr::Render() {
    if (!m_spScreenCamera || !m_pkScreenRoot || !NiRenderer::GetRenderer()) {
        return;
    }
    NiVisibleArray kVisible(kTextVisibleArraySize, kTextVisibleArraySize);
    RkWinCullingProcess kCuller(&kVisible);
    NiCullAndRenderScene(m_spScreenCamera, m_pkScreenRoot, kCuller, &kVisible);
}

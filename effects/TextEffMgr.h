#pragma once
// Floating combat texts: the damage or healing amount in digits, or one of the words
// Miss, Block, Resist and Immune, shown over the character hit while it rises and fades.
// A critical hit on a monster also flashes a banner over it, attaches a chest effect and
// plays a sound.
//
// The texts live in a screen layer of their own, drawn with an orthographic window camera
// after the scene: each frame every text stands at the screen projection of a point above
// its character, at the depth the scene gives that point, so that nearer characters' texts
// cover farther ones and the scene's own geometry still hides them.
//
// Every piece is cloned from templates made once at start-up: ten digits in each of six
// colour sets and the four words ("Number.nif" in the effect folder), and the rise, size
// and fade controllers ("NormalHitCtrl.nif" and "CriticalHitCtrl.nif" in the control
// folder). The critical banner ("CriticalEffect.nif") is optional: without it criticals
// show no banner.

#include "app/IntervalTimer.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiTimeController.h"
#include "engine/geometry/NiScreenElements.h"
#include "ui/RkWinCamera.h"
#include "world/WdEffect.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>

class Char;
class NiAlphaController;
class NiCamera;

// One floating text: its pieces (one per digit, or one word) under a root node.
class TextEff {
public:
    static constexpr std::uint16_t kNoHandle = 0xFFFF;

    TextEff();
    virtual ~TextEff();
    TextEff(const TextEff&) = delete;
    TextEff& operator=(const TextEff&) = delete;

    // The alive flag is set and no more than its life has passed since its start.
    bool IsAlive(float fTime) const;
    void SetStartTime(float fTime);
    // Places the piece right of the text so far. The text is as tall as its tallest piece.
    // AppendPiece shows it with its own controllers running; AppendHiddenPiece keeps it
    // hidden until the first update after the start reveals it and starts its controllers.
    void AppendPiece(NiAVObject* pkPiece, std::uint32_t uiWidth, std::uint32_t uiHeight);
    void AppendHiddenPiece(NiAVObject* pkPiece, std::uint32_t uiWidth, std::uint32_t uiHeight);
    // Follows the character: hides the text while its point is off the view, marks it dead
    // when the character is gone or farther than the cut distance.
    void Update(float fTime, const NiCamera* pkSceneCamera, const RkWinCamera* pkScreenCamera);

    std::uint16_t m_usHandle = kNoHandle;
    float m_fStartTime = 0.0f;
    float m_fLastUpdateTime = 0.0f;
    float m_fLife = 1.0f;
    bool m_bAlive = true;
    NiNodePtr m_spRoot;
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;

private:
    void Append(NiAVObject* pkPiece, std::uint32_t uiWidth, std::uint32_t uiHeight, bool bHidden);
};

class TextEffMgr {
public:
    // Texts and banners are made only for characters this close to the scene camera.
    static constexpr float kCutDistance = 3100.0f;
    static constexpr int kDigitSets = 6;
    // The words, in the order of the word entries.
    enum Word { MISS = 0, BLOCK = 1, RESIST = 2, IMMUNE = 3, WORD_COUNT = 4 };
    // The kind bits of ShowCombatText's flags; the amount is in the low 16 bits.
    static constexpr std::uint32_t kFlagAltSet = 0x00800000;
    static constexpr std::uint32_t kFlagImmune = 0x00100000;
    static constexpr std::uint32_t kFlagResist = 0x01000000;
    static constexpr std::uint32_t kFlagBlock = 0x02000000;
    static constexpr std::uint32_t kFlagNoText = 0x04000000;
    static constexpr std::uint32_t kFlagHeal = 0x10000000;
    static constexpr std::uint32_t kFlagMiss = 0x20000000;
    static constexpr std::uint32_t kFlagCritical = 0x40000000;
    // The interface sound of a critical hit on a monster.
    static constexpr std::uint32_t kCriticalSound = 31;
    // The abnormal state whose holder stands up when a critical hit lands on it.
    static constexpr std::uint32_t kStandUpAbState = 307;

    // One template: a digit or a word as screen elements, with its size in pixels.
    struct Template {
        std::uint32_t m_uiWidth = 0;
        std::uint32_t m_uiHeight = 0;
        NiPointer<NiScreenElements> m_spShape;
    };

    // Attaches the chest effect of a critical hit to the character, started at the time;
    // false when it cannot. EffectMgr::AttachEffectByKind (attach kind 2) answers it.
    using ChestEffectStarter = std::function<bool(Char& kChar, const char* pcName, float fTime)>;

    TextEffMgr();
    ~TextEffMgr();
    TextEffMgr(const TextEffMgr&) = delete;
    TextEffMgr& operator=(const TextEffMgr&) = delete;
    static TextEffMgr* GetInstance() { return ms_pkInstance; }

    // Builds the screen layer on the current renderer and loads every template and
    // controller; false when any of them is missing (the banner may be).
    bool Init();
    void Shutdown();
    bool IsInitialized() const { return m_bInitialized; }

    void ShowCombatText(std::uint16_t usHandle, std::uint32_t uiFlags);
    // The amount in decimal with the digit set (0-5), spaced wider when critical.
    void ShowNumber(std::uint16_t usHandle, std::uint32_t uiAmount, int iSet, bool bCritical);
    void ShowMiss(std::uint16_t usHandle) { ShowWord(usHandle, MISS); }
    void ShowBlock(std::uint16_t usHandle) { ShowWord(usHandle, BLOCK); }
    void ShowResist(std::uint16_t usHandle) { ShowWord(usHandle, RESIST); }
    void ShowImmune(std::uint16_t usHandle) { ShowWord(usHandle, IMMUNE); }
    void Update(float fTime, const NiCamera* pkSceneCamera);
    void Render();

    static void SetChestEffectStarter(ChestEffectStarter kStarter) {
        ms_kChestEffectStarter = std::move(kStarter);
    }
    static const ChestEffectStarter& GetChestEffectStarter() { return ms_kChestEffectStarter; }

    // What a test or a window needs to see.
    const std::list<std::unique_ptr<TextEff>>& GetTexts() const { return m_kTexts; }
    std::size_t GetTextCount() const { return m_kTexts.size(); }
    const Template& GetDigit(int iSet, int iDigit) const { return m_akDigits[iSet * 10 + iDigit]; }
    const Template& GetWord(Word eWord) const { return m_akWords[eWord]; }
    float GetNormalHitLife() const { return m_fNormalHitLife; }
    bool IsBannerShowing() const { return m_bBannerShowing; }
    std::uint16_t GetBannerHandle() const { return m_usBannerHandle; }
    NiNode* GetBanner() const { return m_spBanner; }
    NiNode* GetScreenRoot() const { return m_pkScreenRoot; }
    RkWinCamera* GetScreenCamera() const { return m_spScreenCamera; }

private:
    bool LoadNumberTemplates();
    bool LoadHitControllers();
    void ShowWord(std::uint16_t usHandle, Word eWord);
    void ShowCriticalBanner(Char& kChar, float fNow);
    void AddText(std::unique_ptr<TextEff> spText);
    // The character of the handle when it stands within the cut distance of the scene
    // camera; null otherwise.
    Char* FindNearChar(std::uint16_t usHandle) const;
    // A piece: an outer node over an inner node that the move controller drives, over the
    // geometry (or a size node that the size controller drives, holding the geometry); the
    // alpha controller drives the geometry's material.
    static NiNodePtr BuildPiece(NiTimeController* pkMove, NiTimeController* pkSize,
                                NiTimeController* pkAlpha, NiAVObject* pkGeometry);

    std::array<Template, kDigitSets * 10> m_akDigits{};
    std::array<Template, WORD_COUNT> m_akWords{};
    NiPointer<RkWinCamera> m_spScreenCamera;
    NiNode* m_pkScreenRoot = nullptr; // the camera's root
    NiPointer<NiTimeController> m_spNormalMove;
    NiPointer<NiTimeController> m_spNormalAlpha;
    float m_fNormalHitLife = 1.0f;
    NiPointer<NiTimeController> m_spCriticalMove;
    NiPointer<NiTimeController> m_spCriticalNoise;
    NiPointer<NiTimeController> m_spCriticalSize;
    NiPointer<NiTimeController> m_spCriticalAlpha;
    NiNodePtr m_spBanner;
    CountdownTimer m_kBannerTimer;
    WdEffect m_kBannerEffect;
    bool m_bBannerShowing = false;
    std::uint16_t m_usBannerHandle = TextEff::kNoHandle;
    std::list<std::unique_ptr<TextEff>> m_kTexts;
    bool m_bInitialized = false;

    static TextEffMgr* ms_pkInstance;
    static ChestEffectStarter ms_kChestEffectStarter;
};

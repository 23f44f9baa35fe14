#pragma once
// The frame at the top of the screen that shows the main character's target: portrait,
// name in the colour of the target's kind, level, HP and SP (or LP) gauges and numbers,
// grade and class icons, up to 15 beneficial and 15 harmful abnormal states, and seven
// soul points. A button pair folds the target-of-target frame away or brings it back.
// It reads the main character, the character manager and the own-character data every
// frame and sends nothing itself.

#include "ui/IconWin.h"
#include "game/CharacterWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class AbstateIcon;
class Char;
class GameFrameWork;
class IDirectMessenger;
class MainChar;
class MaskedWin;
class NiTexture;
class RkWinBar;
class RkWinBut;
class RkWinSpr;
class RkWinText;
class WindowEffect;

// The character of the handle (none for 0xFFFF).
Char* FindCharOfHandle(std::uint16_t usHandle);

// A 16 x 16 picture of interface texture 18 (the grade and class cells).
class MobIconWin : public IconWin {
public:
    static constexpr std::uint32_t kSide = 16;
    static MobIconWin* New(std::int32_t x, std::int32_t y, NiNode* pkParent);
    // Cell 54 is blank.
    static constexpr std::int32_t kBlankCell = 54;
    void SetIconCell(std::int32_t iCell);
    std::int32_t GetIconCell() const { return m_iCell; }

private:
    std::int32_t m_iCell = -1;
};

class TargetWin : public RkWinFrame, public ITargetView {
public:
    static constexpr const char* kLayoutFile = "Game\\TargetWin.nif";
    static constexpr std::int32_t kCollapseCommand = 10001;
    static constexpr std::int32_t kExpandCommand = 10002;
    static constexpr int kStateSlots = 15;
    static constexpr int kSoulSlots = 7;
    static constexpr std::uint32_t kFoldTip2 = 0xB8A2C5E9;
    static constexpr std::uint32_t kSoulTip2 = 0x5E50304A;
    static constexpr std::int32_t kDeathAction = 500000;
    static constexpr std::int32_t kNameMenuMessage = 127;
    // The level colour sprites by level-gap grade 0-4.
    static constexpr int kLevelColours = 5;

    static TargetWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    ~TargetWin() override;

    // Lights `count` of the seven souls (shown: the row is visible at all); with
    // `animate` the gained or spent ones play their effect.
    void SetSoulCount(std::uint8_t ucCount, bool bShown, bool bAnimate) override;
    // The full souls shown, counted from the first up to the first hidden one.
    std::uint8_t GetSoulCount() const;
    // After a map change: expanded runs the expand command, else the collapse command.
    void RestoreTargetOfTargetState(bool bExpanded);
    bool IsTargetOfTargetExpanded() const override { return m_ucExpanded != 0; }
    // The process-wide copy of the expanded flag that survives map changes.
    static bool GetSavedExpanded();
    // The level the target information message gave (0: none).
    void SetTargetLevel(std::uint8_t ucLevel) override { m_ucTargetLevel = ucLevel; }
    std::uint8_t GetTargetLevel() const { return m_ucTargetLevel; }
    // "showHP" (true) and "hideHP" (false).
    void SetNumbersShown(bool bShown) override { m_ucNumbers = bShown ? 1 : 0; }
    void SetBarsShown(bool bShown);
    // The character's portrait, or its monster picture while it is metamorphosed.
    void SetPortrait(Char& kChar);

    void Show(bool bShow) override;
    void OnOpen() override {}
    void OnClose() override {}
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnChildMouse(std::int32_t a, std::intptr_t b) override;

    RkWinBar* GetHPBar() const { return m_kHP.m_pkBar; }
    RkWinBar* GetSPBar() const { return m_kSP.m_pkBar; }
    RkWinBar* GetLPBar() const { return m_kLP.m_pkBar; }
    RkWinBar* GetHPFullCap() const { return m_kHP.m_pkFull; }
    RkWinBar* GetHPAboveZeroCap() const { return m_kHP.m_pkAboveZero; }
    RkWinText* GetHPText() const { return m_kHP.m_pkText; }
    RkWinText* GetSPText() const { return m_kSP.m_pkText; }
    RkWinText* GetNameText() const { return m_pkNameText; }
    RkWinText* GetLevelText() const { return m_pkLevelText; }
    RkWinSpr* GetLevelOver() const { return m_pkLevelOver; }
    RkWinSpr* GetLevelColour(int i) const { return i >= 0 && i < kLevelColours ? m_apLevelColour[i] : nullptr; }
    MobIconWin* GetGradeIcon() const { return m_pkGradeIcon; }
    MobIconWin* GetClassIcon() const { return m_pkClassIcon; }
    AbstateIcon* GetBuffIcon(int i) const { return i >= 0 && i < kStateSlots ? m_apBuff[i] : nullptr; }
    AbstateIcon* GetDebuffIcon(int i) const { return i >= 0 && i < kStateSlots ? m_apDebuff[i] : nullptr; }
    std::size_t GetStateCacheSize() const { return m_kStateCache.size(); }
    std::uint32_t GetStateRebuilds() const { return m_uiStateRebuilds; }
    RkWinSpr* GetSoulOn(int i) const { return i >= 0 && i < kSoulSlots ? m_apSoulOn[i] : nullptr; }
    RkWinSpr* GetSoulOff(int i) const { return i >= 0 && i < kSoulSlots ? m_apSoulOff[i] : nullptr; }
    // The soul slots whose effect was played last (gained: "Soul_Add", else "Soul_Use").
    const std::vector<int>& GetLastSoulEffects() const { return m_kLastSoulEffects; }
    bool WasLastSoulEffectGain() const { return m_bLastSoulGain; }
    NiColorA GetNameColour() const { return m_kNameColour; }

private:
    // The game framework that made the window (null for a window made without one).
    GameFrameWork* OwnerGame() const;
    struct Gauge {
        RkWinBar* m_pkBar = nullptr;
        RkWinBar* m_pkAboveZero = nullptr;
        RkWinBar* m_pkFull = nullptr;
        RkWinText* m_pkText = nullptr;
    };
    void SetGaugeValues(Gauge& kGauge, std::int64_t iValue, std::int64_t iMax, bool bFullNeedsMax);
    void UpdateTypeIcons(Char& kTarget);
    void UpdateMonster(Char& kTarget, const MainChar& kMain);
    void UpdateStates(Char& kTarget);
    void SetNameColour(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void ShowMonsterPicture(NiTexture* pkTexture);

    Gauge m_kHP;
    Gauge m_kSP;
    Gauge m_kLP;
    RkWinSpr* m_pkSPGround = nullptr;
    RkWinSpr* m_pkLPGround = nullptr;
    std::uint8_t m_ucBaseClass = 0;
    RkWinText* m_pkNameText = nullptr;
    RkWinText* m_pkLevelText = nullptr;
    MobIconWin* m_pkGradeIcon = nullptr;
    MobIconWin* m_pkClassIcon = nullptr;
    MaskedWin* m_pkPortrait = nullptr;
    RkWinSpr* m_pkMonsterPicture = nullptr;
    std::array<RkWinSpr*, kLevelColours> m_apLevelColour{};
    RkWinSpr* m_pkLevelOver = nullptr;
    RkWinBut* m_pkCollapse = nullptr;
    RkWinBut* m_pkExpand = nullptr;
    std::array<AbstateIcon*, kStateSlots> m_apBuff{};
    std::array<AbstateIcon*, kStateSlots> m_apDebuff{};
    std::array<RkWinSpr*, kStateSlots> m_apBuffBox{};
    std::array<RkWinSpr*, kStateSlots> m_apDebuffBox{};
    std::vector<std::pair<std::int32_t, std::uint16_t>> m_kStateCache;
    std::uint32_t m_uiStateRebuilds = 0;
    std::array<RkWinSpr*, kSoulSlots> m_apSoulOff{};
    std::array<RkWinSpr*, kSoulSlots> m_apSoulOn{};
    std::array<std::unique_ptr<WindowEffect>, kSoulSlots> m_apSoulUse;
    std::array<std::unique_ptr<WindowEffect>, kSoulSlots> m_apSoulAdd;
    std::vector<int> m_kLastSoulEffects;
    bool m_bLastSoulGain = false;
    std::uint8_t m_ucExpanded = 1;
    std::uint8_t m_ucTargetLevel = 0;
    std::uint8_t m_ucNumbers = 0;
    NiColorA m_kNameColour{1.0f, 1.0f, 1.0f, 1.0f};
};

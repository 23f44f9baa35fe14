#pragma once
// The own character's status gauge at the corner of the game screen: portrait, level and
// name, experience as nine ten-percent segments and a circle for the current segment, the
// HP bar and the SP bar (or, for the LP classes, the LP bar), the HP and SP soul-stone
// buttons with their counts and a seven-second recovery circle, the party-leader crown
// and a blinking low-HP reminder for new characters. A click on a stone button uses a
// stone; a click on the portrait targets the own character.

#include "app/IntervalTimer.h"
#include "game/CharacterWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class GameFrameWork;
class IDirectMessenger;
class MaskedWin;
class RkWinBar;
class RkWinBut;
class RkWinCircleGauge;
class RkWinSpr;
class RkWinText;

class StatusWin : public RkWinFrame, public IStatusView {
public:
    static constexpr const char* kLayoutFile = "Game\\MainGauge.nif";
    static constexpr std::int32_t kHPStoneCommand = 9;
    static constexpr std::int32_t kSPStoneCommand = 10;
    static constexpr std::int32_t kPortraitCommand = 11;
    static constexpr int kExpSegments = 9;
    // The soul stones: a use every 5 seconds at most; the circle runs for 7.
    static constexpr float kStoneRecovery = 7.0f;
    static constexpr float kStoneCooldown = 5.0f;
    static constexpr std::uint32_t kStoneDepartment = 20;
    static constexpr std::uint32_t kHPStoneUseCommand = 7;
    static constexpr std::uint32_t kSPStoneUseCommand = 9;
    // Texts (TextData unless named).
    static constexpr std::uint32_t kHPStoneTip = 0xf2fb404f;
    static constexpr std::uint32_t kSPStoneTip = 0xf206404f;
    static constexpr std::uint32_t kHPCooldownText = 0xd9132d26;
    static constexpr std::uint32_t kHPNoStoneText = 0x3a4b3f55;
    static constexpr std::uint32_t kSPCooldownText = 0xe4132d26;
    static constexpr std::uint32_t kSPNoStoneText = 0x4f4c4f99;
    static constexpr std::uint32_t kReminderText2 = 0x30553dae;
    static constexpr std::uint32_t kKeyLabelText2 = 0x31947eaf;
    static constexpr std::uint32_t kExpTipText2 = 0x124b393c;
    // The low-HP reminder: characters up to level 5 below 30 % of their HP.
    static constexpr int kReminderLevel = 5;
    static constexpr float kReminderRatio = 0.3f;
    static constexpr std::int32_t kDeathAction = 500000;
    // Framework message of a right click on the window: the own name's pop-up menu.
    static constexpr std::int32_t kNameMenuMessage = 127;

    // Null when the theme texture, the layout, its frame or one of "Num_Level",
    // "CharName", "Num_SP" and "Num_HP" is missing.
    static StatusWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The bars and their texts from the own-character data; the LP or the SP group by the
    // main character's class. Update calls it too whenever one of the values it shows has
    // changed since (a hit's HP, a level-up's new maxima), whatever message changed it.
    void RefreshBars() override;
    // The main character's icon and name.
    void RefreshPortrait() override;
    // A stone was used: its recovery circle starts now.
    void StartHPStoneCooldown() override;
    void StartSPStoneCooldown() override;
    // The use checks, then the request (20/7, 20/9); false when refused.
    bool UseHPStone() override;
    bool UseSPStone() override;
    // The HP stone key's label; the reminder moves right of it.
    void SetKeyLabel(const char* pcKeyName);
    void SetBlinkEnabled(bool bEnabled) override { m_bBringToFront = bEnabled; }

    void ProcessInput(bool& bTook) override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnChildMouse(std::int32_t a, std::intptr_t b) override;

    bool IsLPWindow() const { return m_bLP; }
    RkWinBar* GetHPBar() const { return m_pkHPBar; }
    RkWinBar* GetSPBar() const { return m_pkSPBar; }
    RkWinBar* GetLPBar() const { return m_pkLPBar; }
    RkWinText* GetHPText() const { return m_pkHPText; }
    RkWinText* GetSPText() const { return m_pkSPText; }
    RkWinText* GetLPText() const { return m_pkLPText; }
    RkWinText* GetLevelText() const { return m_pkLevelText; }
    RkWinText* GetNameText() const { return m_pkNameText; }
    RkWinText* GetHPStoneText() const { return m_pkHPStoneText; }
    RkWinText* GetReminderText() const { return m_pkReminderText; }
    RkWinSpr* GetExpSegment(int i) const { return i >= 0 && i < kExpSegments ? m_apExp[i] : nullptr; }
    RkWinCircleGauge* GetExpCircle() const { return m_pkExpCircle; }
    RkWinSpr* GetHPLight() const { return m_kHPStone.m_pkLight; }
    RkWinSpr* GetCrown() const { return m_pkCrown; }
    MaskedWin* GetPortrait() const { return m_pkPortrait; }
    // The whole-number experience percent of the last update.
    std::int64_t GetExpPercent() const { return m_iExpPercent; }

private:
    // The game framework that made the window (null for a window made without one).
    GameFrameWork* OwnerGame() const;
    struct Stone {
        RkWinBut* m_pkButton = nullptr;
        RkWinSpr* m_pkLight = nullptr;
        RkWinCircleGauge* m_pkCircle = nullptr;
        RkWinText* m_pkCount = nullptr;
        std::int32_t m_iCountX = 0;
        std::int32_t m_iCountY = 0;
        float m_fLastUse = -1.0f;
        IntervalTimer m_kBlink;
        bool m_bBlinking = false;
        bool m_bLightOn = false;
    };
    struct Gauge {
        RkWinBar* m_pkBar = nullptr;
        RkWinBar* m_pkStartCap = nullptr;
        RkWinBar* m_pkEndCap = nullptr;
    };
    // The count and the light of a stone (blinking below 2).
    void UpdateStone(Stone& kStone, std::uint32_t uiCount, float fTime);
    void UpdateRecovery(Stone& kStone, float fTime);
    void UpdateReminder(float fTime);
    bool UseStone(Stone& kStone, bool bHP);
    static void SetCaps(const Gauge& kGauge, std::uint32_t uiValue, std::uint32_t uiMax);
    // HP, max HP, SP, max SP, LP, max LP and the LP-class flag, as the bars now show them.
    using ShownValues = std::array<std::uint32_t, 7>;
    ShownValues CurrentValues() const;
    static void ShowGauge(const Gauge& kGauge, bool bShow);

    MaskedWin* m_pkPortrait = nullptr;
    RkWinSpr* m_pkMonsterPortrait = nullptr;
    RkWinSpr* m_pkCrown = nullptr;
    RkWinText* m_pkLevelText = nullptr;
    RkWinText* m_pkNameText = nullptr;
    RkWinText* m_pkHPText = nullptr;
    RkWinText* m_pkSPText = nullptr;
    RkWinText* m_pkLPText = nullptr;
    RkWinText* m_pkHPStoneText = nullptr;
    RkWinText* m_pkKeyLabel = nullptr;
    RkWinText* m_pkReminderText = nullptr;
    std::array<RkWinSpr*, kExpSegments> m_apExp{};
    RkWinCircleGauge* m_pkExpCircle = nullptr;
    RkWinSpr* m_pkSPGround = nullptr;
    RkWinSpr* m_pkLPGround = nullptr;
    RkWinBar* m_pkHPBar = nullptr;
    RkWinBar* m_pkSPBar = nullptr;
    RkWinBar* m_pkLPBar = nullptr;
    Gauge m_kHP;
    Gauge m_kSP;
    Gauge m_kLP;
    Stone m_kHPStone;
    Stone m_kSPStone;
    bool m_bLP = false;
    IntervalTimer m_kReminderTimer;
    bool m_bReminderRunning = false;
    bool m_bBringToFront = true;
    std::int64_t m_iExpPercent = 0;
    ShownValues m_kShown{};
};

#pragma once
// The skill power-up window: the player puts an active skill into the target slot (from
// the skill book's row button or by dropping it there), raises or lowers its four empower
// kinds with the rows' buttons and confirms; the window hands the net change to its
// sender (GameFrameWork::SendSkillEmpower, which spreads it over the skill's levels and
// sends 18/17). Raising costs a skill power point; lowering a level the skill already had
// costs a "SkillReloadbundleOne" and gives the point back. The server's answer (18/20)
// comes back through SetResult.

#include "data/SkillEmpower.h"
#include "ui/RkWinFrame.h"
#include "ui/SkillIcon.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class IconWin;
class RkWinAbbreviateText;
class RkWinText;
class SlideBar;
class SlideListWin;
class UIUtil;

// What the four rows share: the points and reset items still to spend.
struct SkillPowerBudget {
    std::int32_t m_iPoints = 0;
    std::int32_t m_iResetItems = 0;
};

// One empower kind: its level (pending), the level the skill had, the highest it may
// reach and the steps since the last answer.
class SkillPowerListItemWin : public RkWin {
public:
    static constexpr std::int32_t CMD_RAISE = 9;
    static constexpr std::int32_t CMD_LOWER = 10;
    static constexpr std::int32_t kMaxLevel = 5;

    // The row over the slot node "PwrSlot<n>" (n = slot), its buttons "PwrUp..0n" and
    // "PwrDn..0n", texts "Title<n>Name" / "Title<n>Desc" and the kind icon; the builder
    // stands on the frame. False without the slot node.
    bool CreateRow(UIUtil& kFrameBuilder, int iSlot, std::int32_t iKind, SkillPowerBudget* pkBudget);

    void RaiseLevel();
    void LowerLevel();
    // Learned and current level = learned; the maximum.
    void SetLimits(std::int32_t iLearned, std::int32_t iMaximum);
    // The kind icon dimmed when the flag is set and the maximum is 0.
    void UpdateDim(bool bDim);
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    std::int32_t GetKind() const { return m_iKind; }
    std::int32_t GetLevel() const { return m_iLevel; }
    std::int32_t GetLearned() const { return m_iLearned; }
    std::int32_t GetMaximum() const { return m_iMaximum; }
    std::int32_t GetChangeCount() const { return m_iChanges; }
    void ClearChangeCount() { m_iChanges = 0; }
    bool IsIconDimmed() const { return m_bDimmed; }
    IconWin* GetKindIcon() const { return m_pkIcon; }

private:
    std::int32_t m_iKind = 0;
    std::int32_t m_iLevel = 0;
    SkillPowerBudget* m_pkBudget = nullptr;
    std::int32_t m_iLearned = 0;
    std::int32_t m_iMaximum = 0;
    std::int32_t m_iChanges = 0;
    IconWin* m_pkIcon = nullptr;
    bool m_bDimmed = false;
};

// The target slot: takes an active skill (id below 20000 with an ActiveSkill row) and
// tells its owner window (command 12).
class SkillPowerIconWin : public SkillIcon {
public:
    static constexpr std::int32_t CMD_SELECTED = 12;
    static SkillPowerIconWin* New(std::int32_t x, std::int32_t y, NiNode* pkParent);

    bool SelectSkill(std::uint16_t usId);
    bool CanDropHereAlt(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) override;
    void ShowTooltip() override;
    std::uint16_t GetSelected() const { return m_usSelected; }

private:
    std::uint16_t m_usSelected = 0xFFFF;
};

class SkillPowerWin : public RkWinFrame {
public:
    static constexpr int kKinds = 4;
    static constexpr std::int32_t CMD_CONFIRM = 9;
    static constexpr std::int32_t CMD_CLOSE = 10;
    static constexpr std::int32_t CMD_LIMITS = 11;
    static constexpr std::int32_t CMD_SELECT_TARGET = SkillPowerIconWin::CMD_SELECTED;
    static constexpr std::int32_t CMD_RESET = 13;
    static constexpr std::int32_t CMD_HELP_BAR = 14;
    static constexpr std::int32_t CMD_HELP = 15;
    static constexpr std::uint32_t kTextMessage = 25;
    static constexpr std::uint32_t kNoChangeText = 0x8BB8CFEE; // TextData
    using Sender = std::function<void(const SkillEmpowerChange&)>;

    // Registered and built from "Game\ChrSkillPwr.nif"; null without the layout or "Plane01".
    static SkillPowerWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The change goes here (the skill book sets the game's empower sender).
    void SetSender(Sender kSender) { m_kSender = std::move(kSender); }
    // The skill book's row button: the skill into the target slot.
    bool SelectSkill(std::uint16_t usId);
    // The server's empower answer: 1 success (the target leaves until a new one is chosen).
    void SetResult(std::uint8_t ucResult);

    void SelectTarget();
    void ApplyLimits();
    void Reset();
    void Confirm();
    // The change of the rows against the learned levels; none when nothing differs.
    std::optional<SkillEmpowerChange> MakeChange() const;

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnOpen() override;
    void OnClose() override;
    void Update(float fTime) override;

    SkillPowerListItemWin* GetRow(int k) const { return k >= 0 && k < kKinds ? m_apRows[static_cast<std::size_t>(k)] : nullptr; }
    SkillPowerIconWin* GetTarget() const { return m_pkTarget; }
    const SkillPowerBudget& GetBudget() const { return m_kBudget; }
    std::uint8_t GetResult() const { return m_ucResult; }
    RkWinAbbreviateText* GetSelectionText() const { return m_pkSelection; }
    SlideListWin* GetHelpList() const { return m_pkHelp; }
    // The rows' pending levels, row k in byte k (rows not enabled give 0).
    std::uint32_t PackLevels() const;

private:
    void SetSelectionText(const char* pcText);
    bool TargetShown() const;

    std::array<SkillPowerListItemWin*, kKinds> m_apRows{};
    SkillPowerIconWin* m_pkTarget = nullptr;
    RkWinAbbreviateText* m_pkSelection = nullptr;
    SkillPowerBudget m_kBudget;
    std::uint8_t m_ucResult = 0;
    SlideListWin* m_pkHelp = nullptr;
    SlideBar* m_pkHelpBar = nullptr;
    std::int32_t m_iStoredPoints = 0;
    std::array<std::uint8_t, kKinds> m_aucLearned{};
    Sender m_kSender;
};

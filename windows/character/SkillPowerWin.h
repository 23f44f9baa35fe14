#pragma once
// The skill-power window: for the skill it shows it holds the empower levels of the
// skill's chain (per kind the sum over the learned levels, from the first level up to
// the first one not learned) and the levels the player has set. Its confirm command
// hands the difference to the framework (GameFrameWork::SendSkillEmpower through the
// sender its owner gives it). Until its layout is built its factory makes nothing.

#include "data/SkillEmpower.h"
#include "ui/RkWinFrame.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>

class IDirectMessenger;

class SkillPowerWin : public RkWinFrame {
public:
    // The window's highest level per kind (the wire would carry 15).
    static constexpr int kMaxLevel = 5;
    static constexpr int kConfirmCommand = 9;
    using Sender = std::function<void(const SkillEmpowerChange&)>;

    static SkillPowerWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }

    void SetSender(Sender kSender) { m_kSender = std::move(kSender); }
    // Shows the skill: the chain's levels are read, and the set levels start from them.
    void SetSkill(std::uint16_t usSkill) {
        m_usSkill = usSkill;
        m_aiOld = SumSkillEmpower(usSkill);
        for (int k = 0; k < 4; ++k) {
            m_aiNew[k] = std::clamp<int>(m_aiOld[k], 0, kMaxLevel);
        }
    }
    void SetLevel(int iKind, int iLevel) {
        if (iKind >= 0 && iKind < 4) {
            m_aiNew[iKind] = std::clamp(iLevel, 0, kMaxLevel);
        }
    }
    // Per kind the points added (new above old) or taken (new below old); none when
    // nothing changed.
    std::optional<SkillEmpowerChange> MakeChange() const {
        SkillEmpowerChange kChange;
        kChange.m_usSkillId = m_usSkill;
        for (int k = 0; k < 4; ++k) {
            const int iDiff = m_aiNew[k] - m_aiOld[k];
            std::uint16_t& usField = iDiff > 0 ? kChange.m_usAdded : kChange.m_usTaken;
            usField = static_cast<std::uint16_t>(usField | (std::min(iDiff > 0 ? iDiff : -iDiff, 15) << (4 * k)));
        }
        if (kChange.IsEmpty()) {
            return std::nullopt;
        }
        return kChange;
    }
    // The window's commands: confirm sends the change.
    void OnCommand(int iCommand) {
        if (iCommand != kConfirmCommand || !m_kSender) {
            return;
        }
        if (const auto kChange = MakeChange()) {
            m_kSender(*kChange);
        }
    }

private:
    Sender m_kSender;
    std::uint16_t m_usSkill = 0xFFFF;
    EmpowerSums m_aiOld{};
    int m_aiNew[4] = {};
};

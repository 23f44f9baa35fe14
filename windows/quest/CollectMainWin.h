#pragma once
// The main page of the collection window: a gauge per grade and for all grades, the
// rewards of one category at a time with the reward gauge and button (own instance), five
// category tabs and the four latest registered cards.

#include "ui/RkWinSpr.h"

#include <array>
#include <cstdint>

class CardSlotWin;
class CollectRwItemWin;
class ColumnBut;
class RkWinBar;
class RkWinText;
struct CollectOrigin;

class CollectMainWin : public RkWinSpr {
public:
    static constexpr std::uint32_t kGauges = 6; // All, S, A, B, C, reward
    static constexpr std::uint32_t kRewardGauge = 5;
    enum Command : std::int32_t { CMD_RECENT = 0, CMD_REWARD = 1, CMD_BROWSE = 2, CMD_CATEGORY = 3 };

    CollectMainWin() = default;

    static CollectMainWin* New(NiNode* pkLayout, RkWin* pkParent, bool bView);
    virtual bool Create(NiNode* pkLayout, RkWin* pkParent, bool bView);

    void InitGauges();
    void ShowReward(std::uint32_t uiRewardId, std::uint32_t uiRequired, std::uint32_t uiPrevious,
                    std::uint32_t uiOwned, bool bReceived);
    void UpdateGauges();
    void UpdateTabs();
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // The grade gauge g + 1 takes the count.
    void SetGradeCount(std::uint32_t uiGrade, std::uint32_t uiCount);
    CardSlotWin* GetRecentSlot(std::uint32_t i) const { return i < 4 ? m_apkRecent[i] : nullptr; }
    RkWinBar* GetGauge(std::uint32_t i) const { return i < kGauges ? m_apkGauges[i] : nullptr; }
    RkWinText* GetGaugeLabel(std::uint32_t i) const { return i < kGauges ? m_apkLabels[i] : nullptr; }
    ColumnBut* GetTab(std::uint32_t i) const { return i < 5 ? m_apkTabs[i] : nullptr; }
    CollectRwItemWin* GetRewardButton() const { return m_pkReward; }
    RkWinText* GetCategoryLabel() const { return m_pkCategoryLabel; }

    std::uint32_t m_uiCategory = 0;
    std::uint32_t m_uiRewardIndex = 0;
    std::int32_t m_iLastReward = -1;
    float m_fRequired = 0.0f;
    float m_fPrevious = 0.0f;

private:
    std::array<RkWinBar*, kGauges> m_apkGauges{};
    std::array<RkWinText*, kGauges> m_apkLabels{};
    std::array<ColumnBut*, 5> m_apkTabs{};
    std::array<CardSlotWin*, 4> m_apkRecent{};
    CollectRwItemWin* m_pkReward = nullptr;
    RkWinText* m_pkCategoryLabel = nullptr;
};

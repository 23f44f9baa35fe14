// The quest reward panel over the demo data: the wolf hunt gives money, experience and the
// sword always and the armour or the shield to choose from; the errand gives nothing. The
// panel sorts the entries into its two rows, counts the items, and turns a pick into the
// quest's entry index only while picking is allowed.

#include "windows/quest/RewardWin.h"

#include "windows/quest/CClientQuest.h"
#include "windows/quest/RewardInvWin.h"

#include "tests/ui/IconTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t kRewardHunt = 1;
constexpr std::int32_t kRewardErrand = 3;

class RewardWinTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        CClientQuest::Unload();
        ASSERT_NE(CClientQuest::GetInstance(), nullptr);
        m_pkWin = RewardWin::New(nullptr);
        ASSERT_NE(m_pkWin, nullptr);
    }
    void TearDown() override {
        if (m_pkWin) {
            m_kMgr.Destroy(m_pkWin);
        }
        CClientQuest::Unload();
        IconTest::TearDown();
    }
    // The kind shown in each icon of a row (-1 empty), the item id for an item.
    static std::vector<std::int32_t> Row(RewardWin& win, bool bSelectable) {
        std::vector<std::int32_t> shown;
        for (std::size_t i = 0; i < RewardWin::kIconCount; ++i) {
            const RewardInvWin* icon = bSelectable ? win.GetSelectableIcon(i) : win.GetFixedIcon(i);
            const std::optional<RewardInvItem>& reward = icon->GetReward();
            shown.push_back(!reward                                   ? -1
                            : reward->m_iKind == RewardInvItem::kItem ? reward->m_spItem->GetItemId()
                                                                      : reward->m_iKind);
            EXPECT_EQ(icon->IsShown(), reward.has_value()) << "icon " << i;
        }
        return shown;
    }

    RewardWin* m_pkWin = nullptr;
};

TEST_F(RewardWinTest, TheEntriesFillTheFixedAndTheSelectableRowsInOrder) {
    m_pkWin->ShowQuestReward(kRewardHunt);
    EXPECT_EQ(Row(*m_pkWin, false), (std::vector<std::int32_t>{RewardInvItem::kMoney, RewardInvItem::kAmount, 105, -1,
                                                                -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(Row(*m_pkWin, true), (std::vector<std::int32_t>{106, 107, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_TRUE(m_pkWin->HasSelectable());
    EXPECT_TRUE(RewardWin::HasSelectableReward(kRewardHunt));
    EXPECT_EQ(RewardWin::CountRewardItems(kRewardHunt), 2) << "the sword and one of the two to choose from";
    const RewardInvItem& money = *m_pkWin->GetFixedIcon(0)->GetReward();
    EXPECT_EQ(money.m_ulMoney, 2500u);
    EXPECT_EQ(m_pkWin->GetFixedIcon(1)->GetReward()->m_llAmount, 300);

    // Another quest empties the icons first.
    m_pkWin->ShowQuestReward(kRewardErrand);
    EXPECT_EQ(Row(*m_pkWin, false), std::vector<std::int32_t>(RewardWin::kIconCount, -1));
    EXPECT_EQ(Row(*m_pkWin, true), std::vector<std::int32_t>(RewardWin::kIconCount, -1));
    EXPECT_FALSE(m_pkWin->HasSelectable());
    EXPECT_FALSE(RewardWin::HasSelectableReward(kRewardErrand));
    EXPECT_EQ(RewardWin::CountRewardItems(kRewardErrand), 0);
    EXPECT_FALSE(RewardWin::HasSelectableReward(999)) << "a quest without a row";
}

TEST_F(RewardWinTest, APickCountsOnlyWhilePickingIsAllowed) {
    m_pkWin->ShowQuestReward(kRewardHunt);
    m_pkWin->OnCommand(RewardWin::CMD_SELECT, 1);
    EXPECT_EQ(m_pkWin->GetSelection(), -1) << "picking not allowed";
    EXPECT_EQ(m_pkWin->GetSelectedRewardIndex(), -1);

    m_pkWin->SetSelectionEnabled(true);
    EXPECT_TRUE(m_pkWin->GetSelectableIcon(0)->IsMarked());
    m_pkWin->OnCommand(RewardWin::CMD_SELECT, 1);
    EXPECT_EQ(m_pkWin->GetSelection(), 1);
    EXPECT_EQ(m_pkWin->GetSelectedRewardIndex(), 4) << "the second entry to choose from is entry 4";
    m_pkWin->Update(0.0f);
    EXPECT_FALSE(m_pkWin->GetSelectableIcon(0)->IsSelectionShown());
    EXPECT_TRUE(m_pkWin->GetSelectableIcon(1)->IsSelectionShown());

    // A pick of an empty icon shows no highlight; a new quest forgets the pick.
    m_pkWin->OnCommand(RewardWin::CMD_SELECT, 5);
    m_pkWin->Update(0.0f);
    EXPECT_FALSE(m_pkWin->GetSelectableIcon(5)->IsSelectionShown());
    EXPECT_EQ(m_pkWin->GetSelectedRewardIndex(), -1) << "no fifth entry to choose from";
    m_pkWin->ShowQuestReward(kRewardHunt);
    EXPECT_EQ(m_pkWin->GetSelection(), -1);
}

TEST_F(RewardWinTest, TheSelectablePartHidesWithItsCaptionAndBoxes) {
    m_pkWin->ShowQuestReward(kRewardHunt);
    m_pkWin->ShowSelectableRewards(false);
    EXPECT_FALSE(m_pkWin->GetSelectableIcon(0)->IsShown());
    m_pkWin->ShowSelectableRewards(true);
    EXPECT_TRUE(m_pkWin->GetSelectableIcon(0)->IsShown());
    EXPECT_TRUE(m_pkWin->GetSelectableIcon(1)->IsShown());
    EXPECT_FALSE(m_pkWin->GetSelectableIcon(2)->IsShown()) << "an empty icon would draw as a white square";
    EXPECT_TRUE(m_pkWin->GetFixedIcon(0)->IsShown()) << "the fixed rewards stay";
}

// Every icon sits one pixel inside its own box, in the panel made first and in one made
// later from the same layout (the bubble's and the quest window's panels): making the
// boxes' sprites must not move the icons onto one corner, where the game showed a single
// white icon.
TEST_F(RewardWinTest, EachIconSitsInItsOwnBox) {
    RewardWin* later = RewardWin::New(nullptr);
    ASSERT_NE(later, nullptr);
    for (RewardWin* win : {m_pkWin, later}) {
        std::set<std::pair<std::int32_t, std::int32_t>> places;
        for (std::size_t i = 0; i < RewardWin::kIconCount; ++i) {
            for (const RewardInvWin* icon : {win->GetFixedIcon(i), win->GetSelectableIcon(i)}) {
                ASSERT_NE(icon, nullptr);
                places.emplace(icon->GetX(), icon->GetY());
            }
        }
        EXPECT_EQ(places.size(), 2 * RewardWin::kIconCount);
        EXPECT_EQ(later->GetFixedIcon(1)->GetX(), win->GetFixedIcon(1)->GetX());
        EXPECT_EQ(later->GetSelectableIcon(1)->GetY(), win->GetSelectableIcon(1)->GetY());
        // The second icon of a row lies right of the first, the selectable row under the fixed.
        EXPECT_GT(win->GetFixedIcon(1)->GetX(), win->GetFixedIcon(0)->GetX());
        EXPECT_GT(win->GetSelectableIcon(0)->GetY(), win->GetFixedIcon(0)->GetY());
    }
    m_kMgr.Destroy(later);
}

} // namespace

// The random option window on the demo data inside a game screen: how a row writes a
// value against the other column's, the bounded reading of a rolled list, what the slot
// refuses, the before column of a dropped item, the roll (12/83 after the question, a
// second Ok within five seconds refused), the after column with its colours after 12/84,
// the apply question (12/97) and the close refused in between.

#include "windows/items/RandomOptionWin.h"

#include "data/DataFileCheckList.h"
#include "data/DataServices.h"
#include "data/DataTableCatalogue.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemLocation.h"
#include "data/TextData.h"
#include "effects/EffectMgr.h"
#include "tests/windows/character/CharacterWinTestSupport.h"
#include "tests/windows/items/ItemWorkTestSupport.h"
#include "tools/demodata/DemoTables.h"
#include "ui/MsgBox.h"
#include "ui/RkWinMgr.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kOptWeaponChanges = 63;
constexpr std::size_t kOptWeaponOptions = 64;

// A sword with the random options (id, value) rolled `changes` times, in bag slot `slot`.
Item* OptionSword(std::uint32_t slot, std::uint8_t changes, std::vector<std::pair<std::uint8_t, std::uint16_t>> options) {
    ItemRecord kRecord;
    kRecord.SetItemId(kDemoUpgradeSwordId);
    std::uint8_t* pucAttr = kRecord.m_aucBytes + ItemRecord::kAttributeOffset;
    pucAttr[kOptWeaponChanges] = changes;
    pucAttr[kOptWeaponOptions] = static_cast<std::uint8_t>(options.size() << 1 | 1);
    for (std::size_t i = 0; i < options.size(); ++i) {
        pucAttr[kOptWeaponOptions + 1 + 3 * i] = options[i].first;
        pucAttr[kOptWeaponOptions + 2 + 3 * i] = static_cast<std::uint8_t>(options[i].second);
        pucAttr[kOptWeaponOptions + 3 + 3 * i] = static_cast<std::uint8_t>(options[i].second >> 8);
    }
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, ItemFactory::CreateFromInfo(&kRecord), slot);
    return ItemContainer::Instance().GetBagItem(slot);
}

} // namespace

TEST(RandomOptionRowsTest, ARowWritesItsValueAgainstTheOtherColumn) {
    const struct {
        int m_iRow;
        std::int32_t m_iValue;
        std::int32_t m_iOther;
        bool m_bWritten;
        std::string m_kText;
    } cases[] = {
        {0, 5, 0, true, "+ 5"},     {0, 0, 3, true, "0"},        {0, 0, 0, false, ""},
        {12, 25, 0, true, "+ 2.5"}, {12, 0, 25, true, "0.0"},    {13, 7, 9, true, "+ 0.7"},
        {14, 7, 0, true, "- 7"},    {14, 0, 7, true, "0"},       {15, 5, 0, false, ""},
    };
    for (const auto& c : cases) {
        bool bWritten = true;
        EXPECT_EQ(RandomOptionWin::FormatValue(c.m_iRow, c.m_iValue, c.m_iOther, &bWritten), c.m_kText)
            << c.m_iRow << " " << c.m_iValue;
        EXPECT_EQ(bWritten, c.m_bWritten) << c.m_iRow << " " << c.m_iValue;
    }
}

TEST(RandomOptionRowsTest, ARolledListIsReadWithinItsBodyAndItsFifteenIds) {
    // Five entries announced, two and a half present; id 20 is no option.
    const std::uint8_t aucList[] = {5 << 1 | 1, 3, 10, 0, 20, 99, 0, 7, 1};
    const auto aiValues = RandomOptionWin::ReadOptions(aucList, sizeof(aucList));
    std::array<std::int32_t, RandomOptionWin::kOptionCount> aiExpected = {};
    aiExpected[3] = 10;
    EXPECT_EQ(aiValues, aiExpected);
    EXPECT_EQ(RandomOptionWin::ReadOptions(nullptr, 0), (std::array<std::int32_t, RandomOptionWin::kOptionCount>{}));
    // The rows show each option once.
    std::array<int, RandomOptionWin::kOptionCount> aiShown = {};
    for (const RandomOptionWin::Row& kRow : RandomOptionWin::Rows()) {
        ++aiShown[static_cast<std::size_t>(kRow.m_iOption)];
    }
    EXPECT_EQ(aiShown, (std::array<int, RandomOptionWin::kOptionCount>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
}

class RandomOptionWinTest : public ItemWorkTest {
protected:
    // The window needs its progress scene from the effect manager.
    void BeforeWindows() override {
        ItemWorkTest::BeforeWindows();
        m_upEffects = std::make_unique<EffectMgr>();
        m_upEffects->Initialize();
        // The scenes run on the test's frame clock.
        GetDataServices().m_kApplicationTime = [this] { return m_fNow; };
    }
    void SetUp() override {
        ItemWorkTest::SetUp();
        m_pkWin = Win<RandomOptionWin>(GameWinSlot::RandomOptionWin);
        ASSERT_NE(m_pkWin, nullptr);
        m_kMgr.Open(m_pkWin);
        m_pkWin->Update(m_fNow);
        Zone();
    }
    void TearDown() override {
        ItemWorkTest::TearDown();
        m_upEffects.reset();
        GetDataServices().m_kApplicationTime = nullptr;
    }
    bool Drop(std::uint32_t slot) { return WorkDrop(m_pkWin->GetSlot(), slot); }
    void Answer(int iAnswer) {
        ASSERT_NE(m_pkWin->GetOpenBox(), nullptr);
        m_pkWin->OnMessage(RandomOptionWin::MSG_ANSWER, &iAnswer, nullptr);
    }
    void Step(float fSeconds) {
        m_fNow += fSeconds;
        m_pkWin->Update(m_fNow);
    }

    std::unique_ptr<EffectMgr> m_upEffects;
    RandomOptionWin* m_pkWin = nullptr;
    float m_fNow = 100.0f;
};

TEST_F(RandomOptionWinTest, TheSlotTakesItemsWithOptionsAndShowsThemBefore) {
    WorkBagItem(kWorkPotionId, 1, 2);
    EXPECT_FALSE(Drop(2));
    OptionSword(3, 0, {});
    EXPECT_FALSE(Drop(3));
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), WorkText3(0x37482A69));
    OptionSword(4, 5, {{0, 5}});
    EXPECT_FALSE(Drop(4));
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), WorkText3(0xE5E9C8F5));
    EXPECT_EQ(m_pkWin->GetSlot()->GetItem(), nullptr);

    OptionSword(5, 1, {{0, 5}, {7, 12}, {6, 25}, {21, 9}});
    ASSERT_TRUE(Drop(5));
    EXPECT_EQ(m_pkWin->GetBefore(0), "+ 5");
    EXPECT_EQ(m_pkWin->GetBefore(6), "+ 12");
    EXPECT_EQ(m_pkWin->GetBefore(12), "+ 2.5");
    EXPECT_EQ(m_pkWin->GetBefore(1), "-");
    EXPECT_EQ(m_pkWin->GetAfter(0), "-");
    EXPECT_FALSE(m_pkWin->GetLeftText().empty());
    EXPECT_NE(m_pkWin->GetLeftText().find('4'), std::string::npos);
}

TEST_F(RandomOptionWinTest, ARollAsksFirstThenSendsAndShowsTheNewValuesBesideTheOld) {
    OptionSword(5, 1, {{0, 5}, {7, 12}, {6, 25}});
    WorkBagItem(kDemoRandomOptionId, 3, 9);
    ASSERT_TRUE(Drop(5));
    m_pkWin->OnCommand(RandomOptionWin::CMD_OK, 0);
    EXPECT_TRUE(Zone().empty());
    ASSERT_NO_FATAL_FAILURE(Answer(0));
    EXPECT_EQ(Zone(), std::vector<Bytes>{Message(12, 83, {5, 9})});
    EXPECT_TRUE(m_pkWin->IsBusy());
    EXPECT_TRUE(m_pkWin->GetSlot()->IsLocked());
    EXPECT_TRUE(m_pkWin->IsCloseRefused());
    // A second roll within five seconds.
    m_pkWin->OnCommand(RandomOptionWin::CMD_OK, 0);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), TextData::GetText(0x85F7D6D1));
    m_pkWin->OnCommand(RandomOptionWin::CMD_CLOSE, 0);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), WorkText3(0x217D8867));
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkWin));

    // 12/84: strength 3, attack 20, critical 1.5; an id past the options is left out.
    const Bytes kRolled = {0x48, 0x32, 4 << 1 | 1, 0, 3, 0, 7, 20, 0, 12, 15, 0, 30, 1, 0};
    ASSERT_EQ(m_kGame.OnPacket(12, 84, static_cast<std::int32_t>(kRolled.size()), kRolled.data()),
              static_cast<std::int32_t>(kRolled.size()));
    // The progress scene ends, then the after column shows.
    Step(1.0f / 30.0f);
    Step(1.0f / 30.0f);
    EXPECT_FALSE(m_pkWin->IsFirstStep());
    EXPECT_EQ(m_pkWin->GetAfter(0), "+ 3");
    EXPECT_EQ(m_pkWin->GetAfter(6), "+ 20");
    EXPECT_EQ(m_pkWin->GetAfter(12), "0.0");
    EXPECT_EQ(m_pkWin->GetAfter(13), "+ 1.5");
    EXPECT_EQ(m_pkWin->GetAfter(1), "-");
    EXPECT_EQ(m_pkWin->GetShade(1, 0), RandomOptionWin::SHADE_RED);
    EXPECT_EQ(m_pkWin->GetShade(1, 6), RandomOptionWin::SHADE_GREEN);
    EXPECT_EQ(m_pkWin->GetShade(1, 12), RandomOptionWin::SHADE_RED);
    EXPECT_EQ(m_pkWin->GetShade(0, 12), RandomOptionWin::SHADE_GREEN);
    EXPECT_EQ(m_pkWin->GetShade(1, 1), RandomOptionWin::SHADE_WHITE);
    // Yes applies the roll.
    ASSERT_NO_FATAL_FAILURE(Answer(0));
    EXPECT_EQ(Zone(), std::vector<Bytes>{Message(12, 97, {})});
    EXPECT_FALSE(m_pkWin->IsBusy());
    EXPECT_FALSE(m_pkWin->IsCloseRefused());
    EXPECT_FALSE(m_pkWin->GetSlot()->IsLocked());
    // No roll item left: the roll is refused with its name (after the pause).
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, nullptr, 9);
    Step(6.0f);
    m_pkWin->OnCommand(RandomOptionWin::CMD_OK, 0);
    EXPECT_EQ(m_pkWin->GetOpenBox(), nullptr);
    EXPECT_NE(m_kGame.GetLastSystemMessage().find(std::string(GetItemInfo(kDemoRandomOptionId).GetName())),
              std::string::npos);
}

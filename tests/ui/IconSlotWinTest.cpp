// Icon slots: one icon of any kind, and drops that the slot's listeners accept with
// message 22.

#include "ui/IconSlotWin.h"

#include "data/ItemFactory.h"
#include "tests/ui/IconTestSupport.h"
#include "ui/ItemIcon.h"
#include "ui/SkillIcon.h"

#include <gtest/gtest.h>

namespace {

// A window that answers the drop query (message 22) as told.
class IconSlotDropListener : public RkWin {
public:
    // The answer goes back through the query itself: the listener writes m_bAccepted into the
    // sender's struct. It also notes the kind and counts the queries, so a test can tell a refusal
    // from a question that was not asked.
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) override {
        if (uiId == IconSlotWin::MSG_DROP_QUERY) {
            ++m_iQueries;
            auto* pkQuery = static_cast<IconSlotDropQuery*>(pvData);
            m_iKind = pkQuery->m_pkContents->m_iKind;
            pkQuery->m_bAccepted = m_bAccept;
        }
    }
    bool m_bAccept = false;
    int m_iQueries = 0;
    std::int32_t m_iKind = -1;
};

class IconSlotWinTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        m_spListener = new IconSlotDropListener;
        ASSERT_TRUE(m_kMgr.Register(m_spListener));
        m_spListener->Create(0, 0, 200, 200, nullptr, "listener", 0);
        m_pkSlot = IconSlotWin::New(40, 40, m_spListener);
        ASSERT_NE(m_pkSlot, nullptr);
        // The flag is static and outlives the fixture, so it is cleared both before and after each
        // test.
        RkWinMgr::ms_bKeepDrag = false;
    }
    void TearDown() override {
        RkWinMgr::ms_bKeepDrag = false;
        m_spListener = nullptr;
        IconTest::TearDown();
    }

    NiPointer<IconSlotDropListener> m_spListener;
    IconSlotWin* m_pkSlot = nullptr;
};

TEST_F(IconSlotWinTest, AnAcceptedSkillReplacesTheItem) {
    NiPointer<Item> spItem = ItemFactory::CreateById(105);
    m_pkSlot->SetItem(spItem, true, true);
    // This smart pointer keeps the old icon's memory alive after the manager has destroyed the
    // window, so its parent can still be checked at the end.
    IconWinPtr spOld = m_pkSlot->GetIcon();
    ASSERT_NE(spOld, nullptr);
    EXPECT_EQ(m_pkSlot->GetItem(), spItem);
    EXPECT_FALSE(spOld->IsDropTarget());
    EXPECT_FALSE(spOld->IsEnabled());

    DropContents kContents;
    kContents.m_iKind = DropContents::KIND_SKILL;
    kContents.m_usSkillId = 2;
    RkWinDrop kDrag{nullptr, &kContents};
    m_spListener->m_bAccept = true;
    EXPECT_TRUE(m_pkSlot->IsDropTarget());
    // CanDropHere does more than answer: when the listener accepts, it has already put the
    // contents into the slot by the time it returns, as the checks below show without any further
    // call.
    EXPECT_TRUE(m_pkSlot->CanDropHere(&kDrag, 50, 50));
    EXPECT_EQ(m_spListener->m_iKind, DropContents::KIND_SKILL);
    EXPECT_EQ(m_pkSlot->GetSkillId(), 2);
    EXPECT_EQ(m_pkSlot->GetItem(), nullptr);
    EXPECT_EQ(m_pkSlot->GetContentKind(), DropContents::KIND_SKILL);
    EXPECT_FALSE(m_kMgr.IsRegistered(spOld)) << "the old icon is destroyed";
    EXPECT_EQ(spOld->GetParent(), nullptr);
}

TEST_F(IconSlotWinTest, ARefusedDropKeepsTheDragOnlyWhenAsked) {
    DropContents kContents;
    kContents.m_iKind = DropContents::KIND_ACTION;
    kContents.m_iActionId = 1;
    RkWinDrop kDrag{nullptr, &kContents};
    for (bool bKeep : {false, true}) {
        RkWinMgr::ms_bKeepDrag = false;
        // The listener refuses by default, so both rounds are refusals. The slot's own setting
        // decides whether the manager is told to keep the drag, and the slot stays empty either
        // way.
        m_pkSlot->m_bKeepDragOnRefusal = bKeep;
        EXPECT_FALSE(m_pkSlot->CanDropHere(&kDrag, 50, 50));
        EXPECT_EQ(RkWinMgr::ms_bKeepDrag, bKeep);
        EXPECT_EQ(m_pkSlot->GetIcon(), nullptr);
    }
    RkWinDrop kEmpty{nullptr, nullptr};
    const int iQueries = m_spListener->m_iQueries;
    EXPECT_FALSE(m_pkSlot->CanDropHere(&kEmpty, 50, 50));
    EXPECT_FALSE(m_pkSlot->CanDropHere(nullptr, 50, 50));
    EXPECT_EQ(m_spListener->m_iQueries, iQueries) << "nothing to ask about";
}

TEST_F(IconSlotWinTest, ContentsOfEveryKind) {
    NiPointer<Item> spItem = ItemFactory::CreateById(100);
    const std::uint8_t kEntry[3] = {0, 105, 0};
    struct Case {
        std::int32_t m_iKind;
        std::int32_t m_iSlotKind; // the slot's kind afterwards
    };
    for (const Case& c : {Case{DropContents::KIND_ITEM, 0}, Case{DropContents::KIND_SKILL, 1},
                          Case{DropContents::KIND_ACTION, 3}, Case{DropContents::KIND_ITEM_BY_ID, 6},
                          Case{DropContents::KIND_VAR_ITEM, 6}}) {
        // All the fields are filled in for each kind, so the slot has to choose the right one by
        // m_iKind and ignore the rest. One slot takes all the kinds in turn, each replacing the
        // one before.
        DropContents kContents;
        kContents.m_iKind = c.m_iKind;
        kContents.m_iLocation = 9;
        kContents.m_iSlot = 4;
        kContents.m_pkItem = spItem;
        kContents.m_usSkillId = 1;
        kContents.m_iActionId = 2;
        kContents.m_usItemId = 106;
        kContents.m_pucVarRecord = kEntry;
        m_pkSlot->SetFromContents(&kContents);
        EXPECT_EQ(m_pkSlot->GetContentKind(), c.m_iSlotKind) << "kind " << c.m_iKind;
        ASSERT_NE(m_pkSlot->GetIcon(), nullptr);
    }
    // The last case read its item from the record, not from m_usItemId: 105 % 64 is 41, while 106
    // would give 42.
    EXPECT_EQ(static_cast<ItemIcon*>(m_pkSlot->GetIcon())->GetCell(), 105 % 64)
        << "the shop entry's item";
    EXPECT_EQ(m_pkSlot->GetSourceLocation(), 9);
    EXPECT_EQ(m_pkSlot->GetSourceSlot(), 4);
    // 0xFFFF by id and unknown kinds change nothing.
    IconWin* pkIcon = m_pkSlot->GetIcon();
    DropContents kNone;
    kNone.m_iKind = DropContents::KIND_ITEM_BY_ID;
    m_pkSlot->SetFromContents(&kNone);
    kNone.m_iKind = 5;
    m_pkSlot->SetFromContents(&kNone);
    m_pkSlot->SetFromContents(nullptr);
    m_pkSlot->SetItem(nullptr, true, true);
    EXPECT_EQ(m_pkSlot->GetIcon(), pkIcon);
    m_pkSlot->RemoveIcon();
    EXPECT_EQ(m_pkSlot->GetIcon(), nullptr);
    // An empty slot reports -1 for both, as 0 is a real content kind.
    EXPECT_EQ(m_pkSlot->GetContentKind(), -1);
    EXPECT_EQ(m_pkSlot->GetSkillId(), -1);
}

} // namespace

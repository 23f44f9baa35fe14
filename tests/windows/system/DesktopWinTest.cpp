// The desktop of the game screen: an item released over the world is dropped with its
// request (12/7: location, count, the character's place truncated toward zero) once the
// drop task starts; what may not be dropped is refused; the answer 12/8 ends the task.

#include "windows/system/DesktopWin.h"

#include "data/ItemFactory.h"
#include "game/ITask.h"
#include "tests/windows/character/CharacterWinTestSupport.h"
#include "ui/DropContents.h"
#include "windows/system/ItemDropTask.h"

#include <gtest/gtest.h>

// Releases drag contents over the desktop window and checks both the immediate answer and the
// requests that reach the zone connection. An accepted drop becomes a task under the root task,
// which sends its request when ticked and stays there until the answer arrives. The fixture
// therefore needs a root task before any drop, and ticks by hand to move the tasks along. A
// separate test checks the request's bytes without window or task tree.
class DesktopWinTest : public CharacterWinTest {
protected:
    void SetUp() override {
        CharacterWinTest::SetUp();
        m_spRoot = new ITask();
        ITask::SetRootTask(m_spRoot);
        m_pkDesktop = Win<DesktopWin>(GameWinSlot::DesktopWin);
        ASSERT_NE(m_pkDesktop, nullptr) << "the window set makes the real desktop";
        m_spLot = ItemFactory::CreateById(100);
        ASSERT_NE(m_spLot, nullptr);
        m_spLot->SetCount(10);
    }
    void TearDown() override {
        // Finishing only takes effect with the tick after it, so both come before the root is
        // unset and the pointers are released.
        ITask::FinishTree(m_spRoot);
        TickTasks(0.0f);
        ITask::SetRootTask(nullptr);
        m_spRoot = nullptr;
        m_spLot = nullptr;
        CharacterWinTest::TearDown();
    }
    // CanDropHere does more than ask: when it accepts, it also starts the drop. The tick
    // afterwards lets the new task run, so its request is already recorded on return. The contents
    // and the drag live on this stack frame only.
    bool Drop(std::int32_t iSource, std::int32_t iIndex, std::int32_t iKind = DropContents::KIND_ITEM) {
        DropContents contents;
        contents.m_iLocation = iSource;
        contents.m_iSlot = iIndex;
        contents.m_iKind = iKind;
        contents.m_iCount = 10;
        RkWinDrop drag{nullptr, &contents};
        const bool bTaken = m_pkDesktop->CanDropHere(&drag, 0, 0);
        TickTasks(0.0f);
        return bTaken;
    }

    NiPointer<ITask> m_spRoot;
    DesktopWin* m_pkDesktop = nullptr;
    NiPointer<Item> m_spLot;
};

TEST_F(DesktopWinTest, ABagOrWornItemIsDroppedWhereTheCharacterStands) {
    // Drag source 0 is container 9 and source 1 is container 8. The request packs the container
    // above ten bits of slot: 9 * 1024 + 5 is 0x2405, sent low byte first as 05 24, and 8 * 1024 +
    // 12 is 0x200C.
    ItemContainer::Instance().StoreItem(9, m_spLot, 5);
    ItemContainer::Instance().StoreItem(8, m_spLot, 12);
    // Fractions with both signs tell truncation from rounding down: 100.9 becomes 100 and -3.7
    // becomes -3 (FD FF FF FF), where rounding down would give -4.
    g_pkMainChar->SetPositionAndHeading(NiPoint3(100.9f, -3.7f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(Drop(0, 5));
    EXPECT_TRUE(Drop(1, 12));
    EXPECT_EQ(Zone(), (std::vector<Bytes>{
                          Message(12, 7, {0x05, 0x24, 10, 0, 0, 0, 100, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF}),
                          Message(12, 7, {0x0C, 0x20, 10, 0, 0, 0, 100, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF})}));
    EXPECT_EQ(m_spRoot->GetChildCount(), 2u) << "each waits for its answer";
    const Bytes answer{0x01, 0x03}; // 769: dropped
    // This one answer ends both waiting tasks. They leave the tree with the next tick, after which
    // the same packet finds no taker.
    EXPECT_TRUE(DispatchPacketToTasks(12, 8, static_cast<std::int32_t>(answer.size()), answer.data()));
    TickTasks(0.0f);
    EXPECT_EQ(m_spRoot->GetChildCount(), 0u);
    EXPECT_FALSE(DispatchPacketToTasks(12, 8, static_cast<std::int32_t>(answer.size()), answer.data()));
}

TEST_F(DesktopWinTest, WhatCannotBeDroppedIsRefusedOrSendsNothing) {
    // Slot 5 is filled on purpose: 0x405 cut to ten bits is 5, so an index that wrapped would find
    // a real item and send a request.
    ItemContainer::Instance().StoreItem(9, m_spLot, 5);
    const struct {
        const char* m_pcWhat;
        std::int32_t m_iSource;
        std::int32_t m_iIndex;
        std::int32_t m_iKind;
        bool m_bTaken;
    } cases[] = {
        {"an NPC shop entry", 5, 0, 2, false},
        {"a skill", 2, 0, DropContents::KIND_SKILL, false},
        {"a quick-slot shortcut", 4, 0, DropContents::KIND_ITEM_BY_ID, false},
        {"a storage item", 6, 5, DropContents::KIND_ITEM, false},
        {"an academy reward", 20, 5, DropContents::KIND_ITEM, false},
        {"a slot index past the ten bits", 0, 0x405, DropContents::KIND_ITEM, false},
        // Taken, but the place holds nothing: the task ends without a request.
        {"an empty bag slot", 0, 6, DropContents::KIND_ITEM, true},
        {"a bag index past the bag", 0, 200, DropContents::KIND_ITEM, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Drop(c.m_iSource, c.m_iIndex, c.m_iKind), c.m_bTaken) << c.m_pcWhat;
        TickTasks(0.0f);
        EXPECT_EQ(m_spRoot->GetChildCount(), 0u) << c.m_pcWhat;
    }
    // Checked once after all rows, so a request sent by any of them shows up here.
    EXPECT_EQ(Zone(), std::vector<Bytes>{});
    // Source 17 maps to container 16: 16 * 1024 + 3 is 0x4003.
    EXPECT_EQ(DesktopWin::DropLocation(17, 3), 0x4003);
}

TEST(ItemDropTaskTest, TheDropBodyIsFourteenPackedBytes) {
    // No task tree here: the task stays on its own.
    const NiPointer<ItemDropTask> task = new ItemDropTask(nullptr, 0x2405, 0x01020304, -1, 0x7FFFFFFF);
    const auto body = task->GetBody();
    using Bytes = std::vector<std::uint8_t>;
    // Two bytes of location, then three four-byte values, low byte first. Alignment padding after
    // the location would make it sixteen bytes. The values -1 and 0x7FFFFFFF show that sign and
    // full width survive.
    EXPECT_EQ(Bytes(body.begin(), body.end()),
              (Bytes{0x05, 0x24, 0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
}

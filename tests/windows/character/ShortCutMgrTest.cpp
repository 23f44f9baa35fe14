// The shortcut model: its slot records and message bodies, filling it from the server's
// records, the changed slots it sends back, and the passes that keep it in step with the
// character's items and skills. Item and action tables are small fixtures of our own.

#include "data/ActionViewTable.h"
#include "data/ItemFactory.h"
#include "data/LearnedSkills.h"
#include "tests/data/ItemTestTables.h"
#include "windows/character/ShortCutMgr.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Action rows: {id, parent, type}. Icon index of an action = earlier top-level rows of
// its type.
struct ShortCutActionRow {
    std::uint8_t m_ucId;
    // 0xFFFF marks a top-level row; another value is the id of the action the row stands under.
    std::uint16_t m_usParent;
    // A shortcut record names an action by this type plus 4, so types 0, 1 and 2 arrive with the
    // codes 4, 5 and 6.
    std::uint32_t m_uiType;
};
// The order of the rows decides the icons. Action 4 gets icon 1 because action 1 is the one
// top-level row of type 0 before it; action 3 has that type too but stands under a parent and does
// not count.
constexpr ShortCutActionRow kShortCutActionRows[] = {
    {1, 0xFFFF, 0}, // basic action, icon 0
    {2, 0xFFFF, 1}, // emote, icon 0
    {3, 1, 0},      // under action 1: no icon of its own
    {4, 0xFFFF, 0}, // basic action, icon 1
    {5, 0xFFFF, 2}, // premium action, icon 0
    {6, 0xFFFF, 1}, // emote, icon 1
};

constexpr std::uint16_t kShortCutWeapon = kClassItem + 5;  // class 5
constexpr std::uint16_t kShortCutAmount = kClassItem + 24; // class 24, stackable
// An id without a row in the item table, used to stop the binding pass early.
constexpr std::uint16_t kShortCutUnknownItem = 999;

// What the data means depends on the code: 1 is an item id, 2 a bag position, 3 a skill, 4 to 6 an
// action, and 0 an emptied slot.
ShortCutRecord ShortCutRec(std::uint8_t slot, std::uint16_t code, std::uint32_t data) {
    ShortCutRecord record;
    record.m_ucSlot = slot;
    record.m_usCode = code;
    record.m_uiData = data;
    return record;
}

// The base class supplies the item tables and a folder for table files; this fixture adds an
// action table and a shortcut model. Tests fill the model with Put, run one of its passes and look
// at the slots through At, while GetChangedSlots shows what would go to the server.
class ShortCutMgrTest : public ItemTablesTest {
protected:
    void SetUp() override {
        ItemTablesTest::SetUp();
        ZrnWriter actions(ActionViewTable::kTableId);
        for (const ShortCutActionRow& row : kShortCutActionRows) {
            // The offsets must match those at which the action table reads its rows: the id at 0,
            // the parent at 65 and the type at 101 of 140 bytes.
            actions.AddRow(ZrnRowBuilder(140).U8(0, row.m_ucId).U16(65, row.m_usParent).U32(101, row.m_uiType));
        }
        m_kRoot.Write("ResSystem/ActionViewInfo.zrn", actions);
        ASSERT_TRUE(ActionViewTable::Load("ResSystem/ActionViewInfo.zrn"));
        LoadItems();
    }
    void TearDown() override {
        // The model is a member and would outlive this function, so it lets go of its items and
        // actions before the base takes the item tables down.
        m_kShortCuts.ClearAll();
        // The learned skills are not part of the fixture, so a skill learned in one test would
        // still be known in the next.
        ClearSkillLists();
        ItemTablesTest::TearDown();
    }

    void PutInBag(std::uint32_t slot, std::uint16_t id) {
        const ItemRecord record = MakeRecord(id);
        ItemContainer::Instance().StoreItem(9, ItemFactory::CreateFromInfo(&record), slot);
    }
    // Without notify the slot is not listed as changed, so a test can lay out its shortcuts and
    // still expect an empty list of changes afterwards.
    ShortCut* Put(std::uint32_t slot, ShortCut* shortcut, bool notify = false) {
        EXPECT_TRUE(m_kShortCuts.SetShortCut(shortcut, slot, notify));
        return shortcut;
    }
    ShortCutSkill* Skill(std::uint16_t id) {
        auto* skill = new ShortCutSkill;
        skill->SetSkillId(id);
        return skill;
    }
    // The id goes in as two bytes, low byte first, as in the server's data: 0x0457 becomes 0x57,
    // 0x04. No item is bound yet; ResolveItemShortcuts does that.
    ShortCutItem* ItemById(std::uint16_t id) {
        auto* item = new ShortCutItem;
        std::array<std::uint8_t, 2> bytes = {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8)};
        item->SetData(bytes);
        return item;
    }
    ShortCutInvPosItem* InvPos(std::uint32_t position) {
        auto* shortcut = new ShortCutInvPosItem;
        shortcut->SetPosition(position);
        return shortcut;
    }
    // The result is null for an empty slot and also for a shortcut of another kind, so a non-null
    // result proves the kind as well.
    template <class T> T* At(std::uint32_t slot) const {
        return dynamic_cast<T*>(m_kShortCuts.GetShortCut(slot));
    }

    ShortCutMgr m_kShortCuts;
};

TEST(ShortCutWireTest, BodiesRoundTripAndShortBodiesAreRefused) {
    // Slots 0 and 99 are the first and the last, and the third record fills all four data bytes.
    const std::vector<ShortCutRecord> records = {ShortCutRec(0, 3, 0x0457), ShortCutRec(99, 1, 0xFFFF),
                                                 ShortCutRec(42, 6, 0x12345678)};
    const std::vector<std::uint8_t> list = ShortCutWire::WriteListBody(records);
    // A two-byte count and three records of seven bytes make 23. The second record therefore
    // starts at 9, with its code at 10.
    ASSERT_EQ(list.size(), 2u + 3 * 7);
    EXPECT_EQ(list[2 + 7 + 1], 1) << "code at offset 1 of the second record";
    EXPECT_EQ(ShortCutWire::ReadListBody(list), records);

    const std::vector<std::uint8_t> change = ShortCutWire::WriteChangeBody(records);
    EXPECT_EQ(change.size(), 4u + 7 * 3) << "count byte, records, three zero bytes";
    EXPECT_EQ(change[0], 3);
    EXPECT_EQ(ShortCutWire::ReadChangeBody(change), records);

    // With four bytes around the records, 36 of them take 4 + 36 * 7 = 256 bytes. The last four of
    // the 40 are left out.
    const std::vector<ShortCutRecord> many(40, ShortCutRec(1, 3, 7));
    EXPECT_EQ(ShortCutWire::WriteChangeBody(many).size(), 256u) << "36 records fill one body";

    // A count past the records refuses the body whole.
    std::vector<std::uint8_t> shortList = list;
    shortList.pop_back();
    std::vector<std::uint8_t> shortChange = change;
    // The byte removed here is one of the closing zeros, and all three records are still whole.
    // The body is refused all the same, so the zeros count towards the required length.
    shortChange.pop_back();
    for (const auto& body : {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{5}, shortList}) {
        EXPECT_FALSE(ShortCutWire::ReadListBody(body)) << body.size();
    }
    for (const auto& body : {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{1, 0}, shortChange}) {
        EXPECT_FALSE(ShortCutWire::ReadChangeBody(body)) << body.size();
    }
    // A count of zero is a valid list without records, which is not the same as a refused body.
    EXPECT_EQ(ShortCutWire::ReadListBody(std::vector<std::uint8_t>{0, 0}), std::vector<ShortCutRecord>{});
}

TEST_F(ShortCutMgrTest, EachKindRoundTripsItsDataAndRefusesShortBuffers) {
    struct Case {
        int m_iKind;
        std::vector<std::uint8_t> m_kData;
    };
    const Case cases[] = {
        {ShortCut::KIND_SKILL, {0x57, 0x04}},
        {ShortCut::KIND_ACTION, {4, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0}},
        {ShortCut::KIND_SOUL_STONE, {}},
        {ShortCut::KIND_ITEM, {0x69, 0}},
        {ShortCut::KIND_INV_POS, {17, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_iKind);
        NiPointer<ShortCut> from = ShortCut::CreateByKind(c.m_iKind);
        NiPointer<ShortCut> to = ShortCut::CreateByKind(c.m_iKind);
        ASSERT_TRUE(from && to);
        EXPECT_EQ(from->GetKind(), c.m_iKind);
        // SetData returns the number of bytes it used, and 0 stands for a refusal.
        EXPECT_EQ(from->SetData(c.m_kData), c.m_kData.size());
        // A soul stone has no data, so there is no shorter buffer to try.
        if (!c.m_kData.empty()) {
            // The refused call must leave the earlier data in place, because the same object is
            // written out and compared with the full data below.
            EXPECT_EQ(from->SetData(std::span(c.m_kData).first(c.m_kData.size() - 1)), 0u);
        }
        // Sixteen bytes hold the longest data, the action's twelve. The zero filling lets the two
        // buffers be compared whole, including the part that was not written.
        std::array<std::uint8_t, 16> buffer{};
        if (c.m_iKind == ShortCut::KIND_ITEM) {
            // Without a bound item nothing is written; with one its id is.
            EXPECT_EQ(from->GetData(buffer), 0u);
            static_cast<ShortCutItem*>(from.Get())->SetItem(ItemFactory::CreateById(kShortCutAmount));
            ASSERT_EQ(from->GetData(buffer), 2u);
            EXPECT_EQ(buffer[0], kShortCutAmount);
            continue;
        }
        const std::size_t size = from->GetData(buffer);
        ASSERT_EQ(size, c.m_kData.size());
        EXPECT_TRUE(std::equal(c.m_kData.begin(), c.m_kData.end(), buffer.begin()));
        EXPECT_EQ(to->SetData(std::span(buffer).first(size)), size);
        std::array<std::uint8_t, 16> again{};
        EXPECT_EQ(to->GetData(again), size);
        EXPECT_EQ(again, buffer);
        // One byte too few writes nothing. For the soul stone the buffer is simply empty and the
        // result is 0 anyway.
        EXPECT_EQ(from->GetData(std::span(buffer).first(size ? size - 1 : 0)), 0u);
    }
    EXPECT_EQ(ShortCut::CreateByKind(0), nullptr);
    EXPECT_EQ(ShortCut::CreateByKind(6), nullptr);
}

TEST_F(ShortCutMgrTest, RecordsMakeTheirShortcuts) {
    struct Case {
        ShortCutRecord m_kRecord;
        int m_iKind; // 0: the slot stays empty
        std::uint32_t m_uiValue;
        // This is read for actions alone, so the other cases leave it at 0.
        std::uint32_t m_uiIcon = 0;
    };
    const Case cases[] = {
        {ShortCutRec(12, 3, 0x10457), ShortCut::KIND_SKILL, 0x0457}, // high bits ignored
        {ShortCutRec(13, 1, kShortCutWeapon), ShortCut::KIND_ITEM, kShortCutWeapon},
        {ShortCutRec(14, 2, 143), ShortCut::KIND_INV_POS, 143},
        {ShortCutRec(15, 4, 4), ShortCut::KIND_ACTION, 4, 1},
        {ShortCutRec(16, 5, 6), ShortCut::KIND_ACTION, 6, 1},
        {ShortCutRec(17, 6, 5), ShortCut::KIND_ACTION, 5, 0},
        {ShortCutRec(18, 4, 77), ShortCut::KIND_ACTION, 0}, // unknown action: placed unset
        {ShortCutRec(19, 7, 1), 0, 0},
        {ShortCutRec(20, 0, 0), 0, 0},
        {ShortCutRec(100, 3, 1), 0, 0}, // no such slot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_kRecord.m_ucSlot);
        // The result is true even for an unknown code and for slot 100; the slot shows whether a
        // shortcut was made. Only the null record further down gives false.
        EXPECT_TRUE(m_kShortCuts.AddFromRecord(&c.m_kRecord));
        ShortCut* shortcut = m_kShortCuts.GetShortCut(c.m_kRecord.m_ucSlot);
        if (c.m_iKind == 0) {
            EXPECT_EQ(shortcut, nullptr);
            continue;
        }
        ASSERT_NE(shortcut, nullptr);
        // The casts below are unchecked and rely on this assertion to have confirmed the kind.
        ASSERT_EQ(shortcut->GetKind(), c.m_iKind);
        switch (c.m_iKind) {
        case ShortCut::KIND_SKILL:
            EXPECT_EQ(static_cast<ShortCutSkill*>(shortcut)->GetSkillId(), c.m_uiValue);
            break;
        case ShortCut::KIND_ITEM:
            EXPECT_EQ(static_cast<ShortCutItem*>(shortcut)->GetItemId(), c.m_uiValue);
            break;
        case ShortCut::KIND_INV_POS:
            EXPECT_EQ(static_cast<ShortCutInvPosItem*>(shortcut)->GetPosition(), c.m_uiValue);
            break;
        default: {
            auto* action = static_cast<ShortCutAction*>(shortcut);
            EXPECT_EQ(action->GetActionId(), c.m_uiValue);
            EXPECT_EQ(action->GetIconIndex(), c.m_uiIcon);
            // An action that was not found keeps id 0, and its kind word is left unchecked. For
            // the others the word is the record's own code.
            if (c.m_uiValue != 0) {
                EXPECT_EQ(action->GetKindWord(), c.m_kRecord.m_usCode);
            }
        }
        }
    }
    EXPECT_FALSE(m_kShortCuts.AddFromRecord(nullptr));
    EXPECT_TRUE(m_kShortCuts.GetChangedSlots().empty()) << "the server's slots are not changes";
    // The model does not take this shortcut, so the pointer here holds the reference that frees it
    // in the end.
    const NiPointer<ShortCut> refused = Skill(1);
    EXPECT_FALSE(m_kShortCuts.SetShortCut(refused, 100, true));
    EXPECT_EQ(m_kShortCuts.GetShortCut(100), nullptr);
}

TEST_F(ShortCutMgrTest, AListReplacesTheModelUnlessItsCountRunsPast) {
    Put(5, Skill(9));
    const std::vector<std::uint8_t> list = ShortCutWire::WriteListBody(std::vector{ShortCutRec(7, 3, 1)});
    std::vector<std::uint8_t> lying = list;
    // Two records need 2 + 2 * 7 = 16 bytes and the body has 9.
    lying[0] = 2; // two records announced, one there
    EXPECT_FALSE(m_kShortCuts.LoadList(lying));
    EXPECT_NE(At<ShortCutSkill>(5), nullptr) << "a refused list changes nothing";
    EXPECT_EQ(At<ShortCutSkill>(7), nullptr);

    ASSERT_TRUE(m_kShortCuts.LoadList(list));
    // Slot 5 is not mentioned in the list and is emptied by it: a list describes the whole model
    // and is not merged into it.
    EXPECT_EQ(m_kShortCuts.GetShortCut(5), nullptr);
    EXPECT_NE(At<ShortCutSkill>(7), nullptr);

    // An empty list is accepted and clears each slot, where a body that is too short would have
    // changed nothing.
    ASSERT_TRUE(m_kShortCuts.LoadList(std::vector<std::uint8_t>{0, 0}));
    for (std::uint32_t slot = 0; slot < ShortCutMgr::kSlotCount; ++slot) {
        EXPECT_EQ(m_kShortCuts.GetShortCut(slot), nullptr) << slot;
    }
}

TEST_F(ShortCutMgrTest, ChangedSlotsAreSentOnceASecondWithTheirStateAtSending) {
    // Moving a skill from 3 to 7 and back: two records, each with the slot's final state.
    NiPointer<ShortCut> skill = Skill(0x0457);
    Put(3, skill);
    m_kShortCuts.SetShortCut(skill, 7, true);
    m_kShortCuts.SetShortCut(nullptr, 3, true);
    m_kShortCuts.SetShortCut(skill, 3, true);
    m_kShortCuts.SetShortCut(nullptr, 7, true);
    // The slots stand in the order of their first change, and the second change of a slot does not
    // list it again.
    EXPECT_EQ(m_kShortCuts.GetChangedSlots(), (std::vector<std::uint32_t>{7, 3}));

    m_kShortCuts.SendChanges(10.0f); // the first call starts the clock
    m_kShortCuts.SendChanges(11.0f); // not past the second
    EXPECT_EQ(m_kShortCuts.GetChangedSlots().size(), 2u);
    // The clock started at 10.0 and 11.0 is exactly one second on, which is not enough; 11.01 is
    // the first time past it.
    m_kShortCuts.SendChanges(11.01f);
    EXPECT_TRUE(m_kShortCuts.GetChangedSlots().empty()) << "sent (no connection here)";

    // What a body holds: an emptied slot as {slot, 0, 0}; a soul stone, an unknown action
    // and a bag position without an item make no record and leave no gap.
    PutInBag(4, kShortCutAmount);
    auto* action = new ShortCutAction;
    action->SetActionId(5);
    auto* lost = new ShortCutAction;
    // No row has id 200, so this action has nothing to send.
    lost->SetActionId(200);
    Put(1, skill, true);
    Put(2, new ShortCutSoulStone, true);
    Put(3, action, true);
    Put(4, lost, true);
    Put(5, InvPos(4), true);
    Put(6, InvPos(9), true);
    Put(7, InvPos(144), true);
    // This shortcut was never bound to an item, yet it yields a record, since the id is enough
    // here. GetData, by contrast, writes nothing without a bound item.
    Put(8, ItemById(kShortCutWeapon), true);
    Put(9, nullptr, true);
    // Nine slots changed and five records come out. The soul stone, the lost action and the
    // positions 9 and 144 are passed over, and their slots leave the list of changes along with
    // the rest.
    const std::vector<ShortCutRecord> expected = {ShortCutRec(1, 3, 0x0457), ShortCutRec(3, 6, 5),
                                                  ShortCutRec(5, 2, 4), ShortCutRec(8, 1, kShortCutWeapon),
                                                  ShortCutRec(9, 0, 0)};
    EXPECT_EQ(m_kShortCuts.TakeChangeRecords(), expected);
    EXPECT_TRUE(m_kShortCuts.GetChangedSlots().empty());

    // More changes than one body holds: the rest wait for the next second.
    for (std::uint32_t slot = 0; slot < 40; ++slot) {
        // Slot 0 makes no record and the 39 emptied slots make one each, so the body takes slots 1
        // to 36 and three are left.
        m_kShortCuts.SetShortCut(slot == 0 ? new ShortCutSoulStone : nullptr, slot, true);
    }
    const std::vector<ShortCutRecord> first = m_kShortCuts.TakeChangeRecords();
    ASSERT_EQ(first.size(), 36u);
    EXPECT_EQ(first.front().m_ucSlot, 1) << "the soul stone took no place";
    EXPECT_EQ(first.back().m_ucSlot, 36);
    EXPECT_EQ(m_kShortCuts.GetChangedSlots(), (std::vector<std::uint32_t>{37, 38, 39}));
    // Neither call adds anything: slot 100 does not exist and slot 37 is already waiting.
    m_kShortCuts.MarkDirty(100);
    m_kShortCuts.MarkDirty(37);
    EXPECT_EQ(m_kShortCuts.GetChangedSlots().size(), 3u);
}

TEST_F(ShortCutMgrTest, ItemShortcutsBindToTheCharactersItems) {
    PutInBag(10, kShortCutWeapon);
    PutInBag(11, kShortCutAmount);
    PutInBag(12, kShortCutWeapon + 1);
    Put(0, ItemById(kShortCutWeapon));
    Put(1, ItemById(kClassItem + 7)); // known, not held: a display item
    Put(2, new ShortCutItem);          // no id
    Put(3, InvPos(11));                // a stack: kept
    Put(4, InvPos(12));                // not a stack: emptied
    Put(5, InvPos(200));               // past the bag: emptied
    Put(6, InvPos(13));                // nothing there: emptied
    // False does not mean that nothing was done: slot 0 is bound and three slots are emptied in
    // this same pass.
    EXPECT_FALSE(m_kShortCuts.ResolveItemShortcuts());
    // The shortcut points at the very item in the bag and not at another one with the same id.
    EXPECT_EQ(At<ShortCutItem>(0)->GetItem(), ItemContainer::Instance().GetBagItem(10));
    ASSERT_NE(At<ShortCutItem>(1)->GetItem(), nullptr);
    EXPECT_EQ(At<ShortCutItem>(1)->GetItem()->GetItemId(), kClassItem + 7);
    EXPECT_NE(At<ShortCutItem>(2), nullptr) << "an unset item shortcut stays";
    EXPECT_NE(At<ShortCutInvPosItem>(3), nullptr);
    for (std::uint32_t slot : {4u, 5u, 6u}) {
        EXPECT_EQ(m_kShortCuts.GetShortCut(slot), nullptr) << slot;
    }
    // The slots this pass empties are not reported as changes, so nothing is sent for them.
    EXPECT_TRUE(m_kShortCuts.GetChangedSlots().empty());

    // An id the item table does not know ends the pass: later slots are not bound.
    m_kShortCuts.ClearAll();
    // The unknown id must stand in the lower slot, because the pass goes through the slots in
    // order and stops there.
    Put(0, ItemById(kShortCutUnknownItem));
    Put(1, ItemById(kShortCutWeapon));
    EXPECT_FALSE(m_kShortCuts.ResolveItemShortcuts());
    EXPECT_EQ(At<ShortCutItem>(1)->GetItem(), nullptr);
    m_kShortCuts.SetShortCut(nullptr, 0, false);
    // With the unknown id gone, the same pass reaches slot 1 and reports success.
    EXPECT_TRUE(m_kShortCuts.ResolveItemShortcuts());
    EXPECT_NE(At<ShortCutItem>(1)->GetItem(), nullptr);
}

TEST_F(ShortCutMgrTest, SkillsTheCharacterLacksLeaveTheirSlots) {
    ASSERT_TRUE(AddLearnedSkill(100, nullptr, 0));
    Put(0, Skill(100));   // learned
    Put(1, Skill(29150)); // a trade: kept without being learned
    Put(2, Skill(101));   // not learned
    Put(3, new ShortCutSoulStone);
    EXPECT_TRUE(At<ShortCutSkill>(0)->IsUsable());
    EXPECT_FALSE(At<ShortCutSkill>(2)->IsUsable());
    // The pass looks at skills alone, so the soul stone stays although it was never learned. The
    // emptied slot is not listed as a change.
    m_kShortCuts.RemoveInvalidSkills();
    EXPECT_NE(m_kShortCuts.GetShortCut(0), nullptr);
    EXPECT_NE(m_kShortCuts.GetShortCut(1), nullptr);
    EXPECT_EQ(m_kShortCuts.GetShortCut(2), nullptr);
    EXPECT_NE(m_kShortCuts.GetShortCut(3), nullptr);
    EXPECT_TRUE(m_kShortCuts.GetChangedSlots().empty());
}

TEST_F(ShortCutMgrTest, BagMovesAndActionIconsFollow) {
    Put(0, InvPos(5));
    Put(1, InvPos(9));
    // Cut to its low 16 bits, 0x10005 is 5, so this shortcut moves together with the one in slot
    // 0.
    Put(2, InvPos(0x10005)); // compared as 16 bits: position 5
    // In a swap both positions are exchanged: shortcuts at 5 go to 9 and those at 9 go to 5.
    m_kShortCuts.MoveInvPosShortcuts(9, 5, false); // swapped
    EXPECT_EQ(At<ShortCutInvPosItem>(0)->GetPosition(), 9u);
    EXPECT_EQ(At<ShortCutInvPosItem>(1)->GetPosition(), 5u);
    EXPECT_EQ(At<ShortCutInvPosItem>(2)->GetPosition(), 9u);
    // The new position comes first and the old one second. Slot 0 has thus gone from 5 to 9 to 20,
    // while slot 1, now at 5, is not touched.
    m_kShortCuts.MoveInvPosShortcuts(20, 9, true); // moved into an empty cell
    EXPECT_EQ(At<ShortCutInvPosItem>(0)->GetPosition(), 20u);
    EXPECT_EQ(At<ShortCutInvPosItem>(1)->GetPosition(), 5u);

    const ShortCutRecord emote = ShortCutRec(3, 5, 2);
    const ShortCutRecord other = ShortCutRec(4, 4, 1);
    m_kShortCuts.AddFromRecord(&emote);
    m_kShortCuts.AddFromRecord(&other);
    // A negative action id or a negative icon is refused, and the result tells so.
    EXPECT_FALSE(m_kShortCuts.UpdateActionIcons(-1, 3));
    EXPECT_FALSE(m_kShortCuts.UpdateActionIcons(2, -1));
    // The new icon goes to the shortcut of action 2; the one of action 1 beside it keeps icon 0.
    EXPECT_TRUE(m_kShortCuts.UpdateActionIcons(2, 17));
    EXPECT_EQ(At<ShortCutAction>(3)->GetIconIndex(), 17u);
    EXPECT_EQ(At<ShortCutAction>(4)->GetIconIndex(), 0u);
}

} // namespace

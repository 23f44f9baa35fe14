// The item icon: the picture, grade frame, corner mark, sub-icon and count of an item,
// an item id, a shop entry or an item-mall goods row.

#include "ui/ItemIcon.h"

#include "data/ItemFactory.h"
#include "tests/ui/IconTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Demo items: 100 + class (class 0 stacks to 99, class 5 (105) has a red frame and a
// corner mark, class 6 (106) a golden fill and a sub-icon, class 4 (104) is a quest
// item, class 24 (124) holds an amount of at most 200).
class ItemIconTest : public IconTest {
protected:
    // A gtest ASSERT needs a function returning void, so the helpers that return a value report a
    // failure with EXPECT and still return.
    ItemIcon* MakeIcon() {
        ItemIcon* pkIcon = ItemIcon::New(10, 10, nullptr);
        EXPECT_NE(pkIcon, nullptr);
        return pkIcon;
    }
    // The count is written after creation. If the factory yields nothing, the failure is recorded
    // and the null pointer is returned without being touched.
    static NiPointer<Item> MakeItem(std::uint16_t usId, std::uint8_t ucCount = 1) {
        NiPointer<Item> spItem = ItemFactory::CreateById(usId);
        EXPECT_NE(spItem, nullptr);
        if (spItem) {
            spItem->SetCount(ucCount);
        }
        return spItem;
    }
    // Folds three states into "(hidden)": no text object, a text object that is not shown, and one
    // without a string. Tests can then compare a single string and never read a null pointer.
    static std::string CountOf(const ItemIcon& kIcon) {
        RkWinText* pkText = kIcon.GetCountText();
        if (!pkText || !pkText->IsShown() || !pkText->GetText()) {
            return "(hidden)";
        }
        return pkText->GetText();
    }
};

TEST_F(ItemIconTest, CountsShowStacksAndAmountShares) {
    struct Case {
        std::uint16_t m_usId;
        std::uint8_t m_ucCount;
        // Zero means the record's bytes stay as the factory made them, so this table cannot
        // express an amount of zero.
        std::uint32_t m_uiAmount; // for the amount item
        const char* m_pcCount;
    };
    const Case kCases[] = {
        {100, 1, 0, "1"},          // stacks to 99: the count shows even for one
        {100, 42, 0, "42"},        //
        {105, 1, 0, "(hidden)"},   // a weapon does not stack
        {124, 1, 37, "18%"},       // 37 of 200, truncated
        {124, 1, 200, "100%"},     //
    };
    // One icon serves all the cases, so each SetItem must also undo what the previous item left,
    // such as the "42" before the weapon that shows no count.
    ItemIcon* pkIcon = MakeIcon();
    for (const Case& c : kCases) {
        SCOPED_TRACE("item " + std::to_string(c.m_usId));
        NiPointer<Item> spItem = MakeItem(c.m_usId, c.m_ucCount);
        if (c.m_uiAmount != 0) {
            ItemRecord& kRecord = spItem->GetRecord();
            for (int i = 0; i < 4; ++i) {
                // The amount is stored in four bytes, lowest first: 200 becomes C8 00 00 00. The
                // share shown is a whole percentage of the 200 maximum, so 37 gives 18.5 and reads
                // "18%".
                kRecord.m_aucBytes[ItemRecord::kAttributeOffset + static_cast<std::size_t>(i)] =
                    static_cast<std::uint8_t>(c.m_uiAmount >> (8 * i));
            }
        }
        pkIcon->SetItem(spItem, true);
        EXPECT_EQ(CountOf(*pkIcon), c.m_pcCount);
        EXPECT_EQ(pkIcon->GetItem(), spItem);
        EXPECT_TRUE(pkIcon->IsShown());
        EXPECT_TRUE(pkIcon->IsEnabled());
    }
    // The switch outlives the item: the stack of 7 set afterwards would otherwise show its count.
    pkIcon->SetCountShown(false);
    pkIcon->SetItem(MakeItem(100, 7), true);
    EXPECT_EQ(CountOf(*pkIcon), "(hidden)") << "a switched-off count never shows";
}

TEST_F(ItemIconTest, NullClearsAndAnItemWithoutViewChangesNothing) {
    ItemIcon* pkIcon = MakeIcon();
    // This item is created while the view table is still loaded. Made after the release below, it
    // would lack a view as well and could not serve as the item the icon keeps.
    NiPointer<Item> spItem = MakeItem(100, 5);
    pkIcon->SetItem(spItem, true);
    // An item made while its id had no view row: the icon keeps the item it shows.
    ItemViewInfoTab::ReleaseInstance();
    NiPointer<Item> spBlind = ItemFactory::CreateById(101);
    // The table is back before the icon sees the item, and the item still has no view. The refusal
    // therefore comes from the item itself, not from an absent table.
    ASSERT_TRUE(ItemViewInfoTab::Load("ResSystem\\ItemViewInfo.zrn"));
    ASSERT_NE(spBlind, nullptr);
    ASSERT_FALSE(spBlind->GetViewInfo());
    pkIcon->SetItem(spBlind, true);
    EXPECT_EQ(pkIcon->GetItem(), spItem);
    EXPECT_EQ(CountOf(*pkIcon), "5");

    // Taken just before the clear, while both the test and the icon hold the item, so the
    // difference of one is the icon's own reference.
    const std::uint32_t uiRefs = spItem->GetRefCount();
    pkIcon->SetItem(nullptr, true);
    EXPECT_EQ(pkIcon->GetItem(), nullptr);
    EXPECT_EQ(spItem->GetRefCount(), uiRefs - 1) << "the reference is dropped";
    EXPECT_EQ(pkIcon->GetItemId(), 0xFFFF);
    EXPECT_FALSE(pkIcon->IsShown());
    EXPECT_FALSE(pkIcon->IsEnabled());
    EXPECT_EQ(CountOf(*pkIcon), "(hidden)");
}

TEST_F(ItemIconTest, GradeFrameOverlayAndSubIconFollowTheViewRow) {
    struct Case {
        std::uint16_t m_usId;
        // Border and fill are separate: item 105 has both, item 106 only the fill. A colour is
        // compared only where its part is shown, so the black border given for 106 is never
        // checked.
        bool m_bBorder, m_bFill, m_bOverlay, m_bSub;
        NiColorA m_kBorder, m_kFill;
    };
    const NiColorA kBlack(0, 0, 0, 1);
    const Case kCases[] = {
        {100, false, false, false, false, kBlack, kBlack},
        {105, true, true, true, false, NiColorA(1, 0, 0, 1), kBlack},
        {106, false, true, false, true, kBlack, NiColorA(160 / 255.0f, 120 / 255.0f, 20 / 255.0f, 1)},
    };
    ItemIcon* pkIcon = MakeIcon();
    for (const Case& c : kCases) {
        SCOPED_TRACE("item " + std::to_string(c.m_usId));
        pkIcon->SetItemById(c.m_usId);
        // Border, fill and corner mark are each checked twice, by the icon's own flag and by the
        // state of the geometry, so that the two cannot drift apart.
        EXPECT_EQ(pkIcon->IsFrameBorderShown(), c.m_bBorder);
        EXPECT_EQ(Shown(pkIcon->GetFrameBorder()), c.m_bBorder);
        EXPECT_EQ(pkIcon->IsFrameFillShown(), c.m_bFill);
        EXPECT_EQ(Shown(pkIcon->GetFrameFill()), c.m_bFill);
        EXPECT_EQ(pkIcon->IsVarOverlayShown(), c.m_bOverlay);
        EXPECT_EQ(Shown(pkIcon->GetVarOverlay()), c.m_bOverlay);
        EXPECT_EQ(pkIcon->IsSubIconShown(), c.m_bSub);
        if (c.m_bBorder) {
            EXPECT_EQ(pkIcon->GetFrameBorder()->GetScreenData()->GetColors()[0], c.m_kBorder);
        }
        if (c.m_bFill) {
            EXPECT_EQ(pkIcon->GetFrameFill()->GetScreenData()->GetColors()[0], c.m_kFill);
        }
        EXPECT_EQ(pkIcon->GetItem(), nullptr) << "an id alone holds no item";
        EXPECT_EQ(CountOf(*pkIcon), "(hidden)");
    }
    // The corner mark shows cell 3 of its atlas; the frame surrounds the picture.
    pkIcon->SetItemById(105);
    float x, y, w, h;
    TexelRect(pkIcon->GetVarOverlay(), 256, 256, x, y, w, h);
    // Cell 3 starting at texel 96 means cells 32 texels wide, counted from zero.
    EXPECT_FLOAT_EQ(x, 96.0f);
    EXPECT_EQ(pkIcon->GetFrameBorder()->GetTranslate(), NiPoint3(-1, -1, 0));
    // Either argument alone is enough to suppress the sub-icon: here the name "-" comes with a
    // usable cell number, and the next call pairs a real name with cell -1.
    pkIcon->SetSubIcon("-", 3);
    EXPECT_FALSE(pkIcon->IsSubIconShown());
    pkIcon->SetSubIcon("SubIcon01", -1);
    EXPECT_FALSE(pkIcon->IsSubIconShown());
    // 0xFFFF is the empty id. The border was showing for item 105, so this also checks that
    // clearing the icon takes its frame away.
    pkIcon->SetItemById(0xFFFF);
    EXPECT_FALSE(pkIcon->IsShown());
    EXPECT_FALSE(pkIcon->IsFrameBorderShown());
}

TEST_F(ItemIconTest, QuestItemsShowTheMarkUntilTheirQuestIsDone) {
    // Quest 7 reports status 6, a finished one, in every case below. If its record were not
    // ignored, it could pass item 104 off as done and hide the mark for statuses 5 and 0.
    ItemIcon::ms_kQuestItemRecords = [](const auto& visit) {
        visit(ItemIcon::QuestItemRecord{true, false, 104, 7});  // flag 29 set: ignored
        visit(ItemIcon::QuestItemRecord{false, true, 104, 8});
    };
    struct Case {
        std::uint8_t m_ucStatus;
        bool m_bMark;
    };
    ItemIcon* pkIcon = MakeIcon();
    for (const Case& c : {Case{6, false}, Case{8, false}, Case{5, true}, Case{0, true}}) {
        // The lambda refers to this pass's case, so it may be called only until the pass ends; the
        // next pass replaces it, and it is reset after the loop.
        ItemIcon::ms_kQuestStatus = [&](std::uint16_t usQuest) {
            return usQuest == 8 ? c.m_ucStatus : std::uint8_t{6};
        };
        pkIcon->SetItemById(104);
        EXPECT_EQ(pkIcon->IsVarOverlayShown(), c.m_bMark) << "status " << int(c.m_ucStatus);
        if (c.m_bMark) {
            EXPECT_EQ(pkIcon->GetVarOverlayCell(), 57) << "cell 57 of VarItem000";
        }
    }
    // Both hooks are static and shared by all icons, so they are reset here to keep them from
    // reaching later tests. The last check relies on the reset too.
    ItemIcon::ms_kQuestItemRecords = nullptr;
    ItemIcon::ms_kQuestStatus = nullptr;
    EXPECT_FALSE(ItemIcon::IsQuestItemDone(104)) << "no quest manager: not done";
}

TEST_F(ItemIconTest, ShopEntriesAndGoodsRows) {
    ItemIcon* pkIcon = MakeIcon();
    // The id follows the slot byte, low byte first: 100 + 0 * 256 = 100. The entry with FF FF
    // therefore holds 0xFFFF, the empty id.
    const std::uint8_t kEntry[3] = {4, 100, 0}; // slot 4, item 100 (stacks to 99)
    pkIcon->SetFromRecord(kEntry);
    EXPECT_TRUE(pkIcon->IsShown());
    EXPECT_EQ(CountOf(*pkIcon), "99") << "the entry shows the stack size";
    const std::uint8_t kNone[3] = {4, 0xFF, 0xFF};
    pkIcon->SetFromRecord(kNone);
    EXPECT_FALSE(pkIcon->IsShown());
    pkIcon->SetFromRecord(nullptr);
    EXPECT_FALSE(pkIcon->IsShown());

    // The argument is the key of a goods row, not an item id. Key 99 is tried while this row is
    // still showing, so the icon has something to clear.
    pkIcon->SetShopGoods(1);
    EXPECT_TRUE(pkIcon->IsShown());
    EXPECT_EQ(pkIcon->GetCell(), 7);
    EXPECT_TRUE(pkIcon->IsFrameBorderShown());
    EXPECT_TRUE(pkIcon->IsVarOverlayShown());
    pkIcon->SetShopGoods(99);
    EXPECT_FALSE(pkIcon->IsShown()) << "an unknown key clears the icon";
}

TEST_F(ItemIconTest, ANonInteractiveIconIgnoresTheMouse) {
    ItemIcon* pkIcon = MakeIcon();
    pkIcon->SetMarked(true);
    pkIcon->SetItem(MakeItem(105), false);
    EXPECT_FALSE(pkIcon->IsInteractive());
    // The icon was created at (10, 10), so this point lies on it. The pointer stays there for both
    // halves, leaving the second argument of SetItem as the only difference.
    ResetWinInput(20, 20);
    bool bTook = false;
    pkIcon->ProcessInput(bTook);
    EXPECT_FALSE(bTook);
    EXPECT_FALSE(Shown(pkIcon->GetOverHighlight()));
    pkIcon->SetItem(MakeItem(105), true);
    pkIcon->ProcessInput(bTook);
    EXPECT_TRUE(bTook);
    EXPECT_TRUE(Shown(pkIcon->GetOverHighlight()));
}

TEST_F(ItemIconTest, TintQuadsTakeTheirColours) {
    ItemIcon* pkIcon = MakeIcon();
    // The tint quads are fetched only after this call, which gives them their starting colours.
    pkIcon->CreateOverlayGeometry();
    ASSERT_NE(pkIcon->GetTintA(), nullptr);
    EXPECT_EQ(pkIcon->GetTintA()->GetScreenData()->GetColors()[0], NiColorA(1, 1, 0, 0.502f));
    EXPECT_EQ(pkIcon->GetTintB()->GetScreenData()->GetColors()[0], NiColorA(0, 0, 0, 0));
    // Channels are given as 0 to 255 and stored as fractions: an alpha of 51 becomes 51 / 255 =
    // 0.2.
    pkIcon->SetTintA(255, 0, 0, 51);
    pkIcon->SetTintB(0, 0, 255, 255);
    EXPECT_EQ(pkIcon->GetTintA()->GetScreenData()->GetColors()[0], NiColorA(1, 0, 0, 0.2f));
    EXPECT_EQ(pkIcon->GetTintB()->GetScreenData()->GetColors()[0], NiColorA(0, 0, 1, 1));
}

} // namespace

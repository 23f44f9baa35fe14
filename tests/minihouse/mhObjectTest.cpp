// A mini-house piece of furniture on its own: its names and rows from its item, its place
// and turn, and its seats.

#include "minihouse/mhObject.h"

#include "data/DataTableRegistry.h"
#include "tests/data/MiniHouseTestTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Exercises a furniture piece without a room: Init binds it to a model node and its item's row,
// after which place, seats and state models are changed through the piece and checked on the nodes
// themselves. Tests that need item rows load tables under the fixture's root, and TearDown
// releases the tables after each test. The last test covers the element that holds a model, which
// can adopt, load or clone one.
class mhObjectTest : public ::testing::Test {
protected:
    void TearDown() override { ReleaseDataTables(); }
    DataTestRoot m_kRoot;
};

} // namespace

TEST_F(mhObjectTest, InitTakesTheModelAndTheRowOfTheItem) {
    ASSERT_NO_FATAL_FAILURE(LoadMiniHouseTables(m_kRoot, {{500, "Chair", 11}, {501, "Bare", 12, "Floor", 0, 1, false}}));
    mhObject noModel;
    // The cast picks the node overload, since Init also accepts a table element. A null model
    // answers 4 and leaves the piece without an id.
    EXPECT_EQ(noModel.Init(3, 500, static_cast<NiNode*>(nullptr)), 4);
    EXPECT_EQ(noModel.GetObjectId(), mhObject::kNone);

    struct Case {
        std::uint16_t m_usItem;
        std::uint16_t m_usKey;
    };
    // Only item 500 yields its key. Item 501 has a row with key 12 but its last flag is false, and
    // 999 has no row; both still initialise, with kNone as key.
    for (const Case& c : {Case{500, 11}, Case{501, mhObject::kNone}, Case{999, mhObject::kNone}}) {
        mhObject piece;
        NiNodePtr model = new NiNode;
        ASSERT_EQ(piece.Init(42, c.m_usItem, model), 1);
        EXPECT_EQ(piece.GetFurnitureKey(), c.m_usKey) << "item " << c.m_usItem;
        EXPECT_EQ(piece.GetRootName(), "Rooot@42");
        EXPECT_STREQ(model->GetName(), "Rooot@42");
        EXPECT_EQ(piece.GetModel(), model);
    }
}

TEST_F(mhObjectTest, PlaceTurnAndSeats) {
    mhObject piece;
    NiNodePtr model = new NiNode;
    ASSERT_EQ(piece.Init(1, 500, model), 1);
    piece.SetPosition(NiPoint3(1.0f, 2.0f, 3.0f));
    piece.SetRotation(static_cast<float>(M_PI / 2));
    EXPECT_EQ(model->GetTranslate(), NiPoint3(1.0f, 2.0f, 3.0f));
    const NiPoint3 turned = model->GetRotate() * NiPoint3(1.0f, 0.0f, 0.0f);
    // The x axis must land on the y axis; fabs accepts either direction of turn.
    EXPECT_NEAR(std::fabs(turned.y), 1.0f, 1e-5f) << "a quarter turn about the upright axis";
    EXPECT_NEAR(turned.z, 0.0f, 1e-5f);

    EXPECT_TRUE(piece.TakeSeat(0, 100));
    EXPECT_FALSE(piece.TakeSeat(0, 101)) << "a taken seat is not given twice";
    EXPECT_TRUE(piece.TakeSeat(2, 101));
    EXPECT_FALSE(piece.IsSeatFree(0));
    EXPECT_TRUE(piece.IsSeatFree(1));
    EXPECT_EQ(piece.SeatOccupant(2), 101);
    EXPECT_EQ(piece.SeatOccupant(1), mhObject::kNone);
    EXPECT_EQ(piece.FindSeatOf(101), 2);
    // A seat is left by occupant id, not by seat index, so 100 frees seat 0.
    piece.LeaveSeat(100);
    EXPECT_TRUE(piece.IsSeatFree(0));
    EXPECT_EQ(piece.FindSeatOf(100), mhObject::kNoSeat);
}

TEST_F(mhObjectTest, StatesShowTheirModelsAndKeepThePlace) {
    mhObject piece;
    NiNodePtr normal = new NiNode;
    ASSERT_EQ(piece.Init(1, 500, normal), 1);
    piece.SetPosition(NiPoint3(1.0f, 2.0f, 3.0f));
    piece.SetRotation(0.5f);
    auto lying = std::make_unique<ResElement>();
    NiNodePtr lyingModel = new NiNode;
    // The local pointer keeps the node comparable after the element is moved into the piece.
    lying->Adopt(lyingModel);
    ASSERT_TRUE(piece.AddStateModel(3, std::move(lying)));
    struct Case {
        std::int32_t m_iState;
        bool m_bSwitched;
        NiNode* m_pkShown;
        // The state expected afterwards; it differs from the requested one only when the switch is
        // refused. The cases share one piece, so their order matters: refused state 2 must leave
        // the model and number of state 4.
        std::int32_t m_iKept;
    };
    // State 4 shows key 3, state 0 key 1; a state without a model changes nothing.
    for (const Case& c : {Case{4, true, lyingModel, 4}, Case{2, false, lyingModel, 4}, Case{0, true, normal, 0},
                          Case{1, true, normal, 1}}) {
        // State 1 after state 0 shows the same node yet still answers true, so the result means
        // the state was accepted, not that the model changed.
        EXPECT_EQ(piece.SetState(c.m_iState), c.m_bSwitched) << c.m_iState;
        EXPECT_EQ(piece.GetModel(), c.m_pkShown) << c.m_iState;
        EXPECT_EQ(piece.GetState(), c.m_iKept) << c.m_iState;
        EXPECT_EQ(piece.GetModel()->GetTranslate(), NiPoint3(1.0f, 2.0f, 3.0f)) << "the place goes with the state";
    }
    EXPECT_EQ(lyingModel->GetRotate(), normal->GetRotate());
}

TEST(ResElementTest, LoadsByTheLastCharacterAndClones) {
    ResElement element;
    EXPECT_FALSE(element.Load("ResItem\\MHItem\\Chair\\Chair.dds", "X")) << "neither f nor m";
    EXPECT_FALSE(element.Load("", "X"));
    EXPECT_EQ(element.GetRoot(), nullptr);
    EXPECT_FALSE(element.MakeClone(nullptr, "X"));
    // The source here is the element itself, still empty after the failed loads.
    EXPECT_FALSE(element.MakeClone(&element, "X")) << "a source without its model";
    ResElement source;
    NiNodePtr model = new NiNode;
    model->AttachChild(new NiNode);
    source.Adopt(model);
    ASSERT_TRUE(element.MakeClone(&source, "Rooot@4"));
    ASSERT_NE(element.GetRoot(), nullptr);
    EXPECT_NE(element.GetRoot(), model.Get());
    EXPECT_STREQ(element.GetRoot()->GetName(), "Rooot@4");
    // The suffix goes before the extension, or at the end when the name has no dot.
    EXPECT_EQ(InsertBeforeDot("ResItem\\MHItem\\Chair\\Chair.nif", "_02"), "ResItem\\MHItem\\Chair\\Chair_02.nif");
    EXPECT_EQ(InsertBeforeDot("Chair", "_03"), "Chair_03");
}

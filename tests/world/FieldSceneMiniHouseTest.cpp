// The mini-house room's furniture on the field scene: a piece added once from its item and
// furniture rows, found by id and along the mouse ray, taken in hand to be moved unless its
// row fixes it, and let go again.

#include "tests/data/MiniHouseTestTables.h"
#include "tests/world/FieldSceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint16_t kChairItem = 500;
constexpr std::uint16_t kLampItem = 501;   // its row fixes it in place
constexpr std::uint16_t kBareItem = 502;   // an item without a furniture row

class FieldSceneMiniHouse : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kScene.Init(1024.0f, 768.0f));
        ASSERT_NO_FATAL_FAILURE(LoadMiniHouseTables(
            m_kData, {{kChairItem, "Chair", 11, "FloorChair"},
                      {kLampItem, "Lamp", 12, "FloorLamp", 0, 0},
                      {kBareItem, "Bare", 13, "Floor", 0, 1, false}}));
        m_spRoom = new NiNode;
        m_kScene.GetMiniHouse().SetRoomNode(m_spRoom);
        m_kScene.GetMiniHouse().SetMouseMode(1);
    }
    void TearDown() override {
        m_kScene.Release();
        ReleaseDataTables();
    }
    // A piece with a ball the picks meet, at x along the line the ray runs.
    mhObject* AddPiece(std::uint16_t id, std::uint16_t item, float x) {
        EXPECT_EQ(m_kScene.AddMiniHouseFurniture(id, item, NiPoint3(x, 0.0f, 0.0f), 0.0f, 0, true), 1);
        mhObject* piece = m_kScene.FindMiniHouseObject(id);
        if (piece) {
            piece->GetModel()->AttachChild(MakeSphereTarget("Seat", NiPoint3(0.0f, 0.0f, 0.0f), 10.0f));
            m_spRoom->Update(0.0f);
        }
        return piece;
    }

    FieldSceneData m_kData{"field_minihouse"};
    TestFieldScene m_kScene;
    NiNodePtr m_spRoom;
};

} // namespace

TEST_F(FieldSceneMiniHouse, APieceIsAddedOnceFromItsRows) {
    mhObject* chair = AddPiece(7, kChairItem, 0.0f);
    ASSERT_NE(chair, nullptr);
    EXPECT_EQ(chair->GetRootName(), "Rooot@7");
    EXPECT_STREQ(chair->GetModel()->GetName(), "Rooot@7");
    EXPECT_EQ(chair->GetFurnitureKey(), 11);
    EXPECT_EQ(chair->GetModel()->GetParent(), m_spRoom);
    // The same id again moves the piece it has and adds none.
    EXPECT_EQ(m_kScene.AddMiniHouseFurniture(7, kChairItem, NiPoint3(5.0f, 6.0f, 7.0f), 0.0f, 0, true), 1);
    EXPECT_EQ(m_kScene.FindMiniHouseObject(7), chair);
    EXPECT_EQ(chair->GetModel()->GetTranslate(), NiPoint3(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(m_kScene.GetMiniHouse().GetObjectCount(), 1u);
    // Without the furniture row or the item row nothing is added.
    EXPECT_EQ(m_kScene.AddMiniHouseFurniture(8, kBareItem, NiPoint3(), 0.0f, 0, true), 0);
    EXPECT_EQ(m_kScene.AddMiniHouseFurniture(9, 999, NiPoint3(), 0.0f, 0, true), 0);
    EXPECT_EQ(m_kScene.FindMiniHouseObject(8), nullptr);
    EXPECT_EQ(m_kScene.GetMiniHouse().GetObjectCount(), 1u);
}

TEST_F(FieldSceneMiniHouse, TheRayFindsTheNearestPiece) {
    mhObject* chair = AddPiece(7, kChairItem, 0.0f);
    mhObject* lamp = AddPiece(8, kLampItem, 100.0f);
    const NiPoint3 alongY(0.0f, 1.0f, 0.0f);
    struct Case {
        NiPoint3 m_kFrom;
        NiPoint3 m_kDirection;
        mhObject* m_pkFound;
    };
    const Case cases[] = {
        {NiPoint3(0.0f, -1000.0f, 0.0f), alongY, chair},
        {NiPoint3(100.0f, -1000.0f, 0.0f), alongY, lamp},
        {NiPoint3(500.0f, -1000.0f, 0.0f), alongY, nullptr},
        // Along the line of both the nearer one counts.
        {NiPoint3(-1000.0f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f), chair},
        {NiPoint3(1000.0f, 0.0f, 0.0f), NiPoint3(-1.0f, 0.0f, 0.0f), lamp},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_kScene.PickMiniHouseFurniture(c.m_kFrom, c.m_kDirection), c.m_pkFound)
            << "from x " << c.m_kFrom.x;
    }
}

TEST_F(FieldSceneMiniHouse, APieceIsTakenInHandUnlessItsRowFixesIt) {
    mhObject* chair = AddPiece(7, kChairItem, 0.0f);
    mhObject* lamp = AddPiece(8, kLampItem, 100.0f);
    MiniHouseRoom& room = m_kScene.GetMiniHouse();
    NiNodePtr stranger = new NiNode;
    struct Case {
        NiAVObject* m_pkNode;
        int m_iResult;
    };
    const Case cases[] = {
        {nullptr, 4},
        {stranger, 8},
        {lamp->GetModel(), 0},
        {chair->GetModel()->GetAt(0), 1}, // a node below the piece's root
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_kScene.PickMiniHouseObject(c.m_pkNode, 3, true), c.m_iResult);
        if (c.m_iResult != 1) {
            EXPECT_EQ(room.GetPlacing(), nullptr);
            EXPECT_EQ(room.GetMouseMode(), 1);
        }
    }
    EXPECT_EQ(room.GetMouseMode(), 3);
    EXPECT_EQ(room.GetPlacing(), chair->GetModel());
    EXPECT_EQ(room.GetPlacingKindText(), "FloorChair");
    EXPECT_EQ(room.GetPicked(), 7);
    EXPECT_TRUE(room.IsNewPlacement());
    EXPECT_EQ(m_kScene.ClearMiniHouseSelection(), 1);
    EXPECT_EQ(room.GetMouseMode(), 1);
    EXPECT_EQ(room.GetPlacing(), nullptr);
    EXPECT_EQ(room.GetPicked(), mhObject::kNone);
    EXPECT_FALSE(room.IsNewPlacement());
}

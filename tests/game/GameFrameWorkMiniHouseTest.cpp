// The held furniture of a mini house: where it may follow the cursor by its kind, the
// mode and the room part's flags; and the editing share of the mouse outside editing.

#include "game/GameFrameWork.h"

#include "engine/core/NiNode.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

namespace {

class GameFrameWorkMiniHouseTest : public ::testing::Test {
protected:
    void TearDown() override { Room().Release(); }
    static MiniHouseRoom& Room() { return FieldScene::Instance().GetMiniHouse(); }
    GameFrameWork m_kGame;
};

TEST_F(GameFrameWorkMiniHouseTest, HeldFurnitureFollowsWhereItsKindMayStand) {
    using Flags = MiniHouseRoom::RoomPartFlags;
    struct Case {
        const char* name;
        int mode;
        const char* kind;
        bool part;
        Flags flags;
        bool follows;
    };
    const Case cases[] = {
        {"wall on a wall part", 3, "WallLamp", true, {1, 0, 0}, true},
        {"wall on a floor part", 3, "WallLamp", true, {0, 1, 1}, false},
        {"floor on a floor part", 3, "FloorRug", true, {0, 1, 0}, true},
        {"roof on a roof part", 3, "RoofBell", true, {0, 0, 1}, true},
        {"no room part", 3, "FloorRug", false, {1, 1, 1}, false},
        {"other kind", 3, "TableLeg", true, {1, 1, 1}, false},
        {"kind text too short", 3, "Floor", true, {1, 1, 1}, false},
        {"second mode: floor without part", 5, "FloorRug", false, {}, true},
        {"second mode: never a wall", 5, "WallLamp", true, {1, 1, 1}, false},
        {"editing off", 1, "FloorRug", true, {1, 1, 1}, false},
    };
    const NiPoint3 start(10.0f, 20.0f, 0.0f);
    const NiPoint3 to(40.0f, 25.0f, 3.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NiNodePtr held = new NiNode;
        held->SetTranslate(start);
        Room().SetPlacing(held);
        Room().SetMouseMode(c.mode);
        Room().SetPlacingKindText(c.kind);
        Room().SetPlacingRoomPart(c.part ? &c.flags : nullptr);
        m_kGame.MoveHeldFurniture(to);
        EXPECT_EQ(held->GetTranslate() == to, c.follows);
        EXPECT_EQ(held->GetTranslate() == start, !c.follows);
        Room().Release();
    }
}

TEST_F(GameFrameWorkMiniHouseTest, RoomEditingTakesTheMouseOnlyWhileEditing) {
    NiNodePtr held = new NiNode;
    held->SetTranslate(NiPoint3(1.0f, 1.0f, 0.0f));
    Room().SetPlacing(held);
    Room().SetPlacingKindText("FloorRug");
    const MiniHouseRoom::RoomPartFlags floor{0, 1, 0};
    Room().SetPlacingRoomPart(&floor);
    std::int32_t click = 0;
    NiPoint3 point(7.0f, 8.0f, 0.0f);
    // Outside editing nothing happens and the input goes on.
    Room().SetMouseMode(0);
    EXPECT_FALSE(m_kGame.HandleRoomEditMouse(0, NiPoint3::ZERO, -NiPoint3::UNIT_Z, click, point));
    EXPECT_EQ(held->GetTranslate(), NiPoint3(1.0f, 1.0f, 0.0f));
    // Moving a held object without Ctrl: it follows the picked point, the input goes on.
    Room().SetMouseMode(3);
    EXPECT_FALSE(m_kGame.HandleRoomEditMouse(0, NiPoint3::ZERO, -NiPoint3::UNIT_Z, click, point));
    EXPECT_EQ(held->GetTranslate(), point);
    // A refused placement leaves it where it is.
    const NiPoint3 other(9.0f, 9.0f, 0.0f);
    NiPoint3 refusedAt = other;
    EXPECT_FALSE(m_kGame.HandleRoomEditMouse(5, NiPoint3::ZERO, -NiPoint3::UNIT_Z, click, refusedAt));
    EXPECT_EQ(held->GetTranslate(), point);
}

} // namespace

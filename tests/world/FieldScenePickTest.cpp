// The field scene's ground height and picks: terrain against the "#CD" collision parts,
// the camera's obstacle ray, the characters, dropped items and house objects a click
// meets, and the mini house's edit answers.

#include "tests/world/FieldSceneTestSupport.h"
#include "world/CRkTerrain.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Fixture for the picks. AddChar and AddItem hang balls below the scene's roots and note each node
// in a map; the scene turns a hit node into a character or an item through the two callbacks set
// here, which read those maps. Most rays start at m_kFrom and run along m_kAlongY.
class FieldScenePicks : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a scene
        // whose Init failed.
        ASSERT_TRUE(m_kScene.Init(1024.0f, 768.0f));
        // Both callbacks capture this and look into the fixture's maps, so they may be called only
        // while the fixture lives.
        GetWorldServices().m_kCharOfNode = [this](NiAVObject* node, FieldPickedChar& picked) {
            const auto it = m_kChars.find(node);
            // A node that AddChar did not register is no character, and picked is left untouched.
            if (it == m_kChars.end()) {
                return false;
            }
            picked = it->second;
            return true;
        };
        GetWorldServices().m_kDropItemOfNode = [this](NiAVObject* node) -> DropItem* {
            const auto it = m_kItems.find(node);
            return it != m_kItems.end() ? it->second : nullptr;
        };
    }
    void TearDown() override { m_kScene.Release(); }

    // A character's "_CharZarun_" ball below the root.
    Char* AddChar(NiNode* root, const NiPoint3& at, bool monster = false, bool alive = true) {
        // The ball has radius 10, so a ray along its centre meets it 10 before the centre. Tests
        // must count with that surface distance, not with the centre's.
        NiNode* node = MakeSphereTarget("_CharZarun_", at, 10.0f);
        root->AttachChild(node);
        // The picks work on world positions and bounds, which are current only after an Update; a
        // ball attached without it could be missed.
        root->Update(0.0f);
        // The handle is just the address of a byte in m_acHandles, with no Char behind it: compare
        // it, never dereference it. The map's size before the insert is the index, so each
        // character gets its own byte.
        Char* handle = reinterpret_cast<Char*>(&m_acHandles[m_kChars.size()]);
        m_kChars[node] = FieldPickedChar{handle, false, monster, alive};
        return handle;
    }
    DropItem* AddItem(const NiPoint3& at) {
        NiNode* node = MakeSphereTarget("_DropItem_", at, 10.0f);
        m_kScene.GetDropItemRoot()->AttachChild(node);
        m_kScene.GetDropItemRoot()->Update(0.0f);
        // Items take their bytes from index 10 on, so their addresses differ from the characters'
        // as long as a test adds at most ten of each; m_acHandles has 20.
        DropItem* item = reinterpret_cast<DropItem*>(&m_acHandles[10 + m_kItems.size()]);
        m_kItems[node] = item;
        return item;
    }

    FieldSceneData m_kData{"field_picks"};
    WorldServicesReset m_kReset;
    TestFieldScene m_kScene;
    std::map<NiAVObject*, FieldPickedChar> m_kChars;
    std::map<NiAVObject*, DropItem*> m_kItems;
    char m_acHandles[20] = {};
    // With a direction of length 1, a picked distance is counted in world units from y = -1000.
    const NiPoint3 m_kFrom{0.0f, -1000.0f, 0.0f};
    const NiPoint3 m_kAlongY{0.0f, 1.0f, 0.0f};
};

TEST_F(FieldScenePicks, WithoutTerrainThereIsNoGround) {
    // Any value the scene would not write serves here; it shows that a failed call does not touch
    // the output.
    float z = 17.0f;
    EXPECT_FALSE(m_kScene.GetGroundHeight(100.0f, 100.0f, z));
    EXPECT_EQ(z, 17.0f) << "the height is left as it was";
}

// The ground is the higher of the terrain and the collision parts: a bridge counts, also
// from below it.
TEST_F(FieldScenePicks, TheGroundIsTheHigherOfTerrainAndBridges) {
    // The terrain files must be written and the map named before LoadTerrain, which has only the
    // map name to go by.
    m_kData.WriteHillTerrain("Rou");
    m_kScene.SetMapName("Rou");
    ASSERT_TRUE(m_kScene.LoadTerrain());
    float hilltop = 0.0f;
    ASSERT_TRUE(m_kScene.GetGroundHeight(800.0f, 800.0f, hilltop));
    EXPECT_NEAR(hilltop, 200.0f, 1.0f);
    float edge = -1.0f;
    ASSERT_TRUE(m_kScene.GetGroundHeight(50.0f, 50.0f, edge));
    EXPECT_LT(edge, 10.0f);

    // A bridge 60 up over the plain, and a slab below the hilltop.
    m_kScene.GetCollisionRoot()->AttachChild(MakeDecalHouse(4, 4, 50.0f, NiPoint3(0.0f, 0.0f, 60.0f)));
    // This slab spans 700 to 900 in x and y, so it lies under the point 800, 800 at height 20, far
    // below the hilltop near 200.
    m_kScene.GetCollisionRoot()->AttachChild(MakeDecalHouse(4, 4, 50.0f, NiPoint3(700.0f, 700.0f, 20.0f)));
    m_kScene.GetCollisionRoot()->Update(0.0f);
    struct Case {
        float m_fX;
        float m_fY;
        float m_fZ;
    };
    // At the first two points the bridge at 60 beats the low plain; at the third the terrain beats
    // the slab at 20.
    for (const Case& c : {Case{50.0f, 50.0f, 60.0f}, Case{150.0f, 120.0f, 60.0f},
                          Case{800.0f, 800.0f, hilltop}}) {
        float z = 0.0f;
        ASSERT_TRUE(m_kScene.GetGroundHeight(c.m_fX, c.m_fY, z));
        EXPECT_NEAR(z, c.m_fZ, 0.01f) << c.m_fX << ", " << c.m_fY;
    }
    // Off the terrain only a collision part is ground.
    float z = 0.0f;
    // The point is outside the terrain and outside both slabs, so there is no ground until the
    // part spanning -550 to -450 is added below.
    EXPECT_FALSE(m_kScene.GetGroundHeight(-500.0f, -500.0f, z));
    m_kScene.GetCollisionRoot()->AttachChild(MakeDecalHouse(2, 2, 50.0f, NiPoint3(-550.0f, -550.0f, 5.0f)));
    m_kScene.GetCollisionRoot()->Update(0.0f);
    ASSERT_TRUE(m_kScene.GetGroundHeight(-500.0f, -500.0f, z));
    EXPECT_NEAR(z, 5.0f, 0.01f);
}

// The camera ray: the nearest of the ground objects (A), the collision parts (B) and
// the pick meshes (C); A wins a tie with C.
TEST_F(FieldScenePicks, TheCameraRayTakesTheNearestObstacle) {
    const NiPoint3 from(0.0f, 0.0f, 200.0f);
    const NiPoint3 to(0.0f, 0.0f, -200.0f);
    NiPoint3 point;
    NiPoint3 normal;
    float distance = 0.0f;
    EXPECT_FALSE(m_kScene.PickCameraRay(from, to, point, normal, &distance));

    // Two mirrored boxes: A's top leans to -x, C's to +x, met at the same distance.
    m_kScene.GetGroundObjectRoot()->AttachChild(MakeBoxTarget("A", NiPoint3(0.0f, 0.0f, 0.0f), 50.0f, 20.0f));
    m_kScene.GetGroundObjectRoot()->Update(0.0f);
    m_kScene.GetPickMeshRoot()->AttachChild(MakeBoxTarget("C", NiPoint3(0.0f, 0.0f, 0.0f), 50.0f, -20.0f));
    m_kScene.GetPickMeshRoot()->Update(0.0f);
    ASSERT_TRUE(m_kScene.PickCameraRay(from, to, point, normal, &distance));
    // Kept from the pick with both boxes in place, to be compared with the distance C gives alone.
    const float tie = distance;
    const NiPoint3 groundNormal = normal;
    // C alone gives the mirrored normal at the same distance.
    m_kScene.GetGroundObjectRoot()->DetachChildAt(0);
    ASSERT_TRUE(m_kScene.PickCameraRay(from, to, point, normal, &distance));
    // Exact equality is wanted: if the distances differed at all, the nearer box would win and the
    // tie rule would go untested.
    ASSERT_EQ(distance, tie);
    EXPECT_NEAR(normal.x, -groundNormal.x, 1e-5f);
    // Guards the last check: if both normals had the same x, they could not tell which box was
    // picked.
    ASSERT_NE(normal.x, groundNormal.x);
    m_kScene.GetGroundObjectRoot()->AttachChild(MakeBoxTarget("A", NiPoint3(0.0f, 0.0f, 0.0f), 50.0f, 20.0f));
    m_kScene.GetGroundObjectRoot()->Update(0.0f);
    ASSERT_TRUE(m_kScene.PickCameraRay(from, to, point, normal, &distance));
    EXPECT_EQ(normal, groundNormal) << "the ground object wins the tie";

    // A slab of collision parts above both: B is nearest.
    m_kScene.GetCollisionRoot()->AttachChild(MakeDecalHouse(4, 4, 50.0f, NiPoint3(-100.0f, -100.0f, 100.0f)));
    m_kScene.GetCollisionRoot()->Update(0.0f);
    ASSERT_TRUE(m_kScene.PickCameraRay(from, to, point, normal, &distance));
    EXPECT_NEAR(point.z, 100.0f, 0.01f);
    // The ray starts at z 200 and the slab lies at 100, which leaves 100.
    EXPECT_NEAR(distance, 100.0f, 0.01f);
}

TEST_F(FieldScenePicks, ADeadMonsterInFrontIsSkipped) {
    // The dead one's surface is at distance 890, before the living one's at 990, so only the
    // skipping lets the second be picked.
    AddChar(m_kScene.GetCharRoot(), NiPoint3(0.0f, -100.0f, 0.0f), true, false);
    Char* living = AddChar(m_kScene.GetCharRoot(), NiPoint3(0.0f, 0.0f, 0.0f), true, true);
    Char* picked = nullptr;
    float distance = 0.0f;
    ASSERT_TRUE(m_kScene.PickChar(m_kFrom, m_kAlongY, picked, distance));
    EXPECT_EQ(picked, living);
    // From y -1000 to the ball's near side at -10 is 990; the dead monster's 890 must not remain
    // in the output.
    EXPECT_NEAR(distance, 990.0f, 0.01f);
}

TEST_F(FieldScenePicks, TheLightGroupCharWinsATie) {
    // Both balls stand at the same place, so both are hit at 990 and only the root they hang below
    // decides.
    AddChar(m_kScene.GetCharRoot(), NiPoint3(0.0f, 0.0f, 0.0f));
    Char* grouped = AddChar(m_kScene.GetCharLightRoot(), NiPoint3(0.0f, 0.0f, 0.0f));
    Char* picked = nullptr;
    float distance = 0.0f;
    ASSERT_TRUE(m_kScene.PickChar(m_kFrom, m_kAlongY, picked, distance));
    EXPECT_EQ(picked, grouped);
    // Strictly nearer, the character root's one wins.
    Char* nearer = AddChar(m_kScene.GetCharRoot(), NiPoint3(0.0f, -50.0f, 0.0f));
    // The new ball's surface is at y -60, distance 940 against 990, so the light group's
    // preference no longer applies.
    ASSERT_TRUE(m_kScene.PickChar(m_kFrom, m_kAlongY, picked, distance));
    EXPECT_EQ(picked, nearer);
}

// A dropped item less than 40 behind a character is taken first.
TEST_F(FieldScenePicks, AnItemJustBehindACharIsChosen) {
    struct Case {
        float m_fBehind;
        int m_iCode;
    };
    // Both balls have radius 10, so the gap between the hits equals the offset: 990 against 1020
    // is 30, under 40, and the item wins; 990 against 1035 is 45, and the character wins.
    for (const Case& c : {Case{30.0f, FieldScene::PICK_DROP_ITEM}, Case{45.0f, FieldScene::PICK_CHAR}}) {
        SCOPED_TRACE(c.m_fBehind);
        // From the second round on this takes away the ball of the round before, which would
        // otherwise still be hit.
        m_kScene.GetCharRoot()->DetachChildAt(0);
        m_kScene.GetDropItemRoot()->DetachChildAt(0);
        // Emptying the maps with the roots keeps stale nodes out of the lookups and starts the
        // handle bytes from the first again.
        m_kChars.clear();
        m_kItems.clear();
        Char* character = AddChar(m_kScene.GetCharRoot(), NiPoint3(0.0f, 0.0f, 0.0f));
        DropItem* item = AddItem(NiPoint3(0.0f, c.m_fBehind, 0.0f));
        Char* pickedChar = nullptr;
        DropItem* pickedItem = nullptr;
        std::uint16_t house = 0xFFFF;
        EXPECT_EQ(m_kScene.PickObjectTarget(m_kFrom, m_kAlongY, pickedChar, pickedItem, house), c.m_iCode);
        if (c.m_iCode == FieldScene::PICK_DROP_ITEM) {
            EXPECT_EQ(pickedItem, item);
        } else {
            EXPECT_EQ(pickedChar, character);
        }
        NiPoint3 ground;
        pickedChar = nullptr;
        pickedItem = nullptr;
        // The mouse pick must come to the same choice as PickObjectTarget; with neither terrain
        // nor collision parts here, the ground does not compete.
        EXPECT_EQ(m_kScene.PickMouseTarget(m_kFrom, m_kAlongY, ground, pickedChar, pickedItem, house),
                  c.m_iCode);
    }
}

TEST_F(FieldScenePicks, AClickOnTheGroundOnly) {
    m_kScene.GetCollisionRoot()->AttachChild(MakeDecalHouse(4, 4, 50.0f, NiPoint3(-100.0f, -100.0f, 0.0f)));
    m_kScene.GetCollisionRoot()->Update(0.0f);
    NiPoint3 ground;
    Char* character = nullptr;
    DropItem* item = nullptr;
    std::uint16_t house = 0xFFFF;
    EXPECT_EQ(m_kScene.PickMouseTarget(NiPoint3(10.0f, 10.0f, 500.0f), NiPoint3(0.0f, 0.0f, -1.0f),
                                       ground, character, item, house),
              FieldScene::PICK_GROUND);
    EXPECT_NEAR(ground.z, 0.0f, 0.01f);
    // While an object is being placed in the mini house a click means nothing.
    NiNodePtr held = new NiNode;
    // An object in hand is enough: the same click that gave the ground above now gives nothing.
    m_kScene.GetMiniHouse().SetPlacing(held);
    EXPECT_EQ(m_kScene.PickMouseTarget(NiPoint3(10.0f, 10.0f, 500.0f), NiPoint3(0.0f, 0.0f, -1.0f),
                                       ground, character, item, house),
              FieldScene::PICK_NOTHING);
}

// The edit modes of the mini house answer through the room.
TEST_F(FieldScenePicks, MiniHouseEditAnswers) {
    MiniHouseRoom& room = m_kScene.GetMiniHouse();
    NiNodePtr roomNode = new NiNode;
    NiNode* chair = MakeSphereTarget("Chair", NiPoint3(0.0f, 0.0f, 0.0f), 10.0f);
    NiNode* door = MakeSphereTarget("Door", NiPoint3(100.0f, 0.0f, 0.0f), 10.0f);
    roomNode->AttachChild(chair);
    roomNode->AttachChild(door);
    roomNode->Update(0.0f);
    room.SetRoomNode(roomNode);
    // The room finds a piece's id from the node that was hit, so each ball must be registered
    // before the picks.
    room.RegisterObject(chair, 12);
    room.RegisterObject(door, 60000);
    NiPoint3 point;
    // The door's ray runs at x 100 and passes the chair's ball, which reaches only to x 10.
    const NiPoint3 atDoor(100.0f, -1000.0f, 0.0f);
    struct Case {
        int m_iMode;
        NiPoint3 m_kFrom;
        bool m_bHeld;
        int m_iCode;
    };
    // The rows share one room and their order counts: the first mode 2 row selects 12, and the
    // last row must come after it to show that a miss drops the selection.
    const Case cases[] = {
        {0, m_kFrom, false, FieldScene::PICK_NOTHING},
        {1, m_kFrom, true, FieldScene::PICK_HOUSE_TAKEN},
        {1, atDoor, false, FieldScene::PICK_HOUSE_FIXED},
        {1, m_kFrom, false, FieldScene::PICK_HOUSE_TAKEN},
        {2, m_kFrom, false, FieldScene::PICK_HOUSE_HANDLED},
        {3, m_kFrom, false, FieldScene::PICK_HOUSE_HANDLED},
        {1, NiPoint3(500.0f, -1000.0f, 0.0f), false, FieldScene::PICK_NOTHING},
        {2, NiPoint3(500.0f, -1000.0f, 0.0f), false, FieldScene::PICK_HOUSE_DROPPED},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_kScene.PickMiniHouse(c.m_iMode, c.m_kFrom, m_kAlongY, point, c.m_bHeld), c.m_iCode)
            << "mode " << c.m_iMode << " from x " << c.m_kFrom.x;
        // The highlight is checked only for the row with nothing held; the held row gives the same
        // code but makes no claim about it.
        if (c.m_iMode == 1 && c.m_iCode == FieldScene::PICK_HOUSE_TAKEN && !c.m_bHeld) {
            EXPECT_EQ(room.GetHighlighted(), 12);
        }
        if (c.m_iMode == 2 && c.m_iCode == FieldScene::PICK_HOUSE_HANDLED) {
            EXPECT_EQ(room.GetSelected(), 12);
        }
    }
    // It was 12 since the mode 2 hit, so 0xFFFF here comes from the last row and is not just the
    // starting value.
    EXPECT_EQ(room.GetSelected(), 0xFFFF) << "nothing hit in mode 2 drops the selection";
    // Mouse mode 3 with an object in hand: the click asks for the placement.
    room.SetMouseMode(3);
    NiNodePtr held = new NiNode;
    room.SetPlacing(held);
    // Starts at a value that is no expected answer, so the last check proves that the call wrote
    // the code as well as returning it.
    int code = -1;
    EXPECT_EQ(m_kScene.PickMiniHouseClick(m_kFrom, m_kAlongY, code, point), FieldScene::PICK_HOUSE_HANDLED);
    EXPECT_EQ(code, FieldScene::PICK_HOUSE_HANDLED);
}

} // namespace

/*
 * Runs NiCollisionGroup::FindCollisions over small scenes of spheres, grids, boxes and triangles
 * and checks which contacts it reports, in what order, and what helper data it makes. A test
 * builds objects with collision data, updates them so that their world transforms are current,
 * adds them as colliders or collidees and runs a step. Callbacks write the contacts to the
 * fixture's m_kLog, whose Pairs() gives names such as "c0-c1" to compare. The log outlives one
 * run, so a test that expects contacts over several cases clears it for each. Later tests look at
 * what the group leaves in the data, such as fitted boxes and vertex copies.
 */
#include "engine/collision/NiCollisionGroup.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiOBBRoot.h"
#include "engine/collision/NiPairTests.h"
#include "engine/core/NiSwitchNode.h"
#include "tests/engine/collision/CollisionSceneSupport.h"
#include "tests/engine/collision/CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using GroupPairs = std::vector<std::string>;

class NiCollisionGroupTest : public CollisionSceneTest {};

// The four spheres have radius 1 and centres less than 1 apart, so every pair overlaps and the log
// shows only which pairs are tried. Two colliders and two collidees give 1 + 2 * 2 = 5 pairs,
// heard twice each; d0 and d1 overlap too but are not tried against each other.
TEST_F(NiCollisionGroupTest, CollidersMeetLaterCollidersAndEveryCollideeInOrder) {
    NiNodePtr c0 =
        MakeSphereObject("c0", NiPoint3::ZERO, 1.0f, NiCollisionData::PROPAGATE_NEVER, true);
    NiNodePtr c1 =
        MakeSphereObject("c1", NiPoint3(0.5f, 0, 0), 1.0f, NiCollisionData::PROPAGATE_NEVER, true);
    NiNodePtr d0 =
        MakeSphereObject("d0", NiPoint3(0, 0.5f, 0), 1.0f, NiCollisionData::PROPAGATE_NEVER, true);
    NiNodePtr d1 =
        MakeSphereObject("d1", NiPoint3(0, 0, 0.5f), 1.0f, NiCollisionData::PROPAGATE_NEVER, true);
    for (NiNode* node : {c0.Get(), c1.Get(), d0.Get(), d1.Get()}) {
        node->Update(0.0f);
    }
    NiCollisionGroup group;
    group.AddCollider(c0, false, -1, 1);
    group.AddCollider(c1, false, -1, 1);
    group.AddCollidee(d0, false, -1, 1);
    group.AddCollidee(d1, false, -1, 1);
    group.FindCollisions(1.0f);
    // Each contact reaches object 0's callback, then object 1's with the record turned.
    EXPECT_EQ(m_kLog.Pairs(), (GroupPairs{"c0-c1", "c1-c0", "c0-d0", "d0-c0", "c0-d1", "d1-c0",
                                          "c1-d0", "d0-c1", "c1-d1", "d1-c1"}));
    EXPECT_EQ(m_kLog.m_kEntries[1].m_kIntersect.kNormal0,
              m_kLog.m_kEntries[0].m_kIntersect.kNormal1);

    // Removing: a record goes from the list that holds it; the last takes its place.
    group.Remove(c0);
    group.Remove(d0);
    ASSERT_EQ(group.GetColliderCount(), 1u);
    ASSERT_EQ(group.GetCollideeCount(), 1u);
    // d1 moved from index 1 to index 0, so an index into either list does not stay valid over a
    // removal.
    EXPECT_EQ(group.GetCollidee(0).m_pkObject, d1);
    group.RemoveCollidee(c1); // not a collidee: nothing happens
    EXPECT_EQ(group.GetColliderCount(), 1u);
    group.RemoveAll();
    EXPECT_EQ(group.GetColliderCount() + group.GetCollideeCount(), 0u);
}

// A collider node P over one sphere child S, against the collidee sphere D (whose data
// has no callback, so each contact is heard once): which pairs are tested for P's modes.
TEST_F(NiCollisionGroupTest, ModesAndPropagationDecideWhatIsTested) {
    struct Case {
        const char* m_pcName;
        int m_iMode;
        int m_iPropagation;
        bool m_bParentHits;
        GroupPairs m_kPairs;
    };
    const Case cases[] = {
        {"NOTEST, never: not tested at all",
         NiCollisionData::NOTEST,
         NiCollisionData::PROPAGATE_NEVER,
         true,
         {}},
        {"NOTEST, always: the child only",
         NiCollisionData::NOTEST,
         NiCollisionData::PROPAGATE_ALWAYS,
         true,
         {"S-D"}},
        {"volume, never: the parent only",
         NiCollisionData::USE_ABV,
         NiCollisionData::PROPAGATE_NEVER,
         true,
         {"P-D"}},
        {"volume, always: both",
         NiCollisionData::USE_ABV,
         NiCollisionData::PROPAGATE_ALWAYS,
         true,
         {"P-D", "S-D"}},
        // On success or failure, the parent's contact is not reported and the child is
        // tested whatever the parent found.
        {"volume, on success, hit",
         NiCollisionData::USE_ABV,
         NiCollisionData::PROPAGATE_ON_SUCCESS,
         true,
         {"S-D"}},
        {"volume, on success, miss",
         NiCollisionData::USE_ABV,
         NiCollisionData::PROPAGATE_ON_SUCCESS,
         false,
         {"S-D"}},
        {"volume, on failure, hit",
         NiCollisionData::USE_ABV,
         NiCollisionData::PROPAGATE_ON_FAILURE,
         true,
         {"S-D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        m_kLog.m_kEntries.clear();
        NiNodePtr parent = new NiNode;
        parent->SetName("P");
        NiCollisionData* data = GiveData(parent, c.m_iMode, c.m_iPropagation, true);
        // A miss puts the parent's sphere at (0, 9, 0), about 9.06 from D, where contact needs 2
        // or less. The child stays at the origin, 1 from D, so it touches in each row and its
        // absence from the log means it was not tested.
        data->SetLocalBoundingVolume(std::make_unique<NiSphereBV>(
            c.m_bParentHits ? NiPoint3::ZERO : NiPoint3(0, 9, 0), 1.0f));
        parent->AttachChild(
            MakeSphereObject("S", NiPoint3::ZERO, 1.0f, NiCollisionData::PROPAGATE_NEVER, true));
        NiNodePtr other =
            MakeSphereObject("D", NiPoint3(1, 0, 0), 1.0f, NiCollisionData::PROPAGATE_NEVER);
        parent->Update(0.0f);
        other->Update(0.0f);
        NiCollisionGroup group;
        group.AddCollider(parent, false, -1, 1);
        group.AddCollidee(other, false, -1, 1);
        group.FindCollisions(1.0f);
        EXPECT_EQ(m_kLog.Pairs(), c.m_kPairs);
        for (const CollisionContactLog::Entry& entry : m_kLog.m_kEntries) {
            // A contact made by child S must still name an object that was added to the group, P
            // or D, and not the child itself.
            EXPECT_TRUE(entry.m_pkGroupObject0 == parent || entry.m_pkGroupObject0 == other);
        }
    }
}

TEST_F(NiCollisionGroupTest, TheWalkGoesDownTheCollideeSideAndIntoSwitchNodes) {
    struct Case {
        const char* m_pcName;
        bool m_bSwitch;
        bool m_bData; // the collidee root has data (NOTEST, always)
        GroupPairs m_kPairs;
    };
    // Index 1 makes B the active child. Without data on the switch node only the active child is
    // walked; giving the node data makes the walk take every child, inactive ones too.
    const Case cases[] = {
        {"plain node without data", false, false, {"C-A", "C-B"}},
        {"switch node without data: the active child", true, false, {"C-B"}},
        {"switch node with data: every child", true, true, {"C-A", "C-B"}},
        {"plain node with data", false, true, {"C-A", "C-B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        m_kLog.m_kEntries.clear();
        NiNodePtr root = c.m_bSwitch ? new NiSwitchNode : new NiNode;
        root->SetName("R");
        // C reaches 1.5 + 1 = 2.5 and both children lie 1 away, so both would touch; a missing
        // pair means that the walk did not visit that child.
        root->AttachChild(
            MakeSphereObject("A", NiPoint3(-1, 0, 0), 1.0f, NiCollisionData::PROPAGATE_NEVER));
        root->AttachChild(
            MakeSphereObject("B", NiPoint3(1, 0, 0), 1.0f, NiCollisionData::PROPAGATE_NEVER));
        if (c.m_bSwitch) {
            static_cast<NiSwitchNode*>(root.Get())->SetIndex(1);
        }
        if (c.m_bData) {
            GiveData(root, NiCollisionData::NOTEST, NiCollisionData::PROPAGATE_ALWAYS);
        }
        NiNodePtr collider =
            MakeSphereObject("C", NiPoint3::ZERO, 1.5f, NiCollisionData::PROPAGATE_NEVER, true);
        root->Update(0.0f);
        collider->Update(0.0f);
        NiCollisionGroup group;
        group.AddCollider(collider, false, -1, 1);
        group.AddCollidee(root, false, -1, 1);
        group.FindCollisions(1.0f);
        EXPECT_EQ(m_kLog.Pairs(), c.m_kPairs);
    }
}

// P (a sphere, propagation always, with child S) against a flat grid T under it and then a
// sphere D; only P has a callback (S falls back to its group object's).
TEST_F(NiCollisionGroupTest, CallbackAnswersEndTheLoopOrThePair) {
    struct Case {
        int m_iAnswer;
        GroupPairs m_kPairs; // repeated "P-T" entries counted apart
        bool m_bManyOnGrid;
    };
    // STOP_PAIR ends the run of triangles between P and T, but S is still tested against T.
    // TERMINATE drops S as well, yet only for the collidee at hand: P still meets D afterwards.
    // CONTINUE lets P report one triangle after another.
    const Case cases[] = {
        {NiCollisionGroup::COLLIDE_CONTINUE, {"P-T", "S-T", "P-D", "S-D"}, true},
        {NiCollisionGroup::COLLIDE_TERMINATE, {"P-T", "P-D"}, false},
        {NiCollisionGroup::COLLIDE_STOP_PAIR, {"P-T", "S-T", "P-D", "S-D"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_iAnswer);
        m_kLog.m_kEntries.clear();
        m_kLog.m_iAnswer = c.m_iAnswer;
        NiNodePtr parent =
            MakeSphereObject("P", NiPoint3(2, 2, 0), 1.0f, NiCollisionData::PROPAGATE_ALWAYS, true);
        static_cast<NiCollisionData*>(parent->GetCollisionObject())
            ->SetCollideCallback(&CollisionLogVolumeContact);
        parent->AttachChild(
            MakeSphereObject("S", NiPoint3::ZERO, 1.0f, NiCollisionData::PROPAGATE_NEVER));
        // P's centre (2, 2, 0) is the middle vertex of this 4 by 4 grid, so its sphere of radius 1
        // touches several triangles at once; S sits at the same place.
        NiTriShapePtr grid = MakeCollisionGrid(4, 4, 1.0f, true);
        grid->SetName("T");
        GiveData(grid, NiCollisionData::USE_TRI, NiCollisionData::PROPAGATE_NEVER);
        NiNodePtr other =
            MakeSphereObject("D", NiPoint3(2, 2, 1), 1.0f, NiCollisionData::PROPAGATE_NEVER);
        for (NiAVObject* object :
             {static_cast<NiAVObject*>(parent.Get()), static_cast<NiAVObject*>(grid.Get()),
              static_cast<NiAVObject*>(other.Get())}) {
            object->Update(0.0f);
        }
        NiCollisionGroup group;
        group.AddCollider(parent, false, -1, 1);
        group.AddCollidee(grid, false, -1, 1);
        group.AddCollidee(other, false, -1, 1);
        group.FindCollisions(1.0f);
        GroupPairs distinct;
        int onGrid = 0;
        for (const std::string& pair : m_kLog.Pairs()) {
            onGrid += pair == "P-T" ? 1 : 0;
            if (distinct.empty() || distinct.back() != pair) {
                distinct.push_back(pair);
            }
        }
        EXPECT_EQ(distinct, c.m_kPairs);
        EXPECT_EQ(onGrid > 1, c.m_bManyOnGrid);
        // Triangle contacts carry the triangle's world and model corners.
        const CollisionContactLog::Entry& first = m_kLog.m_kEntries[0];
        // The first three corners are world points and the last three point into the model array.
        // P is a sphere, so side 0 has no triangle.
        ASSERT_EQ(first.m_kTriangle1.size(), 6u);
        EXPECT_TRUE(first.m_kTriangle0.empty());
        EXPECT_EQ(first.m_kTriangle1[3]->z, 0.0f);
    }
}

TEST_F(NiCollisionGroupTest, TriangleGeometryOverTwentyFiveVerticesGetsAFittedBox) {
    struct Case {
        unsigned int m_uiExtra; // unused vertices beside the 25 of the grid
        bool m_bBox;
    };
    // A 4 by 4 grid has 5 * 5 = 25 vertices, which is still within the limit; one more makes 26
    // and the group fits a box.
    const Case cases[] = {{0, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_uiExtra);
        NiTriShapePtr grid = MakeCollisionGrid(4, 4, 1.0f, false);
        const NiTriShapeData* data = static_cast<NiTriShapeData*>(grid->GetModelData());
        std::vector<NiPoint3> vertices(data->GetVertices(),
                                       data->GetVertices() + data->GetVertexCount());
        // The added point belongs to no triangle: the vertex count decides, not the triangle list,
        // which is passed on unchanged below.
        vertices.resize(vertices.size() + c.m_uiExtra, NiPoint3(2, 2, 0.1f));
        NiTriShapePtr shape = MakeCollisionShape(
            vertices, std::vector<std::uint16_t>(data->GetTriList(),
                                                 data->GetTriList() + data->GetTriListLength()));
        NiCollisionData* shapeData =
            GiveData(shape, NiCollisionData::USE_OBB, NiCollisionData::PROPAGATE_NEVER);
        // Gives the shape a partner to be tested against. At x 50 it is out of reach, so a contact
        // in the log would be an error.
        NiNodePtr far = MakeSphereObject("far", NiPoint3(50, 0, 0), 1.0f,
                                         NiCollisionData::PROPAGATE_NEVER, true);
        shape->Update(0.0f);
        far->Update(0.0f);
        NiCollisionGroup group;
        group.AddCollider(shape, false, -1, 1);
        group.AddCollidee(far, false, -1, 1);
        group.FindCollisions(1.0f);
        EXPECT_TRUE(m_kLog.m_kEntries.empty());
        ASSERT_EQ(shapeData->GetModelABV() != nullptr, c.m_bBox);
        if (c.m_bBox) {
            EXPECT_EQ(shapeData->GetModelABV()->Type(), NiBoundingVolume::BOX_BV);
            // The boxes did not meet: no vertex copy or tree was needed.
            EXPECT_EQ(shapeData->GetWorldVertices(), nullptr);
        }
    }
}

// The ground-decal case: a box probe (USE_ABV, never propagating) against a terrain
// whose triangle data the group makes collects exactly the triangles the box touches.
TEST_F(NiCollisionGroupTest, ABoxOverTerrainCollectsExactlyTheTrianglesUnderIt) {
    NiNodePtr terrain = new NiNode;
    NiTriShapePtr ground = MakeCollisionGrid(20, 20, 1.0f, false);
    terrain->AttachChild(ground);
    // Moving and turning the terrain makes world and model points differ, so a mix-up of the two
    // spaces would change the set. The turn is about z, so the ground stays flat at z 1, the
    // height of the probe. The probe is offset by (8.2, 9.7) from the grid's corner, well inside
    // the 20 by 20 grid whichever way it turns.
    terrain->SetTranslate(NiPoint3(-3, 4, 1));
    terrain->SetRotate(CollisionRotation(0.2f, {0, 0, 1}));
    NiNodePtr probe = new NiNode;
    probe->SetName("probe");
    NiCollisionData* probeData =
        GiveData(probe, NiCollisionData::USE_ABV, NiCollisionData::PROPAGATE_NEVER, true);
    probeData->SetCollideCallback(&CollisionLogVolumeContact);
    probeData->SetLocalBoundingVolume(std::make_unique<NiBoxBV>(NiPoint3::ZERO, NiPoint3::UNIT_X,
                                                                NiPoint3::UNIT_Y, NiPoint3::UNIT_Z,
                                                                NiPoint3(2.5f, 1.5f, 3)));
    probe->SetTranslate(NiPoint3(5.2f, 13.7f, 1));
    terrain->Update(0.0f);
    probe->Update(0.0f);

    NiCollisionGroup group;
    group.AddCollider(probe, false, -1, 1);
    // The true asks the group to make collision data for the geometry below terrain, which has
    // none; USE_OBB is the mode it picks.
    group.AddCollidee(terrain, true, -1, 1);
    // A step of 0 tests for overlap where things stand, matching the zero time and velocities
    // given to TestBoxTri below.
    group.FindCollisions(0.0f);
    auto* groundData = NiDynamicCast<NiCollisionData>(ground->GetCollisionObject());
    ASSERT_NE(groundData, nullptr);
    EXPECT_EQ(groundData->GetCollisionMode(), NiCollisionData::USE_OBB);

    // Collected: the triangles by their model corners.
    const NiTriShapeData* data = static_cast<NiTriShapeData*>(ground->GetModelData());
    const NiPoint3* model = data->GetVertices();
    std::set<std::vector<long>> collected;
    for (const CollisionContactLog::Entry& entry : m_kLog.m_kEntries) {
        ASSERT_EQ(entry.m_pkObject0, probe.Get());
        const std::vector<const NiPoint3*>& corners = entry.m_kTriangle1;
        ASSERT_EQ(corners.size(), 6u);
        // Subtracting the array start turns a corner pointer into its vertex index, which is
        // comparable with the triangle list. The indices stay in corner order, and the set merges
        // a triangle that was reported twice.
        collected.insert({corners[3] - model, corners[4] - model, corners[5] - model});
        EXPECT_EQ(*corners[0], groundData->GetWorldVertices()[corners[3] - model]);
    }
    std::set<std::vector<long>> expected;
    const NiBoxBV& box = static_cast<const NiBoxBV&>(*probeData->GetWorldABV());
    const std::uint16_t* list = data->GetTriList();
    // The expected set comes from trying all 20 * 20 * 2 = 800 triangles one by one, with no tree
    // in between, so a triangle that the group's own search skips shows up as a difference.
    for (std::uint16_t t = 0; t < data->GetTriangleCount(); ++t) {
        const std::uint16_t* corner = list + 3 * t;
        const NiTransform& world = ground->GetWorldTransform();
        if (NiPairTests::TestBoxTri(0.0f, box, NiPoint3::ZERO, world * model[corner[0]],
                                    world * model[corner[1]], world * model[corner[2]],
                                    NiPoint3::ZERO)) {
            expected.insert({corner[0], corner[1], corner[2]});
        }
    }
    // Guards against an empty match: two empty sets would be equal too.
    EXPECT_GT(expected.size(), 10u);
    EXPECT_EQ(collected, expected);
}

TEST_F(NiCollisionGroupTest, AWorldBoundBecomesAModelSphereEachTimeItIsTested) {
    NiTriShapePtr grid = MakeCollisionGrid(4, 4, 1.0f, true);
    grid->SetName("grid");
    GiveData(grid, NiCollisionData::USE_TRI, NiCollisionData::PROPAGATE_NEVER, true);
    NiTriShapePtr ball = MakeCollisionTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    ball->SetName("ball");
    ball->SetTranslate(NiPoint3(2, 2, 0));
    ball->SetScale(2.0f);
    NiCollisionData* ballData =
        GiveData(ball, NiCollisionData::USE_NIBOUND, NiCollisionData::PROPAGATE_NEVER);
    // A volume of another kind is replaced, not misread.
    ballData->SetLocalBoundingVolume(std::make_unique<NiBoxBV>());
    grid->Update(0.0f);
    ball->Update(0.0f);
    NiCollisionGroup group;
    group.AddCollider(grid, false, -1, 1);
    group.AddCollidee(ball, false, -1, 1);
    group.FindCollisions(1.0f);
    EXPECT_FALSE(m_kLog.m_kEntries.empty());
    ASSERT_EQ(ballData->GetModelABV()->Type(), NiBoundingVolume::SPHERE_BV);
    const auto* sphere = static_cast<const NiSphereBV*>(ballData->GetModelABV());
    const NiBound& bound = ball->GetWorldBound();
    // The group takes the world bound back into model space. The triangle's bound is centred at
    // (0.5, 0.5, 0), in the world at 2 * 0.5 + 2 = 3; (3 - 2) / 2 gives 0.5 again, and the radius
    // is divided by the same scale.
    EXPECT_TRUE(CollisionNear(sphere->GetCenter(), NiPoint3(0.5f, 0.5f, 0), 1e-5f));
    EXPECT_NEAR(sphere->GetRadius(), bound.GetRadius() / 2.0f, 1e-6f);

    // A new world bound is taken into the same sphere at the next test.
    ball->SetWorldBound(NiBound(NiPoint3(2, 4, 0), 3.0f));
    // No Update runs in between, so the group reads the bound set by hand: the centre becomes ((2,
    // 4, 0) - (2, 2, 0)) / 2 = (0, 1, 0) and the radius 3 / 2 = 1.5.
    group.FindCollisions(1.0f);
    // The sphere is rewritten in place, which is also what keeps the pointer taken earlier valid.
    EXPECT_EQ(ballData->GetModelABV(), sphere);
    EXPECT_TRUE(CollisionNear(sphere->GetCenter(), NiPoint3(0, 1, 0), 1e-5f));
    EXPECT_NEAR(sphere->GetRadius(), 1.5f, 1e-6f);
}

TEST_F(NiCollisionGroupTest, TrianglesMeetTrianglesThroughListsAndTrees) {
    struct Case {
        int m_iMode;
    };
    const Case cases[] = {{NiCollisionData::USE_TRI}, {NiCollisionData::USE_OBB}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_iMode);
        m_kLog.m_kEntries.clear();
        NiTriShapePtr floor = MakeCollisionTriangle({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
        floor->SetName("floor");
        // Every corner lies 1 above the floor and over its inside, so at speed 2 the two meet at 1
        // / 2 = 0.5 of the step.
        NiTriShapePtr falling = MakeCollisionTriangle({0.5f, 0.5f, 1}, {1, 0.5f, 1}, {0.5f, 1, 1});
        falling->SetName("falling");
        GiveData(floor, c.m_iMode, NiCollisionData::PROPAGATE_NEVER, true);
        GiveData(falling, c.m_iMode, NiCollisionData::PROPAGATE_NEVER)
            ->SetWorldVelocity(NiPoint3(0, 0, -2));
        floor->Update(0.0f);
        falling->Update(0.0f);
        NiCollisionGroup group;
        group.AddCollider(floor, false, -1, 1);
        group.AddCollidee(falling, false, -1, 1);
        group.FindCollisions(1.0f);
        ASSERT_EQ(m_kLog.m_kEntries.size(), 1u);
        const NiCollisionGroup::Intersect& contact = m_kLog.m_kEntries[0].m_kIntersect;
        EXPECT_NEAR(contact.fTime, 0.5f, 1e-6f);
        EXPECT_TRUE(CollisionNear(contact.kPoint, NiPoint3(0.5f, 0.5f, 0), 1e-5f));
        ASSERT_EQ(m_kLog.m_kEntries[0].m_kTriangle0.size(), 3u);
        ASSERT_EQ(m_kLog.m_kEntries[0].m_kTriangle1.size(), 3u);
        // Corners are given where they stood at the start of the step: z is 1 although the contact
        // point lies at z 0.
        EXPECT_EQ(*m_kLog.m_kEntries[0].m_kTriangle1[0], NiPoint3(0.5f, 0.5f, 1));

        // Too slow to arrive within the step.
        m_kLog.m_kEntries.clear();
        static_cast<NiCollisionData*>(falling->GetCollisionObject())
            ->SetWorldVelocity(NiPoint3(0, 0, -0.5f));
        group.FindCollisions(1.0f);
        EXPECT_TRUE(m_kLog.m_kEntries.empty());
    }
}

TEST_F(NiCollisionGroupTest, NewModelDataLeavesNoStaleVerticesTreesOrBoxes) {
    NiTriShapePtr shape = MakeCollisionGrid(5, 5, 1.0f, true); // 36 vertices at x 0..5
    shape->SetName("shape");
    NiCollisionData* data =
        GiveData(shape, NiCollisionData::USE_TRI, NiCollisionData::PROPAGATE_NEVER, true);
    // The ball spans x 19 to 21, clear of the first grid but inside the 25 by 5 one that replaces
    // it.
    NiNodePtr ball =
        MakeSphereObject("ball", NiPoint3(20, 2, 0), 1.0f, NiCollisionData::PROPAGATE_NEVER);
    shape->Update(0.0f);
    ball->Update(0.0f);
    NiCollisionGroup group;
    group.AddCollider(shape, false, -1, 1);
    group.AddCollidee(ball, false, -1, 1);
    group.FindCollisions(1.0f);
    EXPECT_TRUE(m_kLog.m_kEntries.empty());
    ASSERT_NE(data->GetModelABV(), nullptr); // the fitted box
    ASSERT_TRUE(data->MakeOBBTree(*shape, 1));

    // Larger data reaching the ball: indices past the old copy, a box that no longer fits.
    NiTriShapePtr wide = MakeCollisionGrid(25, 5, 1.0f, true);
    // The swap must drop what was derived from the old data. The box goes too because the group
    // made it; kept, it would still end at x 5 and hide the ball from the new triangles.
    shape->SetModelData(wide->GetModelData());
    EXPECT_EQ(data->GetWorldVertices(), nullptr);
    EXPECT_EQ(data->GetOBBRoot(), nullptr);
    EXPECT_EQ(data->GetModelABV(), nullptr);
    shape->Update(0.0f);
    group.FindCollisions(1.0f);
    EXPECT_FALSE(m_kLog.m_kEntries.empty());
    // 26 * 6 = 156 vertices: the copy was made anew at the new size.
    EXPECT_EQ(data->GetWorldVertexCount(), 156);

    // A volume the caller set is the caller's: it stays.
    data->SetLocalBoundingVolume(std::make_unique<NiSphereBV>(NiPoint3(20, 2, 0), 30.0f));
    // Sets model data again with a caller's sphere in place: who made the volume decides whether
    // the swap removes it.
    shape->SetModelData(wide->GetModelData());
    EXPECT_NE(data->GetModelABV(), nullptr);
}

} // namespace

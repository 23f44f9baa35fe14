/*
 * Checks a tree of oriented boxes over a triangle mesh: how it splits, how its world boxes keep up
 * with a moving object, and what rays and other trees find in it. Leaves point into a world-space
 * vertex copy kept outside the tree, so that copy has to be filled and the tree told of the new
 * transform before a query. The first half builds trees mostly over plain arrays. The second
 * builds them through collision data on shapes and lets pairs of trees search each other, while a
 * callback records the contacts in a log reached through a global pointer.
 */
#include "engine/collision/NiOBBRoot.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiPickResultSink.h"
#include "engine/core/NiMath.h"
#include "engine/core/NiNode.h"
#include "tests/engine/collision/CollisionMeshes.h"
#include "tests/engine/collision/CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace {

// A mesh and the tree over it, built as collision data builds it.
struct OBBMesh {
    std::vector<NiPoint3> m_kModel;
    std::vector<std::uint16_t> m_kTriangles;
    // The leaves hold addresses of elements in this array, so it must not be resized once the tree
    // is built.
    std::vector<NiPoint3> m_kWorld;
    std::unique_ptr<NiOBBRoot> m_kRoot;

    // m_kWorld is copied from m_kModel, which works because m_kModel is declared first and already
    // holds the points. The triangle count is cut to 16 bits, so a mesh may have at most 65535
    // triangles.
    OBBMesh(std::vector<NiPoint3> model, std::vector<std::uint16_t> triangles, int minSplit)
        : m_kModel(std::move(model)), m_kTriangles(std::move(triangles)), m_kWorld(m_kModel) {
        m_kRoot = std::make_unique<NiOBBRoot>(static_cast<std::uint16_t>(m_kTriangles.size() / 3),
                                              m_kTriangles.data(), m_kModel.data(), m_kWorld.data(),
                                              minSplit);
    }
    // The triangle a leaf holds, by its first corner's place in the world copy.
    int TriangleOf(const NiOBBNode& leaf) const {
        // Compares addresses and not positions, so triangles with equal corners at different
        // vertices stay apart. The node must be a leaf, as the cast is unchecked; -1 means that no
        // triangle of the list matches.
        const NiPoint3* const* corners = static_cast<const NiOBBLeaf&>(leaf).GetVertices();
        for (std::size_t t = 0; t * 3 < m_kTriangles.size(); ++t) {
            if (corners[0] == &m_kWorld[m_kTriangles[3 * t]] &&
                corners[1] == &m_kWorld[m_kTriangles[3 * t + 1]] &&
                corners[2] == &m_kWorld[m_kTriangles[3 * t + 2]]) {
                return static_cast<int>(t);
            }
        }
        return -1;
    }
    // Walks the whole subtree but collects from leaves alone, so a null node or a box-only one
    // gives an empty set.
    std::set<int> TrianglesUnder(const NiOBBNode* node) const {
        std::set<int> found;
        std::function<void(const NiOBBNode*)> walk = [&](const NiOBBNode* n) {
            if (!n) {
                return;
            }
            if (n->IsLeaf()) {
                found.insert(TriangleOf(*n));
            }
            walk(n->GetChild0());
            walk(n->GetChild1());
        };
        walk(node);
        return found;
    }
    // Refills the world copy in place, so the addresses in the leaves stay valid. The tree does
    // not learn of it here: UpdateWorldTransform has to be called as well before a query uses the
    // boxes.
    void Transform(const NiTransform& world) {
        NiTransformPoints(static_cast<std::uint16_t>(m_kModel.size()), m_kModel.data(),
                          m_kWorld.data(), world);
    }
};

struct OBBNodeCounts {
    int m_iLeaves = 0;
    int m_iInner = 0;
    int m_iBoxOnly = 0;
};

OBBNodeCounts CountOBBNodes(const NiOBBNode* node) {
    OBBNodeCounts counts;
    std::function<void(const NiOBBNode*)> walk = [&](const NiOBBNode* n) {
        if (!n) {
            return;
        }
        if (n->IsLeaf()) {
            ++counts.m_iLeaves;
        } else if (n->HasChildren()) {
            ++counts.m_iInner;
            EXPECT_TRUE(n->GetChild0() && n->GetChild1()) << "a node has two children or none";
        } else {
            ++counts.m_iBoxOnly;
        }
        walk(n->GetChild0());
        walk(n->GetChild1());
    };
    walk(node);
    return counts;
}

// Every corner of every triangle below a node lies in its model box.
void ExpectBoxesHoldTheirTriangles(const OBBMesh& mesh, const NiOBBNode* node) {
    if (!node) {
        return;
    }
    const NiBoxBV& box = node->GetModelBox();
    // A corner's offset from the centre, projected on a box axis, may not exceed the half-length
    // there. The recursion repeats this at each level, so a box is measured against the triangles
    // in the leaves below it and not against its children's boxes.
    for (int t : mesh.TrianglesUnder(node)) {
        for (int k = 0; k < 3; ++k) {
            const NiPoint3 d = mesh.m_kModel[mesh.m_kTriangles[3 * t + k]] - box.GetCenter();
            for (unsigned int i = 0; i < 3; ++i) {
                EXPECT_LE(std::fabs(box.GetAxis(i).Dot(d)), box.GetExtent(i) + 1e-4f);
            }
        }
    }
    ExpectBoxesHoldTheirTriangles(mesh, node->GetChild0());
    ExpectBoxesHoldTheirTriangles(mesh, node->GetChild1());
}

TEST(NiOBBRoot, ATreeOfOneTriangleIsALeaf) {
    OBBMesh mesh({{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {0, 1, 2}, 1);
    const NiOBBNode* root = mesh.m_kRoot->GetRootNode();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsLeaf());
    EXPECT_EQ(mesh.TriangleOf(*root), 0);
    // The leaf box is flat, along the first edge, around the triangle.
    const NiBoxBV& box = root->GetModelBox();
    EXPECT_TRUE(CollisionNear(box.GetAxis(0), NiPoint3(1, 0, 0), 1e-6f));
    EXPECT_TRUE(CollisionNear(box.GetAxis(1), NiPoint3(0, 1, 0), 1e-6f));
    EXPECT_TRUE(CollisionNear(box.GetAxis(2), NiPoint3(0, 0, 1), 1e-6f));
    // Extents are half-lengths: the first edge runs from 0 to 2, giving extent 1 and centre x = 1,
    // and the height of 1 gives 0.5 for both.
    EXPECT_NEAR(box.GetExtent(0), 1.0f, 1e-6f);
    EXPECT_NEAR(box.GetExtent(1), 0.5f, 1e-6f);
    EXPECT_EQ(box.GetExtent(2), 0.0f);
    EXPECT_TRUE(CollisionNear(box.GetCenter(), NiPoint3(1, 0.5f, 0), 1e-6f));
}

TEST(NiOBBRoot, TwoTrianglesSplitOnTheFirstAxis) {
    struct Case {
        const char* m_pcName;
        std::vector<NiPoint3> m_kVertices;
    };
    // Apart along x, in either order; then two with the same centroid, whose split falls
    // on the plane and keeps them in list order.
    const Case cases[] = {
        {"first on the low side",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}}},
        {"first on the high side",
         {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
        {"same centroid", {{0, 0, 0}, {2, 0, 0}, {1, 3, 0}, {2, 2, 0}, {0, 2, 0}, {1, -1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        OBBMesh mesh(c.m_kVertices, {0, 1, 2, 3, 4, 5}, 1);
        const NiOBBNode* root = mesh.m_kRoot->GetRootNode();
        ASSERT_FALSE(root->IsLeaf());
        ASSERT_TRUE(root->GetChild0()->IsLeaf());
        ASSERT_TRUE(root->GetChild1()->IsLeaf());
        const NiBoxBV& box = root->GetModelBox();
        auto side = [&](int t) {
            const NiPoint3 centroid =
                (mesh.m_kModel[3 * t] + mesh.m_kModel[3 * t + 1] + mesh.m_kModel[3 * t + 2]) / 3.0f;
            return box.GetAxis(0).Dot(centroid - box.GetCenter());
        };
        // Child 0 takes the triangle on the positive side of axis 0. The side is measured from the
        // box, since the axis may point either way. With the axis towards +x, the first case has
        // centroids at x = 1/3 and 16/3 around a centre near 3, so triangle 1 is expected first.
        // In the last case the second triangle is the first turned half round (1, 1, 0), which
        // puts both centroids at the box centre.
        const int expected = std::fabs(side(0)) < 1e-5f ? 0 : (side(0) > 0.0f ? 0 : 1);
        EXPECT_EQ(mesh.TriangleOf(*root->GetChild0()), expected);
        EXPECT_EQ(mesh.TriangleOf(*root->GetChild1()), 1 - expected);
        ExpectBoxesHoldTheirTriangles(mesh, root);
    }
}

TEST(NiOBBRoot, TrianglesWithOneCentroidSplitByPosition) {
    // Four triangles whose corners sum to (3, 3, 0): one centroid, no axis parts them.
    OBBMesh mesh({{0, 0, 0},
                  {3, 0, 0},
                  {0, 3, 0},
                  {1, 0, 0},
                  {2, 0, 0},
                  {0, 3, 0},
                  {0, 1, 0},
                  {3, 1, 0},
                  {0, 1, 0},
                  {2, 2, 0},
                  {1, 0, 0},
                  {0, 1, 0}},
                 {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 1);
    const NiOBBNode* root = mesh.m_kRoot->GetRootNode();
    ASSERT_TRUE(root->HasChildren());
    // The centroids give nothing to split on, so the first half of the list goes to child 0 and
    // the second half to child 1. Keeping all four together would bring the tree no nearer to its
    // leaves.
    EXPECT_EQ(mesh.TrianglesUnder(root->GetChild0()), (std::set<int>{0, 1}));
    EXPECT_EQ(mesh.TrianglesUnder(root->GetChild1()), (std::set<int>{2, 3}));
    EXPECT_EQ(CountOBBNodes(root).m_iLeaves, 4);
}

TEST(NiOBBRoot, TheSplitThresholdLeavesBoxOnlyNodes) {
    struct Case {
        int m_iMinSplit;
        int m_iLeaves;
        int m_iBoxOnly;
    };
    // Eight triangles in a row: halves of four, quarters of two.
    const Case cases[] = {{1, 8, 0}, {0, 8, 0}, {3, 0, 4}, {8, 0, 1}};
    NiTriShapePtr row = MakeCollisionRow(8, 2.0f);
    const NiTriShapeData* data = static_cast<NiTriShapeData*>(row->GetModelData());
    const std::vector<NiPoint3> vertices(data->GetVertices(),
                                         data->GetVertices() + data->GetVertexCount());
    const std::vector<std::uint16_t> triangles(data->GetTriList(),
                                               data->GetTriList() + data->GetTriListLength());
    // The counts fit a node that splits while it holds more triangles than the threshold. With 3,
    // the 8 and both 4s split and the four 2s stop as boxes; with 8 the root itself stops. With 0
    // a single triangle still ends as a leaf, as there is nothing left to split.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_iMinSplit);
        OBBMesh mesh(vertices, triangles, c.m_iMinSplit);
        const OBBNodeCounts counts = CountOBBNodes(mesh.m_kRoot->GetRootNode());
        EXPECT_EQ(counts.m_iLeaves, c.m_iLeaves);
        EXPECT_EQ(counts.m_iBoxOnly, c.m_iBoxOnly);
        ExpectBoxesHoldTheirTriangles(mesh, mesh.m_kRoot->GetRootNode());
    }
}

TEST(NiOBBRoot, AMeshWithoutTrianglesHasNoTree) {
    std::vector<NiPoint3> vertices = {{0, 0, 0}};
    NiOBBRoot root(0, nullptr, vertices.data(), vertices.data(), 1);
    EXPECT_EQ(root.GetRootNode(), nullptr);
    NiNodePtr object = new NiNode;
    EXPECT_FALSE(root.TestCollision(&root, object, object, -1, -1));

    // Collision data gives such a mesh no tree either.
    NiTriShapePtr empty = MakeCollisionShape({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {});
    NiCollisionDataPtr data = new NiCollisionData(empty);
    data->SetCollisionMode(NiCollisionData::USE_OBB);
    // The shape has three vertices but an empty triangle list. The build reports failure and
    // leaves no root, so callers have to check GetOBBRoot for null.
    EXPECT_FALSE(data->MakeOBBTree(*empty, 1));
    EXPECT_EQ(data->GetOBBRoot(), nullptr);
}

TEST(NiOBBRoot, WorldBoxesFollowEachTransformChangeOnceOnNextUse) {
    NiTriShapePtr grid = MakeCollisionGrid(4, 4, 1.0f, false);
    const NiTriShapeData* data = static_cast<NiTriShapeData*>(grid->GetModelData());
    OBBMesh mesh(
        std::vector<NiPoint3>(data->GetVertices(), data->GetVertices() + data->GetVertexCount()),
        std::vector<std::uint16_t>(data->GetTriList(),
                                   data->GetTriList() + data->GetTriListLength()),
        1);
    NiOBBRoot& root = *mesh.m_kRoot;
    NiNodePtr object = new NiNode;
    // The count goes 0, 1, 1, 2, 3 through this test. It rises when the transform differs from the
    // last one told, so going back to an earlier transform is a change again.
    EXPECT_EQ(root.GetChangeCount(), 0u);

    // The same transform twice counts once; the boxes wait for their next use.
    NiTransform first(CollisionRotation(0.5f, {0, 0, 1}), NiPoint3(3, -2, 1), 2.0f);
    object->SetWorldTransform(first);
    root.UpdateWorldTransform(first);
    root.UpdateWorldTransform(first);
    EXPECT_EQ(root.GetChangeCount(), 1u);
    const NiOBBNode* node = root.GetRootNode();
    // A node's stamp names the change its world box was computed for. Here it is still 0 while the
    // root's count is 1, which marks the box as out of date.
    EXPECT_EQ(node->GetStamp(), 0u);
    EXPECT_EQ(node->GetWorldBox(), node->GetModelBox());

    OBBMesh probe({{-100, -100, 0}, {100, -100, 0}, {0, 100, 0}}, {0, 1, 2}, 1);
    probe.m_kRoot->m_fDeltaTime = 1.0f;
    root.m_fDeltaTime = 1.0f;
    NiNodePtr probeObject = new NiNode;
    // Depth limits of 0 keep the query to the two root boxes. Its answer is not checked; it runs
    // to bring the root box up to date.
    auto query = [&] { return root.TestCollision(probe.m_kRoot.get(), object, probeObject, 0, 0); };
    query();
    NiBoxBV expected;
    expected.UpdateWorldData(node->GetModelBox(), first);
    EXPECT_EQ(node->GetStamp(), 1u);
    EXPECT_EQ(node->GetWorldBox(), expected);

    // The object moves without telling the tree: the boxes are not recomputed.
    NiTransform second(NiMatrix3::IDENTITY, NiPoint3(10, 0, 0), 1.0f);
    object->SetWorldTransform(second);
    // The stamp decides whether a box is renewed, not the object's own transform, so code that
    // moves an object has to call UpdateWorldTransform too.
    query();
    EXPECT_EQ(node->GetWorldBox(), expected);

    // Told, they are, once; back and forth, each change counts.
    root.UpdateWorldTransform(second);
    query();
    expected.UpdateWorldData(node->GetModelBox(), second);
    EXPECT_EQ(node->GetStamp(), 2u);
    EXPECT_EQ(node->GetWorldBox(), expected);
    object->SetWorldTransform(first);
    root.UpdateWorldTransform(first);
    EXPECT_EQ(root.GetChangeCount(), 3u);
    query();
    expected.UpdateWorldData(node->GetModelBox(), first);
    EXPECT_EQ(node->GetWorldBox(), expected);
}

// Keeps the picks a ray walk hands over.
class OBBPickSink : public NiPickResultSink {
public:
    bool GetCullBackFaces() const override { return m_bCull; }
    bool GetWantsNormals() const override { return true; }
    void AddPick(const NiPick& pick) override { m_kPicks.push_back(pick); }

    // The tree hands over picks in walk order and the plain loop in list order, so both are sorted
    // by distance and then by position before they are compared.
    std::vector<std::tuple<float, float, float, float>> Sorted() const {
        std::vector<std::tuple<float, float, float, float>> sorted;
        for (const NiPick& pick : m_kPicks) {
            sorted.emplace_back(pick.m_fDistance, pick.m_kPoint.x, pick.m_kPoint.y,
                                pick.m_kPoint.z);
        }
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

    bool m_bCull = false;
    std::vector<NiPick> m_kPicks;
};

TEST(NiOBBRoot, TheRayWalkOverTwentyThousandTrianglesFindsWhatEveryTriangleFinds) {
    NiTriShapePtr terrain = MakeCollisionGrid(100, 100, 1.0f, false);
    const NiTriShapeData* data = static_cast<NiTriShapeData*>(terrain->GetModelData());
    ASSERT_EQ(data->GetTriangleCount(), 20000);
    OBBMesh mesh(
        std::vector<NiPoint3>(data->GetVertices(), data->GetVertices() + data->GetVertexCount()),
        std::vector<std::uint16_t>(data->GetTriList(),
                                   data->GetTriList() + data->GetTriListLength()),
        1);
    const NiTransform world(CollisionRotation(0.3f, {1, 2, 3}), NiPoint3(-40, 5, 7), 1.5f);
    terrain->SetWorldTransform(world);
    // Both steps are needed: Transform moves the vertices the leaves point at, and
    // UpdateWorldTransform makes the boxes due for renewal. With one alone, boxes and triangles
    // would be in different places.
    mesh.Transform(world);
    mesh.m_kRoot->UpdateWorldTransform(world);
    // Passed to the walk so that nodes with an older stamp renew their world boxes before the ray
    // is tested against them.
    const std::uint32_t stamp = mesh.m_kRoot->GetChangeCount();

    CollisionRandom random(20);
    int rays = 0;
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
        // Down onto the terrain from above, slanted, and some rays along it.
        const NiPoint3 target = world * NiPoint3(random.Uniform(-5, 105), random.Uniform(-5, 105),
                                                 random.Uniform(-0.4f, 0.4f));
        // Every fifth ray starts at height 0 in model space and runs almost level with the
        // terrain. Targets and starts reach past the edges of the grid, so some rays can miss.
        const NiPoint3 from = world * NiPoint3(random.Uniform(-20, 120), random.Uniform(-20, 120),
                                               i % 5 == 0 ? 0.0f : random.Uniform(5, 40));
        const NiPoint3 direction = (target - from) * random.Uniform(0.5f, 2.0f);
        OBBPickSink walked;
        walked.m_bCull = i % 2 == 0;
        bool hit = false;
        mesh.m_kRoot->FindRayIntersections(from, direction, walked, &hit, terrain, stamp);
        OBBPickSink every;
        every.m_bCull = walked.m_bCull;
        for (std::size_t t = 0; t < mesh.m_kTriangles.size(); t += 3) {
            PickTriangle(every, terrain, from, direction, mesh.m_kWorld[mesh.m_kTriangles[t]],
                         mesh.m_kWorld[mesh.m_kTriangles[t + 1]],
                         mesh.m_kWorld[mesh.m_kTriangles[t + 2]]);
        }
        // The tuples have to match exactly, with no tolerance. That is possible because both sides
        // work on the same world vertices and the same unnormalised direction.
        ASSERT_EQ(walked.Sorted(), every.Sorted()) << "ray " << i;
        ++rays;
        hits += every.m_kPicks.empty() ? 0 : 1;
    }
    EXPECT_GT(hits, rays / 2); // the rays mostly hit, so the comparison means something
}

TEST(NiOBBRoot, ATreeOfOneTriangleTestsTheRayWithoutABox) {
    OBBMesh mesh({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {0, 1, 2}, 1);
    NiNodePtr object = new NiNode;
    OBBPickSink sink;
    bool hit = true;
    // hit starts as true to show that a miss writes false instead of leaving the flag alone. At
    // (5, 5) the ray misses, since x + y is above 2 there. Stamp 0 matches a tree that has not
    // been told a transform.
    mesh.m_kRoot->FindRayIntersections(NiPoint3(5, 5, 1), NiPoint3(0, 0, -1), sink, &hit, object,
                                       0);
    EXPECT_FALSE(hit);
    mesh.m_kRoot->FindRayIntersections(NiPoint3(0.5f, 0.5f, 1), NiPoint3(0, 0, -1), sink, &hit,
                                       object, 0);
    EXPECT_TRUE(hit);
    ASSERT_EQ(sink.m_kPicks.size(), 1u);
    EXPECT_EQ(sink.m_kPicks[0].m_pkObject, object);
    EXPECT_EQ(sink.m_kPicks[0].m_kNormal, NiPoint3(0, 0, 1));
}

} // namespace

// --- trees against trees -------------------------------------------------------------------

// What the tree callbacks heard; the callbacks answer with m_iAnswer.
struct OBBContactLog {
    int m_iAnswer = 0;
    std::vector<NiCollisionGroup::Intersect> m_kSeen;
};
// The callback is a plain function without a context argument, so it reaches the log of the
// running test through this pointer, which the fixture sets before each test.
OBBContactLog* g_pkOBBContactLog = nullptr;

int OBBLogContact(NiCollisionGroup::Intersect& intersect) {
    g_pkOBBContactLog->m_kSeen.push_back(intersect);
    return g_pkOBBContactLog->m_iAnswer;
}

// A shape with collision data, its tree, its velocity and a callback on the first one.
class OBBTreePairTest : public ::testing::Test {
protected:
    void SetUp() override { g_pkOBBContactLog = &m_kLog; }
    // Cleared because the log is a member of the fixture and is destroyed with it.
    void TearDown() override { g_pkOBBContactLog = nullptr; }

    // The order matters: Update brings the world transform up to date before the world vertices
    // and the tree take it, and MakeOBBTree has to run before GetOBBRoot has a tree to give. The
    // constructor ties the data to the shape, which is how Find gets it back, so the returned
    // pointer is borrowed and the shape has to stay alive.
    NiCollisionData* Prepare(NiTriShape* shape, const NiPoint3& velocity, int minSplit,
                             bool callback) {
        auto* data = new NiCollisionData(shape);
        data->SetCollisionMode(NiCollisionData::USE_OBB);
        data->SetWorldVelocity(velocity);
        if (callback) {
            data->SetCollideCallback(&OBBLogContact);
        }
        shape->Update(0.0f);
        EXPECT_TRUE(data->MakeOBBTree(*shape, minSplit));
        data->RefreshWorldVertices(*shape);
        NiOBBRoot* root = data->GetOBBRoot();
        // A step of 1 makes contact times readable as fractions of the step. The search is called
        // directly on the trees, so step and velocity are set on the root here.
        root->m_fDeltaTime = 1.0f;
        root->m_kVelocity = velocity;
        root->UpdateWorldTransform(shape->GetWorldTransform());
        return data;
    }

    // Each shape is passed twice, as the object of its group and as the object under test. A depth
    // of -1 sets no limit; 0 stops at the root boxes.
    int Find(NiTriShape* a, NiTriShape* b, int depth0, int depth1, bool& found) {
        auto* dataA = static_cast<NiCollisionData*>(a->GetCollisionObject());
        auto* dataB = static_cast<NiCollisionData*>(b->GetCollisionObject());
        return dataA->GetOBBRoot()->FindCollisions(dataB->GetOBBRoot(), a, b, a, b, depth0, depth1,
                                                   &found);
    }

    OBBContactLog m_kLog;
};

TEST_F(OBBTreePairTest, MovingLeavesMeetWhereTheirTrianglesFirstTouch) {
    NiTriShapePtr floor = MakeCollisionTriangle({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    NiTriShapePtr falling = MakeCollisionTriangle({0.5f, 0.5f, 1}, {1, 0.5f, 1}, {0.5f, 1, 1});
    Prepare(floor, NiPoint3::ZERO, 1, true);
    NiCollisionData* fallingData = Prepare(falling, NiPoint3(0, 0, -2), 1, false);
    bool found = false;
    EXPECT_EQ(Find(floor, falling, -1, -1, found), 0);
    EXPECT_TRUE(found);
    ASSERT_EQ(m_kLog.m_kSeen.size(), 1u);
    const NiCollisionGroup::Intersect& contact = m_kLog.m_kSeen[0];
    EXPECT_NEAR(contact.fTime, 0.5f, 1e-6f);
    EXPECT_TRUE(CollisionNear(contact.kPoint, NiPoint3(0.5f, 0.5f, 0), 1e-5f));
    EXPECT_EQ(contact.pkObject0, floor);
    EXPECT_EQ(contact.pkObject1, falling);
    // Leaf boxes are flat: the normals are their flat axes, the triangles' planes.
    EXPECT_TRUE(CollisionNear(contact.kNormal0, NiPoint3(0, 0, 1), 1e-6f));
    EXPECT_TRUE(CollisionNear(contact.kNormal1, NiPoint3(0, 0, 1), 1e-6f));
    ASSERT_NE(contact.pkTriangle1, nullptr);
    // Triangle pointers lead into the world vertices of the collision data, not to copies, so they
    // hold good as long as that array stays in place.
    EXPECT_EQ(contact.pkTriangle1[0], &fallingData->GetWorldVertices()[0]);

    // Slower, the step ends before the triangles touch.
    m_kLog.m_kSeen.clear();
    // The search takes the velocity from the root, so changing it there is enough. At 0.9 the
    // triangle gets down to z = 0.1 by the end of the step.
    fallingData->GetOBBRoot()->m_kVelocity = NiPoint3(0, 0, -0.9f);
    found = false;
    EXPECT_EQ(Find(floor, falling, -1, -1, found), 0);
    EXPECT_FALSE(found);
    EXPECT_TRUE(m_kLog.m_kSeen.empty());
}

TEST_F(OBBTreePairTest, LeavesWhoseBoxesMeetNeedTouchingTriangles) {
    // The flat box of the floor triangle covers (1.8, 1.8, 0); the triangle does not.
    NiTriShapePtr floor = MakeCollisionTriangle({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    NiTriShapePtr post =
        MakeCollisionTriangle({1.7f, 1.7f, -0.5f}, {1.9f, 1.9f, -0.5f}, {1.8f, 1.8f, 0.5f});
    Prepare(floor, NiPoint3::ZERO, 1, true);
    Prepare(post, NiPoint3::ZERO, 1, false);
    auto* floorRoot = static_cast<NiCollisionData*>(floor->GetCollisionObject())->GetOBBRoot();
    auto* postRoot = static_cast<NiCollisionData*>(post->GetCollisionObject())->GetOBBRoot();
    // TestCollision is satisfied by meeting boxes, while FindCollisions goes on to the triangles.
    // At z = 0 the post runs from x = y = 1.75 to 1.85, where x + y is at least 3.5, beyond the
    // floor's edge at x + y = 2.
    EXPECT_TRUE(floorRoot->TestCollision(postRoot, floor, post, -1, -1));
    bool found = false;
    EXPECT_EQ(Find(floor, post, -1, -1, found), 0);
    EXPECT_FALSE(found);
    EXPECT_TRUE(m_kLog.m_kSeen.empty());

    // With a depth limit the meeting boxes are the contact: at rest, time 0 and the
    // middle of the two box centres.
    EXPECT_EQ(Find(floor, post, 0, 0, found), 0);
    EXPECT_TRUE(found);
    ASSERT_EQ(m_kLog.m_kSeen.size(), 1u);
    const NiCollisionGroup::Intersect& contact = m_kLog.m_kSeen[0];
    EXPECT_EQ(contact.fTime, 0.0f);
    const NiPoint3 middle = 0.5f * (floorRoot->GetRootNode()->GetWorldBox().GetCenter() +
                                    postRoot->GetRootNode()->GetWorldBox().GetCenter());
    // The centres are (1, 1, 0) and (1.8, 1.8, 0), so the point is (1.4, 1.4, 0). It lies on
    // neither triangle: a box contact gives a rough place, not a touching point.
    EXPECT_TRUE(CollisionNear(contact.kPoint, middle, 1e-6f));
    EXPECT_EQ(contact.pkTriangle0, nullptr);
    EXPECT_EQ(contact.pkTriangle1, nullptr);
}

TEST_F(OBBTreePairTest, DepthLimitsAndBoxOnlyNodesGiveBoxContacts) {
    struct Case {
        const char* m_pcName;
        int m_iMinSplit;
        int m_iDepth;
        bool m_bTriangles; // contacts carry triangles
        bool m_bOne;       // exactly one contact
    };
    const Case cases[] = {
        {"depths 0 and 0: the two root boxes", 1, 0, false, true},
        {"box-only nodes", 3, -1, false, false},
        {"leaves to the end", 1, -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        m_kLog.m_kSeen.clear();
        NiTriShapePtr grid = MakeCollisionGrid(4, 4, 1.0f, true);
        // A row of triangles standing through the grid.
        NiTriShapePtr row = MakeCollisionRow(4, 1.0f);
        NiMatrix3 upright;
        upright.MakeXRotation(-NI_HALF_PI);
        row->SetRotate(upright);
        row->SetTranslate(NiPoint3(0.1f, 2.1f, -0.5f));
        Prepare(grid, NiPoint3::ZERO, c.m_iMinSplit, true);
        Prepare(row, NiPoint3::ZERO, c.m_iMinSplit, false);
        bool found = false;
        EXPECT_EQ(Find(grid, row, c.m_iDepth, c.m_iDepth, found), 0);
        EXPECT_TRUE(found);
        ASSERT_FALSE(m_kLog.m_kSeen.empty());
        if (c.m_bOne) {
            EXPECT_EQ(m_kLog.m_kSeen.size(), 1u);
        } else {
            EXPECT_GT(m_kLog.m_kSeen.size(), 1u);
        }
        // Both sides carry triangles or neither does. A contact made from boxes has null pointers,
        // which a callback has to expect.
        for (const NiCollisionGroup::Intersect& contact : m_kLog.m_kSeen) {
            EXPECT_EQ(contact.pkTriangle0 != nullptr, c.m_bTriangles);
            EXPECT_EQ(contact.pkTriangle1 != nullptr, c.m_bTriangles);
        }
    }
}

TEST_F(OBBTreePairTest, TheFirstNonzeroAnswerEndsTheSearch) {
    // 2 wins over 1 when both callbacks answer; the search ends at the first nonzero.
    struct Case {
        int m_iAnswer;
        int m_iResult;
        bool m_bOneContact;
    };
    // An answer of 0 lets the search go on, 2 comes back as 2, and another nonzero value, here 5,
    // comes back as 1.
    const Case cases[] = {{0, 0, false}, {1, 1, true}, {2, 2, true}, {5, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_iAnswer);
        m_kLog.m_kSeen.clear();
        m_kLog.m_iAnswer = c.m_iAnswer;
        NiTriShapePtr grid = MakeCollisionGrid(4, 4, 1.0f, true);
        NiTriShapePtr sheet = MakeCollisionGrid(2, 2, 1.0f, true);
        sheet->SetTranslate(NiPoint3(1.5f, 1.5f, 1.0f));
        Prepare(grid, NiPoint3::ZERO, 1, true);
        Prepare(sheet, NiPoint3(0, 0, -2), 1, true);
        bool found = false;
        EXPECT_EQ(Find(grid, sheet, -1, -1, found), c.m_iResult);
        EXPECT_TRUE(found);
        // Each contact reaches both callbacks, the second seeing it from its side.
        ASSERT_FALSE(m_kLog.m_kSeen.empty());
        EXPECT_EQ(m_kLog.m_kSeen.size() % 2, 0u);
        // Both callbacks hear a contact even when the first has already answered nonzero, so a
        // search that ends at once leaves two entries, not one.
        EXPECT_EQ(m_kLog.m_kSeen.size() == 2, c.m_bOneContact);
        const NiCollisionGroup::Intersect& first = m_kLog.m_kSeen[0];
        const NiCollisionGroup::Intersect& second = m_kLog.m_kSeen[1];
        EXPECT_EQ(first.pkGroupObject0, grid);
        EXPECT_EQ(second.pkGroupObject0, sheet);
        EXPECT_EQ(second.pkObject0, grid); // the tested objects stay
        EXPECT_EQ(second.kNormal0, first.kNormal1);
        EXPECT_NEAR(first.fTime, 0.5f, 1e-5f);
    }
}

TEST_F(OBBTreePairTest, ContactsOfTinyAndHugeDistancesStayInsideTheStepAndFinite) {
    // A triangle a hair above the floor, falling: its plane values are so small that
    // their products round to 0; and triangles whose plane equations overflow.
    struct Case {
        const char* m_pcName;
        NiPoint3 m_akA[3];
        NiPoint3 m_akB[3];
        NiPoint3 m_kVelocity;
        bool m_bContact;
    };
    // A product of two values near 1e-30 would be 1e-60, below the smallest float, so it becomes
    // 0. A product of two edges of 1e30 would be 1e60, above the largest float of about 3.4e38, so
    // it becomes infinite.
    const Case cases[] = {
        {"a hair above",
         {{0.5f, 0.5f, 1e-30f}, {0.6f, 0.5f, 1e-30f}, {0.5f, 0.6f, 1e-30f}},
         {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}},
         {0, 0, -1},
         true},
        {"huge",
         {{0, 0, 0}, {1e30f, 0, 0}, {0, 1e30f, 0}},
         {{1e29f, 1e29f, -1e29f}, {2e29f, 2e29f, -1e29f}, {1e29f, 2e29f, 1e29f}},
         {0, 0, 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        m_kLog.m_kSeen.clear();
        NiTriShapePtr a = MakeCollisionTriangle(c.m_akA[0], c.m_akA[1], c.m_akA[2]);
        NiTriShapePtr b = MakeCollisionTriangle(c.m_akB[0], c.m_akB[1], c.m_akB[2]);
        Prepare(a, c.m_kVelocity, 1, true);
        Prepare(b, NiPoint3::ZERO, 1, false);
        bool found = false;
        Find(a, b, -1, -1, found);
        EXPECT_EQ(!m_kLog.m_kSeen.empty(), c.m_bContact);
        for (const NiCollisionGroup::Intersect& contact : m_kLog.m_kSeen) {
            // In the first case the true contact time is about 1e-30, practically 0. The two
            // bounds also reject NaN, because comparisons with it are false.
            EXPECT_GE(contact.fTime, 0.0f);
            EXPECT_LE(contact.fTime, 1.0f);
            EXPECT_TRUE(std::isfinite(contact.kPoint.x) && std::isfinite(contact.kPoint.y) &&
                        std::isfinite(contact.kPoint.z));
        }
    }
}

/*
 * Checks the wire meshes that display bounding volumes: their sizes, render properties and
 * positions, how they are attached to a scene, and that collision groups ignore them. CountDisplay
 * walks a display to total its nodes and meshes, while FirstDisplayShape reaches the mesh itself
 * when single vertices matter. The first two tests call CreateBoundingVolumeGeometry directly. The
 * last two go through AttachBoundingVolumeGeometry on a scene, and the final one then runs a
 * collision group over the result.
 */
#include "engine/collision/NiBoundingVolumeGeometry.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionGroup.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/core/NiColor.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/core/NiWireframeProperty.h"
#include "tests/engine/collision/CollisionSceneSupport.h"
#include "tests/engine/collision/CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class NiBoundingVolumeGeometryTest : public CollisionSceneTest {};

const NiColor kDisplayBlue(0, 0, 1);

// The field order matters, because the case table fills it by position: {1, 1, 72, 80} is one
// shape, one node, 72 vertices and 80 triangles.
struct DisplayCounts {
    int m_iShapes = 0;
    int m_iNodes = 0;
    int m_iVertices = 0;
    int m_iTriangles = 0;
};

DisplayCounts CountDisplay(const NiAVObject* object) {
    DisplayCounts counts;
    // Held in a std::function so that the lambda can call itself on child nodes. The totals are
    // captured by reference and add up over the whole subtree; an object that is neither a
    // triangle shape nor a node adds nothing.
    std::function<void(const NiAVObject*)> walk = [&](const NiAVObject* o) {
        if (const auto* shape = NiDynamicCast<const NiTriShape>(o)) {
            ++counts.m_iShapes;
            counts.m_iVertices += shape->GetModelData()->GetVertexCount();
            counts.m_iTriangles += shape->GetTriData()->GetTriangleCount();
        } else if (const auto* node = NiDynamicCast<const NiNode>(o)) {
            ++counts.m_iNodes;
            for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
                walk(node->GetAt(i));
            }
        }
    };
    walk(object);
    return counts;
}

// Expects the mesh to be the display's first child. The callers use the result without a null
// check, so it suits displays of a single volume and not those of a union.
const NiTriShape* FirstDisplayShape(const NiNode& node) {
    return NiDynamicCast<const NiTriShape>(node.GetAt(0));
}

TEST_F(NiBoundingVolumeGeometryTest, EachKindHasItsMesh) {
    using Maker = std::function<std::unique_ptr<NiBoundingVolume>()>;
    // The volume is made by a function rather than stored, because the makers return unique
    // pointers to different kinds and the table itself is const.
    struct Case {
        const char* m_pcName;
        Maker m_kMake;
        DisplayCounts m_kCounts;
    };
    const Case cases[] = {
        {"sphere",
         [] { return std::make_unique<NiSphereBV>(NiPoint3(1, 2, 3), 2.0f); },
         {1, 1, 72, 80}},
        {"box",
         [] {
             return std::make_unique<NiBoxBV>(NiPoint3::ZERO, NiPoint3::UNIT_X, NiPoint3::UNIT_Y,
                                              NiPoint3::UNIT_Z, NiPoint3(1, 2, 3));
         },
         {1, 1, 8, 12}},
        {"capsule",
         [] {
             return std::make_unique<NiCapsuleBV>(NiPoint3::ZERO, NiPoint3(0, 0.6f, 0.8f), 3.0f,
                                                  1.0f);
         },
         {1, 1, 66, 128}},
        {"capsule without length",
         [] {
             // The last two arguments are equal here, and the expected mesh is the sphere's, with
             // 72 vertices and 80 triangles, instead of the capsule's 66 and 128.
             return std::make_unique<NiCapsuleBV>(NiPoint3(1, 1, 1), NiPoint3::UNIT_X, 1.0f, 1.0f);
         },
         {1, 1, 72, 80}},
        {"half-space",
         [] { return std::make_unique<NiHalfSpaceBV>(NiPoint3(0, 0, 2), NiPoint3(0, 0, 1)); },
         {1, 1, 12, 6}},
        {"sphere and box",
         [] {
             // A union's display is the sum of its children: 72 + 8 = 80 vertices and 80 + 12 = 92
             // triangles, in two shapes under two nodes.
             auto group = std::make_unique<NiUnionBV>();
             group->AddBoundingVolume(std::make_unique<NiSphereBV>());
             group->AddBoundingVolume(std::make_unique<NiBoxBV>());
             return group;
         },
         {2, 2, 80, 92}},
    };
    NiNodePtr owner = new NiNode;
    // The bound is set by hand since nothing updates this node. The half-space case needs it: a
    // half-space has no size of its own, so its mesh is sized from the owner's bound.
    owner->SetWorldBound(NiBound(NiPoint3::ZERO, 4.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        const std::unique_ptr<NiBoundingVolume> volume = c.m_kMake();
        NiNodePtr display = CreateBoundingVolumeGeometry(*volume, kDisplayBlue, 1.0f, owner);
        ASSERT_NE(display, nullptr);
        const DisplayCounts counts = CountDisplay(display);
        EXPECT_EQ(counts.m_iShapes, c.m_kCounts.m_iShapes);
        EXPECT_EQ(counts.m_iNodes, c.m_kCounts.m_iNodes);
        EXPECT_EQ(counts.m_iVertices, c.m_kCounts.m_iVertices);
        EXPECT_EQ(counts.m_iTriangles, c.m_kCounts.m_iTriangles);

        // Drawn as blue wire, never tested by a collision group.
        auto* wire = static_cast<NiWireframeProperty*>(display->GetProperty(NiProperty::WIREFRAME));
        ASSERT_NE(wire, nullptr);
        EXPECT_TRUE(wire->GetWireframe());
        // Vertex colours are ignored and lighting uses emittance alone, so the material's
        // emittance below is what gives the wire its colour, whatever lights the scene has.
        auto* colors =
            static_cast<NiVertexColorProperty*>(display->GetProperty(NiProperty::VERTEX_COLOR));
        ASSERT_NE(colors, nullptr);
        EXPECT_EQ(colors->GetSourceMode(), NiVertexColorProperty::SOURCE_IGNORE);
        EXPECT_EQ(colors->GetLightingMode(), NiVertexColorProperty::LIGHTING_E);
        auto* material =
            static_cast<NiMaterialProperty*>(display->GetProperty(NiProperty::MATERIAL));
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->GetEmittance(), kDisplayBlue);
        auto* data = NiDynamicCast<NiCollisionData>(display->GetCollisionObject());
        ASSERT_NE(data, nullptr);
        // Both settings matter: NOTEST keeps the display itself out of collision tests, and
        // PROPAGATE_NEVER keeps a group from going on to the meshes below it.
        // AGroupNeverReportsDisplays relies on the pair.
        EXPECT_EQ(data->GetCollisionMode(), NiCollisionData::NOTEST);
        EXPECT_EQ(data->GetPropagationMode(), NiCollisionData::PROPAGATE_NEVER);
    }
}

TEST_F(NiBoundingVolumeGeometryTest, MeshesSitWhereTheirVolumesAre) {
    // A capsule of radius 1 without length, drawn at scale 1: a sphere of 1.05².
    NiCapsuleBV capsule(NiPoint3(1, 1, 1), NiPoint3::UNIT_X, 1.0f, 1.0f);
    NiNodePtr display = CreateBoundingVolumeGeometry(capsule, kDisplayBlue, 1.0f, nullptr);
    const NiGeometryData* sphere = FirstDisplayShape(*display)->GetModelData();
    for (std::uint16_t i = 0; i < sphere->GetVertexCount(); ++i) {
        // 1.1025 is 1.05 × 1.05 × the radius of 1, so the mesh lies slightly outside the volume it
        // shows. Each vertex is measured from the capsule's centre, not from the origin.
        EXPECT_NEAR((sphere->GetVertices()[i] - NiPoint3(1, 1, 1)).Length(), 1.1025f, 1e-5f);
    }

    // A box's corners at its extents times the scale.
    NiBoxBV box(NiPoint3(1, 0, 0), NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z,
                NiPoint3(1, 2, 3));
    // Assigning a new display lets go of the previous one, so the vertex data fetched from it must
    // not be used after this line.
    display = CreateBoundingVolumeGeometry(box, kDisplayBlue, 2.0f, nullptr);
    const NiGeometryData* corners = FirstDisplayShape(*display)->GetModelData();
    // The scale of 2 stretches the extents but not the centre: x is 1 + 1 × 2 = 3, y is ±2 × 2 and
    // z is ±3 × 2. Checking corners 0 and 5 by index also fixes the order of the mesh's vertices.
    EXPECT_EQ(corners->GetVertices()[0], NiPoint3(3, -4, -6));
    EXPECT_EQ(corners->GetVertices()[5], NiPoint3(3, 4, 6));

    // A half-space at scale 1: its square lies in the plane, through the reference point.
    NiHalfSpaceBV half(NiPoint3(0, 0, 2), NiPoint3(0, 0, 1));
    NiNodePtr owner = new NiNode;
    owner->SetWorldBound(NiBound(NiPoint3::ZERO, 4.0f));
    display = CreateBoundingVolumeGeometry(half, kDisplayBlue, 1.0f, owner);
    const NiGeometryData* plane = FirstDisplayShape(*display)->GetModelData();
    NiPoint3 middle;
    // The first four vertices are the square. Their z must be exactly 2, the height of the plane,
    // and their average is its middle.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(plane->GetVertices()[i].z, 2.0f);
        middle += plane->GetVertices()[i];
    }
    EXPECT_TRUE(CollisionNear(middle / 4.0f, NiPoint3(0, 0, 2), 1e-5f));
    // R is the owner's bound radius of 4, so the marker's vertex is at 2 + 4 / 2 = 4.
    EXPECT_NEAR(plane->GetVertices()[8].z, 4.0f, 1e-5f); // the marker stands R/2 above
}

TEST_F(NiBoundingVolumeGeometryTest, AttachingHangsDisplaysByTheirObjects) {
    struct Case {
        bool m_bShowShapes;
        int m_iDisplays;
    };
    // The root's sphere is displayed in both cases; the grid's box is added only when shapes are
    // asked for. The plain triangle has no collision data and never gets a display.
    const Case cases[] = {{false, 1}, {true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_bShowShapes);
        NiNodePtr root = new NiNode;
        GiveData(root, NiCollisionData::USE_ABV, NiCollisionData::PROPAGATE_ALWAYS)
            ->SetLocalBoundingVolume(std::make_unique<NiSphereBV>(NiPoint3::ZERO, 3.0f));
        NiTriShapePtr shape = MakeCollisionGrid(2, 2, 1.0f, false);
        shape->SetTranslate(NiPoint3(4, 0, 0));
        // The negative scale is deliberate input: the display is expected to carry its magnitude,
        // 2.
        shape->SetScale(-2.0f);
        root->AttachChild(shape);
        GiveData(shape, NiCollisionData::USE_OBB, NiCollisionData::PROPAGATE_NEVER);
        NiTriShapePtr plain = MakeCollisionTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        root->AttachChild(plain);
        root->Update(0.0f);

        AttachBoundingVolumeGeometry(root, kDisplayBlue, 1.0f, "WireABVTemp", c.m_bShowShapes);
        int displays = 0;
        for (unsigned int i = 0; i < root->GetArrayCount(); ++i) {
            NiAVObject* child = root->GetAt(i);
            // The root's children also include the two shapes, which were given no name. The null
            // check comes first because a std::string cannot be built from a null pointer.
            if (!child || !child->GetName() || std::string(child->GetName()) != "WireABVTemp") {
                continue;
            }
            ++displays;
            const DisplayCounts counts = CountDisplay(child);
            // The vertex count tells the displays apart: 8 for a box and 72 for a sphere. The box
            // hangs under the root beside its shape, not below it, so it has to repeat the shape's
            // translation and scale.
            if (counts.m_iVertices == 8) {
                // The shape's box, placed as the shape is.
                EXPECT_EQ(child->GetTranslate(), NiPoint3(4, 0, 0));
                EXPECT_EQ(child->GetScale(), 2.0f);
            } else {
                EXPECT_EQ(counts.m_iVertices, 72);
            }
        }
        EXPECT_EQ(displays, c.m_iDisplays);
    }
}

TEST_F(NiBoundingVolumeGeometryTest, AGroupNeverReportsDisplays) {
    NiNodePtr scene =
        MakeSphereObject("scene", NiPoint3::ZERO, 2.0f, NiCollisionData::PROPAGATE_ALWAYS);
    AttachBoundingVolumeGeometry(scene, kDisplayBlue, 1.0f, "WireABVTemp", false);
    // Confirms that the display really was attached; without it, the final check would pass with
    // nothing to ignore.
    ASSERT_EQ(scene->GetArrayCount(), 1u);
    // Give the display's shapes data of their own, as a careless walk might.
    NiCollisionData::CreateCollisionDataForSubtree(scene, NiCollisionData::USE_TRI);
    // The probe's sphere of radius 5 encloses the scene's sphere of radius 2 and the display drawn
    // around it. Only the probe has the logging callback, so each contact is logged from its side.
    NiNodePtr probe =
        MakeSphereObject("probe", NiPoint3::ZERO, 5.0f, NiCollisionData::PROPAGATE_NEVER, true);
    // Both trees are updated after the last change to them, so that the group works from current
    // world positions.
    scene->Update(0.0f);
    probe->Update(0.0f);
    NiCollisionGroup group;
    group.AddCollider(probe, false, -1, 1);
    group.AddCollidee(scene, false, -1, 1);
    group.FindCollisions(1.0f);
    // Exactly one contact, between the two owners. The scene propagates always, so the group does
    // reach the display node, and a second entry would mean that the node's settings had not
    // stopped it there.
    EXPECT_EQ(m_kLog.Pairs(), (std::vector<std::string>{"probe-scene"}));
}

} // namespace

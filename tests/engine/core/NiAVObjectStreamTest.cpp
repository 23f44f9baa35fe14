#include "engine/core/NiCloneContext.h"
#include "engine/core/NiDitherProperty.h"
#include "engine/core/NiExtraDataKinds.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiShadeProperty.h"
#include "engine/core/NiSpecularProperty.h"
#include "engine/core/NiSwitchNode.h"

#include "tests/engine/core/NifTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

class NiAVObjectStreamTest : public EngineTest {};

constexpr std::uint32_t Ver(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return NiStream::GetVersion(a, b, c, d);
}

// A node body of an old file (before 5.0.0.19, no collision data asked for).
void OldNodeBody(NifBytes& bytes, std::uint32_t version, std::uint16_t flags,
                 const std::vector<std::uint32_t>& children = {},
                 const std::string& className = "NiNode") {
    bytes.Str(className).Str("Old").Link(NiStream::NULL_LINKID).Link(NiStream::NULL_LINKID);
    bytes.U16(flags);
    for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 1.f}) {
        bytes.F32(v);
    }
    bytes.F32(0).F32(0).F32(0).U32(0); // velocity, no properties
    if (version >= Ver(4, 1, 0, 0)) {
        bytes.U8(0);
    } else {
        bytes.U32(0);
    }
    bytes.U32(static_cast<std::uint32_t>(children.size()));
    for (std::uint32_t child : children) {
        bytes.Link(child);
    }
    bytes.U32(0);
}

TEST_F(NiAVObjectStreamTest, OldFlagWordsAreConvertedInOrder) {
    // 4.1.0.11 with 0x000E: the second conversion gives 0x007E; the collision value (7)
    // then asks for old collision data, which a stand-in provides.
    NiStream::RegisterLoader("NiCollisionData", &TestCollision::CreateObject);
    struct Case {
        std::uint32_t version;
        std::uint16_t stored;
        std::uint16_t kept;      // what the object keeps
        std::uint16_t forSwitch; // what the stream keeps for a switch node
        bool collision;
    };
    const Case cases[] = {
        // 0x000E -> 0x007E -> shifted down by 3 with bit 0 kept: 0x000E; 3-bit value 7.
        {Ver(4, 1, 0, 11), 0x000E, 0x000E, 0x000E, true},
        // 0x0004 at 4.2.2.0: only the last conversions: value 2, no collision; 0x0000.
        {Ver(4, 2, 2, 0), 0x0004, 0x0000, 0x0000, false},
        // Bits 8 and up move up at 4.2.2.0 (< 5.0.0.1): 0x0105 -> 0x0205 (value 2) ->
        // shifted: 0x0041, kept as 0x0001 (bits 0-5).
        {Ver(4, 2, 2, 0), 0x0105, 0x0001, 0x0041, false},
    };
    for (const Case& c : cases) {
        NifBytes bytes;
        bytes.U32(1);
        OldNodeBody(bytes, c.version, c.stored);
        bytes.TopObjects({0});
        VersionedStream stream(c.version);
        ASSERT_TRUE(stream.LoadBody(bytes.Bytes())) << std::hex << c.stored;
        auto* node = static_cast<NiNode*>(stream.GetObjectAt(0));
        // Files before 4.1.0.12 also get the selective-update bits 1-3, bit 4 cleared.
        const std::uint16_t selective = c.version < Ver(4, 1, 0, 12) ? 0x000E : 0;
        EXPECT_EQ(node->GetFlags(), (c.kept | selective) & ~0x0010) << std::hex << c.stored;
        EXPECT_EQ(node->GetCollisionObject() != nullptr, c.collision) << std::hex << c.stored;
        EXPECT_EQ(stream.GetLastObjectFlags(), c.forSwitch) << std::hex << c.stored;
    }
    NiStream::UnregisterLoader("NiCollisionData");
}

TEST_F(NiAVObjectStreamTest, OldSwitchNodesTakeTheirFlagsFromTheObjectFlags) {
    // 0x0804 at 4.2.2.0 becomes 0x1004, then 0x0200 after the shift: the switch takes
    // bits 8-15, 0x02, so "update only active" is off.
    const std::uint32_t version = Ver(4, 2, 2, 0);
    NifBytes bytes;
    bytes.U32(1);
    OldNodeBody(bytes, version, 0x0804, {}, "NiSwitchNode");
    bytes.I32(0).TopObjects({0});
    VersionedStream stream(version);
    ASSERT_TRUE(stream.LoadBody(bytes.Bytes())) << stream.GetLastErrorMessage();
    auto* node = NiDynamicCast<NiSwitchNode>(stream.GetObjectAt(0));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetSwitchFlags(), 0x02);
    EXPECT_FALSE(node->GetUpdateOnlyActiveChild());
    EXPECT_EQ(node->GetIndex(), 0);
    EXPECT_EQ(node->GetFlags(), 0x0000); // only bits 0-5 stay with the object
}

TEST_F(NiAVObjectStreamTest, ASceneRoundTripsWithEverythingItCarries) {
    NiPointer<NiNode> root = new NiNode;
    root->SetName("Scene Root");
    // One extra data of every kind.
    const float floats[] = {1.5f, -2.0f};
    const std::int32_t integers[] = {7, 8, 9};
    const char* const strings[] = {"one", nullptr, "three"};
    root->AddExtraData("blob", new NiBinaryExtraData({1, 2, 3}));
    root->AddExtraData("bool", new NiBooleanExtraData(true));
    root->AddExtraData("colour", new NiColorExtraData(NiColorA(0.1f, 0.2f, 0.3f, 0.4f)));
    root->AddExtraData("float", new NiFloatExtraData(2.5f));
    root->AddExtraData("floats", new NiFloatsExtraData(2, floats));
    root->AddExtraData("int", new NiIntegerExtraData(-4));
    root->AddExtraData("ints", new NiIntegersExtraData(3, integers));
    root->AddExtraData("plain", new NiExtraData);
    root->AddExtraData("string", new NiStringExtraData("text"));
    root->AddExtraData("strings", new NiStringsExtraData(3, strings));
    root->AddExtraData("switch", new NiSwitchStringExtraData(3, strings, 1));
    root->AddExtraData("vector", new NiVectorExtraData(1.0f, 2.0f, 3.0f, 4.0f));
    NiNode* child = new NiNode;
    child->SetName("Child");
    child->SetTranslate(NiPoint3(1.0f, -2.0f, 3.0f));
    NiMatrix3 rotation;
    rotation.MakeZRotation(0.5f);
    child->SetRotate(rotation);
    child->SetScale(0.5f);
    child->AddProperty(new TestProperty(NiProperty::FOG));
    child->AddProperty(new TestProperty(NiProperty::MATERIAL));
    auto* collision = new TestCollision(child);
    ASSERT_EQ(child->GetCollisionObject(), collision);
    auto* controller = new TestController;
    controller->SetTarget(child);
    controller->SetFrequency(2.0f);
    root->AttachChild(child);
    NiPointer<TestEffect> effect = new TestEffect;
    NiPointer<TestEffect> second = new TestEffect;
    root->AttachChild(effect);
    root->AttachChild(second);
    root->AttachEffect(effect);
    root->AttachEffect(second);

    const std::vector<std::uint8_t> bytes = Save({root});
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    auto* loaded = static_cast<NiNode*>(loader.GetObjectAt(0));
    EXPECT_TRUE(loaded->EqualsObject(root));
    EXPECT_EQ(Save({loaded}), bytes);
    ASSERT_EQ(loaded->GetExtraDataCount(), 12u);
    EXPECT_EQ(NiDynamicCast<NiIntegerExtraData>(loaded->GetExtraData("int"))->GetValue(), -4);
    EXPECT_STREQ(NiDynamicCast<NiStringsExtraData>(loaded->GetExtraData("strings"))->GetValue(2),
                 "three");

    auto* loadedChild = static_cast<NiNode*>(loaded->GetObjectByName("Child"));
    ASSERT_NE(loadedChild, nullptr);
    // Property order survives: the newest (material) first.
    EXPECT_EQ(loadedChild->GetPropertyList().GetHead()->GetType(), NiProperty::MATERIAL);
    ASSERT_NE(loadedChild->GetCollisionObject(), nullptr);
    EXPECT_EQ(loadedChild->GetCollisionObject()->GetSceneObject(), loadedChild);
    ASSERT_NE(loadedChild->GetControllers(), nullptr);
    EXPECT_EQ(loadedChild->GetControllers()->GetTarget(), loadedChild);
    EXPECT_EQ(loadedChild->GetControllers()->GetFrequency(), 2.0f);
    // The effects keep their order.
    ASSERT_EQ(loaded->GetEffectList().GetSize(), 2u);
    EXPECT_EQ(loaded->GetEffectList().GetHead(), loaded->GetAt(2));
    EXPECT_EQ(static_cast<NiDynamicEffect*>(loaded->GetAt(2))->GetAffectedNodeList().GetHead(), loaded);
}

// The scene-object part of a body: name, no extra data, no controller, flags, the
// identity transform, the property links and no collision object.
void SceneObjectBody(NifBytes& bytes, const std::string& name, std::uint16_t flags,
                     const std::vector<std::uint32_t>& properties = {}) {
    bytes.NamedBody(name).U16(flags);
    for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 1.f}) {
        bytes.F32(v);
    }
    bytes.U32(static_cast<std::uint32_t>(properties.size()));
    for (std::uint32_t id : properties) {
        bytes.Link(id);
    }
    bytes.Link(NiStream::NULL_LINKID);
}

TEST_F(NiAVObjectStreamTest, SavedObjectsFollowTheOrderOfTheirLinks) {
    // Properties and effects are written from the tail of their lists, and each object
    // takes its place in the file when its link is first written: the properties come in
    // the order they were added, the effects in the order they were attached. The lights
    // hang below a later node, so the lit node's effect list is what places them.
    NiPointer<NiNode> root = new NiNode;
    root->SetName("Root");
    const std::pair<NiProperty*, const char*> properties[] = {
        {new NiDitherProperty, "Dither"},
        {new NiShadeProperty, "Shade"},
        {new NiSpecularProperty, "Specular"},
    };
    for (const auto& [property, name] : properties) {
        property->SetName(name);
        root->AddProperty(property); // each goes to the head of the list
    }
    NiNode* lit = new NiNode;
    lit->SetName("Lit");
    NiNode* lights = new NiNode;
    lights->SetName("Lights");
    root->AttachChild(lit);
    root->AttachChild(lights);
    auto* first = new TestEffect;
    first->SetName("First");
    auto* second = new TestEffect;
    second->SetName("Second");
    lights->AttachChild(second);
    lights->AttachChild(first);
    lit->AttachEffect(first); // each goes to the head of the list
    lit->AttachEffect(second);

    // Objects: 0 Root, 1 Dither, 2 Shade, 3 Specular, 4 Lit, 5 First, 6 Second, 7 Lights.
    NifBytes expected;
    expected.Header(NiStream::GetCurrentVersion(), 8)
        .ClassTable({"NiNode", "NiDitherProperty", "NiShadeProperty", "NiSpecularProperty",
                     "TestEffect"},
                    {0, 1, 2, 3, 0, 4, 4, 0})
        .Groups({});
    SceneObjectBody(expected, "Root", root->GetFlags(), {1, 2, 3});
    expected.U32(2).Link(4).Link(7).U32(0);
    expected.NamedBody("Dither").U16(NiDitherProperty::kDefaultFlags);
    expected.NamedBody("Shade").U16(NiShadeProperty::kDefaultFlags);
    expected.NamedBody("Specular").U16(NiSpecularProperty::kDefaultFlags);
    SceneObjectBody(expected, "Lit", lit->GetFlags());
    expected.U32(0).U32(2).Link(5).Link(6);
    for (TestEffect* effect : {first, second}) {
        SceneObjectBody(expected, effect->GetName(), effect->GetFlags());
        expected.U8(1).U32(0); // switched on, no unaffected nodes
    }
    SceneObjectBody(expected, "Lights", lights->GetFlags());
    expected.U32(2).Link(6).Link(5).U32(0);
    expected.TopObjects({0});

    EXPECT_EQ(Save({root}), expected.Bytes());

    // A file in this order loads into the same lists and saves to the same bytes.
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(expected.Bytes().data(), expected.Size()))
        << loader.GetLastErrorMessage();
    auto* loaded = static_cast<NiNode*>(loader.GetObjectAt(0));
    EXPECT_TRUE(loaded->EqualsObject(root));
    EXPECT_STREQ(loaded->GetPropertyList().GetHead()->GetName(), "Specular");
    auto* loadedLit = static_cast<NiNode*>(loaded->GetObjectByName("Lit"));
    ASSERT_NE(loadedLit, nullptr);
    ASSERT_EQ(loadedLit->GetEffectList().GetSize(), 2u);
    EXPECT_STREQ(loadedLit->GetEffectList().GetHead()->GetName(), "Second");
    EXPECT_EQ(Save({loaded}), expected.Bytes());
}

TEST_F(NiAVObjectStreamTest, ClonesShareSharedPropertiesAndRebindCollisionAndEffects) {
    NiPointer<NiNode> root = new NiNode;
    NiPointer<TestProperty> shared = new TestProperty;
    NiNode* a = new NiNode;
    NiNode* b = new NiNode;
    a->AddProperty(shared);
    b->AddProperty(shared);
    root->AttachChild(a);
    root->AttachChild(b);
    new TestCollision(a);
    TestEffect* effect = new TestEffect;
    root->AttachChild(effect);
    root->AttachEffect(effect);

    NiPointer<NiNode> copy = static_cast<NiNode*>(root->Clone());
    auto* copyA = static_cast<NiNode*>(copy->GetAt(0));
    auto* copyB = static_cast<NiNode*>(copy->GetAt(1));
    EXPECT_EQ(copyA->GetProperty(NiProperty::MATERIAL), copyB->GetProperty(NiProperty::MATERIAL));
    EXPECT_NE(copyA->GetProperty(NiProperty::MATERIAL), shared.Get());
    ASSERT_NE(copyA->GetCollisionObject(), nullptr);
    EXPECT_EQ(copyA->GetCollisionObject()->GetSceneObject(), copyA);
    ASSERT_EQ(copy->GetEffectList().GetSize(), 1u);
    EXPECT_EQ(copy->GetEffectList().GetHead(), copy->GetAt(2));
}

TEST_F(NiAVObjectStreamTest, LinkCyclesAndDoubleParentsAreRefused) {
    // Two nodes, each naming the other as its child.
    NifBytes bytes;
    bytes.Header(NiStream::GetCurrentVersion(), 2).ClassTable({"NiNode"}, {0, 0}).Groups({});
    for (std::uint32_t other : {1u, 0u}) {
        bytes.NamedBody("N").U16(0x10);
        for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 1.f}) {
            bytes.F32(v);
        }
        bytes.U32(0).Link(NiStream::NULL_LINKID).U32(1).Link(other).U32(0);
    }
    bytes.TopObjects({0});
    NiStream stream;
    EXPECT_FALSE(stream.LoadFromMemory(bytes.Bytes().data(), bytes.Size()));
    EXPECT_EQ(stream.GetLastError(), NiStream::DAMAGED_FILE);
}

TEST_F(NiAVObjectStreamTest, TreesDeeperThanTheLoadLimitAreRefused) {
    for (unsigned int depth : {100u, NiNode::kMaxLoadedDepth + 1}) {
        NiPointer<NiNode> root = new NiNode;
        NiNode* tip = root;
        for (unsigned int i = 1; i < depth; ++i) {
            auto* next = new NiNode;
            tip->AttachChild(next);
            tip = next;
        }
        const std::vector<std::uint8_t> bytes = Save({root});
        NiStream loader;
        EXPECT_EQ(loader.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())),
                  depth <= NiNode::kMaxLoadedDepth)
            << depth;
    }
}

TEST_F(NiAVObjectStreamTest, CollisionObjectsBindBothWays) {
    NiPointer<NiNode> node = new NiNode;
    auto* first = new TestCollision(node);
    EXPECT_EQ(node->GetCollisionObject(), first);
    NiPointer<TestCollision> keep = first;
    auto* second = new TestCollision(node); // replaces the first
    EXPECT_EQ(node->GetCollisionObject(), second);
    EXPECT_EQ(keep->GetSceneObject(), nullptr);
    NiPointer<TestCollision> unboundA = new TestCollision;
    NiPointer<TestCollision> unboundB = new TestCollision;
    EXPECT_TRUE(unboundA->EqualsObject(unboundB));
    EXPECT_FALSE(unboundA->EqualsObject(second));
    node->Update(0.0f);
    EXPECT_EQ(second->m_iWorldUpdates, 1);
}

} // namespace

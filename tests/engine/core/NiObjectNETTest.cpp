/*
 * Tests what a named object carries besides its name: extra data kept sorted by unique names, and
 * a linked chain of controllers. It then follows both through cloning, equality and loading. The
 * copy type decides only the clone's name, while the extra data and controllers are copied each
 * time. The last test builds an old file body byte by byte and checks that a linked chain of extra
 * data becomes the sorted array. NetNames gives the array order that these checks compare.
 */
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiExtraData.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiObjectNET.h"

#include "tests/engine/core/NifTestSupport.h"

#include <gtest/gtest.h>

namespace {

class NiObjectNETTest : public EngineTest {};

// The returned object has no owner yet, so the caller must hand it to an object or put it in a
// smart pointer.
NiExtraData* Named(const char* name) {
    auto* extraData = new NiExtraData;
    extraData->SetName(name);
    return extraData;
}

// Lists the names in storage order, which lets a single comparison check both content and sorting.
// Each entry must have a name, since a std::string cannot be built from a null pointer.
std::vector<std::string> NetNames(const NiObjectNET& object) {
    std::vector<std::string> names;
    for (unsigned int i = 0; i < object.GetExtraDataCount(); ++i) {
        names.emplace_back(object.GetExtraDataAt(i)->GetName());
    }
    return names;
}

TEST_F(NiObjectNETTest, ExtraDataStaysSortedAndUniqueByName) {
    NiPointer<NiNode> object = new NiNode;
    EXPECT_TRUE(object->InsertExtraData(Named("b")));
    EXPECT_TRUE(object->InsertExtraData(Named("a")));
    EXPECT_TRUE(object->InsertExtraData(Named("c")));
    // A second "b" is refused and does not replace the first.
    EXPECT_FALSE(object->InsertExtraData(Named("b")));
    EXPECT_EQ(NetNames(*object), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_NE(object->GetExtraData("a"), nullptr);
    EXPECT_EQ(object->GetExtraData("A"), nullptr); // case-sensitive
    EXPECT_EQ(object->GetExtraData(nullptr), nullptr);

    EXPECT_TRUE(object->RemoveExtraData("b"));
    EXPECT_FALSE(object->RemoveExtraData("b"));
    // Two entries are left, so index 2 is just past the end.
    EXPECT_FALSE(object->RemoveExtraDataByIndex(2));
    EXPECT_EQ(NetNames(*object), (std::vector<std::string>{"a", "c"}));
    // Shrinking to 0 while two entries are held is refused, and RemoveAllExtraData is what empties
    // the array.
    EXPECT_FALSE(object->SetExtraDataSize(0));
    object->RemoveAllExtraData();
    EXPECT_EQ(object->GetExtraDataCount(), 0u);
}

TEST_F(NiObjectNETTest, AddingNamesOrChecksTheName) {
    NiPointer<NiNode> object = new NiNode;
    NiExtraDataPtr unnamed = new NiExtraData;
    // Extra data without a name takes the one given here. Data that already has a name is accepted
    // only under that name, as the refusal of "tag2" shows.
    EXPECT_TRUE(object->AddExtraData("tag", unnamed));
    EXPECT_STREQ(unnamed->GetName(), "tag");
    NiExtraDataPtr other = Named("other");
    EXPECT_FALSE(object->AddExtraData("tag2", other)); // already named differently
    NiExtraDataPtr refused = new NiExtraData;
    EXPECT_FALSE(object->AddExtraData(nullptr, refused));
    EXPECT_FALSE(object->AddExtraData("x", nullptr));

    NiExtraDataPtr binary = new NiBinaryExtraData;
    ASSERT_TRUE(object->AddExtraDataAutoName(binary));
    // The name is the class name with "ExtraData" shortened to "ED", followed by the number of
    // entries before the addition in three digits. The refused additions above do not count, so
    // the number is 001, and the next one is 002.
    EXPECT_STREQ(binary->GetName(), "NiBinaryED001"); // one entry was there before
    NiExtraDataPtr plain = new NiExtraData;
    ASSERT_TRUE(object->AddExtraDataAutoName(plain));
    EXPECT_STREQ(plain->GetName(), "NiED002");
}

TEST_F(NiObjectNETTest, ControllersFormAChain) {
    NiPointer<NiNode> object = new NiNode;
    NiPointer<TestController> first = new TestController;
    NiPointer<TestController> second = new TestController;
    second->m_bTransform = true;
    object->PrependController(first);
    object->PrependController(second); // second, first
    EXPECT_EQ(object->GetControllers(), second.Get());
    EXPECT_EQ(second->GetNext(), first.Get());
    // Both controllers are of this class, and the search returns the one nearest the head.
    EXPECT_EQ(object->GetController(NiGetRTTI(TestController)), second.Get());
    EXPECT_EQ(object->GetController(NiGetRTTI(NiNode)), nullptr);

    object->RemoveController(first);
    EXPECT_EQ(second->GetNext(), nullptr);
    object->RemoveController(first); // not in the chain: nothing
    object->PrependController(first);
    // This time the controller sits at the head, so the object's own pointer must move on to the
    // second one. The removed controller must also lose its link to the rest of the chain.
    object->RemoveController(first);
    EXPECT_EQ(object->GetControllers(), second.Get());
    EXPECT_EQ(first->GetNext(), nullptr);
    object->RemoveAllControllers();
    EXPECT_EQ(object->GetControllers(), nullptr);
    // Only the local pointer is left, so the chain has released its reference.
    EXPECT_EQ(second->GetRefCount(), 1u);
}

TEST_F(NiObjectNETTest, ClonesAreNamedByTheCopyType) {
    NiPointer<NiNode> object = new NiNode;
    object->SetName("Bip01");
    object->InsertExtraData(Named("tag"));
    object->PrependController(new TestController);
    struct Case {
        NiCloneCopyType type;
        const char* name;
    };
    // COPY_UNIQUE adds the context's append character, '$' by default, and COPY_NONE leaves the
    // clone without a name.
    for (const Case& c : {Case{COPY_NONE, nullptr}, Case{COPY_EXACT, "Bip01"}, Case{COPY_UNIQUE, "Bip01$"}}) {
        NiCloneContext context;
        context.m_eCopyType = c.type;
        NiPointer<NiNode> clone = static_cast<NiNode*>(object->CloneInContext(context));
        if (c.name) {
            EXPECT_STREQ(clone->GetName(), c.name);
        } else {
            EXPECT_EQ(clone->GetName(), nullptr);
        }
        ASSERT_EQ(clone->GetExtraDataCount(), 1u);
        // Different pointers show that the clone got copies of its own and does not share the
        // original's extra data or controllers.
        EXPECT_NE(clone->GetExtraDataAt(0), object->GetExtraDataAt(0));
        ASSERT_NE(clone->GetControllers(), nullptr);
        EXPECT_NE(clone->GetControllers(), object->GetControllers());
        EXPECT_EQ(clone->GetControllers()->GetTarget(), nullptr); // no target was set
    }
}

TEST_F(NiObjectNETTest, EqualityComparesNamesExtraDataAndControllers) {
    NiPointer<NiNode> a = new NiNode;
    NiPointer<NiNode> b = new NiNode;
    // Two fresh nodes are equal. From here each change to a alone must break equality, and the
    // same change to b must restore it.
    EXPECT_TRUE(a->EqualsObject(b));
    a->SetName("x");
    EXPECT_FALSE(a->EqualsObject(b));
    b->SetName("x");
    a->InsertExtraData(Named("t"));
    EXPECT_FALSE(a->EqualsObject(b));
    b->InsertExtraData(Named("t"));
    EXPECT_TRUE(a->EqualsObject(b));
    a->PrependController(new TestController);
    EXPECT_FALSE(a->EqualsObject(b));
}

TEST_F(NiObjectNETTest, TheOldChainOfExtraDataIsTakenApartWithAutomaticNames) {
    // A 4.2.2.0 file: a node linking the head of a two-element chain of extra data.
    const std::uint32_t version = NiStream::GetVersion(4, 2, 2, 0);
    NifBytes bytes;
    // The format has no field names, so the reader depends on this exact order and these widths. A
    // missing or extra value would shift everything after it.
    bytes.U32(3); // objects: node, extra 1, extra 2
    // Links are object numbers in this file: 1 is the first extra data, and the second link, for
    // controllers, is empty.
    bytes.Str("NiNode").Str("Root").Link(1).Link(NiStream::NULL_LINKID);
    bytes.U16(0);
    // Thirteen floats: a zero translation, the nine numbers of an identity rotation, and a scale
    // of 1.
    for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 1.f}) {
        bytes.F32(v);
    }
    bytes.F32(0).F32(0).F32(0);          // old velocity
    bytes.U32(0);                        // properties
    bytes.U8(0);                         // no bounding volume
    bytes.U32(0).U32(0);                 // children, effects
    bytes.Str("NiBinaryExtraData").Link(2).U32(5).U32(1).U8(7); // next = 2, one byte
    bytes.Str("NiExtraData").Link(NiStream::NULL_LINKID).U32(0);
    bytes.TopObjects({0});

    // The flags above give propagation value 0, which asks for old collision data:
    // register a collision class under the old name for this file.
    NiStream::RegisterLoader("NiCollisionData", &TestCollision::CreateObject);
    VersionedStream stream(version);
    ASSERT_TRUE(stream.LoadBody(bytes.Bytes())) << stream.GetLastErrorMessage();
    auto* root = static_cast<NiNode*>(stream.GetObjectAt(0));
    // The chain's elements had no names, so each gets an automatic one as it is added, counting
    // from 000.
    EXPECT_EQ(NetNames(*root), (std::vector<std::string>{"NiBinaryED000", "NiED001"}));
    // The old link must be cleared, as the array now holds the elements.
    EXPECT_EQ(root->GetExtraDataAt(0)->GetChainLink(), nullptr);
    // Registration goes through a static call and outlives the stream, so it is undone for the
    // tests that follow.
    NiStream::UnregisterLoader("NiCollisionData");
}

} // namespace

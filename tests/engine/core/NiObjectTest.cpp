/*
 * Tests the base object: cloning, runtime type checks, equality and debug strings. Cloning takes
 * two passes that share one context. The first copies objects and follows owned links, and the
 * second redirects back links to the clones, which it can do only once the whole graph has been
 * copied. GraphObject implements both passes with the fewest links that show the difference, and
 * the live object count shows that nothing is copied twice or leaked.
 */
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiObject.h"

#include <gtest/gtest.h>

namespace {

// A streamable object with two owned links and one back link, enough to show both
// cloning passes.
class GraphObject : public NiObject {
    NiDeclareRTTI;

public:
    NiPointer<GraphObject> m_spFirst;
    NiPointer<GraphObject> m_spSecond;
    GraphObject* m_pkOwner = nullptr; // plain back link, fixed up by FinishClone
    int m_iValue = 0;

    // First pass. Children are copied through GetClone with the same context, so a child reached
    // by two paths yields the same clone both times.
    NiObject* MakeClone(NiCloneContext& context) override {
        auto* clone = new GraphObject;
        CopyFieldsInto(clone, context);
        clone->m_iValue = m_iValue;
        // Still points at the original's owner, because the owner's clone may not be finished yet.
        // FinishClone replaces it if the owner was cloned too, and otherwise the link stays as it
        // is.
        clone->m_pkOwner = m_pkOwner;
        if (m_spFirst) {
            clone->m_spFirst = static_cast<GraphObject*>(m_spFirst->GetClone(context));
        }
        if (m_spSecond) {
            clone->m_spSecond = static_cast<GraphObject*>(m_spSecond->GetClone(context));
        }
        return clone;
    }

    // Second pass. It runs on the originals and uses the clone map to find the copy that belongs
    // to each one.
    void FinishClone(NiCloneContext& context) override {
        NiObject::FinishClone(context);
        NiObject* clone = nullptr;
        if (!context.m_kCloneMap.Lookup(this, clone)) {
            return;
        }
        NiObject* owner = nullptr;
        if (m_pkOwner && context.m_kCloneMap.Lookup(m_pkOwner, owner)) {
            static_cast<GraphObject*>(clone)->m_pkOwner = static_cast<GraphObject*>(owner);
        }
        bool processed = false;
        for (GraphObject* child : {m_spFirst.Get(), m_spSecond.Get()}) {
            // Only the presence of an entry matters, not the value read. A child already in the
            // process map is skipped, so a shared child is finished once.
            if (child && !context.m_kProcessMap.Lookup(child, processed)) {
                child->FinishClone(context);
            }
        }
    }
};
NiImplementRTTI(GraphObject, NiObject);

// Adds only a type of its own, so the kind and equality tests have a class that differs from its
// base in nothing else.
class DerivedGraphObject : public GraphObject {
    NiDeclareRTTI;
};
NiImplementRTTI(DerivedGraphObject, GraphObject);

TEST(NiObjectClone, ASharedChildIsClonedOnceAndStaysShared) {
    // Taken before the inner scope, whose end releases the originals and the clones, so the count
    // must return to this value.
    const std::uint32_t before = NiRefObject::GetLiveObjectCount();
    {
        NiPointer<GraphObject> root = new GraphObject;
        NiPointer<GraphObject> left = new GraphObject;
        NiPointer<GraphObject> right = new GraphObject;
        NiPointer<GraphObject> shared = new GraphObject;
        root->m_spFirst = left;
        root->m_spSecond = right;
        left->m_spFirst = shared;
        right->m_spFirst = shared;
        // The graph is a diamond with a link from the bottom back to the top. A counted pointer
        // here would close a cycle, and the objects would never be freed.
        shared->m_pkOwner = root;
        shared->m_iValue = 42;

        NiPointer<GraphObject> copy = static_cast<GraphObject*>(root->Clone());
        ASSERT_NE(copy.Get(), root.Get());
        ASSERT_NE(copy->m_spFirst.Get(), left.Get());
        // A plain pointer, so it does not disturb the reference count checked below.
        GraphObject* sharedCopy = copy->m_spFirst->m_spFirst;
        EXPECT_EQ(sharedCopy, copy->m_spSecond->m_spFirst.Get());
        EXPECT_NE(sharedCopy, shared.Get());
        EXPECT_EQ(sharedCopy->m_iValue, 42);
        // The back link now points into the clone graph.
        EXPECT_EQ(sharedCopy->m_pkOwner, copy.Get());
        // One reference each from the left and the right copy.
        EXPECT_EQ(sharedCopy->GetRefCount(), 2u);
        // Four originals and four clones. A shared child copied twice would make it nine.
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), before + 8);
    }
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), before);
}

TEST(NiObjectClone, AnObjectWithoutACopySharesItself) {
    NiObjectPtr plain = new NiObject;
    // A class that makes no copy of itself returns the same object, so callers cannot assume that
    // a clone is a new one.
    EXPECT_EQ(plain->Clone(), plain.Get());
}

TEST(NiObjectClone, ContextsStartFromTheProcessDefaults) {
    EXPECT_EQ(NiCloneContext().m_eCopyType, COPY_NONE);
    EXPECT_EQ(NiCloneContext().m_cAppendChar, '$');
    NiCloneContext::SetDefaultCopyType(COPY_EXACT);
    NiCloneContext::SetDefaultAppendCharacter('#');
    NiCloneContext context;
    // A context takes the defaults when it is constructed, so they have to be set before this one
    // is made.
    EXPECT_EQ(context.m_eCopyType, COPY_EXACT);
    EXPECT_EQ(context.m_cAppendChar, '#');
    // The defaults belong to the whole process, so they are put back for later tests.
    NiCloneContext::SetDefaultCopyType(COPY_NONE);
    NiCloneContext::SetDefaultAppendCharacter('$');
}

TEST(NiObjectKinds, DerivedObjectsAreOfTheirBasesKind) {
    NiPointer<DerivedGraphObject> object = new DerivedGraphObject;
    EXPECT_TRUE(IsKindOf(NiGetRTTI(GraphObject), object.Get()));
    EXPECT_TRUE(IsKindOf(NiGetRTTI(NiObject), object.Get()));
    EXPECT_FALSE(IsExactKindOf(NiGetRTTI(GraphObject), object.Get()));
    EXPECT_TRUE(IsExactKindOf(NiGetRTTI(DerivedGraphObject), object.Get()));
    NiObjectPtr base = new GraphObject;
    EXPECT_FALSE(IsKindOf(NiGetRTTI(DerivedGraphObject), base.Get()));
    // Casting down to a class the object does not have gives null.
    EXPECT_EQ(NiDynamicCast<DerivedGraphObject>(base.Get()), nullptr);
}

TEST(NiObjectEquality, ComparesClassNames) {
    NiObjectPtr a = new GraphObject;
    NiObjectPtr b = new GraphObject;
    NiObjectPtr c = new DerivedGraphObject;
    EXPECT_TRUE(a->EqualsObject(b));
    // The fields are equal here, and the class alone makes the difference.
    EXPECT_FALSE(a->EqualsObject(c));
    EXPECT_FALSE(a->EqualsObject(nullptr));
}

TEST(NiObjectDebugStrings, APlainObjectGivesThreeLines) {
    NiObjectPtr object = new NiObject;
    NiDebugStringArray strings;
    object->GetDebugStrings(strings);
    ASSERT_EQ(strings.size(), 3u);
    EXPECT_EQ(strings[0], "--- NiObject ---");
    // The address changes from run to run, so only the start of the line is checked: rfind with
    // position 0 can match nowhere else.
    EXPECT_EQ(strings[1].rfind("this = ", 0), 0u);
    EXPECT_EQ(strings[2], "m_uiRefCount = 1");
}

TEST(NiDebugStrings, FormatEachKind) {
    struct Case {
        std::string made;
        const char* expected;
    };
    // Values are chosen at the edges of their types. 0x1FF is 511, whose low byte is 255, and
    // 4000000000 is above the largest signed 32-bit number, so printing it as signed would give a
    // negative value. A null string is printed as the word NULL.
    const Case cases[] = {
        {NiMakeDebugBool("m_bOn", true), "m_bOn = true"},
        {NiMakeDebugBool("m_bOn", false), "m_bOn = false"},
        {NiMakeDebugByte("m_ucByte", 0x1FF), "m_ucByte = 255"},
        {NiMakeDebugShort("m_sValue", -5), "m_sValue = -5"},
        {NiMakeDebugUShort("m_usValue", 65535), "m_usValue = 65535"},
        {NiMakeDebugInt("m_iValue", -7), "m_iValue = -7"},
        {NiMakeDebugUInt("m_uiValue", 4000000000u), "m_uiValue = 4000000000"},
        {NiMakeDebugFloat("m_fValue", 0.5f), "m_fValue = 0.5"},
        {NiMakeDebugString("m_pcName", "Bip01"), "m_pcName = Bip01"},
        {NiMakeDebugString("m_pcName", nullptr), "m_pcName = NULL"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.made, c.expected);
    }
}

} // namespace

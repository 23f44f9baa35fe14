/*
 * Checks the reference counting and type information that the engine's objects rest on. A small
 * counted class reports its own destruction, which lets the tests tell the moment an object dies
 * from a mere change of its count. The live-object tests compare with a number taken at their
 * start, since other objects may exist already. The type tests use a separate tree of four structs
 * and walk it from the most derived type to the root.
 */
#include "engine/core/NiPointer.h"
#include "engine/core/NiRTTI.h"
#include "engine/core/NiRefObject.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Adds one to an outside counter when it is destroyed. The counter is optional, for tests that
// look only at the live-object count.
class Counted : public NiRefObject {
public:
    explicit Counted(int* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~Counted() override {
        if (m_destroyed) {
            ++*m_destroyed;
        }
    }

private:
    // Not owned. The tests declare the int before the pointers, so it outlives the objects that
    // write to it.
    int* m_destroyed;
};

TEST(NiPointer, SelfAssignmentKeepsTheOnlyReference) {
    int destroyed = 0;
    NiPointer<Counted> p = new Counted(&destroyed);
    ASSERT_EQ(p->GetRefCount(), 1u);

    // The object has a single reference. Releasing the old value before taking the new one would
    // drop the count to 0 and delete the very object being assigned.
    p = p.Get();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(p->GetRefCount(), 1u);

    NiPointer<Counted>& alias = p;
    p = alias;
    p.CopyAssign(alias);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(p->GetRefCount(), 1u);

    p = nullptr;
    EXPECT_EQ(destroyed, 1);
}

TEST(NiPointer, ReassignmentReleasesTheOldObjectAfterTakingTheNew) {
    int destroyed = 0;
    NiPointer<Counted> a = new Counted(&destroyed);
    NiPointer<Counted> b = a;
    EXPECT_EQ(a->GetRefCount(), 2u);
    b = new Counted(&destroyed);
    EXPECT_EQ(a->GetRefCount(), 1u);
    EXPECT_EQ(destroyed, 0);
    // The first object is held by a alone at this point, so it dies here; the second is then
    // shared by a and b. The move that follows hands over a's reference, so the count stays at 2
    // and a is left null.
    a = b;
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(b->GetRefCount(), 2u);
    NiPointer<Counted> moved = std::move(a);
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_EQ(moved->GetRefCount(), 2u);
}

TEST(NiRefObject, LiveObjectCountReturnsToZero) {
    const std::uint32_t before = NiRefObject::GetLiveObjectCount();
    {
        NiPointer<Counted> a = new Counted;
        NiPointer<Counted> b = new Counted;
        // Lives on the stack and is never put in a smart pointer, because dropping to a count of
        // zero would delete it. It still counts as live, which makes the total 3.
        Counted copy(*a);
        EXPECT_EQ(copy.GetRefCount(), 0u); // a copy is a new object
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), before + 3);
    }
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), before);
}

// The count is kept per thread: objects made on threads that have ended, destroyed on
// another, and threads that come after them (and take over their slots) must all cancel.
TEST(NiRefObject, LiveObjectCountHoldsAcrossThreads) {
    const std::uint32_t before = NiRefObject::GetLiveObjectCount();
    std::vector<NiPointer<Counted>> madeElsewhere;
    for (int round = 0; round < 3; ++round) {
        // Each round makes six objects and destroys one on the same thread. Joining before the
        // next round ends the thread, so a later one can take over its slot, and lets the vector
        // be used without a lock.
        std::thread maker([&madeElsewhere] {
            for (int i = 0; i < 5; ++i) {
                madeElsewhere.emplace_back(new Counted);
            }
            NiPointer<Counted> dropped = new Counted;
        });
        maker.join();
    }
    // Three rounds leave five objects each, 15 in all, although the threads that counted them are
    // gone.
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), before + 15);

    // Threads making and destroying objects at once, one of them destroying what the
    // others made.
    std::vector<std::thread> busy;
    for (int t = 0; t < 4; ++t) {
        busy.emplace_back([] {
            for (int i = 0; i < 10000; ++i) {
                NiPointer<Counted> object = new Counted;
            }
        });
    }
    // The only thread that touches the vector. It destroys 15 objects it did not make, so its own
    // share of the count falls while the total must still come out right.
    busy.emplace_back([&madeElsewhere] { madeElsewhere.clear(); });
    for (std::thread& thread : busy) {
        thread.join();
    }
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), before);
}

TEST(NiRefObject, DecrementToZeroDeletesInTheSameCall) {
    int destroyed = 0;
    auto* object = new Counted(&destroyed);
    object->IncRefCount();
    object->IncRefCount();
    EXPECT_EQ(object->DecRefCount(), 1u);
    EXPECT_EQ(destroyed, 0);
    // The returned 0 is the last thing to be had from the object: it has been deleted by then, and
    // the pointer must not be used again.
    EXPECT_EQ(object->DecRefCount(), 0u);
    EXPECT_EQ(destroyed, 1);
}

// A small type tree outside the engine's object base, as the frameworks have.
struct Root {
    // The root declares its type information with a macro of its own because it has no base to
    // refer to; the derived structs use the ordinary one.
    NiDeclareRootRTTI;
    virtual ~Root() = default;
};
struct Middle : Root {
    NiDeclareRTTI;
};
struct Leaf : Middle {
    NiDeclareRTTI;
};
struct Other : Root {
    NiDeclareRTTI;
};
// Each definition names the direct base, and these links form the chain that the kind tests
// follow: Leaf to Middle to Root, with Other on a branch of its own.
NiImplementRootRTTI(Root);
NiImplementRTTI(Middle, Root);
NiImplementRTTI(Leaf, Middle);
NiImplementRTTI(Other, Root);

TEST(NiRTTI, KindTestsWalkTheBaseChain) {
    Leaf leaf;
    Other other;
    EXPECT_TRUE(IsKindOf(NiGetRTTI(Middle), &leaf));
    EXPECT_TRUE(IsKindOf(NiGetRTTI(Root), &leaf));
    EXPECT_FALSE(IsKindOf(NiGetRTTI(Other), &leaf));
    EXPECT_FALSE(IsExactKindOf(NiGetRTTI(Middle), &leaf));
    EXPECT_TRUE(IsExactKindOf(NiGetRTTI(Leaf), &leaf));
    // A null pointer is of no kind, not even the root. The cast gives the null a static type to
    // work with.
    EXPECT_FALSE(IsKindOf(NiGetRTTI(Root), static_cast<Leaf*>(nullptr)));
    EXPECT_FALSE(IsExactKindOf(NiGetRTTI(Root), static_cast<Leaf*>(nullptr)));

    Root* asRoot = &leaf;
    EXPECT_EQ(NiDynamicCast<Middle>(asRoot), &leaf);
    // Leaf and Other share only the root, so the walk up from Leaf never meets Other and the cast
    // gives null.
    EXPECT_EQ(NiDynamicCast<Other>(asRoot), nullptr);
    EXPECT_EQ(DynamicCastToType(NiGetRTTI(Other), static_cast<Root*>(&other)), &other);
    EXPECT_STREQ(leaf.GetTypeObject()->GetName(), "Leaf");
    // The null base is what ends the walk up the chain.
    EXPECT_EQ(Root::ms_RTTI.GetBaseRTTI(), nullptr);
}

} // namespace

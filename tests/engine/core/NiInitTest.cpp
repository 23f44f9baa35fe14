/*
 * Checks engine start-up and shut-down, and the tables of NiStream that depend on them. Libraries
 * are registered as pairs of functions in a static registry, which NiInit and NiShutdown then run
 * through; the stream tests call the main library's functions directly. All of this state is
 * shared by the whole process, so tests must undo what they register, or later ones would see it.
 */
#include "engine/core/NiInit.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Call log filled by the stub functions below. Comparing the whole list checks order and number of
// calls together.
std::vector<std::string> g_initCalls;

void MainInit() {
    g_initCalls.push_back("main init");
}
void MainShutdown() {
    g_initCalls.push_back("main shutdown");
}
void FirstInit() {
    g_initCalls.push_back("first init");
}
void FirstShutdown() {
    g_initCalls.push_back("first shutdown");
}
void SecondInit() {
    g_initCalls.push_back("second init");
}
void SecondShutdown() {
    g_initCalls.push_back("second shutdown");
}

class NiInitTest : public ::testing::Test {
protected:
    // The registry is cleared before and after, so neither earlier registrations nor function
    // pointers from this file carry over between tests.
    void SetUp() override {
        NiStaticDataRegistry::Clear();
        g_initCalls.clear();
    }
    void TearDown() override { NiStaticDataRegistry::Clear(); }
};

TEST_F(NiInitTest, LibrariesStartInOrderAndShutDownInTheSameOrderBeforeTheMainOne) {
    NiStaticDataRegistry::SetMainLibrary(&MainInit, &MainShutdown);
    ASSERT_TRUE(NiStaticDataRegistry::AddLibrary(&FirstInit, &FirstShutdown));
    ASSERT_TRUE(NiStaticDataRegistry::AddLibrary(&SecondInit, &SecondShutdown));
    NiInit();
    NiShutdown();
    // The added libraries shut down first to last, not in reverse, so a library cannot count on
    // those registered before it still being up. The main one outlasts them all.
    const std::vector<std::string> expected = {"main init",      "first init",     "second init",
                                               "first shutdown", "second shutdown", "main shutdown"};
    EXPECT_EQ(g_initCalls, expected);
}

TEST_F(NiInitTest, TheRegistryHoldsSixteenLibraries) {
    for (unsigned int i = 0; i < NiStaticDataRegistry::MAX_LIBRARIES; ++i) {
        // The same pair is accepted repeatedly: duplicates are not merged and each takes a slot.
        EXPECT_TRUE(NiStaticDataRegistry::AddLibrary(&FirstInit, &FirstShutdown));
    }
    EXPECT_FALSE(NiStaticDataRegistry::AddLibrary(&SecondInit, &SecondShutdown));
    EXPECT_EQ(NiStaticDataRegistry::GetLibraryCount(), NiStaticDataRegistry::MAX_LIBRARIES);
}

TEST_F(NiInitTest, TheMainLibraryStartsOnceAndStopsOnce) {
    NiRegisterMainLibrary();
    NiInit();
    NiInit(); // a second start without shut-down does nothing
    NiObjectPtr node = NiStream::CreateObjectByName("NiNode");
    EXPECT_TRUE(node && IsExactKindOf(NiGetRTTI(NiNode), node.Get()));
    // Releases the object before shut-down, so that it does not outlive the library that created
    // it.
    node = nullptr;
    NiShutdown();
    NiShutdown(); // nor a second shut-down
    // Shut-down also removes the loaders, so a known class name now yields null.
    EXPECT_EQ(NiStream::CreateObjectByName("NiNode"), nullptr);
}

TEST(NiLoaderRegistry, NamesMapToCreateFunctions) {
    NiMainInit();
    // This name is mapped to the plain node class, so an object stored under it loads as an exact
    // NiNode.
    NiObjectPtr old = NiStream::CreateObjectByName("NiCollisionSwitch");
    EXPECT_TRUE(IsExactKindOf(NiGetRTTI(NiNode), old.Get()));
    EXPECT_EQ(NiStream::CreateObjectByName("ninode"), nullptr); // names are case-sensitive
    // The unary plus converts the lambda to a plain function pointer.
    NiStream::RegisterLoader("Alias", +[]() -> NiObject* { return new NiObject; });
    NiStream::RegisterLoader("Alias", &NiNode::CreateObject); // the later one wins
    NiObjectPtr alias = NiStream::CreateObjectByName("Alias");
    EXPECT_TRUE(IsExactKindOf(NiGetRTTI(NiNode), alias.Get()));
    // One removal is enough although the name was registered twice: the second registration
    // replaced the first instead of hiding it.
    EXPECT_TRUE(NiStream::UnregisterLoader("Alias"));
    EXPECT_FALSE(NiStream::UnregisterLoader("Alias"));
    old = alias = nullptr;
    NiMainShutdown();
}

// The functions add 1, 10 and 100, so the decimal digits of the total show how often each one ran.
int g_postCalls = 0;
void PostA(NiStream&, NiObject*) { ++g_postCalls; }
void PostB(NiStream&, NiObject*) { g_postCalls += 10; }
void PostC(NiStream&, NiObject*) { g_postCalls += 100; }

TEST(NiLoaderRegistry, PostProcessSlotsAreReusedAndTheLastShrinks) {
    NiMainInit();
    EXPECT_EQ(NiStream::AddPostProcessFunction(nullptr), -1);
    EXPECT_EQ(NiStream::AddPostProcessFunction(&PostA), 0);
    EXPECT_EQ(NiStream::AddPostProcessFunction(&PostB), 1);
    EXPECT_EQ(NiStream::AddPostProcessFunction(&PostC), 2);
    NiStream::RemovePostProcessFunction(&PostB);           // a hole in the middle
    EXPECT_EQ(NiStream::AddPostProcessFunction(&PostB), 1); // is reused
    NiStream::RemovePostProcessFunction(&PostC);            // the last shrinks the used size
    EXPECT_EQ(NiStream::AddPostProcessFunction(&PostC), 2);

    // Each function runs on each top object after a load.
    NiPointer<NiNode> a = new NiNode;
    NiPointer<NiNode> b = new NiNode;
    NiStream saver;
    saver.InsertObject(a);
    saver.InsertObject(b);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    ASSERT_TRUE(saver.SaveToMemory(block, size));
    g_postCalls = 0;
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(block.get(), size));
    // Two top objects times 1 + 10 + 100 gives 222. A function skipped for one object would leave
    // a 1 in its digit.
    EXPECT_EQ(g_postCalls, 222);
    for (auto function : {&PostA, &PostB, &PostC}) {
        // The table is static, so functions left in it would also run on loads in other tests.
        NiStream::RemovePostProcessFunction(function);
    }
    NiMainShutdown();
}

} // namespace

// Scene walks and what runs on them: the visitor's three answers, the quad tree's levels,
// paths, insertion and clean-up, switching off far quads, the name searches and loading a
// file as one named node.

#include "world/WdMakeQuadScene.h"
#include "world/WdSceneSearch.h"
#include "world/WdTourScene.h"

#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiStream.h"
#include "tests/support/TestDataRoot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The node is returned without an owner; the caller must attach it or hold it in a smart pointer.
NiNode* MakeWalkNode(const char* pcName) {
    auto* pkNode = new NiNode;
    pkNode->SetName(pcName);
    return pkNode;
}

// root: A (A1, A2), B (B1), C
struct WalkScene {
    NiNodePtr spRoot = MakeWalkNode("root");
    WalkScene() {
        NiNode* pkA = MakeWalkNode("A");
        pkA->AttachChild(MakeWalkNode("A1"));
        pkA->AttachChild(MakeWalkNode("A2"));
        NiNode* pkB = MakeWalkNode("B");
        pkB->AttachChild(MakeWalkNode("B1"));
        spRoot->AttachChild(pkA);
        spRoot->AttachChild(pkB);
        spRoot->AttachChild(MakeWalkNode("C"));
    }
};

// Writes down the names in the order of the visits and answers DESCEND except for one chosen name,
// so the effect of a single answer can be read from one string. The nodes it visits must have
// names.
class ScriptedWalk : public Wd_TourScene {
public:
    explicit ScriptedWalk(std::string kAnswerTo, int iAnswer)
        : m_kAnswerTo(std::move(kAnswerTo)), m_iAnswer(iAnswer) {}
    int Visit(NiAVObject* pkObject, void*) override {
        m_kSeen += pkObject->GetName();
        m_kSeen += ' ';
        return m_kAnswerTo == pkObject->GetName() ? m_iAnswer : DESCEND;
    }
    std::string m_kSeen;

private:
    std::string m_kAnswerTo;
    int m_iAnswer;
};

TEST(WdTourScene, TheVisitorsAnswerDescendsSkipsOrStops) {
    struct Case {
        int iAnswerForA;
        bool bResult;
        const char* pcSeen;
    };
    // The root is missing from the three strings, since the walk begins with its children. SKIP
    // leaves out A1 and A2 but goes on to B, while STOP ends the whole walk and turns the result
    // false.
    const Case akCases[] = {
        {Wd_TourScene::DESCEND, true, "A A1 A2 B B1 C "},
        {Wd_TourScene::SKIP, true, "A B B1 C "},
        {Wd_TourScene::STOP, false, "A "},
    };
    for (const Case& kCase : akCases) {
        WalkScene kScene;
        ScriptedWalk kWalk("A", kCase.iAnswerForA);
        EXPECT_EQ(kWalk.Traverse(kScene.spRoot, &NiNode::ms_RTTI, nullptr), kCase.bResult);
        EXPECT_EQ(kWalk.m_kSeen, kCase.pcSeen);
        // The depth is back at its resting value even after a stop from inside the tree, so one
        // visitor can be used for several walks.
        EXPECT_EQ(kWalk.GetDepth(), -1);
    }
    Wd_TourScene kNoCallback;
    WalkScene kScene;
    EXPECT_FALSE(kNoCallback.Traverse(kScene.spRoot, &NiNode::ms_RTTI, nullptr))
        << "without a callback the first visit stops the walk";
    EXPECT_FALSE(kNoCallback.Traverse(nullptr, &NiNode::ms_RTTI, nullptr));
}

TEST(WdMakeQuadScene, LevelIsTheDepthOfTheSmallestSquareHoldingTheBox) {
    WdMakeQuadScene kQuad;
    NiNodePtr spRoot = new NiNode;
    kQuad.Init(5, 512, 50.0f, spRoot);
    // 512 is itself an allowed coordinate and needs ten bits, hence a depth of 10 and not 9.
    EXPECT_EQ(kQuad.GetDepth(), 10);
    struct Case {
        int iXa, iXb, iYa, iYb;
        bool bStrict;
        int iLevel;
    };
    // The two ends of an axis are combined with XOR, and the level is 10 minus the bits the result
    // needs. 0 ^ 63 = 63 takes six bits, which gives 4; 0 ^ 31 takes five, which gives 5. Higher
    // results are held at 5. Ends outside 0..512 are moved to the border first, or refused with -1
    // when the strict flag is set.
    const Case akCases[] = {
        {7, 7, 9, 9, false, 5},          // one cell: depth 10, held at the maximum 5
        {255, 256, 3, 3, false, 1},      // 255 ^ 256 = 511: directly under the root
        {0, 31, 0, 31, false, 5},        // a 32-cell square
        {0, 63, 0, 0, false, 4},
        {-20, 3, 0, 0, false, 5},        // held to 0 first
        {-20, 3, 0, 0, true, -1},
        {510, 600, 0, 0, false, 0},      // 600 -> 512: 510 ^ 512 = 1022
        {0, 0, 0, 512, true, 0},         // 512 is still inside
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(kQuad.Level(kCase.iXa, kCase.iXb, kCase.iYa, kCase.iYb, kCase.bStrict),
                  kCase.iLevel)
            << kCase.iXa << ".." << kCase.iXb << " x " << kCase.iYa << ".." << kCase.iYb;
    }
}

TEST(WdMakeQuadScene, ObjectsGoIntoTheQuadOfTheirPathAndEmptyQuadsAreRemoved) {
    WdMakeQuadScene kQuad;
    NiNodePtr spRoot = MakeWalkNode("objects");
    kQuad.Init(5, 512, 50.0f, spRoot);
    // A level of -1, as a strict check returns it, leads to no node, while level 0 is the root
    // handed to Init.
    EXPECT_EQ(kQuad.GetNode(-1, 0, 0), nullptr);
    EXPECT_EQ(kQuad.GetNode(0, 0, 0), spRoot.Get());

    // A small object at cell (300, 20): level 5, so a quad of depth 4 (32 cells) on the
    // path high x / low y at the first step.
    NiNodePtr spSmall = MakeWalkNode("small");
    // A cell is 50 units wide, and 25 more puts the object in its middle. With a radius of 10 it
    // covers 15015 to 15035 in x, well inside cell 300.
    spSmall->SetTranslate(NiPoint3(300 * 50.0f + 25.0f, 20 * 50.0f + 25.0f, 0.0f));
    spSmall->AttachChild(MakeWalkNode("leaf"));
    NiBound kBound;
    kBound.SetCenter(spSmall->GetTranslate());
    kBound.SetRadius(10.0f);
    // The bound is set by hand because no update runs here, and it decides the place: the wide
    // object below has no translation at all and is still sorted correctly.
    spSmall->SetWorldBound(kBound);
    NiNode* pkSmallQuad = kQuad.Insert(spSmall);
    ASSERT_NE(pkSmallQuad, nullptr);
    EXPECT_EQ(spSmall->GetParent(), pkSmallQuad);
    int iDepth = 0;
    NiNode* pkWalk = pkSmallQuad;
    for (; pkWalk && pkWalk != spRoot; pkWalk = pkWalk->GetParent()) {
        EXPECT_STREQ(pkWalk->GetName(), ">");
        ++iDepth;
    }
    // An object of level n hangs in a quad n - 1 steps below the root, so level 5 means four
    // quads. Halving 512 four times gives the 32 cells of that quad.
    EXPECT_EQ(iDepth, 4);
    // 300 >= 256 and 20 < 256: the first step is child 1.
    EXPECT_EQ(spRoot->GetAt(1)->GetName()[0], '>');
    NiAVObject* pkPath = pkSmallQuad;
    while (pkPath->GetParent() != spRoot) {
        pkPath = pkPath->GetParent();
    }
    EXPECT_EQ(pkPath, spRoot->GetAt(1));
    EXPECT_EQ(pkSmallQuad->GetFlags() & 0x1E, 0x12);

    // An object across cells 255 and 256 sits directly under the root.
    NiNodePtr spWide = MakeWalkNode("wide");
    // In x this covers 12780 to 12820, which is cells 255 and 256. They differ in nine bits, so
    // the level is 1 and the object goes into the root itself, although it is small.
    kBound.SetCenter(NiPoint3(256 * 50.0f, 10.0f, 0.0f));
    kBound.SetRadius(20.0f);
    spWide->SetWorldBound(kBound);
    EXPECT_EQ(kQuad.Insert(spWide), spRoot.Get());

    kQuad.Optimize();
    // What is left: the quads on the path of the small object, its own quad's empty
    // children gone; empty siblings met after their turn may stay (one pass).
    for (unsigned int i = 0; i < pkSmallQuad->GetArrayCount(); ++i) {
        // Slots of removed children can be empty, so a walk by index has to test for null.
        if (NiAVObject* pkChild = pkSmallQuad->GetAt(i)) {
            EXPECT_EQ(pkChild, spSmall.Get()) << "only the object stays in its quad";
        }
    }
    unsigned int uiQuadsUnderRoot = 0;
    for (unsigned int i = 0; i < spRoot->GetArrayCount(); ++i) {
        if (NiAVObject* pkChild = spRoot->GetAt(i)) {
            // The wide object also hangs under the root, so children are counted by the quad name
            // and not by their number.
            uiQuadsUnderRoot += std::strcmp(pkChild->GetName(), ">") == 0 ? 1u : 0u;
        }
    }
    EXPECT_EQ(uiQuadsUnderRoot, 1u);
    // Cleaning up removes empty quads, and an empty node inside an object must not be mistaken for
    // one.
    EXPECT_NE(spRoot->GetObjectByName("leaf"), nullptr) << "objects are not walked into";
}

TEST(FindCullUpdateNode, SwitchesOffQuadsOutsideTheSquareOnly) {
    NiNodePtr spRoot = MakeWalkNode("root");
    // Sets the world bound directly. No update runs in this test, so the visitor sees exactly
    // these positions whatever the nesting.
    auto place = [](NiNode* pkNode, float fX, float fY) {
        NiBound kBound;
        kBound.SetCenter(NiPoint3(fX, fY, 0.0f));
        kBound.SetRadius(100.0f);
        pkNode->SetWorldBound(kBound);
    };
    NiNode* pkNear = WdMakeQuadScene::MakeQuadNode();
    NiNode* pkFar = WdMakeQuadScene::MakeQuadNode();
    NiNode* pkFarBelow = WdMakeQuadScene::MakeQuadNode();
    NiNode* pkPlainFar = MakeWalkNode("house");
    NiNode* pkQuadInHouse = WdMakeQuadScene::MakeQuadNode();
    place(pkNear, 0.0f, 0.0f);
    place(pkFar, 5000.0f, 0.0f);
    place(pkFarBelow, 5000.0f, 0.0f);
    place(pkPlainFar, 5000.0f, 0.0f);
    // Placed under a plain node to show that being far away is not enough: the house is just as
    // far, but only a node made as a quad is switched off.
    place(pkQuadInHouse, 5000.0f, 5000.0f);
    pkFar->AttachChild(pkFarBelow);
    pkPlainFar->AttachChild(pkQuadInHouse);
    spRoot->AttachChild(pkNear);
    spRoot->AttachChild(pkFar);
    spRoot->AttachChild(pkPlainFar);

    std::vector<NiNodePtr> kFound;
    // The square reaches 1000 from the origin. The far quads begin at 5000 - 100 = 4900 and lie
    // outside it even with their radius taken off.
    FindCullUpdateNode::Context kContext{&kFound, 0.0f, 0.0f, 1000.0f};
    FindCullUpdateNode kVisitor;
    EXPECT_TRUE(kVisitor.Traverse(spRoot, &NiNode::ms_RTTI, &kContext));
    ASSERT_EQ(kFound.size(), 2u);
    EXPECT_EQ(kFound[0], pkFar);
    EXPECT_EQ(kFound[1], pkQuadInHouse) << "a plain node is walked into";
    EXPECT_TRUE(pkNear->GetSelectiveUpdate());
    EXPECT_FALSE(pkFar->GetSelectiveUpdate());
    // Switching off the upper quad is enough to keep a selective update out of everything below
    // it, so the lower one keeps its own setting. Switching the upper one on again therefore
    // brings the subtree back as it was.
    EXPECT_TRUE(pkFarBelow->GetSelectiveUpdate()) << "not walked below a far quad";
    // Already off: not found again.
    kFound.clear();
    kVisitor.Traverse(spRoot, &NiNode::ms_RTTI, &kContext);
    EXPECT_TRUE(kFound.empty());
    EXPECT_FALSE(kVisitor.Traverse(spRoot, &NiNode::ms_RTTI, nullptr)) << "no context stops";
}

TEST(WdSceneSearch, NamesAreFoundBySubstringAndAlongTheParentChain) {
    WalkScene kScene;
    WdFindObjectByName kFind;
    ASSERT_TRUE(kFind.Find(kScene.spRoot, "A"));
    EXPECT_EQ(kFind.GetCount(), 1u) << "a match is not searched further";
    EXPECT_STREQ(kFind.GetAt(0)->GetName(), "A");
    // Finds A1 and B1. The count would be 3 if the match from the previous search had been kept.
    ASSERT_TRUE(kFind.Find(kScene.spRoot, "1"));
    EXPECT_EQ(kFind.GetCount(), 2u);
    EXPECT_FALSE(kFind.Find(kScene.spRoot, "root")) << "the root is not tested";
    // An empty text is contained in every name, so A, B and C match at once and nothing below them
    // is visited.
    EXPECT_TRUE(kFind.Find(kScene.spRoot, ""));
    EXPECT_EQ(kFind.GetCount(), 3u);

    const char* pcText = "Bip01 Head";
    // The result points into the searched text and is not a copy, so it is valid only as long as
    // that text.
    EXPECT_EQ(FindSubstring(pcText, "Head"), pcText + 6);
    EXPECT_EQ(FindSubstring(pcText, ""), pcText);
    EXPECT_EQ(FindSubstring("", "a"), nullptr);
    EXPECT_EQ(FindSubstring(nullptr, "a"), nullptr);
    NiAVObject* pkA1 = kScene.spRoot->GetObjectByName("A1");
    // The search starts with the object's own name, "A1", and returns what follows the match. If
    // there is none it goes up through A and root, neither of which contains B.
    EXPECT_STREQ(FindAfterSubstring(pkA1, "A"), "1");
    EXPECT_EQ(FindAfterSubstring(pkA1, "B"), nullptr);

    EXPECT_EQ(FindAncestorByName(pkA1, "root", nullptr), kScene.spRoot.Get());
    EXPECT_EQ(FindAncestorByName(pkA1, "root", "A"), nullptr) << "the stop name comes first";
    NiAVObject* pkA = kScene.spRoot->GetObjectByName("A");
    // A2 is no ancestor of A, so this hit comes from below. The next line finds nothing below A1
    // and goes up instead; its stop name B is not on that path.
    EXPECT_EQ(FindObjectOrAncestor(pkA, "A2", "root"), pkA->GetObjectByName("A2"));
    EXPECT_EQ(FindObjectOrAncestor(pkA1, "root", "B"), kScene.spRoot.Get());
    // The stop name is tested on the starting object too. Otherwise the climb would reach the
    // root, which has the wanted name.
    EXPECT_EQ(FindObjectOrAncestor(pkA, "root", "A"), nullptr);
    EXPECT_EQ(FindObjectOrAncestor(nullptr, "root", "A"), nullptr);
}

TEST(WdSceneSearch, AFileLoadsAsANodeNamedAfterIt) {
    TestDataRoot kRoot("scene_walk");
    // The engine must be running before anything is streamed. The inner block ends before the
    // shutdown so that the smart pointers have let go of their objects by then.
    NiMainInit();
    {
        NiNodePtr spFirst = MakeWalkNode("IconRoot");
        NiNodePtr spSecond = MakeWalkNode("Second");
        NiStream kSaver;
        kSaver.InsertObject(spFirst);
        // The second object shows that a file with several top-level objects yields one child: the
        // first.
        kSaver.InsertObject(spSecond);
        std::unique_ptr<unsigned char[]> spBlock;
        unsigned int uiSize = 0;
        ASSERT_TRUE(kSaver.SaveToMemory(spBlock, uiSize));
        kRoot.WriteBytes("Game/x/Icon.nif",
                         std::vector<std::uint8_t>(spBlock.get(), spBlock.get() + uiSize));

        // The load drops pixel data after upload and then puts the setting back.
        NiSourceTexture::SetReleasePixelDataAfterUpload(false);
        NiNodePtr spNode = LoadNifAsNode("Game\\x\\Icon.nif", nullptr);
        EXPECT_FALSE(NiSourceTexture::GetReleasePixelDataAfterUpload());
        ASSERT_NE(spNode, nullptr);
        // The name is the last part of the path, with the extension and without the folders.
        EXPECT_STREQ(spNode->GetName(), "Icon.nif");
        ASSERT_EQ(spNode->GetChildCount(), 1u);
        EXPECT_STREQ(spNode->GetAt(0)->GetName(), "IconRoot");
        // The smart pointer takes hold of whatever comes back, so a node returned by mistake would
        // be released and not leaked.
        EXPECT_EQ(NiNodePtr(LoadNifAsNode("Game\\x\\Missing.nif", nullptr)), nullptr);
    }
    NiMainShutdown();
}

} // namespace

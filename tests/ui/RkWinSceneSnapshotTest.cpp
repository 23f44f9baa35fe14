// The manager's frame update of a window skips the scene update of a tree that has not
// changed since its last update, and runs it after every kind of change: each case
// leaves the tree as a full update would.

#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiTimeController.h"
#include "engine/geometry/NiScreenElements.h"
#include "engine/geometry/NiScreenElementsData.h"
#include "app/GameFrameClock.h"
#include "tests/ui/WinTestSupport.h"
#include "ui/RkFadeTextGeometry.h"

#include <functional>

namespace {

// A controller that records the times it runs at.
class FrameTimeController : public NiTimeController {
public:
    void Update(float fTime) override { m_kTimes.push_back(fTime); }
    bool TargetIsRequiredType() const override { return true; }
    std::vector<float> m_kTimes;
};

// Every object's world transform and bound, depth first.
void CollectWorld(const NiAVObject& kObject, std::vector<float>& kOut) {
    const NiTransform& kWorld = kObject.GetWorldTransform();
    for (unsigned int r = 0; r < 3; ++r) {
        for (unsigned int c = 0; c < 3; ++c) {
            kOut.push_back(kWorld.m_kRotate.GetEntry(r, c));
        }
    }
    const NiBound& kBound = kObject.GetWorldBound();
    kOut.insert(kOut.end(), {kWorld.m_kTranslate.x, kWorld.m_kTranslate.y, kWorld.m_kTranslate.z,
                             kWorld.m_fScale, kBound.GetCenter().x, kBound.GetCenter().y,
                             kBound.GetCenter().z, kBound.GetRadius()});
    if (const auto* pkNode = NiDynamicCast<NiNode>(const_cast<NiAVObject*>(&kObject))) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
            if (const NiAVObject* pkChild = pkNode->GetAt(i)) {
                CollectWorld(*pkChild, kOut);
            }
        }
    }
}

class SceneSnapshotTest : public WinMgrTest {
protected:
    void SetUp() override {
        WinMgrTest::SetUp();
        // top > panel > (quad, holder > dot), top > hidden (shown off)
        m_pkTop = Make("top", 100, 50, 300, 200);
        m_pkPanel = Make("panel", 10, 20, 100, 100, m_pkTop);
        m_pkHidden = Make("hidden", 30, 30, 40, 40, m_pkTop);
        m_pkHidden->Show(false);
        auto* pkData = new NiScreenElementsData(false, false, 0, 1, 1, 4, 4, 2, 2);
        pkData->SetBound(NiBound(NiPoint3(5.0f, 5.0f, 0.0f), 7.0f));
        m_spQuad = new NiScreenElements(pkData);
        m_spQuad->SetTranslate(NiPoint3(3.0f, 4.0f, 0.0f));
        m_pkPanel->AttachChild(m_spQuad);
        m_spHolder = new NiNode();
        m_spDot = new NiScreenElements(new NiScreenElementsData(false, false, 0, 1, 1, 4, 4, 2, 2));
        m_spDot->GetModelData()->SetBound(NiBound(NiPoint3(), 1.0f));
        m_spHolder->AttachChild(m_spDot);
        m_pkPanel->AttachChild(m_spHolder);
        m_spMaterial = new NiMaterialProperty();
        m_spQuad->AddProperty(m_spMaterial);
        m_kMgr.Open(m_pkTop);
        m_kMgr.Update(1.0f);
    }

    // The tree after the manager's update equals the tree after a full update.
    void ExpectAsFullUpdate(float fTime) {
        std::vector<float> kSkipped;
        CollectWorld(*m_pkTop, kSkipped);
        m_pkTop->NiAVObject::Update(fTime, true);
        std::vector<float> kFull;
        CollectWorld(*m_pkTop, kFull);
        EXPECT_EQ(kSkipped, kFull);
    }

public:
    // The change cases reach the tree through the fixture.
    LogWin* m_pkTop = nullptr;
    LogWin* m_pkPanel = nullptr;
    LogWin* m_pkHidden = nullptr;
    NiPointer<NiScreenElements> m_spQuad;
    NiNodePtr m_spHolder;
    NiPointer<NiScreenElements> m_spDot;
    NiMaterialPropertyPtr m_spMaterial;
};

TEST_F(SceneSnapshotTest, AnUnchangedTreeSkipsItsUpdateAndEveryChangeRunsIt) {
    EXPECT_FALSE(m_pkTop->UpdateScene(2.0f)) << "nothing changed since the open frame";
    ExpectAsFullUpdate(2.0f);

    const struct {
        const char* m_pcName;
        std::function<void(SceneSnapshotTest&)> m_kChange;
    } kCases[] = {
        {"window moved", [](SceneSnapshotTest& t) { t.m_pkTop->SetX(140); }},
        {"child window moved", [](SceneSnapshotTest& t) { t.m_pkPanel->SetY(60); }},
        {"shape moved", [](SceneSnapshotTest& t) {
             t.m_spQuad->SetTranslate(NiPoint3(8.0f, 1.0f, 0.0f));
         }},
        {"node scaled", [](SceneSnapshotTest& t) { t.m_spHolder->SetScale(2.0f); }},
        {"node turned", [](SceneSnapshotTest& t) {
             NiMatrix3 kTurn;
             kTurn.MakeZRotation(0.5f);
             t.m_spHolder->SetRotate(kTurn);
         }},
        {"model bound grew", [](SceneSnapshotTest& t) {
             t.m_spQuad->GetModelData()->SetBound(NiBound(NiPoint3(5.0f, 5.0f, 0.0f), 20.0f));
         }},
        {"shape attached under a node", [](SceneSnapshotTest& t) {
             NiNodePtr spExtra = new NiNode();
             spExtra->SetTranslate(NiPoint3(50.0f, 0.0f, 0.0f));
             t.m_spHolder->AttachChild(spExtra);
         }},
        {"shape detached", [](SceneSnapshotTest& t) { t.m_spHolder->DetachChild(t.m_spDot); }},
        {"hidden window shown by its flag", [](SceneSnapshotTest& t) {
             t.m_pkHidden->SetX(70);
             t.m_pkHidden->SetAppCulled(false);
         }},
        {"interface root moved", [](SceneSnapshotTest& t) {
             // Only the root's own place: the windows take theirs in their update.
             NiNode* pkRoot = t.m_pkTop->GetParent();
             pkRoot->SetTranslate(pkRoot->GetTranslate() + NiPoint3(0.0f, 5.0f, 0.0f));
             pkRoot->ComputeWorldTransform();
         }},
    };
    float fTime = 3.0f;
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        kCase.m_kChange(*this);
        EXPECT_TRUE(m_pkTop->UpdateScene(fTime));
        ExpectAsFullUpdate(fTime);
        EXPECT_FALSE(m_pkTop->UpdateScene(fTime + 0.5f)) << "settled again";
        fTime += 1.0f;
    }
    EXPECT_EQ(m_spQuad->GetWorldTranslate().x, 140.0f + 10.0f + 8.0f);
}

// A controller anywhere in the tree, on an object or a property, runs every frame.
TEST_F(SceneSnapshotTest, ATreeWithControllersIsUpdatedEveryFrame) {
    const struct {
        const char* m_pcName;
        std::function<NiObjectNET*(SceneSnapshotTest&)> m_kTarget;
    } kCases[] = {
        {"on a shape", [](SceneSnapshotTest& t) -> NiObjectNET* { return t.m_spDot; }},
        {"on a property already there",
         [](SceneSnapshotTest& t) -> NiObjectNET* { return t.m_spMaterial; }},
        {"on a property added later",
         [](SceneSnapshotTest& t) -> NiObjectNET* {
             NiMaterialPropertyPtr spOther = new NiMaterialProperty();
             NiPointer<FrameTimeController> spRun = new FrameTimeController();
             spRun->SetTarget(spOther);
             // Settled after the controller came to be: only the new property tells.
             EXPECT_FALSE(t.m_pkTop->UpdateScene(2.5f));
             t.m_spHolder->AddProperty(spOther);
             return spOther;
         }},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        EXPECT_FALSE(m_pkTop->UpdateScene(2.0f));
        NiObjectNET* pkTarget = kCase.m_kTarget(*this);
        auto* pkRun = NiDynamicCast<FrameTimeController>(pkTarget->GetControllers());
        NiPointer<FrameTimeController> spRun = pkRun ? pkRun : new FrameTimeController();
        if (!pkRun) {
            spRun->SetTarget(pkTarget);
        }
        spRun->m_kTimes.clear();
        for (const float fTime : {3.0f, 4.0f, 5.0f}) {
            EXPECT_TRUE(m_pkTop->UpdateScene(fTime));
        }
        EXPECT_EQ(spRun->m_kTimes, (std::vector<float>{3.0f, 4.0f, 5.0f}));
        // Without the controller the tree settles again.
        pkTarget->RemoveAllControllers();
        EXPECT_TRUE(m_pkTop->UpdateScene(6.0f));
        EXPECT_FALSE(m_pkTop->UpdateScene(7.0f));
    }
}

// A fading text runs down with the clock in its update: its tree is updated every frame
// until the text has faded, then rests, until a new life starts it again (the
// announcements stood for good when it was taken for plain text). A text that never
// fades rests from the start.
TEST_F(SceneSnapshotTest, AFadingTextIsUpdatedEveryFrameUntilItHasFaded) {
    RkFadeTextGeometryPtr spLine = new RkFadeTextGeometry(nullptr);
    m_pkPanel->AttachChild(spLine);
    float fTime = 2.0f;
    EXPECT_TRUE(m_pkTop->UpdateScene(fTime));
    EXPECT_FALSE(m_pkTop->UpdateScene(fTime += 0.1f)) << "a text that never fades rests";
    const float fFrame = g_fFrameTime;
    g_fFrameTime = 0.1f;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        spLine->SetLifeTime(1.0f);
        int iFrames = 0;
        for (; iFrames < 30 && spLine->GetAlpha() > 0.0f; ++iFrames) {
            EXPECT_TRUE(m_pkTop->UpdateScene(fTime += 0.1f)) << "frame " << iFrames;
        }
        EXPECT_EQ(spLine->GetAlpha(), 0.0f) << "a second of life and half a second of fade";
        EXPECT_NEAR(iFrames, 15, 1);
        m_pkTop->UpdateScene(fTime += 0.1f);
        EXPECT_FALSE(m_pkTop->UpdateScene(fTime += 0.1f)) << "faded, the tree rests";
    }
    g_fFrameTime = fFrame;
}

// A hidden top window records the update it missed, whatever its last snapshot said.
TEST_F(SceneSnapshotTest, AHiddenWindowStillRecordsTheUpdateItMissed) {
    m_pkTop->Show(false);
    EXPECT_TRUE(m_pkTop->UpdateScene(2.0f));
    EXPECT_TRUE(m_pkTop->HasMissedUpdate());
    m_pkTop->SetX(0);
    m_pkTop->Show(true);
    EXPECT_FALSE(m_pkTop->HasMissedUpdate());
    EXPECT_EQ(m_spQuad->GetWorldTranslate().x, 0.0f + 10.0f + 3.0f);
    EXPECT_TRUE(m_pkTop->UpdateScene(3.0f)) << "no snapshot was kept while hidden";
    EXPECT_FALSE(m_pkTop->UpdateScene(4.0f));
}

// The child-window walks keep each slot's kind; every change of the child array is seen.
TEST_F(WinMgrTest, ChildWindowWalksFollowEveryChangeOfTheChildArray) {
    LogWin* pkTop = Make("top", 0, 0, 100, 100);
    Make("a", 0, 0, 10, 10, pkTop);
    pkTop->AttachChild(new NiNode());
    LogWin* pkB = Make("b", 0, 0, 10, 10, pkTop);
    const auto Walk = [&] {
        std::vector<std::string> kNames;
        std::int32_t index = 0;
        while (RkWin* pkChild = pkTop->GetNextChildWin(index)) {
            kNames.emplace_back(pkChild->GetName());
        }
        return kNames;
    };
    EXPECT_EQ(Walk(), (std::vector<std::string>{"a", "b"}));
    // A window replaced by a plain node in its slot is no window any more.
    NiAVObjectPtr spOld = pkTop->SetAt(0, new NiNode());
    EXPECT_EQ(Walk(), (std::vector<std::string>{"b"}));
    pkTop->SetAt(1, spOld);
    EXPECT_EQ(Walk(), (std::vector<std::string>{"a", "b"}));
    pkTop->DetachChild(pkB);
    EXPECT_EQ(Walk(), (std::vector<std::string>{"a"}));
    LogWin* pkC = Make("c", 0, 0, 10, 10);
    pkTop->AttachChild(pkC, true);
    std::int32_t iLast = 0;
    EXPECT_EQ(pkTop->GetLastChildWin(iLast), pkC);
    // Taken away by attaching it elsewhere: the old parent's walk no longer finds it.
    LogWin* pkOther = Make("other", 0, 0, 10, 10);
    pkOther->AttachChild(pkC);
    EXPECT_EQ(Walk(), (std::vector<std::string>{"a"}));
    pkTop->DetachChildAt(0);
    pkTop->CompactChildren(0);
    EXPECT_EQ(Walk(), (std::vector<std::string>{"a"}));
    std::int32_t iPrev = 5;
    EXPECT_STREQ(pkTop->GetPrevChildWin(iPrev)->GetName(), "a");
}

} // namespace

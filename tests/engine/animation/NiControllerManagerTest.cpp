// The controller manager and how its sequences bind: the multi-target transform
// controller behind the manager, property targets and controller ids, sequences in
// slots, cross-fades and blends from a pose, files of every layout, and clones.

#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/core/NiMaterialProperty.h"
#include "tests/engine/animation/ControllerTestSupport.h"

#include <gtest/gtest.h>

namespace {

using ManagerTest = ControllerTest;

NiMultiTargetTransformController* MultiTargetOf(NiAVObject* root) {
    return NiDynamicCast<NiMultiTargetTransformController>(
        root->GetController(NiGetRTTI(NiMultiTargetTransformController)));
}

TEST_F(ManagerTest, BindingBuildsOneMultiTargetControllerBehindTheManager) {
    TestSkeleton skeleton;
    NiControllerManagerPtr manager = new NiControllerManager(skeleton.m_spRoot, false);
    NiControllerSequencePtr walk = SlideSequence("walk", {"Spine", "Arm", "Bip01", "Nobody"}, 0, 1);
    ASSERT_TRUE(manager->AddSequence(walk));
    EXPECT_EQ(walk->GetOwner(), manager.Get());
    EXPECT_STREQ(walk->GetAccumRootName(), "Scene Root") << "named after the manager's target";

    NiMultiTargetTransformController* multi = MultiTargetOf(skeleton.m_spRoot);
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(manager->GetNext(), multi) << "updated right after the sequences";
    EXPECT_TRUE(multi->GetManagerControlled());
    EXPECT_EQ(multi->GetNumInterps(), 4) << "one slot per transform channel";
    // The bones gave up their own transform controllers.
    for (NiAVObject* bone : {static_cast<NiAVObject*>(skeleton.m_pkSpine),
                             static_cast<NiAVObject*>(skeleton.m_pkArm),
                             static_cast<NiAVObject*>(skeleton.m_pkBip)}) {
        EXPECT_EQ(bone->GetController(NiGetRTTI(NiTransformController)), nullptr) << bone->GetName();
        EXPECT_NE(multi->FindTarget(bone), NiInterpController::INVALID_INDEX);
        EXPECT_TRUE(bone->GetSelectiveUpdate()) << "moved bones take part in selective updates";
    }
    // Channels are ordered by blend, the unbound one ("Nobody") first.
    EXPECT_EQ(walk->GetItemAt(0)->m_pkBlendInterp, nullptr);
    for (unsigned int i = 1; i < walk->GetArraySize(); ++i) {
        const NiBlendInterpolator* blend = walk->GetItemAt(i)->m_pkBlendInterp;
        ASSERT_NE(blend, nullptr);
        EXPECT_LT(walk->GetItemAt(i - 1)->m_pkBlendInterp, blend);
        EXPECT_EQ(walk->GetItemAt(i)->m_spController.Get(), multi);
        EXPECT_TRUE(blend->GetManagerControlled());
    }
    EXPECT_STREQ(walk->GetIDTagAt(0)->GetAVObjectName(), "Nobody") << "tags move with their items";

    // A second sequence shares the slots.
    NiControllerSequencePtr run = SlideSequence("run", {"Arm"}, 0, 1);
    ASSERT_TRUE(manager->AddSequence(run));
    EXPECT_EQ(MultiTargetOf(skeleton.m_spRoot), multi);
    EXPECT_EQ(run->GetItemAt(0)->m_pkBlendInterp,
              multi->GetInterpolator(multi->FindTarget(skeleton.m_pkArm)));
}

TEST_F(ManagerTest, ACumulativeManagerLeavesTheAccumulationRootItsOwnAccumulatingBlend) {
    TestSkeleton skeleton;
    NiTimeController* own = skeleton.m_pkBip->GetControllers();
    NiControllerManagerPtr manager = new NiControllerManager(skeleton.m_spRoot, true);
    NiControllerSequencePtr walk = SlideSequence("walk", {"Bip01", "Spine"}, 0, 1);
    walk->SetAccumRootName("Bip01");
    ASSERT_TRUE(manager->AddSequence(walk));
    EXPECT_EQ(walk->GetAccumRoot(), skeleton.m_pkBip);
    EXPECT_EQ(skeleton.m_pkBip->GetControllers(), own) << "keeps its own controller";
    auto* controller = static_cast<NiTransformController*>(own);
    EXPECT_TRUE(controller->GetManagerControlled());
    EXPECT_NE(NiDynamicCast<NiBlendAccumTransformInterpolator>(controller->GetInterpolator()), nullptr);
    EXPECT_EQ(MultiTargetOf(skeleton.m_spRoot)->FindTarget(skeleton.m_pkBip),
              NiInterpController::INVALID_INDEX);
}

TEST_F(ManagerTest, ChannelsFindPropertiesAndControllersByClassAndId) {
    NiNodePtr root = new NiNode;
    root->SetName("Root");
    NiNodePtr box = new NiNode;
    box->SetName("Box");
    root->AttachChild(box);
    NiMaterialPropertyPtr material = new NiMaterialProperty;
    box->AddProperty(material);
    NiPointer<TestFloatController> first = new TestFloatController("first");
    NiPointer<TestFloatController> second = new TestFloatController("second");
    first->SetTarget(material);
    second->SetTarget(material);
    NiControllerManagerPtr manager = new NiControllerManager(root, false);

    // The channels name the controllers by id; the file's own controllers are stand-ins.
    NiControllerSequencePtr glow = new NiControllerSequence("glow", 2);
    NiPointer<TestFloatController> fileSecond = new TestFloatController("second");
    fileSecond->SetInterpolator(new NiFloatInterpolator(2.0f));
    NiPointer<TestFloatController> fileFirst = new TestFloatController("first");
    fileFirst->SetInterpolator(new NiFloatInterpolator(1.0f));
    ASSERT_TRUE(glow->AddController("Box\nPROP\nNiMaterialProperty", fileSecond));
    ASSERT_TRUE(glow->AddController("Box\nPROP\nNiMaterialProperty", fileFirst));
    EXPECT_STREQ(glow->GetIDTagAt(0)->GetPropertyType(), "NiMaterialProperty");
    EXPECT_STREQ(glow->GetIDTagAt(0)->GetControllerID(), "second");
    glow->SetBeginKeyTime(0);
    glow->SetEndKeyTime(1);
    ASSERT_TRUE(manager->AddSequence(glow));

    for (unsigned int i = 0; i < 2; ++i) {
        const Seq::InterpItem* item = glow->GetItemAt(i);
        const char* id = glow->GetIDTagAt(i)->GetControllerID();
        ASSERT_NE(item->m_spController, nullptr);
        EXPECT_EQ(item->m_spController.Get(), std::strcmp(id, "first") == 0 ? first.Get() : second.Get());
        EXPECT_NE(NiDynamicCast<NiBlendFloatInterpolator>(item->m_pkBlendInterp), nullptr);
        EXPECT_TRUE(item->m_spController->GetManagerControlled());
    }
    EXPECT_EQ(fileFirst->GetTarget(), nullptr) << "not needed: the target had its own";

    glow->Activate(0, true, 1.0f, 0.0f, nullptr, false);
    manager->Update(0.0f);
    material->Update(0.0f);
    EXPECT_FLOAT_EQ(first->m_fValue, 1.0f);
    EXPECT_FLOAT_EQ(second->m_fValue, 2.0f);

    // Unbinding forgets the controllers and blends.
    NiControllerSequencePtr removed = manager->RemoveSequence(glow);
    EXPECT_EQ(removed, glow);
    EXPECT_EQ(glow->GetOwner(), nullptr);
    EXPECT_EQ(glow->GetItemAt(0)->m_spController, nullptr);
    EXPECT_EQ(glow->GetItemAt(0)->m_pkBlendInterp, nullptr);
}

TEST_F(ManagerTest, ATargetWithoutTheControllerTakesTheFilesOwn) {
    NiNodePtr root = new NiNode;
    root->SetName("Root");
    NiControllerManagerPtr manager = new NiControllerManager(root, false);
    NiControllerSequencePtr pulse = new NiControllerSequence("pulse", 1);
    NiPointer<TestFloatController> carried = new TestFloatController;
    carried->SetInterpolator(new NiFloatInterpolator(3.0f));
    ASSERT_TRUE(pulse->AddController("Root", carried));
    ASSERT_TRUE(manager->AddSequence(pulse));
    EXPECT_EQ(carried->GetTarget(), root.Get());
    EXPECT_EQ(manager->GetNext(), carried.Get()) << "on the manager's target: right behind it";
    EXPECT_EQ(root->GetControllers(), manager.Get());
    EXPECT_TRUE(carried->GetManagerControlled());
    EXPECT_NE(NiDynamicCast<NiBlendFloatInterpolator>(carried->GetInterpolator()), nullptr);
}

TEST_F(ManagerTest, AChannelNeverTearsTheMultiTargetControllerFromTheRoot) {
    TestSkeleton skeleton;
    NiControllerManagerPtr manager = new NiControllerManager(skeleton.m_spRoot, false);
    manager->AddSequence(SlideSequence("arm", {"Arm"}, 0, 1));
    NiMultiTargetTransformController* multi = MultiTargetOf(skeleton.m_spRoot);
    ASSERT_NE(multi, nullptr);
    // A channel that names the multi-target controller for an object it has no slot for
    // (as a file saved after binding may hold).
    NiControllerSequencePtr odd = new NiControllerSequence("odd", 1);
    ASSERT_TRUE(odd->AddController("Spine", multi));
    EXPECT_EQ(odd->GetItemAt(0)->m_spController.Get(), multi);
    ASSERT_TRUE(manager->AddSequence(odd));
    EXPECT_EQ(multi->GetTarget(), skeleton.m_spRoot.Get());
    EXPECT_EQ(manager->GetNext(), multi);
    EXPECT_EQ(skeleton.m_pkSpine->GetController(NiGetRTTI(NiMultiTargetTransformController)), nullptr);
    EXPECT_EQ(odd->GetItemAt(0)->m_pkBlendInterp, nullptr) << "left unbound";
}

TEST_F(ManagerTest, SequencesLiveInSlotsAndHaveOneOwner) {
    TestSkeleton skeleton;
    NiControllerManagerPtr manager = new NiControllerManager(skeleton.m_spRoot, false);
    NiControllerManagerPtr other = new NiControllerManager(skeleton.m_spRoot, false);
    NiControllerSequencePtr a = SlideSequence("a", {"Arm"}, 0, 1);
    NiControllerSequencePtr b = SlideSequence("b", {"Arm"}, 0, 1);
    NiControllerSequencePtr c = SlideSequence("c", {"Arm"}, 0, 1);
    ASSERT_TRUE(manager->AddSequence(a));
    EXPECT_FALSE(manager->AddSequence(a)) << "added twice";
    EXPECT_FALSE(other->AddSequence(a)) << "owned by another manager";
    ASSERT_TRUE(manager->AddSequence(b, "renamed"));
    ASSERT_TRUE(manager->AddSequence(c));
    EXPECT_EQ(manager->GetSequenceByName("renamed"), b.Get());
    EXPECT_EQ(manager->GetSequenceByName("b"), nullptr);

    EXPECT_EQ(manager->RemoveSequence(a), a);
    EXPECT_EQ(manager->RemoveSequence(a), nullptr) << "no longer held";
    EXPECT_EQ(manager->GetSequenceAt(0), nullptr);
    EXPECT_EQ(manager->GetSequenceByName("a"), nullptr);
    EXPECT_EQ(manager->GetSequenceCount(), 3u);
    NiControllerSequencePtr d = SlideSequence("d", {"Arm"}, 0, 1);
    ASSERT_TRUE(manager->AddSequence(d, nullptr, false));
    EXPECT_EQ(manager->GetSequenceAt(0), d.Get()) << "the first empty slot";
    EXPECT_EQ(d->GetItemAt(0)->m_pkBlendInterp, nullptr) << "not bound when not asked";

    // An inactive manager advances nothing; an active one every held sequence.
    c->Activate(0, true, 1.0f, 0.0f, nullptr, false);
    manager->SetActive(false);
    manager->Update(5.0f);
    EXPECT_EQ(c->GetTimeOffset(), Seq::INVALID_TIME);
    manager->SetActive(true);
    manager->Update(5.0f);
    EXPECT_FLOAT_EQ(c->GetTimeOffset(), -5.0f);

    // Sequences that outlive their manager are free again.
    manager = nullptr;
    skeleton.m_spRoot->RemoveAllControllers();
    other = nullptr;
    EXPECT_EQ(c->GetOwner(), nullptr);
}

TEST_F(ManagerTest, CrossFadesAndBlendsFromAPose) {
    TestSkeleton skeleton;
    NiControllerManagerPtr manager = new NiControllerManager(skeleton.m_spRoot, false);
    NiControllerSequencePtr idle = SlideSequence("idle", {"Arm"}, 0, 0);
    NiControllerSequencePtr walk = SlideSequence("walk", {"Arm"}, 2, 2, {{1.0f, "plant"}});
    manager->AddSequence(idle);
    manager->AddSequence(walk);

    EXPECT_FALSE(manager->CrossFade(idle, walk, 1.0f)) << "the source is not playing";
    idle->Activate(0, true, 1.0f, 0.0f, nullptr, false);
    EXPECT_FALSE(manager->CrossFade(idle, idle, 1.0f)) << "the destination is playing";
    manager->Update(0.0f);
    ASSERT_TRUE(manager->CrossFade(idle, walk, 1.0f));
    EXPECT_EQ(idle->GetState(), Seq::TRANSSOURCE);
    EXPECT_EQ(walk->GetState(), Seq::TRANSDEST);
    const auto armX = [&](float time) {
        skeleton.m_spRoot->Update(time);
        return skeleton.m_pkArm->GetTranslate().x;
    };
    EXPECT_NEAR(armX(1.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(armX(1.5f), 1.0f, 1e-5f) << "half way between 0 and 2";
    EXPECT_NEAR(armX(2.0f), 2.0f, 1e-6f);
    EXPECT_EQ(idle->GetState(), Seq::INACTIVE);

    // Back to idle, blending from walk's pose; idle waits at its key.
    NiControllerSequencePtr wave = SlideSequence("wave", {"Arm"}, 0, 4, {{0.5f, "up"}});
    manager->AddSequence(wave);
    ASSERT_TRUE(manager->BlendFromSequence(walk, wave, 1.0f, "up"));
    EXPECT_FLOAT_EQ(wave->GetTargetFrame(), 0.5f);
    manager->Update(3.0f);
    manager->Update(3.5f);
    EXPECT_FLOAT_EQ(wave->GetLastScaledTime(), 0.5f) << "held at its key";
    manager->Update(4.0f);
    manager->Update(4.5f);
    EXPECT_FLOAT_EQ(wave->GetLastScaledTime(), 1.0f) << "plays on from its key";
    EXPECT_FALSE(manager->BlendFromSequence(walk, wave, 1.0f, "up")) << "wave is playing";
}

TEST_F(ManagerTest, FilesKeepSequencesAndThePaletteFrom10_1_0_104) {
    TestSkeleton skeleton;
    NiControllerManagerPtr manager = new NiControllerManager(skeleton.m_spRoot, false);
    NiControllerSequencePtr a = SlideSequence("a", {"Arm", "Spine"}, 0, 1);
    NiControllerSequencePtr b = SlideSequence("b", {"Spine"}, 0, 1);
    manager->AddSequence(a); // makes the multi-target slots for both bones
    manager->AddSequence(b);
    manager->RemoveSequence(a); // slot 0 empty: the file holds one sequence

    NiObjectPtr loaded = RoundTrip(skeleton.m_spRoot);
    ASSERT_NE(loaded, nullptr);
    auto* root = static_cast<NiNode*>(loaded.Get());
    auto* copy = NiDynamicCast<NiControllerManager>(root->GetControllers());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetSequenceCount(), 1u);
    Seq* loadedB = copy->GetSequenceByName("b");
    ASSERT_NE(loadedB, nullptr);
    EXPECT_EQ(loadedB->GetOwner(), copy);
    ASSERT_NE(copy->GetObjectPalette(), nullptr);
    ASSERT_NE(loadedB->GetItemAt(0)->m_pkBlendInterp, nullptr) << "bound once the file was linked";
    EXPECT_EQ(loadedB->GetItemAt(0)->m_spController.Get(), MultiTargetOf(root));

    // Older files carry no palette: the manager looks in its target's subtree.
    struct Case {
        std::uint32_t version;
        bool paletteLink;
    };
    const Case cases[] = {
        {NiStream::GetVersion(10, 1, 0, 103), false},
        {NiStream::GetVersion(10, 1, 0, 104), true},
    };
    for (const Case& c : cases) {
        NifBytes body = ObjectBody(c.version);
        body.Link(NiStream::NULL_LINKID).U16(8).F32(1).F32(0).F32(0).F32(2).Link(1);
        body.U8(1).U32(0);
        if (c.paletteLink) {
            body.Link(2);
        }
        // The target: a node named "Root" whose chain starts with the manager.
        NifBytes node = ObjectBody(c.version);
        node.NamedBody("Root", {}, 0).U16(0).F32(0).F32(0).F32(0);
        for (int i = 0; i < 9; ++i) {
            node.F32(i % 4 == 0 ? 1.0f : 0.0f);
        }
        node.F32(1.0f).U32(0).Link(NiStream::NULL_LINKID).U32(0).U32(0);
        NifBytes palette = ObjectBody(c.version);
        palette.Link(NiStream::NULL_LINKID).U32(0);
        std::vector<HandObject> objects = {{"NiControllerManager", body.Bytes()}, {"NiNode", node.Bytes()}};
        if (c.paletteLink) {
            objects.push_back({"NiDefaultAVObjectPalette", palette.Bytes()});
        }
        // The node is the top object: the manager's target lives while it is checked.
        VersionedStream stream(c.version);
        ASSERT_TRUE(stream.LoadBody(BuildFileBody(c.version, objects, {1}))) << std::hex << c.version;
        auto* top = NiDynamicCast<NiNode>(stream.GetObjectAt(0));
        ASSERT_NE(top, nullptr);
        auto* old = NiDynamicCast<NiControllerManager>(top->GetControllers());
        ASSERT_NE(old, nullptr) << std::hex << c.version;
        EXPECT_TRUE(old->GetCumulative());
        auto* palettes = NiDynamicCast<NiDefaultAVObjectPalette>(old->GetObjectPalette());
        ASSERT_NE(palettes, nullptr);
        EXPECT_EQ(palettes->GetScene() != nullptr, !c.paletteLink)
            << "the default palette looks at the target; the file's has no scene";
    }
}

TEST_F(ManagerTest, ClonedModelsPlayTheirOwnSequences) {
    TestSkeleton skeleton;
    NiControllerManagerPtr manager = new NiControllerManager(skeleton.m_spRoot, false);
    NiControllerSequencePtr walk = SlideSequence("walk", {"Arm", "Spine"}, 0, 2);
    manager->AddSequence(walk);

    NiObjectPtr copy = CloneKeepingNames(skeleton.m_spRoot);
    auto* root = static_cast<NiNode*>(copy.Get());
    auto* clone = NiDynamicCast<NiControllerManager>(root->GetControllers());
    ASSERT_NE(clone, nullptr);
    Seq* cloneWalk = clone->GetSequenceByName("walk");
    ASSERT_NE(cloneWalk, nullptr);
    EXPECT_NE(cloneWalk, walk.Get());
    EXPECT_EQ(cloneWalk->GetOwner(), clone);
    EXPECT_EQ(cloneWalk->GetTextKeys(), walk->GetTextKeys());
    EXPECT_EQ(cloneWalk->GetStringPalette(), walk->GetStringPalette()) << "palettes are shared";
    NiMultiTargetTransformController* multi = MultiTargetOf(root);
    ASSERT_NE(multi, nullptr);
    for (unsigned int i = 0; i < cloneWalk->GetArraySize(); ++i) {
        EXPECT_EQ(cloneWalk->GetItemAt(i)->m_spController.Get(), multi);
        EXPECT_NE(cloneWalk->GetItemAt(i)->m_pkBlendInterp, walk->GetItemAt(i)->m_pkBlendInterp);
    }

    cloneWalk->Activate(0, true, 1.0f, 0.0f, nullptr, false);
    root->Update(0.0f);
    root->Update(1.0f);
    auto* cloneArm = static_cast<NiAVObject*>(root->GetObjectByName("Arm"));
    EXPECT_NEAR(cloneArm->GetTranslate().x, 1.0f, 1e-5f);
    EXPECT_EQ(skeleton.m_pkArm->GetTranslate(), NiPoint3(1, 0, 0)) << "the source does not move";
}

// The manager, the multi-target controller and the sequences may be held beyond the
// model they animate: when the model goes they forget it, and still play and clone.
TEST_F(ManagerTest, AModelThatGoesLeavesNoPointerToItBehind) {
    NiControllerManagerPtr manager;
    NiTimeControllerPtr multi;
    NiControllerSequencePtr walk = SlideSequence("walk", {"Bip01", "Arm"}, 0, 1);
    walk->SetAccumRootName("Bip01");
    {
        TestSkeleton skeleton;
        manager = new NiControllerManager(skeleton.m_spRoot, true);
        ASSERT_TRUE(manager->AddSequence(walk));
        multi = MultiTargetOf(skeleton.m_spRoot);
        ASSERT_NE(multi, nullptr);
        ASSERT_EQ(walk->GetAccumRoot(), skeleton.m_pkBip);
    }
    EXPECT_EQ(manager->GetTarget(), nullptr);
    EXPECT_EQ(manager->GetObjectPalette(), nullptr);
    EXPECT_EQ(walk->GetAccumRoot(), nullptr);
    auto* slots = static_cast<NiMultiTargetTransformController*>(multi.Get());
    EXPECT_EQ(slots->GetTarget(), nullptr);
    for (unsigned short i = 0; i < slots->GetNumInterps(); ++i) {
        EXPECT_EQ(slots->GetTargetAt(i), nullptr) << i;
    }
    ASSERT_TRUE(walk->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    manager->Update(0.5f);
    multi->Update(0.5f);
    NiObjectPtr copy = walk->Clone();
    EXPECT_EQ(static_cast<Seq*>(copy.Get())->GetAccumRoot(), nullptr);
}

} // namespace

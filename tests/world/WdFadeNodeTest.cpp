// The fade node: its lazy set-up, the property swap and its undoing, the distance fade,
// the end of a fade with and without hiding, and the selective pass.

#include "world/WdFadeNode.h"

#include "engine/animation/NiAlphaController.h"
#include "engine/animation/NiAlphaRefController.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiFloatKey.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/geometry/NiTriBasedGeom.h"

#include <gtest/gtest.h>

namespace {

// A culling pass stand-in that only names its camera, as a real pass does before it calls
// OnVisible.
class FadeNodeCuller : public NiCullingProcess {
public:
    FadeNodeCuller() : NiCullingProcess(nullptr) {}
    void SeeWith(const NiCamera* pkCamera, NiAVObject* pkObject) {
        // The camera is set before OnVisible because the node picks it up during that call; the
        // tests give it no camera in another way.
        m_pkCamera = pkCamera;
        pkObject->OnVisible(*this);
    }
};

// A triangle of the given size around the origin.
NiTriShape* MakeFadeNodeShape(float fSize) {
    // The arrays come from new[] and are handed to the shape, and nothing here frees them. Stack
    // arrays would not do.
    auto* pkPositions = new NiPoint3[3]{NiPoint3(-fSize, 0, 0), NiPoint3(fSize, 0, 0),
                                        NiPoint3(0, fSize, 0)};
    auto* pusList = new std::uint16_t[3]{0, 1, 2};
    return new NiTriShape(3, pkPositions, nullptr, nullptr, nullptr, 0, 0, 1, pusList);
}

float FadeNodeKeyValue(NiFloatInterpController* pkController, unsigned int uiIndex) {
    // Assumes a float interpolator that already has key data, and an index within it; neither is
    // checked. The key size is passed along because keys of different types differ in size, so
    // plain array indexing on the base key type would land in the wrong place.
    auto* pkInterp = NiDynamicCast<NiFloatInterpolator>(pkController->GetInterpolator());
    NiFloatData* pkData = pkInterp->GetFloatData();
    return static_cast<NiFloatKey*>(
               NiAnimKey::GetKeyAt(pkData->GetKeys(), uiIndex, pkData->GetKeySize()))
        ->GetValue();
}

// A fade node with one triangle that has its own material and alpha property, so a test can tell
// by pointer whether the shape shows its own properties or the shared fade ones. The constructor
// runs one update at time 0, so the node is already set up when a test begins.
struct FadeNodeScene {
    NiPointer<WdFadeNode> spNode = new WdFadeNode(true);
    NiPointer<NiTriShape> spShape = MakeFadeNodeShape(1.0f);
    NiPointer<NiMaterialProperty> spOwnMaterial = new NiMaterialProperty;
    NiPointer<NiAlphaProperty> spOwnAlpha = new NiAlphaProperty;
    NiPointer<NiCamera> spCamera = new NiCamera;
    FadeNodeCuller kCuller;

    explicit FadeNodeScene(bool bDistanceFade = true) {
        spNode->SetDistanceFade(bDistanceFade);
        spOwnAlpha->SetAlphaTesting(true);
        // This value is the one the fade's reference curve must reach, so 128 reappears in the
        // swap test.
        spOwnAlpha->SetTestRef(128);
        spShape->AddProperty(spOwnMaterial);
        spShape->AddProperty(spOwnAlpha);
        spNode->AttachChild(spShape);
        // With a right extent of 0.5 and this small triangle the computed distance is about 45,
        // which is raised to 2000. The camera tests cross that border.
        NiFrustum kFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 10000.0f);
        spCamera->SetViewFrustum(kFrustum);
        spNode->Update(0.0f);
    }
    // One frame in the order the node needs: the camera's world position is brought up to date,
    // the culling pass shows the camera to the node, and the node's update then decides on a fade.
    // Updating the node first would judge the distance by the previous frame's camera.
    void CameraAt(float fDistance, float fTime) {
        spCamera->SetTranslate(NiPoint3(fDistance, 0.0f, 0.0f));
        spCamera->Update(fTime);
        kCuller.SeeWith(spCamera, spNode);
        spNode->Update(fTime);
    }
};

TEST(WdFadeNode, SetsItselfUpOnTheFirstUpdateAndAgainAfterTheOwnerAsks) {
    NiPointer<WdFadeNode> spNode = new WdFadeNode(false);
    NiNodePtr spInner = new NiNode;
    NiPointer<NiTriShape> spA = MakeFadeNodeShape(1.0f);
    spInner->AttachChild(spA);
    spNode->AttachChild(spInner);
    EXPECT_FALSE(spNode->GetSetup());
    EXPECT_EQ(spNode->GetFadeMaterial(), nullptr);

    // Geometry is gathered here and not when a child is attached. The shape sits one level down,
    // inside an inner node, so the search has to go through the subtree.
    spNode->Update(0.0f);
    ASSERT_TRUE(spNode->GetSetup());
    EXPECT_FALSE(spNode->GetDistanceFade()) << "the set-up keeps the owner's choice";
    ASSERT_EQ(spNode->GetGeometryCount(), 1u);
    EXPECT_EQ(spNode->GetGeometry(0), spA);
    EXPECT_EQ(spNode->GetFadeAlpha()->GetFlags(), 0x1AED);
    EXPECT_EQ(spNode->GetFadeAlpha()->GetTestRef(), 10);
    EXPECT_EQ(spNode->GetFadeVertexColor()->GetLightingMode(), 1u);
    EXPECT_EQ(spNode->GetFadeMaterial()->GetAlpha(), 1.0f);
    EXPECT_EQ(spNode->GetVisController()->GetTarget(), spNode.Get());
    EXPECT_EQ(spNode->GetAlphaController()->GetTarget(), spNode->GetFadeMaterial());
    EXPECT_FALSE(spNode->GetAlphaController()->GetActive());

    // The model changed: a second shape, and the owner asks for a new set-up.
    NiPointer<NiTriShape> spB = MakeFadeNodeShape(1.0f);
    spInner->AttachChild(spB);
    // Held, so the new material cannot be made at the old one's freed address.
    NiPointer<NiMaterialProperty> spOldMaterial = spNode->GetFadeMaterial();
    // This alone rebuilds nothing; it marks the node so that the next update gathers the geometry
    // again and makes new fade properties.
    spNode->SetSetup(false);
    spNode->Update(1.0f);
    EXPECT_EQ(spNode->GetGeometryCount(), 2u);
    EXPECT_NE(spNode->GetFadeMaterial(), spOldMaterial.Get());
    // The visibility controller hangs on the node itself, which survives the new set-up. Without
    // removing the old one the chain would grow by one with each set-up.
    EXPECT_EQ(NiTimeController::CountChain(spNode->GetControllers()), 1u)
        << "the old visibility controller is dropped";
}

TEST(WdFadeNode, SwapsThePropertiesInForTheFadeAndGivesThemBackAtItsEnd) {
    FadeNodeScene kScene(false);
    WdFadeNode& kNode = *kScene.spNode;
    NiPointer<NiVertexColorProperty> spOwnColours = new NiVertexColorProperty;
    kScene.spShape->AddProperty(spOwnColours);
    // A second geometry without an alpha property adds nothing to the test reference.
    NiPointer<NiTriShape> spPlain = MakeFadeNodeShape(1.0f);
    kNode.AttachChild(spPlain);
    // The scene's constructor has already set the node up with one shape. Without this request the
    // plain shape would not be in the geometry list and would keep its properties through the
    // fade.
    kNode.SetSetup(false);
    kNode.Update(0.0f);

    // The controllers count from the first pass after their start, which in the game is
    // the pass that started them.
    kNode.StartFade(1.0f, false);
    kNode.Update(1.0f);
    EXPECT_EQ(kNode.GetFadeState(), WdFadeNode::FADE_IN);
    EXPECT_TRUE(kNode.GetSwappedIn());
    EXPECT_EQ(kScene.spShape->GetProperty(NiProperty::MATERIAL), kNode.GetFadeMaterial());
    EXPECT_EQ(kScene.spShape->GetProperty(NiProperty::ALPHA), kNode.GetFadeAlpha());
    EXPECT_EQ(kScene.spShape->GetProperty(NiProperty::VERTEX_COLOR), kNode.GetFadeVertexColor());
    EXPECT_EQ(spPlain->GetProperty(NiProperty::MATERIAL), kNode.GetFadeMaterial());
    EXPECT_EQ(kNode.GetLargestTestRef(), 128.0f);
    // The second key of the curve is the largest reference found, so cut-out edges are tested as
    // strictly as with the shape's own alpha property once the fade is complete.
    EXPECT_EQ(FadeNodeKeyValue(kNode.GetAlphaRefController(), 1), 128.0f);

    // Halfway through the fade-in both curves are halfway.
    kNode.Update(2.0f);
    // The fade runs for two seconds from 1.0, so time 2.0 is its middle: the material alpha is 0.5
    // and the reference is 128 * 0.5 = 64.
    EXPECT_NEAR(kNode.GetMaterialAlpha(), 0.5f, 1e-5f);
    EXPECT_EQ(kNode.GetFadeAlpha()->GetTestRef(), 64);
    EXPECT_FALSE(kNode.GetAppCulled());

    // The fade is over at 3.0. Two passes follow, so the test does not depend on the same pass
    // both finishing the curves and closing the fade.
    kNode.Update(3.5f);
    kNode.Update(3.6f);
    EXPECT_EQ(kNode.GetFadeState(), WdFadeNode::FADE_NONE);
    EXPECT_FALSE(kNode.GetSwappedIn());
    EXPECT_EQ(kScene.spShape->GetProperty(NiProperty::MATERIAL), kScene.spOwnMaterial);
    EXPECT_EQ(kScene.spShape->GetProperty(NiProperty::ALPHA), kScene.spOwnAlpha);
    EXPECT_EQ(kScene.spShape->GetProperty(NiProperty::VERTEX_COLOR), spOwnColours);
    // This shape had no material before the fade, so giving back means taking the shared one off
    // again; left on, it would go on following later fades.
    EXPECT_EQ(spPlain->GetProperty(NiProperty::MATERIAL), nullptr);
    // The three are material, alpha and vertex colour. Adding the old properties without removing
    // the fade's would give a larger count.
    EXPECT_EQ(kScene.spShape->GetPropertyList().GetSize(), 3u) << "nothing doubled";
    EXPECT_FALSE(kNode.GetAlphaController()->GetActive());
}

TEST(WdFadeNode, WithoutAlphaTestingTheReferenceCurveIsFlat) {
    NiPointer<WdFadeNode> spNode = new WdFadeNode(false);
    spNode->AttachChild(MakeFadeNodeShape(1.0f));
    spNode->Update(0.0f);
    spNode->StartFade(0.0f, false);
    spNode->Update(0.0f);
    EXPECT_EQ(spNode->GetLargestTestRef(), 0.0f);
    spNode->Update(1.0f);
    // Halfway through, a rising curve would have left zero. With no reference to reach, both its
    // ends are 0.
    EXPECT_EQ(spNode->GetFadeAlpha()->GetTestRef(), 0);
}

// The distance is 20 r / right extent, raised to at least 2000 and then held to the far distance.
// Size 100 has a radius of about 111.8, which gives about 4472 and stays as it is; size 1000 gives
// about 44720 and is cut to 10000. The upper bound is applied last, which is why a far distance of
// 1500 beats the minimum of 2000.
TEST(WdFadeNode, DistanceIsTwentyRadiiOverTheRightExtentWithinItsBounds) {
    struct Case {
        float fShapeSize;
        float fFar;
        float fExpected; // 0: 40 r, with r the node's bound radius
    };
    // Right extent 0.5: the distance is 20 r / 0.5 = 40 r.
    const Case akCases[] = {
        {1.0f, 10000.0f, 2000.0f},    // about 45 -> raised to 2000
        {100.0f, 10000.0f, 0.0f},     // inside the bounds
        {1000.0f, 10000.0f, 10000.0f}, // beyond the far distance
        {1.0f, 1500.0f, 1500.0f},     // a far distance below 2000 wins
    };
    for (const Case& kCase : akCases) {
        NiPointer<WdFadeNode> spNode = new WdFadeNode(true);
        spNode->AttachChild(MakeFadeNodeShape(kCase.fShapeSize));
        // The update must come before the distance is computed, because the radius is taken from
        // the world bound.
        spNode->Update(0.0f);
        NiPointer<NiCamera> spCamera = new NiCamera;
        spCamera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, kCase.fFar));
        FadeNodeCuller kCuller;
        // Computing the distance needs the frustum of a camera, which the node has only after it
        // has been seen once.
        kCuller.SeeWith(spCamera, spNode);
        spNode->ComputeFadeDistance();
        float fExpected = kCase.fExpected;
        if (fExpected == 0.0f) {
            // Taken from the node's own bound, so the case does not fix how the bound is
            // calculated. The next two checks make sure that neither limit has come into play.
            fExpected = 40.0f * spNode->GetWorldBound().GetRadius();
            EXPECT_GT(fExpected, 2000.0f);
            EXPECT_LT(fExpected, kCase.fFar);
        }
        EXPECT_NEAR(spNode->GetFadeDistance(), fExpected, fExpected * 1e-3f)
            << "size " << kCase.fShapeSize;
    }
}

TEST(WdFadeNode, CameraCrossingTheFadeDistanceFadesInAndOutAndHidesAtTheEnd) {
    FadeNodeScene kScene;
    WdFadeNode& kNode = *kScene.spNode;

    // First seen from beyond 2000: fades out at once.
    kScene.CameraAt(3000.0f, 0.1f);
    EXPECT_EQ(kNode.GetFadeState(), WdFadeNode::FADE_OUT);
    EXPECT_NEAR(kNode.GetFadeDistance(), 2000.0f, 1e-3f);

    kScene.CameraAt(1500.0f, 0.5f);
    EXPECT_EQ(kNode.GetFadeState(), WdFadeNode::FADE_IN);
    // Staying on the same side must not start the fade anew; otherwise a steady camera would
    // restart the curve on every frame and it would never end.
    kScene.CameraAt(1400.0f, 0.6f);
    EXPECT_EQ(kNode.GetFadeState(), WdFadeNode::FADE_IN) << "no restart while inside";

    kScene.CameraAt(2500.0f, 1.0f);
    EXPECT_EQ(kNode.GetFadeState(), WdFadeNode::FADE_OUT);
    // Fading out uses the same curve as fading in, run from its end to its start.
    EXPECT_TRUE(kNode.GetAlphaController()->GetPlayBackwards());
    // The node must stay visible while it fades; it is hidden when the fade is over, not when it
    // begins.
    EXPECT_FALSE(kNode.GetAppCulled());

    kScene.CameraAt(2500.0f, 2.0f);
    // The fade-out began at 1.0 and is halfway at 2.0. It runs the full curve down from 1: the
    // fade-in it cut short had covered only half a second of its two, so going on from there could
    // not give 0.5.
    EXPECT_NEAR(kNode.GetMaterialAlpha(), 0.5f, 1e-5f);
    // These passes have no culling call before them: a running fade finishes by time alone, even
    // when the node is no longer seen.
    kScene.spNode->Update(3.2f);
    kScene.spNode->Update(3.3f);
    EXPECT_TRUE(kNode.GetAppCulled());
    EXPECT_EQ(kNode.GetFadeState(), WdFadeNode::FADE_NONE);
    // The shape has its own properties back although it is hidden, so it looks right when
    // something shows it again.
    EXPECT_EQ(kScene.spShape->GetProperty(NiProperty::MATERIAL), kScene.spOwnMaterial);
}

TEST(WdFadeNode, AnOccluderHeldAtItsTargetAlphaComesBackWithItsOwnProperties) {
    FadeNodeScene kScene(false);
    WdFadeNode& kNode = *kScene.spNode;
    // With hiding off, a fade-out stops at the target alpha and stays there with the fade
    // properties still in place, instead of ending. The later times up to 10.0 show that the hold
    // has no time limit.
    kNode.SetHideWhenFaded(false);
    kNode.SetAlphaTarget(0.2f);
    kNode.StartFade(0.0f, true);
    for (float fTime : {0.0f, 1.0f, 2.5f, 10.0f}) {
        kNode.Update(fTime);
    }
    EXPECT_NEAR(kNode.GetMaterialAlpha(), 0.2f, 1e-6f);
    EXPECT_EQ(kNode.GetFadeState(), WdFadeNode::FADE_OUT) << "held, not ended";
    EXPECT_TRUE(kNode.GetSwappedIn());
    EXPECT_FALSE(kNode.GetAppCulled());

    kNode.SetHideWhenFaded(true);
    // The target also serves as the low end of the fade-in. Taking over the present alpha of 0.2
    // avoids a jump: the fade climbs from 0.2 to 1, and halfway, at 12.0, it stands at 0.2 + 0.8 /
    // 2 = 0.6.
    kNode.SetAlphaTarget(kNode.GetMaterialAlpha());
    kNode.StartFade(11.0f, false);
    kNode.Update(11.0f);
    kNode.Update(12.0f);
    EXPECT_NEAR(kNode.GetMaterialAlpha(), 0.6f, 1e-5f);
    kNode.Update(13.5f);
    kNode.Update(13.6f);
    EXPECT_EQ(kNode.GetFadeState(), WdFadeNode::FADE_NONE);
    EXPECT_FALSE(kNode.GetAppCulled());
    EXPECT_EQ(kScene.spShape->GetProperty(NiProperty::ALPHA), kScene.spOwnAlpha);
}

// A selective update passes over the properties of geometry that is not marked for property
// controllers, but the fade's controllers sit on properties reached through such geometry. The
// node must see to it that they run, or the alpha would stay where it was.
TEST(WdFadeNode, TheSelectivePassAnimatesTheSharedPropertiesOfSkippedGeometry) {
    FadeNodeScene kScene(false);
    WdFadeNode& kNode = *kScene.spNode;
    // The geometry is marked for a selective update without property controllers.
    kScene.spShape->SetFlags(NiAVObject::SELECTIVE_UPDATE_MASK);
    kNode.SetFlags(NiAVObject::SELECTIVE_UPDATE_MASK);
    kNode.StartFade(0.0f, false);
    kNode.UpdateSelected(0.0f);
    kNode.UpdateSelected(1.0f);
    EXPECT_NEAR(kNode.GetMaterialAlpha(), 0.5f, 1e-5f);
    // The node may raise this bit for the pass, but must put it back so that a later selective
    // pass treats the node as its owner set it up.
    EXPECT_FALSE(kNode.GetSelectiveUpdatePropertyControllers()) << "the node's bit comes back";
}

TEST(WdFadeNode, WrapsAnObjectsPlacementNameAndChildren) {
    NiNodePtr spSource = new NiNode;
    spSource->SetName("Tree01");
    spSource->SetTranslate(NiPoint3(1, 2, 3));
    // A negative scale is taken over as its absolute value, so -2 becomes 2 below.
    spSource->SetScale(-2.0f);
    spSource->SetFlags(NiAVObject::SELECTIVE_UPDATE_MASK | NiAVObject::APP_CULLED_MASK);
    NiPointer<NiTriShape> spLeaf = MakeFadeNodeShape(1.0f);
    spSource->AttachChild(spLeaf);

    NiPointer<WdFadeNode> spNode = new WdFadeNode(spSource, true);
    EXPECT_STREQ(spNode->GetName(), "Tree01");
    EXPECT_EQ(spNode->GetTranslate(), NiPoint3(1, 2, 3));
    EXPECT_EQ(spNode->GetScale(), 2.0f);
    EXPECT_EQ(spNode->GetFlags() & 0x1F, NiAVObject::SELECTIVE_UPDATE_MASK)
        << "selective bits only, not the culled flag";
    // Children are moved, not shared: the leaf's parent is now the fade node and the source is
    // left empty. A caller that still draws the source draws nothing of it.
    EXPECT_EQ(spLeaf->GetParent(), spNode.Get());
    EXPECT_EQ(spSource->GetChildCount(), 0u);

    NiPointer<NiObject> spClone = spNode->Clone();
    // The exact run-time type matters because a clone that fell back to the base node would
    // silently lose its fading.
    EXPECT_TRUE(IsKindOf(&WdFadeNode::ms_RTTI, spClone.Get()));
}

// The curve value is held to 0..255 and its fraction is cut off, not rounded, so 127.9 becomes
// 127. Without the limits, 300 would wrap round to 44 when stored in a byte.
TEST(NiAlphaRefController, WritesTheCurveAsAByteHeldWithinItsRange) {
    struct Case {
        float fValue;
        int iExpected;
    };
    const Case akCases[] = {{127.9f, 127}, {300.0f, 255}, {-5.0f, 0}, {1.0f, 1}};
    for (const Case& kCase : akCases) {
        NiPointer<NiAlphaProperty> spAlpha = new NiAlphaProperty;
        NiPointer<NiAlphaRefController> spController = new NiAlphaRefController;
        // A constant interpolator has no keys to take a time range from, so the range is set by
        // hand and the update at 1.0 falls inside it.
        spController->SetInterpolator(new NiFloatInterpolator(kCase.fValue));
        spController->SetBeginKeyTime(0.0f);
        spController->SetEndKeyTime(2.0f);
        spController->SetTarget(spAlpha);
        spController->Update(1.0f);
        EXPECT_EQ(spAlpha->GetTestRef(), kCase.iExpected) << kCase.fValue;
        float fRead = -1.0f;
        spController->GetTargetFloatValue(fRead);
        // The value is read back from the property, not from the curve: for 300 it is 255. The
        // read starts from -1 so that a call that writes nothing is noticed.
        EXPECT_EQ(fRead, static_cast<float>(kCase.iExpected));
    }
    NiPointer<NiAlphaRefController> spOther = new NiAlphaRefController;
    NiPointer<NiObject> spClone = spOther->Clone();
    EXPECT_TRUE(IsKindOf(&NiAlphaRefController::ms_RTTI, spClone.Get()));
}

} // namespace

/*
 * Fades the geometries below a node in or out by making them wear one shared set of material,
 * alpha and vertex colour properties and animating that set. The first update pass builds the
 * curves and gathers the geometries; later passes start a fade when the distance to the camera
 * crosses the fade distance, which needs a camera noted by OnVisible. StartFade puts each
 * geometry's own properties aside, and EndFade gives them back once CheckFadeEnd sees that the
 * time is up. One set of curves serves both directions, since a fade-out plays them backwards.
 */
#include "world/WdFadeNode.h"

#include "engine/animation/NiAlphaController.h"
#include "engine/animation/NiAlphaRefController.h"
#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiBoolKey.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiFloatKey.h"
#include "engine/animation/NiVisController.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiDebugString.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiVertexColorProperty.h"
#include "world/WdTourScene.h"

#include <cmath>

namespace {

// The controllers of a fade count time from their own start, clamp at both ends and
// wait until started.
void PrepareFadeController(NiTimeController* pkController) {
    pkController->SetAnimType(NiTimeController::APP_INIT);
    pkController->SetCycleType(NiTimeController::CLAMP);
    pkController->SetActive(false);
    pkController->SetBeginKeyTime(0.0f);
    pkController->SetEndKeyTime(WdFadeNode::kFadeSeconds);
}

// Builds a linear curve over the length of a fade: from 0 to 200 it gives 100 at half time. The
// key array is handed over with ReplaceKeys and must not be freed here.
NiFloatInterpolator* MakeFadeFloatCurve(float fFirst, float fLast) {
    auto* pkKeys = new NiFloatKeyLin[2];
    pkKeys[0].m_fTime = 0.0f;
    pkKeys[0].m_fValue = fFirst;
    pkKeys[1].m_fTime = WdFadeNode::kFadeSeconds;
    pkKeys[1].m_fValue = fLast;
    NiFloatDataPtr spData = new NiFloatData;
    spData->ReplaceKeys(pkKeys, 2, LINKEY);
    return new NiFloatInterpolator(spData);
}

// Null when there is no controller yet or its interpolator is of another kind; SetFadeKeyValue
// then changes nothing.
NiFloatData* FadeCurveData(NiFloatInterpController* pkController) {
    auto* pkInterpolator =
        pkController ? NiDynamicCast<NiFloatInterpolator>(pkController->GetInterpolator()) : nullptr;
    return pkInterpolator ? pkInterpolator->GetFloatData() : nullptr;
}

// Sets the value of key `uiIndex` of a two-key fade curve (at least `uiMinKeys` keys).
void SetFadeKeyValue(NiFloatInterpController* pkController, unsigned int uiIndex,
                     unsigned int uiMinKeys, bool bExactly, float fValue) {
    NiFloatData* pkData = FadeCurveData(pkController);
    if (!pkData) {
        return;
    }
    const unsigned int uiCount = pkData->GetNumKeys();
    // With bExactly the curve must have just uiMinKeys keys, otherwise at least that many. The
    // index itself is not checked, so a caller must pass one below uiMinKeys.
    if (bExactly ? uiCount != uiMinKeys : uiCount < uiMinKeys) {
        return;
    }
    // The size of a key depends on its type, so the step through the array comes from the data and
    // not from NiFloatKey.
    auto* pkKey = static_cast<NiFloatKey*>(
        NiAnimKey::GetKeyAt(pkData->GetKeys(), uiIndex, pkData->GetKeySize()));
    pkKey->SetValue(fValue);
}

// Collects the objects a traversal visits. The cast in Visit is unchecked, so the traversal must
// be limited to NiGeometry, as Setup does; the list is held by reference and must outlive the
// finder.
class WdFadeGeometryFinder : public Wd_TourScene {
public:
    explicit WdFadeGeometryFinder(std::vector<NiPointer<NiGeometry>>& kOut) : m_kOut(kOut) {}
    int Visit(NiAVObject* pkObject, void*) override {
        m_kOut.emplace_back(static_cast<NiGeometry*>(pkObject));
        return DESCEND;
    }

private:
    std::vector<NiPointer<NiGeometry>>& m_kOut;
};

} // namespace

NiImplementRTTI(WdFadeNode, NiNode);

WdFadeNode::WdFadeNode() { Reset(); }

WdFadeNode::WdFadeNode(bool bDistanceFade) {
    // Reset turns the distance fade on, so the argument has to be stored after it.
    Reset();
    m_bDistanceFade = bDistanceFade;
}

// Takes the place of the source: transform, name, selective update bits and children come over,
// while its properties, controllers and effects are not copied.
WdFadeNode::WdFadeNode(NiAVObject* pkSource, bool bDistanceFade) {
    Reset();
    m_bDistanceFade = bDistanceFade;
    if (!pkSource) {
        return;
    }
    SetTranslate(pkSource->GetTranslate());
    SetRotate(pkSource->GetRotate());
    SetScale(std::fabs(pkSource->GetScale()));
    SetName(pkSource->GetName());
    constexpr std::uint16_t kSelectiveBits = SELECTIVE_UPDATE_MASK | SELECTIVE_XFORMS_MASK |
                                             SELECTIVE_PROP_CONTROLLER_MASK | SELECTIVE_RIGID_MASK;
    SetFlags(static_cast<std::uint16_t>((GetFlags() & ~kSelectiveBits) |
                                        (pkSource->GetFlags() & kSelectiveBits)));
    if (auto* pkSourceNode = NiDynamicCast<NiNode>(pkSource)) {
        for (unsigned int i = 0; i < pkSourceNode->GetArrayCount(); ++i) {
            if (NiAVObject* pkChild = pkSourceNode->GetAt(i)) {
                AttachChild(pkChild, true);
            }
        }
    }
}

WdFadeNode::~WdFadeNode() {
    ClearGeometry();
    Reset();
}

// Sets the fields to their defaults but leaves the geometries alone. While they wear the fade
// properties, RestoreProperties has to run first, because this drops the pointers it compares
// against.
void WdFadeNode::Reset() {
    m_bSetup = false;
    m_fFadeDistance = 3200.0f;
    m_bSwappedIn = false;
    m_spFadeMaterial = nullptr;
    m_spFadeAlpha = nullptr;
    m_spFadeVertexColor = nullptr;
    m_spAlphaController = nullptr;
    m_spVisController = nullptr;
    m_spAlphaRefController = nullptr;
    m_fLargestTestRef = 10.0f;
    m_fLastSqrDistance = 0.0f;
    m_kLastPosition = NiPoint3(0.0f, 0.0f, 0.0f);
    m_pkCamera = nullptr;
    m_bDistanceFade = true;
    m_fUpdateTime = 0.0f;
    m_bHideWhenFaded = true;
    m_iFadeState = FADE_NONE;
}

// The two lists are matched by index, so they are emptied together.
void WdFadeNode::ClearGeometry() {
    m_kGeometries.clear();
    m_kSavedProperties.clear();
}

// Geometries render with the property state last passed down to them, so this must follow each
// swap of properties.
void WdFadeNode::RefreshStates() {
    UpdateEffects();
    UpdateProperties();
}

void WdFadeNode::Setup() {
    // A fade may still be running. The own properties go back first, since the next two calls drop
    // both the saved lists and the fade properties.
    if (m_bSwappedIn) {
        RestoreProperties();
        RefreshStates();
    }
    ClearGeometry();
    Reset();

    // Hidden at time 0 and visible from 0.01 on. Played forwards, the node shows almost at once;
    // backwards, it stays visible until the last hundredth of a second.
    auto* pkBoolKeys = new NiBoolKeyStep[3];
    pkBoolKeys[0].m_fTime = 0.0f;
    pkBoolKeys[0].m_bValue = false;
    pkBoolKeys[1].m_fTime = 0.01f;
    pkBoolKeys[1].m_bValue = true;
    pkBoolKeys[2].m_fTime = kFadeSeconds;
    pkBoolKeys[2].m_bValue = true;
    NiBoolDataPtr spBoolData = new NiBoolData;
    spBoolData->ReplaceKeys(pkBoolKeys, 3, STEPKEY);
    m_spVisController = new NiVisController;
    m_spVisController->SetInterpolator(new NiBoolInterpolator(spBoolData));
    PrepareFadeController(m_spVisController);

    m_spAlphaController = new NiAlphaController;
    m_spAlphaController->SetInterpolator(MakeFadeFloatCurve(0.0f, 1.0f));
    PrepareFadeController(m_spAlphaController);

    m_spAlphaRefController = new NiAlphaRefController;
    // The end value 200 only holds until AttachFadeProperties replaces it with the largest test
    // reference it finds.
    m_spAlphaRefController->SetInterpolator(MakeFadeFloatCurve(0.0f, 200.0f));
    PrepareFadeController(m_spAlphaRefController);

    m_spFadeMaterial = new NiMaterialProperty;
    m_spFadeMaterial->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
    m_spFadeMaterial->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    m_spFadeMaterial->SetEmittance(NiColor(0.0f, 0.0f, 0.0f));
    m_spFadeMaterial->SetAlpha(1.0f);

    m_spFadeAlpha = new NiAlphaProperty;
    m_spFadeAlpha->SetFlags(0x1AED);
    m_spFadeAlpha->SetTestRef(10);

    m_spFadeVertexColor = new NiVertexColorProperty;
    m_spFadeVertexColor->SetSourceMode(0);
    m_spFadeVertexColor->SetLightingMode(1);

    // Must come before the visibility controller is attached to this node below. It also removes
    // the one left by an earlier Setup, along with any other controller on the node.
    RemoveAllControllers();
    m_spAlphaRefController->SetTarget(m_spFadeAlpha);
    m_spAlphaController->SetTarget(m_spFadeMaterial);
    m_spVisController->SetTarget(this);

    // The geometries are gathered once; one attached later takes no part in fades until Setup runs
    // again.
    WdFadeGeometryFinder kFinder(m_kGeometries);
    kFinder.Traverse(this, &NiGeometry::ms_RTTI, nullptr);
    m_kSavedProperties.resize(m_kGeometries.size());
}

void WdFadeNode::StartFade(float fTime, bool bFadeOut) {
    NiTimeController* apkControllers[] = {
        m_spAlphaRefController, m_spAlphaController,
        m_bHideWhenFaded ? static_cast<NiTimeController*>(m_spVisController) : nullptr};
    for (NiTimeController* pkController : apkControllers) {
        if (pkController) {
            pkController->SetPlayBackwards(bFadeOut);
            pkController->Start(fTime);
        }
    }
    m_iFadeState = bFadeOut ? FADE_OUT : FADE_IN;
    // A fade that reverses midway keeps the properties already swapped in. Attaching again would
    // clear the saved lists and store the fade's own properties as if they were the geometry's.
    if (!m_bSwappedIn) {
        AttachFadeProperties();
        RefreshStates();
        m_bSwappedIn = true;
    }
}

// Changes the faded end of the curve: with 0.3, a fade-out runs from 1 to 0.3. It has no effect
// before Setup has built the curve, and another Setup goes back to 0.
void WdFadeNode::SetAlphaTarget(float fAlpha) {
    SetFadeKeyValue(m_spAlphaController, 0, 2, true, fAlpha);
}

// Reads as opaque, 1, until Setup has made the material.
float WdFadeNode::GetMaterialAlpha() const {
    return m_spFadeMaterial ? m_spFadeMaterial->GetAlpha() : 1.0f;
}

void WdFadeNode::AttachFadeProperties() {
    m_fLargestTestRef = 0.0f;
    if (m_kSavedProperties.size() < m_kGeometries.size()) {
        m_kSavedProperties.resize(m_kGeometries.size());
    }
    for (std::size_t i = 0; i < m_kGeometries.size(); ++i) {
        NiGeometry* pkGeometry = m_kGeometries[i];
        std::vector<NiPropertyPtr>& kSaved = m_kSavedProperties[i];
        kSaved.clear();
        for (int iType : {NiProperty::MATERIAL, NiProperty::ALPHA, NiProperty::VERTEX_COLOR}) {
            NiPropertyPtr spOwn = pkGeometry->RemoveProperty(iType);
            // A geometry without a property of this type has nothing to save, and
            // RestoreProperties then leaves it without one again.
            if (!spOwn) {
                continue;
            }
            if (auto* pkAlpha = NiDynamicCast<NiAlphaProperty>(spOwn.Get())) {
                if (pkAlpha->GetAlphaTesting()) {
                    m_fLargestTestRef =
                        std::fmax(m_fLargestTestRef, static_cast<float>(pkAlpha->GetTestRef()));
                }
            }
            kSaved.insert(kSaved.begin(), spOwn);
        }
        pkGeometry->AddProperty(m_spFadeMaterial);
        pkGeometry->AddProperty(m_spFadeAlpha);
        pkGeometry->AddProperty(m_spFadeVertexColor);
    }
    // The test reference thus rises and falls along with the material alpha. With geometries
    // tested at 60 and 128 the curve runs from 0 to 128; if none uses alpha testing it stays at 0.
    SetFadeKeyValue(m_spAlphaRefController, 1, 2, false, m_fLargestTestRef);
}

void WdFadeNode::RestoreProperties() {
    for (std::size_t i = 0; i < m_kGeometries.size(); ++i) {
        NiGeometry* pkGeometry = m_kGeometries[i];
        NiProperty* apkFade[] = {m_spFadeMaterial, m_spFadeAlpha, m_spFadeVertexColor};
        for (NiProperty* pkFade : apkFade) {
            // Compared by pointer, so a property someone else attached during the fade is not
            // taken for the fade's. It stays only if no own property of that type was saved,
            // because the loop below replaces whatever is there.
            if (pkFade && pkGeometry->GetProperty(pkFade->GetType()) == pkFade) {
                pkGeometry->RemoveProperty(pkFade->GetType());
            }
        }
        if (i >= m_kSavedProperties.size()) {
            continue;
        }
        for (const NiPropertyPtr& spSaved : m_kSavedProperties[i]) {
            pkGeometry->RemoveProperty(spSaved->GetType());
            pkGeometry->AddProperty(spSaved);
        }
        // Emptied so that a second call cannot put old properties back.
        m_kSavedProperties[i].clear();
    }
}

void WdFadeNode::ComputeFadeDistance() {
    if (!m_pkCamera) {
        return;
    }
    const NiFrustum& kFrustum = m_pkCamera->GetViewFrustum();
    const float fRadius = GetWorldBound().GetRadius();
    // The node's diameter then covers 5 % of the view width.
    m_fFadeDistance = 2.0f * fRadius / (2.0f * kFrustum.m_fRight * 5.0f / 100.0f);
    // The negated test also catches NaN, which a zero radius with a zero frustum width would give.
    // The far plane is applied afterwards and wins if it lies below the minimum.
    if (!(m_fFadeDistance >= kMinFadeDistance)) {
        m_fFadeDistance = kMinFadeDistance;
    }
    if (m_fFadeDistance > kFrustum.m_fFar) {
        m_fFadeDistance = kFrustum.m_fFar;
    }
}

void WdFadeNode::UpdateDistanceFade() {
    if (!m_pkCamera) {
        return;
    }
    ComputeFadeDistance();
    const float fSqrFade = m_fFadeDistance * m_fFadeDistance;
    const NiPoint3 kDelta = m_pkCamera->GetWorldTranslate() - GetWorldTranslate();
    const float fSqrDistance = kDelta.SqrLength();
    // A fade starts only when the last and the current distance lie on opposite sides of the fade
    // distance: at 3200, a move from 3100 to 3300 fades out. The last distance begins at 0, which
    // counts as near, so a node first measured beyond the limit fades out at once.
    if (fSqrFade > fSqrDistance && m_fLastSqrDistance > fSqrFade) {
        if (m_iFadeState != FADE_IN) {
            StartFade(m_fUpdateTime, false);
        }
    } else if (fSqrDistance != 0.0f && m_fLastSqrDistance < fSqrFade && fSqrFade < fSqrDistance) {
        if (m_iFadeState != FADE_OUT) {
            StartFade(m_fUpdateTime, true);
        }
    }
    m_fLastSqrDistance = fSqrDistance;
}

void WdFadeNode::CheckFadeEnd() {
    if (m_iFadeState == FADE_NONE || !m_spVisController) {
        return;
    }
    // The visibility controller is the clock for the whole fade. Its last time must be past the
    // end, not just at it, so the fade ends on a check after the controllers have run beyond their
    // last key.
    if (!(m_spVisController->GetLastTime() >
          m_spVisController->GetStartTime() + m_spVisController->GetEndKeyTime())) {
        return;
    }
    // Has to come before EndFade, which clears the state tested here and gives back the own
    // properties; a faded-out node left visible would reappear at full strength.
    if (m_bHideWhenFaded) {
        SetAppCulled(m_iFadeState == FADE_OUT);
    }
    EndFade();
}

// Advances a running fade without an update pass of the scene, and ends it when its time is up.
void WdFadeNode::StepFade(float fTime) {
    if (m_iFadeState == FADE_NONE) {
        return;
    }
    m_fUpdateTime = fTime;
    // The alpha and test-reference controllers drive the fade's shared properties: one
    // step each reaches every geometry that wears them.
    NiTimeController* apkControllers[] = {m_spVisController, m_spAlphaController,
                                          m_spAlphaRefController};
    for (NiTimeController* pkController : apkControllers) {
        if (pkController) {
            pkController->Update(fTime);
        }
    }
    CheckFadeEnd();
}

// Can also cut a fade short: the geometries get their own properties back at once and the
// controllers stop, but the hidden flag stays as it is. Without a fade it only stops the
// controllers.
void WdFadeNode::EndFade() {
    if (m_bSwappedIn) {
        RestoreProperties();
        RefreshStates();
    }
    m_bSwappedIn = false;
    m_iFadeState = FADE_NONE;
    NiTimeController* apkControllers[] = {m_spAlphaRefController, m_spAlphaController,
                                          m_spVisController};
    for (NiTimeController* pkController : apkControllers) {
        if (pkController) {
            pkController->Stop();
        }
    }
}

void WdFadeNode::OnUpdatePass(bool bSelective) {
    if (!m_bSetup) {
        // Setup calls Reset, which would turn the distance fade on and lose the owner's choice.
        // Reset clears m_bSetup as well, so it is set only afterwards.
        const bool bDistanceFade = m_bDistanceFade;
        Setup();
        m_bDistanceFade = bDistanceFade;
        m_bSetup = true;
    }
    if (m_bDistanceFade) {
        UpdateDistanceFade();
    }
    if (bSelective && m_iFadeState != FADE_NONE) {
        for (const NiPointer<NiGeometry>& spGeometry : m_kGeometries) {
            const std::uint16_t usFlags = spGeometry->GetFlags();
            // The alpha and test reference controllers sit on the shared properties and advance
            // only when a geometry wearing them runs its property controllers. A selective pass
            // does that for geometries with the first two bits and without the rigid one; the
            // others are run here.
            const bool bRunsAnyway = (usFlags & SELECTIVE_UPDATE_MASK) &&
                                     (usFlags & SELECTIVE_PROP_CONTROLLER_MASK) &&
                                     !(usFlags & SELECTIVE_RIGID_MASK);
            if (!bRunsAnyway) {
                spGeometry->RunObjectControllers(m_fUpdateTime, true);
            }
        }
    }
    CheckFadeEnd();
    m_kLastPosition = GetWorldTranslate();
}

// The time is stored first because a fade started in OnUpdatePass begins at it. The base pass
// comes last, so the distance and end checks work with the world position and controller times of
// the previous pass.
void WdFadeNode::UpdateDownPass(float fTime, bool bRunControllers) {
    m_fUpdateTime = fTime;
    OnUpdatePass(false);
    NiNode::UpdateDownPass(fTime, bRunControllers);
}

void WdFadeNode::UpdateSelectedPass(float fTime) { RunSelectivePass(fTime, false); }

void WdFadeNode::UpdateRigidPass(float fTime) { RunSelectivePass(fTime, true); }

void WdFadeNode::RunSelectivePass(float fTime, bool bRigid) {
    m_fUpdateTime = fTime;
    OnUpdatePass(true);
    // The node's own controllers (the visibility fade) must run in this pass too.
    const bool bHadBit = GetSelectiveUpdatePropertyControllers();
    SetFlagBit(SELECTIVE_PROP_CONTROLLER_MASK, true);
    if (bRigid) {
        NiNode::UpdateRigidPass(fTime);
    } else {
        NiNode::UpdateSelectedPass(fTime);
    }
    // The bit was forced for this pass only; the node goes back to its own setting.
    SetFlagBit(SELECTIVE_PROP_CONTROLLER_MASK, bHadBit);
}

void WdFadeNode::OnVisible(NiCullingProcess& kCuller) {
    NiNode::OnVisible(kCuller);
    // Kept after the call, because a hidden node is no longer visited by the culler and still
    // needs a camera to measure its distance and fade back in.
    m_pkCamera = kCuller.GetCamera();
}

// The clone comes from the default constructor, so its first update pass builds curves and fade
// properties of its own.
NiObject* WdFadeNode::MakeClone(NiCloneContext& kContext) {
    auto* pkClone = new WdFadeNode;
    CopyFieldsInto(pkClone, kContext);
    return pkClone;
}

// The stream and comparison methods add nothing to the base class: no fade state is saved, and a
// loaded node builds it again in its first update pass.
bool WdFadeNode::LoadBinary(NiStream& kStream) { return NiNode::LoadBinary(kStream); }
void WdFadeNode::ResolveLinks(NiStream& kStream) { NiNode::ResolveLinks(kStream); }
bool WdFadeNode::RegisterForSaving(NiStream& kStream) { return NiNode::RegisterForSaving(kStream); }
bool WdFadeNode::SaveBinary(NiStream& kStream) { return NiNode::SaveBinary(kStream); }
bool WdFadeNode::EqualsObject(const NiObject* pkOther) const { return NiNode::EqualsObject(pkOther); }

void WdFadeNode::GetDebugStrings(NiDebugStringArray& kStrings) const {
    NiNode::GetDebugStrings(kStrings);
    kStrings.push_back(NiMakeDebugHeader("WdFadeNode"));
}

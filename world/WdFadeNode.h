#pragma once
// A node that fades everything below it out or in over two seconds. During a fade its
// geometries wear three shared properties (a material whose alpha is animated, an alpha
// property with blending and an animated test reference, a vertex-colour property); when
// the fade ends each gets its own properties back. With hide-when-faded on, a fade-out
// leaves the node app-culled and a fade-in shows it. The node also fades by itself when
// the camera moves beyond, or back within, a distance derived from its size.
//
// Everything is set up lazily on the first update pass, and again after the owner clears
// the set-up flag (a character whose model changed). Created in code only, never read.

#include "engine/core/NiNode.h"

#include <vector>

class NiAlphaProperty;
class NiAlphaController;
class NiAlphaRefController;
class NiBoolInterpController;
class NiCamera;
class NiGeometry;
class NiMaterialProperty;
class NiVertexColorProperty;

class WdFadeNode : public NiNode {
    NiDeclareRTTI;

public:
    enum FadeState : int { FADE_NONE = 0, FADE_IN = 1, FADE_OUT = 2 };
    static constexpr float kFadeSeconds = 2.0f;
    static constexpr float kMinFadeDistance = 2000.0f;

    WdFadeNode();
    explicit WdFadeNode(bool bDistanceFade);
    // Takes the source's placement (the absolute scale), name and selective-update bits,
    // and moves every child of the source below this node (map objects are wrapped so).
    WdFadeNode(NiAVObject* pkSource, bool bDistanceFade);
    ~WdFadeNode() override;

    // Starts a fade at the time: in, or out. A fade started during another restarts the
    // controllers from this time in the new direction.
    void StartFade(float fTime, bool bFadeOut);
    // The alpha a fade-out ends at and a fade-in starts from (0 unless set).
    void SetAlphaTarget(float fAlpha);
    // The fade material's alpha as it stands (1 before the first set-up).
    float GetMaterialAlpha() const;

    int GetFadeState() const { return m_iFadeState; }
    void SetFadeState(int iState) { m_iFadeState = iState; }
    bool GetSetup() const { return m_bSetup; }
    void SetSetup(bool bSetup) { m_bSetup = bSetup; }
    bool GetHideWhenFaded() const { return m_bHideWhenFaded; }
    void SetHideWhenFaded(bool bHide) { m_bHideWhenFaded = bHide; }
    bool GetDistanceFade() const { return m_bDistanceFade; }
    void SetDistanceFade(bool bOn) { m_bDistanceFade = bOn; }
    float GetFadeDistance() const { return m_fFadeDistance; }
    bool GetSwappedIn() const { return m_bSwappedIn; }
    float GetLargestTestRef() const { return m_fLargestTestRef; }
    const NiCamera* GetCamera() const { return m_pkCamera; }
    unsigned int GetGeometryCount() const { return static_cast<unsigned int>(m_kGeometries.size()); }
    NiGeometry* GetGeometry(unsigned int uiIndex) const { return m_kGeometries[uiIndex]; }
    NiMaterialProperty* GetFadeMaterial() const { return m_spFadeMaterial; }
    NiAlphaProperty* GetFadeAlpha() const { return m_spFadeAlpha; }
    NiVertexColorProperty* GetFadeVertexColor() const { return m_spFadeVertexColor; }
    NiAlphaController* GetAlphaController() const { return m_spAlphaController; }
    NiAlphaRefController* GetAlphaRefController() const { return m_spAlphaRefController; }
    NiBoolInterpController* GetVisController() const { return m_spVisController; }

    // Steps a running fade alone to the time (its visibility, alpha and test-reference
    // controllers, then its end when it is over); nothing else below the node runs. A
    // char's tree runs on the char's own clock, which an idle return sets back to 0: its
    // fade is stepped on the frame clock so that it still ends.
    void StepFade(float fTime);

    // The distance from the world bound and the camera's frustum: 20 r / right, at least
    // 2000, at most the far distance.
    void ComputeFadeDistance();

    void UpdateDownPass(float fTime, bool bRunControllers) override;
    void UpdateSelectedPass(float fTime) override;
    void UpdateRigidPass(float fTime) override;
    void OnVisible(NiCullingProcess& kCuller) override;

    NiObject* MakeClone(NiCloneContext& kContext) override;
    bool LoadBinary(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSaving(NiStream& kStream) override;
    bool SaveBinary(NiStream& kStream) override;
    bool EqualsObject(const NiObject* pkOther) const override;
    void GetDebugStrings(NiDebugStringArray& kStrings) const override;

private:
    void Reset();
    void OnUpdatePass(bool bSelective);
    // The selective and the rigid pass: the hook as a selective pass, then the node's.
    void RunSelectivePass(float fTime, bool bRigid);
    void Setup();
    void ClearGeometry();
    void AttachFadeProperties();
    void RestoreProperties();
    void UpdateDistanceFade();
    void CheckFadeEnd();
    void EndFade();
    // Properties or effects changed below the node: rebuild the render states.
    void RefreshStates();

    bool m_bSetup = false;
    float m_fFadeDistance = 3200.0f;
    std::vector<NiPointer<NiGeometry>> m_kGeometries;
    std::vector<std::vector<NiPropertyPtr>> m_kSavedProperties;
    bool m_bSwappedIn = false;
    NiPointer<NiMaterialProperty> m_spFadeMaterial;
    NiPointer<NiAlphaProperty> m_spFadeAlpha;
    NiPointer<NiVertexColorProperty> m_spFadeVertexColor;
    NiPointer<NiAlphaController> m_spAlphaController;
    NiPointer<NiBoolInterpController> m_spVisController;
    NiPointer<NiAlphaRefController> m_spAlphaRefController;
    float m_fLargestTestRef = 10.0f;
    float m_fLastSqrDistance = 0.0f;
    NiPoint3 m_kLastPosition;
    const NiCamera* m_pkCamera = nullptr;
    bool m_bDistanceFade = true;
    float m_fUpdateTime = 0.0f;
    bool m_bHideWhenFaded = true;
    int m_iFadeState = FADE_NONE;
};

NiSmartPointer(WdFadeNode);

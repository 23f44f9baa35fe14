#pragma once
// Morphs the vertices of its target geometry between the targets of a morph data object,
// one float interpolator giving each target's weight. The update only marks the
// controller; the vertices are rebuilt just before the geometry is drawn, so geometry
// that is not drawn costs nothing.

#include "engine/animation/NiInterpController.h"
#include "engine/animation/NiMorphData.h"

#include <cstdint>
#include <vector>

class NiGeometry;

class NiGeomMorpherController : public NiInterpController {
    NiDeclareRTTI;

public:
    // Morpher flag: recompute the normals after morphing.
    static constexpr std::uint16_t UPDATE_NORMALS = 0x0001;
    // Targets whose weight lies closer to 0 than this add nothing.
    static constexpr float WEIGHT_CUTOFF = 0.001f;

    NiGeomMorpherController() = default;
    explicit NiGeomMorpherController(NiMorphData* data) { SetMorphData(data, false); }
    ~NiGeomMorpherController() override;
    static NiObject* CreateObject() { return new NiGeomMorpherController; }

    NiMorphData* GetMorphData() const { return m_spMorphData; }
    // Takes the data; the interpolators become one empty slot per target. With
    // `updateBound` the target's bound becomes the targets' bound.
    void SetMorphData(NiMorphData* data, bool updateBound);
    unsigned int GetMorphTargetCount() const {
        return m_spMorphData ? m_spMorphData->GetNumTargets() : 0;
    }
    std::uint16_t GetMorpherFlags() const { return m_usMorpherFlags; }
    void SetMorpherFlags(std::uint16_t flags) { m_usMorpherFlags = flags; }
    bool GetAlwaysUpdate() const { return m_bAlwaysUpdate; }
    void SetAlwaysUpdate(bool always) { m_bAlwaysUpdate = always; }
    bool IsUpdatePending() const { return m_bUpdatePending; }

    // The target's vertex array (null without one) and its count.
    NiPoint3* GetTargetVertices(unsigned int& count) const;
    // The bound of every target's points replaces the geometry data's bound.
    void UpdateTargetBound();

    // Marks the controller pending (through the update gate, or always when asked to or
    // driven by a sequence); nothing without morph data.
    void Update(float time) override;
    // While pending: the weights, then the vertices (and normals when flagged).
    void DeferredUpdate() override;
    // Only a geometry becomes the target; anything else leaves none.
    void SetTarget(NiObjectNET* target) override;
    bool IsVertexController() const override { return true; }
    bool TargetIsRequiredType() const override;

    unsigned short GetInterpolatorCount() const override;
    // The target's name.
    const char* GetInterpolatorID(unsigned short index) const override;
    // The first target named `id` ignoring case.
    unsigned short GetInterpolatorIndex(const char* id) const override;
    NiInterpolator* GetInterpolator(unsigned short index) const override;
    void SetInterpolator(NiInterpolator* interpolator, unsigned short index) override;
    void ResetTimeExtrema() override;
    NiInterpolatorPtr CreatePoseInterpolator(unsigned short index) override;
    void SynchronizePoseInterpolator(NiInterpolator* interpolator, unsigned short index) override;
    NiBlendInterpolatorPtr CreateBlendInterpolator(unsigned short index, bool managerControlled,
                                                   bool accumulate, float weightThreshold,
                                                   unsigned char arraySize) const override;
    void GuaranteeTimeRange(float start, float end) override;
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                   unsigned short index) const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    void FinishClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    void UpdateWeights();
    void MorphVertices();

    std::uint16_t m_usMorpherFlags = 0;
    NiMorphDataPtr m_spMorphData;
    std::vector<NiInterpolatorPtr> m_kInterpolators;
    bool m_bUpdatePending = false;
    bool m_bAlwaysUpdate = false;
};

NiSmartPointer(NiGeomMorpherController);

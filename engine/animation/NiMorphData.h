#pragma once
// The morph targets of a geometry: per target a name, a pose weight and a full set of
// vertex positions. The geometry morpher controller blends them; with relative targets
// target 0 is the base shape and the others are offsets from it. Clones share the object.
// Older files carried weight keys per target, which become a float interpolator each.

#include "engine/animation/NiInterpolator.h"
#include "engine/core/NiHeapString.h"
#include "engine/core/NiObject.h"
#include "engine/core/NiPoint3.h"

#include <cstdint>
#include <vector>

class NiMorphData : public NiObject {
    NiDeclareRTTI;

public:
    NiMorphData() = default;
    ~NiMorphData() override;
    static NiObject* CreateObject() { return new NiMorphData; }

    unsigned int GetNumTargets() const { return static_cast<unsigned int>(m_kTargets.size()); }
    unsigned int GetNumVertsPerTarget() const { return m_uiNumVertsPerTarget; }
    bool GetRelativeTargets() const { return m_bRelativeTargets; }
    void SetRelativeTargets(bool relative) { m_bRelativeTargets = relative; }
    // Replaces every target by `count` unnamed ones of `verts` vertices at the origin.
    void SetTargets(unsigned int count, unsigned int verts);

    // Null / 0 past the targets.
    NiPoint3* GetTargetVerts(unsigned int index);
    const NiPoint3* GetTargetVerts(unsigned int index) const;
    const char* GetTargetName(unsigned int index) const;
    void SetTargetName(unsigned int index, const char* name);
    float GetTargetPoseWeight(unsigned int index) const;
    void SetTargetPoseWeight(unsigned int index, float weight);
    // The interpolator an older file's weight keys became; null otherwise.
    NiInterpolator* GetTargetInterpolator(unsigned int index) const;

    // Count, vertices per target, relative byte, then per target its name, pose weight
    // and vertices (older files: weight keys instead of name and weight, the name being
    // "MT <index>"). The save writes the newer layout without the interpolators.
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    // Counts, relative flag, every vertex exactly and the names ignoring case.
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    struct MorphTarget {
        std::vector<NiPoint3> m_kVerts;
        NiHeapString m_kName;
        float m_fPoseWeight = 0.0f;
        NiInterpolatorPtr m_spInterpolator;
    };

    bool LoadTarget(NiStream& stream, unsigned int index, MorphTarget& target);

    unsigned int m_uiNumVertsPerTarget = 0;
    bool m_bRelativeTargets = false;
    std::vector<MorphTarget> m_kTargets;
};

NiSmartPointer(NiMorphData);

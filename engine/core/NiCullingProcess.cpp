#include "engine/core/NiCullingProcess.h"

#include "engine/core/NiAVObject.h"

void NiCullingProcess::TestObject(NiAVObject* object) {
    if (!object) {
        return;
    }
    const std::uint32_t entryMask = m_uiActivePlanes;
    if (entryMask != 0) {
        const NiBound& bound = object->GetWorldBound();
        const NiPoint3& center = bound.GetCenter();
        const float radius = bound.GetRadius();
        for (unsigned int i = 0; i < MAX_PLANES; ++i) {
            const std::uint32_t bit = 1u << i;
            if ((entryMask & bit) == 0) {
                continue;
            }
            const float distance = m_akPlanes[i].GetNormal().Dot(center) - m_akPlanes[i].GetConstant();
            if (distance <= -radius) {
                m_uiActivePlanes = entryMask;
                return;
            }
            if (distance >= radius) {
                m_uiActivePlanes &= ~bit;
            }
        }
    }
    object->OnVisible(*this);
    m_uiActivePlanes = entryMask;
}

void NiCullingProcess::AppendVirtual(NiGeometry&) {}

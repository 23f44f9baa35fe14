// Particle data: the added-particle window, removal, folding in, cloning.

#include "engine/particles/NiPSysData.h"

#include "engine/core/NiArrayStream.h"

NiImplementRTTI(NiPSysData, NiParticlesData);

namespace {

// A count of 0 gives null, so data with no room has no arrays. The empty parentheses
// value-initialise the elements: floats start at 0 and records get their default values.
template <class T> T* NewZeroed(std::uint16_t count) {
    return count ? new T[count]() : nullptr;
}

} // namespace

NiPSysData::NiPSysData() = default;

// The two nulls handed to the base leave out normals and texture coordinates. Optional arrays that
// were not asked for stay null, so code using them has to test the pointer first.
NiPSysData::NiPSysData(std::uint16_t maximum, bool colors, bool radii, bool sizes, bool rotations,
                       bool rotationSpeeds) {
    ReplaceArrays(maximum, NewZeroed<NiPoint3>(maximum), nullptr,
                  colors ? NewZeroed<NiColorA>(maximum) : nullptr, nullptr, 0, 0);
    m_pkParticleInfo = NewZeroed<ParticleRecord>(maximum);
    if (radii) {
        ReplaceRadii(NewZeroed<float>(maximum));
    }
    if (sizes) {
        ReplaceSizes(NewZeroed<float>(maximum));
    }
    if (rotations) {
        ReplaceRotationAngles(NewZeroed<float>(maximum));
        ReplaceRotationAxes(NewZeroed<NiPoint3>(maximum));
    }
    if (rotationSpeeds) {
        m_pfRotationSpeeds = NewZeroed<float>(maximum);
    }
}

NiPSysData::~NiPSysData() {
    NiDeleteArray(m_pkParticleInfo);
    NiDeleteArray(m_pfRotationSpeeds);
}

NiObject* NiPSysData::CreateObject() {
    return new NiPSysData;
}

void NiPSysData::ReplaceRotationSpeeds(float* speeds) {
    // Handing back the array already held must do nothing: it would be freed and then kept as a
    // dangling pointer.
    if (speeds != m_pfRotationSpeeds) {
        NiDeleteArray(m_pfRotationSpeeds);
        m_pfRotationSpeeds = speeds;
    }
}

// With room for 12 and 10 alive, the first call places the window at 10 and gives slot 10, the
// second gives 11, and the third finds 10 + 2 = 12 and fails. The live count stays at 10 until
// FoldInAddedParticles runs.
std::uint16_t NiPSysData::AddParticle() {
    const unsigned int maximum = m_usVertices;
    unsigned int slot = 0;
    if (m_usNumAddedParticles == 0) {
        // The base is fixed at the first addition. Removals later in the update lower the live
        // count, but slots already handed out stay where they are.
        m_usAddedParticlesBase = m_usActive;
        if (m_usActive >= maximum) {
            return INVALID_PARTICLE;
        }
        slot = m_usActive;
    } else {
        slot = static_cast<unsigned int>(m_usAddedParticlesBase) + m_usNumAddedParticles;
        if (slot >= maximum) {
            return INVALID_PARTICLE;
        }
    }
    // Without records or positions there is nowhere to put a particle. The refusal comes before
    // the window grows, so a failed call leaves the added count as it was.
    if (slot == INVALID_PARTICLE || !m_pkParticleInfo || !m_pkVertex) {
        return INVALID_PARTICLE;
    }
    ++m_usNumAddedParticles;
    return static_cast<std::uint16_t>(slot);
}

void NiPSysData::RemoveParticle(std::uint16_t particle) {
    if (particle >= m_usActive) {
        return;
    }
    // The records and speeds must move before the base call, which lowers the live count that
    // marks the last particle. Afterwards the slot holds another particle, so a forward loop over
    // the live range has to visit the same index again.
    const std::uint16_t last = static_cast<std::uint16_t>(m_usActive - 1);
    if (particle != last) {
        if (m_pkParticleInfo) {
            m_pkParticleInfo[particle] = m_pkParticleInfo[last];
        }
        if (m_pfRotationSpeeds) {
            m_pfRotationSpeeds[particle] = m_pfRotationSpeeds[last];
        }
    }
    NiParticlesData::RemoveParticle(particle);
}

void NiPSysData::FoldInAddedParticles() {
    const std::uint16_t active = m_usActive;
    const std::uint16_t base = m_usAddedParticlesBase;
    const std::uint16_t added = m_usNumAddedParticles;
    if (active >= base) {
        // Nothing was removed since the window was placed.
        m_usActive = static_cast<std::uint16_t>(active + added);
    } else {
        // Removals left holes at active .. base - 1: the added particles fill them from
        // the top of the window down.
        m_usActive = static_cast<std::uint16_t>(base + added);
        // Example: 8 alive, base 10, 3 added in slots 10 to 12. The count becomes 13; removing
        // hole 8 brings slot 12 down, removing hole 9 brings slot 11 down, and 11 particles are
        // live.
        std::uint16_t hole = active;
        for (; hole < base; ++hole) {
            if (m_usActive <= base) {
                break;
            }
            RemoveParticle(hole);
        }
        // The window ran out before the holes did. With 8 alive, base 10 and 1 added, slot 10
        // fills hole 8 and the count is cut to 9, leaving out the dead slot 9.
        if (hole < base) {
            m_usActive = hole;
        }
    }
    // Closing the window keeps the next call from folding the same particles in twice.
    m_usNumAddedParticles = 0;
    m_usAddedParticlesBase = m_usActive;
}

// --- cloning ---------------------------------------------------------------------------

NiObject* NiPSysData::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysData;
    CopyDataInto(clone, context);
    return clone;
}

void NiPSysData::CopyDataInto(NiPSysData* clone, NiCloneContext& context) const {
    NiObject::CopyFieldsInto(clone, context);
    // All slots are copied, not just the live ones, because particles still waiting in the added
    // window lie past the live range.
    const std::uint16_t count = m_usVertices;
    // Texture coordinates are not copied: particles are drawn as quads of their own.
    clone->ReplaceArrays(count, NiCopyArray(m_pkVertex, count),
                         NiCopyArray(m_pkNormal, m_pkNormal ? GetNormalEntryCount() : 0),
                         NiCopyArray(m_pkColor, count), nullptr, 0, GetNormalBinormalTangentMode());
    clone->ReplaceRotations(NiCopyArray(m_pkRotations, count));
    clone->ReplaceSizes(NiCopyArray(m_pfSizes, count));
    clone->ReplaceRadii(NiCopyArray(m_pfRadii, count));
    clone->m_usActive = m_usActive;
    clone->ReplaceRotationAngles(NiCopyArray(m_pfRotationAngles, count));
    clone->ReplaceRotationAxes(NiCopyArray(m_pkRotationAxes, count));
    // Assigned without freeing what was there, which is why the clone must be fresh.
    clone->m_pkParticleInfo = NiCopyArray(m_pkParticleInfo, count);
    clone->m_pfRotationSpeeds = NiCopyArray(m_pfRotationSpeeds, count);
    clone->m_usNumAddedParticles = m_usNumAddedParticles;
    clone->m_usAddedParticlesBase = m_usAddedParticlesBase;
    clone->m_kBound = m_kBound;
}

/*
 * Moves particles in one straight step per update: velocity times the time since each particle's
 * own stamp, after which the stamp becomes the current time. The stamp is shared with the other
 * modifiers, which measure their step from it, so those that need a step must run before this one.
 * The class has no fields of its own, and its stream, clone and equality methods rest on the base
 * class.
 */
#include "engine/particles/NiPSysPositionModifier.h"

#include "engine/particles/NiPSysData.h"

NiImplementRTTI(NiPSysPositionModifier, NiPSysModifier);

NiObject* NiPSysPositionModifier::CreateObject() {
    return new NiPSysPositionModifier;
}

void NiPSysPositionModifier::Update(float time, NiPSysData* data) {
    // Particles added since the system's update began move too.
    data->FoldInAddedParticles();
    ParticleRecord* records = data->GetParticleInfo();
    NiPoint3* positions = data->GetVertices();
    if (!records || !positions) {
        return;
    }
    const std::uint16_t live = data->GetActiveVertexCount();
    // The step is per particle: at time 2.0 a stamp of 1.5 and a velocity of 10 give a move of 5,
    // while a particle stamped 1.9 moves only 1.
    for (std::uint16_t i = 0; i < live; ++i) {
        ParticleRecord& record = records[i];
        positions[i] += record.m_kVelocity * (time - record.m_fLastUpdate);
        // Stamped after the move, which needs the old value. A second pass at the same time then
        // finds a step of zero and moves nothing.
        record.m_fLastUpdate = time;
    }
}

NiObject* NiPSysPositionModifier::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysPositionModifier;
    CopyFieldsInto(clone, context);
    return clone;
}

bool NiPSysPositionModifier::LoadBinary(NiStream& stream) {
    return NiPSysModifier::LoadBinary(stream);
}

bool NiPSysPositionModifier::SaveBinary(NiStream& stream) {
    return NiPSysModifier::SaveBinary(stream);
}

bool NiPSysPositionModifier::EqualsObject(const NiObject* other) const {
    return NiPSysModifier::EqualsObject(other);
}

void NiPSysPositionModifier::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysModifier::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysPositionModifier"));
}

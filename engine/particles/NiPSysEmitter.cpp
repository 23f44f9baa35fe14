// The emitter base: drawing a new particle's values, its NIF layout.

#include "engine/particles/NiPSysEmitter.h"

#include "engine/core/NiStream.h"
#include "engine/particles/NiParticleSystem.h"

#include <cmath>

NiImplementRTTI(NiPSysEmitter, NiPSysModifier);

namespace {

// 2r / 32767 - 1 with r / 32767 rounded to float32 first, as every value an emitter
// draws is formed.
float EmitterSignedRandom() {
    // Maps 0 to 1 onto -1 to 1: a draw of 0.75 gives 0.5.
    return NiPSysModifier::UnitRandom() * 2.0f - 1.0f;
}

} // namespace

NiPSysEmitter::~NiPSysEmitter() = default;

// Particles already alive need nothing from the emitter; new ones come from EmitParticles.
void NiPSysEmitter::Update(float, NiPSysData*) {}

// Emits up to count particles, with ages[k] the age the k-th has already reached at the given
// time, so the array needs count entries. They go into the added window and become live when the
// data folds it in.
void NiPSysEmitter::EmitParticles(float time, std::uint16_t count, const float* ages) {
    NiParticleSystem* system = GetSystem();
    NiPSysData* data = system ? system->GetPSysData() : nullptr;
    if (!data || !ages) {
        return;
    }
    // These pointers stay good through the loop because AddParticle hands out slots in existing
    // arrays and never reallocates. Positions and records need no null test here: AddParticle
    // refuses a slot when either is missing.
    NiPoint3* positions = data->GetVertices();
    ParticleRecord* records = data->GetParticleInfo();
    NiColorA* colors = data->GetColors();
    float* radii = data->GetRadii();
    float* sizes = data->GetSizes();
    for (std::uint16_t k = 0; k < count; ++k) {
        const float age = ages[k];
        // The variation is the full width of the spread: a life span of 4 with variation 2 gives 3
        // to 5. The draw comes before the slot is reserved, so a particle that is skipped takes up
        // no room.
        const float lifeSpan = (UnitRandom() - 0.5f) * m_fLifeSpanVar + m_fLifeSpan;
        if (lifeSpan < age) {
            // It would already be dead; a life span equal to the age still emits.
            continue;
        }
        const std::uint16_t slot = data->AddParticle();
        // Nothing in this loop frees a slot, so once the data is full the remaining particles
        // cannot fit either.
        if (slot == NiPSysData::INVALID_PARTICLE) {
            return;
        }
        // Speed spreads by half its variation to either side, but the two angles below by their
        // full variation: a declination variation of 0.5 means plus or minus 0.5 radians. The
        // order of the draws decides which random number each value gets, so moving a line changes
        // the particles that a given random sequence produces.
        const float speed = (UnitRandom() - 0.5f) * m_fSpeedVar + m_fSpeed;
        const float declination = EmitterSignedRandom() * m_fDeclinationVar + m_fDeclination;
        const float planarAngle = EmitterSignedRandom() * m_fPlanarAngleVar + m_fPlanarAngle;
        ParticleRecord& record = records[slot];
        // Declination is measured from the z axis and the planar angle turns about it. At speed 2,
        // declination 0 gives (0, 0, 2), and a declination of a quarter turn with planar angle 0
        // points along x.
        const float sinDeclination = std::sin(declination);
        record.m_kVelocity =
            NiPoint3(std::cos(planarAngle) * sinDeclination * speed,
                     std::sin(planarAngle) * sinDeclination * speed, std::cos(declination) * speed);
        record.m_fAge = age;
        record.m_fLifeSpan = lifeSpan;
        record.m_usGeneration = 0;
        record.m_usCode = 0;
        // Called once velocity, age and life span are in the record. The last-update time, colour,
        // radius and size are not set yet and may be left over from the slot's former particle.
        ComputeInitialPositionAndVelocity(positions[slot], record);
        // Slots are reused without being cleared, so each optional array that exists has to be
        // written here, or the new particle would show a dead one's values.
        if (colors) {
            colors[slot] = m_kInitialColor;
        }
        if (radii) {
            // The variation reaches to both sides in full: radius 1 with variation 0.25 gives 0.75
            // to 1.25.
            radii[slot] = EmitterSignedRandom() * m_fRadiusVar + m_fInitialRadius;
        }
        if (sizes) {
            sizes[slot] = 1.0f;
        }
        // Its birth time: the first update moves it by its whole age.
        record.m_fLastUpdate = time - age;
        // Comes last so that the system is handed a particle whose record and arrays are filled
        // in.
        system->PrepareNewParticle(slot);
    }
}

// --- stream, cloning, equality ------------------------------------------------------------

bool NiPSysEmitter::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    if (!NiPSysModifier::LoadBinary(stream) || !in.ReadFloat(m_fSpeed) ||
        !in.ReadFloat(m_fSpeedVar) || !in.ReadFloat(m_fDeclination) ||
        !in.ReadFloat(m_fDeclinationVar) || !in.ReadFloat(m_fPlanarAngle) ||
        !in.ReadFloat(m_fPlanarAngleVar) || !m_kInitialColor.LoadBinary(in) ||
        !in.ReadFloat(m_fInitialRadius)) {
        return false;
    }
    // Older files have no radius variation between the radius and the life span. The field then
    // keeps the value it had, and reading goes on with the life span.
    if (stream.GetFileVersion() >= NiStream::GetVersion(10, 3, 0, 2) &&
        !in.ReadFloat(m_fRadiusVar)) {
        return false;
    }
    return in.ReadFloat(m_fLifeSpan) && in.ReadFloat(m_fLifeSpanVar);
}

bool NiPSysEmitter::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    // The radius variation is written every time, so the output follows the newer of the two
    // layouts LoadBinary knows.
    return NiPSysModifier::SaveBinary(stream) && out.WriteFloat(m_fSpeed) &&
           out.WriteFloat(m_fSpeedVar) && out.WriteFloat(m_fDeclination) &&
           out.WriteFloat(m_fDeclinationVar) && out.WriteFloat(m_fPlanarAngle) &&
           out.WriteFloat(m_fPlanarAngleVar) && m_kInitialColor.SaveBinary(out) &&
           out.WriteFloat(m_fInitialRadius) && out.WriteFloat(m_fRadiusVar) &&
           out.WriteFloat(m_fLifeSpan) && out.WriteFloat(m_fLifeSpanVar);
}

// Copies the settings only, not particles. A new setting has to be added here and also in the
// load, save, comparison and debug methods.
void NiPSysEmitter::CopyFieldsInto(NiPSysEmitter* clone, NiCloneContext& context) const {
    NiPSysModifier::CopyFieldsInto(clone, context);
    clone->m_fSpeed = m_fSpeed;
    clone->m_fSpeedVar = m_fSpeedVar;
    clone->m_fDeclination = m_fDeclination;
    clone->m_fDeclinationVar = m_fDeclinationVar;
    clone->m_fPlanarAngle = m_fPlanarAngle;
    clone->m_fPlanarAngleVar = m_fPlanarAngleVar;
    clone->m_kInitialColor = m_kInitialColor;
    clone->m_fInitialRadius = m_fInitialRadius;
    clone->m_fRadiusVar = m_fRadiusVar;
    clone->m_fLifeSpan = m_fLifeSpan;
    clone->m_fLifeSpanVar = m_fLifeSpanVar;
}

bool NiPSysEmitter::EqualsObject(const NiObject* other) const {
    if (!NiPSysModifier::EqualsObject(other)) {
        return false;
    }
    const auto* emitter = static_cast<const NiPSysEmitter*>(other);
    // Floats are compared exactly, with no tolerance, so the smallest difference in one setting
    // makes two emitters unequal.
    return m_fSpeed == emitter->m_fSpeed && m_fSpeedVar == emitter->m_fSpeedVar &&
           m_fDeclination == emitter->m_fDeclination &&
           m_fDeclinationVar == emitter->m_fDeclinationVar &&
           m_fPlanarAngle == emitter->m_fPlanarAngle &&
           m_fPlanarAngleVar == emitter->m_fPlanarAngleVar &&
           m_kInitialColor == emitter->m_kInitialColor &&
           m_fInitialRadius == emitter->m_fInitialRadius && m_fRadiusVar == emitter->m_fRadiusVar &&
           m_fLifeSpan == emitter->m_fLifeSpan && m_fLifeSpanVar == emitter->m_fLifeSpanVar;
}

void NiPSysEmitter::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysModifier::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysEmitter"));
    strings.push_back(NiMakeDebugFloat("Speed", m_fSpeed));
    strings.push_back(NiMakeDebugFloat("Speed Variation", m_fSpeedVar));
    strings.push_back(NiMakeDebugFloat("Declination", m_fDeclination));
    strings.push_back(NiMakeDebugFloat("Declination Variation", m_fDeclinationVar));
    strings.push_back(NiMakeDebugFloat("Planar Angle", m_fPlanarAngle));
    strings.push_back(NiMakeDebugFloat("Planar Angle Variation", m_fPlanarAngleVar));
    // The colour is listed as four separate entries, one for each channel.
    strings.push_back(NiMakeDebugFloat("Initial Color r", m_kInitialColor.r));
    strings.push_back(NiMakeDebugFloat("Initial Color g", m_kInitialColor.g));
    strings.push_back(NiMakeDebugFloat("Initial Color b", m_kInitialColor.b));
    strings.push_back(NiMakeDebugFloat("Initial Color a", m_kInitialColor.a));
    strings.push_back(NiMakeDebugFloat("Initial Radius", m_fInitialRadius));
    strings.push_back(NiMakeDebugFloat("Radius Variation", m_fRadiusVar));
    strings.push_back(NiMakeDebugFloat("Life Span", m_fLifeSpan));
    strings.push_back(NiMakeDebugFloat("Life Span Variation", m_fLifeSpanVar));
}

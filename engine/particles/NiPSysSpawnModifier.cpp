// The spawn modifier: how many children, their speed, direction, life span and place.

#include "engine/particles/NiPSysSpawnModifier.h"

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiStream.h"
#include "engine/particles/NiParticleSystem.h"

#include <cmath>

NiImplementRTTI(NiPSysSpawnModifier, NiPSysModifier);

namespace {

constexpr float kSpawnPi = 3.1415927f;
constexpr float kSpawnTwoPi = kSpawnPi * 2.0f;

} // namespace

NiObject* NiPSysSpawnModifier::CreateObject() {
    return new NiPSysSpawnModifier;
}

void NiPSysSpawnModifier::Update(float, NiPSysData*) {}

// With a minimum of 2, a maximum of 5 and a draw of 0.6, x is 1.8: one whole child plus one for
// the fraction 0.8 gives 4. A draw of 0.5 gives x = 1.5, whose fraction is not above one half, so
// the result is 3.
std::uint16_t NiPSysSpawnModifier::ChildCount(std::uint16_t minimum, std::uint16_t maximum,
                                              float u) {
    // The difference is signed, so a maximum below the minimum counts downwards instead of
    // wrapping: 5, 2 and a draw of 0.9 give -2.7, cut to -2, hence 3.
    const float x = static_cast<float>(static_cast<int>(maximum) - static_cast<int>(minimum)) * u;
    const int whole = static_cast<int>(x);
    const int roundUp = std::fmod(x, 1.0f) > 0.5f ? 1 : 0;
    const auto count = static_cast<std::uint16_t>(minimum + whole + roundUp);
    return count == 0 ? 1 : count;
}

// Worked in double and narrowed at the end. For a velocity of (3, 0, 4) the unit direction is
// (0.6, 0, 0.8), k is 0.2 / 0.36, and the rows become (0.8, 0, 0.6), (0, 1, 0) and (-0.6, 0, 0.8),
// which take +Z to (0.6, 0, 0.8).
NiMatrix3 NiPSysSpawnModifier::TurnZOnto(const NiPoint3& velocity) {
    const double x = velocity.x;
    const double y = velocity.y;
    const double z = velocity.z;
    const double length = std::sqrt(x * x + y * y + z * z);
    const double across = x * x + y * y;
    // The second test catches directions whose sine against the z axis is at most a millionth.
    // Both cases must leave here, as the code below divides by the length and by a^2 + b^2.
    if (length <= 0.0 || across <= length * length * 1.0e-12) {
        // Along the z axis (or at rest): +Z already points that way, or a half turn about
        // x makes it point the other way.
        return z < 0.0 ? NiMatrix3(1, 0, 0, 0, -1, 0, 0, 0, -1) : NiMatrix3::IDENTITY;
    }
    const double a = x / length;
    const double b = y / length;
    const double c = z / length;
    // a^2 / (1 + c) written as (1 - c) a^2 / (a^2 + b^2), exact also near c = -1.
    const double k = (1.0 - c) / (a * a + b * b);
    // The last column is the unit direction itself, the image of +Z.
    return NiMatrix3(static_cast<float>(1.0 - k * a * a), static_cast<float>(-k * a * b),
                     static_cast<float>(a), static_cast<float>(-k * a * b),
                     static_cast<float>(1.0 - k * b * b), static_cast<float>(b),
                     static_cast<float>(-a), static_cast<float>(-b), static_cast<float>(c));
}

// Passes the parent through a series of gates, then makes the children one at a time. The
// percentage is drawn once for the parent, so either the whole group is attempted or none of it.
void NiPSysSpawnModifier::SpawnChildren(float time, float spawnTime, std::uint16_t parentSlot,
                                        NiParticleSystem* parentSystem) {
    NiPSysData* parentData = parentSystem ? parentSystem->GetPSysData() : nullptr;
    // The slot is compared with the capacity, not with the live count, so this does not prove that
    // the slot still holds the parent. That remains the caller's duty.
    if (!parentData || !parentData->GetParticleInfo() ||
        parentSlot >= parentData->GetMaxParticleCount()) {
        return;
    }
    // With a limit of 1 a parent of generation 0 may spawn; its children get generation 1 and are
    // stopped here, which ends the chain. A limit of 0 stops all spawning.
    if (parentData->GetParticleInfo()[parentSlot].m_usGeneration >= m_usNumSpawnGenerations) {
        return;
    }
    // The setting is a share from 0 to 1: 0.25 lets a parent through when the draw is at most
    // 0.25.
    if (m_fPercentageSpawned < UnitRandom()) {
        return;
    }
    const std::uint16_t count = ChildCount(m_usMinNumToSpawn, m_usMaxNumToSpawn, UnitRandom());
    for (std::uint16_t i = 0; i < count; ++i) {
        SpawnChild(time, spawnTime, parentSlot, parentSystem);
    }
}

// Reads the parent from its own system's data and writes the child into this modifier's system.
// The child starts from the parent's place and motion, gets a varied speed and direction, and then
// takes over the looks that both data sets store.
void NiPSysSpawnModifier::SpawnChild(float time, float spawnTime, std::uint16_t parentSlot,
                                     NiParticleSystem* parentSystem) {
    NiParticleSystem* system = GetSystem();
    NiPSysData* data = system ? system->GetPSysData() : nullptr;
    NiPSysData* parentData = parentSystem ? parentSystem->GetPSysData() : nullptr;
    if (!data || !parentData || parentSlot >= parentData->GetMaxParticleCount()) {
        return;
    }
    const ParticleRecord& parent = parentData->GetParticleInfo()[parentSlot];
    // Position and velocity are copies, so the change of frame below leaves the parent as it was.
    NiPoint3 position = parentData->GetVertices()[parentSlot];
    NiPoint3 velocity = parent.m_kVelocity;
    if (parentSystem != system) {
        // Into this system's frame: positions through both world transforms, velocities
        // only turned.
        NiTransform inverse;
        system->GetWorldTransform().Invert(inverse);
        const NiTransform& from = parentSystem->GetWorldTransform();
        position = inverse * (from * position);
        velocity = inverse.m_kRotate * (from.m_kRotate * velocity);
    }
    // The slot is taken before the random draws for the child, so a full system uses none of them
    // up.
    const std::uint16_t slot = data->AddParticle();
    if (slot == NiPSysData::INVALID_PARTICLE) {
        return;
    }
    // The chaos only adds to the parent's speed when it is positive: speed 10, chaos 0.5 and a
    // draw of 0.4 give 12.
    const float speed = velocity.Length() * (1.0f + m_fSpawnSpeedChaos * UnitRandom());
    // The angle away from the parent's direction. A chaos of 1 allows up to a half turn, 0.25 up
    // to 45 degrees; with 0 the sine below is 0, the azimuth has no effect and the child flies
    // straight on.
    const float declination = m_fSpawnDirChaos * UnitRandom() * kSpawnPi;
    const float azimuth = UnitRandom() * kSpawnTwoPi;
    const float sinDeclination = std::sin(declination);
    const NiPoint3 direction(std::cos(azimuth) * sinDeclination, std::sin(azimuth) * sinDeclination,
                             std::cos(declination));

    ParticleRecord& child = data->GetParticleInfo()[slot];
    // The direction is built around +Z with unit length, so it must be turned onto the parent's
    // velocity before scaling. A parent at rest gives speed 0, and the child rests too.
    child.m_kVelocity = TurnZOnto(velocity) * direction * speed;
    child.m_fAge = time - spawnTime;
    // The variation is the full width of the range, not half of it: a life span of 5 with a
    // variation of 2 gives 4 to 6.
    child.m_fLifeSpan = (UnitRandom() - 0.5f) * m_fChildLifeSpanVar + m_fChildLifeSpan;
    child.m_usGeneration = static_cast<std::uint16_t>(parent.m_usGeneration + 1);
    // Dates the stamp back to the spawn time. A child born at 9.9 and made at 10.0 has age 0.1,
    // and the next move covers that missing 0.1 as well.
    child.m_fLastUpdate = time - child.m_fAge;
    data->GetVertices()[slot] = position;

    // Each optional array is copied only when both data sets have it; otherwise the child's entry
    // is not written here.
    if (data->GetColors() && parentData->GetColors()) {
        data->GetColors()[slot] = parentData->GetColors()[parentSlot];
    }
    if (data->GetRadii() && parentData->GetRadii()) {
        data->GetRadii()[slot] = parentData->GetRadii()[parentSlot];
    }
    if (data->GetSizes() && parentData->GetSizes()) {
        data->GetSizes()[slot] = parentData->GetSizes()[parentSlot];
    }
    if (data->GetRotationAngles() && parentData->GetRotationAngles()) {
        data->GetRotationAngles()[slot] = parentData->GetRotationAngles()[parentSlot];
        // Speeds are copied only together with angles, since a speed has no use without an angle
        // to turn.
        if (data->GetRotationSpeeds() && parentData->GetRotationSpeeds()) {
            data->GetRotationSpeeds()[slot] = parentData->GetRotationSpeeds()[parentSlot];
        }
    }
    if (data->GetRotationAxes() && parentData->GetRotationAxes()) {
        data->GetRotationAxes()[slot] = parentData->GetRotationAxes()[parentSlot];
    }
    // Comes last, so that the preparation finds the slot already filled.
    system->PrepareNewParticle(slot);
}

// --- links held by others ---------------------------------------------------------------

NiPSysSpawnModifier* NiPSysSpawnModifier::TakeLinked(NiStream& stream, const char* what) {
    NiObject* linked = stream.TakeNextLinkedObject();
    auto* modifier = NiDynamicCast<NiPSysSpawnModifier>(linked);
    if (linked && !modifier) {
        stream.MarkDamaged(what);
    }
    return modifier;
}

NiPSysSpawnModifier* NiPSysSpawnModifier::KeptAfterLoad(NiPSysSpawnModifier* modifier) {
    // Whether a system holds the modifier can be told only once links are resolved, so this
    // belongs after that stage.
    return modifier && modifier->GetSystem() ? modifier : nullptr;
}

NiPSysSpawnModifier* NiPSysSpawnModifier::Cloned(NiCloneContext& context,
                                                 NiPSysSpawnModifier* modifier) {
    NiObject* clone = nullptr;
    // Works only once the modifier's clone is in the map. If it was not cloned, the original is
    // returned and the copied owner shares it with the first one.
    if (modifier && context.m_kCloneMap.Lookup(modifier, clone) && clone) {
        return static_cast<NiPSysSpawnModifier*>(clone);
    }
    return modifier;
}

bool NiPSysSpawnModifier::Same(const NiPSysSpawnModifier* a, const NiPSysSpawnModifier* b) {
    // Two empty links are equal and one empty link differs from a set one. Otherwise contents are
    // compared, so a modifier matches its clone at another address.
    if (!a || !b) {
        return a == b;
    }
    return a->EqualsObject(b);
}

// --- cloning, stream, equality ------------------------------------------------------------

NiObject* NiPSysSpawnModifier::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysSpawnModifier;
    CopyFieldsInto(clone, context);
    // These are settings only; no particle or parent is remembered between calls, so there is
    // nothing more to carry over.
    clone->m_usNumSpawnGenerations = m_usNumSpawnGenerations;
    clone->m_fPercentageSpawned = m_fPercentageSpawned;
    clone->m_usMinNumToSpawn = m_usMinNumToSpawn;
    clone->m_usMaxNumToSpawn = m_usMaxNumToSpawn;
    clone->m_fSpawnSpeedChaos = m_fSpawnSpeedChaos;
    clone->m_fSpawnDirChaos = m_fSpawnDirChaos;
    clone->m_fChildLifeSpan = m_fChildLifeSpan;
    clone->m_fChildLifeSpanVar = m_fChildLifeSpanVar;
    return clone;
}

bool NiPSysSpawnModifier::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    // Reading stops at the first failure, and the fields after it keep their earlier values. The
    // order is that of SaveBinary.
    return NiPSysModifier::LoadBinary(stream) && in.ReadUInt16(m_usNumSpawnGenerations) &&
           in.ReadFloat(m_fPercentageSpawned) && in.ReadUInt16(m_usMinNumToSpawn) &&
           in.ReadUInt16(m_usMaxNumToSpawn) && in.ReadFloat(m_fSpawnSpeedChaos) &&
           in.ReadFloat(m_fSpawnDirChaos) && in.ReadFloat(m_fChildLifeSpan) &&
           in.ReadFloat(m_fChildLifeSpanVar);
}

bool NiPSysSpawnModifier::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiPSysModifier::SaveBinary(stream) && out.WriteUInt16(m_usNumSpawnGenerations) &&
           out.WriteFloat(m_fPercentageSpawned) && out.WriteUInt16(m_usMinNumToSpawn) &&
           out.WriteUInt16(m_usMaxNumToSpawn) && out.WriteFloat(m_fSpawnSpeedChaos) &&
           out.WriteFloat(m_fSpawnDirChaos) && out.WriteFloat(m_fChildLifeSpan) &&
           out.WriteFloat(m_fChildLifeSpanVar);
}

bool NiPSysSpawnModifier::EqualsObject(const NiObject* other) const {
    if (!NiPSysModifier::EqualsObject(other)) {
        return false;
    }
    const auto* spawn = static_cast<const NiPSysSpawnModifier*>(other);
    // Floats are compared exactly, with no tolerance, so a setting that is not a number makes even
    // a modifier and itself unequal.
    return m_usNumSpawnGenerations == spawn->m_usNumSpawnGenerations &&
           m_fPercentageSpawned == spawn->m_fPercentageSpawned &&
           m_usMinNumToSpawn == spawn->m_usMinNumToSpawn &&
           m_usMaxNumToSpawn == spawn->m_usMaxNumToSpawn &&
           m_fSpawnSpeedChaos == spawn->m_fSpawnSpeedChaos &&
           m_fSpawnDirChaos == spawn->m_fSpawnDirChaos &&
           m_fChildLifeSpan == spawn->m_fChildLifeSpan &&
           m_fChildLifeSpanVar == spawn->m_fChildLifeSpanVar;
}

void NiPSysSpawnModifier::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysModifier::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysSpawnModifier"));
    strings.push_back(NiMakeDebugUShort("Num Spawn Generations", m_usNumSpawnGenerations));
    strings.push_back(NiMakeDebugFloat("Percentage Spawned", m_fPercentageSpawned));
    strings.push_back(NiMakeDebugUShort("Min Num to Spawn", m_usMinNumToSpawn));
    strings.push_back(NiMakeDebugUShort("Max Num to Spawn", m_usMaxNumToSpawn));
    strings.push_back(NiMakeDebugFloat("Spawn Speed Chaos", m_fSpawnSpeedChaos));
    strings.push_back(NiMakeDebugFloat("Spawn Dir Chaos", m_fSpawnDirChaos));
    strings.push_back(NiMakeDebugFloat("Life Span", m_fChildLifeSpan));
    strings.push_back(NiMakeDebugFloat("Life Span Variation", m_fChildLifeSpanVar));
}

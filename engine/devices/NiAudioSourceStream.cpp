// Stream, equality and cloning of audio sources.

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiStream.h"
#include "engine/devices/NiAudioSource.h"
#include "engine/devices/NiAudioSystem.h"

#include <cmath>

namespace {

// Files before this version carry the source's flags in the scene object's flag word.
constexpr std::uint32_t kSourceFlagsVersion = NiStream::GetVersion(10, 0, 1, 2);

// Within 0.1 % of the reference value (so 0 matches only 0).
bool SourceNearlyEqual(float reference, float other) {
    // The tolerance scales with the reference alone: for 1000 it is 1, so 1000.5 passes and 1002
    // fails. A NaN on either side compares unequal.
    return std::fabs(reference - other) <= std::fabs(reference) * 0.001f;
}

// Each axis has its own tolerance, so an axis that is 0 in the reference needs an exact 0 in the
// other point, however long the vectors are.
bool SourcePointNearlyEqual(const NiPoint3& reference, const NiPoint3& other) {
    return SourceNearlyEqual(reference.x, other.x) && SourceNearlyEqual(reference.y, other.y) &&
           SourceNearlyEqual(reference.z, other.z);
}

} // namespace

// Reads the fields in the order SaveBinary writes them, so the two must change together. A failed
// read returns false at once and leaves the values already taken in place.
bool NiAudioSource::LoadBinary(NiStream& stream) {
    if (!NiAVObject::LoadBinary(stream)) {
        return false;
    }
    NiBinaryStream& in = *stream.GetInputStream();
    if (stream.GetFileVersion() >= kSourceFlagsVersion) {
        if (!in.ReadUInt16(m_usFlags)) {
            return false;
        }
    } else {
        // The shift brings bit 6 of the old flag word down to CONE_SET and bit 9 down to
        // ALLOW_SHARING. For example 0x0240 becomes 9, which is CONE_SET with ALLOW_SHARING.
        m_usFlags = static_cast<std::uint16_t>(stream.GetLastObjectFlags() >> 6);
    }
    NiHeapString fileName;
    bool streamed = false;
    bool sharing = false;
    if (!in.ReadUInt32(m_uiType) || !stream.ReadCString(fileName) || !stream.ReadBool(streamed) ||
        !stream.ReadBool(sharing)) {
        return false;
    }
    // SetFilename is virtual, so a NiMilesSource runs its own override here, with m_uiType already
    // holding the type from the file.
    SetFilename(fileName.Get());
    // Both settings are in the block twice, as bits of the flag word and as separate bools; the
    // bools are applied last.
    SetStreamed(streamed);
    SetAllowSharing(sharing);
    float inner = 0.0f;
    float outer = 0.0f;
    float outside = 0.0f;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float gain = 0.0f;
    // Cone, distances and gain go into locals because they are applied through virtual setters,
    // and only after the whole group has been read.
    if (!m_kDirection.LoadBinary(in) || !m_kUp.LoadBinary(in) || !in.ReadFloat(inner) ||
        !in.ReadFloat(outer) || !in.ReadFloat(outside) || !in.ReadFloat(minimum) ||
        !in.ReadFloat(maximum) || !in.ReadFloat(gain)) {
        return false;
    }
    // The three cone values are in every block, but they count only if the flag word had CONE_SET;
    // otherwise they are read to keep the position right and then dropped.
    if (IsConeSet()) {
        SetConeData(inner, outer, outside);
    }
    SetMinMaxDistance(minimum, maximum);
    SetGain(gain);
    // The rest goes straight into the fields without the setters. The chain stops at the first
    // failed read, and that failure becomes the result.
    return in.ReadUInt32(m_uiLoopCount) && in.ReadValue(m_iPlaybackRate) &&
           in.ReadFloat(m_fPlayTime) && in.ReadUInt32(m_uiPlayPosition) &&
           in.ReadFloat(m_fRoomEffectLevel) && in.ReadFloat(m_fOcclusion) &&
           in.ReadFloat(m_fObstruction) && in.ReadFloat(m_fFadeStartGain) &&
           in.ReadFloat(m_fFadeEndGain) && in.ReadFloat(m_fFadeStartTime) &&
           in.ReadFloat(m_fFadeDuration) && m_kVelocity.LoadBinary(in);
}

// Cone, distances and gain come from the virtual getters, so a derived class can supply its
// current values; loop count, playback rate, play time and position are written from the stored
// fields.
bool NiAudioSource::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    float inner = 0.0f;
    float outer = 0.0f;
    float outside = 0.0f;
    GetConeData(inner, outer, outside);
    float minimum = 0.0f;
    float maximum = 0.0f;
    GetMinMaxDistance(minimum, maximum);
    // The order here is the file format. The first write that fails skips all later ones, so a
    // false result can leave a partial block in the output.
    return NiAVObject::SaveBinary(stream) && out.WriteUInt16(m_usFlags) &&
           out.WriteUInt32(m_uiType) && out.WriteString(m_kFilename) &&
           stream.WriteBool(IsStreamed()) && stream.WriteBool(GetAllowSharing()) &&
           m_kDirection.SaveBinary(out) && m_kUp.SaveBinary(out) && out.WriteFloat(inner) &&
           out.WriteFloat(outer) && out.WriteFloat(outside) && out.WriteFloat(minimum) &&
           out.WriteFloat(maximum) && out.WriteFloat(GetGain()) &&
           out.WriteUInt32(m_uiLoopCount) && out.WriteValue(m_iPlaybackRate) &&
           out.WriteFloat(m_fPlayTime) && out.WriteUInt32(m_uiPlayPosition) &&
           out.WriteFloat(m_fRoomEffectLevel) && out.WriteFloat(m_fOcclusion) &&
           out.WriteFloat(m_fObstruction) && out.WriteFloat(m_fFadeStartGain) &&
           out.WriteFloat(m_fFadeEndGain) && out.WriteFloat(m_fFadeStartTime) &&
           out.WriteFloat(m_fFadeDuration) && m_kVelocity.SaveBinary(out);
}

bool NiAudioSource::EqualsObject(const NiObject* other) const {
    if (!NiAVObject::EqualsObject(other)) {
        return false;
    }
    // The cast is unchecked and depends on the base comparison above to have turned down null and
    // objects of another class.
    const auto* source = static_cast<const NiAudioSource*>(other);
    // The mask keeps the four known bits, 15 in all, so flag words 0x0019 and 0x0009 count as
    // equal. LOADED is among them: a loaded source differs from an unloaded one.
    constexpr std::uint16_t kCompared = CONE_SET | LOADED | STREAMED | ALLOW_SHARING;
    if (m_uiType != source->m_uiType || m_kFilename != source->m_kFilename ||
        (m_usFlags & kCompared) != (source->m_usFlags & kCompared) ||
        m_kDirection != source->m_kDirection || m_kUp != source->m_kUp ||
        m_uiLoopCount != source->m_uiLoopCount || m_iPlaybackRate != source->m_iPlaybackRate ||
        m_uiPlayPosition != source->m_uiPlayPosition) {
        return false;
    }
    // The flag comparison above has already shown that both sources agree on CONE_SET, so testing
    // this one is enough. Without a cone the leftover angles are ignored.
    if (IsConeSet()) {
        float a[3];
        float b[3];
        GetConeData(a[0], a[1], a[2]);
        source->GetConeData(b[0], b[1], b[2]);
        for (int i = 0; i < 3; ++i) {
            if (!SourceNearlyEqual(a[i], b[i])) {
                return false;
            }
        }
    }
    float minA = 0.0f;
    float maxA = 0.0f;
    float minB = 0.0f;
    float maxB = 0.0f;
    GetMinMaxDistance(minA, maxA);
    source->GetMinMaxDistance(minB, maxB);
    // Both arrays must list the same values in the same order, since they are compared index by
    // index; a new field has to go into both.
    const float mine[] = {minA, maxA, GetGain(), m_fPlayTime, m_fRoomEffectLevel, m_fOcclusion,
                          m_fObstruction, m_fFadeStartGain, m_fFadeEndGain, m_fFadeStartTime,
                          m_fFadeDuration};
    const float theirs[] = {minB,
                            maxB,
                            source->GetGain(),
                            source->m_fPlayTime,
                            source->m_fRoomEffectLevel,
                            source->m_fOcclusion,
                            source->m_fObstruction,
                            source->m_fFadeStartGain,
                            source->m_fFadeEndGain,
                            source->m_fFadeStartTime,
                            source->m_fFadeDuration};
    for (std::size_t i = 0; i < std::size(mine); ++i) {
        if (!SourceNearlyEqual(mine[i], theirs[i])) {
            return false;
        }
    }
    return SourcePointNearlyEqual(m_kVelocity, source->m_kVelocity);
}

// The type is set before SetFilename, so the clone's override sees the right one. Flags are set
// with SetSourceFlag and not with the virtual setters.
void NiAudioSource::CopySourceFieldsInto(NiAudioSource* clone, NiCloneContext& context) const {
    NiAVObject::CopyFieldsInto(clone, context);
    clone->m_uiType = m_uiType;
    clone->SetFilename(m_kFilename.c_str());
    clone->SetSourceFlag(STREAMED, IsStreamed());
    clone->SetSourceFlag(ALLOW_SHARING, GetAllowSharing());
    // The clone is marked as loaded without a call to Load, so the derived class has to hand over
    // the sound itself, as NiMilesSource::MakeClone does.
    clone->SetSourceFlag(LOADED, IsLoaded());
    clone->m_kDirection = m_kDirection;
    clone->m_kUp = m_kUp;
    if (IsConeSet()) {
        clone->m_fConeInner = m_fConeInner;
        clone->m_fConeOuter = m_fConeOuter;
        clone->m_fConeOutsideVolume = m_fConeOutsideVolume;
        clone->SetConeSet(true);
    }
    // These are plain field copies that bypass SetMinMaxDistance and SetGain; the clone gets the
    // stored gain, not what GetGain reports.
    clone->m_fMinDistance = m_fMinDistance;
    clone->m_fMaxDistance = m_fMaxDistance;
    clone->m_fGain = m_fGain;
    clone->m_uiLoopCount = m_uiLoopCount;
    clone->m_iPlaybackRate = m_iPlaybackRate;
    clone->m_fPlayTime = m_fPlayTime;
    clone->m_uiPlayPosition = m_uiPlayPosition;
    clone->m_fRoomEffectLevel = m_fRoomEffectLevel;
    clone->m_fOcclusion = m_fOcclusion;
    clone->m_fObstruction = m_fObstruction;
    clone->m_fFadeStartGain = m_fFadeStartGain;
    clone->m_fFadeEndGain = m_fFadeEndGain;
    clone->m_fFadeStartTime = m_fFadeStartTime;
    clone->m_fFadeDuration = m_fFadeDuration;
    clone->m_kVelocity = m_kVelocity;
}

NiObject* NiMilesSource::CreateObject() {
    // The type is only a starting value: LoadBinary replaces it with the one in the file.
    return new NiMilesSource(NiAudioSystem::TYPE_3D);
}

NiObject* NiMilesSource::MakeClone(NiCloneContext& context) {
    // The 3D type passed here is provisional, as CopySourceFieldsInto overwrites it with this
    // source's type.
    auto* clone = new NiMilesSource(NiAudioSystem::TYPE_3D);
    CopySourceFieldsInto(clone, context);
    // The clone plays through the same provider and shares the loaded sound.
    clone->m_pkProvider = m_pkProvider;
    // Copying the shared pointer makes both sources owners of one sound, which lives until the
    // last owner lets go. The voice handle is not copied.
    clone->m_spData = m_spData;
    return clone;
}

bool NiMilesSource::LoadBinary(NiStream& stream) {
    if (!NiAudioSource::LoadBinary(stream)) {
        return false;
    }
    // Only 3D blocks carry a provider name. Reading one for another type would consume bytes that
    // belong to whatever follows.
    if (m_uiType != NiAudioSystem::TYPE_3D) {
        return true;
    }
    std::string providerName;
    if (!stream.GetInputStream()->ReadString(providerName)) {
        return false;
    }
    // Having no system, a system of another class or no matching provider is not an error: the
    // source keeps what the base load set up and loading still succeeds.
    const auto* system = NiDynamicCast<NiMilesAudioSystem>(NiAudioSystem::GetAudioSystem());
    if (NiProviderInfo* provider = system ? system->FindProviderContaining(providerName) : nullptr) {
        // The copy keeps the text alive during the call, because SetFilename may assign to
        // m_kFilename and so invalidate a pointer into it.
        const std::string name = m_kFilename;
        SetFilename(name.c_str(), provider);
    }
    return true;
}

bool NiMilesSource::SaveBinary(NiStream& stream) {
    if (!NiAudioSource::SaveBinary(stream)) {
        return false;
    }
    // A 3D source without a provider still writes an empty string, so LoadBinary has a string to
    // read; FindProviderContaining then returns null for it. Other types write nothing more.
    return m_uiType != NiAudioSystem::TYPE_3D ||
           stream.GetOutputStream()->WriteString(m_pkProvider ? m_pkProvider->GetName()
                                                              : std::string());
}

bool NiMilesSource::EqualsObject(const NiObject* other) const {
    if (!NiAudioSource::EqualsObject(other)) {
        return false;
    }
    const auto* source = static_cast<const NiMilesSource*>(other);
    // Both are compared by pointer: two sources that loaded the same file separately differ, while
    // two with no sound and no provider match.
    return m_pkProvider == source->m_pkProvider && m_spData == source->m_spData;
}

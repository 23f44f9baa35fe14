/*
 * Turns the listener's scene transform into the position, orientation and velocity the sound
 * device expects. Open gains the device listener, Update sends the current state while it is held,
 * and Release gives it up. The values last sent are kept, and the position and velocity getters
 * answer from them rather than asking the device.
 */
#include "engine/devices/NiAudioListener.h"

#include "engine/core/NiStream.h"
#include "engine/devices/NiAudioSystem.h"
#include "platform/AudioBackend.h"

NiImplementRTTI(NiAudioListener, NiAVObject);
NiImplementRTTI(NiMilesListener, NiAudioListener);

namespace {
// The sound device's axes: z points the other way.
platform::AudioVector ListenerToDevice(const NiPoint3& v) {
    return {v.x, v.y, -v.z};
}

float ListenerVelocityScale() {
    const NiAudioSystem* system = NiAudioSystem::GetAudioSystem();
    // Without an audio system one unit counts as one metre. At 70 units per metre the scale is
    // 70000, so a velocity of 7000 is sent as 0.1.
    return (system ? system->GetUnitsPerMeter() : 1.0f) * 1000.0f;
}
} // namespace

NiAudioListener::NiAudioListener() {
    SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
    SetRotate(NiMatrix3::IDENTITY);
}

NiObject* NiAudioListener::CreateObject() {
    NiAudioSystem* system = NiAudioSystem::GetAudioSystem();
    return system ? system->GetListener() : nullptr;
}

bool NiAudioListener::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    // Direction and up follow the base data in the order SaveBinary writes them; changing one side
    // alone would misread streams. The velocity is not stored.
    return NiAVObject::LoadBinary(stream) && m_kDirection.LoadBinary(in) && m_kUp.LoadBinary(in);
}

bool NiAudioListener::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiAVObject::SaveBinary(stream) && m_kDirection.SaveBinary(out) &&
           m_kUp.SaveBinary(out);
}

bool NiAudioListener::EqualsObject(const NiObject* other) const {
    if (!NiAVObject::EqualsObject(other)) {
        return false;
    }
    const auto* listener = static_cast<const NiAudioListener*>(other);
    return m_kDirection == listener->m_kDirection && m_kUp == listener->m_kUp;
}

NiMilesListener::~NiMilesListener() {
    Release();
}

void NiMilesListener::Open(NiProviderInfo* provider) {
    // A null provider, or one that will not open, leaves the handle flag as it was.
    if (!provider || (!provider->IsOpen() && !provider->Open())) {
        return;
    }
    m_bHandle = platform::GetAudioBackend().OpenListener(provider->GetHandle());
}

void NiMilesListener::Update() {
    if (!m_bHandle) {
        return;
    }
    const NiPoint3 position = GetWorldTranslate();
    // Direction and up are kept in the object's own space, so the world rotation is applied at
    // each update.
    const NiPoint3 forward = GetWorldRotate() * m_kDirection;
    const NiPoint3 up = GetWorldRotate() * m_kUp;
    const NiPoint3 velocity = m_kVelocity / ListenerVelocityScale();
    platform::AudioBackend& backend = platform::GetAudioBackend();
    backend.SetListenerPosition(ListenerToDevice(position));
    backend.SetListenerOrientation(ListenerToDevice(forward), ListenerToDevice(up));
    backend.SetListenerVelocity(ListenerToDevice(velocity));
    m_kSentPosition = position;
    // Kept in the scaled form that was sent and before the z flip; GetVelocity multiplies the
    // scale back in.
    m_kSentVelocity = velocity;
}

NiPoint3 NiMilesListener::GetPosition() const {
    return m_bHandle ? m_kSentPosition : NiPoint3(0.0f, 0.0f, 0.0f);
}

NiPoint3 NiMilesListener::GetVelocity() const {
    return m_bHandle ? m_kSentVelocity * ListenerVelocityScale() : NiPoint3(0.0f, 0.0f, 0.0f);
}

void NiMilesListener::Release() {
    // Makes a second call harmless, as when the destructor runs after an explicit Release.
    if (!m_bHandle) {
        return;
    }
    platform::GetAudioBackend().CloseListener();
    m_bHandle = false;
}

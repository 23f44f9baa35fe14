#include "engine/devices/NiAudioListener.h"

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
    return (system ? system->GetUnitsPerMeter() : 1.0f) * 1000.0f;
}
} // namespace

NiAudioListener::NiAudioListener() {
    SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
    SetRotate(NiMatrix3::IDENTITY);
}

NiMilesListener::~NiMilesListener() {
    Release();
}

void NiMilesListener::Open(NiProviderInfo* provider) {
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
    const NiPoint3 forward = GetWorldRotate() * m_kDirection;
    const NiPoint3 up = GetWorldRotate() * m_kUp;
    const NiPoint3 velocity = m_kVelocity / ListenerVelocityScale();
    platform::AudioBackend& backend = platform::GetAudioBackend();
    backend.SetListenerPosition(ListenerToDevice(position));
    backend.SetListenerOrientation(ListenerToDevice(forward), ListenerToDevice(up));
    backend.SetListenerVelocity(ListenerToDevice(velocity));
    m_kSentPosition = position;
    m_kSentVelocity = velocity;
}

NiPoint3 NiMilesListener::GetPosition() const {
    return m_bHandle ? m_kSentPosition : NiPoint3(0.0f, 0.0f, 0.0f);
}

NiPoint3 NiMilesListener::GetVelocity() const {
    return m_bHandle ? m_kSentVelocity * ListenerVelocityScale() : NiPoint3(0.0f, 0.0f, 0.0f);
}

void NiMilesListener::Release() {
    if (!m_bHandle) {
        return;
    }
    platform::GetAudioBackend().CloseListener();
    m_bHandle = false;
}

/*
 * Keeps the registry of sources and the listener, and passes play, stop, update and unload calls
 * on to them. NiMilesAudioSystem adds the list of sound providers, which Startup fills from the
 * platform back end, so provider lookups find nothing before it. Sources are held as raw pointers
 * that the system does not own: they enter through AddSource and leave through RemoveSource or
 * Shutdown. Shutdown works from the users down, first sources and listener, then providers, then
 * the back end.
 */
#include "engine/devices/NiAudioSystem.h"

#include "engine/devices/NiAudioListener.h"
#include "engine/devices/NiAudioSource.h"
#include "engine/core/NiStream.h"
#include "platform/AudioBackend.h"

#include <algorithm>

NiImplementRTTI(NiAudioSystem, NiObject);
NiImplementRTTI(NiMilesAudioSystem, NiAudioSystem);

NiAudioSystem* NiAudioSystem::ms_pkAudioSystem = nullptr;

NiProviderInfo::NiProviderInfo(std::string name, std::uint32_t handle)
    : m_kName(std::move(name)), m_uiHandle(handle) {}

// Closing calls the back end, so providers have to be destroyed before the back end shuts down.
NiProviderInfo::~NiProviderInfo() {
    if (m_bOpen) {
        Close();
    }
}

bool NiProviderInfo::Open() {
    platform::AudioBackend& backend = platform::GetAudioBackend();
    if (!backend.OpenProvider(m_uiHandle)) {
        return false;
    }
    // Each successful open puts the speaker type back to 0, so a type chosen earlier must be set
    // again after reopening.
    backend.SetSpeakerType(m_uiHandle, 0);
    m_bOpen = true;
    return true;
}

bool NiProviderInfo::Close() {
    // A provider that is not open returns false here, so a second Close does not reach the back
    // end.
    if (!m_bOpen) {
        return false;
    }
    platform::GetAudioBackend().CloseProvider(m_uiHandle);
    m_bOpen = false;
    return true;
}

NiAudioSystem::NiAudioSystem() = default;

NiAudioSystem::~NiAudioSystem() {
    // After NiMilesAudioSystem's destructor this finds an empty registry, because its Shutdown has
    // already unloaded and dropped the sources.
    UnloadAllSources();
    if (m_spListener) {
        m_spListener->Release();
    }
    m_spListener = nullptr;
    // The global pointer is cleared only if it names this object, so destroying another system
    // leaves the current one in place.
    if (ms_pkAudioSystem == this) {
        ms_pkAudioSystem = nullptr;
    }
}

void NiAudioSystem::UnloadAllSources() {
    // Unloading may not touch the registry, but copy it to be safe against that.
    const std::vector<NiAudioSource*> sources = m_kSources;
    for (NiAudioSource* source : sources) {
        source->Unload();
    }
}

void NiAudioSystem::Shutdown() {
    UnloadAllSources();
    // Only the pointers are dropped; the sources live on with their owners. A later RemoveSource
    // for one of them finds no entry and does nothing.
    m_kSources.clear();
    if (m_spListener) {
        m_spListener->Release();
    }
}

void NiAudioSystem::Update(float time, bool updateAll) {
    if (!m_spListener || !updateAll) {
        return;
    }
    // The listener goes first so that its state is current by the time the sources update.
    m_spListener->Update();
    UpdateAllSources(time);
}

void NiAudioSystem::PlayAllSources() {
    // This loop walks the registry itself, not a copy, so Play must not add or remove sources;
    // that would invalidate the iteration. The same holds for StopAllSources.
    for (NiAudioSource* source : m_kSources) {
        source->Play();
    }
}

void NiAudioSystem::StopAllSources() {
    for (NiAudioSource* source : m_kSources) {
        source->Stop();
    }
}

void NiAudioSystem::UpdateAllSources(float time) {
    // A source's update never creates or destroys sources, but copy all the same.
    const std::vector<NiAudioSource*> sources = m_kSources;
    for (NiAudioSource* source : sources) {
        source->Update(time);
    }
}

bool NiAudioSystem::SetUnitsPerMeter(float units) {
    // Written as a negated test so that NaN is refused along with zero and negative values. The
    // old scale then stays.
    if (!(units > 0.0f)) {
        return false;
    }
    m_fUnitsPerMeter = units;
    return true;
}

// A source must be added once: a second entry would receive each call twice, and RemoveSource
// erases a single entry.
void NiAudioSystem::AddSource(NiAudioSource* source) {
    m_kSources.push_back(source);
}

void NiAudioSystem::RemoveSource(NiAudioSource* source) {
    // Removal works only once the last reference is gone, so a call for a source still in use
    // changes nothing.
    if (!source || source->GetRefCount() != 0) {
        return;
    }
    auto it = std::find(m_kSources.begin(), m_kSources.end(), source);
    if (it != m_kSources.end()) {
        m_kSources.erase(it);
    }
}

// Returns the earliest registered other source that allows sharing and has the same local name.
// Whether the given source itself allows sharing is not tested here, so that is up to the caller.
NiAudioSource* NiAudioSystem::FindSourceByLocalName(const NiAudioSource* source) const {
    if (!source || source->GetLocalName().empty()) {
        return nullptr;
    }
    for (NiAudioSource* other : m_kSources) {
        if (other != source && other->GetAllowSharing() && !other->GetLocalName().empty() &&
            other->GetLocalName() == source->GetLocalName()) {
            return other;
        }
    }
    return nullptr;
}

// Hands out the current system instead of a new object, so loading from a stream changes the
// settings of the live one.
NiObject* NiAudioSystem::CreateObject() {
    return GetAudioSystem();
}

bool NiAudioSystem::LoadBinary(NiStream& stream) {
    if (!NiObject::LoadBinary(stream)) {
        return false;
    }
    NiBinaryStream& in = *stream.GetInputStream();
    float units = 0.0f;
    if (!in.ReadFloat(units) || !in.ReadUInt8(ReservedByte())) {
        return false;
    }
    // The call is virtual, so NiMilesAudioSystem also passes the scale to its open providers. The
    // result is ignored: a bad value in the file keeps the old scale and the load succeeds.
    SetUnitsPerMeter(units);
    return true;
}

bool NiAudioSystem::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiObject::SaveBinary(stream) && out.WriteFloat(GetUnitsPerMeter()) &&
           out.WriteUInt8(ReservedByte());
}

bool NiAudioSystem::EqualsObject(const NiObject* other) const {
    return NiObject::EqualsObject(other) &&
           static_cast<const NiAudioSystem*>(other)->GetUnitsPerMeter() == GetUnitsPerMeter();
}

NiMilesAudioSystem::NiMilesAudioSystem() {
    m_spListener = new NiMilesListener;
}

NiMilesAudioSystem::~NiMilesAudioSystem() {
    // The base destructor can't reach the providers or the back end, so they are shut down here.
    // After an earlier explicit Shutdown, m_bStarted keeps the back end from being stopped twice.
    Shutdown();
    m_kProviders.clear();
}

bool NiMilesAudioSystem::Startup(const char* /*redistFolder: the device needs none*/) {
    platform::AudioBackend& backend = platform::GetAudioBackend();
    if (!backend.Startup()) {
        m_kLastError = "the sound device did not start";
        return false;
    }
    m_bStarted = true;
    const std::vector<std::string> names = backend.GetProviderNames();
    // A provider's handle is its index in the back end's name list, so the names must be taken in
    // the order given.
    for (std::size_t i = 0; i < names.size(); ++i) {
        m_kProviders.push_back(
            std::make_unique<NiProviderInfo>(names[i], static_cast<std::uint32_t>(i)));
        backend.CloseProvider(static_cast<std::uint32_t>(i));
    }
    return true;
}

void NiMilesAudioSystem::Shutdown() {
    NiAudioSystem::Shutdown();
    // The current provider is forgotten before the list that owns the providers is cleared, so the
    // pointer doesn't dangle.
    m_pkCurrentProvider = nullptr;
    m_kProviders.clear();
    if (m_bStarted) {
        m_bStarted = false;
        platform::GetAudioBackend().Shutdown();
    }
}

NiAudioSource* NiMilesAudioSystem::CreateSource(std::uint32_t type) {
    return new NiMilesSource(type);
}

std::uint32_t NiMilesAudioSystem::GetSpeakerType() {
    // A result of 0 can mean either speaker type 0 or that no provider is selected.
    return m_pkCurrentProvider
               ? platform::GetAudioBackend().GetSpeakerType(m_pkCurrentProvider->GetHandle())
               : 0;
}

bool NiMilesAudioSystem::SetSpeakerType(std::uint32_t type) {
    if (!m_pkCurrentProvider || !m_pkCurrentProvider->IsOpen()) {
        return false;
    }
    platform::AudioBackend& backend = platform::GetAudioBackend();
    backend.SetSpeakerType(m_pkCurrentProvider->GetHandle(), type);
    // Success is judged by reading the type back, so a type the back end did not keep counts as
    // refused.
    return backend.GetSpeakerType(m_pkCurrentProvider->GetHandle()) == type;
}

bool NiMilesAudioSystem::SelectBestSpeakerType() {
    // Tries from the highest number down and stops at the first type that sticks. If the back end
    // keeps nothing above 2, then 5, 4 and 3 fail and 2 is chosen. Without an open provider all
    // six fail.
    for (std::uint32_t type : {5u, 4u, 3u, 2u, 1u, 0u}) {
        if (SetSpeakerType(type)) {
            return true;
        }
    }
    return false;
}

bool NiMilesAudioSystem::SetUnitsPerMeter(float units) {
    if (!NiAudioSystem::SetUnitsPerMeter(units)) {
        return false;
    }
    for (const auto& provider : m_kProviders) {
        if (provider->IsOpen()) {
            // The back end takes the inverse, metres per unit: 50 units per metre gives 0.02. The
            // base call has already refused zero, so the division is defined. Closed providers are
            // skipped.
            platform::GetAudioBackend().SetDistanceFactor(provider->GetHandle(), 1.0f / units);
        }
    }
    return true;
}

// The sound device has no room effects: a room type is never taken, and a provider
// answers "none" (-1) when asked for its room type.
bool NiMilesAudioSystem::SetRoomType(std::uint32_t /*type*/) {
    return false;
}

std::uint32_t NiMilesAudioSystem::GetRoomType() {
    return m_pkCurrentProvider ? 0xFFFFFFFFu : 0u;
}

bool NiMilesAudioSystem::ProbeRoomTypeSupport(NiProviderInfo* /*provider*/) {
    return false;
}

NiProviderInfo* NiMilesAudioSystem::GetFirstProvider(std::size_t& cursor) const {
    cursor = 0;
    return GetNextProvider(cursor);
}

NiProviderInfo* NiMilesAudioSystem::GetNextProvider(std::size_t& cursor) const {
    // At the end the cursor stays put, so further calls keep returning null. Returned pointers
    // belong to the list and become invalid at Shutdown.
    if (cursor >= m_kProviders.size()) {
        return nullptr;
    }
    return m_kProviders[cursor++].get();
}

NiProviderInfo* NiMilesAudioSystem::FindProviderContaining(const std::string& text) const {
    // An empty text is found in every name and would pick the first provider, so it is turned
    // away. Otherwise the first match in list order wins, with case significant.
    if (text.empty()) {
        return nullptr;
    }
    for (const auto& provider : m_kProviders) {
        if (provider->GetName().find(text) != std::string::npos) {
            return provider.get();
        }
    }
    return nullptr;
}

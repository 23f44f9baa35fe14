#pragma once
// The one audio system of the process: starts and stops the sound device, keeps the 3D
// providers it offers and the one in use, registers every audio source (in creation
// order, without holding references) and owns the one listener. NiMilesAudioSystem is
// the implementation over the platform's sound back end.

#include "engine/core/NiObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NiAudioListener;
class NiAudioSource;

NiSmartPointer(NiAudioListener);

// One enumerated 3D provider. The handle survives a close, so the record opens again.
class NiProviderInfo {
public:
    NiProviderInfo(std::string name, std::uint32_t handle);
    ~NiProviderInfo();
    NiProviderInfo(const NiProviderInfo&) = delete;
    NiProviderInfo& operator=(const NiProviderInfo&) = delete;

    bool Open();
    bool Close();
    bool IsOpen() const { return m_bOpen; }
    const std::string& GetName() const { return m_kName; }
    std::uint32_t GetHandle() const { return m_uiHandle; }

private:
    std::string m_kName;
    std::uint32_t m_uiHandle = 0;
    bool m_bOpen = false;
};

class NiAudioSystem : public NiObject {
    NiDeclareRTTI;

public:
    enum SourceType : std::uint32_t { TYPE_3D = 0, TYPE_2D = 1 };

    ~NiAudioSystem() override;

    // The process-wide system: null before the audio library starts and after it ends.
    static NiAudioSystem* GetAudioSystem() { return ms_pkAudioSystem; }
    static void SetAudioSystem(NiAudioSystem* system) { ms_pkAudioSystem = system; }
    NiAudioListener* GetListener() const { return m_spListener; }

    virtual bool Startup(const char* redistFolder) = 0;
    virtual void Shutdown();
    virtual NiAudioSource* CreateSource(std::uint32_t type) = 0;
    virtual std::uint32_t GetSpeakerType() = 0;
    virtual bool SetSpeakerType(std::uint32_t type) = 0;
    virtual bool SelectBestSpeakerType() = 0;
    virtual const char* GetLastError() = 0;
    // With the flag: the listener, then every source, at the frame time.
    virtual void Update(float time, bool updateAll);
    virtual void PlayAllSources();
    virtual void StopAllSources();
    virtual void UpdateAllSources(float time);
    // Values <= 0 are refused.
    virtual bool SetUnitsPerMeter(float units);
    virtual float GetUnitsPerMeter() const { return m_fUnitsPerMeter; }
    virtual bool QueryFeature() { return false; }
    virtual bool SetRoomType(std::uint32_t type) = 0;
    virtual std::uint32_t GetRoomType() = 0;
    virtual void AddSource(NiAudioSource* source);
    // Only once the source's reference count has dropped to zero.
    virtual void RemoveSource(NiAudioSource* source);

    // The first other registered source that shares and has the same local name.
    NiAudioSource* FindSourceByLocalName(const NiAudioSource* source) const;
    const std::vector<NiAudioSource*>& GetSources() const { return m_kSources; }

    // The class loaders answer the existing system: a block loads into it, never a
    // second one.
    static NiObject* CreateObject();
    // Units per meter (a value <= 0 keeps the current one) and the reserved byte.
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;

protected:
    NiAudioSystem();
    void UnloadAllSources();
    // The byte the block carries: each class streams its own.
    virtual std::uint8_t& ReservedByte() { return m_ucReserved; }

    std::uint8_t m_ucReserved = 0;
    float m_fUnitsPerMeter = 1.0f;
    NiAudioListenerPtr m_spListener;
    std::vector<NiAudioSource*> m_kSources;

private:
    static NiAudioSystem* ms_pkAudioSystem;
};

class NiMilesAudioSystem : public NiAudioSystem {
    NiDeclareRTTI;

public:
    NiMilesAudioSystem();
    ~NiMilesAudioSystem() override;

    bool Startup(const char* redistFolder) override;
    void Shutdown() override;
    NiAudioSource* CreateSource(std::uint32_t type) override;
    std::uint32_t GetSpeakerType() override;
    bool SetSpeakerType(std::uint32_t type) override;
    bool SelectBestSpeakerType() override;
    const char* GetLastError() override { return m_kLastError.c_str(); }
    bool SetUnitsPerMeter(float units) override;
    bool SetRoomType(std::uint32_t type) override;
    std::uint32_t GetRoomType() override;

    void SetWindowHandle(void* window) { m_pWindow = window; }
    void* GetWindowHandle() const { return m_pWindow; }
    bool ProbeRoomTypeSupport(NiProviderInfo* provider);

    // Walks the providers in enumeration order; null at the end.
    NiProviderInfo* GetFirstProvider(std::size_t& cursor) const;
    NiProviderInfo* GetNextProvider(std::size_t& cursor) const;
    NiProviderInfo* GetCurrentProvider() const { return m_pkCurrentProvider; }
    void SetCurrentProvider(NiProviderInfo* provider) { m_pkCurrentProvider = provider; }
    bool IsStarted() const { return m_bStarted; }
    // The first provider whose name contains the text; null for an empty text or none.
    NiProviderInfo* FindProviderContaining(const std::string& text) const;

protected:
    std::uint8_t& ReservedByte() override { return m_ucMilesReserved; }

private:
    std::uint8_t m_ucMilesReserved = 0;
    void* m_pWindow = nullptr;
    bool m_bStarted = false;
    std::vector<std::unique_ptr<NiProviderInfo>> m_kProviders;
    NiProviderInfo* m_pkCurrentProvider = nullptr;
    std::string m_kLastError;
};

NiSmartPointer(NiAudioSystem);

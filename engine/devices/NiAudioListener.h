#pragma once
// The ear of 3D sound: a scene object whose world position and orientation are sent to
// the sound device once a frame. The audio system owns the one listener.

#include "engine/core/NiAVObject.h"
#include "engine/core/NiPoint3.h"

class NiProviderInfo;

class NiAudioListener : public NiAVObject {
    NiDeclareRTTI;

public:
    ~NiAudioListener() override = default;

    virtual void SetDirection(const NiPoint3& direction) { m_kDirection = direction; }
    const NiPoint3& GetDirection() const { return m_kDirection; }
    virtual void SetUp(const NiPoint3& up) { m_kUp = up; }
    const NiPoint3& GetUp() const { return m_kUp; }
    using NiAVObject::Update;
    // Sends the world position, orientation and velocity to the sound device.
    virtual void Update() = 0;
    virtual NiPoint3 GetPosition() const = 0;
    virtual NiPoint3 GetVelocity() const = 0;
    virtual void Release() = 0;
    const NiPoint3& GetStoredVelocity() const { return m_kVelocity; }
    void SetStoredVelocity(const NiPoint3& velocity) { m_kVelocity = velocity; }

    // The class loaders answer the audio system's one listener, so a loaded block
    // overwrites its transform, direction and up.
    static NiObject* CreateObject();
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;

protected:
    NiAudioListener();

    NiPoint3 m_kDirection{1.0f, 0.0f, 0.0f};
    NiPoint3 m_kUp{0.0f, 1.0f, 0.0f};
    NiPoint3 m_kVelocity{0.0f, 0.0f, 0.0f};
};

class NiMilesListener : public NiAudioListener {
    NiDeclareRTTI;

public:
    NiMilesListener() = default;
    ~NiMilesListener() override;

    // Opens the provider first when it is closed; without it the listener stays silent.
    void Open(NiProviderInfo* provider);
    bool HasHandle() const { return m_bHandle; }
    using NiAudioListener::Update;
    void Update() override;
    NiPoint3 GetPosition() const override;
    NiPoint3 GetVelocity() const override;
    void Release() override;

private:
    bool m_bHandle = false;
    NiPoint3 m_kSentPosition{0.0f, 0.0f, 0.0f};
    NiPoint3 m_kSentVelocity{0.0f, 0.0f, 0.0f};
};

NiSmartPointer(NiAudioListener);

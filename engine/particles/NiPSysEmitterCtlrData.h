#pragma once
// The key sets of an emitter controller in files before 10.1.0.104: birth-rate float
// keys and emitter-active bool keys in one object. The controller's link step hands
// both to interpolators of its own; afterwards this object holds no keys.

#include "engine/animation/NiKeyChannel.h"
#include "engine/core/NiObject.h"

class NiBoolInterpolator;
class NiFloatInterpolator;

class NiPSysEmitterCtlrData : public NiObject {
    NiDeclareRTTI;

public:
    NiPSysEmitterCtlrData() = default;
    static NiObject* CreateObject();

    const NiKeyChannel& GetBirthRateKeys() const { return m_kBirthRate; }
    const NiKeyChannel& GetEmitterActiveKeys() const { return m_kEmitterActive; }
    // Each replaces the channel's keys (the channel takes the array, see NiKeyChannel).
    void ReplaceBirthRateKeys(NiAnimKey* keys, unsigned int count, NiKeyType type);
    void ReplaceEmitterActiveKeys(NiAnimKey* keys, unsigned int count, NiKeyType type);

    // The interpolator takes the keys over; this object keeps none.
    void HandBirthRateKeysTo(NiFloatInterpolator& interpolator);
    void HandEmitterActiveKeysTo(NiBoolInterpolator& interpolator);

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiKeyChannel m_kBirthRate{KC_FLOAT};
    NiKeyChannel m_kEmitterActive{KC_BOOL};
};

NiSmartPointer(NiPSysEmitterCtlrData);

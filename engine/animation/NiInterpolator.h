#pragma once
// Interpolators produce animated values: asked for a time, one writes a value of its
// kind (transform, colour, point, quaternion, float or bool) and answers whether the
// value is valid. Every update of the base answers false: asking an interpolator for a
// kind it does not produce is not an error, only a false result, and callers then leave
// their target unchanged.
//
// NiKeyBasedInterpolator is the base of the interpolators whose values come from key
// arrays, reached by channel.

#include "engine/animation/NiAnimKey.h"
#include "engine/animation/NiQuatTransform.h"
#include "engine/core/NiColor.h"
#include "engine/core/NiObject.h"

#include <vector>

class NiAVObjectPalette;
class NiObjectNET;

class NiInterpolator : public NiObject {
    NiDeclareRTTI;

public:
    // The bool value of an interpolator is held in a byte: 0 false, 1 true, 2 invalid.
    static constexpr unsigned char INVALID_BOOL = 2;

    // The value at `time` for `target` (the object the calling controller animates;
    // ignored by interpolators that do not need it). False when there is no valid value.
    virtual bool UpdateTransform(float time, NiObjectNET* target, NiQuatTransform& value);
    virtual bool UpdateColor(float time, NiObjectNET* target, NiColorA& value);
    virtual bool UpdatePoint3(float time, NiObjectNET* target, NiPoint3& value);
    virtual bool UpdateQuaternion(float time, NiObjectNET* target, NiQuaternion& value);
    virtual bool UpdateFloat(float time, NiObjectNET* target, float& value);
    virtual bool UpdateBool(float time, NiObjectNET* target, bool& value);

    virtual bool IsBoolValueSupported() const { return false; }
    virtual bool IsFloatValueSupported() const { return false; }
    virtual bool IsQuaternionValueSupported() const { return false; }
    virtual bool IsPoint3ValueSupported() const { return false; }
    virtual bool IsColorValueSupported() const { return false; }
    virtual bool IsTransformValueSupported() const { return false; }

    // Replaces key data that holds one constant value by a pose value.
    virtual void Collapse() {}
    // The time span of the keys; (0, 0) in the base.
    virtual void GetActiveTimeRange(float& start, float& end) const;
    // Makes keys exist at start and end.
    virtual void GuaranteeTimeRange(float, float) {}
    // A copy for a sequence playing [start, end]: a clone with its object references
    // prepared; key-based classes then keep only the keys of that range. The caller
    // takes the reference.
    virtual NiPointer<NiInterpolator> GetSequenceInterpolator(float start, float end);
    virtual bool ResolveObjectReferences(NiAVObjectPalette*) { return true; }
    virtual bool PrepareObjectReferences() { return true; }
    virtual bool NeedsConstantUpdate() const { return false; }

    float GetLastTime() const { return m_fLastTime; }

    // The interpolators this one holds and asks for values (a blend's items, a look-at's
    // parts), appended to `held`; the base holds none.
    virtual void AppendHeldInterpolators(std::vector<NiInterpolator*>&) const {}
    // Whether `other` is this interpolator or one it holds, however deep: a link from
    // `other` to this one would close a loop of interpolators that hold each other (which
    // would never be freed, and whose updates would never end).
    bool Reaches(const NiInterpolator* other) const;

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    NiInterpolator() = default;

    // Time of the last update; the first update always computes.
    float m_fLastTime = NI_INVALID_FLOAT;
};

NiSmartPointer(NiInterpolator);

class NiKeyBasedInterpolator : public NiInterpolator {
    NiDeclareRTTI;

public:
    virtual unsigned short GetChannelCount() const = 0;
    virtual unsigned int GetKeyCount(unsigned short channel) const = 0;
    virtual NiKeyType GetKeyType(unsigned short channel) const = 0;
    virtual NiKeyContent GetKeyContent(unsigned short channel) const = 0;
    virtual NiAnimKey* GetKeyArray(unsigned short channel) const = 0;
    virtual unsigned char GetKeyStride(unsigned short channel) const = 0;
    // True when the channel holds a constant pose value and no keys.
    virtual bool IsChannelPosed(unsigned short channel) const = 0;

    // The key `index` of a channel; null past its keys.
    NiAnimKey* GetKeyAt(unsigned int index, unsigned short channel) const;

    // From the earliest first key to the latest last key over the channels that have
    // keys; (0, 0) when none has.
    void GetActiveTimeRange(float& start, float& end) const override;

    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    NiKeyBasedInterpolator() = default;
};

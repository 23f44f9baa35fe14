/*
 * Declares two value holders that plug into extra data, cloning and streaming through the same set
 * of overrides. The colour class stores its value as one NiColorA, while the vector class keeps a
 * raw array and exposes it by pointer as well as by component. The setters change the stored value
 * and do nothing else.
 */
#pragma once
// Extra data holding four floats: a colour with alpha, or a vector with a fourth
// component. Files before 5.0.0.14 store three floats; the fourth then gets its default
// (alpha 1, w 0).

#include "engine/core/NiColor.h"
#include "engine/core/NiExtraData.h"

class NiColorExtraData : public NiExtraData {
    NiDeclareRTTI;

public:
    // Without an argument this is opaque black, which is also what CreateObject starts from before
    // a load.
    explicit NiColorExtraData(const NiColorA& value = NiColorA(0.0f, 0.0f, 0.0f, 1.0f))
        : m_kColor(value) {}
    static NiObject* CreateObject();

    const NiColorA& GetValue() const { return m_kColor; }
    void SetValue(const NiColorA& value) { m_kColor = value; }
    // Keeps the alpha.
    void SetValue(const NiColor& value) {
        m_kColor.r = value.r;
        m_kColor.g = value.g;
        m_kColor.b = value.b;
    }

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiColorA m_kColor;
};

NiSmartPointer(NiColorExtraData);

class NiVectorExtraData : public NiExtraData {
    NiDeclareRTTI;

public:
    NiVectorExtraData() = default;
    NiVectorExtraData(float x, float y, float z, float w = 0.0f) : m_afVector{x, y, z, w} {}
    static NiObject* CreateObject();

    // x, y, z, w.
    const float* GetValue() const { return m_afVector; }
    // Leaving out w resets it to 0, unlike the colour class's three-component setter, which keeps
    // the fourth value.
    void SetValue(float x, float y, float z, float w = 0.0f) {
        m_afVector[0] = x;
        m_afVector[1] = y;
        m_afVector[2] = z;
        m_afVector[3] = w;
    }
    float GetX() const { return m_afVector[0]; }
    float GetY() const { return m_afVector[1]; }
    float GetZ() const { return m_afVector[2]; }
    float GetW() const { return m_afVector[3]; }

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    // The defaulted constructor relies on these initialisers; without them CreateObject would
    // return indeterminate floats.
    float m_afVector[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

NiSmartPointer(NiVectorExtraData);

/*
 * Declares three parallel classes, each a NiExtraData with a single private value that is set by
 * the constructor, SetValue or LoadBinary. CreateObject relies on the constructor's default
 * argument to make an object before its value is known.
 */
#pragma once
// Extra data holding one number or flag: user properties of modelling tools and the
// game's tags on models and windows.

#include "engine/core/NiExtraData.h"

#include <cstdint>

class NiIntegerExtraData : public NiExtraData {
    NiDeclareRTTI;

public:
    // Explicit, so a plain integer does not turn into an extra data object by itself. Without the
    // default of 0, CreateObject would not compile.
    explicit NiIntegerExtraData(std::int32_t value = 0) : m_iValue(value) {}
    static NiObject* CreateObject();

    std::int32_t GetValue() const { return m_iValue; }
    void SetValue(std::int32_t value) { m_iValue = value; }

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    // No initializer here: the constructor is what gives a defined value before LoadBinary runs,
    // or when it fails early.
    std::int32_t m_iValue;
};

NiSmartPointer(NiIntegerExtraData);

class NiFloatExtraData : public NiExtraData {
    NiDeclareRTTI;

public:
    explicit NiFloatExtraData(float value = 0.0f) : m_fValue(value) {}
    static NiObject* CreateObject();

    float GetValue() const { return m_fValue; }
    // Stores the value as given, with no range or NaN check.
    void SetValue(float value) { m_fValue = value; }

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    float m_fValue;
};

NiSmartPointer(NiFloatExtraData);

class NiBooleanExtraData : public NiExtraData {
    NiDeclareRTTI;

public:
    explicit NiBooleanExtraData(bool value = false) : m_bValue(value) {}
    static NiObject* CreateObject();

    bool GetValue() const { return m_bValue; }
    void SetValue(bool value) { m_bValue = value; }

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    bool m_bValue;
};

NiSmartPointer(NiBooleanExtraData);

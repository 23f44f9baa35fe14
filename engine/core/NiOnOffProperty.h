#pragma once
// The common shape of the four properties that are one switch: a flags word whose bit 0
// is the switch (dither, smooth shading, specular, wireframe). The other bits are kept,
// saved and cloned but mean nothing; equality looks at bit 0 only.

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiProperty.h"
#include "engine/core/NiStream.h"

#include <cstdint>

// Derived names its class (kClassName), its switch's debug label (kSwitchLabel), its type
// code (kType) and its default flags (kDefaultFlags).
template <class Derived> class NiOnOffProperty : public NiProperty {
public:
    int GetType() const override { return Derived::kType; }

    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t flags) { m_usFlags = flags; }

    NiObject* MakeClone(NiCloneContext& context) override {
        auto* clone = new Derived;
        CopyFieldsInto(clone, context);
        clone->m_usFlags = m_usFlags;
        return clone;
    }
    bool LoadBinary(NiStream& stream) override {
        return NiProperty::LoadBinary(stream) && LoadFlags(stream, m_usFlags, 0x0001);
    }
    bool SaveBinary(NiStream& stream) override {
        return NiProperty::SaveBinary(stream) && stream.GetOutputStream()->WriteUInt16(m_usFlags);
    }
    bool EqualsObject(const NiObject* other) const override {
        return NiProperty::EqualsObject(other) &&
               GetSwitch() == static_cast<const NiOnOffProperty*>(other)->GetSwitch();
    }
    void GetDebugStrings(NiDebugStringArray& strings) const override {
        NiProperty::GetDebugStrings(strings);
        strings.push_back(NiMakeDebugHeader(Derived::kClassName));
        strings.push_back(NiMakeDebugBool(Derived::kSwitchLabel, GetSwitch()));
    }

protected:
    bool GetSwitch() const { return (m_usFlags & 0x0001) != 0; }
    void SetSwitch(bool on) {
        m_usFlags = static_cast<std::uint16_t>(on ? (m_usFlags | 0x0001) : (m_usFlags & ~0x0001));
    }

    std::uint16_t m_usFlags = Derived::kDefaultFlags;
};

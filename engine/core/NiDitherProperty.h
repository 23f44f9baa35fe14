/*
 * Binds a property class to the shared on/off template: it passes itself as the template argument,
 * supplies names, type and default flags as constants, and forwards its accessors to the
 * template's switch.
 */
#pragma once
// Switches dithering.

#include "engine/core/NiOnOffProperty.h"

class NiDitherProperty : public NiOnOffProperty<NiDitherProperty> {
    NiDeclareRTTI;

public:
    static constexpr const char* kClassName = "NiDitherProperty";
    static constexpr const char* kSwitchLabel = "m_bDither";
    static constexpr int kType = DITHER;
    static constexpr std::uint16_t kDefaultFlags = 0;

    NiDitherProperty() = default;
    static NiObject* CreateObject() { return new NiDitherProperty; }

    bool GetDither() const { return GetSwitch(); }
    void SetDither(bool on) { SetSwitch(on); }
};

NiSmartPointer(NiDitherProperty);

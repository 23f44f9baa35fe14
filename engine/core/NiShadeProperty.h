/*
 * Passes itself to the NiOnOffProperty template along with its constants, and maps the smooth
 * setting straight onto the base's switch, so it holds no state of its own.
 */
#pragma once
// Switches smooth (Gouraud) shading; off draws flat.

#include "engine/core/NiOnOffProperty.h"

class NiShadeProperty : public NiOnOffProperty<NiShadeProperty> {
    NiDeclareRTTI;

public:
    static constexpr const char* kClassName = "NiShadeProperty";
    static constexpr const char* kSwitchLabel = "m_bSmooth";
    static constexpr int kType = SHADE;
    static constexpr std::uint16_t kDefaultFlags = 1;

    NiShadeProperty() = default;
    static NiObject* CreateObject() { return new NiShadeProperty; }

    bool GetSmooth() const { return GetSwitch(); }
    void SetSmooth(bool on) { SetSwitch(on); }
};

NiSmartPointer(NiShadeProperty);

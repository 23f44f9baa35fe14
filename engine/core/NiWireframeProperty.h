/*
 * Passes itself as the template argument of NiOnOffProperty and declares its name, switch label,
 * type and default flags as compile-time constants, while the wireframe accessors simply forward
 * to the switch inherited from that base.
 */
#pragma once
// Switches drawing as lines instead of filled triangles.

#include "engine/core/NiOnOffProperty.h"

class NiWireframeProperty : public NiOnOffProperty<NiWireframeProperty> {
    NiDeclareRTTI;

public:
    static constexpr const char* kClassName = "NiWireframeProperty";
    static constexpr const char* kSwitchLabel = "m_bWireframe";
    static constexpr int kType = WIREFRAME;
    static constexpr std::uint16_t kDefaultFlags = 0;

    NiWireframeProperty() = default;
    static NiObject* CreateObject() { return new NiWireframeProperty; }

    bool GetWireframe() const { return GetSwitch(); }
    void SetWireframe(bool on) { SetSwitch(on); }
};

NiSmartPointer(NiWireframeProperty);

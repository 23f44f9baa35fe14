/*
 * Gives the NiOnOffProperty template, which takes this class as its argument, a class name, switch
 * label, type and default flags, and passes the specular getter and setter on to the template's
 * switch.
 */
#pragma once
// Switches specular highlights.

#include "engine/core/NiOnOffProperty.h"

class NiSpecularProperty : public NiOnOffProperty<NiSpecularProperty> {
    NiDeclareRTTI;

public:
    static constexpr const char* kClassName = "NiSpecularProperty";
    static constexpr const char* kSwitchLabel = "m_bSpec";
    static constexpr int kType = SPECULAR;
    static constexpr std::uint16_t kDefaultFlags = 0;

    NiSpecularProperty() = default;
    static NiObject* CreateObject() { return new NiSpecularProperty; }

    bool GetSpecular() const { return GetSwitch(); }
    void SetSpecular(bool on) { SetSwitch(on); }
};

NiSmartPointer(NiSpecularProperty);

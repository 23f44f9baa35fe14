/*
 * Holds what all input devices share: the description of their controls and the list of actions
 * mapped to them. A description collects distinct controls and counts them by kind, and is marked
 * in use for as long as a device holds it. Actions are added to a list made on demand, and the two
 * report methods walk it to pass each matching button or axis state to the input system.
 */
#include "engine/devices/NiInputDevice.h"

#include "engine/devices/InputButtonState.h"
#include "engine/devices/NiInputSystem.h"

#include <cstring>
#include <new>

NiImplementRootRTTI(NiInputDevice);

namespace {

// A null name equals only another null name, so strcmp is never given a null pointer.
bool SameText(const char* a, const char* b) {
    if (!a || !b) {
        return a == b;
    }
    return std::strcmp(a, b) == 0;
}

} // namespace

NiInputDevice::Description::~Description() {
    for (ControlDesc* control : m_kControls) {
        delete control;
    }
    m_kControls.RemoveAll();
}

// Takes ownership of the control whether it is added or not: a duplicate is deleted here, so the
// caller must not touch the pointer after a false return.
bool NiInputDevice::Description::AddControlDesc(ControlDesc* control) {
    if (!control) {
        return false;
    }
    for (const ControlDesc* listed : m_kControls) {
        if (listed->GetType() == control->GetType() && listed->GetFlags() == control->GetFlags() &&
            SameText(listed->GetName(), control->GetName())) {
            delete control;
            return false;
        }
    }
    m_kControls.AddTail(control);
    switch (control->GetType()) {
    case ControlDesc::AXIS:
        ++m_uiAxisCount;
        break;
    case ControlDesc::POV:
        ++m_uiPOVCount;
        break;
    // Any type other than an axis or a POV counts as a button.
    default:
        ++m_uiButtonCount;
        break;
    }
    return true;
}

NiInputDevice::ControlDesc* NiInputDevice::Description::GetFirstControlDesc() {
    // The position is stored in the description, so only one walk can run at a time; starting
    // another restarts the first.
    m_kControlPos = m_kControls.GetHeadPos();
    return GetNextControlDesc();
}

NiInputDevice::ControlDesc* NiInputDevice::Description::GetNextControlDesc() {
    return m_kControlPos ? m_kControls.GetNext(m_kControlPos) : nullptr;
}

NiInputDevice::NiInputDevice(Description* description) : m_spDescription(description) {
    if (m_spDescription) {
        m_spDescription->SetInUse(true);
    }
}

NiInputDevice::~NiInputDevice() {
    if (m_spDescription) {
        m_spDescription->SetInUse(false);
    }
    delete m_pkActions;
}

InputError NiInputDevice::UpdateActionMap(NiInputSystem*) {
    return NIIERR_OK;
}

void NiInputDevice::ReportButtonActions(NiInputSystem* system, const InputButtonState* buttons,
                                        std::uint32_t count) const {
    if (!system || !m_pkActions) {
        return;
    }
    for (const NiActionPtr& action : *m_pkActions) {
        // Digital actions only. The range check keeps an action mapped to a control this device
        // lacks from reading past the array.
        if (!action->IsAnalog() && action->GetControl() < count) {
            system->ReportButtonChange(action, GetDeviceID(), buttons[action->GetControl()]);
        }
    }
}

void NiInputDevice::ReportAxisActions(NiInputSystem* system, const InputAxisState* axes,
                                      std::uint32_t count) const {
    if (!system || !m_pkActions) {
        return;
    }
    for (const NiActionPtr& action : *m_pkActions) {
        if (action->IsAnalog() && action->GetControl() < count) {
            system->ReportAxisChange(action, GetDeviceID(), axes[action->GetControl()],
                                     m_uiModifiers);
        }
    }
}

std::uint32_t NiInputDevice::GetDeviceID() const {
    if (!m_spDescription) {
        return 0;
    }
    // Sub-index in the upper 16 bits, index in the lower: sub-index 1 with index 2 gives
    // 0x00010002. Zero is also what a device without a description returns.
    return (m_spDescription->GetSubIndex() << 16) | (m_spDescription->GetIndex() & 0xFFFF);
}

bool NiInputDevice::IsControlMapped(const NiAction*) const {
    return false;
}

bool NiInputDevice::HasMappedControl(std::uint32_t control, bool analog) const {
    if (!m_pkActions) {
        return false;
    }
    for (const NiActionPtr& action : *m_pkActions) {
        // Buttons and axes are numbered separately, so control 0 may be mapped once as each; the
        // number alone is not enough.
        if (action->GetControl() == control && action->IsAnalog() == analog) {
            return true;
        }
    }
    return false;
}

InputError NiInputDevice::AddMappedAction(NiAction* action) {
    if (!m_pkActions) {
        // The non-throwing form returns null when memory runs out, which lets the failure be
        // reported as an error code.
        m_pkActions = new (std::nothrow) NiTPointerList<NiActionPtr>;
        if (!m_pkActions) {
            m_eLastError = NIIERR_OUTOFMEMORY;
            return m_eLastError;
        }
    }
    m_pkActions->AddTail(action);
    return NIIERR_OK;
}

void NiInputDevice::RemoveMappedActions() {
    delete m_pkActions;
    // Reset so that the report methods see no mappings, the destructor does not delete the list
    // again and AddMappedAction can start a new one.
    m_pkActions = nullptr;
}

/*
 * Builds the input system and runs the parts of it that do not depend on the input service: the
 * frame update, the list of device descriptions, and the slots that hold open devices. Create
 * configures a NiDI8InputSystem, initialises it and only then enumerates devices. The open calls
 * here merely report NIIERR_NOTIMPLEMENTED, leaving device creation to overrides. Slots and list
 * entries hold references, so clearing one gives up the system's share in the object.
 */
#include "engine/devices/NiInputSystem.h"

#include "engine/devices/NiDI8InputSystem.h"

NiImplementRootRTTI(NiInputSystem);
NiImplementRootRTTI(NiInputSystem::CreateParams);

NiInputSystem* NiInputSystem::Create(CreateParams* params) {
    // The kind is checked at run time because the cast below does no checking of its own.
    if (!params ||
        !params->GetTypeObject()->IsKindOf(NiGetRTTI(NiDI8InputSystem::DI8CreateParams))) {
        return nullptr;
    }
    auto* di8Params = static_cast<NiDI8InputSystem::DI8CreateParams*>(params);
    auto* system = new NiDI8InputSystem;
    // Action names and the owner window are handed over before Initialize runs, so they are
    // already in place for it.
    for (std::uint32_t i = 0; i < NiDI8InputSystem::DEFAULT_ACTION_COUNT; ++i) {
        system->SetGamePadActionName(i, di8Params->GetGamePadActionName(i));
    }
    NiDI8InputSystem::SetOwnerWindow(di8Params->GetOwnerWindow());
    if (system->Initialize(params) != NIIERR_OK) {
        // No reference has been taken yet, so a plain delete is what frees the object.
        delete system;
        return nullptr;
    }
    system->EnumerateDevices();
    return system;
}

NiInputSystem::~NiInputSystem() {
    DestroyActionPool();
}

NiInputDevice* NiInputSystem::OpenDevice(std::uint32_t kind, std::uint32_t a, std::uint32_t b) {
    switch (kind) {
    case NiInputDevice::NIID_KEYBOARD:
        return OpenKeyboard();
    case NiInputDevice::NIID_MOUSE:
        return OpenMouse();
    case NiInputDevice::NIID_GAMEPAD:
        return OpenGamePad(a, b);
    default:
        m_eLastError = NIIERR_INVALIDDEVICE;
        return nullptr;
    }
}

NiInputGamePad* NiInputSystem::OpenGamePad(NiInputDevice::Description* description) {
    // A null description returns early and leaves the last error as it was, unlike the pair
    // overload below.
    if (!description) {
        return nullptr;
    }
    return OpenGamePad(description->GetIndex(), description->GetSubIndex());
}

NiInputGamePad* NiInputSystem::OpenGamePad(std::uint32_t, std::uint32_t) {
    m_eLastError = NIIERR_NOTIMPLEMENTED;
    return nullptr;
}

NiInputMouse* NiInputSystem::OpenMouse() {
    m_eLastError = NIIERR_NOTIMPLEMENTED;
    return nullptr;
}

NiInputKeyboard* NiInputSystem::OpenKeyboard() {
    m_eLastError = NIIERR_NOTIMPLEMENTED;
    return nullptr;
}

InputError NiInputSystem::UpdateAllDevices() {
    m_eLastError = NIIERR_OK;
    bool lost = false;
    if (m_spKeyboard) {
        // The keyboard goes first so that the mouse has the current modifier keys in its word
        // before its own update. A lost keyboard skips the copy, but the other devices are still
        // updated. Only NIIERR_DEVICELOST is passed on; another device error leaves the result at
        // NIIERR_OK.
        if (m_spKeyboard->UpdateDevice() == NIIERR_DEVICELOST) {
            lost = true;
        } else {
            SyncModifiersToMouse();
        }
    }
    if (m_spMouse && m_spMouse->UpdateDevice() == NIIERR_DEVICELOST) {
        lost = true;
    }
    for (const NiInputGamePadPtr& pad : m_aspGamePads) {
        if (pad && pad->UpdateDevice() == NIIERR_DEVICELOST) {
            lost = true;
        }
    }
    if (lost) {
        m_eLastError = NIIERR_DEVICELOST;
    }
    return m_eLastError;
}

void NiInputSystem::SyncModifiersToMouse() {
    if (!m_spKeyboard || !m_spMouse) {
        return;
    }
    const std::uint32_t keyboard = m_spKeyboard->GetModifiers();
    if (keyboard == m_uiSyncedModifiers) {
        return;
    }
    // Only bits that differ from the last copy are touched, so the rest of the mouse's word
    // survives. If the keyboard goes from 0x1 to 0x3, the difference is 0x2, and bit 1 sets bit 9
    // (0x200) in the mouse's word. The nine passes match the nine modifier keys the keyboard
    // tracks.
    const std::uint32_t changed = keyboard ^ m_uiSyncedModifiers;
    std::uint32_t mouse = m_spMouse->GetModifiers();
    for (unsigned int bit = 0; bit < 9; ++bit) {
        if (!(changed & (1u << bit))) {
            continue;
        }
        const std::uint32_t mouseBit = 1u << (bit + InputModifier::MOUSE_KEYBOARD_SHIFT);
        if (keyboard & (1u << bit)) {
            mouse |= mouseBit;
        } else {
            mouse &= ~mouseBit;
        }
    }
    m_spMouse->SetModifiers(mouse);
    m_uiSyncedModifiers = keyboard;
}

InputError NiInputSystem::Initialize(CreateParams* params) {
    if (!params) {
        m_eLastError = NIIERR_INVALIDPARAMS;
        return m_eLastError;
    }
    m_eLastError = NIIERR_OK;
    m_spRenderer = params->GetRenderer();
    m_uiKeyboardFlags = params->GetKeyboardFlags();
    m_uiMouseFlags = params->GetMouseFlags();
    m_uiGamePadCount = params->GetGamePadCount();
    m_iAxisRangeLow = params->GetAxisRangeLow();
    m_iAxisRangeHigh = params->GetAxisRangeHigh();
    m_spActionMap = params->GetActionMap();
    // Without a map the mode stays as it was and no action pool is made.
    if (m_spActionMap) {
        m_eMode = MAPPED;
        CreateActionPool();
    }
    return m_eLastError;
}

InputError NiInputSystem::Shutdown() {
    m_spKeyboard = nullptr;
    m_spMouse = nullptr;
    for (NiInputGamePadPtr& pad : m_aspGamePads) {
        pad = nullptr;
    }
    m_kDeviceDescs.RemoveAll();
    // The saved position pointed into the list just emptied, so it must not outlive it.
    m_kDescPos = nullptr;
    return NIIERR_OK;
}

unsigned int NiInputSystem::AddAvailableDevice(NiInputDevice::Description* description) {
    // A null description adds nothing, and the caller gets the unchanged count.
    if (description) {
        m_kDeviceDescs.AddTail(description);
    }
    return m_kDeviceDescs.GetSize();
}

InputError NiInputSystem::RemoveDevice(std::uint32_t index, std::uint32_t subIndex) {
    for (auto pos = m_kDeviceDescs.GetHeadPos(); pos; pos = m_kDeviceDescs.GetNextPos(pos)) {
        const NiInputDevice::DescriptionPtr& description = m_kDeviceDescs.GetAt(pos);
        if (description->GetIndex() == index && description->GetSubIndex() == subIndex) {
            // An iteration standing on the removed entry moves on to the next one.
            if (m_kDescPos == pos) {
                m_kDescPos = m_kDeviceDescs.GetNextPos(pos);
            }
            m_kDeviceDescs.RemovePos(pos);
            // Returning at once matters: `pos` is no longer valid for the loop's step after the
            // removal.
            return NIIERR_OK;
        }
    }
    return NIIERR_INVALIDPARAMS;
}

NiInputDevice::Description* NiInputSystem::GetFirstDeviceDesc() {
    m_kDescPos = m_kDeviceDescs.GetHeadPos();
    return GetNextDeviceDesc();
}

NiInputDevice::Description* NiInputSystem::GetNextDeviceDesc() {
    // The saved position is the entry to return next, and GetNext moves it on. There is one
    // position per system, so a second iteration started midway restarts the first.
    return m_kDescPos ? m_kDeviceDescs.GetNext(m_kDescPos).Get() : nullptr;
}

NiInputDevice::Description* NiInputSystem::GetDeviceDesc(std::uint32_t index,
                                                         std::uint32_t subIndex) {
    // This search leaves the saved position alone, so it can be used during a GetFirstDeviceDesc
    // iteration.
    for (const NiInputDevice::DescriptionPtr& description : m_kDeviceDescs) {
        if (description->GetIndex() == index && description->GetSubIndex() == subIndex) {
            return description;
        }
    }
    return nullptr;
}

InputError NiInputSystem::CloseDevice(NiInputDevice* device) {
    if (!device) {
        return NIIERR_OK;
    }
    if (m_spKeyboard == device) {
        m_spKeyboard = nullptr;
    } else if (m_spMouse == device) {
        m_spMouse = nullptr;
    } else {
        // A device found in no slot changes nothing and still yields NIIERR_OK.
        for (NiInputGamePadPtr& pad : m_aspGamePads) {
            if (pad == device) {
                pad = nullptr;
                break;
            }
        }
    }
    return NIIERR_OK;
}

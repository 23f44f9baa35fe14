/*
 * Opens and manages keyboard, mouse and game pads on top of a platform input backend. Initialize
 * must succeed first: it opens the backend and stores it in m_pkDirectInput, and the open calls
 * and ConfigureDevices refuse to work while that pointer is null. Keyboard and mouse are created
 * on first request from the first matching device description, then kept and returned again; game
 * pads are only looked up among those already held. Most outcomes are left in m_eLastError, which
 * the methods share.
 */
#include "engine/devices/NiDI8InputSystem.h"

#include "engine/devices/NiInputDI8GamePad.h"
#include "engine/devices/NiInputDI8Keyboard.h"
#include "engine/devices/NiInputDI8Mouse.h"

NiImplementRTTI(NiDI8InputSystem, NiInputSystem);
NiImplementRTTI(NiDI8InputSystem::DI8CreateParams, NiInputSystem::CreateParams);

namespace {

// One window for the whole process, shared by all instances; each successful Initialize replaces
// it.
void* g_pvOwnerWindow = nullptr;

} // namespace

void* NiDI8InputSystem::GetOwnerWindow() {
    return g_pvOwnerWindow;
}

void NiDI8InputSystem::SetOwnerWindow(void* window) {
    g_pvOwnerWindow = window;
}

// Translates each flag on its own, without checking that the combination makes sense: FOREGROUND
// with NONEXCLUSIVE gives those two platform bits, and no flags give 0.
std::uint32_t NiDI8InputSystem::CooperativeLevel(std::uint32_t deviceFlags) {
    std::uint32_t level = 0;
    if (deviceFlags & FOREGROUND) {
        level |= platform::kInputCoopForeground;
    }
    if (deviceFlags & BACKGROUND) {
        level |= platform::kInputCoopBackground;
    }
    if (deviceFlags & EXCLUSIVE) {
        level |= platform::kInputCoopExclusive;
    }
    if (deviceFlags & NONEXCLUSIVE) {
        level |= platform::kInputCoopNonExclusive;
    }
    return level;
}

NiDI8InputSystem::NiDI8InputSystem() = default;

NiDI8InputSystem::~NiDI8InputSystem() {
    // Harmless after an explicit Shutdown as far as the backend goes: its pointer is null by then,
    // so it is not closed twice.
    Shutdown();
}

bool NiDI8InputSystem::SetGamePadActionName(std::uint32_t index, const char* name) {
    if (index >= DEFAULT_ACTION_COUNT) {
        return false;
    }
    m_akActionNames[index].Set(name);
    return true;
}

const char* NiDI8InputSystem::GetGamePadActionName(std::uint32_t index) const {
    if (index >= DEFAULT_ACTION_COUNT) {
        return nullptr;
    }
    // A slot without a name of its own falls back to the default one, so null is the answer for an
    // index out of range, not for an unnamed action.
    const char* name = m_akActionNames[index].Get();
    return name ? name : GetDefaultActionName(index);
}

InputError NiDI8InputSystem::Initialize(CreateParams* params) {
    if (NiInputSystem::Initialize(params) != NIIERR_OK) {
        return m_eLastError;
    }
    // The base class accepts any creation parameters; this system also needs the derived type with
    // both a backend and a window.
    auto* di8Params = NiDynamicCast<DI8CreateParams>(params);
    if (!di8Params || !di8Params->GetInputBackend() || !di8Params->GetOwnerWindow()) {
        m_eLastError = NIIERR_INVALIDPARAMS;
        return m_eLastError;
    }
    platform::InputBackend* backend = di8Params->GetInputBackend();
    if (platform::InputFailed(backend->Open(platform::kInputServiceVersion))) {
        m_eLastError = NIIERR_INPUTCREATEFAILED;
        return m_eLastError;
    }
    // Stored only after Open succeeded, so a failed start leaves the pointer unset and Shutdown
    // does not close a backend that never opened.
    m_pkDirectInput = backend;
    SetOwnerWindow(di8Params->GetOwnerWindow());
    return m_eLastError;
}

InputError NiDI8InputSystem::Shutdown() {
    // The base class shuts down first, while the backend is still open. The backend came from the
    // creation parameters and is closed here but not deleted.
    NiInputSystem::Shutdown();
    if (m_pkDirectInput) {
        m_pkDirectInput->Close();
        m_pkDirectInput = nullptr;
    }
    return NIIERR_OK;
}

NiDI8InputSystem::DI8Description* NiDI8InputSystem::FindFirstDescription(NiInputDevice::Type type) {
    for (const NiInputDevice::DescriptionPtr& description : m_kDeviceDescs) {
        if (description->GetType() == type) {
            // The search ends at the first description of the type: if that one is not a
            // DI8Description the result is null, even if a later one would fit. The pointer is
            // borrowed from m_kDeviceDescs.
            return dynamic_cast<DI8Description*>(description.Get());
        }
    }
    return nullptr;
}

// A game pad that failed to enumerate, or a stale error of an earlier call, does not
// stop the keyboard and the mouse from opening: only this open's own steps count.
bool NiDI8InputSystem::CreateFirstDevice(NiInputDevice::Type type, DI8Description*& description,
                                         std::shared_ptr<platform::InputDevice>& device) {
    // Callers must have checked m_pkDirectInput. On success m_eLastError is left alone, and the
    // caller resets it once its device exists.
    description = FindFirstDescription(type);
    if (!description) {
        m_eLastError = NIIERR_NODESCRIPTION;
        return false;
    }
    // A call that reports success but hands back no device counts as a failure too.
    if (platform::InputFailed(m_pkDirectInput->CreateDevice(description->GetGuid(), device)) ||
        !device) {
        m_eLastError = NIIERR_DEVICECREATEFAILED;
        return false;
    }
    return true;
}

NiInputMouse* NiDI8InputSystem::OpenMouse() {
    if (!m_pkDirectInput) {
        m_eLastError = NIIERR_INVALIDPARAMS;
        return nullptr;
    }
    // An open mouse is returned as it is, with m_eLastError untouched.
    if (m_spMouse) {
        return m_spMouse;
    }
    DI8Description* description = nullptr;
    std::shared_ptr<platform::InputDevice> device;
    if (!CreateFirstDevice(NiInputDevice::NIID_MOUSE, description, device)) {
        return nullptr;
    }
    m_spMouse = new NiInputDI8Mouse(description, std::move(device), m_uiMouseFlags);
    m_spMouse->SetStatus(NiInputDevice::STATUS_READY);
    // The new mouse holds none of the keyboard's bits yet.
    m_uiSyncedModifiers = 0;
    // Cleared before mapping, so an error recorded while mapping is not wiped out. The mouse is
    // returned whether or not the mapping worked.
    m_eLastError = NIIERR_OK;
    if (m_eMode == MAPPED) {
        MapDevice(m_spMouse);
    }
    return m_spMouse;
}

NiInputKeyboard* NiDI8InputSystem::OpenKeyboard() {
    if (!m_pkDirectInput) {
        m_eLastError = NIIERR_INVALIDPARAMS;
        return nullptr;
    }
    if (m_spKeyboard) {
        return m_spKeyboard;
    }
    DI8Description* description = nullptr;
    std::shared_ptr<platform::InputDevice> device;
    if (!CreateFirstDevice(NiInputDevice::NIID_KEYBOARD, description, device)) {
        return nullptr;
    }
    m_spKeyboard = new NiInputDI8Keyboard(description, std::move(device), m_uiKeyboardFlags);
    m_spKeyboard->SetStatus(NiInputDevice::STATUS_READY);
    m_eLastError = NIIERR_OK;
    // In MAPPED mode a device opened late has to be mapped here, as the mouse is in OpenMouse.
    if (m_eMode == MAPPED) {
        MapDevice(m_spKeyboard);
    }
    return m_spKeyboard;
}

// Creates nothing: it searches the pads already held and returns null if none fits, without
// setting an error. The second argument is ignored.
NiInputGamePad* NiDI8InputSystem::OpenGamePad(std::uint32_t index, std::uint32_t) {
    if (!m_pkDirectInput) {
        m_eLastError = NIIERR_INVALIDPARAMS;
        return nullptr;
    }
    for (const NiInputGamePadPtr& pad : m_aspGamePads) {
        if (!pad) {
            continue;
        }
        // An index of MAX_GAMEPADS or more asks for any pad and gets the first one present.
        // Smaller values are compared with the index in the pad's description, not with its slot
        // in the array.
        if (index >= MAX_GAMEPADS) {
            return pad;
        }
        const NiInputDevice::Description* description = pad->GetDescription();
        if (description && description->GetIndex() == index) {
            return pad;
        }
    }
    return nullptr;
}

InputError NiDI8InputSystem::ReacquireDevices() {
    m_eLastError = NIIERR_OK;
    // Collected in a flag so that every device gets its attempt even after one is found lost.
    // Other Acquire errors do not affect the result.
    bool lost = false;
    if (m_spKeyboard && m_spKeyboard->Acquire() == NIIERR_DEVICELOST) {
        lost = true;
    }
    if (m_spMouse && m_spMouse->Acquire() == NIIERR_DEVICELOST) {
        lost = true;
    }
    for (const NiInputGamePadPtr& pad : m_aspGamePads) {
        if (pad && pad->Acquire() == NIIERR_DEVICELOST) {
            lost = true;
        }
    }
    if (lost) {
        m_eLastError = NIIERR_DEVICELOST;
    }
    return m_eLastError;
}

InputError NiDI8InputSystem::CheckEnumerationStatus() {
    if (!m_bEnumerationComplete) {
        m_eLastError = NIIERR_ENUMNOTCOMPLETE;
        return m_eLastError;
    }
    // Completion is reported once: the flag is cleared here, so the next call answers
    // NIIERR_ENUMNOTCOMPLETE until another enumeration sets it.
    m_bEnumerationComplete = false;
    m_eLastError = NIIERR_OK;
    return m_eLastError;
}

// There is no presentation switch here: the platform offers no configuration dialog, so
// the renderer is never taken out of full screen for one.
InputError NiDI8InputSystem::ConfigureDevices() {
    if (!m_pkDirectInput) {
        m_eLastError = NIIERR_INVALIDPARAMS;
        return m_eLastError;
    }
    // If the backend reports failure, the devices keep their current setup and the call still
    // answers NIIERR_OK.
    if (platform::InputFailed(
            m_pkDirectInput->ConfigureDevices(GetOwnerWindow(), m_kActionFormat))) {
        return NIIERR_OK;
    }
    for (const NiInputGamePadPtr& pad : m_aspGamePads) {
        if (auto* di8Pad = NiDynamicCast<NiInputDI8GamePad>(pad.Get())) {
            // The action format may have changed, so each pad gets it again before it is acquired;
            // keyboard and mouse are only reacquired.
            ApplyActionFormat(di8Pad->GetDirectInputDevice());
            di8Pad->Acquire();
        }
    }
    if (m_spKeyboard) {
        m_spKeyboard->Acquire();
    }
    if (m_spMouse) {
        m_spMouse->Acquire();
    }
    // Runs last, once the devices have been acquired again, so that their state is read under the
    // new setup.
    UpdateAllDevices();
    return NIIERR_OK;
}

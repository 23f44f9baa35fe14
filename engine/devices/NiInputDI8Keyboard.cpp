/*
 * Polls the whole keyboard once per update and copies it into the key state of the base class. The
 * constructor builds the scan-to-key table and sets up the device; UpdateDevice then saves the
 * previous state, reads the 256 bytes and passes each mapped scan code to SetKey. A lost device is
 * acquired again for the next update.
 */
#include "engine/devices/NiInputDI8Keyboard.h"

#include "engine/devices/NiDI8InputSystem.h"
#include "platform/KeyCodes.h"

NiImplementRTTI(NiInputDI8Keyboard, NiInputKeyboard);

NiInputDI8Keyboard::NiInputDI8Keyboard(Description* description,
                                       std::shared_ptr<platform::InputDevice> device,
                                       std::uint32_t flags)
    : NiInputKeyboard(description), m_spDevice(std::move(device)) {
    // Filled before the device check, so GetKeyCode works even without a device.
    for (int scan = 0; scan < 256; ++scan) {
        m_aiScanToKey[scan] =
            platform::EngineKeyFromDirectInputScan(static_cast<std::uint8_t>(scan));
    }
    if (!m_spDevice) {
        m_eLastError = NIIERR_INVALIDDEVICE;
        return;
    }
    InputError setup = NIIERR_OK;
    if (platform::InputFailed(m_spDevice->SetDataFormat(platform::InputDataFormat::Keyboard)) ||
        platform::InputFailed(m_spDevice->SetCooperativeLevel(
            NiDI8InputSystem::GetOwnerWindow(), NiDI8InputSystem::CooperativeLevel(flags)))) {
        setup = NIIERR_DEVICESETUPFAILED;
    }
    // A failed set-up does not stop the acquisition, and if both fail NIIERR_DEVICELOST is the
    // error that remains.
    m_eLastError = Acquire() != NIIERR_OK ? NIIERR_DEVICELOST : setup;
}

NiInputDI8Keyboard::~NiInputDI8Keyboard() {
    if (m_spDevice) {
        m_spDevice->Unacquire();
    }
}

InputError NiInputDI8Keyboard::Acquire() {
    m_eLastError = m_spDevice ? InputErrorFromAcquire(m_spDevice->Acquire()) : NIIERR_INVALIDDEVICE;
    return m_eLastError;
}

InputError NiInputDI8Keyboard::Unacquire() {
    if (m_spDevice) {
        m_spDevice->Unacquire();
    }
    return NIIERR_OK;
}

InputError NiInputDI8Keyboard::UpdateDevice() {
    m_eLastError = NIIERR_OK;
    // Comes before every early return, so a key that went down at the last update no longer counts
    // as new, even if this read fails.
    StorePreviousState();
    if (!m_spDevice) {
        m_eLastError = NIIERR_INVALIDDEVICE;
        return m_eLastError;
    }
    const platform::InputResult result = m_spDevice->GetDeviceState(m_aucState, sizeof(m_aucState));
    if (IsInputLostResult(result)) {
        // The bitmaps keep their keys, so nothing reads as newly pressed or released.
        Acquire();
        // Set after Acquire, which writes its own result to m_eLastError and would hide the loss.
        m_eLastError = NIIERR_DEVICELOST;
        return m_eLastError;
    }
    if (platform::InputFailed(result)) {
        m_eLastError = NIIERR_OK;
        return m_eLastError;
    }
    for (int scan = 0; scan < 256; ++scan) {
        const std::int32_t key = m_aiScanToKey[scan];
        if (key != 0) {
            SetKey(static_cast<std::uint32_t>(key), m_aucState[scan] != 0);
        }
    }
    return m_eLastError;
}

// The input system's action-mapped mode: mapping the action map onto the devices, the
// per-frame action update, and the queue and pool of action records.

#include "engine/devices/NiInputSystem.h"

namespace {

// Program-wide, so records of different systems still order correctly.
std::uint32_t g_uiActionSequence = 0;

// The facts MapDevice needs about one type of device: which actions are meant for it, which error
// a failed mapping gives, and the exclusive upper bounds of its control numbers.
struct DeviceKind {
    std::uint32_t semanticBits;
    InputError failure;
    std::uint32_t buttonLimit; // controls 0 .. limit - 1 (keys: 1 .. limit - 1)
    std::uint32_t axisLimit;
};

// Keyboards and mice have fixed limits, while a gamepad's come from the pad itself, so the same
// action can be valid for one pad and not for another. Other device types give false and leave
// `kind` untouched.
bool KindOf(const NiInputDevice* device, DeviceKind& kind) {
    if (IsKindOf(NiGetRTTI(NiInputKeyboard), device)) {
        kind = {NiAction::KEYBOARD, NIIERR_KEYBOARDMAPPINGFAILED, KEY_TOTAL_COUNT, 0};
        return true;
    }
    if (IsKindOf(NiGetRTTI(NiInputMouse), device)) {
        kind = {NiAction::MOUSE, NIIERR_MOUSEMAPPINGFAILED, NiInputMouse::BUTTON_COUNT,
                NiInputMouse::AXIS_COUNT};
        return true;
    }
    if (const auto* pad = NiDynamicCast<const NiInputGamePad>(device)) {
        kind = {NiAction::GAMEPAD, NIIERR_GAMEPADMAPPINGFAILED, pad->GetButtonCount(),
                pad->GetAxisCount()};
        return true;
    }
    return false;
}

// Analog actions are checked against the axis limit, the others against the button limit. A
// keyboard's axis limit is 0, so an analog keyboard action is always rejected.
bool ValidControl(const NiAction* action, const DeviceKind& kind) {
    const std::uint32_t control = action->GetControl();
    if (action->IsAnalog()) {
        return control < kind.axisLimit;
    }
    if (kind.semanticBits == NiAction::KEYBOARD && control == KEY_NOKEY) {
        return false;
    }
    return control < kind.buttonLimit;
}

} // namespace

// A null device counts as success, so MapAllDevices can pass empty slots. A bad action does not
// end the loop: the remaining ones are still mapped. Only one error is returned, and
// `kind.failure` outranks NIIERR_CONTROLMAPPEDTWICE.
InputError NiInputSystem::MapDevice(NiInputDevice* device) {
    if (!device) {
        return NIIERR_OK;
    }
    if (!m_spActionMap) {
        return NIIERR_NOACTIONMAP;
    }
    DeviceKind kind{};
    if (!KindOf(device, kind)) {
        return NIIERR_INVALIDDEVICE;
    }
    InputError result = NIIERR_OK;
    for (const NiActionPtr& action : m_spActionMap->GetActions()) {
        if (action->GetDeviceKind() != kind.semanticBits) {
            continue;
        }
        if (!ValidControl(action, kind)) {
            result = kind.failure;
            continue;
        }
        // The action that took the control first keeps it; this one is flagged and not added.
        if (device->IsControlMapped(action)) {
            action->SetFlags(action->GetFlags() | NiAction::MAPPED_TWICE);
            if (result == NIIERR_OK) {
                result = NIIERR_CONTROLMAPPEDTWICE;
            }
            continue;
        }
        if (device->AddMappedAction(action) != NIIERR_OK) {
            result = kind.failure;
        }
    }
    device->SetLastError(result);
    return result;
}

void NiInputSystem::UnmapAllDevices() {
    if (m_spKeyboard) {
        m_spKeyboard->RemoveMappedActions();
    }
    if (m_spMouse) {
        m_spMouse->RemoveMappedActions();
    }
    for (const NiInputGamePadPtr& pad : m_aspGamePads) {
        if (pad) {
            pad->RemoveMappedActions();
        }
    }
}

InputError NiInputSystem::MapAllDevices() {
    // Without this, a repeated call would meet the controls it mapped earlier and flag their
    // actions as mapped twice.
    UnmapAllDevices();
    bool failed = MapDevice(m_spKeyboard) != NIIERR_OK;
    // MapDevice stands left of the `||` so that it still runs after an earlier failure; the other
    // way round, the remaining devices would be skipped.
    failed = MapDevice(m_spMouse) != NIIERR_OK || failed;
    for (const NiInputGamePadPtr& pad : m_aspGamePads) {
        failed = MapDevice(pad) != NIIERR_OK || failed;
    }
    return failed ? NIIERR_MAPPINGFAILED : NIIERR_OK;
}

// A null map returns the system to immediate mode. Any other map stays installed even when mapping
// fails, so the actions that could be mapped remain usable despite the error.
InputError NiInputSystem::SetActionMap(NiActionMap* map) {
    m_eLastError = NIIERR_OK;
    if (!map) {
        UnmapAllDevices();
        DestroyActionPool();
        m_spActionMap = nullptr;
        m_eMode = IMMEDIATE;
        return m_eLastError;
    }
    m_spActionMap = map;
    m_eMode = MAPPED;
    CreateActionPool();
    m_eLastError = MapAllDevices();
    return m_eLastError;
}

InputError NiInputSystem::UpdateActionMap() {
    m_eLastError = NIIERR_OK;
    // Popped records stay valid only until this call, so callers must be done with them before the
    // next update.
    RecyclePoppedActions();
    if (!m_spActionMap) {
        m_eLastError = NIIERR_NOACTIONMAP;
        return m_eLastError;
    }
    bool lost = false;
    bool failed = false;
    // An unplugged device is not an error. Errors are only noted here, so one failing device does
    // not keep the others from updating; afterwards a lost device outranks other failures.
    const auto note = [&](InputError error) {
        if (error == NIIERR_DEVICELOST) {
            lost = true;
        } else if (error != NIIERR_OK && error != NIIERR_UNPLUGGED) {
            failed = true;
        }
    };
    if (m_spKeyboard) {
        const InputError error = m_spKeyboard->UpdateActionMap(this);
        note(error);
        // The sync has to come between the keyboard's update and the mouse's, so that the mouse
        // works with this frame's modifiers. A lost keyboard has none to pass on.
        if (error != NIIERR_DEVICELOST) {
            SyncModifiersToMouse();
        }
    }
    if (m_spMouse) {
        note(m_spMouse->UpdateActionMap(this));
    }
    for (const NiInputGamePadPtr& pad : m_aspGamePads) {
        if (pad) {
            note(pad->UpdateActionMap(this));
        }
    }
    if (lost) {
        m_eLastError = NIIERR_DEVICELOST;
    } else if (failed) {
        m_eLastError = NIIERR_ACTIONUPDATE;
    }
    return m_eLastError;
}

// Without a pool, as after SetActionMap(nullptr), the report is dropped.
void NiInputSystem::ReportAction(const NiAction* action, std::uint32_t deviceID,
                                 std::int32_t value) {
    if (!m_pkActionPool || !action) {
        return;
    }
    NiActionData* data = m_pkActionPool->Take();
    data->m_uiAppData = action->GetAppData();
    data->m_uiDeviceID = deviceID;
    data->m_iValue = value;
    data->m_pvContext = action->GetContext();
    data->m_uiSequence = ++g_uiActionSequence;
    m_kActionQueue.AddTail(data);
}

// Only a change is reported; a button that stays down adds nothing. Boolean actions give 1 for the
// press and 0 for the release, others the button's own value.
void NiInputSystem::ReportButtonChange(const NiAction* action, std::uint32_t deviceID,
                                       const InputButtonState& button) {
    std::uint32_t modifiers = 0;
    const bool pressed = button.WasPressed(modifiers);
    if (!pressed && !button.WasReleased(modifiers)) {
        return;
    }
    // A release has cleared the button's word; the word of its press still applies.
    if (!action->ModifiersHeld(pressed ? button.m_uiModifiers : button.m_uiPrevModifiers)) {
        return;
    }
    const bool boolean = (action->GetFlags() & NiAction::RETURN_BOOLEAN) != 0;
    ReportAction(action, deviceID, boolean ? (pressed ? 1 : 0) : button.m_ucValue);
}

// Movement is reported while the axis is in range, and once more when it leaves. With a range of
// 100 to 200, 90 to 150 reports 150 (boolean: 1), 150 to 250 reports 250 (boolean: 0), and 250 to
// 300 reports nothing.
void NiInputSystem::ReportAxisChange(const NiAction* action, std::uint32_t deviceID,
                                     const InputAxisState& axis, std::uint32_t modifiers) {
    if (axis.m_iValue == axis.m_iPrevValue || !action->ModifiersHeld(modifiers)) {
        return;
    }
    const bool inNow = action->InRange(axis.m_iValue);
    if (!inNow && !action->InRange(axis.m_iPrevValue)) {
        return;
    }
    const bool boolean = (action->GetFlags() & NiAction::RETURN_BOOLEAN) != 0;
    ReportAction(action, deviceID, boolean ? (inNow ? 1 : 0) : axis.m_iValue);
}

// The pool keeps ownership: the record waits in m_kPoppedActions to be recycled, so the caller
// must not delete it.
NiActionData* NiInputSystem::PopAction() {
    if (m_kActionQueue.IsEmpty()) {
        return nullptr;
    }
    // A walk standing on the head moves on first, as its position would not survive RemoveHead.
    if (m_kActionPos == m_kActionQueue.GetHeadPos()) {
        m_kActionPos = m_kActionQueue.GetNextPos(m_kActionPos);
    }
    NiActionData* data = m_kActionQueue.RemoveHead();
    m_kPoppedActions.push_back(data);
    return data;
}

// Walks the queue without removing anything. The position is a member, so a system supports one
// walk at a time.
NiActionData* NiInputSystem::GetFirstAction() {
    m_kActionPos = m_kActionQueue.GetHeadPos();
    return GetNextAction();
}

NiActionData* NiInputSystem::GetNextAction() {
    return m_kActionPos ? m_kActionQueue.GetNext(m_kActionPos) : nullptr;
}

void NiInputSystem::RecyclePoppedActions() {
    if (m_pkActionPool) {
        for (NiActionData* data : m_kPoppedActions) {
            m_pkActionPool->Return(data);
        }
    }
    m_kPoppedActions.clear();
}

// Takes back queued and popped records alike, so pointers from PopAction, GetFirstAction and
// GetNextAction must not be used afterwards.
InputError NiInputSystem::ReleaseActions() {
    if (m_pkActionPool) {
        for (NiActionData* data : m_kActionQueue) {
            m_pkActionPool->Return(data);
        }
    }
    m_kActionQueue.RemoveAll();
    m_kActionPos = nullptr;
    RecyclePoppedActions();
    return NIIERR_OK;
}

unsigned int NiInputSystem::GetFreeActionCount() const {
    return m_pkActionPool ? m_pkActionPool->GetFreeCount() : 0;
}

void NiInputSystem::CreateActionPool() {
    // An existing pool is kept, because queued and popped records must return to the pool they
    // came from.
    if (!m_pkActionPool) {
        m_pkActionPool = new NiTObjectPool<NiActionData>(8);
    }
}

void NiInputSystem::DestroyActionPool() {
    // The records have to go back while the pool still exists.
    ReleaseActions();
    NiTObjectPool<NiActionData>::Destroy(m_pkActionPool);
}

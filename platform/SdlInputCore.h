#pragma once
// Inside of the SDL input service (platform only): the state shared by the service and
// its devices, fed by an SDL event watch. The watch sees every event as it enters SDL's
// queue, including events pushed with SDL_PushEvent, which SDL's own keyboard and mouse
// state tables ignore; so the service keeps its own key state.
//
// Locking: one mutex guards the shared state and every device's buffers; the watch may
// run on any thread that pushes events. Nothing that may push events is called with the
// mutex held (SDL enters the watch from inside such calls); plain queries such as the
// tick count are fine.

#include "platform/InputBackend.h"

#include <SDL.h>

#include <deque>
#include <mutex>

namespace platform {

class SdlInputDeviceBase;

struct SdlInputCore {
    std::mutex mutex;
    Uint32 focusedWindow = 0;
    std::array<bool, 256> keys{}; // by DirectInput scan code
    int cursorX = 0;
    int cursorY = 0;
    bool cursorKnown = false;
    std::uint32_t sequence = 0;
    std::vector<SdlInputDeviceBase*> devices;

    // The event watch's work; takes the mutex.
    void HandleEvent(const SDL_Event& event);
    void NoteWindowFocus(Uint32 window);
};

// Acquisition, cooperative level and registration with the shared state. A device
// receives events once registered; the most derived class unregisters first thing in its
// destructor, so the watch never reaches a half-destroyed device.
class SdlInputDeviceBase : public InputDevice {
public:
    SdlInputDeviceBase(std::shared_ptr<SdlInputCore> core, InputDeviceInstance instance);
    ~SdlInputDeviceBase() override { Unregister(); }

    void Register();
    void Unregister();

    const InputDeviceInstance& GetInstance() const override { return m_instance; }
    InputResult SetDataFormat(InputDataFormat format) override;
    InputResult SetCooperativeLevel(void* window, std::uint32_t level) override;
    InputResult SetProperty(InputProperty property, std::uint32_t value) override;
    InputResult Acquire() override;
    InputResult Unacquire() override;
    InputResult GetDeviceState(std::uint8_t* state, std::size_t size) override;
    InputResult GetDeviceData(InputDeviceEvent* events, std::uint32_t& count) override;
    InputResult FlushDeviceData() override;
    InputResult Poll() override;
    InputResult BuildActionMap(const InputActionFormat& format) override;
    InputResult SetActionMap(const InputActionFormat& format) override;

    // Called by the core with its mutex held.
    virtual void HandleEventLocked(const SDL_Event& event) = 0;
    void FocusLostLocked(Uint32 window);

protected:
    // With the mutex held: may the device be acquired now (a failure says why not)?
    virtual InputResult CanAcquireLocked() const;
    virtual void AcquiredLocked() {}
    // Failure of a read: lost, not acquired, or kInputOk.
    InputResult ReadFailureLocked() const;
    // Takes events from a device queue; shared by the mouse and the game pads.
    InputResult TakeEventsLocked(std::deque<InputDeviceEvent>& queue, InputDeviceEvent* events,
                                 std::uint32_t& count);
    std::uint32_t NextSequenceLocked() { return ++m_core->sequence; }

    std::shared_ptr<SdlInputCore> m_core;
    InputDeviceInstance m_instance;
    bool m_bHasFormat = false;
    Uint32 m_window = 0;
    std::uint32_t m_level = kInputCoopBackground | kInputCoopNonExclusive;
    bool m_bAcquired = false;
    bool m_bLost = false;
};

class SdlKeyboardDevice final : public SdlInputDeviceBase {
public:
    explicit SdlKeyboardDevice(std::shared_ptr<SdlInputCore> core);
    ~SdlKeyboardDevice() override { Unregister(); }
    InputResult GetDeviceState(std::uint8_t* state, std::size_t size) override;
    InputResult EnumObjects(std::vector<InputObjectInfo>& objects) override;
    void HandleEventLocked(const SDL_Event& event) override;

private:
    void AcquiredLocked() override { m_latched.fill(false); }

    // Keys that went down since the last read: a tap shorter than a frame still reads
    // as down once.
    std::array<bool, 256> m_latched{};
};

class SdlMouseDevice final : public SdlInputDeviceBase {
public:
    explicit SdlMouseDevice(std::shared_ptr<SdlInputCore> core);
    ~SdlMouseDevice() override { Unregister(); }
    InputResult SetProperty(InputProperty property, std::uint32_t value) override;
    InputResult GetDeviceData(InputDeviceEvent* events, std::uint32_t& count) override;
    InputResult FlushDeviceData() override;
    InputResult EnumObjects(std::vector<InputObjectInfo>& objects) override;
    void HandleEventLocked(const SDL_Event& event) override;

private:
    void AcquiredLocked() override;
    void AddAxisLocked(std::uint32_t offset, std::int32_t delta, Uint32 time);
    void AppendLocked(const InputDeviceEvent& event);

    std::deque<InputDeviceEvent> m_queue;
    std::uint32_t m_uiBufferSize = 0;
    bool m_bOverflow = false;
};

// Makes a device and registers it for events.
template <class T, class... Args> std::shared_ptr<T> MakeSdlInputDevice(Args&&... args) {
    auto device = std::make_shared<T>(std::forward<Args>(args)...);
    device->Register();
    return device;
}

} // namespace platform

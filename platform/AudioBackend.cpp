/*
 * Holds the process's single audio back end in a function-local static, created on first request.
 */
#include "platform/AudioBackend.h"

namespace platform {

namespace {
std::unique_ptr<AudioBackend>& AudioBackendSlot() {
    static std::unique_ptr<AudioBackend> slot;
    return slot;
}
} // namespace

AudioBackend& GetAudioBackend() {
    std::unique_ptr<AudioBackend>& slot = AudioBackendSlot();
    if (!slot) {
        slot = CreateOpenAlAudioBackend();
    }
    return *slot;
}

void SetAudioBackend(std::unique_ptr<AudioBackend> backend) {
    std::unique_ptr<AudioBackend>& slot = AudioBackendSlot();
    if (slot) {
        // The old back end is shut down before the assignment destroys it, which invalidates
        // references obtained earlier.
        slot->Shutdown();
    }
    slot = std::move(backend);
}

} // namespace platform

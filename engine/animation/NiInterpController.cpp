/*
 * Keeps the manager-controlled state of a controller as one bit of the flag word inherited from
 * NiTimeController. Loading and the time range reset both go through that bit, so code that reads
 * the flag word sees the same state.
 */
#include "engine/animation/NiInterpController.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiInterpController, NiTimeController);

namespace {

constexpr std::uint32_t kInterpControllerByteFirst = NiStream::GetVersion(10, 1, 0, 104);
constexpr std::uint32_t kInterpControllerByteLast = NiStream::GetVersion(10, 1, 0, 108);

} // namespace

void NiInterpController::SetManagerControlled(bool on) {
    // Only this bit changes: with the mask 0x20, flags 0x000C become 0x002C when on and 0x000C
    // again when off.
    const std::uint16_t flags = GetFlags();
    SetFlags(static_cast<std::uint16_t>(on ? (flags | MANAGER_CONTROLLED_MASK)
                                           : (flags & ~MANAGER_CONTROLLED_MASK)));
}

void NiInterpController::ResetTimeExtrema() {
    if (!GetManagerControlled()) {
        SetBeginKeyTime(0.0f);
        SetEndKeyTime(0.0f);
    }
}

bool NiInterpController::LoadBinary(NiStream& stream) {
    if (!NiTimeController::LoadBinary(stream)) {
        return false;
    }
    const std::uint32_t version = stream.GetFileVersion();
    // Both ends are inclusive. Reading the byte outside this range would shift every later read in
    // the stream.
    if (version >= kInterpControllerByteFirst && version <= kInterpControllerByteLast) {
        bool managerControlled = false;
        if (!stream.ReadBool(managerControlled)) {
            return false;
        }
        SetManagerControlled(managerControlled);
    }
    return true;
}

void NiInterpController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiTimeController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiInterpController"));
    strings.push_back(NiMakeDebugBool("IsManagerControlled", GetManagerControlled()));
}

/*
 * Handles what the kinds of property share: running controllers and finding the flags word, whose
 * place depends on the file version. For old files LoadBinary parks the word in the stream and
 * LoadFlags picks it up, so a kind must load this base first.
 */
#include "engine/core/NiProperty.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiProperty, NiObjectNET);

namespace {
// Files before this version keep the flags in the property base.
constexpr std::uint32_t kOwnFlagsVersion = NiStream::GetVersion(10, 0, 1, 2);
} // namespace

void NiProperty::Update(float time) {
    // The next link is read after Update returns, so a controller must still be alive and linked
    // then.
    for (NiTimeController* controller = GetControllers(); controller;
         controller = controller->GetNext()) {
        controller->Update(time);
    }
}

bool NiProperty::LoadBinary(NiStream& stream) {
    if (!NiObjectNET::LoadBinary(stream)) {
        return false;
    }
    if (HasLegacyFlags(stream)) {
        std::uint16_t flags = 0;
        if (!stream.GetInputStream()->ReadUInt16(flags)) {
            return false;
        }
        stream.SetLastPropertyFlags(flags);
    }
    return true;
}

bool NiProperty::HasLegacyFlags(const NiStream& stream) {
    return stream.GetFileVersion() < kOwnFlagsVersion;
}

bool NiProperty::LoadFlags(NiStream& stream, std::uint16_t& flags, std::uint16_t legacyMask) {
    if (HasLegacyFlags(stream)) {
        // Bits outside the mask are dropped: a word of 0x0013 with mask 0x0001 gives 1.
        flags = static_cast<std::uint16_t>(stream.GetLastPropertyFlags() & legacyMask);
        return true;
    }
    return stream.GetInputStream()->ReadUInt16(flags);
}

std::string NiMakeDebugEnum(const char* label, std::uint32_t value, const char* const* names,
                            std::uint32_t count) {
    if (value >= count) {
        return std::string();
    }
    return std::string(label) + " = " + names[value];
}

/*
 * Turns the shared weighted mean of floats into an on/off blend: a slot counts as 1 or 0, the mean
 * is cut at one half, and the result is kept as a byte beside a validity flag.
 */
#include "engine/animation/NiBlendBoolInterpolator.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiBlendBoolInterpolator, NiBlendInterpolator);

bool NiBlendBoolInterpolator::UpdateBool(float time, NiObjectNET* target, bool& value) {
    // The mean of 1 (true) and 0 (false) over the slots that gave a value.
    float share = 0.0f;
    const BlendOutcome outcome =
        EvaluateValue(time, share, [target](NiInterpolator* interp, float at, float& result) {
            bool flag = false;
            if (!interp->UpdateBool(at, target, flag)) {
                return false;
            }
            result = flag ? 1.0f : 0.0f;
            return true;
        });
    // An untouched blend leaves the caller's value and the stored byte as they were.
    if (outcome == BlendOutcome::Untouched) {
        return false;
    }
    const bool valid = outcome == BlendOutcome::Valid;
    // Shares of 0.3 true and 0.7 false give 0.3, hence false; an invalid blend writes false too.
    value = valid && share >= 0.5f;
    m_bValidValue = valid;
    m_kValue = valid ? (value ? 1 : 0) : INVALID_BOOL;
    return valid;
}

bool NiBlendValueTraits<unsigned char>::Load(NiStream& stream, unsigned char& value) {
    std::uint8_t byte = 0;
    if (!stream.GetInputStream()->ReadUInt8(byte)) {
        return false;
    }
    // Nonzero bytes other than INVALID_BOOL load as 1, so only three values can result.
    value =
        byte == NiInterpolator::INVALID_BOOL ? NiInterpolator::INVALID_BOOL : (byte != 0 ? 1 : 0);
    return true;
}

bool NiBlendValueTraits<unsigned char>::Save(NiStream& stream, unsigned char value) {
    return stream.GetOutputStream()->WriteUInt8(value);
}

std::string NiBlendValueTraits<unsigned char>::DebugString(const char* name, unsigned char value) {
    return NiMakeDebugByte(name, value);
}

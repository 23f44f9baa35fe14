/*
 * Overload resolution on the value's type picks the routine. Floats and 32-bit integers go
 * straight to the stream's own reader or writer, while points, colours and quaternions use their
 * own LoadBinary and SaveBinary. Loads take the input stream and saves the output stream, and the
 * result of that one call is returned unchanged, so a caller can chain several values with &&.
 */
#include "engine/animation/NiAnimValueStream.h"

#include "engine/core/NiColor.h"
#include "engine/core/NiDebugString.h"
#include "engine/core/NiQuaternion.h"
#include "engine/core/NiStream.h"

bool NiLoadAnimValue(NiStream& stream, float& value) {
    return stream.GetInputStream()->ReadFloat(value);
}

bool NiLoadAnimValue(NiStream& stream, NiPoint3& value) {
    return value.LoadBinary(*stream.GetInputStream());
}

bool NiLoadAnimValue(NiStream& stream, NiColorA& value) {
    return value.LoadBinary(*stream.GetInputStream());
}

bool NiLoadAnimValue(NiStream& stream, NiQuaternion& value) {
    return value.LoadBinary(*stream.GetInputStream());
}

bool NiLoadAnimValue(NiStream& stream, unsigned int& value) {
    return stream.GetInputStream()->ReadValue(value);
}

bool NiSaveAnimValue(NiStream& stream, float value) {
    return stream.GetOutputStream()->WriteFloat(value);
}

bool NiSaveAnimValue(NiStream& stream, const NiPoint3& value) {
    return value.SaveBinary(*stream.GetOutputStream());
}

bool NiSaveAnimValue(NiStream& stream, const NiColorA& value) {
    return value.SaveBinary(*stream.GetOutputStream());
}

bool NiSaveAnimValue(NiStream& stream, const NiQuaternion& value) {
    // SaveBinary runs on a copy, so the zeroing of tiny components cannot reach the caller's
    // quaternion: a component of 5e-9 goes out as 0 while `value` still holds 5e-9.
    NiQuaternion snapped = value;
    return snapped.SaveBinary(*stream.GetOutputStream());
}

bool NiSaveAnimValue(NiStream& stream, unsigned int value) {
    return stream.GetOutputStream()->WriteValue(value);
}

std::string NiAnimValueDebugString(const char* name, float value) {
    return NiMakeDebugFloat(name, value);
}

std::string NiAnimValueDebugString(const char* name, const NiPoint3& value) {
    return value.GetDebugString(name);
}

std::string NiAnimValueDebugString(const char* name, const NiColorA& value) {
    return value.GetDebugString(name);
}

std::string NiAnimValueDebugString(const char* name, const NiQuaternion& value) {
    return value.GetDebugString(name);
}

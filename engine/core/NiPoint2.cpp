/*
 * Takes the root, streams and prints the two-float value.
 */
#include "engine/core/NiPoint2.h"

#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiStringFormat.h"

#include <cmath>

float NiPoint2::Length() const {
    return std::sqrt(SqrLength());
}

bool NiPoint2::LoadBinary(NiBinaryStream& stream) {
    float values[2];
    // Both components are assigned whatever the result, so a failed read does not keep the old
    // point.
    const bool ok = stream.ReadValues(values, 2);
    x = values[0];
    y = values[1];
    return ok;
}

bool NiPoint2::SaveBinary(NiBinaryStream& stream) const {
    const float values[2] = {x, y};
    return stream.WriteValues(values, 2);
}

std::string NiPoint2::GetDebugString(const char* name) const {
    return NiFormatString("%s = (%g,%g)", name, x, y);
}

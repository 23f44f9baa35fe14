/*
 * Reads, writes and prints the two colour types, passing file data through a local array so that
 * the components travel as one block in a fixed order.
 */
#include "engine/core/NiColor.h"

#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiStringFormat.h"

bool NiColor::LoadBinary(NiBinaryStream& stream) {
    float values[3];
    // The array is not initialised here, so the zeros left after a short read depend on ReadValues
    // filling them in.
    const bool ok = stream.ReadValues(values, 3);
    r = values[0];
    g = values[1];
    b = values[2];
    return ok;
}

bool NiColor::SaveBinary(NiBinaryStream& stream) const {
    const float values[3] = {r, g, b};
    return stream.WriteValues(values, 3);
}

std::string NiColor::GetDebugString(const char* name) const {
    // Prints three decimals, so 0.25 appears as 0.250.
    return NiFormatString("%s = (%5.3f,%5.3f,%5.3f)", name, r, g, b);
}

bool NiColorA::LoadBinary(NiBinaryStream& stream) {
    float values[4];
    const bool ok = stream.ReadValues(values, 4);
    r = values[0];
    g = values[1];
    b = values[2];
    a = values[3];
    return ok;
}

bool NiColorA::SaveBinary(NiBinaryStream& stream) const {
    const float values[4] = {r, g, b, a};
    return stream.WriteValues(values, 4);
}

std::string NiColorA::GetDebugString(const char* name) const {
    return NiFormatString("%s = (%5.3f,%5.3f,%5.3f,%5.3f)", name, r, g, b, a);
}

/*
 * Adds a NiLODData heading to the debug strings after NiObject's own.
 */
#include "engine/core/NiLODData.h"

NiImplementRTTI(NiLODData, NiObject);

void NiLODData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiLODData"));
}

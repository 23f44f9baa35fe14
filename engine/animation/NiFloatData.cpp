/*
 * Defines the run-time types of the float and colour key data, both directly under NiObject.
 */
#include "engine/animation/NiFloatData.h"

NiImplementRTTI(NiFloatData, NiObject);
NiImplementRTTI(NiColorData, NiObject);

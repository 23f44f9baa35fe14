/*
 * Registers NiRotData's runtime type with NiObject as its parent type.
 */
#include "engine/animation/NiRotData.h"

NiImplementRTTI(NiRotData, NiObject);

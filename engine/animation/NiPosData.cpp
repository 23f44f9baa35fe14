/*
 * Gives the position key data class its runtime type information.
 */
#include "engine/animation/NiPosData.h"

NiImplementRTTI(NiPosData, NiObject);

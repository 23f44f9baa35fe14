/*
 * Sets up the RTTI chain, with the compact class under the plain one.
 */
#include "engine/animation/NiBSplineColorInterpolator.h"

NiImplementRTTI(NiBSplineColorInterpolator, NiBSplineInterpolator);
NiImplementRTTI(NiBSplineCompColorInterpolator, NiBSplineColorInterpolator);

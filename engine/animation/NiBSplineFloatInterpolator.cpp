/*
 * Registers runtime type information for the float B-spline interpolator and its compressed form.
 */
#include "engine/animation/NiBSplineFloatInterpolator.h"

NiImplementRTTI(NiBSplineFloatInterpolator, NiBSplineInterpolator);
NiImplementRTTI(NiBSplineCompFloatInterpolator, NiBSplineFloatInterpolator);

/*
 * Registers runtime type information for the 3-vector B-spline interpolator and its compressed
 * form.
 */
#include "engine/animation/NiBSplinePoint3Interpolator.h"

NiImplementRTTI(NiBSplinePoint3Interpolator, NiBSplineInterpolator);
NiImplementRTTI(NiBSplineCompPoint3Interpolator, NiBSplinePoint3Interpolator);

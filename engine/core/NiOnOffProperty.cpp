/*
 * Defines run-time type data for the four switch properties, naming NiProperty as base and passing
 * over their template.
 */
#include "engine/core/NiDitherProperty.h"
#include "engine/core/NiShadeProperty.h"
#include "engine/core/NiSpecularProperty.h"
#include "engine/core/NiWireframeProperty.h"

NiImplementRTTI(NiDitherProperty, NiProperty);
NiImplementRTTI(NiShadeProperty, NiProperty);
NiImplementRTTI(NiSpecularProperty, NiProperty);
NiImplementRTTI(NiWireframeProperty, NiProperty);

/*
 * Defines the type records that tie the four test classes to their bases.
 */
#include "tests/engine/core/NifTestSupport.h"

NiImplementRTTI(TestController, NiTimeController);
NiImplementRTTI(TestProperty, NiProperty);
NiImplementRTTI(TestCollision, NiCollisionObject);
NiImplementRTTI(TestEffect, NiDynamicEffect);

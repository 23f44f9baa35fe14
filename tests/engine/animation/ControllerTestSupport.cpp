#include "tests/engine/animation/ControllerTestSupport.h"

NiImplementRTTI(TestFloatController, NiFloatInterpController);
NiImplementRTTI(TestPoint3Controller, NiPoint3InterpController);
NiImplementRTTI(TestBoolController, NiBoolInterpController);
NiImplementRTTI(TestExtraDataController, NiExtraDataController);
NiImplementRTTI(TestFloatKeysController, NiFloatController);
NiImplementRTTI(RecordingTransformInterpolator, NiInterpolator);

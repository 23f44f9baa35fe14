#include "engine/core/NiProperty.h"

NiImplementRTTI(NiProperty, NiObjectNET);

void NiProperty::Update(float time) {
    for (NiTimeController* controller = GetControllers(); controller;
         controller = controller->GetNext()) {
        controller->Update(time);
    }
}

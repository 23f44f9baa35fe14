/*
 * Supplies the factory, cloning, debug output and data check of a screen element; the check
 * matters because GetScreenData casts the model data without one of its own.
 */
#include "engine/geometry/NiScreenElements.h"

NiImplementRTTI(NiScreenElements, NiTriShape);

NiObject* NiScreenElements::CreateObject() {
    return new NiScreenElements;
}

bool NiScreenElements::AcceptsModelData(const NiGeometryData* data) const {
    return NiDynamicCast<const NiScreenElementsData>(data) != nullptr;
}

NiObject* NiScreenElements::MakeClone(NiCloneContext& context) {
    auto* clone = new NiScreenElements;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiScreenElements::GetDebugStrings(NiDebugStringArray& strings) const {
    NiTriShape::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiScreenElements"));
}

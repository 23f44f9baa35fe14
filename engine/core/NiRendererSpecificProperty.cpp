/*
 * Supplies the factory, cloning and debug output of a property type that adds no data of its own.
 */
#include "engine/core/NiRendererSpecificProperty.h"

NiImplementRTTI(NiRendererSpecificProperty, NiProperty);

NiObject* NiRendererSpecificProperty::CreateObject() {
    return new NiRendererSpecificProperty;
}

NiObject* NiRendererSpecificProperty::MakeClone(NiCloneContext& context) {
    auto* clone = new NiRendererSpecificProperty;
    // The inherited copy is enough, as this class has no fields to add.
    CopyFieldsInto(clone, context);
    return clone;
}

void NiRendererSpecificProperty::GetDebugStrings(NiDebugStringArray& strings) const {
    NiProperty::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiRendererSpecificProperty"));
}

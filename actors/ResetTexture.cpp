/*
 * Walks a model's scene tree and hands the texture to each visited object through the walk's
 * untyped context pointer.
 */
#include "actors/ResetTexture.h"

#include "engine/core/NiNode.h"
#include "engine/core/NiTexturingProperty.h"

#include <cstring>

int ResetTexture::Visit(NiAVObject* pkObject, void* pvContext) {
    const char* name = pkObject->GetName();
    // The null test keeps a nameless object away from strcmp.
    if (name && std::strcmp(name, "Scene Root") == 0) {
        return SKIP;
    }
    if (auto* texturing = static_cast<NiTexturingProperty*>(
            pkObject->GetProperty(NiProperty::TEXTURING))) {
        texturing->SetBaseTexture(static_cast<NiTexture*>(pvContext));
    }
    return DESCEND;
}

void ResetTexture::Apply(NiNode* start, NiTexture* texture) {
    if (!start) {
        return;
    }
    ResetTexture walk;
    walk.Traverse(start, &NiAVObject::ms_RTTI, texture);
}

void ResetTexture::ApplyBelowFirstChild(NiNode* model, NiTexture* texture) {
    if (model && model->GetArrayCount() > 0) {
        // A first child that is not a node casts to null, which Apply ignores.
        Apply(NiDynamicCast<NiNode>(model->GetAt(0)), texture);
    }
}

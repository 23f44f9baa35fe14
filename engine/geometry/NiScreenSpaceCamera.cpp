/*
 * Implements an orthographic camera that holds lists of screen polygons and screen textures.
 * Cloning copies both lists in depth and FinishClone forwards to their entries, while resolving
 * links after a load leaves both lists empty.
 */
#include "engine/geometry/NiScreenSpaceCamera.h"

NiImplementRTTI(NiScreenSpaceCamera, NiCamera);

NiScreenSpaceCamera::NiScreenSpaceCamera() {
    // The frustum is edited as a local copy, so the change takes effect with SetViewFrustum;
    // Update comes after it.
    NiFrustum frustum = GetViewFrustum();
    frustum.m_bOrtho = true;
    SetViewFrustum(frustum);
    Update(0.0f, false);
}

NiScreenSpaceCamera::~NiScreenSpaceCamera() {
    m_kScreenPolygons.RemoveAll();
    m_kScreenTextures.RemoveAll();
}

NiObject* NiScreenSpaceCamera::CreateObject() {
    return new NiScreenSpaceCamera;
}

NiObject* NiScreenSpaceCamera::MakeClone(NiCloneContext& context) {
    auto* clone = new NiScreenSpaceCamera;
    CopyFieldsInto(clone, context);
    // The size is set first so that entries keep their index: A, null, B becomes a clone of A,
    // null, a clone of B.
    clone->m_kScreenPolygons.SetSize(m_kScreenPolygons.GetSize());
    for (unsigned int i = 0; i < m_kScreenPolygons.GetSize(); ++i) {
        if (NiScreenPolygon* polygon = m_kScreenPolygons.GetAt(i)) {
            clone->m_kScreenPolygons.SetAt(
                i, static_cast<NiScreenPolygon*>(polygon->MakeClone(context)));
        }
    }
    clone->m_kScreenTextures.SetSize(m_kScreenTextures.GetSize());
    for (unsigned int i = 0; i < m_kScreenTextures.GetSize(); ++i) {
        if (NiScreenTexture* texture = m_kScreenTextures.GetAt(i)) {
            clone->m_kScreenTextures.SetAt(
                i, static_cast<NiScreenTexture*>(texture->MakeClone(context)));
        }
    }
    return clone;
}

void NiScreenSpaceCamera::ResolveLinks(NiStream& stream) {
    NiCamera::ResolveLinks(stream);
    // No links are taken for these lists, so whatever they held is dropped.
    m_kScreenPolygons.RemoveAll();
    m_kScreenTextures.RemoveAll();
}

void NiScreenSpaceCamera::FinishClone(NiCloneContext& context) {
    NiCamera::FinishClone(context);
    // List entries can be null, as MakeClone keeps the gaps.
    for (unsigned int i = 0; i < m_kScreenPolygons.GetSize(); ++i) {
        if (NiScreenPolygon* polygon = m_kScreenPolygons.GetAt(i)) {
            polygon->FinishClone(context);
        }
    }
    for (unsigned int i = 0; i < m_kScreenTextures.GetSize(); ++i) {
        if (NiScreenTexture* texture = m_kScreenTextures.GetAt(i)) {
            texture->FinishClone(context);
        }
    }
}

void NiScreenSpaceCamera::GetDebugStrings(NiDebugStringArray& strings) const {
    NiCamera::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiScreenSpaceCamera"));
}

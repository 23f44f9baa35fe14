// Geometry: model data, render states, bounds, culling and drawing.

#include "engine/core/NiGeometry.h"

#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/core/NiTimeController.h"
#include "engine/core/NiVisibleArray.h"

NiImplementRTTI(NiSkinBinding, NiObject);
NiImplementRTTI(NiGeometry, NiAVObject);

NiGeometry::NiGeometry(NiGeometryData* data) : m_spModelData(data) {}

NiGeometry::~NiGeometry() {
    // The factory is told first, while this object still holds its shader and states.
    NiShaderFactory::RemoveShader(this);
    m_spModelData = nullptr;
    m_spShader = nullptr;
    m_spSkinInstance = nullptr;
    m_spEffectState = nullptr;
    m_spPropertyState = nullptr;
}

bool NiGeometry::AcceptsModelData(const NiGeometryData* data) const {
    return data != nullptr;
}

bool NiGeometry::CanDraw(const NiRenderer* renderer) {
    return renderer && renderer->IsRenderTargetGroupActive(true);
}

// The states are set before the controllers run. Each controller's successor is read after its
// DeferredUpdate, so an update must leave its own controller alive and linked.
void NiGeometry::RenderImmediate(NiRenderer* renderer) {
    if (!renderer) {
        return;
    }
    renderer->SetCurrentStates(m_spPropertyState, m_spEffectState);
    for (NiTimeController* controller = GetControllers(); controller;
         controller = controller->GetNext()) {
        controller->DeferredUpdate();
    }
}

void NiGeometry::SetModelData(NiGeometryData* data) {
    // Rejected data returns here, before the collision object or the current data is touched.
    if (!data || !AcceptsModelData(data)) {
        return;
    }
    if (m_spCollisionObject) {
        m_spCollisionObject->RebuildWorldData();
        m_spCollisionObject->UpdateWorldData();
    }
    if (data != m_spModelData) {
        m_spModelData = data;
    }
}

void NiGeometry::CalculateNormals() {
    if (m_spModelData) {
        m_spModelData->CalculateNormals();
    }
}

// Starts from STATIC, and each later test can only move the result to VOLATILE, so the order of
// the tests does not matter.
void NiGeometry::SetDefaultConsistency(bool forceHardwareSkinning) {
    if (!m_spModelData) {
        return;
    }
    std::uint16_t consistency = NiGeometryData::STATIC;
    for (NiTimeController* controller = GetControllers(); controller;
         controller = controller->GetNext()) {
        if (controller->IsVertexController()) {
            consistency = NiGeometryData::VOLATILE;
        }
    }
    if (m_spSkinInstance) {
        const bool partitioned = m_spSkinInstance->HasSkinPartition();
        const NiRenderer* renderer = NiRenderer::GetRenderer();
        // With no renderer this is false, so a partitioned skin without vertex controllers stays
        // STATIC. With a renderer lacking the hardware skinning bit it becomes VOLATILE unless
        // forced.
        const bool software =
            renderer && (renderer->GetFlags() & NiRenderer::CAPS_HARDWARESKINNING) == 0;
        if (!partitioned || (!forceHardwareSkinning && software)) {
            consistency = NiGeometryData::VOLATILE;
        }
    }
    // Replaces only the consistency bits; the change marks in the same word survive.
    m_spModelData->SetConsistency(consistency);
}

void NiGeometry::ApplyTransform(const NiMatrix3& rotation, const NiPoint3& translation,
                                bool onLeft) {
    if (m_spModelData) {
        // The local transform is passed in both cases, but the data reads it only when onLeft is
        // set. The data may be shared, so other geometries that reference it see the baked
        // vertices too.
        m_spModelData->ApplyTransform(rotation, translation, onLeft, m_kLocal.m_kRotate,
                                      m_kLocal.m_kTranslate, m_kLocal.m_fScale);
    }
}

void NiGeometry::SetPartialUpdateFlags(bool& selective, bool transforms, bool& rigid) {
    // The base runs first because a skin must override the selective and rigid results it leaves
    // for the caller.
    NiAVObject::SetPartialUpdateFlags(selective, transforms, rigid);
    if (m_spSkinInstance) {
        // The deformation follows the bones every frame.
        SetFlagBit(SELECTIVE_UPDATE_MASK | SELECTIVE_XFORMS_MASK, true);
        selective = true;
        rigid = false;
    }
}

void NiGeometry::PropagatePropertiesDown(NiPropertyState* state) {
    // The local pointer holds a reference to the pushed state until it has been compared and, if
    // different, stored.
    NiPropertyStatePtr local = PushLocalProperties(state, true);
    if (local != m_spPropertyState) {
        m_spPropertyState = local;
    }
}

void NiGeometry::PropagateEffectsDown(NiDynamicEffectState* state) {
    m_spEffectState = state;
}

// The skin's bound wins when it can be computed; otherwise the model data's bound is used. With
// neither, the world bound keeps its previous value.
void NiGeometry::ComputeWorldBound() {
    NiBound model;
    if (m_spSkinInstance && m_spSkinInstance->ComputeSkinBound(model)) {
        m_kWorldBound.SetTransformed(model, m_kWorld);
    } else if (m_spModelData) {
        m_kWorldBound.SetTransformed(m_spModelData->GetBound(), m_kWorld);
    }
}

// Virtual append takes precedence over the visible set. With neither available the object is not
// recorded.
void NiGeometry::OnVisible(NiCullingProcess& culler) {
    if (culler.GetUseVirtualAppend()) {
        culler.AppendVirtual(*this);
    } else if (NiVisibleArray* visible = culler.GetVisibleSet()) {
        visible->Add(*this);
    }
}

void NiGeometry::ReleaseRendererData(NiRenderer* renderer) {
    // The base class gets the call even for a null renderer; only the steps below need a real one.
    NiAVObject::ReleaseRendererData(renderer);
    if (!renderer) {
        return;
    }
    if (m_spModelData) {
        renderer->PurgeGeometryData(m_spModelData);
    }
    if (m_spSkinInstance) {
        m_spSkinInstance->ReleaseRendererData(renderer);
    }
}

/*
 * Runs a cull-and-draw pass built from three nested steps: the scene call fills the visible array,
 * the render call brackets it with sorting, and the submit call passes it on. The renderer is
 * looked up afresh in each step, and a missing one makes that step do nothing.
 */
#include "engine/core/NiCullAndRender.h"

#include "engine/core/NiAccumulator.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiVisibleArray.h"

void NiSubmitVisibleArray(const NiVisibleArray& visible) {
    NiRenderer* renderer = NiRenderer::GetRenderer();
    if (!renderer) {
        return;
    }
    if (NiAccumulatorPtr accumulator = renderer->GetAccumulator()) {
        accumulator->AddVisibleObjects(visible);
        return;
    }
    for (unsigned int i = 0; i < visible.GetCount(); ++i) {
        visible.GetAt(i).RenderImmediate(renderer);
    }
}

void NiRenderVisibleArray(const NiCamera* camera, const NiVisibleArray& visible) {
    NiRenderer* renderer = NiRenderer::GetRenderer();
    if (!renderer || !camera) {
        return;
    }
    NiAccumulatorPtr accumulator = renderer->GetAccumulator();
    if (!accumulator) {
        NiSubmitVisibleArray(visible);
        return;
    }
    // NiSubmitVisibleArray makes neither this call nor FinishSorting; a direct caller gets no
    // sorting bracket.
    accumulator->BeginSorting(camera);
    NiSubmitVisibleArray(visible);
    accumulator->FinishSorting();
}

unsigned int NiCullAndRenderScene(const NiCamera* camera, NiAVObject* scene,
                                  NiCullingProcess& culler, NiVisibleArray* visible) {
    NiRenderer* renderer = NiRenderer::GetRenderer();
    if (!renderer || !camera || !scene) {
        return 0;
    }
    if (!visible) {
        visible = culler.GetVisibleSet();
        if (!visible) {
            return 0;
        }
    }
    renderer->SetViewCamera(camera);
    // Process does not empty the array itself, so without this the previous pass's objects would
    // be drawn and counted again.
    visible->RemoveAll();
    culler.Process(camera, scene, visible);
    NiRenderVisibleArray(camera, *visible);
    return visible->GetCount();
}

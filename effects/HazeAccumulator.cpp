/*
 * Draws the haze geometry in two steps: AddVisibleObjects queues raw pointers in m_kGeometry, and
 * FinishSorting empties that queue from the front, so pieces are drawn in the order they were
 * added. A drawn piece wears the haze shader for one immediate draw and then gets its previous
 * shader back. The queue holds no references, so the geometry has to stay alive until
 * FinishSorting has run.
 */
#include "effects/HazeAccumulator.h"

#include "effects/CScreenEffect.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiGeometryData.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/core/NiVisibleArray.h"
#include "engine/renderer_dx9/NiD3DShaderFactory.h"
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"

NiImplementRTTI(HazeAccumulator, NiAccumulator);

namespace {

// Whether the renderer has every stream of the geometry's data. Renderers that keep no
// data of their own for geometry draw it as it is.
bool HasCompleteRendererData(NiRenderer* renderer, const NiGeometryData* data) {
    if (!data) {
        return false;
    }
    if (!dynamic_cast<NiDX9Renderer*>(renderer)) {
        return true;
    }
    // The static cast relies on the check above: this point is reached only with the DX9 renderer.
    const auto* buffers = static_cast<const NiDX9GeometryBufferData*>(data->GetRendererData());
    // A buffer with zero streams has to be turned down here, as the loop below would let it pass.
    if (!buffers || buffers->GetStreamCount() == 0) {
        return false;
    }
    for (std::uint32_t i = 0; i < buffers->GetStreamCount(); ++i) {
        if (!buffers->GetStream(i)) {
            return false;
        }
    }
    return true;
}

} // namespace

HazeAccumulator::HazeAccumulator() {
    const float scale = kHazeScale;
    SetGlobalShaderConstant("g_Haze_X_Scale", sizeof(scale), &scale);
    SetGlobalShaderConstant("g_Haze_Y_Scale", sizeof(scale), &scale);
}

HazeAccumulator::~HazeAccumulator() = default;

void HazeAccumulator::AddVisibleObjects(const NiVisibleArray& objects) {
    for (unsigned int i = 0; i < objects.GetCount(); ++i) {
        m_kGeometry.push_back(&objects.GetAt(i));
    }
}

void HazeAccumulator::FinishSorting() {
    NiRenderer* renderer = NiRenderer::GetRenderer();
    if (!renderer) {
        return;
    }
    while (!m_kGeometry.empty()) {
        NiGeometry* geometry = m_kGeometry.front();
        m_kGeometry.pop_front();
        if (geometry->GetSkinInstance() ||
            !HasCompleteRendererData(renderer, geometry->GetModelData()) ||
            !geometry->GetProperty(NiProperty::TEXTURING)) {
            continue;
        }
        NiShader* haze = CScreenEffect::FindShader(kHazeShader);
        // The smart pointer keeps the old shader alive while RemoveShader takes it off the
        // geometry, so it can be applied again after the draw.
        NiShaderPtr previous = geometry->GetShader();
        if (haze) {
            NiShaderFactory::RemoveShader(geometry);
            NiShaderFactory::ApplyShader(geometry, haze);
        }
        geometry->RenderImmediate(renderer);
        if (haze) {
            NiShaderFactory::RemoveShader(geometry);
            if (previous) {
                NiShaderFactory::ApplyShader(geometry, previous);
            }
        }
    }
    NiAccumulator::FinishSorting();
}

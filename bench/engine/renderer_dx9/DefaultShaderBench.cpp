// Geometry drawn by the renderer's default shader on the recording null device (calls
// not logged): 10,000 shapes per frame, the passes rebuilt for each, reported as time per
// geometry. "Base map only" gives one pass of one stage; "base, dark, two clipped
// projected lights and fog" gives four passes (one per light, the dark map joining the
// second, the base map, and the multipass fog).

#include "bench/engine/renderer_dx9/NullRendererBench.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiFogProperty.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTextureEffect.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "engine/renderer_dx9/NiD3DDefaultShader.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "platform/D3D9NullDevice.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using bench_renderer::MakeQuad;
using bench_renderer::NullRenderer;

NiSourceTexturePtr MakeTexture() {
    NiPixelDataPtr image = new NiPixelData(64, 64, NiPixelFormat::RGBA32, 0, 1);
    NiTexture::FormatPrefs prefs;
    return NiSourceTexture::CreateFromPixelData(image, prefs);
}

void DrawShapes(benchmark::State& state, bool rich) {
    constexpr int kShapes = 10000;
    NullRenderer renderer(true);
    NiSourceTexturePtr texture = MakeTexture();
    NiPointer<NiPropertyState> properties = new NiPropertyState;
    NiTexturingPropertyPtr texturing = new NiTexturingProperty;
    texturing->SetBaseMap(new NiTexturingProperty::Map(texture, 0));
    NiPointer<NiDynamicEffectState> effects = new NiDynamicEffectState;
    NiPointer<NiDirectionalLight> light = new NiDirectionalLight;
    effects->AddEffect(light);
    std::vector<NiTextureEffectPtr> projected;
    NiFogPropertyPtr fog = new NiFogProperty;
    if (rich) {
        texturing->SetDarkMap(new NiTexturingProperty::Map(texture, 0));
        for (int i = 0; i < 2; ++i) {
            NiTextureEffectPtr effect = new NiTextureEffect;
            effect->SetTextureType(NiTextureEffect::PROJECTED_LIGHT);
            effect->SetEffectTexture(texture);
            effect->SetClippingPlaneEnable(true);
            effects->AddEffect(effect);
            projected.push_back(effect);
        }
        fog->SetFog(true);
        properties->SetProperty(fog);
    }
    properties->SetProperty(texturing);
    std::vector<NiPointer<NiTriShape>> shapes;
    for (int i = 0; i < kShapes; ++i) {
        shapes.push_back(MakeQuad(float(i)));
    }
    if (!renderer.RenderFrames(state, shapes, properties, effects)) {
        return;
    }
    auto* shader = NiDynamicCast<NiD3DDefaultShader>(renderer.Get()->GetDefaultShader());
    state.counters["passes"] = shader ? double(shader->GetPassCount()) : 0.0;
    state.counters["per_geometry"] =
        benchmark::Counter(double(kShapes) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DefaultShaderBaseMapOnly(benchmark::State& state) {
    DrawShapes(state, false);
}
BENCHMARK(BM_DefaultShaderBaseMapOnly)->Unit(benchmark::kMillisecond);

void BM_DefaultShaderBaseDarkTwoLightsFog(benchmark::State& state) {
    DrawShapes(state, true);
}
BENCHMARK(BM_DefaultShaderBaseDarkTwoLightsFog)->Unit(benchmark::kMillisecond);

} // namespace

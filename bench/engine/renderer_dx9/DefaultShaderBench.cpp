// Geometry drawn by the renderer's default shader on the recording null device (calls
// not logged): 10,000 shapes per frame, the passes rebuilt for each, reported as time per
// geometry. "Base map only" gives one pass of one stage; "base, dark, two clipped
// projected lights and fog" gives four passes (one per light, the dark map joining the
// second, the base map, and the multipass fog).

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

class NullRenderer {
public:
    explicit NullRenderer(bool vertexBlending) {
        NiMainInit();
        NiDX9Renderer::StartupLibrary();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        auto modes = std::make_shared<platform::FakeDisplayModeSource>();
        const D3DDISPLAYMODE mode{1024, 768, 60, D3DFMT_X8R8G8B8};
        modes->AddAdapter(mode, {mode});
        platform::D3D9NullProfile profile = *platform::FindD3D9NullProfile("modern");
        if (!vertexBlending) {
            profile.m_kCaps.MaxVertexBlendMatrices = 0;
        }
        platform::SetDirect3DBackEnd(
            platform::MakeNullDirect3DCreate9(platform::D3D9NullSetup{profile, modes, nullptr}));
        const auto window = reinterpret_cast<HWND>(0x5000);
        m_spRenderer = NiDX9Renderer::Create(0, 0, 0, window, window);
    }
    ~NullRenderer() {
        m_spRenderer = nullptr;
        NiImageConverter::SetImageConverter(nullptr);
        NiDX9Renderer::ShutdownLibrary();
        platform::SetDirect3DBackEnd({});
        NiMainShutdown();
    }
    NiDX9Renderer* Get() const { return m_spRenderer; }
    bool Begin() {
        return m_spRenderer->BeginFrame() && m_spRenderer->BeginUsingRenderTargetGroup(
                                                 m_spRenderer->GetDefaultRenderTargetGroup(), 0);
    }
    void End() {
        m_spRenderer->EndUsingRenderTargetGroup();
        m_spRenderer->EndFrame();
        m_spRenderer->DisplayFrame();
    }

private:
    NiDX9RendererPtr m_spRenderer;
};

NiPointer<NiTriShape> MakeQuad(float x) {
    auto* positions = new NiPoint3[4]{{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}, {x + 1, 1, 0}};
    auto* normals = new NiPoint3[4]{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    auto* uvs = new NiPoint2[4]{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    auto* list = new std::uint16_t[6]{0, 1, 2, 2, 1, 3};
    auto* data = new NiTriShapeData(4, positions, normals, nullptr, uvs, 1, 0, 2, list);
    data->SetConsistency(NiGeometryData::STATIC);
    return new NiTriShape(data);
}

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
    if (!renderer.Begin()) {
        state.SkipWithError("no frame");
        return;
    }
    for (const auto& shape : shapes) {
        renderer.Get()->RenderShape(shape, properties, effects);
    }
    renderer.End();
    for (auto _ : state) {
        renderer.Begin();
        for (const auto& shape : shapes) {
            renderer.Get()->RenderShape(shape, properties, effects);
        }
        renderer.End();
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

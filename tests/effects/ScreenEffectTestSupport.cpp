/*
 * Supplies the shared engine setup, the draw recording and the naming helpers behind the
 * screen-effect tests. SetUp starts the engine libraries, registers the constants, installs the
 * shader factory and then the renderer, and leaves a frame open with the back buffer in use.
 * TearDown undoes this roughly in reverse, with the effect manager going first. Draws reach the
 * renderer's log under the names NameEffect stored, and tests read and empty that log with
 * TakeLog.
 */
#include "tests/effects/ScreenEffectTestSupport.h"

#include "engine/core/NiGeometry.h"
#include "engine/geometry/NiTriBasedGeom.h"

namespace screen_effect_test {

bool RecordingRenderer::DoRenderShape(NiTriShape* shape) {
    Log("draw " + NameOf(shape));
    const NiShader* shader = shape->GetShader();
    // One entry is added for each draw, even without a shader, so the list stays in step with the
    // draw entries.
    m_kDrawShaders.emplace_back(shader && shader->GetName() ? shader->GetName() : "");
    return true;
}

bool NamedShaderFactory::DoApplyShader(NiGeometry* geometry, NiShader* shader) {
    geometry->SetShader(shader);
    return true;
}

bool NamedShaderFactory::RemoveShaderFromGeometry(NiGeometry* geometry) {
    geometry->SetShader(nullptr);
    return true;
}

void ScreenEffectTest::SetUp() {
    NiMainInit();
    NiGeometryInit();
    ScreenEffectMgr::RegisterClassDescs();
    ASSERT_NE(CreateShaderFactory(), nullptr);
    for (const auto& [name, size] : kScreenConstants) {
        // Each constant starts as zeros of its full byte size, so a test can tell a written value
        // from an untouched one.
        const std::vector<std::uint8_t> zero(size, 0);
        ASSERT_TRUE(RegisterGlobalShaderConstant(name.c_str(), 0, size, zero.data()));
    }
    m_spFactory = new NamedShaderFactory;
    NiShaderFactory::SetShaderFactory(m_spFactory);
    for (const std::string& name : kAllScreenShaders) {
        m_spFactory->Add(name);
    }
    m_spRenderer = new RecordingRenderer;
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(
        m_spRenderer->GetDefaultRenderTargetGroup(), 7));
    // Removes the "begin back" entry made just above.
    m_spRenderer->TakeLog();
}

void ScreenEffectTest::TearDown() {
    // Must come while the renderer still exists, because released targets are purged through it.
    ScreenEffectMgr::Destroy();
    EXPECT_EQ(GetWorldConfigList()->GetCount(), 0u) << "configuration objects left registered";
    // gtest runs TearDown even after a fatal failure in SetUp, so the renderer may be null or
    // outside a frame.
    if (m_spRenderer && m_spRenderer->GetFrameState() == NiRenderer::FRAMESTATE_INSIDE_FRAME) {
        if (m_spRenderer->IsRenderTargetGroupActive()) {
            m_spRenderer->EndUsingRenderTargetGroup();
        }
        m_spRenderer->EndFrame();
        m_spRenderer->DisplayFrame();
    }
    m_spRenderer = nullptr;
    NiShaderFactory::SetShaderFactory(nullptr);
    m_spFactory = nullptr;
    DestroyShaderFactory();
    NiGeometryShutdown();
    NiMainShutdown();
}

std::vector<float> ScreenEffectTest::Constant(const char* name) const {
    std::uint32_t size = 0;
    const void* data = nullptr;
    if (!GetGlobalShaderConstant(name, size, data) || !data) {
        return {};
    }
    // The size is in bytes: 8 bytes give two floats.
    std::vector<float> values(size / sizeof(float));
    std::memcpy(values.data(), data, values.size() * sizeof(float));
    return values;
}

void ScreenEffectTest::NameEffect(const CScreenEffect* effect, const std::string& name) {
    if (!effect) {
        return;
    }
    // Names stick to addresses, so name the effect again after its resources are remade.
    m_spRenderer->Name(effect->GetRenderTargetGroup(), name);
    m_spRenderer->Name(effect->GetScreenQuad(), name + " quad");
    if (NiRenderedTexture* target = effect->GetTarget()) {
        m_spRenderer->Name(target, name + " target");
        m_spRenderer->Name(target->GetBuffer(), name + " target");
    }
}

void ScreenEffectTest::NextFrame() {
    if (m_spRenderer->IsRenderTargetGroupActive()) {
        m_spRenderer->EndUsingRenderTargetGroup();
    }
    m_spRenderer->EndFrame();
    m_spRenderer->DisplayFrame();
    m_spRenderer->BeginFrame();
    m_spRenderer->BeginUsingRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup(), 7);
    m_spRenderer->TakeLog();
}

} // namespace screen_effect_test

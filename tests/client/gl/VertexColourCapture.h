#pragma once
// Particle pictures on the OpenGL device: the orthographic renderer of the device tests
// with one unlit pass that shows the vertex colour (particles carry their colours in
// their vertices), read back as a capture shot.

#include "engine/renderer_dx9/NiD3DRenderStateGroup.h"
#include "engine/renderer_dx9/NiD3DShader.h"
#include "tests/client/gl/CaptureRun.h"
#include "tests/engine/renderer_dx9/gl/OrthoRendererFixture.h"

class VertexColourCaptureTest : public OrthoRendererGlTest {
protected:
    void ReleaseScene() override { m_spShader = nullptr; }

    // One unlit pass showing the vertex colour.
    void UseVertexColourShader() {
        m_spShader = new NiD3DShader;
        NiD3DPass* pass = NiD3DPass::CreateFromPool();
        NiD3DTextureStage* stage = NiD3DTextureStage::CreateFromPool();
        NiD3DTextureStageGroup* group = stage->GetTextureStageGroup();
        group->SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG2, false);
        group->SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE, false);
        group->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG2, false);
        group->SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE, false);
        pass->SetStage(0, stage);
        stage->DecRefCount();
        NiD3DRenderStateGroup* states = NiD3DRenderStateGroup::CreateFromPool();
        states->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE, true);
        states->SetRenderState(D3DRS_LIGHTING, 0, true);
        pass->SetRenderStateGroup(states);
        m_spShader->SetPass(0, pass);
        pass->DecRefCount();
        m_spShader->SetUpdateRenderStates(true);
        ASSERT_TRUE(m_spShader->Initialize(m_spRenderer));
        m_spRenderer->SetDefaultShader(m_spShader);
    }

    CaptureShot Shot() { return CaptureShotOf(ReadBackBuffer(), kSize); }

    NiD3DShaderPtr m_spShader;
};

// The default shader slot, the list of shaders told about device loss, and the shared
// set-up of passes and stages.

#include "engine/renderer_dx9/NiD3DShaderInterface.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"

#include <algorithm>

void NiDX9Renderer::SetDefaultShader(NiD3DShaderInterface* shader) {
    m_spDefaultShader = shader;
}

void NiDX9Renderer::RegisterD3DShader(NiD3DShaderInterface* shader) {
    if (shader &&
        std::find(m_kD3DShaders.begin(), m_kD3DShaders.end(), shader) == m_kD3DShaders.end()) {
        // Newest first; a shader already listed is not listed twice (it would be told
        // about a loss twice and left listed after one removal).
        m_kD3DShaders.insert(m_kD3DShaders.begin(), shader);
    }
}

void NiDX9Renderer::UnregisterD3DShader(NiD3DShaderInterface* shader) {
    const auto found = std::find(m_kD3DShaders.begin(), m_kD3DShaders.end(), shader);
    if (found != m_kD3DShaders.end()) {
        m_kD3DShaders.erase(found);
        shader->SetD3DRenderer(nullptr);
    }
}

void NiDX9Renderer::ReleaseShaders() {
    m_kBatch.clear();
    m_spBatchShader = nullptr;
    m_spDefaultShader = nullptr;
    ReleaseD3DShaders();
    NiD3DShaderInterface::SetD3DRendererStatics(nullptr);
}

void NiDX9Renderer::ReleaseD3DShaders() {
    while (!m_kD3DShaders.empty()) {
        NiD3DShaderInterface* shader = m_kD3DShaders.back();
        m_kD3DShaders.pop_back();
        shader->HandleLostDevice();
        shader->SetD3DRenderer(nullptr);
    }
}

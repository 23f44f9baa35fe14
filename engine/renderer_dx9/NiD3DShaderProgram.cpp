#include "engine/renderer_dx9/NiD3DShaderProgram.h"

void NiD3DVertexShader::SetShaderHandle(IDirect3DVertexShader9* shader) {
    if (shader == m_pkShader) {
        return;
    }
    if (shader) {
        shader->AddRef();
    }
    if (m_pkShader) {
        m_pkShader->Release();
    }
    m_pkShader = shader;
}

void NiD3DPixelShader::SetShaderHandle(IDirect3DPixelShader9* shader) {
    if (shader == m_pkShader) {
        return;
    }
    if (shader) {
        shader->AddRef();
    }
    if (m_pkShader) {
        m_pkShader->Release();
    }
    m_pkShader = shader;
}

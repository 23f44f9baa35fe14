#include "engine/renderer_dx9/NiD3DShaderProgram.h"

#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
#include "platform/D3D9RefCounted.h"

NiD3DVertexShader::~NiD3DVertexShader() {
    NiD3DShaderProgramFactory::UnregisterVertexShader(this);
    SetShaderHandle(nullptr);
}

void NiD3DVertexShader::RecreateRendererData() {
    NiD3DShaderProgramFactory::RecreateVertexShader(this);
}

NiD3DPixelShader::~NiD3DPixelShader() {
    NiD3DShaderProgramFactory::UnregisterPixelShader(this);
    SetShaderHandle(nullptr);
}

void NiD3DPixelShader::RecreateRendererData() {
    NiD3DShaderProgramFactory::RecreatePixelShader(this);
}

void NiD3DVertexShader::SetShaderHandle(IDirect3DVertexShader9* shader) {
    platform::d3d9::Hold(m_pkShader, shader);
}

void NiD3DPixelShader::SetShaderHandle(IDirect3DPixelShader9* shader) {
    platform::d3d9::Hold(m_pkShader, shader);
}

#pragma once
// The Direct3D 9 render-state manager: the base's caches plus vertex shaders, the
// flexible vertex format or vertex declaration in force, software vertex processing on
// mixed-mode devices, and the device's capabilities.

#include "engine/renderer_dx9/NiD3DRenderState.h"

class NiDX9RenderState : public NiD3DRenderState {
public:
    // A new manager over the renderer's device, the caps and whether the device has a
    // depth buffer; its constant manager is made with it. The caller keeps it in a
    // NiDX9RenderStatePtr.
    static NiDX9RenderState* Create(NiDX9Renderer* renderer, const D3DCAPS9& caps,
                                    bool depthBuffer);
    ~NiDX9RenderState() override;

    void ResetAllStates() override;
    // Flag bits from the caps (table fog, border addressing) and the vertex-processing flag.
    void ReadDeviceCaps();
    const D3DCAPS9& GetDeviceCaps() const { return m_kD3DCaps9; }

    void ResetProgramBindings() override;
    // Saves the FVF and the declaration (the shaders save through their own sets).
    void SaveProgramBindings() override;
    void RestoreProgramBindings() override;

    void SetVertexShader(IDirect3DVertexShader9* shader, bool save = false) override;
    IDirect3DVertexShader9* GetVertexShader() const override { return m_kVertexShader.m_kCurrent; }
    void RevertVertexShader() override;
    void UnbindVertexShader(IDirect3DVertexShader9* shader) override;

    // A zero FVF is ignored. Coming from a declaration the FVF always reaches the device.
    void SetFVF(std::uint32_t fvf, bool save = false);
    // 0 while a declaration is in force.
    std::uint32_t GetFVF() const { return m_bDeclaration ? 0 : m_uiFVF; }
    void RevertFVF();
    // A current FVF being dropped leaves D3DFVF_XYZ in force.
    void UnbindFVF(std::uint32_t fvf);
    void SetDeclaration(IDirect3DVertexDeclaration9* declaration, bool save = false);
    // Null while an FVF is in force.
    IDirect3DVertexDeclaration9* GetDeclaration() const {
        return m_bDeclaration ? m_kDeclaration.m_kCurrent : nullptr;
    }
    void RevertDeclaration();
    void UnbindDeclaration(IDirect3DVertexDeclaration9* declaration);

    // Acts only on a mixed-mode device and when the flag changes.
    void SetSoftwareVertexProcessing(bool software) override;
    bool GetSoftwareVertexProcessing() const override { return m_bSoftwareVP; }

protected:
    NiDX9RenderState(NiDX9Renderer* renderer, IDirect3DDevice9* device)
        : NiD3DRenderState(renderer, device) {}

    bool m_bDeclaration = false;
    std::uint32_t m_uiFVF = 0;
    std::uint32_t m_uiSavedFVF = 0;
    bool m_bFVFSaved = false;
    NiD3DSavedBinding<IDirect3DVertexDeclaration9*> m_kDeclaration;
    bool m_bSoftwareVP = false;
    D3DCAPS9 m_kD3DCaps9{};
};

NiSmartPointer(NiDX9RenderState);

/*
 * Dry-runs a technique to record the render states its passes set, then judges from that record
 * alone whether the passes can be drawn in another order. Probe installs a local object as the
 * effect's state manager and points m_pkPass at one pass's list around each BeginPass, so
 * SetRenderState appends to the right list. PassesOrderFree needs only the finished lists, no
 * effect and no device.
 */
#include "engine/shaders/NiD3DXEffectPassProbe.h"

#include "platform/D3D9States.h"

HRESULT NiD3DXEffectPassProbe::QueryInterface(const GUID& iid, void** out) {
    if (!out) {
        return D3DERR_INVALIDCALL;
    }
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_ID3DXEffectStateManager)) {
        *out = this;
        return D3D_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT NiD3DXEffectPassProbe::SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value) {
    // m_pkPass is set only while BeginPass runs, so states sent at any other moment are accepted
    // and dropped.
    if (m_pkPass) {
        m_pkPass->push_back({state, value});
    }
    return D3D_OK;
}

bool NiD3DXEffectPassProbe::Probe(ID3DXEffect* effect, D3DXHANDLE technique,
                                  std::vector<std::vector<SetState>>& passes) {
    passes.clear();
    if (!effect || !technique) {
        return false;
    }
    D3DXTECHNIQUE_DESC desc{};
    if (Failed(effect->GetTechniqueDesc(technique, &desc))) {
        return false;
    }
    // The manager fetched here comes with a reference, which is given back once it has been
    // reinstalled below.
    ID3DXEffectStateManager* own = nullptr;
    effect->GetStateManager(&own);
    // The probe lives on the stack and its AddRef and Release count nothing, so it has to be
    // replaced as manager before this function returns.
    NiD3DXEffectPassProbe probe;
    effect->SetStateManager(&probe);
    bool ok = Succeeded(effect->SetTechnique(technique));
    std::uint32_t count = 0;
    ok = ok && Succeeded(effect->Begin(&count, D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE |
                                                   D3DXFX_DONOTSAVESAMPLERSTATE));
    if (ok) {
        passes.resize(count);
        for (std::uint32_t p = 0; p < count && ok; ++p) {
            probe.m_pkPass = &passes[p];
            ok = Succeeded(effect->BeginPass(p));
            probe.m_pkPass = nullptr;
            if (ok) {
                effect->EndPass();
            }
        }
        effect->End();
    }
    effect->SetStateManager(own);
    if (own) {
        own->Release();
    }
    // A failure halfway leaves lists for only some passes, so they are all discarded.
    if (!ok) {
        passes.clear();
    }
    return ok;
}

namespace {

// The last value a pass gives a state; false when it leaves the state alone.
bool ProbedValue(const std::vector<NiD3DXEffectPassProbe::SetState>& pass, D3DRENDERSTATETYPE state,
                 std::uint32_t& value) {
    // The scan runs to the end because a pass may set a state twice: 1 and then 0 yields 0.
    bool found = false;
    for (const NiD3DXEffectPassProbe::SetState& set : pass) {
        if (set.m_eState == state) {
            value = set.m_uiValue;
            found = true;
        }
    }
    return found;
}

} // namespace

bool NiD3DXEffectPassProbe::PassesOrderFree(const std::vector<std::vector<SetState>>& passes) {
    if (passes.empty()) {
        return false;
    }
    for (size_t p = 0; p < passes.size(); ++p) {
        const std::vector<SetState>& pass = passes[p];
        std::uint32_t value = 0;
        // Leaving either depth state unset fails as well, since nothing here tells what value it
        // would have.
        if (!ProbedValue(pass, D3DRS_ZENABLE, value) || value == 0 ||
            !ProbedValue(pass, D3DRS_ZWRITEENABLE, value) || value == 0) {
            return false;
        }
        if (ProbedValue(pass, D3DRS_ZFUNC, value) && value != D3DCMP_LESS &&
            value != D3DCMP_LESSEQUAL) {
            return false;
        }
        if ((ProbedValue(pass, D3DRS_ALPHABLENDENABLE, value) && value != 0) ||
            (ProbedValue(pass, D3DRS_STENCILENABLE, value) && value != 0)) {
            return false;
        }
        // Drawn after another geometry's same pass instead of after its own earlier
        // pass, a pass would no longer inherit what the earlier pass set.
        for (size_t q = 0; q < p; ++q) {
            // If pass 0 sets the cull mode and pass 1 does not, the result is false. If pass 0
            // only turns blending off, pass 1 may leave it out.
            for (const SetState& earlier : passes[q]) {
                if (ProbedValue(pass, earlier.m_eState, value)) {
                    continue;
                }
                const bool offAsTheRunIs = (earlier.m_eState == D3DRS_ALPHABLENDENABLE ||
                                            earlier.m_eState == D3DRS_STENCILENABLE) &&
                                           earlier.m_uiValue == 0;
                if (!offAsTheRunIs) {
                    return false;
                }
            }
        }
    }
    return true;
}

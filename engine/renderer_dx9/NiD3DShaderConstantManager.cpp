/*
 * Keeps a memory copy of six kinds of shader constant register and sends changes to the device in
 * batches. Create picks a capacity for each kind from the device caps and allocates the copies.
 * The typed setters all funnel into Write, which checks bounds, stores the values and widens that
 * kind's dirty range. CommitShaderConstants then uploads the dirty ranges and empties them, so it
 * has to run after the writes and before the draw that needs them.
 */
#include "engine/renderer_dx9/NiD3DShaderConstantManager.h"

#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"

#include <algorithm>
#include <cstring>

// The device is reference counted here, but the renderer is kept as a plain pointer and must
// outlive the manager's commits.
NiD3DShaderConstantManager::NiD3DShaderConstantManager(NiDX9Renderer* renderer,
                                                       IDirect3DDevice9* device)
    : m_pkD3DDevice(device), m_pkRenderer(renderer) {
    // A null device is accepted: writes still reach the memory copies, and a commit uploads
    // nothing.
    if (m_pkD3DDevice) {
        m_pkD3DDevice->AddRef();
    }
    // The word size must be set before Allocate, which multiplies by it. The comparison relies on
    // both boolean kinds coming last in the enum.
    for (std::uint32_t kind = 0; kind < KIND_COUNT; ++kind) {
        m_akFiles[kind].m_uiWords = kind >= VERTEX_BOOL ? 1 : 4;
    }
}

NiD3DShaderConstantManager::~NiD3DShaderConstantManager() {
    if (m_pkD3DDevice) {
        m_pkD3DDevice->Release();
    }
}

// Discards earlier contents, so pointers from GetCurrent or GetSaved become invalid. The capacity
// is stored before ResetRange because an empty range is marked by first = capacity and end = 0. A
// float file of 32 registers takes 128 words.
void NiD3DShaderConstantManager::Allocate(Kind kind, std::uint32_t capacity) {
    RegisterFile& file = m_akFiles[kind];
    file.m_uiCapacity = capacity;
    const std::size_t words = static_cast<std::size_t>(capacity) * file.m_uiWords;
    file.m_kCurrent.assign(words, 0);
    file.m_kSaved.assign(words, 0);
    file.ResetRange();
}

// Register 5 starts at word 20 in a float file but at word 5 in a boolean one.
const std::uint32_t* NiD3DShaderConstantManager::GetCurrent(Kind kind, std::uint32_t reg) const {
    const RegisterFile& file = m_akFiles[kind];
    return reg < file.m_uiCapacity ? file.m_kCurrent.data() + reg * file.m_uiWords : nullptr;
}

// Holds zeros until a write with save set has covered the register.
const std::uint32_t* NiD3DShaderConstantManager::GetSaved(Kind kind, std::uint32_t reg) const {
    const RegisterFile& file = m_akFiles[kind];
    return reg < file.m_uiCapacity ? file.m_kSaved.data() + reg * file.m_uiWords : nullptr;
}

bool NiD3DShaderConstantManager::Write(Kind kind, std::uint32_t first, const void* data,
                                       std::uint32_t count, bool save) {
    RegisterFile& file = m_akFiles[kind];
    // Computed in 64 bits: a huge first register must not wrap back into range.
    const std::uint64_t end = static_cast<std::uint64_t>(first) + count;
    // With capacity 32, first 30 and count 3 give end 33 and fail before anything changes. A count
    // of zero passes even with null data, provided first is not beyond the capacity.
    if (end > file.m_uiCapacity || (!data && count != 0)) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    const std::size_t offset = static_cast<std::size_t>(first) * file.m_uiWords;
    const std::size_t words = static_cast<std::size_t>(count) * file.m_uiWords;
    // Must come before the copy below, which overwrites the old values. Only one level is kept: a
    // second saving write to the same registers replaces what the first one saved.
    if (save) {
        std::copy_n(file.m_kCurrent.begin() + static_cast<std::ptrdiff_t>(offset), words,
                    file.m_kSaved.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    // Copies raw bits, so floats and integers share the same word storage without conversion.
    std::memcpy(file.m_kCurrent.data() + offset, data, words * sizeof(std::uint32_t));
    // One range covers all writes, gaps included. Writing registers 2 to 3 and then 10 gives [2,
    // 11), so registers 4 to 9 are sent again with their stored values.
    file.m_uiFirst = std::min(file.m_uiFirst, first);
    file.m_uiEnd = std::max(file.m_uiEnd, static_cast<std::uint32_t>(end));
    return true;
}

bool NiD3DShaderConstantManager::SetVertexShaderConstantF(std::uint32_t first, const float* data,
                                                          std::uint32_t count, bool save) {
    return Write(VERTEX_FLOAT, first, data, count, save);
}

bool NiD3DShaderConstantManager::SetPixelShaderConstantF(std::uint32_t first, const float* data,
                                                         std::uint32_t count, bool save) {
    return Write(PIXEL_FLOAT, first, data, count, save);
}

bool NiD3DShaderConstantManager::SetVertexShaderConstantI(std::uint32_t first,
                                                          const std::int32_t* data,
                                                          std::uint32_t count, bool save) {
    return Write(VERTEX_INT, first, data, count, save);
}

bool NiD3DShaderConstantManager::SetPixelShaderConstantI(std::uint32_t first,
                                                         const std::int32_t* data,
                                                         std::uint32_t count, bool save) {
    return Write(PIXEL_INT, first, data, count, save);
}

// Each boolean register takes one full 32-bit value from data, not a byte or a bit.
bool NiD3DShaderConstantManager::SetVertexShaderConstantB(std::uint32_t first,
                                                          const std::int32_t* data,
                                                          std::uint32_t count, bool save) {
    return Write(VERTEX_BOOL, first, data, count, save);
}

bool NiD3DShaderConstantManager::SetPixelShaderConstantB(std::uint32_t first,
                                                         const std::int32_t* data,
                                                         std::uint32_t count, bool save) {
    return Write(PIXEL_BOOL, first, data, count, save);
}

// --- the Direct3D 9 manager ---------------------------------------------------------------------

NiDX9ShaderConstantManager* NiDX9ShaderConstantManager::Create(NiDX9Renderer* renderer,
                                                               const D3DCAPS9& caps) {
    // A null renderer gives a manager without a device. The object is returned raw, for the caller
    // to hold.
    auto* manager =
        new NiDX9ShaderConstantManager(renderer, renderer ? renderer->GetD3DDevice() : nullptr);
    std::uint32_t vertexFloat = caps.MaxVertexShaderConst;
    // The flag set here ties vertex float uploads to software vertex processing;
    // CommitShaderConstants tests it.
    if (vertexFloat == 0 && renderer && renderer->GetSWVertexCapable()) {
        vertexFloat = 8192;
        manager->m_bSoftwareConstants = true;
    }
    std::uint32_t vertexInt = 0;
    std::uint32_t vertexBool = 0;
    // The major version sits in bits 8 to 15: 0xFFFE0300 shifted right by 8 and masked gives 3.
    // Other majors keep zero integer and boolean registers, so non-empty writes to those kinds
    // return false.
    switch ((caps.VertexShaderVersion >> 8) & 0xFF) {
    case 2:
        vertexInt = 16;
        vertexBool = caps.VS20Caps.DynamicFlowControlDepth != 0 ? 16 : 0;
        break;
    case 3:
        vertexInt = 16;
        vertexBool = 16;
        break;
    default:
        break;
    }
    std::uint32_t pixelFloat = 0;
    std::uint32_t pixelInt = 0;
    std::uint32_t pixelBool = 0;
    // D3DCAPS9 reports no pixel constant count, so the float capacity follows from the major
    // version alone.
    switch ((caps.PixelShaderVersion >> 8) & 0xFF) {
    case 1:
        pixelFloat = 8;
        break;
    case 2:
        pixelFloat = 32;
        pixelInt = 16;
        pixelBool = caps.PS20Caps.DynamicFlowControlDepth != 0 ? 16 : 0;
        break;
    case 3:
        pixelFloat = 224;
        pixelInt = 16;
        pixelBool = 16;
        break;
    default:
        break;
    }
    manager->Allocate(VERTEX_FLOAT, vertexFloat);
    manager->Allocate(PIXEL_FLOAT, pixelFloat);
    manager->Allocate(VERTEX_INT, vertexInt);
    manager->Allocate(PIXEL_INT, pixelInt);
    manager->Allocate(VERTEX_BOOL, vertexBool);
    manager->Allocate(PIXEL_BOOL, pixelBool);
    return manager;
}

void NiDX9ShaderConstantManager::CommitShaderConstants() {
    RegisterFile& vertexFloat = m_akFiles[VERTEX_FLOAT];
    if (m_bSoftwareConstants) {
        const NiDX9RenderState* state = m_pkRenderer ? m_pkRenderer->GetRenderState() : nullptr;
        // Emptying the range only cancels the upload. The values stay in the memory copy but are
        // not sent later unless written again.
        if (!state || !state->GetSoftwareVertexProcessing()) {
            vertexFloat.ResetRange();
        }
    }
    IDirect3DDevice9* device = m_pkD3DDevice;
    auto floats = [](RegisterFile& file) {
        return reinterpret_cast<const float*>(file.m_kCurrent.data() + file.m_uiFirst * 4);
    };
    // Serves integer and boolean files alike, hence the per-file word size; Win32 BOOL is a 32-bit
    // int, so the same pointer type fits both calls.
    auto ints = [](RegisterFile& file) {
        return reinterpret_cast<const std::int32_t*>(file.m_kCurrent.data() +
                                                     file.m_uiFirst * file.m_uiWords);
    };
    if (device) {
        RegisterFile& pf = m_akFiles[PIXEL_FLOAT];
        RegisterFile& vb = m_akFiles[VERTEX_BOOL];
        RegisterFile& pb = m_akFiles[PIXEL_BOOL];
        RegisterFile& vi = m_akFiles[VERTEX_INT];
        RegisterFile& pi = m_akFiles[PIXEL_INT];
        // Counts are in registers, not floats: range [2, 11) sends 9 registers starting at word 8.
        if (vertexFloat.IsDirty()) {
            device->SetVertexShaderConstantF(vertexFloat.m_uiFirst, floats(vertexFloat),
                                             vertexFloat.m_uiEnd - vertexFloat.m_uiFirst);
        }
        if (pf.IsDirty()) {
            device->SetPixelShaderConstantF(pf.m_uiFirst, floats(pf), pf.m_uiEnd - pf.m_uiFirst);
        }
        if (vb.IsDirty()) {
            device->SetVertexShaderConstantB(vb.m_uiFirst, ints(vb), vb.m_uiEnd - vb.m_uiFirst);
        }
        if (pb.IsDirty()) {
            device->SetPixelShaderConstantB(pb.m_uiFirst, ints(pb), pb.m_uiEnd - pb.m_uiFirst);
        }
        if (vi.IsDirty()) {
            device->SetVertexShaderConstantI(vi.m_uiFirst, ints(vi), vi.m_uiEnd - vi.m_uiFirst);
        }
        if (pi.IsDirty()) {
            device->SetPixelShaderConstantI(pi.m_uiFirst, ints(pi), pi.m_uiEnd - pi.m_uiFirst);
        }
    }
    // Runs without a device too, so writes made until then are not kept pending.
    for (RegisterFile& file : m_akFiles) {
        file.ResetRange();
    }
}

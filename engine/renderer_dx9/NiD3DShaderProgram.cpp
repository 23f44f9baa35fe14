/*
 * Writes constant values into shader registers for vertex and pixel programs and manages the
 * device objects those programs hold. Plain programs use the register number stored in the map
 * entry; HLSL programs look the variable up by name in their constant table and use the register
 * found there. Both routes go through the constant manager of the render state, except for
 * unindexed matrix arrays other than bones, which the table writes itself. Without a render state
 * the setters fail. DestroyRendererData drops the handle, and for HLSL programs the table, while
 * the program object lives on and can have its data recreated.
 */
#include "engine/renderer_dx9/NiD3DShaderProgram.h"

#include "engine/renderer_dx9/NiD3DShaderConstantManager.h"
#include "engine/renderer_dx9/NiD3DShaderConstantMapEntry.h"
#include "engine/renderer_dx9/NiD3DShaderProgramCreator.h"
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9Trace.h"
#include "platform/D3D9RefCounted.h"
#include "platform/D3DXMath.h"
#include "platform/D3DXShader.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes of one register of the entry's kind: boolean registers hold one 32-bit value.
std::uint32_t ProgramRegisterBytes(const NiD3DShaderConstantMapEntry& entry) {
    return entry.IsBool() ? 4u : 16u;
}

// Counts and positions are in registers, not bytes or components. An entry that is neither boolean
// nor unsigned integer is written as floats, which takes in matrices, points and colors. Integer
// data is passed as signed 32-bit values because the Direct3D integer constant calls take int.
bool ProgramWriteRegisters(NiD3DShaderConstantManager& manager, bool vertex,
                           const NiD3DShaderConstantMapEntry& entry, std::uint32_t first,
                           const void* data, std::uint32_t count) {
    if (entry.IsBool()) {
        const auto* values = static_cast<const std::int32_t*>(data);
        return vertex ? manager.SetVertexShaderConstantB(first, values, count)
                      : manager.SetPixelShaderConstantB(first, values, count);
    }
    if (entry.IsUnsignedInt()) {
        const auto* values = static_cast<const std::int32_t*>(data);
        return vertex ? manager.SetVertexShaderConstantI(first, values, count)
                      : manager.SetPixelShaderConstantI(first, values, count);
    }
    const auto* values = static_cast<const float*>(data);
    return vertex ? manager.SetVertexShaderConstantF(first, values, count)
                  : manager.SetPixelShaderConstantF(first, values, count);
}

// Joins two checks in one: callers test only the manager, and a missing render state shows up as a
// null manager.
NiD3DShaderConstantManager* ProgramConstantManager(NiDX9RenderState* renderState) {
    return renderState ? renderState->GetShaderConstantManager() : nullptr;
}

// Guards against being given the slot's own text, as happens when a getter's result is passed
// straight back to the setter. The test compares addresses, not contents. Null is stored as an
// empty string.
void ProgramSetText(std::string& slot, const char* text) {
    if (text == slot.c_str()) {
        return;
    }
    slot = text ? text : "";
}

} // namespace

NiD3DShaderProgram::NiD3DShaderProgram() {
    // The renderer comes from the program creator, not from an argument, so it must be set there
    // before a program is constructed. A program made without one has no render state from here,
    // and its constant setters return false.
    m_pkD3DRenderer = NiD3DShaderProgramCreator::GetD3DRenderer();
    if (m_pkD3DRenderer) {
        platform::d3d9::Hold(m_pkD3DDevice, m_pkD3DRenderer->GetD3DDevice());
        m_pkD3DRenderState = m_pkD3DRenderer->GetRenderState();
    }
}

NiD3DShaderProgram::~NiD3DShaderProgram() {
    // Derived destructors have run by now, so the shader handle and constant table are released
    // before this device reference.
    platform::d3d9::Hold<IDirect3DDevice9>(m_pkD3DDevice, nullptr);
}

// Takes ownership of the code. A null pointer forces the size to 0, whatever was passed, so size
// and pointer cannot disagree.
void NiD3DShaderProgram::SetCode(std::uint32_t size, std::unique_ptr<std::uint8_t[]> code) {
    m_pkCode = std::move(code);
    m_uiCodeSize = m_pkCode ? size : 0;
}

bool NiD3DShaderProgram::SetRegisterConstant(bool vertex, NiD3DShaderConstantMapEntry* entry,
                                             const void* data, std::uint32_t registerCount) {
    NiD3DShaderConstantManager* manager = ProgramConstantManager(m_pkD3DRenderState);
    if (!entry || !manager) {
        return false;
    }
    // Null means the entry's own stored value; the call fails only when the entry has none either.
    if (!data) {
        data = entry->GetData();
    }
    if (!data) {
        return false;
    }
    // An explicit count wins over the entry's, and 0 in both still writes one register. The data
    // must cover the whole count, since nothing here knows its length.
    std::uint32_t count = registerCount ? registerCount : entry->GetRegisterCount();
    if (count == 0) {
        count = 1;
    }
    // A span is the number of registers one value of this kind fills. When the count is exactly
    // one span, a single write does it.
    const std::uint32_t span = entry->IsMatrix3() ? 3u : entry->IsMatrix4() ? 4u : 1u;
    const std::uint32_t first = entry->GetShaderRegister();
    if (count == span) {
        return ProgramWriteRegisters(*manager, vertex, *entry, first, data, count);
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const std::uint32_t registerBytes = ProgramRegisterBytes(*entry);
    bool ok = true;
    // Larger or smaller counts are written span by span. A 4 x 4 matrix entry at register 8 with a
    // count of 10 writes 4 registers at 8, 4 at 12 and 2 at 16, reading from byte offsets 0, 64
    // and 128.
    for (std::uint32_t written = 0; written < count; written += span) {
        const std::uint32_t n = std::min(span, count - written);
        // The write stands before "&& ok" so that it still happens after an earlier piece has
        // failed; swapped, the first failure would stop the remaining writes. One failure is
        // enough to make the result false.
        ok = ProgramWriteRegisters(*manager, vertex, *entry, first + written,
                                   bytes + static_cast<std::size_t>(written) * registerBytes, n) &&
             ok;
    }
    return ok;
}

bool NiD3DShaderProgram::SetRegisterConstantArray(bool vertex, NiD3DShaderConstantMapEntry* entry,
                                                  const void* data, std::uint32_t count,
                                                  std::uint32_t registersPerElement,
                                                  const std::uint16_t* indices) {
    NiD3DShaderConstantManager* manager = ProgramConstantManager(m_pkD3DRenderState);
    // Only matrix entries are accepted, and null data is an error here: unlike
    // SetRegisterConstant, this does not fall back on the entry's own value.
    if (!entry || !manager || !data || (!entry->IsMatrix3() && !entry->IsMatrix4())) {
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Indices choose the source element only; the destination registers stay packed in loop
        // order. With 3 registers per element, indices {5, 2} and a first register of 10, the
        // bytes at 240 go to registers 10-12 and those at 96 to registers 13-15. The source must
        // reach as far as the largest index.
        const std::uint32_t element = indices ? indices[i] : i;
        const auto* values = reinterpret_cast<const float*>(
            bytes + static_cast<std::size_t>(element) * registersPerElement * 16);
        const std::uint32_t first = entry->GetShaderRegister() + i * registersPerElement;
        if (vertex) {
            manager->SetVertexShaderConstantF(first, values, registersPerElement);
        } else {
            manager->SetPixelShaderConstantF(first, values, registersPerElement);
        }
    }
    return true;
}

bool NiD3DShaderProgram::SetTableConstant(bool vertex, ID3DXConstantTable* table,
                                          const char* method, NiD3DShaderConstantMapEntry* entry,
                                          const void* data) {
    NiD3DShaderConstantManager* manager = ProgramConstantManager(m_pkD3DRenderState);
    if (!table || !m_pkD3DDevice || !entry || !manager) {
        return false;
    }
    // The entry's key stands in for the variable name when it has none. The null parent in the
    // lookup means a top-level variable of the shader.
    const char* variable = entry->GetVariableName() ? entry->GetVariableName() : entry->GetKey();
    D3DXHANDLE handle = table->GetConstantByName(nullptr, variable);
    if (!handle) {
        NiDX9Trace("%s - %s - variable %s not found\n", method, GetName() ? GetName() : "",
                   variable ? variable : "");
        return false;
    }
    D3DXCONSTANT_DESC desc{};
    // GetConstantDesc takes the room for descriptions through this argument and writes back how
    // many it filled, so it must be a variable holding 1.
    std::uint32_t one = 1;
    if (Failed(table->GetConstantDesc(handle, &desc, &one))) {
        return false;
    }
    if (!data) {
        data = entry->GetData();
    }
    // The variable exists but there is no value to send: this counts as success and leaves the
    // registers as they are. SetRegisterConstant returns false in the same case.
    if (!data) {
        return true;
    }
    // The value holds at most a 4 x 4 matrix, or the entry's own registers: a variable
    // the compiler made larger gets only what the value has.
    const std::uint32_t available =
        (entry->IsMatrix3() || entry->IsMatrix4())
            ? 4u
            : std::max<std::uint32_t>(entry->GetRegisterCount(), 1u);
    const std::uint32_t count = std::min(desc.RegisterCount, available);
    // Matrices are transposed so that each register receives one column of the source. If the
    // compiler gave the variable only 3 registers, the count is 3 and the first three columns are
    // written. A full 16 floats are read from the data even for a 3 x 3 entry, so the caller's
    // buffer must be that large.
    if (entry->IsMatrix3() || entry->IsMatrix4()) {
        D3DMATRIX transposed;
        D3DMATRIX source;
        std::memcpy(&source, data, sizeof(source));
        D3DXMatrixTranspose(&transposed, &source);
        vertex ? manager->SetVertexShaderConstantF(desc.RegisterIndex, &transposed._11, count)
               : manager->SetPixelShaderConstantF(desc.RegisterIndex, &transposed._11, count);
    } else if (entry->IsPoint2() || entry->IsPoint3() || entry->IsPoint4() || entry->IsColor() ||
               entry->IsFloat()) {
        const auto* values = static_cast<const float*>(data);
        vertex ? manager->SetVertexShaderConstantF(desc.RegisterIndex, values, count)
               : manager->SetPixelShaderConstantF(desc.RegisterIndex, values, count);
    } else if (entry->IsUnsignedInt()) {
        // One integer register takes four values, so the data needs 16 bytes for each register
        // counted.
        const auto* values = static_cast<const std::int32_t*>(data);
        vertex ? manager->SetVertexShaderConstantI(desc.RegisterIndex, values, count)
               : manager->SetPixelShaderConstantI(desc.RegisterIndex, values, count);
    } else if (entry->IsBool()) {
        // Boolean registers take one 32-bit value each, so the data is a packed array of 4-byte
        // values and not of C++ bool.
        const auto* values = static_cast<const std::int32_t*>(data);
        vertex ? manager->SetVertexShaderConstantB(desc.RegisterIndex, values, count)
               : manager->SetPixelShaderConstantB(desc.RegisterIndex, values, count);
    } else {
        return false;
    }
    return true;
}

bool NiD3DShaderProgram::SetTableConstantArray(bool vertex, ID3DXConstantTable* table,
                                               const char* method,
                                               NiD3DShaderConstantMapEntry* entry,
                                               const void* data, std::uint32_t count,
                                               std::uint32_t registersPerElement,
                                               const std::uint16_t* indices, bool boneMatrices) {
    NiD3DShaderConstantManager* manager = ProgramConstantManager(m_pkD3DRenderState);
    // Data is required here, with no fallback on the entry's value, and only matrix entries are
    // accepted.
    if (!table || !m_pkD3DDevice || !entry || !manager || !data ||
        (!entry->IsMatrix3() && !entry->IsMatrix4())) {
        return false;
    }
    const char* variable = entry->GetVariableName() ? entry->GetVariableName() : entry->GetKey();
    D3DXHANDLE handle = table->GetConstantByName(nullptr, variable);
    if (!handle) {
        NiDX9Trace("%s - %s - variable %s not found\n", method, GetName() ? GetName() : "",
                   variable ? variable : "");
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (!indices) {
        if (boneMatrices) {
            D3DXCONSTANT_DESC desc{};
            std::uint32_t one = 1;
            if (Failed(table->GetConstantDesc(handle, &desc, &one))) {
                return false;
            }
            // Bone data is copied as it lies, without transposing, and the write is limited to the
            // variable's registers. With 20 elements of 3 registers the data has 60; a variable of
            // 48 registers receives the first 48.
            const std::uint32_t registers =
                std::min(desc.RegisterCount, count * registersPerElement);
            return manager->SetVertexShaderConstantF(desc.RegisterIndex,
                                                     reinterpret_cast<const float*>(bytes),
                                                     registers);
        }
        // The table does the whole job in this case: D3DX takes untransposed matrices, arranges
        // them for the variable and sets them on the device directly. The elements must therefore
        // be full 64-byte matrices, and registersPerElement plays no part.
        return Succeeded(table->SetMatrixArray(m_pkD3DDevice, handle,
                                               reinterpret_cast<const D3DMATRIX*>(bytes), count));
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        // With indices the elements are set one at a time, because neighbours in the shader's
        // array may come from anywhere in the source. Asking for an element the table cannot
        // supply ends the call with false, and the elements before it stay written.
        D3DXHANDLE element = table->GetConstantElement(handle, i);
        D3DXCONSTANT_DESC desc{};
        std::uint32_t one = 1;
        if (!element || Failed(table->GetConstantDesc(element, &desc, &one))) {
            return false;
        }
        // Index 7 with 3 registers per element reads from byte 7 * 3 * 16 = 336.
        const std::uint8_t* source =
            bytes + static_cast<std::size_t>(indices[i]) * registersPerElement * 16;
        // The local copy holds four registers, so at most 4 are taken from an element; rows the
        // source does not supply stay zero.
        float values[16] = {};
        std::memcpy(values, source, std::min<std::size_t>(registersPerElement, 4) * 16);
        // Transposed here because the write goes through the manager, not through the table's
        // matrix call. Bone matrices already have register layout and skip this step.
        if (!boneMatrices) {
            D3DMATRIX matrix;
            std::memcpy(&matrix, values, sizeof(values));
            D3DXMatrixTranspose(&matrix, &matrix);
            std::memcpy(values, &matrix, sizeof(values));
        }
        // The smallest of three limits: what the shader variable has, what the element supplies
        // and what the local copy holds.
        const std::uint32_t registers =
            std::min<std::uint32_t>({desc.RegisterCount, registersPerElement, 4});
        const bool ok = vertex ? manager->SetVertexShaderConstantF(desc.RegisterIndex, values,
                                                                   registers)
                               : manager->SetPixelShaderConstantF(desc.RegisterIndex, values,
                                                                  registers);
        if (!ok) {
            return false;
        }
    }
    return true;
}

// --- vertex programs -------------------------------------------------------------------------

NiD3DVertexShader::~NiD3DVertexShader() {
    // The factory is told first, while the handle and the rest of this class are still in place.
    NiD3DShaderProgramFactory::UnregisterVertexShader(this);
    // A call made in a destructor cannot reach a derived class, whose part is already gone; naming
    // the class makes that plain. This is why the HLSL destructor releases its constant table
    // itself.
    NiD3DVertexShader::DestroyRendererData();
}

bool NiD3DVertexShader::SetVertexShaderConstant(NiD3DShaderConstantMapEntry* entry,
                                                const void* data, std::uint32_t registerCount) {
    return SetRegisterConstant(true, entry, data, registerCount);
}

bool NiD3DVertexShader::SetVertexShaderConstantArray(NiD3DShaderConstantMapEntry* entry,
                                                     const void* data, std::uint32_t count,
                                                     std::uint32_t registersPerElement,
                                                     const std::uint16_t* indices) {
    return SetRegisterConstantArray(true, entry, data, count, registersPerElement, indices);
}

// Takes its own reference and drops the one on the previous handle, so the caller still has to
// release any reference it owns.
void NiD3DVertexShader::SetShaderHandle(IDirect3DVertexShader9* handle) {
    platform::d3d9::Hold(m_pkShaderHandle, handle);
}

void NiD3DVertexShader::DestroyRendererData() {
    // Without a handle there is nothing to do, which makes repeated calls harmless, such as an
    // explicit one followed by the destructor's.
    if (!m_pkShaderHandle) {
        return;
    }
    // The render state has to let go of the handle before the reference is released; afterwards
    // the pointer may no longer be valid to pass on.
    if (m_pkD3DRenderState) {
        m_pkD3DRenderState->UnbindVertexShader(m_pkShaderHandle);
    }
    platform::d3d9::Hold<IDirect3DVertexShader9>(m_pkShaderHandle, nullptr);
}

// The factory does the rebuilding and its result is passed on; false means the program has not got
// its device data back.
bool NiD3DVertexShader::RecreateRendererData() {
    return NiD3DShaderProgramFactory::RecreateVertexShader(this);
}

NiD3DHLSLVertexShader::~NiD3DHLSLVertexShader() {
    SetConstantTable(nullptr);
}

// The register count is ignored: the size comes from the constant table's description of the
// variable, limited by what the entry holds.
bool NiD3DHLSLVertexShader::SetVertexShaderConstant(NiD3DShaderConstantMapEntry* entry,
                                                    const void* data, std::uint32_t) {
    return SetTableConstant(true, m_pkConstantTable,
                            "NiD3DHLSLVertexShader::SetVertexShaderConstant", entry, data);
}

bool NiD3DHLSLVertexShader::SetVertexShaderConstantArray(NiD3DShaderConstantMapEntry* entry,
                                                         const void* data, std::uint32_t count,
                                                         std::uint32_t registersPerElement,
                                                         const std::uint16_t* indices) {
    // Bone palettes (defined mappings 33-36) are already laid out for the registers.
    const bool bones = entry && entry->GetKind() == NiD3DShaderConstantMapEntry::SCM_DEFINED &&
                       entry->GetMappingId() >= 33 && entry->GetMappingId() <= 36;
    return SetTableConstantArray(true, m_pkConstantTable,
                                 "NiD3DHLSLVertexShader::SetVertexShaderConstantArray", entry, data,
                                 count, registersPerElement, indices, bones);
}

// The table is dropped even when there is no shader handle, since the base version returns early
// in that case. Until a new table is set, the constant setters of this program return false.
void NiD3DHLSLVertexShader::DestroyRendererData() {
    SetConstantTable(nullptr);
    NiD3DVertexShader::DestroyRendererData();
}

void NiD3DHLSLVertexShader::SetEntryPoint(const char* entryPoint) {
    ProgramSetText(m_kEntryPoint, entryPoint);
}

void NiD3DHLSLVertexShader::SetShaderTarget(const char* target) {
    ProgramSetText(m_kShaderTarget, target);
}

// Same ownership as for the shader handle: one reference is held on the current table, and null
// gives it up.
void NiD3DHLSLVertexShader::SetConstantTable(ID3DXConstantTable* table) {
    platform::d3d9::Hold(m_pkConstantTable, table);
}

// --- pixel programs --------------------------------------------------------------------------

NiD3DPixelShader::~NiD3DPixelShader() {
    // The same order as for vertex programs: leave the factory first, then release the handle.
    NiD3DShaderProgramFactory::UnregisterPixelShader(this);
    NiD3DPixelShader::DestroyRendererData();
}

// Shares its path with vertex programs; the false argument sends the values to the pixel shader
// registers.
bool NiD3DPixelShader::SetPixelShaderConstant(NiD3DShaderConstantMapEntry* entry,
                                              const void* data, std::uint32_t registerCount) {
    return SetRegisterConstant(false, entry, data, registerCount);
}

bool NiD3DPixelShader::SetPixelShaderConstantArray(NiD3DShaderConstantMapEntry* entry,
                                                   const void* data, std::uint32_t count,
                                                   std::uint32_t registersPerElement,
                                                   const std::uint16_t* indices) {
    return SetRegisterConstantArray(false, entry, data, count, registersPerElement, indices);
}

void NiD3DPixelShader::SetShaderHandle(IDirect3DPixelShader9* handle) {
    platform::d3d9::Hold(m_pkShaderHandle, handle);
}

void NiD3DPixelShader::DestroyRendererData() {
    if (!m_pkShaderHandle) {
        return;
    }
    // As with vertex shaders, the handle is unbound while this object's reference still keeps it
    // alive.
    if (m_pkD3DRenderState) {
        m_pkD3DRenderState->UnbindPixelShader(m_pkShaderHandle);
    }
    platform::d3d9::Hold<IDirect3DPixelShader9>(m_pkShaderHandle, nullptr);
}

bool NiD3DPixelShader::RecreateRendererData() {
    return NiD3DShaderProgramFactory::RecreatePixelShader(this);
}

NiD3DHLSLPixelShader::~NiD3DHLSLPixelShader() {
    // The base destructor runs only its own release of the handle, so the table has to be given up
    // here.
    SetConstantTable(nullptr);
}

bool NiD3DHLSLPixelShader::SetPixelShaderConstant(NiD3DShaderConstantMapEntry* entry,
                                                  const void* data, std::uint32_t) {
    return SetTableConstant(false, m_pkConstantTable,
                            "NiD3DHLSLPixelShader::SetPixelShaderConstant", entry, data);
}

bool NiD3DHLSLPixelShader::SetPixelShaderConstantArray(NiD3DShaderConstantMapEntry* entry,
                                                       const void* data, std::uint32_t count,
                                                       std::uint32_t registersPerElement,
                                                       const std::uint16_t* indices) {
    // The last argument is fixed at false because bone palettes are recognised for vertex programs
    // only. Matrix arrays for pixel programs therefore go through the table's matrix call, or are
    // transposed one by one when indices are given.
    return SetTableConstantArray(false, m_pkConstantTable,
                                 "NiD3DHLSLPixelShader::SetPixelShaderConstantArray", entry, data,
                                 count, registersPerElement, indices, false);
}

// Releases the table first and independently of the handle, so a program that has a table but no
// handle is emptied too.
void NiD3DHLSLPixelShader::DestroyRendererData() {
    SetConstantTable(nullptr);
    NiD3DPixelShader::DestroyRendererData();
}

void NiD3DHLSLPixelShader::SetEntryPoint(const char* entryPoint) {
    ProgramSetText(m_kEntryPoint, entryPoint);
}

void NiD3DHLSLPixelShader::SetShaderTarget(const char* target) {
    ProgramSetText(m_kShaderTarget, target);
}

void NiD3DHLSLPixelShader::SetConstantTable(ID3DXConstantTable* table) {
    platform::d3d9::Hold(m_pkConstantTable, table);
}

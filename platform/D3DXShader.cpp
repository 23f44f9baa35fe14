/*
 * Turns shader text into byte code through the platform assembler and HLSL compiler, and hands the
 * results back as reference-counted buffers and constant tables. Both routes fill a token vector
 * that is then copied into a buffer; compiling can also pass the same tokens through the constant
 * table reader. A table gives out handles that are addresses of its own entries, and looks them up
 * again when a call brings one back. Buffers and tables share one process-wide counter.
 */
#include "platform/D3DXShader.h"

#include "platform/D3D9RefCounted.h"
#include "platform/HlslCompiler.h"
#include "platform/ShaderConstantTable.h"
#include "platform/ShaderTranslator.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <string>
#include <vector>

namespace {

constexpr const char* kD3DXDebugComment = "debug build of a shader program";

std::atomic<std::uint32_t>& D3DXLiveObjects() {
    static std::atomic<std::uint32_t> count{0};
    return count;
}

template <class Interface>
using D3DXObject = platform::d3d9::RefCounted<Interface, &D3DXLiveObjects>;

// Owns its bytes and never resizes them, so the pointer given out stays valid until the buffer is
// destroyed.
class D3DXBufferImpl final : public D3DXObject<ID3DXBuffer> {
public:
    explicit D3DXBufferImpl(std::vector<std::uint8_t> bytes) : m_kBytes(std::move(bytes)) {}
    void* GetBufferPointer() override { return m_kBytes.data(); }
    std::uint32_t GetBufferSize() override { return static_cast<std::uint32_t>(m_kBytes.size()); }

private:
    std::vector<std::uint8_t> m_kBytes;
};

// Copies the bytes, so the caller's vector may go out of scope afterwards. A null `out` just drops
// the result.
void D3DXGiveBuffer(ID3DXBuffer** out, const void* data, std::size_t size) {
    if (!out) {
        return;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    *out = new D3DXBufferImpl(std::vector<std::uint8_t>(bytes, bytes + size));
}

// Messages come back as zero-terminated text, as D3DX gives them.
void D3DXGiveText(ID3DXBuffer** out, const std::string& text) {
    // The extra byte is the terminator: "abc" makes a buffer of 4 bytes, and an empty text one of
    // 1.
    D3DXGiveBuffer(out, text.c_str(), text.size() + 1);
}

class D3DXConstantTableImpl final : public D3DXObject<ID3DXConstantTable> {
public:
    D3DXConstantTableImpl(platform::ShaderConstantTable table, bool vertex)
        : m_kTable(std::move(table)), m_bVertex(vertex) {
        // One whole-constant handle per constant, in table order, so that handle i stands for
        // constant i. GetConstant and GetConstantByName index by this; element handles may only be
        // appended behind them.
        for (std::size_t i = 0; i < m_kTable.m_kConstants.size(); ++i) {
            m_kHandles.push_back({i, 0, true});
        }
    }

    HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* desc) override {
        if (!desc) {
            return D3DERR_INVALIDCALL;
        }
        // Points into the table's own string, so it is valid only while this object lives.
        desc->Creator = m_kTable.m_kCreator.c_str();
        desc->Version = m_kTable.m_uiVersion;
        desc->Constants = static_cast<std::uint32_t>(m_kTable.m_kConstants.size());
        return D3D_OK;
    }

    HRESULT GetConstantDesc(D3DXHANDLE constant, D3DXCONSTANT_DESC* desc,
                            std::uint32_t* count) override {
        const Handle* handle = Find(constant);
        if (!handle || !count) {
            return D3DERR_INVALIDCALL;
        }
        // A null description or no room is still a success: the caller then learns only that one
        // description exists.
        if (desc && *count >= 1) {
            const platform::ShaderConstantInfo& info = m_kTable.m_kConstants[handle->m_uiIndex];
            desc->Name = info.m_kName.c_str();
            desc->RegisterSet = static_cast<D3DXREGISTER_SET>(info.m_eRegisterSet);
            const std::uint32_t perElement = RegistersPerElement(info);
            // An element starts at its own share of the array's registers: with 8 registers from
            // index 10 and 2 elements, perElement is 4 and element 1 gets index 14 and count 4. A
            // whole handle has element 0 and so keeps the base index.
            desc->RegisterIndex = info.m_usRegisterIndex + handle->m_uiElement * perElement;
            desc->RegisterCount = handle->m_bWhole ? info.m_usRegisterCount : perElement;
            desc->Class = static_cast<D3DXPARAMETER_CLASS>(info.m_usClass);
            desc->Type = static_cast<D3DXPARAMETER_TYPE>(info.m_usType);
            desc->Rows = info.m_usRows;
            desc->Columns = info.m_usColumns;
            desc->Elements = handle->m_bWhole ? info.m_usElements : 1;
            desc->StructMembers = info.m_usStructMembers;
            desc->Bytes = 4u * info.m_usRows * info.m_usColumns * desc->Elements;
            desc->DefaultValue = nullptr;
        }
        *count = 1;
        return D3D_OK;
    }

    D3DXHANDLE GetConstant(D3DXHANDLE parent, std::uint32_t index) override {
        if (parent || index >= m_kTable.m_kConstants.size()) {
            return nullptr;
        }
        return &m_kHandles[index];
    }

    D3DXHANDLE GetConstantByName(D3DXHANDLE parent, const char* name) override {
        if (parent || !name) {
            return nullptr;
        }
        for (std::size_t i = 0; i < m_kTable.m_kConstants.size(); ++i) {
            if (m_kTable.m_kConstants[i].m_kName == name) {
                return &m_kHandles[i];
            }
        }
        return nullptr;
    }

    D3DXHANDLE GetConstantElement(D3DXHANDLE constant, std::uint32_t element) override {
        const Handle* handle = Find(constant);
        if (!handle || !handle->m_bWhole) {
            return nullptr;
        }
        const platform::ShaderConstantInfo& info = m_kTable.m_kConstants[handle->m_uiIndex];
        const std::uint32_t elements = info.m_usElements ? info.m_usElements : 1;
        if (element >= elements) {
            return nullptr;
        }
        // Asking twice for the same element returns the same handle, which keeps the list from
        // growing with every call.
        for (const Handle& existing : m_kHandles) {
            if (!existing.m_bWhole && existing.m_uiIndex == handle->m_uiIndex &&
                existing.m_uiElement == element) {
                return &existing;
            }
        }
        m_kHandles.push_back({handle->m_uiIndex, element, false});
        return &m_kHandles.back();
    }

    HRESULT SetMatrixArray(IDirect3DDevice9* device, D3DXHANDLE constant,
                           const D3DMATRIX* matrices, std::uint32_t count) override {
        D3DXCONSTANT_DESC desc{};
        std::uint32_t one = 1;
        if (!device || !matrices || Failed(GetConstantDesc(constant, &desc, &one)) ||
            desc.RegisterSet != D3DXRS_FLOAT4) {
            return D3DERR_INVALIDCALL;
        }
        const std::uint32_t perElement =
            desc.Elements ? std::max<std::uint32_t>(desc.RegisterCount / desc.Elements, 1) : 1;
        // At most 4 registers go out per matrix, because the scratch array holds 16 floats; a
        // constant with fewer registers gets only the first rows or columns.
        const std::uint32_t perMatrix = std::min<std::uint32_t>(perElement, 4);
        // Stops at the caller's count or at the constant's last register, whichever comes first.
        // With 8 registers and 2 elements, e = 2 would need 12, so a third matrix is dropped
        // without an error.
        for (std::uint32_t e = 0; e < count && (e + 1) * perElement <= desc.RegisterCount; ++e) {
            float registers[16] = {};
            for (std::uint32_t r = 0; r < perMatrix; ++r) {
                for (std::uint32_t c = 0; c < 4; ++c) {
                    // For a column-major constant, register r takes column r of the matrix, so
                    // register 3 gets m[0][3] to m[3][3]; otherwise it takes row r.
                    registers[r * 4 + c] = desc.Class == D3DXPC_MATRIX_COLUMNS
                                               ? matrices[e].m[c][r]
                                               : matrices[e].m[r][c];
                }
            }
            const std::uint32_t first = desc.RegisterIndex + e * perElement;
            const HRESULT result =
                m_bVertex ? device->SetVertexShaderConstantF(first, registers, perMatrix)
                          : device->SetPixelShaderConstantF(first, registers, perMatrix);
            if (Failed(result)) {
                return result;
            }
        }
        return D3D_OK;
    }

private:
    // An index into the constants, plus an element number that counts only when m_bWhole is false.
    // The flag keeps a whole array apart from its element 0.
    struct Handle {
        std::size_t m_uiIndex;
        std::uint32_t m_uiElement;
        bool m_bWhole;
    };

    // An element count of 0 is read as 1 to avoid dividing by zero, and the result is at least 1:
    // 12 registers over 3 elements give 4.
    static std::uint32_t RegistersPerElement(const platform::ShaderConstantInfo& info) {
        const std::uint32_t elements = info.m_usElements ? info.m_usElements : 1;
        return std::max<std::uint32_t>(info.m_usRegisterCount / elements, 1);
    }

    // Compares addresses and never reads through the caller's pointer, so null or another table's
    // handle simply finds nothing.
    const Handle* Find(D3DXHANDLE constant) const {
        for (const Handle& handle : m_kHandles) {
            if (&handle == constant) {
                return &handle;
            }
        }
        return nullptr;
    }

    platform::ShaderConstantTable m_kTable;
    bool m_bVertex;
    // Stable addresses: handles are pointers to these.
    std::deque<Handle> m_kHandles;
};

// The version has its major number in the second byte and its minor in the lowest; the upper half
// is ignored. 0xFFFE0300 gives major 3, minor 0. Anything above 3 is held at the 3_0 profiles.
const char* D3DXProfileFor(std::uint32_t version, bool vertex) {
    const std::uint32_t major = (version >> 8) & 0xFF;
    const std::uint32_t minor = version & 0xFF;
    if (major >= 3) {
        return vertex ? "vs_3_0" : "ps_3_0";
    }
    if (major == 2) {
        return vertex ? "vs_2_0" : "ps_2_0";
    }
    if (major == 1) {
        if (vertex) {
            return "vs_1_1";
        }
        // Pixel versions 1.2 and 1.3 fall back to ps_1_1, and 1.0 has no profile.
        return minor >= 4 ? "ps_1_4" : minor >= 1 ? "ps_1_1" : nullptr;
    }
    return nullptr;
}

} // namespace

HRESULT D3DXAssembleShader(const char* source, std::uint32_t length, const void* defines,
                           void* include, std::uint32_t flags, ID3DXBuffer** shader,
                           ID3DXBuffer** errors) {
    // Cleared before any check, so no failure leaves an old pointer behind in the caller's
    // variables.
    if (shader) {
        *shader = nullptr;
    }
    if (errors) {
        *errors = nullptr;
    }
    if (!source || length == 0 || defines || include) {
        return D3DERR_INVALIDCALL;
    }
    std::vector<std::uint32_t> tokens;
    std::string messages;
    // Debug code carries a comment saying so (the only trace the flag leaves here).
    const char* comment = (flags & D3DXSHADER_DEBUG) ? kD3DXDebugComment : nullptr;
    if (!platform::AssembleShader(source, length, tokens, messages, comment)) {
        D3DXGiveText(errors, messages);
        return E_FAIL;
    }
    D3DXGiveBuffer(shader, tokens.data(), tokens.size() * sizeof(std::uint32_t));
    return D3D_OK;
}

HRESULT D3DXCompileShader(const char* source, std::uint32_t length, const void* defines,
                          void* include, const char* function, const char* profile,
                          std::uint32_t, ID3DXBuffer** shader, ID3DXBuffer** errors,
                          ID3DXConstantTable** table) {
    for (ID3DXBuffer** out : {shader, errors}) {
        if (out) {
            *out = nullptr;
        }
    }
    if (table) {
        *table = nullptr;
    }
    if (!source || length == 0 || !function || !profile || defines || include) {
        return D3DERR_INVALIDCALL;
    }
    std::vector<std::uint32_t> tokens;
    std::string messages;
    if (!platform::CompileHlsl(source, length, function, profile, tokens, messages)) {
        D3DXGiveText(errors, messages);
        return E_FAIL;
    }
    // Read before the shader buffer is made, so byte code without a readable table fails the whole
    // call and leaves no shader behind. A caller that passes no table skips this.
    if (table && Failed(D3DXGetShaderConstantTable(
                     tokens.data(), static_cast<std::uint32_t>(tokens.size()), table))) {
        return E_FAIL;
    }
    D3DXGiveBuffer(shader, tokens.data(), tokens.size() * sizeof(std::uint32_t));
    return D3D_OK;
}

HRESULT D3DXGetShaderConstantTable(const std::uint32_t* function, std::uint32_t tokenCount,
                                   ID3DXConstantTable** table) {
    if (!table) {
        return D3DERR_INVALIDCALL;
    }
    *table = nullptr;
    platform::ShaderConstantTable parsed;
    std::string error;
    if (!function || tokenCount == 0 ||
        !platform::ReadShaderConstantTable(function, tokenCount, parsed, error)) {
        return D3DXERR_INVALIDDATA;
    }
    // The upper half of the first token tells the shader kind: 0xFFFE0300 masks to 0xFFFE0000, a
    // vertex shader, while 0xFFFF0300 counts as a pixel shader.
    const bool vertex = (function[0] & 0xFFFF0000u) == 0xFFFE0000u;
    *table = new D3DXConstantTableImpl(std::move(parsed), vertex);
    return D3D_OK;
}

const char* D3DXGetVertexShaderProfile(IDirect3DDevice9* device) {
    D3DCAPS9 caps{};
    if (!device || Failed(device->GetDeviceCaps(&caps))) {
        return nullptr;
    }
    return D3DXProfileFor(caps.VertexShaderVersion, true);
}

const char* D3DXGetPixelShaderProfile(IDirect3DDevice9* device) {
    D3DCAPS9 caps{};
    if (!device || Failed(device->GetDeviceCaps(&caps))) {
        return nullptr;
    }
    return D3DXProfileFor(caps.PixelShaderVersion, false);
}

void D3DXCreateTextBuffer(ID3DXBuffer** out, const char* text) {
    // A null text becomes an empty one, a single zero byte.
    D3DXGiveText(out, text ? text : "");
}

std::uint32_t GetD3DXObjectCount() {
    return D3DXLiveObjects().load();
}

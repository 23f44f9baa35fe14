#pragma once
// The shader helpers of Direct3D's extension library (D3DX) that the renderer calls:
// assembling shader text, compiling HLSL (through glslang and SPIRV-Cross, see
// HlslCompiler.h), reading the constant table of byte code, and the highest profiles a
// device runs. Results come back as reference-counted buffers and tables, as in D3DX.

#include "platform/D3D9Interfaces.h"

#include <cstdint>

// Flags of the assembler and compiler. Programs assembled with D3DXSHADER_DEBUG carry a
// comment block saying so; the other flags change nothing here.
constexpr std::uint32_t D3DXSHADER_DEBUG = 0x1;
constexpr std::uint32_t D3DXSHADER_SKIPVALIDATION = 0x2;
constexpr std::uint32_t D3DXSHADER_SKIPOPTIMIZATION = 0x4;
constexpr std::uint32_t D3DXSHADER_PACKMATRIX_ROWMAJOR = 0x8;
constexpr std::uint32_t D3DXSHADER_PACKMATRIX_COLUMNMAJOR = 0x10;

class ID3DXBuffer : public ID3D9Unknown {
public:
    virtual void* GetBufferPointer() = 0;
    virtual std::uint32_t GetBufferSize() = 0;
};

enum D3DXREGISTER_SET : std::uint32_t {
    D3DXRS_BOOL = 0,
    D3DXRS_INT4 = 1,
    D3DXRS_FLOAT4 = 2,
    D3DXRS_SAMPLER = 3,
};

enum D3DXPARAMETER_CLASS : std::uint32_t {
    D3DXPC_SCALAR = 0,
    D3DXPC_VECTOR = 1,
    D3DXPC_MATRIX_ROWS = 2,
    D3DXPC_MATRIX_COLUMNS = 3,
    D3DXPC_OBJECT = 4,
    D3DXPC_STRUCT = 5,
};

enum D3DXPARAMETER_TYPE : std::uint32_t {
    D3DXPT_VOID = 0,
    D3DXPT_BOOL = 1,
    D3DXPT_INT = 2,
    D3DXPT_FLOAT = 3,
    D3DXPT_SAMPLER2D = 12,
};

struct D3DXCONSTANT_DESC {
    const char* Name;
    D3DXREGISTER_SET RegisterSet;
    std::uint32_t RegisterIndex;
    std::uint32_t RegisterCount;
    D3DXPARAMETER_CLASS Class;
    D3DXPARAMETER_TYPE Type;
    std::uint32_t Rows;
    std::uint32_t Columns;
    std::uint32_t Elements;
    std::uint32_t StructMembers;
    std::uint32_t Bytes;
    const void* DefaultValue;
};

struct D3DXCONSTANTTABLE_DESC {
    const char* Creator;
    std::uint32_t Version;
    std::uint32_t Constants;
};

// Names a constant (or one element of an array constant) of one table; null is none.
using D3DXHANDLE = const void*;

class ID3DXConstantTable : public ID3D9Unknown {
public:
    virtual HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* desc) = 0;
    // `count` in: room in `desc`; out: descriptions written (one per handle).
    virtual HRESULT GetConstantDesc(D3DXHANDLE constant, D3DXCONSTANT_DESC* desc,
                                    std::uint32_t* count) = 0;
    // Top-level constants only (a null parent); null past the end.
    virtual D3DXHANDLE GetConstant(D3DXHANDLE parent, std::uint32_t index) = 0;
    virtual D3DXHANDLE GetConstantByName(D3DXHANDLE parent, const char* name) = 0;
    // One element of an array constant (the constant itself for element 0 of a
    // non-array); null past the last element.
    virtual D3DXHANDLE GetConstantElement(D3DXHANDLE constant, std::uint32_t index) = 0;
    // Writes row-major matrices straight into the device's registers (transposed for
    // column-major constants), as many as the constant holds.
    virtual HRESULT SetMatrixArray(IDirect3DDevice9* device, D3DXHANDLE constant,
                                   const D3DMATRIX* matrices, std::uint32_t count) = 0;
};

// Assembles vs/ps text; the byte code in `shader`, messages in `errors` (either may be
// null). Defines and include handlers are not supported (must be null).
HRESULT D3DXAssembleShader(const char* source, std::uint32_t length, const void* defines,
                           void* include, std::uint32_t flags, ID3DXBuffer** shader,
                           ID3DXBuffer** errors);
// Compiles one HLSL function for a profile ("vs_2_0", "ps_3_0", ...).
HRESULT D3DXCompileShader(const char* source, std::uint32_t length, const void* defines,
                          void* include, const char* function, const char* profile,
                          std::uint32_t flags, ID3DXBuffer** shader, ID3DXBuffer** errors,
                          ID3DXConstantTable** table);
// The constant table of byte code of `tokenCount` tokens; D3DXERR_INVALIDDATA when it
// has none or a malformed one.
HRESULT D3DXGetShaderConstantTable(const std::uint32_t* function, std::uint32_t tokenCount,
                                   ID3DXConstantTable** table);
// The highest profile the device runs ("vs_3_0", ...), or null when it runs none.
const char* D3DXGetVertexShaderProfile(IDirect3DDevice9* device);
const char* D3DXGetPixelShaderProfile(IDirect3DDevice9* device);

constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59u);

// A buffer holding the zero-terminated text, into *out (nothing when out is null).
void D3DXCreateTextBuffer(ID3DXBuffer** out, const char* text);

// D3DX buffers, tables and other objects alive in the process (for leak checks).
std::uint32_t GetD3DXObjectCount();

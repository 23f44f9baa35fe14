#pragma once
// Effect files (".fx") shaped like D3DX's effects: our own front end reads the file's
// top-level parameters (type, name, semantic, annotations, initial value), sampler
// states, techniques and passes (render, texture-stage and sampler states, the vertex
// and pixel programs with their entry points and profiles) and hands the remaining plain
// HLSL, one entry point at a time, to the HLSL compiler (glslang + SPIRV-Cross, see
// HlslCompiler.h). The effect answers reflection questions (descriptions, annotations,
// which technique uses which parameter), keeps parameter values, and while a pass is
// begun sends its programs, states, textures and constants to the device, or to a state
// manager installed on it.
//
// An effect compiler is the same front end without a device: it parses and compiles
// (so descriptions and the programs' versions are known) but creates nothing.
//
// Grammar read (top level): parameter declarations
//   [storage] type name[count] [: semantic] [<annotations>] [= value | sampler_state {..}];
// functions and structures (kept as HLSL), and
//   technique name [<annotations>] { pass name [<annotations>] { State[index] = value; } }
// where a value is a number, true/false, a state name (SrcAlpha, Linear, ...), a
// parameter reference <name> or (name), or "compile profile entry(arguments)" (the
// arguments bind the entry's uniform parameters in order). Directives run first (see
// PreprocessEffect in D3DXEffectText.h); files created from a path may include files
// from their own folder.

#include "platform/D3DXShader.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Parameter types beyond those of D3DXShader.h (D3DX's numbering).
constexpr D3DXPARAMETER_TYPE D3DXPT_STRING{4};
constexpr D3DXPARAMETER_TYPE D3DXPT_TEXTURE{5};
constexpr D3DXPARAMETER_TYPE D3DXPT_TEXTURE1D{6};
constexpr D3DXPARAMETER_TYPE D3DXPT_TEXTURE2D{7};
constexpr D3DXPARAMETER_TYPE D3DXPT_TEXTURE3D{8};
constexpr D3DXPARAMETER_TYPE D3DXPT_TEXTURECUBE{9};
constexpr D3DXPARAMETER_TYPE D3DXPT_SAMPLER{10};
constexpr D3DXPARAMETER_TYPE D3DXPT_SAMPLER1D{11};
constexpr D3DXPARAMETER_TYPE D3DXPT_SAMPLER3D{13};
constexpr D3DXPARAMETER_TYPE D3DXPT_SAMPLERCUBE{14};
constexpr D3DXPARAMETER_TYPE D3DXPT_PIXELSHADER{15};
constexpr D3DXPARAMETER_TYPE D3DXPT_VERTEXSHADER{16};

// Begin flags.
constexpr std::uint32_t D3DXFX_DONOTSAVESTATE = 0x1;
constexpr std::uint32_t D3DXFX_DONOTSAVESHADERSTATE = 0x2;
constexpr std::uint32_t D3DXFX_DONOTSAVESAMPLERSTATE = 0x4;

struct D3DXEFFECT_DESC {
    const char* Creator;
    std::uint32_t Parameters;
    std::uint32_t Techniques;
    std::uint32_t Functions;
};

struct D3DXPARAMETER_DESC {
    const char* Name;
    const char* Semantic; // null without one
    D3DXPARAMETER_CLASS Class;
    D3DXPARAMETER_TYPE Type;
    std::uint32_t Rows;
    std::uint32_t Columns;
    std::uint32_t Elements; // 0 for a parameter that is not an array
    std::uint32_t Annotations;
    std::uint32_t StructMembers;
    std::uint32_t Flags;
    std::uint32_t Bytes;
};

struct D3DXTECHNIQUE_DESC {
    const char* Name;
    std::uint32_t Passes;
    std::uint32_t Annotations;
};

struct D3DXPASS_DESC {
    const char* Name;
    std::uint32_t Annotations;
    // The pass's programs as byte code (null for a fixed-function stage) and their
    // lengths in tokens.
    const std::uint32_t* pVertexShaderFunction;
    const std::uint32_t* pPixelShaderFunction;
    std::uint32_t VertexShaderTokens;
    std::uint32_t PixelShaderTokens;
};

struct D3DXSEMANTIC {
    std::uint32_t Usage;
    std::uint32_t UsageIndex;
};

constexpr GUID IID_IUnknown = {0x00000000, 0x0000, 0x0000,
                               {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID IID_ID3DXEffectStateManager = {0x79aab587, 0x6dbc, 0x4fa7,
                                              {0x82, 0xde, 0x37, 0xfa, 0x17, 0x81, 0xc5, 0xce}};
constexpr GUID IID_ID3DXEffect = {0xf6ceb4b3, 0x4e4c, 0x40dd,
                                  {0xb8, 0x83, 0x8d, 0x8d, 0xe5, 0xea, 0x0c, 0xd5}};
bool IsEqualGUID(const GUID& a, const GUID& b);

// Where an effect sends its state changes while a pass is begun. Results are Direct3D
// result codes.
class ID3DXEffectStateManager {
public:
    virtual HRESULT QueryInterface(const GUID& iid, void** out) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
    virtual HRESULT SetMaterial(const D3DMATERIAL9* material) = 0;
    virtual HRESULT SetLight(std::uint32_t index, const D3DLIGHT9* light) = 0;
    virtual HRESULT LightEnable(std::uint32_t index, std::int32_t enable) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value) = 0;
    virtual HRESULT SetTexture(std::uint32_t stage, IDirect3DBaseTexture9* texture) = 0;
    virtual HRESULT SetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                         std::uint32_t value) = 0;
    virtual HRESULT SetSamplerState(std::uint32_t sampler, D3DSAMPLERSTATETYPE type,
                                    std::uint32_t value) = 0;
    virtual HRESULT SetNPatchMode(float segments) = 0;
    virtual HRESULT SetFVF(std::uint32_t fvf) = 0;
    virtual HRESULT SetVertexShader(IDirect3DVertexShader9* shader) = 0;
    virtual HRESULT SetVertexShaderConstantF(std::uint32_t first, const float* data,
                                             std::uint32_t count) = 0;
    virtual HRESULT SetVertexShaderConstantI(std::uint32_t first, const std::int32_t* data,
                                             std::uint32_t count) = 0;
    virtual HRESULT SetVertexShaderConstantB(std::uint32_t first, const std::int32_t* data,
                                             std::uint32_t count) = 0;
    virtual HRESULT SetPixelShader(IDirect3DPixelShader9* shader) = 0;
    virtual HRESULT SetPixelShaderConstantF(std::uint32_t first, const float* data,
                                            std::uint32_t count) = 0;
    virtual HRESULT SetPixelShaderConstantI(std::uint32_t first, const std::int32_t* data,
                                            std::uint32_t count) = 0;
    virtual HRESULT SetPixelShaderConstantB(std::uint32_t first, const std::int32_t* data,
                                            std::uint32_t count) = 0;

protected:
    virtual ~ID3DXEffectStateManager() = default;
};

class ID3DXEffect;

// What the effect and the effect compiler share: descriptions, annotations and values.
// Handles are null when nothing matches; calls with a bad handle fail with
// D3DERR_INVALIDCALL.
class ID3DXBaseEffect : public ID3D9Unknown {
public:
    // The effect interface of this object with one added reference, or null (the
    // compiler has none).
    virtual ID3DXEffect* QueryEffect() = 0;

    virtual HRESULT GetDesc(D3DXEFFECT_DESC* desc) = 0;
    virtual HRESULT GetParameterDesc(D3DXHANDLE parameter, D3DXPARAMETER_DESC* desc) = 0;
    virtual HRESULT GetTechniqueDesc(D3DXHANDLE technique, D3DXTECHNIQUE_DESC* desc) = 0;
    virtual HRESULT GetPassDesc(D3DXHANDLE pass, D3DXPASS_DESC* desc) = 0;
    // Top-level parameters only (parent null).
    virtual D3DXHANDLE GetParameter(D3DXHANDLE parent, std::uint32_t index) = 0;
    virtual D3DXHANDLE GetParameterByName(D3DXHANDLE parent, const char* name) = 0;
    virtual D3DXHANDLE GetAnnotation(D3DXHANDLE object, std::uint32_t index) = 0;
    virtual D3DXHANDLE GetAnnotationByName(D3DXHANDLE object, const char* name) = 0;
    virtual D3DXHANDLE GetTechnique(std::uint32_t index) = 0;
    virtual D3DXHANDLE GetTechniqueByName(const char* name) = 0;
    virtual D3DXHANDLE GetPass(D3DXHANDLE technique, std::uint32_t index) = 0;

    // Values (parameters and annotations). Reads fail for a type the value cannot give.
    virtual HRESULT SetBool(D3DXHANDLE parameter, std::int32_t value) = 0;
    virtual HRESULT GetBool(D3DXHANDLE parameter, std::int32_t* value) = 0;
    virtual HRESULT SetInt(D3DXHANDLE parameter, std::int32_t value) = 0;
    virtual HRESULT GetInt(D3DXHANDLE parameter, std::int32_t* value) = 0;
    virtual HRESULT SetFloat(D3DXHANDLE parameter, float value) = 0;
    virtual HRESULT GetFloat(D3DXHANDLE parameter, float* value) = 0;
    virtual HRESULT SetFloatArray(D3DXHANDLE parameter, const float* values,
                                  std::uint32_t count) = 0;
    virtual HRESULT GetFloatArray(D3DXHANDLE parameter, float* values, std::uint32_t count) = 0;
    virtual HRESULT SetVector(D3DXHANDLE parameter, const float* vector4) = 0;
    virtual HRESULT GetVector(D3DXHANDLE parameter, float* vector4) = 0;
    virtual HRESULT SetVectorArray(D3DXHANDLE parameter, const float* vectors4,
                                   std::uint32_t count) = 0;
    virtual HRESULT GetVectorArray(D3DXHANDLE parameter, float* vectors4,
                                   std::uint32_t count) = 0;
    virtual HRESULT SetMatrix(D3DXHANDLE parameter, const D3DMATRIX* matrix) = 0;
    virtual HRESULT GetMatrix(D3DXHANDLE parameter, D3DMATRIX* matrix) = 0;
    virtual HRESULT SetMatrixTranspose(D3DXHANDLE parameter, const D3DMATRIX* matrix) = 0;
    virtual HRESULT GetMatrixTranspose(D3DXHANDLE parameter, D3DMATRIX* matrix) = 0;
    virtual HRESULT SetMatrixArray(D3DXHANDLE parameter, const D3DMATRIX* matrices,
                                   std::uint32_t count) = 0;
    virtual HRESULT SetMatrixTransposeArray(D3DXHANDLE parameter, const D3DMATRIX* matrices,
                                            std::uint32_t count) = 0;
    virtual HRESULT GetString(D3DXHANDLE parameter, const char** value) = 0;
    virtual HRESULT SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture) = 0;
    // The texture with one added reference (null when none is set).
    virtual HRESULT GetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9** texture) = 0;
};

class ID3DXEffectCompiler : public ID3DXBaseEffect {};

class ID3DXEffect : public ID3DXBaseEffect {
public:
    // Holds one reference to the device (null for none).
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
    // True when a program of some pass of the technique reads the parameter, or a pass
    // state names it.
    virtual bool IsParameterUsed(D3DXHANDLE parameter, D3DXHANDLE technique) = 0;
    // D3D_OK when every pass's programs exist on the device and its profiles are within
    // what the device runs; E_FAIL otherwise.
    virtual HRESULT ValidateTechnique(D3DXHANDLE technique) = 0;
    virtual HRESULT SetTechnique(D3DXHANDLE technique) = 0;
    virtual D3DXHANDLE GetCurrentTechnique() = 0;
    virtual HRESULT Begin(std::uint32_t* passes, std::uint32_t flags) = 0;
    virtual HRESULT BeginPass(std::uint32_t pass) = 0;
    // Sends the current values of every constant the pass's programs read (and their
    // samplers' textures and states).
    virtual HRESULT CommitChanges() = 0;
    virtual HRESULT EndPass() = 0;
    virtual HRESULT End() = 0;
    virtual HRESULT SetStateManager(ID3DXEffectStateManager* manager) = 0;
    virtual HRESULT GetStateManager(ID3DXEffectStateManager** manager) = 0;
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
};

// Both read the file through the data-path resolver; on failure `errors` (when given)
// receives a buffer with the messages. Defines, include handlers and pools are not
// supported (must be null).
HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9* device, const char* path, const void* defines,
                                  void* include, std::uint32_t flags, void* pool,
                                  ID3DXEffect** effect, ID3DXBuffer** errors);
HRESULT D3DXCreateEffectCompilerFromFileA(const char* path, const void* defines, void* include,
                                          std::uint32_t flags, ID3DXEffectCompiler** compiler,
                                          ID3DXBuffer** errors);
// The same from text in memory.
HRESULT D3DXCreateEffect(IDirect3DDevice9* device, const char* text, std::uint32_t length,
                         ID3DXEffect** effect, ID3DXBuffer** errors);
HRESULT D3DXCreateEffectCompiler(const char* text, std::uint32_t length,
                                 ID3DXEffectCompiler** compiler, ID3DXBuffer** errors);

// The input semantics of vertex byte code made by the HLSL compiler; `count` in: room in
// `semantics` (may be null to ask for the count only); out: the number of inputs.
HRESULT D3DXGetShaderInputSemantics(const std::uint32_t* function, std::uint32_t tokenCount,
                                    D3DXSEMANTIC* semantics, std::uint32_t* count);
// The version token of byte code (0 for null).
std::uint32_t D3DXGetShaderVersion(const std::uint32_t* function);

// Effects and effect compilers alive in the process (for leak checks).
std::uint32_t GetD3DXEffectCount();

namespace platform {
// The front end alone: the plain HLSL the file's programs compile from, or false with
// the reason; for tests and the fuzz target (compiles nothing).
bool ParseEffectText(const char* text, std::size_t length, std::string& hlsl,
                     std::string& errors);
} // namespace platform

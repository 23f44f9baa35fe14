/*
 * Turns effect text into an effect object: includes are expanded, the text is parsed into a model,
 * and each program in it is compiled and, with a device, created as a shader. Callers reach
 * values, techniques and passes through tagged handles that hold indices into the model. Drawing
 * runs Begin, BeginPass, CommitChanges after a value changes, EndPass and End; Begin records the
 * device state the technique sets and End puts it back. A state manager, when set, receives the
 * settings in place of the device. The compiler object wraps the same effect built without a
 * device.
 */
#include "platform/D3DXEffect.h"

#include "platform/AtomicFile.h"
#include "platform/D3D9RefCounted.h"
#include "platform/D3DXEffectText.h"
#include "platform/PathResolver.h"
#include "platform/ShaderTranslator.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

using platform::fx::EffectModel;
using platform::fx::kNoProgram;
using platform::fx::Program;
using platform::fx::State;
using platform::fx::StateKind;
using platform::fx::Value;

// Effect files larger than this are refused.
constexpr std::size_t kEffectMaxFileBytes = 4u << 20;

// The counter is a function-local static, so it is ready on first use whichever caller comes
// first. The function is the template argument of both reference-counted classes below, which
// therefore share one count.
std::atomic<std::uint32_t>& EffectLiveObjects() {
    static std::atomic<std::uint32_t> count{0};
    return count;
}

// Handles: the kind in the top byte, the index below (never 0).
constexpr std::uintptr_t kEffectValueTag = 1u << 24;
// The low 24 bits hold the index and the tag keeps the handle of index 0 from being null:
// technique 0 is 0x02000000, value 5 is 0x01000005.
constexpr std::uintptr_t kEffectTechniqueTag = 2u << 24;
// A pass handle packs two indices under its tag: the technique from bit 12 up, the pass in the low
// 12 bits.
constexpr std::uintptr_t kEffectPassTag = 3u << 24;

// The index must stay below 1 << 24. A larger one would spill into the kind byte and change what
// the handle appears to name.
D3DXHANDLE EffectHandle(std::uintptr_t tag, std::uint32_t index) {
    return reinterpret_cast<D3DXHANDLE>(tag | index);
}

// Owns the parsed model and one reference to each device object it holds. Handles are positions in
// the model's lists and m_pkPass points into them, so those lists must not grow, shrink or be
// reordered once Build has run.
class EffectImpl final
    : public platform::d3d9::RefCounted<ID3DXEffect, &EffectLiveObjects> {
public:
    // A null device gives an effect that compiles and answers queries but cannot begin a pass. A
    // given device is held by one reference until the destructor.
    EffectImpl(EffectModel model, IDirect3DDevice9* device)
        : m_kModel(std::move(model)), m_pkDevice(device) {
        if (m_pkDevice) {
            m_pkDevice->AddRef();
        }
    }
    // Releases the device last, after the shaders and saved objects obtained from it. Values
    // recorded by a Begin without an End are released here but not put back on the device.
    ~EffectImpl() override {
        for (Value& value : m_kModel.m_kValues) {
            if (value.m_pkTexture) {
                value.m_pkTexture->Release();
            }
        }
        for (Program& program : m_kModel.m_kPrograms) {
            if (program.m_pkVertexShader) {
                program.m_pkVertexShader->Release();
            }
            if (program.m_pkPixelShader) {
                program.m_pkPixelShader->Release();
            }
        }
        DropSavedStates();
        if (m_pkStateManager) {
            m_pkStateManager->Release();
        }
        if (m_pkDevice) {
            m_pkDevice->Release();
        }
    }

    // Marks the effect as the inside of a compiler object: afterwards QueryEffect returns null and
    // Begin refuses to start.
    void SetCompilerOnly() { m_bCompiler = true; }

    // Compiles every program the passes name; with a device, creates them.
    bool Build(std::string& errors) {
        // The first program that does not compile ends the loop. Shaders already created for
        // earlier programs stay in the model, and the destructor frees them when BuildEffect
        // releases the effect.
        for (Program& program : m_kModel.m_kPrograms) {
            std::string messages;
            if (!platform::CompileHlsl(m_kModel.m_kHlsl.c_str(), m_kModel.m_kHlsl.size(),
                                       program.m_kEntry.c_str(), program.m_kProfile.c_str(),
                                       program.m_kTokens, messages)) {
                // The entry function and profile go in front of the compiler's text, since one
                // effect can hold many programs and the text alone need not tell which one failed.
                errors = program.m_kEntry + " (" + program.m_kProfile + "): " + messages;
                return false;
            }
            std::string reason;
            platform::ReadShaderConstantTable(program.m_kTokens.data(), program.m_kTokens.size(),
                                              program.m_kConstants, reason);
            // The compiler keeps every global in the program's constants; only those the
            // program's functions mention are its parameters.
            for (const platform::ShaderConstantInfo& info : program.m_kConstants.m_kConstants) {
                const bool read = std::find(program.m_kUsedNames.begin(),
                                            program.m_kUsedNames.end(),
                                            info.m_kName) != program.m_kUsedNames.end();
                // One entry is appended per constant, so m_kConstantValues[k] belongs to
                // m_kConstants[k], and later code uses the same k for both. A constant that is not
                // read, or that matches no parameter, still gets kNoProgram; leaving it out would
                // shift the entries after it. Build must run only once for the same reason.
                program.m_kConstantValues.push_back(read ? FindParameter(info.m_kName.c_str())
                                                         : kNoProgram);
            }
            if (!m_pkDevice) {
                continue;
            }
            const auto count = static_cast<std::uint32_t>(program.m_kTokens.size());
            // A program the device refuses leaves its passes invalid (ValidateTechnique).
            if (program.m_bVertex) {
                m_pkDevice->CreateVertexShader(program.m_kTokens.data(), count,
                                               &program.m_pkVertexShader);
            } else {
                m_pkDevice->CreatePixelShader(program.m_kTokens.data(), count,
                                              &program.m_pkPixelShader);
            }
        }
        return true;
    }

    // The reference added here belongs to the caller, who must release it.
    ID3DXEffect* QueryEffect() override {
        if (m_bCompiler) {
            return nullptr;
        }
        AddRef();
        return this;
    }

    HRESULT GetDesc(D3DXEFFECT_DESC* desc) override {
        if (!desc) {
            return D3DERR_INVALIDCALL;
        }
        desc->Creator = "lodestar effect";
        desc->Parameters = static_cast<std::uint32_t>(m_kModel.m_kParameters.size());
        desc->Techniques = static_cast<std::uint32_t>(m_kModel.m_kTechniques.size());
        desc->Functions = static_cast<std::uint32_t>(m_kModel.m_kPrograms.size());
        return D3D_OK;
    }

    // The name and semantic point into the model, so they last only as long as the effect and must
    // not be freed. Looking the handle up also counts as a touch, so the next CommitChanges sends
    // the constants again.
    HRESULT GetParameterDesc(D3DXHANDLE handle, D3DXPARAMETER_DESC* desc) override {
        const Value* value = FindValue(handle);
        if (!value || !desc) {
            return D3DERR_INVALIDCALL;
        }
        desc->Name = value->m_kName.c_str();
        // A null pointer means the parameter declares no semantic at all.
        desc->Semantic = value->m_bHasSemantic ? value->m_kSemantic.c_str() : nullptr;
        desc->Class = value->m_eClass;
        desc->Type = value->m_eType;
        desc->Rows = value->m_uiRows;
        desc->Columns = value->m_uiColumns;
        desc->Elements = value->m_uiElements;
        desc->Annotations = static_cast<std::uint32_t>(value->m_kAnnotations.size());
        desc->StructMembers = value->m_uiStructMembers;
        desc->Flags = 0;
        // Counted from the stored floats at 4 bytes each: sixteen floats give 64.
        desc->Bytes = static_cast<std::uint32_t>(value->m_kFloats.size() * 4);
        return D3D_OK;
    }

    HRESULT GetTechniqueDesc(D3DXHANDLE handle, D3DXTECHNIQUE_DESC* desc) override {
        const platform::fx::Technique* technique = FindTechnique(handle);
        if (!technique || !desc) {
            return D3DERR_INVALIDCALL;
        }
        desc->Name = technique->m_kName.c_str();
        desc->Passes = static_cast<std::uint32_t>(technique->m_kPasses.size());
        desc->Annotations = static_cast<std::uint32_t>(technique->m_kAnnotations.size());
        return D3D_OK;
    }

    // The record is cleared first, so a pass without a shader of one kind reports a null function
    // and 0 tokens for it. The counts are in 32-bit tokens, not bytes, and the pointers lead into
    // the programs' own storage. If two states name programs of the same kind, the later one is
    // reported.
    HRESULT GetPassDesc(D3DXHANDLE handle, D3DXPASS_DESC* desc) override {
        const platform::fx::Pass* pass = FindPass(handle);
        if (!pass || !desc) {
            return D3DERR_INVALIDCALL;
        }
        *desc = D3DXPASS_DESC{};
        desc->Name = pass->m_kName.c_str();
        desc->Annotations = static_cast<std::uint32_t>(pass->m_kAnnotations.size());
        for (const State& state : pass->m_kStates) {
            if (state.m_uiProgram == kNoProgram) {
                continue;
            }
            const Program& program = m_kModel.m_kPrograms[state.m_uiProgram];
            const auto count = static_cast<std::uint32_t>(program.m_kTokens.size());
            if (state.m_eKind == StateKind::VERTEX_SHADER) {
                desc->pVertexShaderFunction = program.m_kTokens.data();
                desc->VertexShaderTokens = count;
            } else if (state.m_eKind == StateKind::PIXEL_SHADER) {
                desc->pPixelShaderFunction = program.m_kTokens.data();
                desc->PixelShaderTokens = count;
            }
        }
        return D3D_OK;
    }

    // A non-null parent is refused, so struct members and array elements cannot be reached this
    // way. The index counts parameters, while the handle carries the position among all values,
    // which include annotations: parameter 2 stored as value 7 gives 0x01000007.
    D3DXHANDLE GetParameter(D3DXHANDLE parent, std::uint32_t index) override {
        if (parent || index >= m_kModel.m_kParameters.size()) {
            return nullptr;
        }
        return EffectHandle(kEffectValueTag, m_kModel.m_kParameters[index]);
    }

    // The name must match exactly, case included, and only the effect's parameters are searched,
    // not annotations.
    D3DXHANDLE GetParameterByName(D3DXHANDLE parent, const char* name) override {
        if (parent || !name) {
            return nullptr;
        }
        const std::uint32_t index = FindParameter(name);
        return index == kNoProgram ? nullptr : EffectHandle(kEffectValueTag, index);
    }

    // The object may be a parameter, a technique or a pass. The annotation comes back as an
    // ordinary value handle, so the value getters read it as they read a parameter.
    D3DXHANDLE GetAnnotation(D3DXHANDLE object, std::uint32_t index) override {
        const std::vector<std::uint32_t>* list = AnnotationsOf(object);
        if (!list || index >= list->size()) {
            return nullptr;
        }
        return EffectHandle(kEffectValueTag, (*list)[index]);
    }

    D3DXHANDLE GetAnnotationByName(D3DXHANDLE object, const char* name) override {
        const std::vector<std::uint32_t>* list = AnnotationsOf(object);
        if (!list || !name) {
            return nullptr;
        }
        for (const std::uint32_t index : *list) {
            if (m_kModel.m_kValues[index].m_kName == name) {
                return EffectHandle(kEffectValueTag, index);
            }
        }
        return nullptr;
    }

    D3DXHANDLE GetTechnique(std::uint32_t index) override {
        return index < m_kModel.m_kTechniques.size() ? EffectHandle(kEffectTechniqueTag, index)
                                                     : nullptr;
    }

    D3DXHANDLE GetTechniqueByName(const char* name) override {
        if (!name) {
            return nullptr;
        }
        for (std::uint32_t t = 0; t < m_kModel.m_kTechniques.size(); ++t) {
            if (m_kModel.m_kTechniques[t].m_kName == name) {
                return EffectHandle(kEffectTechniqueTag, t);
            }
        }
        return nullptr;
    }

    D3DXHANDLE GetPass(D3DXHANDLE technique, std::uint32_t index) override {
        const platform::fx::Technique* found = FindTechnique(technique);
        // The pass index has 12 bits in the handle, hence the bound of 4096 next to the range
        // check.
        if (!found || index >= found->m_kPasses.size() || index >= 4096) {
            return nullptr;
        }
        const auto t = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(technique) &
                                                  0xFFFFFFu);
        // Pass 3 of technique 2 becomes 0x03002003, which FindPass splits into 2 and 3 again.
        return EffectHandle(kEffectPassTag, t << 12 | index);
    }

    // ---- values ----

    HRESULT SetBool(D3DXHANDLE handle, std::int32_t value) override {
        return SetFirst(handle, value ? 1.0f : 0.0f);
    }
    // Numbers are stored as floats, so true is any stored value other than zero: after SetFloat
    // with 0.5 this gives 1. On failure the output is left alone, and a null output is accepted.
    HRESULT GetBool(D3DXHANDLE handle, std::int32_t* value) override {
        float f = 0.0f;
        const HRESULT result = GetFirst(handle, f);
        if (value && Succeeded(result)) {
            *value = f != 0.0f;
        }
        return result;
    }
    // A float holds whole numbers exactly only up to 2^24, so 16777217 is stored, and read back,
    // as 16777216.
    HRESULT SetInt(D3DXHANDLE handle, std::int32_t value) override {
        return SetFirst(handle, static_cast<float>(value));
    }
    // The conversion drops the fraction toward zero: a stored 2.9 reads as 2 and -2.9 as -2.
    HRESULT GetInt(D3DXHANDLE handle, std::int32_t* value) override {
        float f = 0.0f;
        const HRESULT result = GetFirst(handle, f);
        if (value && Succeeded(result)) {
            *value = static_cast<std::int32_t>(f);
        }
        return result;
    }
    HRESULT SetFloat(D3DXHANDLE handle, float value) override {
        return SetFirst(handle, value);
    }
    HRESULT GetFloat(D3DXHANDLE handle, float* value) override {
        float f = 0.0f;
        const HRESULT result = GetFirst(handle, f);
        if (value && Succeeded(result)) {
            *value = f;
        }
        return result;
    }
    // Copies at most as many floats as the value holds. Extra input is ignored, and with a shorter
    // input the remaining floats keep their old contents. A null pointer is accepted only with a
    // count of 0.
    HRESULT SetFloatArray(D3DXHANDLE handle, const float* values, std::uint32_t count) override {
        Value* value = FindNumeric(handle);
        if (!value || (!values && count)) {
            return D3DERR_INVALIDCALL;
        }
        std::copy_n(values, std::min<std::size_t>(count, value->m_kFloats.size()),
                    value->m_kFloats.begin());
        return D3D_OK;
    }
    // Fills the whole output: a value of three floats read with a count of 5 gives its three
    // floats and then two zeros.
    HRESULT GetFloatArray(D3DXHANDLE handle, float* values, std::uint32_t count) override {
        Value* value = FindNumeric(handle);
        if (!value || (!values && count)) {
            return D3DERR_INVALIDCALL;
        }
        const std::size_t n = std::min<std::size_t>(count, value->m_kFloats.size());
        std::copy_n(value->m_kFloats.begin(), n, values);
        std::fill(values + n, values + count, 0.0f);
        return D3D_OK;
    }
    HRESULT SetVector(D3DXHANDLE handle, const float* vector) override {
        return SetVectorArray(handle, vector, 1);
    }
    HRESULT GetVector(D3DXHANDLE handle, float* vector) override {
        return GetVectorArray(handle, vector, 1);
    }
    // Each element takes as many components of its vector as it has columns.
    HRESULT SetVectorArray(D3DXHANDLE handle, const float* vectors, std::uint32_t count) override {
        // The input is always four floats per vector, however narrow the parameter. For an array
        // of three-component vectors, element 1 is read from floats 4 to 6 and stored at 3 to 5,
        // since storage has no padding.
        Value* value = FindNumeric(handle);
        if (!value || !vectors || !IsVectorLike(*value)) {
            return D3DERR_INVALIDCALL;
        }
        const std::uint32_t columns = value->m_uiColumns;
        // A parameter that is not an array has an element count of 0 and is treated as one
        // element.
        const std::uint32_t elements = std::max(value->m_uiElements, 1u);
        for (std::uint32_t e = 0; e < count && e < elements; ++e) {
            std::copy_n(vectors + 4 * e, columns, value->m_kFloats.begin() + e * columns);
        }
        return D3D_OK;
    }
    // The reverse of SetVectorArray: components beyond the columns and vectors beyond the array
    // are written as 0, so all 4 * count floats are set.
    HRESULT GetVectorArray(D3DXHANDLE handle, float* vectors, std::uint32_t count) override {
        Value* value = FindNumeric(handle);
        if (!value || !vectors || !IsVectorLike(*value)) {
            return D3DERR_INVALIDCALL;
        }
        const std::uint32_t columns = value->m_uiColumns;
        const std::uint32_t elements = std::max(value->m_uiElements, 1u);
        for (std::uint32_t e = 0; e < count; ++e) {
            for (std::uint32_t c = 0; c < 4; ++c) {
                vectors[4 * e + c] =
                    e < elements && c < columns ? value->m_kFloats[e * columns + c] : 0.0f;
            }
        }
        return D3D_OK;
    }
    HRESULT SetMatrix(D3DXHANDLE handle, const D3DMATRIX* matrix) override {
        return SetMatrices(handle, matrix, 1, false);
    }
    HRESULT GetMatrix(D3DXHANDLE handle, D3DMATRIX* matrix) override {
        return GetMatrixOf(handle, matrix, false);
    }
    HRESULT SetMatrixTranspose(D3DXHANDLE handle, const D3DMATRIX* matrix) override {
        return SetMatrices(handle, matrix, 1, true);
    }
    HRESULT GetMatrixTranspose(D3DXHANDLE handle, D3DMATRIX* matrix) override {
        return GetMatrixOf(handle, matrix, true);
    }
    HRESULT SetMatrixArray(D3DXHANDLE handle, const D3DMATRIX* matrices,
                           std::uint32_t count) override {
        return SetMatrices(handle, matrices, count, false);
    }
    HRESULT SetMatrixTransposeArray(D3DXHANDLE handle, const D3DMATRIX* matrices,
                                    std::uint32_t count) override {
        return SetMatrices(handle, matrices, count, true);
    }
    HRESULT GetString(D3DXHANDLE handle, const char** text) override {
        Value* value = FindValue(handle);
        // A string array has no single value.
        if (!value || !text || value->m_eType != D3DXPT_STRING || value->m_uiElements > 0) {
            return D3DERR_INVALIDCALL;
        }
        *text = value->m_kString.c_str();
        return D3D_OK;
    }
    HRESULT SetTexture(D3DXHANDLE handle, IDirect3DBaseTexture9* texture) override {
        Value* value = FindValue(handle);
        // The range test relies on the texture types being consecutive values, from the general
        // one to the cube texture.
        if (!value || value->m_eType < D3DXPT_TEXTURE || value->m_eType > D3DXPT_TEXTURECUBE) {
            return D3DERR_INVALIDCALL;
        }
        // The value must own one reference to whatever it ends up holding, because the destructor
        // releases it. The device sees the new texture only when a pass sends it.
        platform::d3d9::Hold(value->m_pkTexture, texture);
        return D3D_OK;
    }
    HRESULT GetTexture(D3DXHANDLE handle, IDirect3DBaseTexture9** texture) override {
        Value* value = FindValue(handle);
        if (!value || !texture || value->m_eType < D3DXPT_TEXTURE ||
            value->m_eType > D3DXPT_TEXTURECUBE) {
            return D3DERR_INVALIDCALL;
        }
        *texture = platform::d3d9::AddRefd(value->m_pkTexture);
        return D3D_OK;
    }

    // ---- the effect ----

    HRESULT GetDevice(IDirect3DDevice9** device) override {
        if (!device) {
            return D3DERR_INVALIDCALL;
        }
        *device = platform::d3d9::AddRefd(m_pkDevice);
        return D3D_OK;
    }

    // A parameter counts as used when a state of the technique refers to it, when a program there
    // reads it, or when a sampler met in either way names it as its texture.
    bool IsParameterUsed(D3DXHANDLE parameter, D3DXHANDLE technique) override {
        const Value* value = FindValue(parameter);
        const platform::fx::Technique* found = FindTechnique(technique);
        if (!value || !found) {
            return false;
        }
        // FindValue returns an element of m_kValues, so the distance from the start is the value's
        // index, the form in which states and programs store their references.
        const auto index = static_cast<std::uint32_t>(value - m_kModel.m_kValues.data());
        for (const platform::fx::Pass& pass : found->m_kPasses) {
            for (const State& state : pass.m_kStates) {
                // The reference index is looked at only when the state is marked as having one.
                if (state.m_bReference && (state.m_uiReference == index ||
                                           SamplerNamesTexture(state.m_uiReference, index))) {
                    return true;
                }
                if (state.m_uiProgram == kNoProgram) {
                    continue;
                }
                // Build left kNoProgram for constants the program's functions do not mention, so a
                // global that is merely declared does not count as used.
                for (const std::uint32_t read :
                     m_kModel.m_kPrograms[state.m_uiProgram].m_kConstantValues) {
                    if (read == index || (read != kNoProgram && SamplerNamesTexture(read, index))) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    // Checks the programs only: each must fit the shader version the device reports and must have
    // been created. Other states are not tried. It needs a device, so an effect built for the
    // compiler gets D3DERR_INVALIDCALL.
    HRESULT ValidateTechnique(D3DXHANDLE technique) override {
        const platform::fx::Technique* found = FindTechnique(technique);
        if (!found || !m_pkDevice) {
            return D3DERR_INVALIDCALL;
        }
        D3DCAPS9 caps{};
        if (Failed(m_pkDevice->GetDeviceCaps(&caps))) {
            return E_FAIL;
        }
        for (const platform::fx::Pass& pass : found->m_kPasses) {
            for (const State& state : pass.m_kStates) {
                if (state.m_uiProgram == kNoProgram) {
                    continue;
                }
                const Program& program = m_kModel.m_kPrograms[state.m_uiProgram];
                const std::uint32_t limit =
                    program.m_bVertex ? caps.VertexShaderVersion : caps.PixelShaderVersion;
                // The low word of a version holds major and minor, and the upper word tells vertex
                // from pixel shaders. Masked, shader model 3.0 is 0x0300 and fails against a limit
                // of 0x0200. The second test catches programs the device refused in Build.
                if ((program.m_uiVersion & 0xFFFF) > (limit & 0xFFFF) ||
                    (program.m_bVertex ? !program.m_pkVertexShader : !program.m_pkPixelShader)) {
                    return E_FAIL;
                }
            }
        }
        return D3D_OK;
    }

    // Call this before Begin. Begin records the states of the technique current at that moment,
    // while BeginPass looks the current one up again, so a change in between can run passes whose
    // states End does not restore.
    HRESULT SetTechnique(D3DXHANDLE technique) override {
        if (!FindTechnique(technique)) {
            return D3DERR_INVALIDCALL;
        }
        m_pkTechnique = technique;
        return D3D_OK;
    }
    // Null until SetTechnique succeeds; no technique is chosen by default, and Begin fails without
    // one.
    D3DXHANDLE GetCurrentTechnique() override { return m_pkTechnique; }

    // Records state but applies none; the settings go out in BeginPass. The caller runs the passes
    // itself, from 0 up to the count returned here.
    HRESULT Begin(std::uint32_t* passes, std::uint32_t flags) override {
        const platform::fx::Technique* technique = FindTechnique(m_pkTechnique);
        if (!technique || m_bCompiler) {
            return D3DERR_INVALIDCALL;
        }
        if (passes) {
            *passes = static_cast<std::uint32_t>(technique->m_kPasses.size());
        }
        // Values left from a Begin that had no End are released without being restored, so that
        // the list describes only this run.
        DropSavedStates();
        if (!(flags & D3DXFX_DONOTSAVESTATE)) {
            SaveStates(*technique, flags);
        }
        m_bBegun = true;
        m_pkPass = nullptr;
        return D3D_OK;
    }

    // Applies the pass's states in their stored order and then sends the constants. The result is
    // that of the constants; a state the device refuses does not show in it.
    HRESULT BeginPass(std::uint32_t index) override {
        const platform::fx::Technique* technique = FindTechnique(m_pkTechnique);
        if (!m_bBegun || !technique || index >= technique->m_kPasses.size() || !m_pkDevice) {
            return D3DERR_INVALIDCALL;
        }
        m_pkPass = &technique->m_kPasses[index];
        // Forces CommitChanges to send even when no value has changed, since other drawing may
        // have overwritten the shader registers since the last pass.
        m_pkSentPass = nullptr;
        for (const State& state : m_pkPass->m_kStates) {
            ApplyState(state, state.m_uiIndex);
        }
        return CommitChanges();
    }

    // Sends the pass's constants; with no value touched since they were last sent in this
    // pass (a commit right after BeginPass), the device already holds each of them.
    HRESULT CommitChanges() override {
        if (!m_pkPass) {
            return D3DERR_INVALIDCALL;
        }
        // The same pass and an unchanged touch count mean nothing new to send, so the result of
        // the last sending is repeated, failures included.
        if (m_pkSentPass == m_pkPass && m_uiSentTouches == m_uiValueTouches) {
            return m_hSent;
        }
        HRESULT result = D3D_OK;
        for (const State& state : m_pkPass->m_kStates) {
            if (state.m_uiProgram != kNoProgram) {
                const HRESULT sent = SendConstants(m_kModel.m_kPrograms[state.m_uiProgram]);
                // A failure does not stop the loop: the other programs still get their constants,
                // and the last failure is what the caller sees.
                result = Failed(sent) ? sent : result;
            }
        }
        m_pkSentPass = m_pkPass;
        // The count can be noted after sending because SendConstants reads the values directly and
        // does not raise it.
        m_uiSentTouches = m_uiValueTouches;
        m_hSent = result;
        return result;
    }

    // Leaves the pass's settings on the device; they stay until another pass replaces them or End
    // restores the recorded ones.
    HRESULT EndPass() override {
        if (!m_pkPass) {
            return D3DERR_INVALIDCALL;
        }
        m_pkPass = nullptr;
        m_pkSentPass = nullptr;
        return D3D_OK;
    }

    // Also closes a pass still open. After a Begin told not to save state the list is empty, so
    // nothing is restored.
    HRESULT End() override {
        if (!m_bBegun) {
            return D3DERR_INVALIDCALL;
        }
        m_bBegun = false;
        m_pkPass = nullptr;
        RestoreSavedStates();
        return D3D_OK;
    }

    // The new manager is referenced before the old one is released, so setting the same manager
    // again cannot destroy it in between. Null returns to sending straight to the device.
    HRESULT SetStateManager(ID3DXEffectStateManager* manager) override {
        if (manager) {
            manager->AddRef();
        }
        if (m_pkStateManager) {
            m_pkStateManager->Release();
        }
        m_pkStateManager = manager;
        // What was sent went through the previous receiver, so the next commit must send
        // everything through the new one.
        m_pkSentPass = nullptr;
        return D3D_OK;
    }
    HRESULT GetStateManager(ID3DXEffectStateManager** manager) override {
        if (!manager) {
            return D3DERR_INVALIDCALL;
        }
        *manager = m_pkStateManager;
        // The caller gets a reference of its own to release; with no manager set it gets null and
        // D3D_OK.
        if (m_pkStateManager) {
            m_pkStateManager->AddRef();
        }
        return D3D_OK;
    }
    // Programs and values live in managed memory of the device: nothing to drop.
    HRESULT OnLostDevice() override { return D3D_OK; }
    HRESULT OnResetDevice() override { return D3D_OK; }

private:
    // A scalar is handled as a vector with one column, which lets the vector calls serve both.
    static bool IsVectorLike(const Value& value) {
        return value.m_eClass == D3DXPC_VECTOR || value.m_eClass == D3DXPC_SCALAR;
    }
    static bool IsMatrix(const Value& value) {
        return value.m_eClass == D3DXPC_MATRIX_ROWS || value.m_eClass == D3DXPC_MATRIX_COLUMNS;
    }

    // Returns the position in m_kValues, not in the parameter list. kNoProgram serves here as the
    // general mark for no index, so callers must test for it before indexing.
    std::uint32_t FindParameter(const char* name) const {
        for (const std::uint32_t index : m_kModel.m_kParameters) {
            if (m_kModel.m_kValues[index].m_kName == name) {
                return index;
            }
        }
        return kNoProgram;
    }

    // Every way to a value that may change it goes through here: the next commit sends again.
    Value* FindValue(D3DXHANDLE handle) {
        // Raised for reads and failed lookups too. That costs at most a needless resend, whereas a
        // missed write would leave old constants on the device.
        ++m_uiValueTouches;
        const auto bits = reinterpret_cast<std::uintptr_t>(handle);
        // All bits above the low 24 must equal the tag, so a null handle, a technique or a pass is
        // refused before the index is tested.
        if ((bits & ~std::uintptr_t{0xFFFFFF}) != kEffectValueTag ||
            (bits & 0xFFFFFF) >= m_kModel.m_kValues.size()) {
            return nullptr;
        }
        return &m_kModel.m_kValues[bits & 0xFFFFFF];
    }
    // Leaves out objects and structs, so that the float calls cannot work on a string, texture or
    // sampler.
    Value* FindNumeric(D3DXHANDLE handle) {
        Value* value = FindValue(handle);
        return value && value->m_eClass != D3DXPC_OBJECT && value->m_eClass != D3DXPC_STRUCT
                   ? value
                   : nullptr;
    }
    const platform::fx::Technique* FindTechnique(D3DXHANDLE handle) const {
        const auto bits = reinterpret_cast<std::uintptr_t>(handle);
        if ((bits & ~std::uintptr_t{0xFFFFFF}) != kEffectTechniqueTag ||
            (bits & 0xFFFFFF) >= m_kModel.m_kTechniques.size()) {
            return nullptr;
        }
        return &m_kModel.m_kTechniques[bits & 0xFFFFFF];
    }
    // Both packed indices are checked against the model, the technique first, because the pass
    // list belongs to it.
    const platform::fx::Pass* FindPass(D3DXHANDLE handle) const {
        const auto bits = reinterpret_cast<std::uintptr_t>(handle);
        if ((bits & ~std::uintptr_t{0xFFFFFF}) != kEffectPassTag) {
            return nullptr;
        }
        const std::uintptr_t technique = (bits & 0xFFFFFF) >> 12;
        const std::uintptr_t pass = bits & 0xFFF;
        if (technique >= m_kModel.m_kTechniques.size() ||
            pass >= m_kModel.m_kTechniques[technique].m_kPasses.size()) {
            return nullptr;
        }
        return &m_kModel.m_kTechniques[technique].m_kPasses[pass];
    }
    // The tags differ, so at most one of the three lookups can succeed. The first goes through
    // FindValue and therefore counts as a touch whatever the handle is.
    const std::vector<std::uint32_t>* AnnotationsOf(D3DXHANDLE handle) {
        if (const Value* value = FindValue(handle)) {
            return &value->m_kAnnotations;
        }
        if (const platform::fx::Technique* technique = FindTechnique(handle)) {
            return &technique->m_kAnnotations;
        }
        if (const platform::fx::Pass* pass = FindPass(handle)) {
            return &pass->m_kAnnotations;
        }
        return nullptr;
    }

    // Changes the first float only: SetFloat on a four-component vector sets x and leaves the
    // other three. A value without stored floats is refused.
    HRESULT SetFirst(D3DXHANDLE handle, float single) {
        Value* value = FindNumeric(handle);
        if (!value || value->m_kFloats.empty()) {
            return D3DERR_INVALIDCALL;
        }
        value->m_kFloats[0] = single;
        return D3D_OK;
    }
    HRESULT GetFirst(D3DXHANDLE handle, float& out) {
        Value* value = FindNumeric(handle);
        if (!value || value->m_kFloats.empty()) {
            return D3DERR_INVALIDCALL;
        }
        out = value->m_kFloats[0];
        return D3D_OK;
    }

    // Matrices keep their rows x columns of each 4 x 4 given.
    HRESULT SetMatrices(D3DXHANDLE handle, const D3DMATRIX* matrices, std::uint32_t count,
                        bool transpose) {
        Value* value = FindNumeric(handle);
        if (!value || !matrices || !IsMatrix(*value)) {
            return D3DERR_INVALIDCALL;
        }
        const std::uint32_t rows = value->m_uiRows;
        const std::uint32_t columns = value->m_uiColumns;
        const std::uint32_t elements = std::max(value->m_uiElements, 1u);
        // Matrices beyond the array are ignored, and elements beyond the count keep their
        // contents.
        for (std::uint32_t e = 0; e < count && e < elements; ++e) {
            for (std::uint32_t r = 0; r < rows; ++r) {
                for (std::uint32_t c = 0; c < columns; ++c) {
                    // Storage is row by row without gaps. With 4 rows and 3 columns, element 1,
                    // row 2, column 1 lands at (1 * 4 + 2) * 3 + 1 = 19.
                    value->m_kFloats[(e * rows + r) * columns + c] =
                        transpose ? matrices[e].m[c][r] : matrices[e].m[r][c];
                }
            }
        }
        return D3D_OK;
    }
    // Reads the first element only, even of a matrix array. Cells outside the parameter's rows and
    // columns come back as 0, not as an identity matrix.
    HRESULT GetMatrixOf(D3DXHANDLE handle, D3DMATRIX* matrix, bool transpose) {
        Value* value = FindNumeric(handle);
        if (!value || !matrix || !IsMatrix(*value)) {
            return D3DERR_INVALIDCALL;
        }
        *matrix = D3DMATRIX{};
        for (std::uint32_t r = 0; r < value->m_uiRows; ++r) {
            for (std::uint32_t c = 0; c < value->m_uiColumns; ++c) {
                const float v = value->m_kFloats[r * value->m_uiColumns + c];
                (transpose ? matrix->m[c][r] : matrix->m[r][c]) = v;
            }
        }
        return D3D_OK;
    }

    // ---- sending ----

    HRESULT SendRenderState(std::uint32_t state, std::uint32_t value) {
        // A state manager takes the call instead of the device, not in addition to it, so passing
        // the setting on is the manager's task. The other sending methods follow the same rule.
        return m_pkStateManager
                   ? m_pkStateManager->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), value)
                   : m_pkDevice->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), value);
    }
    HRESULT SendSamplerState(std::uint32_t sampler, std::uint32_t state, std::uint32_t value) {
        const auto type = static_cast<D3DSAMPLERSTATETYPE>(state);
        return m_pkStateManager ? m_pkStateManager->SetSamplerState(sampler, type, value)
                                : m_pkDevice->SetSamplerState(sampler, type, value);
    }
    HRESULT SendTexture(std::uint32_t stage, IDirect3DBaseTexture9* texture) {
        return m_pkStateManager ? m_pkStateManager->SetTexture(stage, texture)
                                : m_pkDevice->SetTexture(stage, texture);
    }

    HRESULT SendVertexShader(IDirect3DVertexShader9* shader) {
        return m_pkStateManager ? m_pkStateManager->SetVertexShader(shader)
                                : m_pkDevice->SetVertexShader(shader);
    }
    HRESULT SendPixelShader(IDirect3DPixelShader9* shader) {
        return m_pkStateManager ? m_pkStateManager->SetPixelShader(shader)
                                : m_pkDevice->SetPixelShader(shader);
    }

    // The index comes as its own argument because RestoreSavedStates builds a State without
    // filling in m_uiIndex. Results are dropped, so one refused setting does not keep the later
    // ones from being applied.
    void ApplyState(const State& state, std::uint32_t index) {
        switch (state.m_eKind) {
        case StateKind::RENDER:
            SendRenderState(state.m_uiState, state.m_uiValue);
            break;
        case StateKind::STAGE: {
            const auto type = static_cast<D3DTEXTURESTAGESTATETYPE>(state.m_uiState);
            if (m_pkStateManager) {
                m_pkStateManager->SetTextureStageState(index, type, state.m_uiValue);
            } else {
                m_pkDevice->SetTextureStageState(index, type, state.m_uiValue);
            }
            break;
        }
        case StateKind::SAMPLER:
            SendSamplerState(index, state.m_uiState, state.m_uiValue);
            break;
        case StateKind::TEXTURE:
            // The texture is looked up at this moment, so the pass gets what the parameter holds
            // now; a null one clears the stage.
            SendTexture(index, m_kModel.m_kValues[state.m_uiReference].m_pkTexture);
            break;
        case StateKind::VERTEX_SHADER: {
            // A state without a program sends null, which takes the current vertex shader off the
            // device.
            SendVertexShader(state.m_uiProgram == kNoProgram
                                 ? nullptr
                                 : m_kModel.m_kPrograms[state.m_uiProgram].m_pkVertexShader);
            break;
        }
        case StateKind::PIXEL_SHADER: {
            SendPixelShader(state.m_uiProgram == kNoProgram
                                ? nullptr
                                : m_kModel.m_kPrograms[state.m_uiProgram].m_pkPixelShader);
            break;
        }
        }
    }

    // The start and the count are in registers of four floats, so data must hold 4 * count floats.
    HRESULT SendFloats(bool vertex, std::uint32_t first, const float* data, std::uint32_t count) {
        if (m_pkStateManager) {
            return vertex ? m_pkStateManager->SetVertexShaderConstantF(first, data, count)
                          : m_pkStateManager->SetPixelShaderConstantF(first, data, count);
        }
        return vertex ? m_pkDevice->SetVertexShaderConstantF(first, data, count)
                      : m_pkDevice->SetPixelShaderConstantF(first, data, count);
    }
    // Integer registers take four values each and boolean registers one, so the same count stands
    // for a different amount of data.
    HRESULT SendInts(bool vertex, bool booleans, std::uint32_t first, const std::int32_t* data,
                     std::uint32_t count) {
        if (m_pkStateManager) {
            if (booleans) {
                return vertex ? m_pkStateManager->SetVertexShaderConstantB(first, data, count)
                              : m_pkStateManager->SetPixelShaderConstantB(first, data, count);
            }
            return vertex ? m_pkStateManager->SetVertexShaderConstantI(first, data, count)
                          : m_pkStateManager->SetPixelShaderConstantI(first, data, count);
        }
        if (booleans) {
            return vertex ? m_pkDevice->SetVertexShaderConstantB(first, data, count)
                          : m_pkDevice->SetPixelShaderConstantB(first, data, count);
        }
        return vertex ? m_pkDevice->SetVertexShaderConstantI(first, data, count)
                      : m_pkDevice->SetPixelShaderConstantI(first, data, count);
    }

    // The program's constants from their parameters: each element of a value takes
    // register count / elements registers; a matrix whose constant is column-major puts
    // one column in each register, otherwise one row; vectors and scalars one element per
    // register.
    HRESULT SendConstants(const Program& program) {
        HRESULT result = D3D_OK;
        const auto& constants = program.m_kConstants.m_kConstants;
        for (std::size_t k = 0; k < constants.size(); ++k) {
            // The slot Build filled for this constant. Without a parameter behind it nothing is
            // sent, and the register keeps what it had.
            const std::uint32_t index = program.m_kConstantValues[k];
            if (index == kNoProgram) {
                continue;
            }
            const platform::ShaderConstantInfo& info = constants[k];
            // Taken from the model directly: going through FindValue would count as a touch and
            // defeat the check in CommitChanges.
            Value& value = m_kModel.m_kValues[index];
            // For a sampler the registers are texture units, so it is sent as textures and sampler
            // states rather than as numbers.
            if (info.m_eRegisterSet == platform::ShaderRegisterSet::SAMPLER) {
                SendSampler(info.m_usRegisterIndex, info.m_usRegisterCount, value);
                continue;
            }
            if (value.m_kFloats.empty() || info.m_usRegisterCount == 0) {
                continue;
            }
            const std::uint32_t elements = std::max(value.m_uiElements, 1u);
            // Two 4 x 4 matrices in 8 registers take 4 each. The lower bound of 1 covers an array
            // given fewer registers than it has elements: 3 / 4 would be 0 and put every element
            // on the same register.
            const std::uint32_t perElement =
                std::max<std::uint32_t>(info.m_usRegisterCount / elements, 1);
            const std::uint32_t rows = value.m_uiRows;
            const std::uint32_t columns = value.m_uiColumns;
            // The compiled constant decides the layout, not the parameter's own class, because the
            // shader reads the registers in the order the compiler chose.
            const bool byColumn = IsMatrix(value) && info.m_usClass == D3DXPC_MATRIX_COLUMNS;
            // Starts at zero, so components the value does not supply reach the shader as 0.
            std::vector<float> registers(std::size_t{4} * info.m_usRegisterCount, 0.0f);
            for (std::uint32_t e = 0; e < elements; ++e) {
                // Stops where the constant's registers end: of four elements in 3 registers the
                // last is not sent, since writing it would run past the buffer.
                if (e * perElement >= info.m_usRegisterCount) {
                    break;
                }
                const float* source = value.m_kFloats.data() + std::size_t{e} * rows * columns;
                float* target = registers.data() + std::size_t{4} * e * perElement;
                if (!IsMatrix(value)) {
                    // A vector or scalar fills the start of one register; a three-component vector
                    // leaves w at 0.
                    std::copy_n(source, columns, target);
                    continue;
                }
                // A matrix may have been given fewer registers than it has rows or columns: a 4 x
                // 4 with 3 registers sends its first three only.
                const std::uint32_t outer = std::min(perElement, byColumn ? columns : rows);
                for (std::uint32_t o = 0; o < outer; ++o) {
                    for (std::uint32_t i = 0; i < (byColumn ? rows : columns) && i < 4; ++i) {
                        // By column, register o collects component o of each row. With 4 rows and
                        // 3 columns, register 1 takes stored floats 1, 4, 7 and 10.
                        target[4 * o + i] = byColumn ? source[i * columns + o]
                                                     : source[o * columns + i];
                    }
                }
            }
            HRESULT sent = D3D_OK;
            if (info.m_eRegisterSet == platform::ShaderRegisterSet::FLOAT4) {
                sent = SendFloats(program.m_bVertex, info.m_usRegisterIndex, registers.data(),
                                  info.m_usRegisterCount);
            } else {
                const bool booleans = info.m_eRegisterSet == platform::ShaderRegisterSet::BOOL;
                std::vector<std::int32_t> ints;
                for (std::uint32_t r = 0; r < info.m_usRegisterCount; ++r) {
                    for (std::uint32_t c = 0; c < (booleans ? 1u : 4u); ++c) {
                        // The stored floats become whole numbers with the fraction dropped. An
                        // integer scalar of 12 fills its register as 12, 0, 0, 0, while a boolean
                        // register takes the first component alone.
                        ints.push_back(static_cast<std::int32_t>(registers[4 * r + c]));
                    }
                }
                sent = SendInts(program.m_bVertex, booleans, info.m_usRegisterIndex, ints.data(),
                                info.m_usRegisterCount);
            }
            // Sending goes on after a failure; the last failure is returned.
            result = Failed(sent) ? sent : result;
        }
        return result;
    }

    // Whether a sampler's blocks name the texture parameter.
    bool SamplerNamesTexture(std::uint32_t sampler, std::uint32_t texture) const {
        // Both arguments are positions in m_kValues. A value without sampler elements gives false,
        // so callers need not test first whether it is a sampler.
        for (const Value::SamplerElement& element : m_kModel.m_kValues[sampler].m_kSamplerElements) {
            if (element.m_uiTexture == texture) {
                return true;
            }
        }
        return false;
    }

    // A sampler the program reads: each element's texture and sampler states, on the
    // units from the first on.
    void SendSampler(std::uint32_t unit, std::uint32_t units, const Value& sampler) {
        // Bounded by both counts: units beyond the sampler's elements are left as they are, and
        // elements beyond the units are skipped.
        for (std::uint32_t e = 0; e < units && e < sampler.m_kSamplerElements.size(); ++e) {
            const Value::SamplerElement& element = sampler.m_kSamplerElements[e];
            // An element that names no texture leaves the unit's current one in place, while a
            // named parameter holding null clears it.
            if (element.m_uiTexture != kNoProgram) {
                SendTexture(unit + e, m_kModel.m_kValues[element.m_uiTexture].m_pkTexture);
            }
            for (const State& state : element.m_kStates) {
                if (state.m_eKind == StateKind::SAMPLER) {
                    SendSamplerState(unit + e, state.m_uiState, state.m_uiValue);
                }
            }
        }
    }

    // ---- state saved by Begin, restored by End ----

    // One device value a pass may change, as it was before Begin.
    struct SavedState {
        // The kind decides which of the later members is meaningful. Copying the record does not
        // add references, so the copy in m_kSaved carries the one that DropSavedStates releases.
        StateKind m_eKind = StateKind::RENDER;
        std::uint32_t m_uiIndex = 0;
        std::uint32_t m_uiState = 0;
        std::uint32_t m_uiValue = 0;
        IDirect3DBaseTexture9* m_pkTexture = nullptr;     // one reference
        IDirect3DVertexShader9* m_pkVertexShader = nullptr; // one reference
        IDirect3DPixelShader9* m_pkPixelShader = nullptr;   // one reference
    };

    // Reads straight from the device even when a state manager is set, since the manager is used
    // here only for setting.
    void SaveOne(StateKind kind, std::uint32_t index, std::uint32_t state, std::uint32_t flags) {
        // The flags leave out shaders or sampler states as asked. Textures are still recorded when
        // sampler states are left out.
        if (((kind == StateKind::VERTEX_SHADER || kind == StateKind::PIXEL_SHADER) &&
             (flags & D3DXFX_DONOTSAVESHADERSTATE)) ||
            (kind == StateKind::SAMPLER && (flags & D3DXFX_DONOTSAVESAMPLERSTATE))) {
            return;
        }
        // Several passes often set the same state; one record is enough, and for textures and
        // shaders a second would only hold another reference.
        for (const SavedState& saved : m_kSaved) {
            if (saved.m_eKind == kind && saved.m_uiIndex == index && saved.m_uiState == state) {
                return;
            }
        }
        SavedState saved;
        saved.m_eKind = kind;
        saved.m_uiIndex = index;
        saved.m_uiState = state;
        HRESULT result = D3D_OK;
        switch (kind) {
        case StateKind::RENDER:
            result = m_pkDevice->GetRenderState(static_cast<D3DRENDERSTATETYPE>(state),
                                                &saved.m_uiValue);
            break;
        case StateKind::STAGE:
            result = m_pkDevice->GetTextureStageState(
                index, static_cast<D3DTEXTURESTAGESTATETYPE>(state), &saved.m_uiValue);
            break;
        case StateKind::SAMPLER:
            result = m_pkDevice->GetSamplerState(index, static_cast<D3DSAMPLERSTATETYPE>(state),
                                                 &saved.m_uiValue);
            break;
        case StateKind::TEXTURE:
            result = m_pkDevice->GetTexture(index, &saved.m_pkTexture);
            break;
        case StateKind::VERTEX_SHADER:
            result = m_pkDevice->GetVertexShader(&saved.m_pkVertexShader);
            break;
        case StateKind::PIXEL_SHADER:
            result = m_pkDevice->GetPixelShader(&saved.m_pkPixelShader);
            break;
        }
        // A value the device will not report is not recorded, so End leaves that setting as the
        // passes left it.
        if (Succeeded(result)) {
            m_kSaved.push_back(saved);
        }
    }

    // Every value the technique's passes set: their own states, and the textures and
    // sampler states of the samplers their programs read.
    void SaveStates(const platform::fx::Technique& technique, std::uint32_t flags) {
        if (!m_pkDevice) {
            return;
        }
        // All passes are walked before any is applied, so each record holds the value from before
        // the effect. Shader constants are not recorded, and End does not bring them back.
        for (const platform::fx::Pass& pass : technique.m_kPasses) {
            for (const State& state : pass.m_kStates) {
                SaveOne(state.m_eKind, state.m_uiIndex, state.m_uiState, flags);
                if (state.m_uiProgram == kNoProgram) {
                    continue;
                }
                const Program& program = m_kModel.m_kPrograms[state.m_uiProgram];
                const auto& constants = program.m_kConstants.m_kConstants;
                for (std::size_t k = 0; k < constants.size(); ++k) {
                    const std::uint32_t value = program.m_kConstantValues[k];
                    // Uses the same pairing of constant and value as SendConstants, so the units
                    // recorded are those SendSampler may write.
                    if (constants[k].m_eRegisterSet != platform::ShaderRegisterSet::SAMPLER ||
                        value == kNoProgram) {
                        continue;
                    }
                    const auto& elements = m_kModel.m_kValues[value].m_kSamplerElements;
                    for (std::uint32_t e = 0;
                         e < constants[k].m_usRegisterCount && e < elements.size(); ++e) {
                        const std::uint32_t unit = constants[k].m_usRegisterIndex + e;
                        // Recorded for each unit, even when the element names no texture; the
                        // state number is 0 because a texture has none.
                        SaveOne(StateKind::TEXTURE, unit, 0, flags);
                        for (const State& sampler : elements[e].m_kStates) {
                            if (sampler.m_eKind == StateKind::SAMPLER) {
                                SaveOne(StateKind::SAMPLER, unit, sampler.m_uiState, flags);
                            }
                        }
                    }
                }
            }
        }
    }

    // Sends through the same methods as the passes, so a state manager sees the restoring calls
    // too and its picture of the device stays in step.
    void RestoreSavedStates() {
        for (const SavedState& saved : m_kSaved) {
            State state;
            state.m_eKind = saved.m_eKind;
            state.m_uiState = saved.m_uiState;
            state.m_uiValue = saved.m_uiValue;
            // Textures and shaders go out from the record, because ApplyState would fetch them
            // from the effect's own model. The plain numeric states can use ApplyState.
            switch (saved.m_eKind) {
            case StateKind::TEXTURE:
                SendTexture(saved.m_uiIndex, saved.m_pkTexture);
                break;
            case StateKind::VERTEX_SHADER:
                SendVertexShader(saved.m_pkVertexShader);
                break;
            case StateKind::PIXEL_SHADER:
                SendPixelShader(saved.m_pkPixelShader);
                break;
            default:
                ApplyState(state, saved.m_uiIndex);
                break;
            }
        }
        // Comes after the sending, so the recorded objects are still alive while they are handed
        // back.
        DropSavedStates();
    }

    // Gives back the references that the device's getters added, without touching device state.
    void DropSavedStates() {
        for (SavedState& saved : m_kSaved) {
            if (saved.m_pkTexture) {
                saved.m_pkTexture->Release();
            }
            if (saved.m_pkVertexShader) {
                saved.m_pkVertexShader->Release();
            }
            if (saved.m_pkPixelShader) {
                saved.m_pkPixelShader->Release();
            }
        }
        m_kSaved.clear();
    }

    // Changes after Build only in the contents of its values, not in the layout the handles depend
    // on.
    EffectModel m_kModel;
    std::vector<SavedState> m_kSaved;
    // One reference, or null for an effect built for the compiler.
    IDirect3DDevice9* m_pkDevice = nullptr;
    ID3DXEffectStateManager* m_pkStateManager = nullptr;
    // A handle rather than a pointer, so each use checks it again through FindTechnique.
    D3DXHANDLE m_pkTechnique = nullptr;
    // Non-null only between BeginPass and EndPass or End; CommitChanges depends on it.
    const platform::fx::Pass* m_pkPass = nullptr;
    // The pass whose constants were sent last, the value touches then and the result.
    const platform::fx::Pass* m_pkSentPass = nullptr;
    // Grows with each value lookup and is compared only for equality with m_uiSentTouches.
    std::uint64_t m_uiValueTouches = 0;
    std::uint64_t m_uiSentTouches = 0;
    HRESULT m_hSent = D3D_OK;
    // Set by Begin and cleared by End; BeginPass and End refuse to run without it.
    bool m_bBegun = false;
    bool m_bCompiler = false;
};

// The compiler is the effect without a device behind the compiler interface.
class EffectCompilerImpl final
    : public platform::d3d9::RefCounted<ID3DXEffectCompiler, &EffectLiveObjects> {
public:
    // Takes over the caller's reference to the effect without adding one, so the caller must not
    // release it as well.
    explicit EffectCompilerImpl(EffectImpl* effect) : m_pkEffect(effect) {}
    ~EffectCompilerImpl() override { m_pkEffect->Release(); }

    // There is no device to draw with, so no effect can be handed out.
    ID3DXEffect* QueryEffect() override { return nullptr; }
    HRESULT GetDesc(D3DXEFFECT_DESC* d) override { return m_pkEffect->GetDesc(d); }
    HRESULT GetParameterDesc(D3DXHANDLE h, D3DXPARAMETER_DESC* d) override {
        return m_pkEffect->GetParameterDesc(h, d);
    }
    HRESULT GetTechniqueDesc(D3DXHANDLE h, D3DXTECHNIQUE_DESC* d) override {
        return m_pkEffect->GetTechniqueDesc(h, d);
    }
    HRESULT GetPassDesc(D3DXHANDLE h, D3DXPASS_DESC* d) override {
        return m_pkEffect->GetPassDesc(h, d);
    }
    // Handles pass through unchanged: those given out here are the wrapped effect's own and are
    // resolved in its model.
    D3DXHANDLE GetParameter(D3DXHANDLE p, std::uint32_t i) override {
        return m_pkEffect->GetParameter(p, i);
    }
    D3DXHANDLE GetParameterByName(D3DXHANDLE p, const char* n) override {
        return m_pkEffect->GetParameterByName(p, n);
    }
    D3DXHANDLE GetAnnotation(D3DXHANDLE o, std::uint32_t i) override {
        return m_pkEffect->GetAnnotation(o, i);
    }
    D3DXHANDLE GetAnnotationByName(D3DXHANDLE o, const char* n) override {
        return m_pkEffect->GetAnnotationByName(o, n);
    }
    D3DXHANDLE GetTechnique(std::uint32_t i) override { return m_pkEffect->GetTechnique(i); }
    D3DXHANDLE GetTechniqueByName(const char* n) override {
        return m_pkEffect->GetTechniqueByName(n);
    }
    D3DXHANDLE GetPass(D3DXHANDLE t, std::uint32_t i) override { return m_pkEffect->GetPass(t, i); }
    HRESULT SetBool(D3DXHANDLE h, std::int32_t v) override { return m_pkEffect->SetBool(h, v); }
    HRESULT GetBool(D3DXHANDLE h, std::int32_t* v) override { return m_pkEffect->GetBool(h, v); }
    HRESULT SetInt(D3DXHANDLE h, std::int32_t v) override { return m_pkEffect->SetInt(h, v); }
    HRESULT GetInt(D3DXHANDLE h, std::int32_t* v) override { return m_pkEffect->GetInt(h, v); }
    HRESULT SetFloat(D3DXHANDLE h, float v) override { return m_pkEffect->SetFloat(h, v); }
    HRESULT GetFloat(D3DXHANDLE h, float* v) override { return m_pkEffect->GetFloat(h, v); }
    HRESULT SetFloatArray(D3DXHANDLE h, const float* v, std::uint32_t n) override {
        return m_pkEffect->SetFloatArray(h, v, n);
    }
    HRESULT GetFloatArray(D3DXHANDLE h, float* v, std::uint32_t n) override {
        return m_pkEffect->GetFloatArray(h, v, n);
    }
    HRESULT SetVector(D3DXHANDLE h, const float* v) override { return m_pkEffect->SetVector(h, v); }
    HRESULT GetVector(D3DXHANDLE h, float* v) override { return m_pkEffect->GetVector(h, v); }
    HRESULT SetVectorArray(D3DXHANDLE h, const float* v, std::uint32_t n) override {
        return m_pkEffect->SetVectorArray(h, v, n);
    }
    HRESULT GetVectorArray(D3DXHANDLE h, float* v, std::uint32_t n) override {
        return m_pkEffect->GetVectorArray(h, v, n);
    }
    HRESULT SetMatrix(D3DXHANDLE h, const D3DMATRIX* m) override {
        return m_pkEffect->SetMatrix(h, m);
    }
    HRESULT GetMatrix(D3DXHANDLE h, D3DMATRIX* m) override { return m_pkEffect->GetMatrix(h, m); }
    HRESULT SetMatrixTranspose(D3DXHANDLE h, const D3DMATRIX* m) override {
        return m_pkEffect->SetMatrixTranspose(h, m);
    }
    HRESULT GetMatrixTranspose(D3DXHANDLE h, D3DMATRIX* m) override {
        return m_pkEffect->GetMatrixTranspose(h, m);
    }
    HRESULT SetMatrixArray(D3DXHANDLE h, const D3DMATRIX* m, std::uint32_t n) override {
        return m_pkEffect->SetMatrixArray(h, m, n);
    }
    HRESULT SetMatrixTransposeArray(D3DXHANDLE h, const D3DMATRIX* m, std::uint32_t n) override {
        return m_pkEffect->SetMatrixTransposeArray(h, m, n);
    }
    HRESULT GetString(D3DXHANDLE h, const char** s) override { return m_pkEffect->GetString(h, s); }
    HRESULT SetTexture(D3DXHANDLE h, IDirect3DBaseTexture9* t) override {
        return m_pkEffect->SetTexture(h, t);
    }
    HRESULT GetTexture(D3DXHANDLE h, IDirect3DBaseTexture9** t) override {
        return m_pkEffect->GetTexture(h, t);
    }

private:
    EffectImpl* m_pkEffect;
};

// Runs preprocessing, parsing and compiling in that order and stops at the first that fails,
// putting its message in the error buffer and returning null. On success the caller owns the
// single reference. A null device compiles the programs without creating shaders.
EffectImpl* BuildEffect(IDirect3DDevice9* device, const char* text, std::size_t length,
                        const platform::fx::EffectIncludeReader& includes, ID3DXBuffer** errors) {
    EffectModel model;
    std::string messages;
    std::string expanded;
    if (!platform::fx::PreprocessEffect(std::string_view(text, length), includes, expanded,
                                        messages)) {
        D3DXCreateTextBuffer(errors, messages.c_str());
        return nullptr;
    }
    platform::fx::Parser parser(expanded, model);
    if (!parser.Parse(messages)) {
        D3DXCreateTextBuffer(errors, messages.c_str());
        return nullptr;
    }
    // The model is moved, so the parser, which was given the same model, must not be used after
    // this point.
    auto* effect = new EffectImpl(std::move(model), device);
    if (!effect->Build(messages)) {
        D3DXCreateTextBuffer(errors, messages.c_str());
        // Dropping the only reference destroys the effect, which frees the shaders made so far and
        // the reference to the device.
        effect->Release();
        return nullptr;
    }
    return effect;
}

// Resolves the path, then reads the file under the size limit. The text is replaced only on
// success, and a null path is reported as a file that cannot be opened.
bool ReadEffectFile(const char* path, std::string& text, ID3DXBuffer** errors) {
    const platform::ResolvedPath resolved =
        path ? platform::PathResolver::Instance().Resolve(path) : platform::ResolvedPath{};
    std::vector<std::uint8_t> bytes;
    const platform::FileReadResult read =
        path && resolved ? platform::ReadWholeFile(resolved.path, bytes, kEffectMaxFileBytes)
                         : platform::FileReadResult::Missing;
    if (read == platform::FileReadResult::TooLarge) {
        D3DXCreateTextBuffer(errors, (std::string(path) + " is too large").c_str());
        return false;
    }
    // A folder or a file the system cannot read is refused as a missing one is.
    if (read != platform::FileReadResult::Read) {
        D3DXCreateTextBuffer(errors, (std::string("cannot open ") + (path ? path : "(null)")).c_str());
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

// Files an effect file includes come from its own folder or folders below it: a name
// that is absolute, names a drive or climbs with ".." is refused.
platform::fx::EffectIncludeReader EffectFolderIncludes(const char* path) {
    // The folder keeps its closing slash so a name can simply be appended: "fx/water.fx" gives
    // "fx/", and a path without a slash gives an empty folder.
    std::string folder(path ? path : "");
    const std::string::size_type slash = folder.find_last_of("/\\");
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    // The folder is captured by copy because the reader is used after this function has returned.
    return [folder](const std::string& name, std::string& text) {
        std::string relative = name;
        // Done before the checks, so that backslashes count as separators in them too.
        std::replace(relative.begin(), relative.end(), '\\', '/');
        if (relative.empty() || relative.front() == '/' ||
            relative.find(':') != std::string::npos || relative.size() > 260) {
            return false;
        }
        std::size_t start = 0;
        while (start <= relative.size()) {
            // Walks the name part by part; with no further slash the part runs to the end, and the
            // next start lies past the end and stops the loop.
            const std::size_t end = std::min(relative.find('/', start), relative.size());
            // Only a part that is exactly ".." is refused: "a/../b" fails, while "a..b/c" passes.
            if (relative.compare(start, end - start, "..") == 0 && end - start == 2) {
                return false;
            }
            start = end + 1;
        }
        // An included file goes through the same path lookup and size limit as the effect itself.
        // No error buffer is passed, so the reader reports failure only by returning false.
        return ReadEffectFile((folder + relative).c_str(), text, nullptr);
    };
}

// The error buffer is cleared before the arguments are checked, so it is null after a refused
// call. A bad argument gives D3DERR_INVALIDCALL and leaves the effect pointer as it was; text that
// does not build gives E_FAIL and a null effect.
HRESULT CreateEffectWith(IDirect3DDevice9* device, const char* text, std::size_t length,
                         const platform::fx::EffectIncludeReader& includes, ID3DXEffect** effect,
                         ID3DXBuffer** errors) {
    if (errors) {
        *errors = nullptr;
    }
    if (!effect || !text || !device) {
        return D3DERR_INVALIDCALL;
    }
    *effect = BuildEffect(device, text, length, includes, errors);
    return *effect ? D3D_OK : E_FAIL;
}

HRESULT CreateCompilerWith(const char* text, std::size_t length,
                           const platform::fx::EffectIncludeReader& includes,
                           ID3DXEffectCompiler** compiler, ID3DXBuffer** errors) {
    if (errors) {
        *errors = nullptr;
    }
    if (!compiler || !text) {
        return D3DERR_INVALIDCALL;
    }
    // The null device is what makes this a compile only: the programs get their tokens and
    // constant tables but no shader objects.
    EffectImpl* effect = BuildEffect(nullptr, text, length, includes, errors);
    if (!effect) {
        *compiler = nullptr;
        return E_FAIL;
    }
    // Set before the effect is wrapped, so no caller ever holds it in a state where it could hand
    // itself out.
    effect->SetCompilerOnly();
    *compiler = new EffectCompilerImpl(effect);
    return D3D_OK;
}

} // namespace

// Compares member by member, with the eight trailing bytes as one block.
bool IsEqualGUID(const GUID& a, const GUID& b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof(a.Data4)) == 0;
}

// Text from memory has no folder to include from, so an empty include reader is passed.
HRESULT D3DXCreateEffect(IDirect3DDevice9* device, const char* text, std::uint32_t length,
                         ID3DXEffect** effect, ID3DXBuffer** errors) {
    return CreateEffectWith(device, text, length, {}, effect, errors);
}

HRESULT D3DXCreateEffectCompiler(const char* text, std::uint32_t length,
                                 ID3DXEffectCompiler** compiler, ID3DXBuffer** errors) {
    return CreateCompilerWith(text, length, {}, compiler, errors);
}

HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9* device, const char* path, const void* defines,
                                  void* include, std::uint32_t, void* pool, ID3DXEffect** effect,
                                  ID3DXBuffer** errors) {
    if (errors) {
        *errors = nullptr;
    }
    // Macro definitions, a caller's own include handler and effect pools are not supported and
    // must be null; the unnamed flags argument is ignored.
    if (!effect || !device || defines || include || pool) {
        return D3DERR_INVALIDCALL;
    }
    *effect = nullptr;
    std::string text;
    if (!ReadEffectFile(path, text, errors)) {
        return E_FAIL;
    }
    // Includes are looked up from the folder of the path as the caller wrote it, and each name is
    // then resolved on its own.
    return CreateEffectWith(device, text.data(), text.size(), EffectFolderIncludes(path), effect,
                            errors);
}

// Follows the same steps as the effect version without a device: clear the errors, refuse
// definitions and include handlers, read the file, then build.
HRESULT D3DXCreateEffectCompilerFromFileA(const char* path, const void* defines, void* include,
                                          std::uint32_t, ID3DXEffectCompiler** compiler,
                                          ID3DXBuffer** errors) {
    if (errors) {
        *errors = nullptr;
    }
    if (!compiler || defines || include) {
        return D3DERR_INVALIDCALL;
    }
    *compiler = nullptr;
    std::string text;
    if (!ReadEffectFile(path, text, errors)) {
        return E_FAIL;
    }
    return CreateCompilerWith(text.data(), text.size(), EffectFolderIncludes(path), compiler,
                              errors);
}

// Reads the inputs from the translated shader carried in a comment of the token stream, not from
// the instructions. A stream without that comment, or with one that cannot be read, gives
// D3DXERR_INVALIDDATA and leaves the count alone.
HRESULT D3DXGetShaderInputSemantics(const std::uint32_t* function, std::uint32_t tokenCount,
                                    D3DXSEMANTIC* semantics, std::uint32_t* count) {
    if (!function || !count) {
        return D3DERR_INVALIDCALL;
    }
    const std::uint8_t* payload = nullptr;
    std::size_t size = 0;
    platform::TranslatedShader shader;
    std::string error;
    if (!platform::FindShaderComment(function, tokenCount, platform::kShaderGlslTag, payload,
                                     size) ||
        !platform::ReadTranslatedShader(payload, size, shader, error)) {
        return D3DXERR_INVALIDDATA;
    }
    const auto inputs = static_cast<std::uint32_t>(shader.m_kInputs.size());
    // On entry the count is the room in the array, on return the number of inputs. With room for 2
    // and 5 inputs, two are written and 5 is returned; a null array just asks for the number.
    if (semantics) {
        for (std::uint32_t i = 0; i < inputs && i < *count; ++i) {
            semantics[i].Usage = shader.m_kInputs[i].m_ucUsage;
            semantics[i].UsageIndex = shader.m_kInputs[i].m_ucIndex;
        }
    }
    *count = inputs;
    return D3D_OK;
}

// The first token of a shader is its version, 0xFFFE0200 for vs_2_0 for example; a null function
// gives 0.
std::uint32_t D3DXGetShaderVersion(const std::uint32_t* function) {
    return function ? function[0] : 0;
}

// Covers effects and compilers alike, since both use the same counter. The value is a snapshot
// that other threads may change at once.
std::uint32_t GetD3DXEffectCount() {
    return EffectLiveObjects().load();
}

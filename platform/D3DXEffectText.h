#pragma once
// The effect front end's model of one file (see D3DXEffect.h): values (parameters and
// annotations), techniques with their passes and states, the programs the passes compile,
// and the plain HLSL left for the compiler. Private to the platform layer.

#include "platform/D3DXEffect.h"
#include "platform/HlslCompiler.h"
#include "platform/ShaderConstantTable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::fx {

// Reads a file an effect includes ("#include"), by the name the effect gives; false when
// it cannot be read.
using EffectIncludeReader = std::function<bool(const std::string& name, std::string& text)>;

// Runs the effect text's directives and expands its macros; false with the reason. An
// empty reader refuses every #include.
bool PreprocessEffect(std::string_view text, const EffectIncludeReader& reader, std::string& out,
                      std::string& errors);

enum class TokenKind : std::uint8_t { IDENT, NUMBER, STRING, PUNCT, DIRECTIVE };

struct Token {
    TokenKind m_eKind = TokenKind::PUNCT;
    std::uint32_t m_uiBegin = 0;
    std::uint32_t m_uiEnd = 0;
};

// Splits effect text into tokens (comments dropped, preprocessor lines whole); false with
// the reason for an unterminated comment or string or a text of too many tokens.
bool Tokenize(std::string_view text, std::vector<Token>& tokens, std::string& errors);
const char* TokenText(const Token& token, std::string_view text, std::string& scratch);

enum class StateKind : std::uint8_t { RENDER, STAGE, SAMPLER, TEXTURE, VERTEX_SHADER, PIXEL_SHADER };

inline constexpr std::uint32_t kNoProgram = 0xFFFFFFFFu;

struct State {
    StateKind m_eKind = StateKind::RENDER;
    std::uint32_t m_uiState = 0;
    std::uint32_t m_uiIndex = 0;   // stage or sampler
    std::uint32_t m_uiValue = 0;
    bool m_bReference = false;      // the value is a parameter's (m_uiReference)
    std::uint32_t m_uiReference = 0;
    std::uint32_t m_uiProgram = kNoProgram; // shader states
};

// A parameter or an annotation.
struct Value {
    std::string m_kName;
    std::string m_kSemantic;
    bool m_bHasSemantic = false;
    std::string m_kHlslType;
    D3DXPARAMETER_CLASS m_eClass = D3DXPC_SCALAR;
    D3DXPARAMETER_TYPE m_eType = D3DXPT_FLOAT;
    std::uint32_t m_uiRows = 1;
    std::uint32_t m_uiColumns = 1;
    std::uint32_t m_uiElements = 0;
    // Numbers row-major, element after element (bools and ints as their value).
    std::vector<float> m_kFloats;
    std::string m_kString;
    std::vector<std::string> m_kStrings; // every element of a string array
    std::uint32_t m_uiStructMembers = 0;
    std::vector<std::uint32_t> m_kAnnotations;
    // A sampler's sampler_state block, one per element (one for a sampler that is not an
    // array), with the texture parameter the block names.
    struct SamplerElement {
        std::vector<State> m_kStates;
        std::uint32_t m_uiTexture = kNoProgram;
    };
    std::vector<SamplerElement> m_kSamplerElements;
    IDirect3DBaseTexture9* m_pkTexture = nullptr;  // one reference
};

struct Program {
    std::string m_kEntry;       // the function compiled (made for the arguments when given)
    std::string m_kSourceEntry; // the entry point the effect names
    std::vector<std::string> m_kArguments;
    std::string m_kProfile;
    bool m_bVertex = true;
    std::uint32_t m_uiVersion = 0;
    std::vector<std::uint32_t> m_kTokens;
    ShaderConstantTable m_kConstants;
    // The names the entry point and the functions it calls mention.
    std::vector<std::string> m_kUsedNames;
    // Per constant, the parameter it reads (kNoProgram when none or not read).
    std::vector<std::uint32_t> m_kConstantValues;
    IDirect3DVertexShader9* m_pkVertexShader = nullptr;
    IDirect3DPixelShader9* m_pkPixelShader = nullptr;
};

struct Pass {
    std::string m_kName;
    std::vector<std::uint32_t> m_kAnnotations;
    std::vector<State> m_kStates;
};

struct Technique {
    std::string m_kName;
    std::vector<std::uint32_t> m_kAnnotations;
    std::vector<Pass> m_kPasses;
};

// A function of the file: its name and its tokens (declaration to the body's end).
struct Function {
    std::string m_kName;
    std::size_t m_uiFirst = 0;
    std::size_t m_uiLast = 0;
};

struct EffectModel {
    std::vector<Value> m_kValues;
    std::vector<std::uint32_t> m_kParameters; // top-level values in file order
    std::vector<Technique> m_kTechniques;
    std::vector<Program> m_kPrograms;
    std::vector<Function> m_kFunctions;
    std::string m_kHlsl;
};

class Parser {
public:
    Parser(std::string_view text, EffectModel& model);
    bool Parse(std::string& errors);

private:
    std::string_view Text(std::size_t at) const;
    bool Is(std::size_t at, std::string_view text) const;
    bool Fail(const std::string& message);
    bool Expect(std::string_view text);
    bool Identifier(std::string& out);
    bool SkipBalanced(std::string_view open, std::string_view close);
    void CopyRange(std::size_t first, std::size_t last);
    bool ParseType(std::string_view name, Value& value);
    bool ParseNumbers(std::vector<float>& out, std::size_t limit);
    bool ParseAnnotations(std::vector<std::uint32_t>& annotations);
    bool ParseReference(std::uint32_t& index);
    bool ParseStateValue(StateKind kind, State& state);
    bool ParseState(std::vector<State>& states, bool samplerBlock);
    bool ParseTechnique();
    bool BindArguments(const std::string& entry, const std::string& wrapper,
                       const std::vector<std::string>& arguments);
    bool ParseDeclaration();
    // Fills each program's used names from the functions its entry point reaches.
    void CollectUsedNames();

    std::string_view m_kText;
    EffectModel& m_kModel;
    std::vector<Token> m_kTokens;
    std::size_t m_uiPos = 0;
    std::uint32_t m_uiSamplers = 0;
    std::vector<std::pair<std::string, std::uint32_t>> m_kStructs; // name, member count
    std::string m_kErrors;
};

} // namespace platform::fx

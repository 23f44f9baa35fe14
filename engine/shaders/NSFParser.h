#pragma once
// The text-shader (".nsf") parser: a recursive-descent parser over NSFLexer whose actions
// build one NSBShader per NSFSHADER block. The first syntax error is reported and ends the
// file; errors the actions report through NSFError count as well, and a file with any
// counted error fails as a whole. Messages go to the parser's output (standard output by
// default) and to the shader factory's error callback.

#include "engine/core/NiTPointerList.h"
#include "engine/shaders/NSFLexer.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class NSBAttributeList;
class NSBConstantMap;
class NSBImplementation;
class NSBObjectTable;
class NSBPackingDef;
class NSBPass;
class NSBShader;
class NSBStateGroup;
class NSBTextureStage;
class NSBUserDefinedDataBlock;
class NSFParsedShader;
struct NSBHardwareRequirements;

// Parses one file into `parsed` (emptied first; the caller owns the holders): 0 without
// error, -1 without a path or when the file cannot be opened, else the number of errors.
int NSFParseFile(const char* path, NiTPointerList<NSFParsedShader*>& parsed);
// The same over text in memory; `path` names the file in messages (may be null).
int NSFParseText(const char* path, const char* text, std::size_t size,
                 NiTPointerList<NSFParsedShader*>& parsed);
// The line the scanner was on when the last parse ended (or is now).
int NSFGetLineNumber();

// Where the parser writes its error lines and the characters it skips; the default
// writes to standard output. Returns the one replaced; null restores the default.
using NSFOutputFunction = void (*)(const char* text, std::size_t length);
NSFOutputFunction SetNSFOutputFunction(NSFOutputFunction function);

class NSFParser {
public:
    // Nesting deeper than this many parser stack entries fails the file.
    static constexpr int kMaxStackDepth = 10000;
    // A description holds at most this many characters.
    static constexpr std::size_t kMaxDescription = 6143;
    // The float, range low and range high lists hold at most this many values each.
    static constexpr std::size_t kMaxFloats = 63;

    NSFParser(const char* path, const char* text, std::size_t size,
              NiTPointerList<NSFParsedShader*>& parsed, NSFOutputFunction output);
    // Parses the whole text; the number of errors counted.
    int Run();
    int GetLine() const { return m_kLexer.GetLine(); }

private:
    struct SyntaxAbort {};
    using TokenSet = std::initializer_list<int>;

    // --- tokens ------------------------------------------------------------------------
    const NSFTokenValue& Peek();
    NSFTokenValue Take();
    bool At(int token) { return Peek().m_iToken == token; }
    bool AtRange(int first, int last);
    NSFTokenValue Expect(int token);
    NSFTokenValue ExpectOneOf(TokenSet tokens);
    NSFTokenValue ExpectRange(int first, int last);
    std::string ExpectStringOrQuote();
    // An N_INT that indexes what a device has `limit` of (stages, streams, registers);
    // a larger one (or a negative one) is an error naming the line. The value as read.
    std::uint32_t ExpectIndex(const char* what, std::uint32_t limit);
    [[noreturn]] void SyntaxError(TokenSet expected);
    [[noreturn]] void SyntaxErrorRange(int first, int last);
    void SyntaxErrorMessage(const std::vector<int>& expected);
    void DiscardLookahead() { m_bHasLookahead = false; }
    void Push(int entries);
    void Pop(int entries) { m_iDepth -= entries; }

    // --- reporting -------------------------------------------------------------------
    void Error(const char* message);
    void Output(const std::string& text);
    const char* Path() const;

    // --- shader level (NSFParser.cpp) ---------------------------------------------------
    void ParseShaderFile();
    void ParseShader();
    std::string ParseOptionalDescription();
    void ParseAttributeList(bool global);
    void ParseAttributeValue();
    void ParseFloats(std::vector<float>& list, std::size_t count);
    std::size_t ParseFloatList(std::vector<float>& list, TokenSet counts);
    bool ParseRangeTuples(std::size_t count, bool variableCount);
    void ParseObjectList();
    void ParsePackingDefinition();
    void ParsePackingEntry();
    void ParseImplementation();
    void ParseRequirements();
    std::uint32_t ParsePlatformList();
    void ParseUserDefinedData();
    void ResetFloatLists();
    void AppendFloat(std::vector<float>& list, float value);

    // --- passes, stages, samplers, constant maps (NSFParserPass.cpp) ------------------------
    void ParsePass();
    void ParseRenderStates();
    void ParseProgram(bool vertex);
    void SetProgramFile(bool vertex, std::uint32_t platforms, const std::string& file);
    void ParseStage(bool sampler);
    void ParseStageTexture();
    void ParseStageTransformMatrix();
    void ParseStageState();
    void ParseSamplerState();
    std::uint32_t ParseTextureArgument();
    void ParseConstantMap(bool pixel);
    void ParseConstantMapEntry();
    void ParseConstantMapPlatformBlock();
    bool AddMapEntry(const char* key, std::uint32_t flags, std::uint32_t extra,
                     std::uint32_t shaderRegister, std::uint32_t count, const char* variable,
                     std::uint32_t dataSize = 0, std::uint32_t dataStride = 0,
                     const void* data = nullptr, bool copy = false);
    void AddObjectEntry(const std::string& object, const std::string& mapping,
                        std::uint32_t shaderRegister, const char* variable);
    bool AddGlobalEntry(const std::string& name, std::uint32_t shaderRegister, std::uint32_t count);
    bool AddOperatorEntry(const std::string& name, std::uint32_t shaderRegister,
                          std::uint32_t count, const std::string& left, std::uint32_t op,
                          const std::string& right, bool inverse, bool transpose);

    std::string m_kPath;
    NSFLexer m_kLexer;
    NiTPointerList<NSFParsedShader*>& m_kParsed;
    NSFOutputFunction m_pfnOutput;
    NSFTokenValue m_kLookahead;
    bool m_bHasLookahead = false;
    int m_iErrors = 0;
    int m_iDepth = 0;

    // The context the actions share.
    NSBShader* m_pkShader = nullptr;
    NSBAttributeList* m_pkAttributeList = nullptr;
    bool m_bGlobalAttributes = false;
    NSBObjectTable* m_pkObjectTable = nullptr;
    NSBPackingDef* m_pkPackingDef = nullptr;
    std::uint32_t m_uiStream = 0;
    bool m_bFixedFunction = false;
    NSBImplementation* m_pkImplementation = nullptr;
    std::uint32_t m_uiNextImplementation = 0;
    std::uint32_t m_uiPassIndex = 0;
    NSBHardwareRequirements* m_pkRequirements = nullptr;
    std::vector<float> m_kFloats;
    std::vector<float> m_kRangeLow;
    std::vector<float> m_kRangeHigh;
    bool m_bRange = false;
    NSBUserDefinedDataBlock* m_pkUserBlock = nullptr;
    NSBPass* m_pkPass = nullptr;
    NSBStateGroup* m_pkStateGroup = nullptr;
    NSBTextureStage* m_pkStage = nullptr;
    NSBConstantMap* m_pkConstantMap = nullptr;
    bool m_bPixelMap = false;
    bool m_bPlatformBlock = false;
    std::uint32_t m_uiPlatformFlags = 0;
};

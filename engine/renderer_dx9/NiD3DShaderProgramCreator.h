#pragma once
// Creators turn a program file or buffer into a vertex or pixel program: assembly
// ("vsh", "psh"), compiled byte code ("vso", "pso") and HLSL ("hlsl"). One instance of
// each lives from the renderer library's start-up to its shut-down; the program factory
// picks one by the file's extension. All creators share one renderer binding, set when
// the renderer attaches its shader family; programs are built with that renderer and
// their device objects made on its device. Every failure is reported through the shader
// factory's error callback (code 1) and gives null.

#include "engine/renderer_dx9/NiD3DShaderProgram.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NiD3DShaderDeclaration;
class NiDX9Renderer;

class NiD3DShaderProgramCreator {
public:
    NiD3DShaderProgramCreator() = default;
    virtual ~NiD3DShaderProgramCreator() = default;
    NiD3DShaderProgramCreator(const NiD3DShaderProgramCreator&) = delete;
    NiD3DShaderProgramCreator& operator=(const NiD3DShaderProgramCreator&) = delete;

    // Flags added to every assembly or compilation (assembly keeps only the two low
    // bits: debug and skip validation).
    virtual std::uint32_t GetShaderFlags() const { return m_uiShaderFlags; }
    virtual void SetShaderFlags(std::uint32_t flags) { m_uiShaderFlags = flags; }

    virtual NiD3DVertexShader*
    CreateVertexShaderFromFile(const char* fileName, const char* programName,
                               const char* entryPoint, const char* shaderTarget,
                               NiD3DShaderDeclaration* declaration, std::uint32_t usage,
                               bool softwareVertexProcessing);
    virtual NiD3DVertexShader*
    CreateVertexShaderFromBuffer(const void* buffer, std::uint32_t bufferSize,
                                 const char* programName, const char* entryPoint,
                                 const char* shaderTarget, NiD3DShaderDeclaration* declaration,
                                 std::uint32_t usage, bool softwareVertexProcessing);
    virtual NiD3DPixelShader* CreatePixelShaderFromFile(const char* fileName,
                                                        const char* programName,
                                                        const char* entryPoint,
                                                        const char* shaderTarget);
    virtual NiD3DPixelShader* CreatePixelShaderFromBuffer(const void* buffer,
                                                          std::uint32_t bufferSize,
                                                          const char* programName,
                                                          const char* entryPoint,
                                                          const char* shaderTarget);
    // Makes the program's device object again from its code (after a device reset).
    virtual bool RecreateVertexShader(NiD3DVertexShader* program);
    virtual bool RecreatePixelShader(NiD3DPixelShader* program);

    // The renderer binding shared by all creators (null renderer: cleared).
    static void SetD3DRenderer(NiDX9Renderer* renderer);
    static NiDX9Renderer* GetD3DRenderer();
    static IDirect3DDevice9* GetD3DDevice();

    // The largest program file read (bigger files are refused as unreadable).
    static constexpr std::uint32_t MAX_PROGRAM_FILE_SIZE = 16u * 1024u * 1024u;

protected:
    // Device shader objects from byte code, of the program's kind; null (reported) when
    // the device refuses.
    static IDirect3DVertexShader9* CreateD3DShader(const NiD3DVertexShader* kind,
                                                   const void* code, std::uint32_t size);
    static IDirect3DPixelShader9* CreateD3DShader(const NiD3DPixelShader* kind,
                                                  const void* code, std::uint32_t size);
    // A new program with its device object, names, code and this creator; null
    // (reported) when the device refuses the code.
    template <class Program>
    Program* NewProgram(std::unique_ptr<std::uint8_t[]> code, std::uint32_t codeSize,
                        const char* fileName, const char* programName);
    // The program's device object made again from its code.
    template <class Program> static bool RemakeShaderHandle(Program* program);
    // The whole file, resolved through the program factory's folders; false (reported)
    // for a missing name or file. `opened` is false when the file could not be read.
    static bool ResolveAndRead(const char* fileName, std::string& resolved,
                               std::vector<std::uint8_t>& bytes, bool& opened);
    // The flags of this creator with the process-wide extra flags.
    std::uint32_t AllFlags() const;

    std::uint32_t m_uiShaderFlags = 0;
};

// Shader assembly.
class NiD3DShaderProgramCreatorAsm : public NiD3DShaderProgramCreator {
public:
    NiD3DVertexShader* CreateVertexShaderFromFile(const char* fileName, const char* programName,
                                                  const char* entryPoint,
                                                  const char* shaderTarget,
                                                  NiD3DShaderDeclaration* declaration,
                                                  std::uint32_t usage,
                                                  bool softwareVertexProcessing) override;
    NiD3DVertexShader* CreateVertexShaderFromBuffer(const void* buffer, std::uint32_t bufferSize,
                                                    const char* programName,
                                                    const char* entryPoint,
                                                    const char* shaderTarget,
                                                    NiD3DShaderDeclaration* declaration,
                                                    std::uint32_t usage,
                                                    bool softwareVertexProcessing) override;
    NiD3DPixelShader* CreatePixelShaderFromFile(const char* fileName, const char* programName,
                                                const char* entryPoint,
                                                const char* shaderTarget) override;
    NiD3DPixelShader* CreatePixelShaderFromBuffer(const void* buffer, std::uint32_t bufferSize,
                                                  const char* programName,
                                                  const char* entryPoint,
                                                  const char* shaderTarget) override;

    // The byte code of a source: a new block the caller owns and its size; false after
    // a report.
    virtual bool LoadShaderCodeFromFile(const char* fileName, std::unique_ptr<std::uint8_t[]>& code,
                                        std::uint32_t& codeSize);
    virtual bool LoadShaderCodeFromBuffer(const void* buffer, std::uint32_t bufferSize,
                                          std::unique_ptr<std::uint8_t[]>& code,
                                          std::uint32_t& codeSize);
    bool RecreateVertexShader(NiD3DVertexShader* program) override;
    bool RecreatePixelShader(NiD3DPixelShader* program) override;

private:
    NiD3DVertexShader* FinishVertexShader(std::unique_ptr<std::uint8_t[]> code,
                                          std::uint32_t codeSize, const char* fileName,
                                          const char* programName,
                                          NiD3DShaderDeclaration* declaration,
                                          std::uint32_t usage, bool softwareVertexProcessing);
};

// Compiled byte code: the file or buffer is the code.
class NiD3DShaderProgramCreatorObj : public NiD3DShaderProgramCreatorAsm {
public:
    bool LoadShaderCodeFromFile(const char* fileName, std::unique_ptr<std::uint8_t[]>& code,
                                std::uint32_t& codeSize) override;
    bool LoadShaderCodeFromBuffer(const void* buffer, std::uint32_t bufferSize,
                                  std::unique_ptr<std::uint8_t[]>& code,
                                  std::uint32_t& codeSize) override;
};

// HLSL: compiled for a profile (the device's highest when none is named) with an entry
// point ("main" when none is named); the programs keep the compiler's constant table.
class NiD3DShaderProgramCreatorHLSL : public NiD3DShaderProgramCreator {
public:
    NiD3DVertexShader* CreateVertexShaderFromFile(const char* fileName, const char* programName,
                                                  const char* entryPoint,
                                                  const char* shaderTarget,
                                                  NiD3DShaderDeclaration* declaration,
                                                  std::uint32_t usage,
                                                  bool softwareVertexProcessing) override;
    NiD3DVertexShader* CreateVertexShaderFromBuffer(const void* buffer, std::uint32_t bufferSize,
                                                    const char* programName,
                                                    const char* entryPoint,
                                                    const char* shaderTarget,
                                                    NiD3DShaderDeclaration* declaration,
                                                    std::uint32_t usage,
                                                    bool softwareVertexProcessing) override;
    NiD3DPixelShader* CreatePixelShaderFromFile(const char* fileName, const char* programName,
                                                const char* entryPoint,
                                                const char* shaderTarget) override;
    NiD3DPixelShader* CreatePixelShaderFromBuffer(const void* buffer, std::uint32_t bufferSize,
                                                  const char* programName,
                                                  const char* entryPoint,
                                                  const char* shaderTarget) override;
    bool RecreateVertexShader(NiD3DVertexShader* program) override;
    bool RecreatePixelShader(NiD3DPixelShader* program) override;

private:
    // Compiles source text (the file's or the buffer's); null file name for a buffer.
    bool Compile(const char* source, std::uint32_t size, const char* fileName,
                 const char* entryPoint, const char* target,
                 std::unique_ptr<std::uint8_t[]>& code, std::uint32_t& codeSize,
                 ID3DXConstantTable*& table) const;
    NiD3DVertexShader* MakeVertexShader(const char* source, std::uint32_t size,
                                        const char* fileName, const char* programName,
                                        const char* entryPoint, const char* shaderTarget,
                                        std::uint32_t usage, bool softwareVertexProcessing);
    NiD3DPixelShader* MakePixelShader(const char* source, std::uint32_t size,
                                      const char* fileName, const char* programName,
                                      const char* entryPoint, const char* shaderTarget);
    // Compiles for the target and makes the program with its entry point, target and
    // constant table.
    template <class Program>
    Program* MakeProgram(const char* source, std::uint32_t size, const char* fileName,
                         const char* programName, const char* entryPoint, const char* target);
    // The device object and the constant table made again from the program's code.
    template <class Hlsl, class Program> static bool RecreateProgram(Program* program);
};

#pragma once
// Finds and makes shader programs: the folders program files are searched in, the
// creator for each file extension, and a cache of programs by name so that every pass
// naming the same program shares one object. It also holds the renderer library's
// start-up and shut-down.

#include "engine/core/NiRefObject.h"
#include "engine/core/NiTStringMap.h"
#include "engine/renderer_dx9/NiD3DShaderProgram.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class NiD3DShaderDeclaration;
class NiD3DShaderProgramCreator;
class NiDX9Renderer;

class NiD3DShaderProgramFactory : public NiRefObject {
public:
    static constexpr std::size_t kMaxPathLength = 259;
    static constexpr std::size_t kMaxExtensionLength = 256;

    ~NiD3DShaderProgramFactory() override;

    static NiD3DShaderProgramFactory* GetInstance();
    // Makes the factory when none exists; the start-up folder, when one was set, is added.
    static NiD3DShaderProgramFactory* CreateInstance();
    static void DestroyInstance();
    // Renderer attach (non-null: binds the factory and the creators and makes the
    // factory) and detach (null: destroys the factory and clears both bindings).
    static void SetD3DRenderer(NiDX9Renderer* renderer);
    static NiDX9Renderer* GetD3DRenderer();

    // --- folders (the folder added last is searched first) ---------------------------
    // Null and empty names are ignored; '/' becomes '\'; a folder already listed
    // (compared without case) is not added again. At most 259 characters are kept.
    void AddProgramDirectory(const char* folder);
    void RemoveProgramDirectory(const char* folder);
    void RemoveAllProgramDirectories();
    // The folders in search order; null past the end. The position is an opaque index.
    const char* GetFirstProgramDirectory(std::size_t& position) const;
    const char* GetNextProgramDirectory(std::size_t& position) const;

    // The game's one folder set at start-up: added to the factory now when it exists,
    // else when it is made. GetProgramDirectory is the folder last set.
    static void SetProgramDirectory(const char* folder);
    static const std::string& GetProgramDirectory();
    static void ClearProgramDirectory();

    // A name that opens as given is used unchanged; else its file part is looked for in
    // each folder in search order. False (reported) when no folder holds it or the
    // joined path does not fit in out.
    static bool ResolveProgramFileName(const char* fileName, char* out, std::size_t outSize);

    // --- creators by extension (lower case, without the dot) -------------------------
    static bool RegisterCreator(const char* extension, NiD3DShaderProgramCreator* creator);
    static void UnregisterCreator(NiD3DShaderProgramCreator* creator);
    static NiD3DShaderProgramCreator* FindCreatorForFile(const char* fileName);
    static void DestroyCreatorRegistry();

    // --- program cache (no references held; programs leave it when destroyed) --------
    static NiD3DVertexShader* FindVertexShader(const char* name);
    static NiD3DPixelShader* FindPixelShader(const char* name);
    static void RegisterVertexShader(NiD3DVertexShader* program);
    static void RegisterPixelShader(NiD3DPixelShader* program);
    static void UnregisterVertexShader(NiD3DVertexShader* program);
    static void UnregisterPixelShader(NiD3DPixelShader* program);

    // A cached program of that name is returned unchanged; else the file's creator makes
    // it and it is cached. Null without a factory, a file name or a creator.
    static NiD3DVertexShader*
    CreateVertexShaderFromFile(const char* fileName, const char* programName,
                               const char* entryPoint, const char* shaderTarget,
                               NiD3DShaderDeclaration* declaration, std::uint32_t usage,
                               bool softwareVertexProcessing);
    static NiD3DPixelShader* CreatePixelShaderFromFile(const char* fileName,
                                                       const char* programName,
                                                       const char* entryPoint,
                                                       const char* shaderTarget);
    // True at once while the program still has its device object; else its creator
    // makes it again (false without a creator).
    static bool RecreateVertexShader(NiD3DVertexShader* program);
    static bool RecreatePixelShader(NiD3DPixelShader* program);

    // --- the renderer library ---------------------------------------------------------
    static void StartupLibrary();
    static void ShutdownLibrary();
    static bool IsLibraryStarted();

private:
    NiD3DShaderProgramFactory();
    static std::string NormaliseFolder(const char* folder);

    // Newest first: the search order.
    std::vector<std::string> m_kProgramDirectories;
    NiTStringPointerMap<NiD3DVertexShader*>* m_pkVertexShaderMap;
    NiTStringPointerMap<NiD3DPixelShader*>* m_pkPixelShaderMap;
};

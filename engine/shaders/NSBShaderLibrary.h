#pragma once
// The binary shader library: every ".nsb" file of the shader folders (and of their
// compiled-shader cache, see NSFFileLoader) loaded into one library that the shader
// factory asks for shaders by name. Files are taken in sorted order, folders depth first;
// the first file of a name wins.

#include "engine/core/NiPointer.h"
#include "engine/renderer_dx9/NiD3DShaderLibrary.h"
#include "engine/shaders/NSBShader.h"

#include <cstdint>
#include <string>
#include <vector>

class NiRenderer;

class NSBShaderLibrary : public NiD3DShaderLibrary {
public:
    static constexpr const char* LIBRARY_NAME = "NSBShaderLib";

    // Loads every directory in order (recursively when asked); null when no shader was
    // loaded from any of them.
    static NSBShaderLibrary* Create(int directoryCount, const char* const* directories,
                                    bool recurse);
    ~NSBShaderLibrary() override;

    // A new binary shader of the named shader, or null when the library has none.
    NiD3DShaderInterface* RetrieveShader(NiDX9Renderer* renderer, const char* name,
                                         std::uint32_t implementation) override;

    // Refuses null and a name already held; else keeps the shader and adds its
    // description and ranges to the library's description.
    bool AddShader(NSBShader* shader);
    // Letter case counts.
    NSBShader* GetShaderByName(const char* name) const;
    std::uint32_t GetShaderCount() const { return static_cast<std::uint32_t>(m_kShaders.size()); }
    NSBShader* GetShaderAt(std::uint32_t index) const {
        return index < m_kShaders.size() ? m_kShaders[index].Get() : nullptr;
    }

private:
    NSBShaderLibrary();

    std::vector<NSBShaderPtr> m_kShaders;
};

NiSmartPointer(NSBShaderLibrary);

// The files of a folder with the extension (letter case ignored), appended to `files` in
// sorted order, subfolders depth first when recursing (symbolic links to folders are not
// followed). The folder is a data path or an absolute path; each file's path is the
// folder's followed by the names below it. Returns the number added.
std::uint32_t CollectFiles(const char* directory, const char* extension, bool recurse,
                           std::vector<std::string>& files);
// Appends the path when its extension (from the last dot of its file name) matches.
bool AddFileIfExtension(const char* path, const char* extension,
                        std::vector<std::string>& files);

// The loader of the ".nsb" files of one folder into a library.
class NSBFileLoader {
public:
    // Made on first use; destroyed after every folder.
    static NSBFileLoader* GetInstance();
    static void DestroyInstance();

    // Collects and loads the folder's files. False only when none loaded and one failed.
    bool LoadAllNSBFiles(NSBShaderLibrary* library, const char* directory, bool recurse);
    bool LoadNSBFiles(NSBShaderLibrary* library);
    const std::vector<std::string>& GetFileList() const { return m_kFileList; }

private:
    std::vector<std::string> m_kFileList;
};

// The factory's library-creation callback: the library of the folders, or false.
bool LoadNSBShaderLibrary(const char* library, NiRenderer* renderer, int directoryCount,
                          const char* const* directories, bool recurse,
                          NiShaderLibrary** outLibrary);

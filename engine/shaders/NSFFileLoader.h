#pragma once
// The text-shader run at start-up: every ".nsf" file of the shader folder is parsed and
// each shader it defines is stored as a binary "<name>.NSB" file. The data folder is
// never written: the files go to the user's cache folder, below a copy of the shader
// folder's path (GetShaderCacheFolder), where the binary shader library looks first.

#include "engine/core/NiTPointerList.h"
#include "engine/shaders/NSBShader.h"

#include <cstdint>
#include <string>
#include <vector>

class NiRenderer;

// One shader block of a parsed text file; the shader is made on first request.
class NSFParsedShader {
public:
    NSBShader* GetShader();
    bool HasShader() const { return m_spShader != nullptr; }

private:
    NSBShaderPtr m_spShader;
};

// Parses one text-shader file into `parsed` (one holder per shader block, owned by the
// caller afterwards); 0 on success.
using NSFParseFileFunction = int (*)(const char* fileName,
                                     NiTPointerList<NSFParsedShader*>& parsed);
// The parser in use, NSFParseFile unless replaced (tests). Null restores it; returns the
// one replaced.
NSFParseFileFunction SetNSFParseFileFunction(NSFParseFileFunction function);

// Where the compiled shaders of a shader folder go: the user's cache folder, "nsb/", then
// the folder's absolute path. Empty when the folder does not exist.
std::string GetShaderCacheFolder(const char* directory);

class NSFFileLoader {
public:
    // Made on first use; destroyed after every parser run.
    static NSFFileLoader* GetInstance();
    static void DestroyInstance();

    // Collects the folder's ".nsf" files and parses them; the number of binary files
    // written.
    std::uint32_t ParseAllNSFFiles(const char* directory, bool recurse);
    std::uint32_t ParseNSFFiles();
    const std::vector<std::string>& GetFileList() const { return m_kFileList; }

private:
    std::vector<std::string> m_kFileList;
    std::string m_kDirectory;
    std::string m_kCacheFolder;
};

// The factory's parser callback: the number of binary files written.
std::uint32_t RunNSFParser(const char* library, NiRenderer* renderer, const char* directory,
                           bool recurse);

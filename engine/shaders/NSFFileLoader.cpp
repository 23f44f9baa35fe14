/*
 * Turns a folder of text shaders into binary shader files in the user's cache. One run goes from
 * the factory callback to the loader singleton, which works out the cache folder, collects the
 * sources, parses them one by one and saves each named shader. A source that fails to parse is
 * logged and skipped, so the others are still processed. The loader keeps its folder and file list
 * as members, so ParseAllNSFFiles has to fill them before ParseNSFFiles can use them.
 */
#include "engine/shaders/NSFFileLoader.h"

#include "engine/renderer_dx9/NiD3DShaderLibrary.h"
#include "engine/shaders/NSBShaderLibrary.h"
#include "engine/shaders/NSFParser.h"
#include "platform/Log.h"
#include "platform/PathResolver.h"
#include "platform/UserFolders.h"

#include <filesystem>

namespace {

NSFFileLoader* g_pkNSFFileLoader = nullptr;

NSFParseFileFunction g_pfnNSFParseFile = &NSFParseFile;

void ReleaseParsedShaders(NiTPointerList<NSFParsedShader*>& parsed) {
    // GetNext moves the position on before the holder is deleted, so the loop does not step from a
    // deleted entry. Shaders that are still referenced elsewhere outlive their holder.
    for (auto position = parsed.GetHeadPos(); position;) {
        delete parsed.GetNext(position);
    }
    parsed.RemoveAll();
}

} // namespace

NSBShader* NSFParsedShader::GetShader() {
    if (!m_spShader) {
        m_spShader = new NSBShader;
    }
    return m_spShader;
}

NSFParseFileFunction SetNSFParseFileFunction(NSFParseFileFunction function) {
    NSFParseFileFunction previous = g_pfnNSFParseFile;
    // Null selects the built-in parser, so the pointer can be called without a test.
    g_pfnNSFParseFile = function ? function : &NSFParseFile;
    return previous;
}

std::string GetShaderCacheFolder(const char* directory) {
    if (!directory || !*directory) {
        return {};
    }
    const platform::ResolvedPath folder = platform::PathResolver::Instance().Resolve(directory);
    std::error_code error;
    if (!folder || !std::filesystem::is_directory(folder.path, error)) {
        return {};
    }
    const std::filesystem::path absolute =
        std::filesystem::weakly_canonical(std::filesystem::absolute(folder.path, error), error);
    if (error) {
        return {};
    }
    // The root is stripped because joining an absolute path would replace the cache folder instead
    // of extending it. For example, /data/shaders becomes <cache>/nsb/data/shaders/.
    return (std::filesystem::path(platform::UserCacheFolder()) / "nsb" / absolute.relative_path())
               .string() +
           "/";
}

NSFFileLoader* NSFFileLoader::GetInstance() {
    if (!g_pkNSFFileLoader) {
        g_pkNSFFileLoader = new NSFFileLoader;
    }
    return g_pkNSFFileLoader;
}

void NSFFileLoader::DestroyInstance() {
    delete g_pkNSFFileLoader;
    g_pkNSFFileLoader = nullptr;
}

std::uint32_t NSFFileLoader::ParseAllNSFFiles(const char* directory, bool recurse) {
    m_kDirectory = directory ? directory : "";
    m_kCacheFolder = GetShaderCacheFolder(directory);
    CollectFiles(directory, ".nsf", recurse, m_kFileList);
    return ParseNSFFiles();
}

std::uint32_t NSFFileLoader::ParseNSFFiles() {
    const platform::ResolvedPath root = platform::PathResolver::Instance().Resolve(m_kDirectory);
    std::uint32_t written = 0;
    for (const std::string& path : m_kFileList) {
        ShaderDebugMessage("Attempting to parse %s\n", path.c_str());
        NiTPointerList<NSFParsedShader*> parsed;
        // A parser may have added holders before it failed, so the list is released on this path
        // as well.
        if (g_pfnNSFParseFile(path.c_str(), parsed) != 0) {
            ShaderDebugMessage("Failed to parse %s\n", path.c_str());
            ReleaseParsedShaders(parsed);
            continue;
        }
        ShaderDebugMessage("Parsed Shader %s\n", path.c_str());
        // The binary files mirror the source's place below the shader folder, in the cache.
        std::error_code error;
        std::filesystem::path output(m_kCacheFolder);
        if (root) {
            // For a root of /data/shaders, the source /data/shaders/sub/a.nsf adds "sub". A source
            // directly in the root adds ".", which the normalisation below removes.
            output /= std::filesystem::path(path).parent_path().lexically_relative(root.path);
        }
        output = output.lexically_normal();
        std::filesystem::create_directories(output, error);
        // Without a usable output folder the parsed shaders are dropped, and the loop goes on with
        // the next source.
        if (m_kCacheFolder.empty() || error) {
            ReleaseParsedShaders(parsed);
            continue;
        }
        for (auto position = parsed.GetHeadPos(); position;) {
            NSFParsedShader* holder = parsed.GetNext(position);
            NSBShaderPtr shader = holder ? holder->GetShader() : nullptr;
            // The file name is built from the shader's name, so a shader without one cannot be
            // stored.
            if (!shader || !shader->GetName()) {
                continue;
            }
            const std::string file = (output / (std::string(shader->GetName()) + ".NSB")).string();
            ShaderDebugMessage("Storing binary version of shader %s\n", file.c_str());
            // Only successful saves are counted; a failed one does not stop the rest.
            written += shader->Save(file.c_str(), false) ? 1 : 0;
        }
        ReleaseParsedShaders(parsed);
    }
    return written;
}

std::uint32_t RunNSFParser(const char*, NiRenderer*, const char* directory, bool recurse) {
    const std::uint32_t written =
        NSFFileLoader::GetInstance()->ParseAllNSFFiles(directory, recurse);
    // Destroying the loader drops its file list and folders, so the next run starts from a new
    // instance.
    NSFFileLoader::DestroyInstance();
    return written;
}

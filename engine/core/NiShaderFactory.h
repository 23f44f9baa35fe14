#pragma once
// The global shader factory: libraries are loaded and registered through it, geometry
// gets its shader through it, and shader errors are reported through its callback. The
// renderer's factory derives from it and becomes the global one; the base's operations
// do nothing (or answer null, false or true).

#include "engine/core/NiRefObject.h"
#include "engine/core/NiShader.h"

#include <cstdint>

class NiGeometry;
class NiRenderer;

class NiShaderFactory : public NiRefObject {
public:
    // (library selector, renderer, directory count, directories, recurse, out library).
    using LibraryCreateCallback = bool (*)(const char* library, NiRenderer* renderer,
                                           int directoryCount, const char* const* directories,
                                           bool recurse, NiShaderLibrary** outLibrary);
    // (selector, renderer, directory, recurse) -> the parser's result.
    using ParserCallback = std::uint32_t (*)(const char* library, NiRenderer* renderer,
                                             const char* directory, bool recurse);
    // (message, code, flag) -> the callback's answer.
    using ErrorCallback = std::uint32_t (*)(const char* message, std::uint32_t code,
                                            std::uint32_t flag);

    NiShaderFactory() = default;
    // The global factory releases its shaders, then its libraries; a global factory that
    // is this one is cleared.
    ~NiShaderFactory() override;

    static NiShaderFactory* GetShaderFactory();
    // The factory does not take a reference: its creator keeps it.
    static void SetShaderFactory(NiShaderFactory* factory);

    // False without a geometry, a shader or a factory; else the factory's apply.
    static bool ApplyShader(NiGeometry* geometry, NiShader* shader);
    static bool ApplyShaderByName(NiGeometry* geometry, const char* name,
                                  std::uint32_t implementation);
    static bool RemoveShader(NiGeometry* geometry);
    static void ReleaseAllShaders();
    // False without a factory; installs the callback in the global factory.
    static bool SetLibraryCreateCallback(LibraryCreateCallback callback);
    static bool SetParserCallback(ParserCallback callback);
    static bool SetErrorCallback(ErrorCallback callback);
    // Calls the library-creation callback with the global renderer and registers the
    // library it makes; false (and an error reported) without a callback.
    static bool LoadAndRegisterShaderLibrary(const char* library, int directoryCount,
                                             const char* const* directories, bool recurse);
    // The parser callback's result; 0 (and an error reported) without a callback.
    static std::uint32_t RunShaderParser(const char* library, const char* directory, bool recurse);
    // Formats into 2048 bytes and hands the text to the error callback; 0 without one.
    static std::uint32_t ReportError(std::uint32_t code, std::uint32_t flag, const char* format,
                                     ...) __attribute__((format(printf, 3, 4)));

    // --- the factory's operations ----------------------------------------------------
    virtual NiShader* RetrieveShader(const char*, std::uint32_t, bool) { return nullptr; }
    virtual NiShader* FindShader(const char*, std::uint32_t) { return nullptr; }
    virtual bool DoApplyShader(NiGeometry*, NiShader*) { return false; }
    virtual bool DoApplyShaderByName(NiGeometry*, const char*, std::uint32_t) { return false; }
    virtual bool RemoveShaderFromGeometry(NiGeometry*) { return false; }
    virtual void InsertShader(NiShader*, std::uint32_t) {}
    virtual void RemoveShader(const char*, std::uint32_t) {}
    virtual void RemoveAllShaders() {}
    virtual void InsertLibrary(NiShaderLibrary*) {}
    virtual NiShaderLibrary* FindLibrary(const char*) { return nullptr; }
    virtual void RemoveLibrary(const char*) {}
    virtual void RemoveAllLibraries() {}
    virtual NiShaderLibrary* GetFirstLibrary() { return nullptr; }
    virtual NiShaderLibrary* GetNextLibrary() { return nullptr; }

protected:
    LibraryCreateCallback m_pfnClassCreate = nullptr;
    ParserCallback m_pfnRunParser = nullptr;
    ErrorCallback m_pfnErrorCallback = nullptr;
};

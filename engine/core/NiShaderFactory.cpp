/*
 * Keeps one global factory pointer and routes the static operations through it: they fetch the
 * pointer, check it, then call a virtual operation or a stored callback. The callbacks live in the
 * factory object, so a factory must be set before they are installed, and replacing it also
 * replaces the callbacks in use. A library that loads is registered with the same factory that
 * held the callback.
 */
#include "engine/core/NiShaderFactory.h"

#include "engine/core/NiRenderer.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {
// Atomic for the pointer alone: no reference is held, so the factory must stay alive while a call
// through it runs.
std::atomic<NiShaderFactory*> g_pkFactory{nullptr};
constexpr std::size_t kErrorBufferSize = 2048;
} // namespace

NiShaderFactory::~NiShaderFactory() {
    NiShaderFactory* self = this;
    // The exchange overwrites its first argument when another factory is global, hence the local
    // copy of this. The pointer is cleared only if it names this factory.
    g_pkFactory.compare_exchange_strong(self, nullptr);
    if (NiShaderFactory* global = g_pkFactory.load()) {
        global->RemoveAllShaders();
        global->RemoveAllLibraries();
    }
}

NiShaderFactory* NiShaderFactory::GetShaderFactory() {
    return g_pkFactory.load();
}

void NiShaderFactory::SetShaderFactory(NiShaderFactory* factory) {
    g_pkFactory.store(factory);
}

bool NiShaderFactory::ApplyShader(NiGeometry* geometry, NiShader* shader) {
    NiShaderFactory* factory = GetShaderFactory();
    return geometry && shader && factory && factory->DoApplyShader(geometry, shader);
}

// The name is passed on unchecked, so an override of DoApplyShaderByName has to expect null.
bool NiShaderFactory::ApplyShaderByName(NiGeometry* geometry, const char* name,
                                        std::uint32_t implementation) {
    NiShaderFactory* factory = GetShaderFactory();
    return geometry && factory && factory->DoApplyShaderByName(geometry, name, implementation);
}

bool NiShaderFactory::RemoveShader(NiGeometry* geometry) {
    NiShaderFactory* factory = GetShaderFactory();
    return geometry && factory && factory->RemoveShaderFromGeometry(geometry);
}

void NiShaderFactory::ReleaseAllShaders() {
    if (NiShaderFactory* factory = GetShaderFactory()) {
        factory->RemoveAllShaders();
    }
}

bool NiShaderFactory::SetLibraryCreateCallback(LibraryCreateCallback callback) {
    NiShaderFactory* factory = GetShaderFactory();
    if (!factory) {
        return false;
    }
    // A null callback is accepted and uninstalls the current one; LoadAndRegisterShaderLibrary
    // then reports an error and returns false.
    factory->m_pfnClassCreate = callback;
    return true;
}

bool NiShaderFactory::SetParserCallback(ParserCallback callback) {
    NiShaderFactory* factory = GetShaderFactory();
    if (!factory) {
        return false;
    }
    factory->m_pfnRunParser = callback;
    return true;
}

bool NiShaderFactory::SetErrorCallback(ErrorCallback callback) {
    NiShaderFactory* factory = GetShaderFactory();
    if (!factory) {
        return false;
    }
    factory->m_pfnErrorCallback = callback;
    return true;
}

bool NiShaderFactory::LoadAndRegisterShaderLibrary(const char* library, int directoryCount,
                                                   const char* const* directories, bool recurse) {
    NiShaderFactory* factory = GetShaderFactory();
    if (!factory) {
        return false;
    }
    if (!factory->m_pfnClassCreate) {
        ReportError(1, 0, "LoadAndRegisterShaderLibrary: No valid ClassCreate call\n");
        return false;
    }
    NiShaderLibrary* created = nullptr;
    const bool loaded = factory->m_pfnClassCreate(library, NiRenderer::GetRenderer(),
                                                  directoryCount, directories, recurse, &created);
    // Registration needs both a true result and a library. The return value is the callback's
    // alone, so true without a library registers nothing and still reports success.
    if (loaded && created) {
        factory->InsertLibrary(created);
    }
    return loaded;
}

std::uint32_t NiShaderFactory::RunShaderParser(const char* library, const char* directory,
                                               bool recurse) {
    NiShaderFactory* factory = GetShaderFactory();
    if (!factory) {
        return 0;
    }
    if (!factory->m_pfnRunParser) {
        ReportError(1, 0, "LoadAndRegisterShaderLibrary: No valid RunParser call\n");
        return 0;
    }
    return factory->m_pfnRunParser(library, NiRenderer::GetRenderer(), directory, recurse);
}

std::uint32_t NiShaderFactory::ReportError(std::uint32_t code, std::uint32_t flag,
                                           const char* format, ...) {
    NiShaderFactory* factory = GetShaderFactory();
    if (!factory || !factory->m_pfnErrorCallback) {
        return 0;
    }
    // Longer text is cut to 2047 characters plus the terminator. The buffer ends with this call,
    // so a callback that wants to keep the message must copy it.
    char message[kErrorBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    return factory->m_pfnErrorCallback(message, code, flag);
}

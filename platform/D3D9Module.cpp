/*
 * Keeps one process-wide back end behind a mutex and hands it out through module objects that each
 * hold their own copy.
 */
#include "platform/D3D9Module.h"

#include <mutex>
#include <string_view>
#include <strings.h>
#include <utility>

namespace platform {
namespace {

std::mutex g_kBackEndMutex;
Direct3DCreate9Function g_kBackEnd;

} // namespace

Direct3DCreate9Function SetDirect3DBackEnd(Direct3DCreate9Function create) {
    std::lock_guard<std::mutex> guard(g_kBackEndMutex);
    return std::exchange(g_kBackEnd, std::move(create));
}

D3D9Module* D3D9Module::Load(const char* name) {
    if (!name || strcasecmp(name, "D3D9.DLL") != 0) {
        return nullptr;
    }
    // Held until the copy for the new module is made, so a concurrent SetDirect3DBackEnd cannot
    // replace the function midway.
    std::lock_guard<std::mutex> guard(g_kBackEndMutex);
    if (!g_kBackEnd) {
        return nullptr;
    }
    return new D3D9Module(g_kBackEnd);
}

void D3D9Module::Free(D3D9Module* module) {
    delete module;
}

const Direct3DCreate9Function* D3D9Module::GetProcAddress(const char* name) const {
    // Unlike the module name, the entry name must match in letter case.
    if (!name || std::string_view(name) != "Direct3DCreate9") {
        return nullptr;
    }
    return &m_kCreate;
}

} // namespace platform

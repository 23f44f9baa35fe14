#pragma once
// Where the drawing device comes from. The program asks for the module "D3D9.DLL" and its
// entry "Direct3DCreate9", as it would load a library at run time; the module is the
// back end installed at start-up (the null device in tests, the OpenGL device in the
// program). With no back end installed the module does not load.

#include "platform/D3D9Interfaces.h"

#include <cstdint>
#include <functional>

namespace platform {

// Makes the factory; null when the back end cannot run.
using Direct3DCreate9Function = std::function<IDirect3D9*(std::uint32_t sdkVersion)>;

// Installs the back end (an empty function uninstalls); returns the one replaced.
// Modules loaded before keep the back end they were loaded with.
Direct3DCreate9Function SetDirect3DBackEnd(Direct3DCreate9Function create);

class D3D9Module {
public:
    // The module for "D3D9.DLL" (any letter case) when a back end is installed, else
    // null. Free it with Free.
    static D3D9Module* Load(const char* name);
    static void Free(D3D9Module* module);

    // The entry "Direct3DCreate9"; null for any other name. Lives as long as the module.
    const Direct3DCreate9Function* GetProcAddress(const char* name) const;

private:
    explicit D3D9Module(Direct3DCreate9Function create) : m_kCreate(std::move(create)) {}

    Direct3DCreate9Function m_kCreate;
};

} // namespace platform

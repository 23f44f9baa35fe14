#pragma once
// State every renderer of the process shares: the device back end's module and entry,
// the renderer's factory, the adapter list, the display formats to enumerate and the
// last-error text. Not locked: creation and enumeration run on the main thread.

#include "platform/D3D9Module.h"

#include <vector>

class NiDX9AdapterList;

struct NiDX9Globals {
    IDirect3D9* m_pkD3D9 = nullptr;
    platform::D3D9Module* m_pkModule = nullptr;
    const platform::Direct3DCreate9Function* m_pfnCreate = nullptr;
    NiDX9AdapterList* m_pkAdapterList = nullptr;
    std::vector<D3DFORMAT> m_kDisplayFormats;
    char m_acLastError[256] = {};
};

NiDX9Globals& NiDX9GetGlobals();
// Loads the module and finds its entry when not done yet; false when either fails.
bool NiDX9LoadModule();

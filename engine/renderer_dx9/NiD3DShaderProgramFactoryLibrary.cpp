// The renderer library's start-up and shut-down.

#include "engine/renderer_dx9/NiD3DShaderDeclaration.h"
#include "engine/renderer_dx9/NiD3DShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderInterface.h"
#include "engine/renderer_dx9/NiD3DShaderProgramCreator.h"
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"

namespace {
// Brings the renderer library up and takes it down again, guarded by a flag that makes repeated
// calls harmless apart from the display format listing. Start-up makes the pools, packers and
// shader factory before it registers the three creators, and shut-down removes the creators first
// and releases Direct3D last. The creators are owned here, while the registry only points at them.
bool g_bLibraryStarted = false;
NiD3DShaderProgramCreator* g_pkAsmCreator = nullptr;
NiD3DShaderProgramCreator* g_pkObjCreator = nullptr;
NiD3DShaderProgramCreator* g_pkHLSLCreator = nullptr;

void DropCreator(NiD3DShaderProgramCreator*& creator) {
    // Unregistering comes before the delete, so no extension is left pointing at a freed creator.
    // The pointer is taken by reference so that the global itself becomes null.
    NiD3DShaderProgramFactory::UnregisterCreator(creator);
    delete creator;
    creator = nullptr;
}
} // namespace

bool NiD3DShaderProgramFactory::IsLibraryStarted() {
    return g_bLibraryStarted;
}

void NiD3DShaderProgramFactory::StartupLibrary() {
    // The display formats are listed again on every call (a format already listed is
    // skipped): releasing Direct3D on its own empties the list, and a later start-up
    // must enumerate again.
    for (const D3DFORMAT format :
         {D3DFMT_A1R5G5B5, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_X8R8G8B8}) {
        NiDX9Renderer::AddDisplayFormat(format);
    }
    if (g_bLibraryStarted) {
        return;
    }
    g_bLibraryStarted = true;
    NiD3DShaderInterface::CreatePools();
    NiD3DShaderDeclaration::InitializePackers();
    CreateShaderFactory();

    g_pkAsmCreator = new NiD3DShaderProgramCreatorAsm();
    // One object serves both extensions, and DropCreator removes both entries through its pointer.
    RegisterCreator("vsh", g_pkAsmCreator);
    RegisterCreator("psh", g_pkAsmCreator);
    g_pkObjCreator = new NiD3DShaderProgramCreatorObj();
    RegisterCreator("vso", g_pkObjCreator);
    RegisterCreator("pso", g_pkObjCreator);
    g_pkHLSLCreator = new NiD3DShaderProgramCreatorHLSL();
    RegisterCreator("hlsl", g_pkHLSLCreator);
}

void NiD3DShaderProgramFactory::ShutdownLibrary() {
    if (!g_bLibraryStarted) {
        return;
    }
    g_bLibraryStarted = false;
    DropCreator(g_pkHLSLCreator);
    DropCreator(g_pkObjCreator);
    DropCreator(g_pkAsmCreator);
    SetD3DRenderer(nullptr);
    // The registry goes after the DropCreator calls, which search it for their entries.
    DestroyCreatorRegistry();
    DestroyShaderFactory();
    NiD3DShaderDeclaration::ShutdownPackers();
    NiD3DShaderInterface::DestroyPools();
    NiDX9Renderer::ReleaseDirect3D();
}

// The renderer of the fuzz targets that need one: a renderer on the recording null device
// (no call log), made on first use and kept for the whole run, since making a device per
// input would cost more than what the targets check.

#pragma once

#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "platform/D3D9NullDevice.h"
#include "platform/DisplayModeSource.h"

#include <memory>

namespace fuzzing {

// The renderer, on the null device of the named capability profile ("modern", "old"); a
// run uses one profile.
inline NiDX9Renderer* NullRenderer(const char* profile) {
    static const NiDX9RendererPtr renderer = [profile] {
        NiDX9Renderer::StartupLibrary();
        auto modes = std::make_shared<platform::FakeDisplayModeSource>();
        const D3DDISPLAYMODE mode{800, 600, 60, D3DFMT_X8R8G8B8};
        modes->AddAdapter(mode, {mode});
        platform::SetDirect3DBackEnd(platform::MakeNullDirect3DCreate9(
            platform::D3D9NullSetup{*platform::FindD3D9NullProfile(profile), modes, nullptr}));
        const auto window = reinterpret_cast<HWND>(0x5000);
        return NiDX9RendererPtr(NiDX9Renderer::Create(0, 0, 0, window, window));
    }();
    return renderer;
}

} // namespace fuzzing

// DDS volume files from outside, made into volume textures on the null device: refused
// with a reason, or a texture whose levels hold the file's bytes.

#include "fuzz/FuzzTarget.h"
#include "platform/D3D9NullDevice.h"
#include "platform/D3DXVolumeTexture.h"

#include <memory>

namespace dds_volume_target {

namespace {

IDirect3DDevice9* DdsVolumeFuzzDevice() {
    static IDirect3DDevice9* device = [] {
        auto modes = std::make_shared<platform::FakeDisplayModeSource>();
        modes->AddAdapter(D3DDISPLAYMODE{640, 480, 60, D3DFMT_X8R8G8B8},
                          {D3DDISPLAYMODE{640, 480, 60, D3DFMT_X8R8G8B8}});
        IDirect3D9* d3d = platform::CreateNullDirect3D9(
            platform::D3D9NullSetup{*platform::FindD3D9NullProfile("modern"), modes, nullptr});
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.hDeviceWindow = reinterpret_cast<HWND>(0x1234);
        p.Windowed = 1;
        IDirect3DDevice9* made = nullptr;
        d3d->CreateDevice(0, D3DDEVTYPE_HAL, p.hDeviceWindow,
                          D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &made);
        d3d->Release();
        return made;
    }();
    return device;
}

} // namespace

// Longest input: volumes of a few thousand pixels with their levels.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    IDirect3DVolumeTexture9* volume = nullptr;
    if (Succeeded(platform::D3DXCreateVolumeTextureFromFileInMemory(
            DdsVolumeFuzzDevice(), data, size, 0, D3DPOOL_MANAGED, &volume))) {
        volume->Release();
    }
    return 0;
}

} // namespace dds_volume_target

#pragma once
// Inside the null device: its objects and what they share. Only the device back ends'
// own sources include this (the OpenGL one checks presentation parameters with it).

#include "platform/D3D9FormatInfo.h"
#include "platform/D3D9NullDevice.h"
#include "platform/D3D9RefCounted.h"
#include "platform/D3D9VolumeLevels.h"

#include <array>
#include <atomic>
#include <cstdarg>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::null_d3d9 {

class NullDevice;

// What a device shares with the resources it made; resources outlive the device safely.
struct DeviceState {
    D3D9NullProfile m_kProfile;
    std::shared_ptr<D3D9CallLog> m_spLog;
    std::shared_ptr<const DisplayModeSource> m_spModes;
    std::uint32_t m_uiAdapter = 0;
    D3DDISPLAYMODE m_kDesktop{};
    NullDevice* m_pkDevice = nullptr; // null once the device is gone
};
using DeviceStatePtr = std::shared_ptr<DeviceState>;

std::atomic<std::uint32_t>& LiveObjects();

// "Name(args) -> RESULT" into the log (when there is one); returns the result.
HRESULT Record(D3D9CallLog* log, HRESULT result, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
std::string ResultText(HRESULT result);

bool Contains(const std::vector<D3DFORMAT>& formats, D3DFORMAT format);
// Row pitch and row count of a level of that size (rows of blocks for compressed ones).
void LevelLayout(D3DFORMAT format, std::uint32_t width, std::uint32_t height, std::uint32_t& pitch,
                 std::uint32_t& rows);
// The levels of a full chain down to 1 x 1.
std::uint32_t FullChainLevels(std::uint32_t width, std::uint32_t height);

template <class Interface> using NullObject = d3d9::RefCounted<Interface, &LiveObjects>;
using d3d9::AddRefd;
using d3d9::HandOut;
using d3d9::Hold;

// A new device over the state with the (already checked) parameters; one reference.
IDirect3DDevice9* CreateNullDevice(DeviceStatePtr state, const D3DPRESENT_PARAMETERS& parameters);
// Fills what the parameters leave to the device (window size, desktop format, one back
// buffer) and checks them against the profile and the modes: D3D_OK, or
// D3DERR_INVALIDCALL (a back-buffer count above the limit is lowered to it).
HRESULT AdjustPresentParameters(const D3D9NullProfile& profile, const DisplayModeSource* modes,
                                std::uint32_t adapter, const D3DDISPLAYMODE& desktop,
                                D3DPRESENT_PARAMETERS& parameters);

// The device of a state, referenced for the caller; fails once the device is gone.
HRESULT DeviceOf(const DeviceStatePtr& state, IDirect3DDevice9** device);

// Base of the resources: the device link and the device query.
template <class Interface> class NullResource : public NullObject<Interface> {
public:
    HRESULT GetDevice(IDirect3DDevice9** device) override { return DeviceOf(m_spState, device); }

protected:
    NullResource(DeviceStatePtr state, ID3D9Unknown* container)
        : NullObject<Interface>(container), m_spState(std::move(state)) {}
    D3D9CallLog* Log() const { return m_spState->m_spLog.get(); }

    DeviceStatePtr m_spState;
};

class NullSurface final : public NullResource<IDirect3DSurface9> {
public:
    NullSurface(DeviceStatePtr state, const D3DSURFACE_DESC& desc,
                ID3D9Unknown* container = nullptr);

    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, std::uint32_t flags) override;
    HRESULT UnlockRect() override;

    const D3DSURFACE_DESC& Desc() const { return m_kDesc; }
    std::vector<std::uint8_t>& Bytes() { return m_kBytes; }
    std::uint32_t Pitch() const { return m_uiPitch; }

private:
    D3DSURFACE_DESC m_kDesc;
    std::vector<std::uint8_t> m_kBytes;
    std::uint32_t m_uiPitch = 0;
    std::uint32_t m_uiRows = 0;
    bool m_bLocked = false;
};

// The surfaces of a texture's levels (and faces), owned by the texture.
class SurfaceSet {
public:
    void Build(DeviceStatePtr state, ID3D9Unknown* container, const D3DSURFACE_DESC& top,
               std::uint32_t levels, std::uint32_t faces);
    ~SurfaceSet();
    NullSurface* Get(std::uint32_t face, std::uint32_t level) const;
    std::uint32_t Levels() const { return m_uiLevels; }

private:
    std::vector<NullSurface*> m_kSurfaces;
    std::uint32_t m_uiLevels = 0;
};

class NullTexture final : public NullResource<IDirect3DTexture9> {
public:
    NullTexture(DeviceStatePtr state, const D3DSURFACE_DESC& top, std::uint32_t levels);

    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    std::uint32_t GetLevelCount() override { return m_kLevels.Levels(); }
    HRESULT GetLevelDesc(std::uint32_t level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(std::uint32_t level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(std::uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                     std::uint32_t flags) override;
    HRESULT UnlockRect(std::uint32_t level) override;

private:
    SurfaceSet m_kLevels;
};

class NullCubeTexture final : public NullResource<IDirect3DCubeTexture9> {
public:
    NullCubeTexture(DeviceStatePtr state, const D3DSURFACE_DESC& top, std::uint32_t levels);

    D3DRESOURCETYPE GetType() override { return D3DRTYPE_CUBETEXTURE; }
    std::uint32_t GetLevelCount() override { return m_kLevels.Levels(); }
    HRESULT GetLevelDesc(std::uint32_t level, D3DSURFACE_DESC* desc) override;
    HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, std::uint32_t level,
                              IDirect3DSurface9** surface) override;
    HRESULT LockRect(D3DCUBEMAP_FACES face, std::uint32_t level, D3DLOCKED_RECT* locked,
                     const RECT* rect, std::uint32_t flags) override;
    HRESULT UnlockRect(D3DCUBEMAP_FACES face, std::uint32_t level) override;

private:
    SurfaceSet m_kLevels;
};

class NullVolumeTexture final : public NullResource<IDirect3DVolumeTexture9> {
public:
    // The levels must already be built.
    NullVolumeTexture(DeviceStatePtr state, d3d9::VolumeLevels levels)
        : NullResource<IDirect3DVolumeTexture9>(std::move(state), nullptr),
          m_kLevels(std::move(levels)) {}

    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VOLUMETEXTURE; }
    std::uint32_t GetLevelCount() override { return m_kLevels.Levels(); }
    HRESULT GetLevelDesc(std::uint32_t level, D3DVOLUME_DESC* desc) override;
    HRESULT LockBox(std::uint32_t level, D3DLOCKED_BOX* locked, const D3DBOX* box,
                    std::uint32_t flags) override;
    HRESULT UnlockBox(std::uint32_t level) override;

private:
    d3d9::VolumeLevels m_kLevels;
};

// Vertex and index buffers: bytes behind a lock.
template <class Interface, class Desc> class NullBuffer final : public NullResource<Interface> {
public:
    NullBuffer(DeviceStatePtr state, const Desc& desc)
        : NullResource<Interface>(std::move(state), nullptr), m_kDesc(desc), m_kBytes(desc.Size) {}

    D3DRESOURCETYPE GetType() override { return m_kDesc.Type; }
    HRESULT Lock(std::uint32_t offset, std::uint32_t size, void** data,
                 std::uint32_t flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(Desc* desc) override {
        if (!desc) {
            return D3DERR_INVALIDCALL;
        }
        *desc = m_kDesc;
        return D3D_OK;
    }
    const std::vector<std::uint8_t>& Bytes() const { return m_kBytes; }

private:
    Desc m_kDesc;
    std::vector<std::uint8_t> m_kBytes;
    bool m_bLocked = false;
};
using NullVertexBuffer = NullBuffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
using NullIndexBuffer = NullBuffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;

using NullDeclaration = d3d9::Declaration<&LiveObjects>;

template <class Interface> using NullShader = d3d9::Shader<Interface, &LiveObjects>;
using NullVertexShader = NullShader<IDirect3DVertexShader9>;
using NullPixelShader = NullShader<IDirect3DPixelShader9>;

} // namespace platform::null_d3d9

#pragma once
// The base of the post-process passes of the screen-effect chain: whether the pass's
// resources exist, whether this machine can run it at all, whether it takes part in the
// chain, and its kind code. The operations a pass implements answer false or null here.

#include "engine/core/NiRTTI.h"
#include "engine/core/NiRefObject.h"

#include <cstdint>

class NiRenderTargetGroup;
class NiScreenElements;
class NiTexture;

class CPostProcessEffect : public NiRefObject {
    NiDeclareRootRTTI;

public:
    // Kind codes of the effects in the chain; auxiliary passes are kind 0.
    enum Kind : std::int32_t {
        KIND_AUXILIARY = 0,
        KIND_HAZE = 1,
        KIND_GLOW = 2,
        KIND_DEPTH_OF_FIELD = 6,
        KIND_AFTER_IMAGE = 7,
    };

    CPostProcessEffect(bool enabled, std::int32_t kind) : m_bEnabled(enabled), m_iKind(kind) {}
    ~CPostProcessEffect() override = default;
    CPostProcessEffect(const CPostProcessEffect&) = delete;
    CPostProcessEffect& operator=(const CPostProcessEffect&) = delete;

    // Makes the resources; the result is kept as the initialised state.
    virtual bool Initialize() { return false; }
    // Makes the resources at that size (0: the back buffer's).
    virtual bool CreateResources(std::uint32_t, std::uint32_t) { return false; }
    // Lets the renderer drop what it made for the resources (the objects stay).
    virtual void ReleaseResources() {}
    virtual NiRenderTargetGroup* GetRenderTargetGroup() const { return nullptr; }
    virtual NiTexture* GetTargetTexture() const { return nullptr; }
    // Draws the pass into `destination`.
    virtual bool Render(NiRenderTargetGroup*) { return false; }
    virtual NiScreenElements* GetScreenQuad() const { return nullptr; }
    virtual bool IsEnabled() const { return m_bEnabled; }

    // Off: leaves the chain (the resources stay). On: makes the resources first when
    // they do not exist yet; the effect is on only when they do. The new state.
    bool SetEnabled(bool enable);

    bool IsInitialized() const { return m_bInitialized; }
    bool IsSupported() const { return m_bSupported; }
    std::int32_t GetKind() const { return m_iKind; }

protected:
    bool m_bInitialized = false;
    bool m_bSupported = false;
    bool m_bEnabled;
    std::int32_t m_iKind;
};

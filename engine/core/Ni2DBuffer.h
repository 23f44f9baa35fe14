#pragma once
// A surface the renderer draws into or copies between: a width, a height and the
// renderer's object for the surface. Depth-stencil buffers are 2D buffers of their own
// kind. Not streamed; buffers compare by class only.

#include "engine/core/NiObject.h"
#include "engine/core/NiPixelFormat.h"
#include "engine/core/NiRect.h"

#include <cstdint>

class NiRenderer;

class Ni2DBuffer : public NiObject {
    NiDeclareRTTI;

public:
    // The renderer's surface: it says whether it is usable and its pixel format.
    class RendererData : public NiRefObject {
    public:
        virtual bool IsValid() const = 0;
        virtual const NiPixelFormat* GetPixelFormat() const = 0;
    };
    using RendererDataPtr = NiPointer<RendererData>;

    static Ni2DBuffer* Create(std::uint32_t width, std::uint32_t height);
    // Null when the data is missing or not valid.
    static Ni2DBuffer* Create(std::uint32_t width, std::uint32_t height, RendererData* data);

    std::uint32_t GetWidth() const { return m_uiWidth; }
    std::uint32_t GetHeight() const { return m_uiHeight; }
    // The renderer sets the size again after a device reset.
    void SetSize(std::uint32_t width, std::uint32_t height) {
        m_uiWidth = width;
        m_uiHeight = height;
    }
    RendererData* GetRendererData() const { return m_spRendererData; }
    void SetRendererData(RendererData* data) { m_spRendererData = data; }
    // The renderer data's format; null without data.
    const NiPixelFormat* GetPixelFormat() const;

    // Copies need renderer data on both buffers and a renderer.
    virtual bool FastCopy(Ni2DBuffer* destination, const NiRect<int>* sourceRect,
                          std::uint32_t destinationX, std::uint32_t destinationY);
    virtual bool Copy(Ni2DBuffer* destination, const NiRect<int>* sourceRect,
                      const NiRect<int>* destinationRect, std::uint32_t filter);
    // True when the buffer has data; else the global renderer decides (true without one).
    virtual bool CreateRendererData(const NiPixelFormat* format);

    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    Ni2DBuffer() = default;

    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    RendererDataPtr m_spRendererData;
};

NiSmartPointer(Ni2DBuffer);

class NiDepthStencilBuffer : public Ni2DBuffer {
    NiDeclareRTTI;

public:
    // Null unless the format is a depth-stencil format, or when the renderer data cannot
    // be made.
    static NiDepthStencilBuffer* Create(std::uint32_t width, std::uint32_t height,
                                        NiRenderer* renderer, const NiPixelFormat& format);
    static NiDepthStencilBuffer* Create(std::uint32_t width, std::uint32_t height,
                                        RendererData* data);
    // A buffer of the colour buffer's size in the depth-stencil format the renderer
    // matches to it (32 depth and 8 stencil bits asked); null when there is none.
    static NiDepthStencilBuffer* CreateCompatible(Ni2DBuffer* colourBuffer, NiRenderer* renderer);

    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    NiDepthStencilBuffer() = default;
};

NiSmartPointer(NiDepthStencilBuffer);

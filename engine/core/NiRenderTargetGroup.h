#pragma once
// The buffers one pass draws into: up to four colour buffers and a depth-stencil buffer.
// The renderer keeps its own object for the group, dropped whenever a buffer changes.

#include "engine/core/Ni2DBuffer.h"
#include "engine/core/NiObject.h"

#include <cstdint>
#include <memory>

class NiRenderer;

class NiRenderTargetGroup : public NiObject {
    NiDeclareRTTI;

public:
    static constexpr std::uint32_t MAX_BUFFERS = 4;

    class RendererData {
    public:
        virtual ~RendererData() = default;
    };

    // An empty group for `count` buffers; null without a renderer, or when the count is
    // more than the renderer allows or more than four.
    static NiRenderTargetGroup* Create(std::uint32_t count, NiRenderer* renderer);
    // A group for one buffer with a depth-stencil buffer: the renderer's default one when
    // asked and compatible, else a matching new one when asked, else none.
    static NiRenderTargetGroup* Create(Ni2DBuffer* buffer, NiRenderer* renderer,
                                       bool useDefaultDepthBuffer, bool createDepthBuffer);
    ~NiRenderTargetGroup() override;

    // Sizes and formats of a missing buffer are 0 / null.
    virtual std::uint32_t GetWidth(std::uint32_t index) const;
    virtual std::uint32_t GetHeight(std::uint32_t index) const;
    virtual std::uint32_t GetDepthStencilWidth() const;
    virtual std::uint32_t GetDepthStencilHeight() const;
    virtual const NiPixelFormat* GetPixelFormat(std::uint32_t index) const;
    virtual const NiPixelFormat* GetDepthStencilPixelFormat() const;
    virtual std::uint32_t GetBufferCount() const { return m_uiNumBuffers; }
    // False for an index at or past the buffer count.
    virtual bool AttachBuffer(Ni2DBuffer* buffer, std::uint32_t index);
    virtual bool AttachDepthStencilBuffer(NiDepthStencilBuffer* buffer);
    virtual Ni2DBuffer* GetBuffer(std::uint32_t index) const;
    virtual NiDepthStencilBuffer* GetDepthStencilBuffer() const { return m_spDepthStencilBuffer; }
    virtual RendererData* GetRendererData() const { return m_pkRendererData.get(); }
    // The group owns the data; the old data is deleted.
    virtual void SetRendererData(RendererData* data) { m_pkRendererData.reset(data); }
    virtual Ni2DBuffer::RendererData* GetBufferRendererData(std::uint32_t index) const;
    virtual Ni2DBuffer::RendererData* GetDepthStencilBufferRendererData() const;

    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    explicit NiRenderTargetGroup(std::uint32_t count) : m_uiNumBuffers(count) {}

    Ni2DBufferPtr m_aspBuffers[MAX_BUFFERS];
    std::uint32_t m_uiNumBuffers;
    NiDepthStencilBufferPtr m_spDepthStencilBuffer;
    std::unique_ptr<RendererData> m_pkRendererData;
};

NiSmartPointer(NiRenderTargetGroup);

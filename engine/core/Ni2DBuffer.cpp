/*
 * Pairs a surface's size with the renderer's object for it, and leaves the real work to the
 * renderer. The factories return plain pointers to reference-counted objects, so the caller should
 * put the result into a smart pointer. Copies and data creation go through the global renderer,
 * and a copy is refused unless both buffers have renderer data. The depth-stencil class adds a
 * check of the format and a search for one that suits a colour buffer.
 */
#include "engine/core/Ni2DBuffer.h"

#include "engine/core/NiRenderer.h"

NiImplementRTTI(Ni2DBuffer, NiObject);
NiImplementRTTI(NiDepthStencilBuffer, Ni2DBuffer);

// --- Ni2DBuffer -----------------------------------------------------------------------

Ni2DBuffer* Ni2DBuffer::Create(std::uint32_t width, std::uint32_t height) {
    auto* buffer = new Ni2DBuffer;
    buffer->m_uiWidth = width;
    buffer->m_uiHeight = height;
    return buffer;
}

Ni2DBuffer* Ni2DBuffer::Create(std::uint32_t width, std::uint32_t height, RendererData* data) {
    // Holds a reference during the call, so data that nobody else owns is freed when it is
    // refused. After a null result the caller must not use such data again.
    RendererDataPtr held = data;
    if (!data || !data->IsValid()) {
        return nullptr;
    }
    Ni2DBuffer* buffer = Create(width, height);
    buffer->m_spRendererData = data;
    return buffer;
}

const NiPixelFormat* Ni2DBuffer::GetPixelFormat() const {
    return m_spRendererData ? m_spRendererData->GetPixelFormat() : nullptr;
}

bool Ni2DBuffer::FastCopy(Ni2DBuffer* destination, const NiRect<int>* sourceRect,
                          std::uint32_t destinationX, std::uint32_t destinationY) {
    NiRenderer* renderer = NiRenderer::GetRenderer();
    // The destination is tested before its data is read. The rectangle goes to the renderer as
    // given, null included.
    if (!renderer || !destination || !m_spRendererData || !destination->m_spRendererData) {
        return false;
    }
    return renderer->FastCopy(this, destination, sourceRect, destinationX, destinationY);
}

bool Ni2DBuffer::Copy(Ni2DBuffer* destination, const NiRect<int>* sourceRect,
                      const NiRect<int>* destinationRect, std::uint32_t filter) {
    NiRenderer* renderer = NiRenderer::GetRenderer();
    if (!renderer || !destination || !m_spRendererData || !destination->m_spRendererData) {
        return false;
    }
    return renderer->Copy(this, destination, sourceRect, destinationRect, filter);
}

bool Ni2DBuffer::CreateRendererData(const NiPixelFormat* format) {
    // Existing data is kept without comparing its format to the one asked for. Without a renderer
    // the result is true although the buffer still has no data, so true does not prove that data
    // exists.
    if (m_spRendererData) {
        return true;
    }
    NiRenderer* renderer = NiRenderer::GetRenderer();
    return !renderer || renderer->CreateDepthStencilRendererData(this, format);
}

void Ni2DBuffer::GetDebugStrings(NiDebugStringArray& strings) const {
    strings.push_back(NiMakeDebugHeader("Ni2DBuffer"));
}

// --- NiDepthStencilBuffer -------------------------------------------------------------

NiDepthStencilBuffer* NiDepthStencilBuffer::Create(std::uint32_t width, std::uint32_t height,
                                                   NiRenderer*, const NiPixelFormat& format) {
    // Checked before anything is allocated. The data itself comes from the global renderer,
    // through CreateRendererData.
    if (format.GetFormat() != NiPixelFormat::FORMAT_DEPTH_STENCIL) {
        return nullptr;
    }
    auto* buffer = new NiDepthStencilBuffer;
    buffer->m_uiWidth = width;
    buffer->m_uiHeight = height;
    if (!buffer->CreateRendererData(&format)) {
        NiDepthStencilBufferPtr discard = buffer; // destroyed with the last reference
        return nullptr;
    }
    return buffer;
}

NiDepthStencilBuffer* NiDepthStencilBuffer::Create(std::uint32_t width, std::uint32_t height,
                                                   RendererData* data) {
    auto* buffer = new NiDepthStencilBuffer;
    buffer->m_uiWidth = width;
    buffer->m_uiHeight = height;
    // Stored as given: unlike the Ni2DBuffer factory, this one accepts null or data that is not
    // valid.
    buffer->m_spRendererData = data;
    return buffer;
}

NiDepthStencilBuffer* NiDepthStencilBuffer::CreateCompatible(Ni2DBuffer* colourBuffer,
                                                             NiRenderer* renderer) {
    if (!colourBuffer || !renderer) {
        return nullptr;
    }
    // The format is owned here and lent to Create by reference, so it has to live until that call
    // returns.
    std::unique_ptr<NiPixelFormat> format =
        renderer->FindClosestDepthStencilFormat(colourBuffer->GetPixelFormat());
    if (!format) {
        return nullptr;
    }
    return Create(colourBuffer->GetWidth(), colourBuffer->GetHeight(), renderer, *format);
}

void NiDepthStencilBuffer::GetDebugStrings(NiDebugStringArray& strings) const {
    strings.push_back(NiMakeDebugHeader("NiDepthStencilBuffer"));
}

/*
 * Builds groups of colour buffers with an optional depth-stencil buffer and answers size and
 * format queries by asking the attached buffers. The two Create functions check the renderer's
 * limits, since the constructor checks nothing. Attaching a buffer discards the renderer's data
 * for the group, so that data never describes an earlier set of buffers.
 */
#include "engine/core/NiRenderTargetGroup.h"

#include "engine/core/NiRenderer.h"

NiImplementRTTI(NiRenderTargetGroup, NiObject);

NiRenderTargetGroup* NiRenderTargetGroup::Create(std::uint32_t count, NiRenderer* renderer) {
    // The MAX_BUFFERS test keeps the count within the fixed m_aspBuffers array; AttachBuffer and
    // GetBuffer check an index only against the count. A count of 0 is accepted.
    if (!renderer || count > renderer->GetMaxBuffersPerGroup() || count > MAX_BUFFERS) {
        return nullptr;
    }
    return new NiRenderTargetGroup(count);
}

NiRenderTargetGroup* NiRenderTargetGroup::Create(Ni2DBuffer* buffer, NiRenderer* renderer,
                                                 bool useDefaultDepthBuffer,
                                                 bool createDepthBuffer) {
    if (!renderer || !buffer || renderer->GetMaxBuffersPerGroup() == 0) {
        return nullptr;
    }
    NiDepthStencilBufferPtr depth;
    // createDepthBuffer is looked at only when the default buffer was not asked for. An
    // incompatible default leaves depth null, and the group has no depth buffer.
    if (useDefaultDepthBuffer) {
        NiDepthStencilBuffer* candidate = renderer->GetDefaultDepthStencilBuffer();
        if (candidate && renderer->IsDepthBufferCompatible(buffer, candidate)) {
            depth = candidate;
        }
    } else if (createDepthBuffer) {
        depth = NiDepthStencilBuffer::CreateCompatible(buffer, renderer);
    }
    auto* group = new NiRenderTargetGroup(1);
    group->AttachBuffer(buffer, 0);
    group->AttachDepthStencilBuffer(depth);
    return group;
}

NiRenderTargetGroup::~NiRenderTargetGroup() = default;

std::uint32_t NiRenderTargetGroup::GetWidth(std::uint32_t index) const {
    // Goes through the virtual GetBuffer, so a subclass that overrides it also changes the width,
    // height, format and renderer data reported here.
    const Ni2DBuffer* buffer = GetBuffer(index);
    return buffer ? buffer->GetWidth() : 0;
}

std::uint32_t NiRenderTargetGroup::GetHeight(std::uint32_t index) const {
    const Ni2DBuffer* buffer = GetBuffer(index);
    return buffer ? buffer->GetHeight() : 0;
}

std::uint32_t NiRenderTargetGroup::GetDepthStencilWidth() const {
    // The depth-stencil queries read the member directly, so overriding GetDepthStencilBuffer does
    // not affect them.
    return m_spDepthStencilBuffer ? m_spDepthStencilBuffer->GetWidth() : 0;
}

std::uint32_t NiRenderTargetGroup::GetDepthStencilHeight() const {
    return m_spDepthStencilBuffer ? m_spDepthStencilBuffer->GetHeight() : 0;
}

const NiPixelFormat* NiRenderTargetGroup::GetPixelFormat(std::uint32_t index) const {
    const Ni2DBuffer* buffer = GetBuffer(index);
    return buffer ? buffer->GetPixelFormat() : nullptr;
}

const NiPixelFormat* NiRenderTargetGroup::GetDepthStencilPixelFormat() const {
    return m_spDepthStencilBuffer ? m_spDepthStencilBuffer->GetPixelFormat() : nullptr;
}

bool NiRenderTargetGroup::AttachBuffer(Ni2DBuffer* buffer, std::uint32_t index) {
    if (index >= m_uiNumBuffers) {
        return false;
    }
    // Reset even if the same buffer is attached again, but not when the index is refused. A null
    // buffer empties the slot.
    m_pkRendererData.reset();
    m_aspBuffers[index] = buffer;
    return true;
}

// Null detaches the current buffer. There is no check against the colour buffers, so compatibility
// is up to the caller.
bool NiRenderTargetGroup::AttachDepthStencilBuffer(NiDepthStencilBuffer* buffer) {
    m_pkRendererData.reset();
    m_spDepthStencilBuffer = buffer;
    return true;
}

Ni2DBuffer* NiRenderTargetGroup::GetBuffer(std::uint32_t index) const {
    // An index past the count gives null just like an empty slot, so the queries built on this
    // need only one test.
    return index < m_uiNumBuffers ? m_aspBuffers[index].Get() : nullptr;
}

Ni2DBuffer::RendererData* NiRenderTargetGroup::GetBufferRendererData(std::uint32_t index) const {
    const Ni2DBuffer* buffer = GetBuffer(index);
    return buffer ? buffer->GetRendererData() : nullptr;
}

Ni2DBuffer::RendererData* NiRenderTargetGroup::GetDepthStencilBufferRendererData() const {
    return m_spDepthStencilBuffer ? m_spDepthStencilBuffer->GetRendererData() : nullptr;
}

void NiRenderTargetGroup::GetDebugStrings(NiDebugStringArray& strings) const {
    strings.push_back(NiMakeDebugHeader("NiRenderTargetGroup"));
}

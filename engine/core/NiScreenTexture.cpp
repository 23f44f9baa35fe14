/*
 * Keeps a list of screen rectangles and a texturing property and hands itself to the renderer to
 * be drawn. Loading takes two steps: LoadBinary reads the rectangles and the property's link id,
 * then ResolveLinks turns that link into the pointer. Saving mirrors this, with RegisterForSaving
 * passing on to the property whose link SaveBinary writes last.
 */
#include "engine/core/NiScreenTexture.h"

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiScreenTexture, NiObject);

// Only this constructor makes a property; the default one, which CreateObject and MakeClone use,
// leaves it null until it is loaded, copied or set.
NiScreenTexture::NiScreenTexture(NiTexture* texture) : m_spTexProp(new NiTexturingProperty) {
    m_spTexProp->SetBaseTexture(texture);
}

NiScreenTexture::~NiScreenTexture() {
    NiRenderer::ReleaseScreenTextureData(this);
}

NiObject* NiScreenTexture::CreateObject() {
    return new NiScreenTexture;
}

unsigned int NiScreenTexture::AddScreenRect(const ScreenRect& rect) {
    m_kScreenRects.push_back(rect);
    return static_cast<unsigned int>(m_kScreenRects.size() - 1);
}

// The pointer goes straight into the vector, so it is valid only until rectangles are added or
// removed; look it up again by index after that.
NiScreenTexture::ScreenRect* NiScreenTexture::GetScreenRect(unsigned int index) {
    return index < m_kScreenRects.size() ? &m_kScreenRects[index] : nullptr;
}

const NiScreenTexture::ScreenRect* NiScreenTexture::GetScreenRect(unsigned int index) const {
    return index < m_kScreenRects.size() ? &m_kScreenRects[index] : nullptr;
}

void NiScreenTexture::Draw(NiRenderer* renderer) {
    if (renderer && renderer->IsRenderTargetGroupActive(true)) {
        renderer->RenderScreenTexture(this);
    }
}

// The clone gets its own rectangles but shares the property, so a change to the property shows in
// both. Renderer data and dirty flags keep their defaults, because the renderer's object belongs
// to the original.
NiObject* NiScreenTexture::MakeClone(NiCloneContext& context) {
    auto* clone = new NiScreenTexture;
    NiObject::CopyFieldsInto(clone, context);
    clone->m_kScreenRects = m_kScreenRects;
    clone->m_spTexProp = m_spTexProp;
    clone->m_uiRevID = m_uiRevID;
    return clone;
}

bool NiScreenTexture::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    std::uint32_t count = 0;
    if (!NiObject::LoadBinary(stream) || !in.ReadUInt32(count)) {
        return false;
    }
    m_kScreenRects.clear();
    // One at a time: a lying count ends at the end of the data.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint16_t values[6] = {};
        float colour[4] = {};
        if (!in.ReadValues(values, 6) || !in.ReadValues(colour, 4)) {
            // The rectangles read so far stay in the list; only the false result tells the caller
            // that the object is incomplete.
            return false;
        }
        ScreenRect rect;
        // Positions are signed but travel as unsigned 16-bit values: a top of -10 is saved as
        // 65526, and this cast gives -10 back.
        rect.m_sPixTop = static_cast<std::int16_t>(values[0]);
        rect.m_sPixLeft = static_cast<std::int16_t>(values[1]);
        rect.m_usPixWidth = values[2];
        rect.m_usPixHeight = values[3];
        rect.m_usTexTop = values[4];
        rect.m_usTexLeft = values[5];
        rect.m_kColor = NiColorA(colour[0], colour[1], colour[2], colour[3]);
        m_kScreenRects.push_back(rect);
    }
    return stream.ReadLinkId();
}

void NiScreenTexture::ResolveLinks(NiStream& stream) {
    NiObject::ResolveLinks(stream);
    // Takes exactly the one link that LoadBinary read, so that the links of whatever is resolved
    // next stay in step.
    NiObject* linked = stream.TakeNextLinkedObject();
    m_spTexProp = NiDynamicCast<NiTexturingProperty>(linked);
    if (linked && !m_spTexProp) {
        stream.MarkDamaged("screen-texture property link to another kind of object");
    }
}

bool NiScreenTexture::RegisterForSaving(NiStream& stream) {
    if (!NiObject::RegisterForSaving(stream)) {
        return false;
    }
    if (m_spTexProp) {
        m_spTexProp->RegisterForSaving(stream);
    }
    return true;
}

bool NiScreenTexture::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    bool ok = NiObject::SaveBinary(stream) && out.WriteUInt32(GetNumScreenRects());
    for (const ScreenRect& rect : m_kScreenRects) {
        const std::uint16_t values[6] = {static_cast<std::uint16_t>(rect.m_sPixTop),
                                         static_cast<std::uint16_t>(rect.m_sPixLeft),
                                         rect.m_usPixWidth,
                                         rect.m_usPixHeight,
                                         rect.m_usTexTop,
                                         rect.m_usTexLeft};
        ok = ok && out.WriteValues(values, 6) && rect.m_kColor.SaveBinary(out);
    }
    return ok && stream.SaveLinkID(m_spTexProp);
}

bool NiScreenTexture::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    const auto* screen = static_cast<const NiScreenTexture*>(other);
    if (m_kScreenRects != screen->m_kScreenRects) {
        return false;
    }
    // Both sides must have a property or both lack one; after this, testing one pointer is enough
    // before following both.
    if ((m_spTexProp == nullptr) != (screen->m_spTexProp == nullptr)) {
        return false;
    }
    return !m_spTexProp || m_spTexProp->EqualsObject(screen->m_spTexProp);
}

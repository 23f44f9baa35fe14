#pragma once
// Coloured rectangles drawn with one texturing property directly in screen space, after
// the 3D scene. The renderer gives the rectangles' six values their meaning (position,
// size and texture position in pixels) and turns them into screen quads.

#include "engine/core/NiColor.h"
#include "engine/core/NiObject.h"
#include "engine/core/NiTexturingProperty.h"

#include <cstdint>
#include <vector>

class NiRenderer;

class NiScreenTexture : public NiObject {
    NiDeclareRTTI;

public:
    struct ScreenRect {
        std::int16_t m_sPixTop = 0;
        std::int16_t m_sPixLeft = 0;
        std::uint16_t m_usPixWidth = 0;
        std::uint16_t m_usPixHeight = 0;
        std::uint16_t m_usTexTop = 0;
        std::uint16_t m_usTexLeft = 0;
        NiColorA m_kColor = NiColorA::WHITE;
        bool operator==(const ScreenRect&) const = default;
    };

    NiScreenTexture() = default;
    explicit NiScreenTexture(NiTexture* texture);
    ~NiScreenTexture() override;
    static NiObject* CreateObject();

    // Returns the new rectangle's index.
    unsigned int AddScreenRect(const ScreenRect& rect);
    unsigned int GetNumScreenRects() const {
        return static_cast<unsigned int>(m_kScreenRects.size());
    }
    // Null past the end.
    ScreenRect* GetScreenRect(unsigned int index);
    const ScreenRect* GetScreenRect(unsigned int index) const;
    void RemoveAllScreenRects() { m_kScreenRects.clear(); }

    NiTexturingProperty* GetTexturingProperty() const { return m_spTexProp; }
    void SetTexturingProperty(NiTexturingProperty* property) { m_spTexProp = property; }
    std::uint32_t GetRevisionID() const { return m_uiRevID; }
    void MarkAsChanged() { ++m_uiRevID; }
    // The renderer's object for the screen texture; it drops it when the screen texture
    // is destroyed.
    void* GetRendererData() const { return m_pvRendererData; }
    void SetRendererData(void* data) { m_pvRendererData = data; }
    // What changed since the renderer last packed the rectangles (the geometry data's
    // change marks); the renderer packs with them and clears them.
    std::uint16_t GetDirtyFlags() const { return m_usDirtyFlags; }
    void SetDirtyFlags(std::uint16_t flags) { m_usDirtyFlags = flags; }
    void ClearDirtyFlags() { m_usDirtyFlags = 0; }

    // Hands the screen texture to the renderer when it is inside a frame with a render
    // target group in use; nothing otherwise.
    void Draw(NiRenderer* renderer);

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;

private:
    std::vector<ScreenRect> m_kScreenRects;
    NiTexturingPropertyPtr m_spTexProp;
    std::uint32_t m_uiRevID = 0;
    void* m_pvRendererData = nullptr;
    std::uint16_t m_usDirtyFlags = 0;
};

NiSmartPointer(NiScreenTexture);

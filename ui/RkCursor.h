#pragma once
// The game's software cursor: the engine's screen-quad cursor drawing one 32 x 32 cell of
// an atlas that holds every cursor shape. A process-wide table gives each shape its hot
// spot and its cell; a shape change moves the quad's texture coordinates to that cell and
// the quad so that the hot spot lands on the position. There is one such cursor.

#include "app/NiCursor.h"

#include <cstdint>
#include <vector>

class RkCursor : public NiCursor {
    NiDeclareRTTI;

public:
    struct ShapeRecord {
        std::int32_t m_iIndex = 0;
        std::int32_t m_iHotX = 0;
        std::int32_t m_iHotY = 0;
        std::int32_t m_iAtlasX = 0;
        std::int32_t m_iAtlasY = 0;
    };

    ~RkCursor() override;

    // The single cursor: made on the first call with the renderer, movement area, flags,
    // first shape and atlas; later calls return it. Null when the atlas cannot be shown.
    static RkCursor* Create(NiRenderer* pkRenderer, std::int32_t iLeft, std::int32_t iRight,
                            std::int32_t iTop, std::int32_t iBottom, std::uint32_t uiFlags,
                            std::int32_t iFirstShape, NiSourceTexture* pkAtlas);
    static RkCursor* GetInstance();
    // Lets go of the single cursor.
    static void ReleaseInstance();

    // Shows the shape's cell; the previous index. The current index or one outside the
    // table changes nothing and is answered with the current index.
    std::int32_t SetShape(std::int32_t iIndex);
    // The quad's rectangle from the hot spot and its texture coordinates from the cell;
    // false without a quad.
    virtual bool UpdateShapeGeometry();
    // The texture becomes the cursor's picture (the quad is made on first use); false for
    // null.
    virtual bool SetImage(NiSourceTexture* pkTexture);
    using NiCursor::SetImage;
    // A 32 x 32 picture (0xAARRGGBB, top row first) drawn opaque becomes the cursor's
    // picture over the whole texture (the dragged item).
    void SetItemImage(const std::uint32_t* puiPixels);
    NiSourceTexture* GetItemImage() const { return m_spItemImage; }

    // `count` zeroed records.
    static void AllocShapeTable(std::uint32_t uiCount);
    // Ignored for an index outside the table.
    static void SetShapeRecord(std::int32_t iIndex, std::int32_t iHotX, std::int32_t iHotY,
                               std::int32_t iAtlasX, std::int32_t iAtlasY);
    static const ShapeRecord* GetShapeRecord(std::int32_t iIndex);
    static std::uint32_t GetShapeCount();
    static void FreeShapeTable();

    std::int32_t GetShape() const { return m_iShape; }
    std::uint32_t GetAtlasX() const { return m_uiAtlasX; }
    std::uint32_t GetAtlasY() const { return m_uiAtlasY; }
    NiSourceTexture* GetAtlas() const { return m_spAtlas; }

protected:
    explicit RkCursor(NiRenderer* pkRenderer);

    std::uint32_t m_uiAtlasX = 0;
    std::uint32_t m_uiAtlasY = 0;
    NiSourceTexturePtr m_spAtlas;
    NiSourceTexturePtr m_spItemImage;
    std::int32_t m_iShape = -1;

private:
    // The quad's rectangle, which puts the hot spot on the position.
    void PlaceQuad();

    static NiPointer<RkCursor> ms_spInstance;
    static std::vector<ShapeRecord> ms_kShapeTable;
};

NiSmartPointer(RkCursor);

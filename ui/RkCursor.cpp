/*
 * Draws the cursor as one textured screen quad and switches shapes by moving texture coordinates
 * over a shared atlas. The static shape table is filled first, with AllocShapeTable and then
 * SetShapeRecord, because Create already looks up its first shape there. SetShape copies a
 * record's cell and hot spot into the cursor, and UpdateShapeGeometry turns them into the quad's
 * rectangle and coordinates. SetItemImage replaces the atlas with a picture of its own until a
 * change of shape puts the atlas back.
 */
#include "ui/RkCursor.h"

#include "engine/core/NiGeometryData.h"
#include "engine/core/NiPixelData.h"

NiImplementRTTI(RkCursor, NiCursor);

NiPointer<RkCursor> RkCursor::ms_spInstance;
std::vector<RkCursor::ShapeRecord> RkCursor::ms_kShapeTable;

RkCursor::RkCursor(NiRenderer* pkRenderer) : NiCursor(pkRenderer) {}

RkCursor::~RkCursor() {
    m_spAtlas = nullptr;
}

RkCursor* RkCursor::Create(NiRenderer* pkRenderer, std::int32_t iLeft, std::int32_t iRight,
                           std::int32_t iTop, std::int32_t iBottom, std::uint32_t uiFlags,
                           std::int32_t iFirstShape, NiSourceTexture* pkAtlas) {
    if (ms_spInstance) {
        return ms_spInstance;
    }
    // The smart pointer frees the half-built cursor when the atlas is refused; the shared instance
    // is set only at the end.
    NiPointer<RkCursor> spCursor = new RkCursor(pkRenderer);
    spCursor->SetFlags(uiFlags);
    spCursor->SetBounds(iLeft, iRight, iTop, iBottom);
    if (!spCursor->SetImage(pkAtlas)) {
        return nullptr;
    }
    spCursor->m_spAtlas = pkAtlas;
    spCursor->m_uiWidth = kImageSize;
    spCursor->m_uiHeight = kImageSize;
    spCursor->SetShape(iFirstShape);
    // SetShape does nothing for a first shape outside the table. This call then still narrows the
    // quad from the whole atlas to the cell at (0, 0).
    spCursor->UpdateShapeGeometry();
    ms_spInstance = spCursor;
    return ms_spInstance;
}

RkCursor* RkCursor::GetInstance() {
    return ms_spInstance;
}

void RkCursor::ReleaseInstance() {
    ms_spInstance = nullptr;
}

void RkCursor::PlaceQuad() {
    float fWidth = 1.0f;
    float fHeight = 1.0f;
    GetTargetSize(fWidth, fHeight);
    // The rectangle is relative to the cursor position, in fractions of the target size. On an 800
    // x 600 target a hot spot of (4, 3) gives an offset of (-0.005, -0.005) and a width of 32 /
    // 800 = 0.04. The unsigned hot spot becomes a float before the minus sign, since negating it
    // as an integer would wrap.
    m_spQuad->GetScreenData()->SetRectangle(
        0, -static_cast<float>(m_uiHotSpotX) / fWidth, -static_cast<float>(m_uiHotSpotY) / fHeight,
        static_cast<float>(kImageSize) / fWidth, static_cast<float>(kImageSize) / fHeight);
}

void RkCursor::SetItemImage(const std::uint32_t* puiPixels) {
    if (!puiPixels) {
        return;
    }
    NiPixelDataPtr spPixels = new NiPixelData(kImageSize, kImageSize, NiPixelFormat::RGBA32, 1, 1);
    std::uint8_t* pucOut = spPixels->GetPixels();
    for (std::uint32_t i = 0; i < kImageSize * kImageSize; ++i) {
        // The input must hold 32 * 32 = 1024 values. 0x80112233 is stored as the bytes 0x11, 0x22,
        // 0x33, 0xFF, its own alpha being dropped.
        pucOut[4 * i] = static_cast<std::uint8_t>(puiPixels[i] >> 16);
        pucOut[4 * i + 1] = static_cast<std::uint8_t>(puiPixels[i] >> 8);
        pucOut[4 * i + 2] = static_cast<std::uint8_t>(puiPixels[i]);
        pucOut[4 * i + 3] = 255;
    }
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_eMipMapped = NiTexture::MIP_NO;
    m_spItemImage = NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
    if (!SetImage(m_spItemImage)) {
        return;
    }
    // SetImage leaves the coordinates of an existing quad alone, so the last shape's cell would
    // otherwise be cut out of this picture.
    NiScreenElementsData* pkData = m_spQuad->GetScreenData();
    pkData->SetTextureRectangle(0, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    pkData->SetChangedMarks(NiGeometryData::TEXTURES_CHANGED);
}

bool RkCursor::SetImage(NiSourceTexture* pkTexture) {
    if (!pkTexture) {
        return false;
    }
    m_spTexture = pkTexture;
    if (!m_spTexturing) {
        m_spTexturing = new NiTexturingProperty;
    }
    // The quad shares this property object, so a later texture change reaches it without attaching
    // anything again.
    m_spTexturing->SetBaseTexture(m_spTexture);
    if (!m_spQuad) {
        if (!m_spAlpha) {
            m_spAlpha = new NiAlphaProperty;
            m_spAlpha->SetAlphaBlending(true);
        }
        auto* pkData = new NiScreenElementsData(false, false, 1, 1, 1, 4, 1, 2, 1);
        m_spQuad = new NiScreenElements(pkData);
        pkData->InsertPolygon(4);
        PlaceQuad();
        pkData->SetTextureRectangle(0, 0, 0.0f, 0.0f, 1.0f, 1.0f);
        m_spQuad->AddProperty(m_spTexturing);
        m_spQuad->AddProperty(m_spAlpha);
        UpdateScreenPosition();
    }
    m_uiWidth = m_spTexture->GetWidth();
    m_uiHeight = m_spTexture->GetHeight();
    m_spQuad->GetScreenData()->UpdateBound();
    m_spQuad->Update(0.0f);
    m_spQuad->UpdateProperties();
    return true;
}

std::int32_t RkCursor::SetShape(std::int32_t iIndex) {
    const ShapeRecord* pkRecord = GetShapeRecord(iIndex);
    if (iIndex == m_iShape || !pkRecord) {
        return m_iShape;
    }
    // The item picture may be showing, so the atlas goes back first; UpdateShapeGeometry below
    // divides by the size of the current texture.
    SetImage(m_spAtlas);
    const std::int32_t iPrevious = m_iShape;
    m_iShape = iIndex;
    m_uiAtlasX = static_cast<std::uint32_t>(pkRecord->m_iAtlasX);
    m_uiAtlasY = static_cast<std::uint32_t>(pkRecord->m_iAtlasY);
    SetHotSpot(static_cast<std::uint32_t>(pkRecord->m_iHotX),
               static_cast<std::uint32_t>(pkRecord->m_iHotY));
    UpdateShapeGeometry();
    return iPrevious;
}

bool RkCursor::UpdateShapeGeometry() {
    if (!m_spQuad) {
        return false;
    }
    NiScreenElementsData* pkData = m_spQuad->GetScreenData();
    PlaceQuad();
    const float fTexWidth = m_spTexture && m_spTexture->GetWidth() ? m_spTexture->GetWidth() : 1.0f;
    const float fTexHeight =
        m_spTexture && m_spTexture->GetHeight() ? m_spTexture->GetHeight() : 1.0f;
    // Cell (64, 32) of a 256 x 128 atlas runs from 0.25 to 0.375 across and from 0.25 to 0.5 down.
    const float fLeft = static_cast<float>(m_uiAtlasX) / fTexWidth;
    const float fTop = static_cast<float>(m_uiAtlasY) / fTexHeight;
    pkData->SetTextureRectangle(0, 0, fLeft, fTop,
                                fLeft + static_cast<float>(kImageSize) / fTexWidth,
                                fTop + static_cast<float>(kImageSize) / fTexHeight);
    pkData->SetChangedMarks(NiGeometryData::POSITIONS_CHANGED | NiGeometryData::TEXTURES_CHANGED);
    pkData->UpdateBound();
    return true;
}

void RkCursor::AllocShapeTable(std::uint32_t uiCount) {
    // Earlier records are dropped, so pointers from GetShapeRecord must not be kept across this
    // call.
    ms_kShapeTable.assign(uiCount, ShapeRecord());
}

void RkCursor::SetShapeRecord(std::int32_t iIndex, std::int32_t iHotX, std::int32_t iHotY,
                              std::int32_t iAtlasX, std::int32_t iAtlasY) {
    if (iIndex < 0 || static_cast<std::size_t>(iIndex) >= ms_kShapeTable.size()) {
        return;
    }
    ms_kShapeTable[static_cast<std::size_t>(iIndex)] = {iIndex, iHotX, iHotY, iAtlasX, iAtlasY};
}

const RkCursor::ShapeRecord* RkCursor::GetShapeRecord(std::int32_t iIndex) {
    if (iIndex < 0 || static_cast<std::size_t>(iIndex) >= ms_kShapeTable.size()) {
        return nullptr;
    }
    return &ms_kShapeTable[static_cast<std::size_t>(iIndex)];
}

std::uint32_t RkCursor::GetShapeCount() {
    return static_cast<std::uint32_t>(ms_kShapeTable.size());
}

void RkCursor::FreeShapeTable() {
    // A cursor on screen keeps its look, as SetShape copied the numbers, but further shape changes
    // find no record.
    ms_kShapeTable.clear();
}

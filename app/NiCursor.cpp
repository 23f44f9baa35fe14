// The engine's software cursor.

#include "app/NiCursor.h"

#include "engine/core/NiRenderTargetGroup.h"

NiImplementRootRTTI(NiCursor);

NiCursor::NiCursor(NiRenderer* renderer) : m_spRenderer(renderer) {}

// Releases the references in a chosen order; left to the compiler, members would go in reverse
// order of declaration. The screen camera is released by its own pointer afterwards.
NiCursor::~NiCursor() {
    m_spTexture = nullptr;
    m_spQuad = nullptr;
    m_spRenderer = nullptr;
    m_spTexturing = nullptr;
    m_spAlpha = nullptr;
}

void NiCursor::GetViewerStrings(std::vector<std::string>& strings) const {
    strings.push_back(GetTypeObject()->GetName());
    strings.push_back("m_uiFlags = " + std::to_string(m_uiFlags));
    strings.push_back("m_uiHotSpotX = " + std::to_string(m_uiHotSpotX));
    strings.push_back("m_uiHotSpotY = " + std::to_string(m_uiHotSpotY));
    if (m_spTexture) {
        strings.push_back(std::string("texture = ") + m_spTexture->GetTypeObject()->GetName());
    }
    if (m_spQuad) {
        strings.push_back(std::string("quad = ") + m_spQuad->GetTypeObject()->GetName());
    }
}

// The count may fall below 0: after two hides from 0 it is -2, and three shows are needed before
// Draw does anything.
std::int32_t NiCursor::Show(bool show) {
    m_iShowCount += show ? 1 : -1;
    return m_iShowCount;
}

// The bounds are not applied here, only in Move, so a caller can place the cursor outside them.
bool NiCursor::SetPosition(float, std::int32_t x, std::int32_t y) {
    if (x == m_iX && y == m_iY) {
        return false;
    }
    m_iX = x;
    m_iY = y;
    UpdateScreenPosition();
    return true;
}

// A step past a bound is refused whole, not shortened: at x 795 with a right bound of 800, +10
// leaves x at 795 while +4 gives 799. Left and top are inclusive, right and bottom exclusive. With
// the initial bounds of 0, a cursor at the origin cannot move.
bool NiCursor::Move(float, std::int32_t dx, std::int32_t dy) {
    bool moved = false;
    // Sums in 64 bits: a step near the integer range must not wrap past a bound.
    const std::int64_t x = static_cast<std::int64_t>(m_iX) + dx;
    const std::int64_t y = static_cast<std::int64_t>(m_iY) + dy;
    // Only the bound in the direction of travel is checked, so a cursor outside the opposite one
    // can still come back.
    if ((dx > 0 && x < m_iRight) || (dx < 0 && x >= m_iLeft)) {
        m_iX = static_cast<std::int32_t>(x);
        moved = true;
    }
    if ((dy > 0 && y < m_iBottom) || (dy < 0 && y >= m_iTop)) {
        m_iY = static_cast<std::int32_t>(y);
        moved = true;
    }
    if (moved) {
        UpdateScreenPosition();
    }
    return moved;
}

void NiCursor::Draw() {
    if (m_iShowCount <= 0 || !m_spQuad || !m_spRenderer) {
        return;
    }
    // The camera is set only while a target group is in use. It replaces the renderer's view
    // camera and is not put back, so later drawing must set its own.
    if (m_spRenderer->GetFrameState() == NiRenderer::FRAMESTATE_INSIDE_FRAME &&
        m_spRenderer->IsRenderTargetGroupActive()) {
        // Screen space: the engine's screen camera (0..1 across the target).
        if (!m_spScreenCamera) {
            m_spScreenCamera = new NiScreenSpaceCamera;
        }
        m_spRenderer->SetViewCamera(m_spScreenCamera);
    }
    m_spQuad->Draw(m_spRenderer);
}

// Falls back to 1 x 1 so that callers can always divide by the result.
void NiCursor::GetTargetSize(float& width, float& height) const {
    width = 1.0f;
    height = 1.0f;
    NiRenderTargetGroup* group =
        m_spRenderer ? m_spRenderer->GetDefaultRenderTargetGroup() : nullptr;
    if (group && group->GetWidth(0) > 0 && group->GetHeight(0) > 0) {
        width = static_cast<float>(group->GetWidth(0));
        height = static_cast<float>(group->GetHeight(0));
    }
}

bool NiCursor::UpdateScreenPosition() {
    if (!m_spQuad) {
        return false;
    }
    float width = 1.0f;
    float height = 1.0f;
    GetTargetSize(width, height);
    // Pixels become fractions of the target: x 400 on a width of 800 gives 0.5. The hot spot is
    // not subtracted here because the quad's corners already contain it.
    m_spQuad->SetTranslate(
        NiPoint3(static_cast<float>(m_iX) / width, static_cast<float>(m_iY) / height, 0.5f));
    m_spQuad->Update(0.0f);
    return true;
}

// The first successful call builds the quad; later ones only swap the texture on the shared
// texturing property. When no texture is made, the former image stays in place.
bool NiCursor::SetImage(const char* fileName) {
    NiTexture::FormatPrefs prefs;
    prefs.m_ePixelLayout = 2;
    prefs.m_eMipMapped = NiTexture::MIP_YES;
    NiSourceTexturePtr texture = NiSourceTexture::CreateFromFile(fileName, prefs);
    if (!texture) {
        return false;
    }
    m_spTexture = texture;
    if (!m_spTexturing) {
        m_spTexturing = new NiTexturingProperty;
    }
    m_spTexturing->SetBaseTexture(m_spTexture);
    if (NiTexturingProperty::Map* base = m_spTexturing->GetBaseMap()) {
        base->SetClampMode(0);
        base->SetFilterMode(0);
    }
    // The hot spot and target size are fixed into the rectangle here, once. SetHotSpot must
    // therefore come before the first successful SetImage to have an effect.
    if (!m_spQuad) {
        if (!m_spAlpha) {
            m_spAlpha = new NiAlphaProperty;
            m_spAlpha->SetAlphaBlending(true);
        }
        auto* data = new NiScreenElementsData(false, false, 1, 1, 1, 4, 1, 2, 1);
        m_spQuad = new NiScreenElements(data);
        const int handle = data->InsertPolygon(4);
        float width = 1.0f;
        float height = 1.0f;
        // On an 800 x 600 target, a hot spot of (4, 6) puts the corner at (-0.005, -0.01), and the
        // 32-pixel side becomes 0.04 wide and about 0.053 high.
        GetTargetSize(width, height);
        // The hot spot lands on the position: the quad starts that far up and left.
        data->SetRectangle(handle, -static_cast<float>(m_uiHotSpotX) / width,
                           -static_cast<float>(m_uiHotSpotY) / height,
                           static_cast<float>(kImageSize) / width,
                           static_cast<float>(kImageSize) / height);
        data->SetTextureRectangle(handle, 0, 0.0f, 0.0f, 1.0f, 1.0f);
        m_spQuad->AddProperty(m_spTexturing);
        m_spQuad->AddProperty(m_spAlpha);
        UpdateScreenPosition();
    }
    // These are the texture's own dimensions; the quad keeps kImageSize whatever they are.
    m_uiWidth = m_spTexture->GetWidth();
    m_uiHeight = m_spTexture->GetHeight();
    if (NiScreenElementsData* data = m_spQuad->GetScreenData()) {
        data->UpdateBound();
    }
    m_spQuad->Update(0.0f);
    m_spQuad->UpdateProperties();
    return true;
}

/*
 * Runs two screen effects, a credits sequence and a pulsing rectangle. For the sequence, Start
 * prepares the window and the fade quad and empties the queue, steps are added after that, and
 * Update takes one at a time, moving on when the running step ends. Render draws the quad first
 * and, during the scroll step, the text window over it. The window keeps its own scroll position
 * and finished flag, which the scroll step polls. The pulsing rectangle is a separate sprite
 * window that changes its own alpha on each update.
 */
#include "ui/TextScreenEffect.h"

#include "app/GameFrameClock.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiVertexColorProperty.h"
#include "ui/FontSlots.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinFactory.h"

#include <algorithm>
#include <memory>

namespace {

// Returns the holder itself and not the object, so that ReleaseInstance can empty it and a later
// Instance call can fill it again.
std::unique_ptr<TextScreenEffect>& TextScreenEffectInstance() {
    static std::unique_ptr<TextScreenEffect> s_spInstance;
    return s_spInstance;
}

} // namespace

// Moves by a fixed amount per call, whatever the frame time. From y 600 with a text 100 high, 1400
// calls bring it to -100; the next finds -100 not below -100, leaves it there and returns true.
bool StepTextScroll(float& fScrollY, std::int32_t iTextHeight) {
    if (static_cast<float>(-iTextHeight) < fScrollY) {
        fScrollY -= 0.5f;
        return false;
    }
    return true;
}

// --- TextScreenWin ----------------------------------------------------------------------------

TextScreenWin::~TextScreenWin() {
    m_spText = nullptr;
}

TextScreenWin* TextScreenWin::New() {
    return NewRegisteredWindow<TextScreenWin>([](TextScreenWin& kWin) { return kWin.Create(); });
}

bool TextScreenWin::Create() {
    if (!RkWin::Create(0, 0, 1, 1, nullptr, nullptr, 0)) {
        return false;
    }
    const std::uint32_t uiW = ms_uiScreenWidth;
    const std::uint32_t uiH = ms_uiScreenHeight;
    // The text starts with its top at the screen's bottom edge, just out of view. The window is
    // still created if the text or the black texture cannot be made, which is why later uses of
    // m_spText check it.
    m_spText = RkWinText::New(0, 0, uiW, uiH, GetFontByIndex(6), this, nullptr, 0);
    if (m_spText) {
        m_spText->SetAlign(1);
    }
    m_fScrollY = static_cast<float>(uiH);
    if (m_spText) {
        m_spText->SetY(static_cast<std::int32_t>(m_fScrollY));
    }
    if (NiSourceTexture* pkBlack = CreateSolidColorTexture(0, 0, 0, 255)) {
        // Holds a reference while both bars are made from the texture, and lets go of it at the
        // end of the block.
        NiSourceTexturePtr spKeep = pkBlack;
        const auto iQuarter = static_cast<std::int32_t>(uiH / 4);
        RkWinSpr::NewFromTexture(pkBlack, 0, 0, static_cast<std::int32_t>(uiW), iQuarter, this,
                                 nullptr, 0);
        // For a screen 768 high the quarter is 192, so the bars cover rows 0 to 192 and 576 to
        // 768, and the text shows in the half between them.
        RkWinSpr::NewFromTexture(pkBlack, 0, 3 * iQuarter, static_cast<std::int32_t>(uiW),
                                 iQuarter, this, nullptr, 0);
    }
    return true;
}

void TextScreenWin::SetText(const char* pcText) {
    if (m_spText) {
        m_spText->SetText(pcText);
    }
    // Rewinds the scroll as well, so the same window can show another text after finishing one.
    m_fScrollY = static_cast<float>(ms_uiScreenHeight);
    m_bFinished = false;
}

void TextScreenWin::Update(float) {
    if (m_bFinished) {
        return;
    }
    SpSize kSize;
    if (m_spText) {
        // The fraction is kept in m_fScrollY and only the placed position is cut to whole pixels,
        // so the text moves one pixel every second update.
        m_spText->SetY(static_cast<std::int32_t>(m_fScrollY));
        m_spText->GetTextSize(kSize);
    }
    m_bFinished = StepTextScroll(m_fScrollY, kSize.cy);
}

// --- TextScreenEffect ---------------------------------------------------------------------------

TextScreenEffect& TextScreenEffect::Instance() {
    std::unique_ptr<TextScreenEffect>& spInstance = TextScreenEffectInstance();
    if (!spInstance) {
        spInstance.reset(new TextScreenEffect);
    }
    return *spInstance;
}

void TextScreenEffect::ReleaseInstance() {
    // Stop goes first because the window has to be destroyed through the window manager; deleting
    // the effect would only drop its reference.
    if (std::unique_ptr<TextScreenEffect>& spInstance = TextScreenEffectInstance()) {
        spInstance->Stop();
        spInstance.reset();
    }
}

// Builds a single black quad with alpha 0, so it is invisible until a fade step raises it. The
// emissive source makes its colour come from the vertices, which is what lets Update fade it by
// rewriting vertex colours alone.
bool TextScreenEffect::MakeFade() {
    NiScreenElementsDataPtr spData = NewScreenQuadData(1);
    const int iHandle = spData->InsertPolygon(4);
    if (iHandle < 0) {
        return false;
    }
    spData->SetRectangle(iHandle, 0.0f, 0.0f, 1.0f, 1.0f);
    spData->SetColors(iHandle, NiColorA(0.0f, 0.0f, 0.0f, 0.0f));
    spData->UpdateBound();
    m_spFade = new NiScreenElements(spData);
    auto* pkVertexColor = new NiVertexColorProperty;
    pkVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    m_spFade->AddProperty(pkVertexColor);
    m_spFade->AddProperty(NewBlendingAlphaProperty());
    m_spFade->UpdateProperties();
    m_spFade->Update(0.0f, false);
    return true;
}

float TextScreenEffect::GetFadeAlpha() const {
    NiScreenElementsData* pkData = m_spFade ? m_spFade->GetScreenData() : nullptr;
    const NiColorA* pkColors = pkData ? pkData->GetColors() : nullptr;
    return pkColors ? pkColors[0].a : 0.0f;
}

// Steps must be added after this call, since it empties the queue. The window and quad are reused
// if an earlier run left them; if either is missing, the function returns with the queue and
// running step untouched.
void TextScreenEffect::Start(const char* pcText, float fTime, float fFadeTime) {
    if (!m_spWin) {
        m_spWin = TextScreenWin::New();
    }
    if (!m_spFade) {
        MakeFade();
    }
    if (!m_spWin || !m_spFade) {
        return;
    }
    m_spWin->SetText(pcText);
    m_fStepStart = fTime;
    m_fFadeTime = fFadeTime;
    m_kSteps.clear();
    m_iStep = STEP_NONE;
}

void TextScreenEffect::Update(float fTime) {
    // The start time is taken when a step leaves the queue, so time spent waiting behind other
    // steps does not shorten a fade. The new step is also processed in this same call.
    if (!m_kSteps.empty() && m_iStep == STEP_NONE) {
        m_iStep = m_kSteps.front();
        m_kSteps.pop_front();
        m_fStepStart = fTime;
    }
    switch (m_iStep) {
    case STEP_FADE_OUT:
    case STEP_FADE_IN: {
        const float t = (fTime - m_fStepStart) / m_fFadeTime;
        if (t >= 1.0f) {
            m_iStep = STEP_NONE;
            break;
        }
        // With a fade time of 2 and a start at 10, time 10.5 gives t 0.25: alpha 0.25 when fading
        // to black, 0.75 when fading back. The lower bound covers a time earlier than the start.
        const float fClamped = std::clamp(t, 0.0f, 1.0f);
        if (NiScreenElementsData* pkData = m_spFade ? m_spFade->GetScreenData() : nullptr) {
            pkData->SetColors(0, NiColorA(0.0f, 0.0f, 0.0f,
                                          m_iStep == STEP_FADE_OUT ? fClamped : 1.0f - fClamped));
            pkData->SetChangedMarks(NiGeometryData::COLORS_CHANGED);
        }
        break;
    }
    case STEP_SCROLL:
        if (m_spWin && m_spWin->IsFinished()) {
            m_iStep = STEP_NONE;
            // The window is closed but m_spWin keeps it, so a later Start can use it again; Stop
            // is what destroys it.
            if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
                pkMgr->Close(m_spWin);
            }
        }
        break;
    case STEP_FINISH:
        // Empties the queue too, so steps added behind a finish step are dropped.
        Stop();
        break;
    default:
        break;
    }
}

void TextScreenEffect::Render(NiRenderer* pkRenderer) {
    if (m_spFade && pkRenderer) {
        m_spFade->Draw(pkRenderer);
    }
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    if (m_iStep == STEP_SCROLL && pkMgr && pkMgr->GetCamera() && m_spWin) {
        // Opened on the first scroll frame that is rendered, not in Start, so the text stays
        // hidden while the screen is still fading to black.
        if (!pkMgr->IsOpen(m_spWin)) {
            pkMgr->Open(m_spWin);
        }
        pkMgr->RenderWindowTree(m_spWin);
    }
}

// The manager destroys the window while m_spWin still refers to it; only then is the reference
// dropped. Start makes a new window and quad after this.
void TextScreenEffect::Stop() {
    m_iStep = STEP_NONE;
    m_kSteps.clear();
    m_fStepStart = 0.0f;
    m_fFadeTime = 0.0f;
    m_spFade = nullptr;
    if (m_spWin) {
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->Destroy(m_spWin);
        }
        m_spWin = nullptr;
    }
}

// --- UIBlinkEffect ------------------------------------------------------------------------------

UIBlinkEffect::~UIBlinkEffect() = default;

UIBlinkEffect* UIBlinkEffect::New(RkWin* pkTarget, const NiColorA& kColor) {
    return NewRegisteredWindow<UIBlinkEffect>(
        [&](UIBlinkEffect& kWin) { return kWin.CreateOver(pkTarget, kColor); });
}

UIBlinkEffect* UIBlinkEffect::NewAt(std::int32_t x, std::int32_t y, std::int32_t w,
                                    std::int32_t h, NiNode* pkParent, const NiColorA& kColor) {
    return NewRegisteredWindow<UIBlinkEffect>(
        [&](UIBlinkEffect& kWin) { return kWin.CreateAt(x, y, w, h, pkParent, kColor); });
}

bool UIBlinkEffect::CreateAt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                             NiNode* pkParent, const NiColorA& kColor) {
    // Clamping comes before the cast because a float outside the byte range has no defined
    // conversion: 300 becomes 255, and 127.9 is cut to 127.
    auto toByte = [](float f) { return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 255.0f)); };
    NiSourceTexturePtr spTexture = CreateSolidColorTexture(toByte(kColor.r), toByte(kColor.g),
                                                           toByte(kColor.b), toByte(kColor.a));
    if (!CreateFromTexture(spTexture, x, y, w, h, pkParent, nullptr, 0)) {
        return false;
    }
    Enable(false);
    return true;
}

bool UIBlinkEffect::CreateOver(RkWin* pkTarget, const NiColorA& kColor) {
    // Without a target the rectangle is 0 by 0 and has no parent.
    const std::int32_t w = pkTarget ? pkTarget->GetWidth() : 0;
    const std::int32_t h = pkTarget ? pkTarget->GetHeight() : 0;
    return CreateAt(0, 0, w, h, pkTarget, kColor);
}

// Steps by the global frame time and ignores the argument. Each end is clamped before the
// direction turns: from 0.95 with a frame time of 0.1 the alpha becomes 1, then 0.9 on the next
// update.
void UIBlinkEffect::Update(float) {
    float fAlpha = GetAlpha();
    if (m_bFadingOut) {
        if (fAlpha >= 0.0f) {
            fAlpha -= g_fFrameTime;
            if (fAlpha <= 0.0f) {
                fAlpha = 0.0f;
                m_bFadingOut = false;
            }
        }
    } else if (fAlpha <= 1.0f) {
        fAlpha += g_fFrameTime;
        if (fAlpha >= 1.0f) {
            fAlpha = 1.0f;
            m_bFadingOut = true;
        }
    }
    SetAlpha(fAlpha);
}

/*
 * Implements a band of fading gameplay tips and a help window that hosts a web page. The tip
 * window stays in place and shows or hides only its band; Update picks the next table row that
 * suits the character's level and drives the fading. The help window builds its frame from a
 * layout scene and creates a separate page window each time it opens. Since that page is tracked
 * by a handle, the help window moves it every frame and destroys it on closing.
 */
#include "ui/BasicInfoTipWin.h"

#include "app/AppSettings.h"
#include "app/GameFrameClock.h"
#include "data/AccountCharData.h"
#include "data/GameInfoTables.h"
#include "data/SmallIdTables.h"
#include "data/TextData.h"
#include "engine/core/NiSceneHelpers.h"
#include "platform/PathResolver.h"
#include "ui/FontSlots.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "ui/WebCtrlWindow.h"

#include <algorithm>

// While no function is set, Update behaves as if tips were switched off.
std::function<bool()> BasicInfoTipWin::ms_kShowBasicInfo;

namespace {

constexpr std::uint32_t kBasicInfoTipColorRow = 7;
constexpr std::uint32_t kHelpWinTitleText = 0x48AF9599;

// Tip rows: 0 minimum level, 1 maximum level, 2 the text (62 bytes).
constexpr std::size_t kBasicInfoTipTextOffset = 2;
constexpr std::size_t kBasicInfoTipTextSize = 62;

// Row 7 of the colour table, alpha 255; magenta without the row.
NiColorA BasicInfoTipColor() {
    const ColorInfoTable* pkTable = ColorInfoTable::GetInstance();
    const DataRow kRow = pkTable ? pkTable->GetRow(kBasicInfoTipColorRow) : DataRow();
    if (!kRow) {
        return NiColorA(1.0f, 0.0f, 1.0f, 1.0f);
    }
    return ColorFromBytes(kRow.U8(4), kRow.U8(5), kRow.U8(6), 255);
}

std::int32_t BasicInfoTipLineHeight(RkFont* pkFont) {
    return pkFont ? pkFont->GetLineHeight() : 0;
}

} // namespace

// --- BasicInfoTipWin ----------------------------------------------------------------------

BasicInfoTipWin::~BasicInfoTipWin() {
    m_spText = nullptr;
    m_spBand = nullptr;
}

BasicInfoTipWin* BasicInfoTipWin::New(IDirectMessenger* pkOwner, float fInterval) {
    return NewRegisteredWindow<BasicInfoTipWin>(
        [&](BasicInfoTipWin& kWin) { return kWin.CreateTip(pkOwner, fInterval); });
}

bool BasicInfoTipWin::CreateTip(IDirectMessenger* pkOwner, float fInterval) {
    m_fInterval = fInterval;
    m_kTipColor = BasicInfoTipColor();
    RkFont* pkFont = GetFontByIndex(8);
    // Font 8 is required, because the band's height is derived from its line height.
    if (!CreateEmpty(0, 0, nullptr, pkOwner, "BasicInfoTipWin", 0) || !pkFont) {
        return false;
    }
    const std::uint32_t uiW = ms_uiScreenWidth;
    // The band is four text lines high: a line height of 16 gives 64 pixels.
    const std::int32_t iBandH = 4 * BasicInfoTipLineHeight(pkFont);
    NiSourceTexturePtr spBlack = CreateSolidColorTexture(0, 0, 0, 255);
    m_spBand = RkWinSpr::NewFromTexture(spBlack, 0, 0, static_cast<std::int32_t>(uiW), iBandH,
                                        this, nullptr, 0);
    if (!m_spBand) {
        return false;
    }
    // Only the band is hidden; the window itself is shown below, so the band's visibility alone
    // tells Update whether a tip is on screen.
    m_spBand->Show(false);
    m_spBand->Enable(false);
    m_spBand->SetAlpha(m_fBandAlpha);
    m_spText = new RkFadeTextGeometry(pkFont);
    m_spText->SetShadow(0);
    m_spText->SetClipRect(RECT{0, 0, static_cast<int>(uiW), iBandH});
    m_spText->SetFormat(RkTextGeometry::FORMAT_CENTRE | RkTextGeometry::FORMAT_VCENTRE);
    m_spText->SetColor(m_kTipColor.r, m_kTipColor.g, m_kTipColor.b, m_kTipColor.a);
    // As a child of the band, the text moves, shows and hides with it.
    m_spBand->AttachChild(m_spText);
    SetHeight(static_cast<std::uint32_t>(iBandH));
    AlignInParentOffset(uiW, ms_uiScreenHeight, 0.5f, 0.67f);
    Enable(false);
    Show(true);
    return true;
}

void BasicInfoTipWin::Resize(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    if (!m_spBand || !m_spText) {
        return;
    }
    m_spBand->SetSprWidth(uiWidth);
    AlignInParentOffset(uiWidth, uiHeight, 0.5f, 0.67f);
    // The clip rectangle was set for the old screen width in CreateTip, so it has to follow the
    // new one.
    m_spText->SetClipRect(RECT{0, 0, static_cast<int>(uiWidth), m_spBand->GetBottom()});
    m_spText->SetFormat(RkTextGeometry::FORMAT_CENTRE | RkTextGeometry::FORMAT_VCENTRE);
}

// Sets only the text, its colour and its life time. Showing the band and restarting the interval
// is left to Update.
void BasicInfoTipWin::ShowTextFor(const char* pcText, const NiColorA& kColor, float fLifeTime) {
    if (!m_spText) {
        return;
    }
    m_spText->SetText(pcText);
    m_spText->SetColor(kColor.r, kColor.g, kColor.b, kColor.a);
    m_spText->SetLifeTime(fLifeTime);
}

void BasicInfoTipWin::ShowText(const char* pcText) {
    ShowTextFor(pcText, m_kTipColor, m_fLifeTime);
}

void BasicInfoTipWin::ShowTextInColor(const char* pcText, const NiColorA& kColor) {
    ShowTextFor(pcText, kColor, m_fLifeTime);
}

void BasicInfoTipWin::ClearText() {
    if (m_spText) {
        m_spText->SetText("");
        m_spText->SetLifeTime(-1.0f);
    }
}

bool BasicInfoTipWin::IsLevelInRange(std::uint32_t uiMin, std::uint32_t uiMax) {
    const std::uint32_t uiLevel = AccountCharData::Instance().GetLevel();
    // Both ends are inclusive: a row for levels 10 to 20 suits a character of level 10 and one of
    // level 20. A row whose minimum exceeds its maximum suits nobody.
    return uiLevel >= uiMin && uiLevel <= uiMax;
}

void BasicInfoTipWin::Update(float fTime) {
    if (!m_spBand || !m_spText) {
        return;
    }
    // Advances the fade before any early return below the null check, so the text's alpha is
    // current even while tips are switched off.
    const float fTextAlpha = m_spText->UpdateFade(fTime);
    if (!ms_kShowBasicInfo || !ms_kShowBasicInfo()) {
        // Moving the start time along while tips are off means a full interval must pass after
        // they are switched on before the first one appears.
        m_fLastShowTime = fTime;
        if (!m_spBand->IsShownWithParents()) {
            return;
        }
        // Waits until the text is fully opaque, then cuts its life time to 0; the second test
        // keeps this from being repeated in later frames.
        if (fTextAlpha == 1.0f && m_spText->GetLifeTime() != 0.0f) {
            m_spText->SetLifeTime(0.0f);
        }
    } else if (fTime - m_fLastShowTime > m_fInterval) {
        const BasicInfoTipTab* pkTable = BasicInfoTipTab::GetInstance();
        const std::int32_t iCount = pkTable ? static_cast<std::int32_t>(pkTable->GetRowCount()) : 0;
        // Wraps to the first row: with 5 rows, cursor 5 becomes 0. Without a table the count is 0
        // and the cursor is reset every time.
        if (m_iRowCursor >= iCount) {
            m_iRowCursor = 0;
        }
        const DataRow kRow = pkTable ? pkTable->GetRow(static_cast<std::uint32_t>(m_iRowCursor))
                                     : DataRow();
        // A row outside the level range leaves the start time alone, so the next row is tried on
        // the very next update. If rows 0 to 2 do not suit, row 3 appears three updates after row
        // 0 was tried.
        if (kRow && IsLevelInRange(kRow.U8(0), kRow.U8(1))) {
            ClearText();
            const std::string kText(kRow.Text(kBasicInfoTipTextOffset, kBasicInfoTipTextSize));
            ShowText(kText.c_str());
            // Evaluates the fade again for the new text, since the call at the top still worked on
            // the previous one.
            m_spText->UpdateFade(fTime);
            m_spBand->Show(true);
            m_fLastShowTime = fTime;
            m_bFadingIn = true;
            if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
                pkMgr->BringToFront(this);
            }
        }
        // Advances whether or not the row was shown; otherwise one unsuitable row would block all
        // later ones.
        ++m_iRowCursor;
    }
    if (!m_spBand->IsShownWithParents()) {
        return;
    }
    const float fBand = m_spBand->GetAlpha();
    // The band gains 2.0 alpha per unit of frame time, capped at m_fBandAlpha: a frame time of
    // 0.02 adds 0.04. The return keeps the fade-out below from pulling it down meanwhile.
    if (m_bFadingIn && fBand < m_fBandAlpha) {
        m_spBand->SetAlpha(std::min(fBand + 2.0f * g_fFrameTime, m_fBandAlpha));
        return;
    }
    m_bFadingIn = false;
    const float a = m_spText->GetFadeAlpha();
    // The band is only ever lowered here. At a band alpha of 0.5 it stays put while the text falls
    // from 1.0 to 0.5, then follows it down.
    if (fBand >= a) {
        m_spBand->SetAlpha(a);
    }
    // The band's alpha has just been set to 0 as well, so the next tip fades in from nothing.
    if (a == 0.0f) {
        m_spBand->Show(false);
    }
}

// --- HelpWin ------------------------------------------------------------------------------

HelpWin::~HelpWin() {
    // The page window is held by a plain handle and would not go away with this object by itself.
    DestroyPageWindow();
}

HelpWin* HelpWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<HelpWin>([&](HelpWin& kWin) { return kWin.CreateHelp(pkOwner); });
}

bool HelpWin::CreateHelp(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout("Game\\HelpWin.nif", spLayout)) {
        return false;
    }
    NiAVObject* pkPanel = spLayout->GetObjectByName("Panel01");
    // Any missing link in this chain leaves the theme null; creation still goes on and passes the
    // null to the frame and the panel sprite.
    auto* pkPanelTexturing =
        pkPanel ? NiDynamicCast<NiTexturingProperty>(pkPanel->GetProperty(NiProperty::TEXTURING))
                : nullptr;
    auto* pkTheme = pkPanelTexturing
                        ? NiDynamicCast<NiSourceTexture>(pkPanelTexturing->GetBaseTexture())
                        : nullptr;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "HelpWin", pkTheme)) {
        return false;
    }
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spLayout, "WinTitle", x, y, w, h)) {
        return false;
    }
    // Layout positions are relative to the scene, so the frame's corner is subtracted: a title at
    // x 120 in a frame at 100 is placed at 20.
    if (RkWinText* pkTitle = RkWinText::New(x - fx, y - fy, static_cast<std::uint32_t>(w),
                                            static_cast<std::uint32_t>(h), GetFontByIndex(0),
                                            this, nullptr, 0)) {
        pkTitle->Enable(false);
        pkTitle->SetAlign(RkTextGeometry::FORMAT_CENTRE);
        pkTitle->SetColor(NiColorA(1.0f, 1.0f, 0.0f, 1.0f));
        pkTitle->SetText(TextData::GetText(kHelpWinTitleText));
    }
    if (!GetLayoutNodeRect(spLayout, "Panel01", m_iPanelX, m_iPanelY, m_iPanelW, m_iPanelH)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetParent(this);
    kBuilder.SetLayout(spLayout);
    kBuilder.SetOrigin(fx, fy);
    if (RkWinSpr* pkSprite = kBuilder.CreateSpr("Panel01", pkTheme)) {
        pkSprite->Enable(true);
    }
    kBuilder.CreateBut(kCloseCommand, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    SetMovable(false);
    // Has to follow the alignment, because the page rectangle is computed from the window's
    // position.
    PlacePage();
    return true;
}

// Only stores the address; the next OnOpen uses it. A root "/data" and "a.htm" give "/data/a.htm",
// an empty root adds no slash, and a null name leaves just the root.
void HelpWin::SetPage(const char* pcFileName) {
    m_kPageAddress = platform::PathResolver::Instance().DataRoot();
    if (!m_kPageAddress.empty() && m_kPageAddress.back() != '/') {
        m_kPageAddress += '/';
    }
    m_kPageAddress += pcFileName ? pcFileName : "";
}

void HelpWin::PlacePage() {
    m_iPageX = GetX() + m_iPanelX;
    m_iPageY = GetY() + m_iPanelY + 2;
    // The page is inset in the panel: a panel of 400 x 300 leaves a page of 392 x 290.
    m_iPageW = m_iPanelW - 8;
    m_iPageH = m_iPanelH - 10;
    // Handle 0 means that no page is open; the rectangle is still kept for the next one.
    if (m_iPageWindow != 0) {
        MoveWebCtrlWindow(m_iPageWindow, m_iPageX, m_iPageY, m_iPageW, m_iPageH);
    }
}

void HelpWin::OpenPageWindow(const std::string& kAddress) {
    m_kShownAddress = kAddress;
    // Removes the earlier page first, since overwriting its handle would leave it open with no way
    // to destroy it.
    DestroyPageWindow();
    m_iPageWindow = CreateWebCtrlWindow(kAddress, m_iPageX, m_iPageY, m_iPageW, m_iPageH);
}

void HelpWin::DestroyPageWindow() {
    if (m_iPageWindow != 0) {
        DestroyWebCtrlWindow(m_iPageWindow);
        m_iPageWindow = 0;
    }
}

void HelpWin::OnOpen() {
    if (m_kPageAddress.empty()) {
        m_kPageAddress = AppSettings::HelpPageAddress();
    }
    OpenPageWindow(m_kPageAddress);
    // An address from SetPage serves one opening only; the next one without SetPage falls back to
    // the default help page.
    m_kPageAddress.clear();
    m_bPageOpen = true;
    RkWinRect kBounds;
    GetBoundsRect(kBounds);
    const std::int32_t iBoundsW = kBounds.m_iRight - kBounds.m_iLeft;
    const std::int32_t iBoundsH = kBounds.m_iBottom - kBounds.m_iTop;
    const auto iScreenW = static_cast<std::int32_t>(ms_uiScreenWidth);
    const auto iScreenH = static_cast<std::int32_t>(ms_uiScreenHeight);
    if (iScreenW >= iBoundsW && iScreenH >= iBoundsH) {
        // Left minus right is the negative width, so this centres the window: on a 1024-pixel
        // screen, a width of 400 gives x = 312. A window too large in either direction goes to the
        // top left corner instead.
        SetPos((iScreenW + kBounds.m_iLeft - kBounds.m_iRight) / 2,
               (iScreenH + kBounds.m_iTop - kBounds.m_iBottom) / 2);
    } else {
        SetPos(0, 0);
    }
    // The page was created at the rectangle of the old position, so it is moved once the window
    // has its final place.
    PlacePage();
}

void HelpWin::FollowFrame() {
    if (m_bPageOpen) {
        PlacePage();
    }
}

void HelpWin::Update(float) {
    FollowFrame();
}

void HelpWin::OnClose() {
    m_bPageOpen = false;
    DestroyPageWindow();
    RkWinFrame::OnClose();
}

void HelpWin::ClosePage() {
    // Stops the page from following at once, while the page window itself remains until OnClose
    // destroys it.
    m_bPageOpen = false;
    PostEvent(this, EVENT_CLOSE, 0, 0);
}

void HelpWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (iId == kCloseCommand) {
        ClosePage();
        return;
    }
    RkWinFrame::OnCommand(iId, data);
}

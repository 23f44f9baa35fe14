/*
 * Builds, places and tears down the windows of a map's loading screen. Build takes the map's row,
 * lets LoadPicture settle on one texture and cuts the picture and both bars out of it, while
 * PlaceBar turns layout coordinates into screen ones. The first bar's material goes to an alpha
 * controller that makes it blink. The window pointers are plain ones, so Release has to give them
 * back through the window manager; Build runs it before making new windows and the destructor runs
 * it at the end.
 */
#include "gameapp/LoadingScreen.h"

#include "app/MapLoadingPicture.h"
#include "data/DataRow.h"
#include "data/WorldTables.h"
#include "engine/core/NiImageConverter.h"
#include "ui/BlinkAlphaController.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"

namespace {

// Where the bars lie in the picture texture, and where they are shown.
constexpr std::int32_t kLoadingBarX = 63;
constexpr std::int32_t kLoadingBarY = 487;
constexpr std::int32_t kLoadingBarWidth = 465;
constexpr std::int32_t kLoadingBarHeight = 77;
// Both bar sources lie below the 768 rows of the picture: with a height of 77 the first covers
// rows 780 to 856 and the second 870 to 946. The picture's own rectangle therefore shows neither,
// and the texture has to reach that far down.
constexpr std::int32_t kLoadingFirstBarTop = 780;
constexpr std::int32_t kLoadingSecondBarTop = 870;

NiSourceTexture::FormatPrefs LoadingPicturePrefs() {
    NiSourceTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = 6;
    kPrefs.m_eMipMapped = 3;
    kPrefs.m_eAlphaFmt = 0;
    return kPrefs;
}

// A row that ends at or before the name's offset gives an empty name instead of a read past its
// end.
std::string_view LoadingPictureName(const DataRow& kRow) {
    return kRow.Size() > MapLoadingPicture::kPictureNameOffset
               ? kRow.Text(MapLoadingPicture::kPictureNameOffset)
               : std::string_view();
}

// Takes the pointer by reference and clears it even without a manager, so a repeated Release finds
// null and does nothing.
void LoadingDestroy(RkWinMgr* pkMgr, RkWinSpr*& pkWin) {
    if (pkWin && pkMgr) {
        pkMgr->Destroy(pkWin);
    }
    pkWin = nullptr;
}

} // namespace

LoadingScreen::~LoadingScreen() {
    Release();
}

NiSourceTexturePtr LoadingScreen::LoadPicture(const DataRow& kRow) {
    const std::string kPath = MapLoadingPicture::FindPicturePath(LoadingPictureName(kRow));
    NiImageConverter* pkConverter = NiImageConverter::GetImageConverter();
    // A missing path, converter, pixel data or texture does not end the search; it falls through
    // to the next source.
    if (!kPath.empty() && pkConverter) {
        if (NiPixelDataPtr spPixels = pkConverter->ReadImageFile(kPath.c_str(), nullptr)) {
            if (NiSourceTexture* pkTexture =
                    NiSourceTexture::CreateFromPixelData(spPixels, LoadingPicturePrefs())) {
                return pkTexture;
            }
        }
    }
    const MapViewInfoTab* pkTab = MapViewInfoTab::GetInstance();
    if (pkTab && pkTab->GetRowCount() > 0) {
        const std::string kFirst =
            MapLoadingPicture::FindPicturePath(LoadingPictureName(pkTab->GetRow(0)));
        if (!kFirst.empty()) {
            if (NiSourceTexture* pkTexture =
                    NiSourceTexture::CreateFromFile(kFirst.c_str(), LoadingPicturePrefs())) {
                return pkTexture;
            }
        }
    }
    return GetInterfaceTexture(kFallbackInterfaceTexture);
}

bool LoadingScreen::Build(const DataRow& kRow) {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    // This refusal comes before Release, so the windows of an earlier Build stay up. Past it they
    // are gone, even if the new picture then fails.
    if (!kRow || !pkMgr) {
        return false;
    }
    Release();
    NiSourceTexturePtr spTexture = LoadPicture(kRow);
    m_pkPicture = RkWinSpr::NewFromTextureRect(0, 0, spTexture, false, 0, 0, kLayoutWidth,
                                               kLayoutHeight, nullptr, "LoadingPicture", 0);
    // Only the picture is required. A bar that cannot be made is left out and Build still
    // succeeds, so the bar getters can return null afterwards.
    if (!m_pkPicture) {
        return false;
    }
    const std::uint32_t uiWidth = RkWin::ms_uiScreenWidth;
    const std::uint32_t uiHeight = RkWin::ms_uiScreenHeight;
    m_pkPicture->SetSprWidth(uiWidth);
    m_pkPicture->SetSprHeight(uiHeight);
    m_pkPicture->Enable(false);

    // The picture is laid out for a 1024 x 768 screen and stretched over the real one; the
    // bars keep their place on it.
    const BarPlace kPlace = PlaceBar(uiWidth, uiHeight);
    auto makeBar = [&](std::int32_t iTop, const char* pcName) {
        RkWinSpr* pkBar = RkWinSpr::NewFromTextureRect(kPlace.iX, kPlace.iY, spTexture, false, 0,
                                                       iTop, kLoadingBarWidth, kLoadingBarHeight,
                                                       nullptr, pcName, 0);
        if (pkBar) {
            pkBar->SetSprWidth(static_cast<std::uint32_t>(kPlace.iWidth));
            pkBar->SetSprHeight(static_cast<std::uint32_t>(kPlace.iHeight));
            pkBar->Enable(false);
        }
        return pkBar;
    };
    m_pkFirstBar = makeBar(kLoadingFirstBarTop, "LoadingBar1");
    if (m_pkFirstBar) {
        m_pkFirstBar->SetAlpha(1.0f);
        m_spBarMaterial = m_pkFirstBar->GetMaterial();
        if (m_spBarMaterial) {
            m_spBlink = CreateBlinkAlphaController();
            m_spBlink->SetTarget(m_spBarMaterial);
            m_spBlink->Start(0.0f);
        }
    }
    m_pkSecondBar = makeBar(kLoadingSecondBarTop, "LoadingBar2");
    // The bars belong to the picture: opened, drawn and brought to the front with it. The
    // steady second bar lies under the blinking first one, which shows through it.
    if (m_pkSecondBar) {
        m_pkPicture->AttachChildWin(m_pkSecondBar);
    }
    if (m_pkFirstBar) {
        m_pkPicture->AttachChildWin(m_pkFirstBar);
    }
    pkMgr->Open(m_pkPicture);
    return true;
}

// Adding half the layout size before dividing rounds to the nearest pixel, and the 64-bit product
// cannot overflow. On a 1920 x 1080 screen x is (63 * 1920 + 512) / 1024 = 118 and y is (487 *
// 1080 + 384) / 768 = 685.
LoadingScreen::BarPlace LoadingScreen::PlaceBar(std::uint32_t uiScreenWidth,
                                                std::uint32_t uiScreenHeight) {
    auto scale = [](std::int32_t iValue, std::uint32_t uiScreen, std::int32_t iLayout) {
        return static_cast<std::int32_t>((static_cast<std::int64_t>(iValue) * uiScreen +
                                          iLayout / 2) /
                                         iLayout);
    };
    return {scale(kLoadingBarX, uiScreenWidth, kLayoutWidth),
            scale(kLoadingBarY, uiScreenHeight, kLayoutHeight),
            scale(kLoadingBarWidth, uiScreenWidth, kLayoutWidth),
            scale(kLoadingBarHeight, uiScreenHeight, kLayoutHeight)};
}

// The controller lets go of the material before the windows are destroyed, and the bars go before
// the picture they are attached to.
void LoadingScreen::Release() {
    if (m_spBlink) {
        m_spBlink->SetTarget(nullptr);
    }
    m_spBlink = nullptr;
    m_spBarMaterial = nullptr;
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    LoadingDestroy(pkMgr, m_pkSecondBar);
    LoadingDestroy(pkMgr, m_pkFirstBar);
    LoadingDestroy(pkMgr, m_pkPicture);
}

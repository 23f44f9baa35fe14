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
constexpr std::int32_t kLoadingFirstBarTop = 780;
constexpr std::int32_t kLoadingSecondBarTop = 870;

NiSourceTexture::FormatPrefs LoadingPicturePrefs() {
    NiSourceTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = 6;
    kPrefs.m_eMipMapped = 3;
    kPrefs.m_eAlphaFmt = 0;
    return kPrefs;
}

std::string_view LoadingPictureName(const DataRow& kRow) {
    return kRow.Size() > MapLoadingPicture::kPictureNameOffset
               ? kRow.Text(MapLoadingPicture::kPictureNameOffset)
               : std::string_view();
}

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
    if (!kRow || !pkMgr) {
        return false;
    }
    Release();
    NiSourceTexturePtr spTexture = LoadPicture(kRow);
    m_pkPicture = RkWinSpr::NewFromTextureRect(0, 0, spTexture, false, 0, 0, 1024, 768, nullptr,
                                               "LoadingPicture", 0);
    if (!m_pkPicture) {
        return false;
    }
    m_pkPicture->SetSprWidth(RkWin::ms_uiScreenWidth);
    m_pkPicture->SetSprHeight(RkWin::ms_uiScreenHeight);
    m_pkPicture->Enable(false);

    m_pkFirstBar = RkWinSpr::NewFromTextureRect(kLoadingBarX, kLoadingBarY, spTexture, false, 0,
                                                kLoadingFirstBarTop, kLoadingBarWidth,
                                                kLoadingBarHeight, nullptr, "LoadingBar1", 0);
    if (m_pkFirstBar) {
        m_pkFirstBar->Enable(false);
        m_pkFirstBar->SetAlpha(1.0f);
        m_spBarMaterial = m_pkFirstBar->GetMaterial();
        if (m_spBarMaterial) {
            m_spBlink = CreateBlinkAlphaController();
            m_spBlink->SetTarget(m_spBarMaterial);
            m_spBlink->Start(0.0f);
        }
    }
    m_pkSecondBar = RkWinSpr::NewFromTextureRect(kLoadingBarX, kLoadingBarY, spTexture, false, 0,
                                                 kLoadingSecondBarTop, kLoadingBarWidth,
                                                 kLoadingBarHeight, nullptr, "LoadingBar2", 0);
    if (m_pkSecondBar) {
        m_pkSecondBar->Enable(false);
    }
    pkMgr->Open(m_pkPicture);
    return true;
}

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

/*
 * Shows a saved point on the picture of its map, in a frame built from the full map window's
 * layout. Create prepares a black picture and a mark; ShowPosition later swaps the texture, sets
 * up the transform and moves the mark, and its result tells the caller whether there is a map
 * worth opening. The window keeps no selection of its own, so flying is passed on to WingStoneWin.
 */
#include "windows/system/WingStoneMapWin.h"

#include "app/ResourcePaths.h"
#include "data/RowScanTables.h"
#include "engine/core/NiSceneHelpers.h"
#include "game/GameFrameWork.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/system/MapViewRow.h"
#include "windows/system/MiniMapMarkWin.h"
#include "windows/system/WingStoneWin.h"

namespace {

constexpr std::int32_t kPreviewMinimapPlayGuide = 33;
constexpr int kPreviewTitleAlign = 1;

} // namespace

WingStoneMapWin::~WingStoneMapWin() = default;

WingStoneMapWin* WingStoneMapWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<WingStoneMapWin>(
        [&](WingStoneMapWin& kWin) { return kWin.Create(pkOwner); });
}

bool WingStoneMapWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    std::int32_t ax = 0, ay = 0, aw = 0, ah = 0;
    // Both rectangles are read before the frame is built, since building it moves the frame node's
    // quads and the map area's place is worked out from the two corners.
    if (!LoadLayout(FullMapWin::kLayoutFile, spLayout) ||
        !GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !GetLayoutNodeRect(spLayout, "fullmap", ax, ay, aw, ah)) {
        return false;
    }
    std::int32_t mx = 0, my = 0;
    // The mark is optional: if the layout gives no sprite for it, m_pkMark stays null and the
    // window works without one. The two coordinates are only there to satisfy the call.
    m_spMarkSprite = CreateSprDataFromLayout(spLayout, "NPCGuild", mx, my);
    if (!CreateFrameFromLayout(spLayout, "Frame", pkOwner, "WingStoneMapWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateSpr("Panel01", nullptr);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr,
                           GetInterfaceTexture(mapwin::kThemeTexture));
    }
    // The title starts empty and gets its text from the first ShowPosition that succeeds.
    m_pkTitle = kBuilder.CreateTextAtNodeOffset("WinTitle", "", mapwin::kTitleYellow,
                                                kPreviewTitleAlign, 0, 0);
    // The area is placed relative to the frame: a "fullmap" node at x = 40 in a frame at x = 10
    // gives 30. Picture and mark are both children of this area, so the mark's coordinates count
    // from the picture's corner.
    m_pkMapArea = RkWin::New(ax - fx, ay - fy, static_cast<std::uint32_t>(aw),
                             static_cast<std::uint32_t>(ah), this, nullptr, 0);
    if (m_pkMapArea) {
        // A black texture stands in until ShowPosition has loaded a real one, so the sprite has a
        // texture from the start.
        m_spTexture = CreateSolidColorTexture(0, 0, 0, 255);
        RkSprDataPtr spPicture = new RkSprData;
        spPicture->SetTexture(m_spTexture);
        spPicture->AddFrameData(
            CreateScreenQuad(kPictureSize, kPictureSize, 0, 0, kPictureSize, kPictureSize),
            kPictureSize, kPictureSize, 0, 0, false);
        m_pkPicture = RkWinSpr::New(0, 0, spPicture, m_pkMapArea, nullptr, 0);
        if (m_pkPicture) {
            m_pkPicture->Enable(false);
        }
        if (m_spMarkSprite) {
            m_pkMark = MainCharMarkWin::New(0.0f, 0.0f, m_spMarkSprite, m_pkMapArea);
        }
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

bool WingStoneMapWin::ShowPosition(std::uint16_t usMapId, float x, float y) {
    const DataRow kInfo = FindMapInfoByShortId(usMapId);
    // An unknown map id gives an empty name, which skips the file read and ends in the failure
    // branch below.
    const std::string kMap =
        kInfo ? std::string(kInfo.Text(2, mapwin::kMapNameSize)) : std::string();
    NiSourceTexturePtr spPicture =
        kMap.empty()
            ? nullptr
            : ReadPictureFile(std::string(GetMenuResourcePath()) + "minimap\\" + kMap + ".dds");
    if (!spPicture) {
        // Black replaces the picture of an earlier call. Title, transform and mark keep their old
        // values, which is why a caller should open the window only on true.
        m_spTexture = CreateSolidColorTexture(0, 0, 0, 255);
        if (m_pkPicture) {
            m_pkPicture->SetSprTexture(m_spTexture);
        }
        return false;
    }
    // A map without a view row shows its picture with the mark at the corner of a unit
    // scale, never a division by zero.
    const mapwin::ViewRow kView = mapwin::FindViewRow(kMap);
    // A negative scale is replaced by 1 just like a zero or a missing one.
    const float fK = kView && kView.GetScale() > 0.0f ? kView.GetScale() : 1.0f;
    m_kTransform = FullMapTransform::Of(fK, kView.GetBound(0), kView.GetBound(1), kView.GetBound(2),
                                        kView.GetBound(3));
    // The title changes only after the picture has loaded, so a failed call cannot put a new name
    // over the old mark.
    if (m_pkTitle) {
        m_pkTitle->SetText(mapwin::DisplayNameOf(kInfo).c_str());
    }
    m_spTexture = spPicture;
    if (m_pkPicture) {
        m_pkPicture->SetSprTexture(m_spTexture);
    }
    float fMx = 0.0f, fMy = 0.0f;
    // The transform has to be set before this call, because it turns the world point into picture
    // pixels with the scale and bounds of the map just chosen.
    m_kTransform.WorldToMap(x, y, fMx, fMy);
    if (m_pkMark) {
        m_pkMark->MoveTo(fMx, fMy);
    }
    return true;
}

void WingStoneMapWin::RequestClose() {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Close(this);
    }
}

void WingStoneMapWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    // Fly acts on the entry selected in the wing-stone window, not on the map displayed here. It
    // may refuse an empty entry and then closes nothing, so this window is closed here in either
    // case.
    case CMD_FLY:
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            if (auto* pkWing =
                    dynamic_cast<WingStoneWin*>(pkGame->GetWin(GameWinSlot::WingStoneWin))) {
                pkWing->Fly();
            }
        }
        RequestClose();
        return;
    case CMD_CLOSE:
        RequestClose();
        return;
    // Help leaves the preview open, unlike the two commands above.
    case CMD_HELP:
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->ShowPlayGuideStep(kPreviewMinimapPlayGuide);
        }
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}

/*
 * Shows the full-size map window, with the picture of the current field or of a map picked from a
 * list, and places the player's marks on it. Create builds the window from a layout, and
 * LoadMapPicture then takes the shown map's name, looks up its scale and bounds, and derives the
 * transform that turns world positions into picture positions. Picking a row changes the shown
 * map, loads its texture and runs LoadMapPicture again. One slider step decides the alpha of
 * picture, frame and controls, and is written back to the friend/party record. Update runs per
 * frame and keeps title, marks and blinking in step with that state.
 */
#include "windows/system/FullMapWin.h"

#include "actors/MainChar.h"
#include "app/FriendPartyList.h"
#include "data/RowScanTables.h"
#include "data/TextData.h"
#include "data/WorldTables.h"
#include "game/GameFrameWork.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/system/MapViewRow.h"
#include "windows/system/MiniMapMarkWin.h"
#include "windows/system/MiniMapWin.h"
#include "windows/system/WorldMapWin.h"
#include "world/FieldScene.h"

#include <cstdio>

namespace {

// Applied before the view's own scale: with a scale of 1, 50 world units make one picture unit.
constexpr float kWorldToMap = 0.02f;
// Alpha given to the controls once the picture drops below kControlsDimBelow, so the slider stays
// visible even at step 0.
constexpr float kTranslucentControls = 0.6f;
constexpr float kControlsDimBelow = 0.5f;
constexpr std::int32_t kFullMapPlayGuide = 33;
constexpr std::int32_t kListAlign = 4;
constexpr std::int32_t kListRowGap = 0;


constexpr std::uint32_t kGridTip = 0x9A9C6BE6;
constexpr std::uint32_t kWorldMapTip = 0xFA4B2544;
constexpr std::uint32_t kAlphaTip2 = 0x729894C6;
constexpr std::uint32_t kLegendTip2 = 0x8FA26CBF;
constexpr std::uint32_t kMapListTip2 = 0x8E10C8C0;
// Order matters: the entry at index i labels the layout node numbered i + 1, so index 0 belongs to
// Text01.
constexpr std::uint32_t kCaptionTexts2[FullMapWin::kCaptionCount] = {
    0xE22C1F11, 0x3949342C, 0xD6C8D823, 0xC8D8F7C2, 0x3D463C7F, 0xC8D8EDD6,
    0x353E8671, 0xEAD62108, 0xD2E9D6D3, 0xE133110A, 0x37443837, 0x7E93A2C8,
    0x9B9989D7, 0x2C224582, 0xC3F32825, 0x2E51302B, 0x8BA6D9C9};

using mapwin::ShowWin;

// Builds a button through the builder's current layout, parent and origin, so those must be set
// first. The tooltip is optional, and the result can be null when the builder gives no button.
RkWinBut* FullMapButton(UIUtil& kBuilder, std::int32_t iCommand, const std::string& kNor,
                     const std::string& kClick, const std::string& kOver, const char* pcTip,
                     NiSourceTexture* pkTheme = nullptr) {
    RkWinBut* pkButton = kBuilder.CreateBut(iCommand, kNor.c_str(), kClick.c_str(), kOver.c_str(),
                                            nullptr, pkTheme);
    if (pkButton && pcTip) {
        pkButton->SetTooltipText(pcTip);
    }
    return pkButton;
}

// Returns null when the column node is absent, the row and column art does not resolve, or the
// list's box has no sprite. Create treats the list as optional, so users of m_pkMapList check for
// null.
SlideListWin* MakeMapList(NiNode* pkLayout, RkWin* pkParent, std::int32_t fx, std::int32_t fy,
                          NiSourceTexture* pkTheme) {
    SLWCreateInfo kInfo;
    SLWCreateInfo::Item* pkRow = kInfo.AddItem();
    pkRow->m_iKind = SLWCreateInfo::KIND_ROW;
    pkRow->m_pkLayout = pkLayout;
    pkRow->m_kNames = {"ColumnBarNor01", "ColumnBarClick01", "ColumnBarOver01"};
    SLWCreateInfo::Item* pkColumn = kInfo.AddItem();
    pkColumn->m_iKind = SLWCreateInfo::KIND_COLUMN;
    pkColumn->m_pkLayout = pkLayout;
    pkColumn->m_kNames = {"Column02"};
    // Layout nodes are in layout coordinates while children are placed relative to the frame, so
    // the frame's corner (fx, fy) is subtracted here and from the box position below.
    kInfo.m_iOriginX = -fx;
    kInfo.m_iOriginY = -fy;
    if (!pkLayout->GetObjectByName("Column02") || !kInfo.Resolve(pkTheme)) {
        return nullptr;
    }
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spBox = CreateSprDataFromLayout(pkLayout, "SubText02", x, y, pkTheme);
    return spBox ? SlideListWin::New(x - fx, y - fy, spBox, pkParent, kInfo, kListRowGap, false)
                 : nullptr;
}

} // namespace

// ---- the input window -----------------------------------------------------------------------

InvisibleWin* InvisibleWin::New(std::int32_t w, std::int32_t h, NiNode* pkParent) {
    return NewRegisteredWindow<InvisibleWin>([&](InvisibleWin& kWin) {
        return kWin.RkWin::Create(0, 0, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h),
                                  pkParent, nullptr, 0);
    });
}

// The hit test also switches the window on or off, although it is const. A point within the
// rectangle counts as a hit only from kOpaqueFrom upwards, and the enabled state is set to the
// same answer; a point outside leaves that state as it was. This is how the input window, disabled
// in Create, becomes enabled once the map is opaque enough.
bool InvisibleWin::IsInside(std::int32_t iScreenX, std::int32_t iScreenY) const {
    std::int32_t x = iScreenX, y = iScreenY;
    ScreenToClient(x, y);
    if (x < 0 || x >= GetWidth() || y < 0 || y >= GetHeight()) {
        return false;
    }
    const bool bOpaque = m_fAlpha >= kOpaqueFrom;
    const_cast<InvisibleWin*>(this)->Enable(bOpaque);
    return bOpaque;
}

// Derives every alpha from one slider step. Step 30 gives the picture 0.30 and the controls 0.6,
// since 0.30 is under kControlsDimBelow; step 80 gives both 0.80. The frame has no in-between: it
// is 0 below InvisibleWin::kOpaqueFrom and 1 from there on, the same threshold
// InvisibleWin::IsInside uses for hits.
FullMapAlpha FullMapAlpha::OfStep(std::int32_t iStep) {
    FullMapAlpha kAlpha;
    const float v = static_cast<float>(iStep / 100.0);
    kAlpha.m_fPicture = v;
    kAlpha.m_fFrame = v < InvisibleWin::kOpaqueFrom ? 0.0f : 1.0f;
    kAlpha.m_fControls = v < kControlsDimBelow ? kTranslucentControls : v;
    kAlpha.m_bTakesClicks = v >= InvisibleWin::kOpaqueFrom;
    return kAlpha;
}

// ---- the map list's order -------------------------------------------------------------------

std::vector<std::size_t> FullMapWin::MapListOrder(const std::vector<std::uint8_t>& kOrders) {
    std::vector<std::size_t> kRows;
    for (std::size_t n = 1; n <= kOrders.size(); ++n) {
        for (std::size_t i = 0; i < kOrders.size(); ++i) {
            if (kOrders[i] == n) {
                kRows.push_back(i);
            }
        }
    }
    return kRows;
}

// ---- creation -------------------------------------------------------------------------------

FullMapWin::~FullMapWin() = default;

FullMapWin* FullMapWin::New(MiniMapWin* pkMiniMap, IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<FullMapWin>([&](FullMapWin& kWin) {
        // Set before Create runs, so the creation steps can already use it.
        kWin.m_pkMiniMap = pkMiniMap;
        return kWin.Create(pkOwner);
    });
}

// Fails without the layout, its "Frame" and "fullmap" rectangles, the frame or the map area; the
// other parts are optional and stay null. The steps depend on order: the builder needs the frame
// as parent, the marks need the map area, and the alpha list at the end needs the controls to
// exist.
bool FullMapWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    std::int32_t ax = 0, ay = 0, aw = 0, ah = 0;
    if (!LoadLayout(kLayoutFile, spLayout) || !GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !GetLayoutNodeRect(spLayout, "fullmap", ax, ay, aw, ah)) {
        return false;
    }
    NiSourceTexture* pkTheme = GetInterfaceTexture(mapwin::kThemeTexture);
    const char* const apcMe[2] = {"Me01", "Me02"};
    for (int i = 0; i < 2; ++i) {
        std::int32_t x = 0, y = 0;
        m_aspMeSprites[i] = CreateSprDataFromLayout(spLayout, apcMe[i], x, y);
    }
    ReadMarkSprites(spLayout);
    std::int32_t tx = 0, ty = 0, tw = 0, th = 0;
    const bool bTitle = GetLayoutNodeRect(spLayout, "WinTitle", tx, ty, tw, th);
    std::int32_t p6x = 0, p6y = 0, p6w = 0, p6h = 0, p3x = 0, p3y = 0, p3w = 0, p3h = 0;
    GetLayoutNodeRect(spLayout, "Panel06", p6x, p6y, p6w, p6h);
    GetLayoutNodeRect(spLayout, "Panel03", p3x, p3y, p3w, p3h);
    if (!CreateFrameFromLayout(spLayout, "Frame", pkOwner, "FullMapWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // Makes the builder place children relative to the frame's corner instead of the layout's.
    kBuilder.SetOrigin(fx, fy);
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel01", nullptr)) {
        pkPanel->Enable(false);
    }
    RkWin* pkClose = kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    RkWin* pkHelp = nullptr;
    // The node is looked up first because a layout may come without a help button.
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        pkHelp = kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver",
                                    nullptr, pkTheme);
    }
    if (bTitle) {
        m_pkTitleText = kBuilder.CreateTextAtNodeOffset("WinTitle", "", mapwin::kTitleYellow, 1, 0, 0);
    }
    RkWinSpr* pkGridNumbers = kBuilder.CreateSpr("Gride_Num", nullptr);
    // Parent of the picture, the input window and the player's marks, so their coordinates count
    // from the corner of the map, not of the frame.
    m_pkMapArea = RkWin::New(ax - fx, ay - fy, static_cast<std::uint32_t>(aw),
                             static_cast<std::uint32_t>(ah), this, nullptr, 0);
    if (!m_pkMapArea) {
        return false;
    }
    m_pkInput = InvisibleWin::New(kPictureSize, kPictureSize, m_pkMapArea);
    // Starts disabled; InvisibleWin::IsInside enables it when the alpha allows hits.
    if (m_pkInput) {
        m_pkInput->Enable(false);
    }
    std::int32_t bx = 0, by = 0;
    RkSprDataPtr spSlider = CreateSprDataFromLayout(spLayout, "MovingPoint", bx, by);
    m_pkAlphaBar = spSlider ? SlideBar::New(spLayout, "AlphaOptBar", "AlphaOptBarLow",
                                            "AlphaOptBarHigh", spSlider, 0, this)
                            : nullptr;
    if (m_pkAlphaBar) {
        // Two arguments move the bar's window, here from layout to frame coordinates. The
        // one-argument SetPos used further down sets the slider step instead.
        m_pkAlphaBar->SetPos(-fx, -fy);
        m_pkAlphaBar->SetOrientation(SlideBar::HORIZONTAL);
        m_pkAlphaBar->SetRange(kAlphaSteps);
        m_pkAlphaBar->SetCommandId(CMD_ALPHA);
        if (RkWinSpr* pkPoint = m_pkAlphaBar->GetSlider()) {
            pkPoint->SetTooltipText(TextData2::GetText(kAlphaTip2));
        }
    }
    // Two marks for the same character, each with its own sprite; Update shows them in turn to
    // make the position blink. They are built at (0, 0) and get their real place from
    // UpdateMainCharMarks.
    for (int i = 0; i < 2; ++i) {
        m_apMainCharMarks[static_cast<std::size_t>(i)] =
            MainCharMarkWin::New(0.0f, 0.0f, m_aspMeSprites[i], m_pkMapArea);
    }
    RkWinSpr* pkPanel02 = kBuilder.CreateSpr("Panel02", nullptr);
    RkWin* pkGridButton = FullMapButton(kBuilder, CMD_GRID, "GridNor", "GridClick", "GridOver",
                                     TextData::GetText(kGridTip));
    RkWin* pkWorldButton = FullMapButton(kBuilder, CMD_WORLD_MAP, "AllMapBtnNor", "AllMapBtnClick",
                                      "AllMapBtnOver", TextData::GetText(kWorldMapTip));
    char acName[32];
    for (int i = 0; i < kGridCount; ++i) {
        // The remainder keeps the number to two digits, giving Grid01, Grid02 and so on. Grid
        // sprites start hidden and disabled, and ToggleGrid only changes whether they are shown.
        std::snprintf(acName, sizeof(acName), "Grid%02d", (i + 1) % 100);
        if (RkWinSpr* pkGrid = kBuilder.CreateSpr(acName, nullptr)) {
            pkGrid->Enable(false);
            pkGrid->Show(false);
            m_apGrid[static_cast<std::size_t>(i)] = pkGrid;
        }
    }
    m_pkPanel06 = kBuilder.CreateSpr("Panel06", nullptr);
    m_pkPanel05 = kBuilder.CreateSpr("Panel05", nullptr);
    // The legend starts closed. ToggleLegend reads its state from Panel06, so panels, captions and
    // the two legend buttons must start out agreeing.
    for (RkWinSpr* pkPanel : {m_pkPanel06, m_pkPanel05}) {
        if (pkPanel) {
            pkPanel->Show(false);
            pkPanel->Enable(false);
        }
    }
    for (int i = 0; i < kCaptionCount; ++i) {
        std::snprintf(acName, sizeof(acName), "Text%02d", (i + 1) % 100);
        // Captions without a node are skipped, so m_kCaptions holds no null, but an index in it
        // need not match the text's index in kCaptionTexts2.
        if (RkWinText* pkCaption = kBuilder.CreateTextAtNodeOffset(
                acName, TextData2::GetText(kCaptionTexts2[i]), mapwin::kTextWhite, 5, 0, 0)) {
            pkCaption->Show(false);
            m_kCaptions.push_back(pkCaption);
        }
    }
    m_pkLegendOpen = FullMapButton(kBuilder, CMD_LEGEND, "ExBtn_L_Nor", "ExBtn_L_Click", "ExBtn_L_Over",
                                TextData2::GetText(kLegendTip2));
    // Sends the same command as the opening button. ToggleLegend swaps the two, so one is shown
    // and enabled at a time.
    m_pkLegendClose = FullMapButton(kBuilder, CMD_LEGEND, "ExBtn_L_Nor01", "ExBtn_L_Click01",
                                 "ExBtn_L_Over01", TextData2::GetText(kLegendTip2));
    if (m_pkLegendClose) {
        m_pkLegendClose->Show(false);
        m_pkLegendClose->Enable(false);
    }
    RkWin* pkListToggle = FullMapButton(kBuilder, CMD_MAP_LIST, "BtnNor", "BtnClick", "BtnOver",
                                     TextData2::GetText(kMapListTip2));
    RkWinSpr* pkArrow = kBuilder.CreateSpr("Btn_arrow", nullptr);
    if (pkArrow) {
        pkArrow->Enable(false);
    }
    m_pkPanel07 = kBuilder.CreateSpr("Panel07", nullptr);
    m_pkPanel08 = kBuilder.CreateSpr("Panel08", nullptr);
    m_pkMapList = MakeMapList(spLayout, this, fx, fy, pkTheme);
    if (m_pkMapList) {
        m_pkMapList->SetSelectCommand(CMD_MAP_ROW);
        m_pkMapList->SetAlignAll(kListAlign);
        FillMapList();
    }
    // Must come before the list's bar is built, because that bar is looked up by names ending in
    // 01.
    RenameNumberedSlideBarNodes(spLayout, "01");
    std::int32_t sx = 0, sy = 0;
    RkSprDataPtr spListSlider = CreateSprDataFromLayout(spLayout, "SlideBar_SlideBtnMiddle", sx, sy);
    m_pkMapBar = spListSlider ? SlideBar::New(spLayout, "SlideBar01", "SlideBar_UpBtn01",
                                              "SlideBar_DnBtn01", spListSlider, 0, this)
                              : nullptr;
    if (m_pkMapBar) {
        m_pkMapBar->SetPos(-fx, -fy);
        m_pkMapBar->SetCommandId(CMD_MAP_LIST_SCROLL);
    }
    // The map list starts closed; ToggleMapList takes Panel07 as the sign of whether it is open.
    for (RkWin* pkWin : {static_cast<RkWin*>(m_pkPanel07), static_cast<RkWin*>(m_pkPanel08),
                         static_cast<RkWin*>(m_pkMapList), static_cast<RkWin*>(m_pkMapBar)}) {
        if (pkWin) {
            pkWin->Show(false);
        }
    }
    BuildQuestList(spLayout, fx, fy, pkTheme);

    // Centres first, since the shift that follows is added to the resulting x. With Panel06 200
    // wide and Panel03 100 wide the window ends up 150 to the right of centre.
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    // Room for the legend on the left and the quest list on the right.
    SetX(GetX() + p6w / 2 + p3w / 2);
    // Created for the owner rather than as a child of this window, which is why OnDestroy has to
    // destroy it separately.
    m_pkWorldMap = WorldMapWin::New(pkOwner);
    // The controls that ApplyAlpha fades together. The input window and the picture are absent
    // because ApplyAlpha gives them the picture's alpha, which may fall below the controls' 0.6.
    m_kAlphaControls = {pkClose,        pkHelp,       pkPanel02,   pkGridButton,   pkListToggle,
                        pkArrow,        m_pkMapArea,  m_pkAlphaBar, m_pkMapBar,    m_pkMapList,
                        pkWorldButton,  m_pkLegendOpen, m_pkLegendClose, m_pkPanel05, m_pkPanel07,
                        m_pkPanel08};
    for (RkWinSpr* pkGrid : m_apGrid) {
        m_kAlphaControls.push_back(pkGrid);
    }
    // The quest list follows the slider like the map list.
    m_kAlphaControls.insert(m_kAlphaControls.end(), {m_pkPanel03, m_pkPanel04, m_pkQuestList, m_pkQuestBar,
                                                     m_pkQuestListOpen, m_pkQuestListClose});
    m_kAlphaControls.insert(m_kAlphaControls.end(), m_apListBalls.begin(), m_apListBalls.end());
    m_kAlphaControls.insert(m_kAlphaControls.end(), m_apListNumbers.begin(), m_apListNumbers.end());
    // ApplyAlpha calls through these pointers without a check, so the controls that were not
    // created are dropped here.
    std::erase(m_kAlphaControls, nullptr);
    if (pkGridNumbers) {
        pkGridNumbers->Enable(false);
    }
    m_pkMapArea->Enable(false);
    // The saved value has to reach the slider before ApplyAlpha, which writes the slider's step
    // back into the record and would otherwise overwrite the setting. A saved 0.5 becomes step 50.
    if (m_pkAlphaBar) {
        m_pkAlphaBar->SetPos(static_cast<std::int32_t>(GetFriendPartyRecord().m_fFullMapScale * 100.0f));
    }
    ApplyAlpha();
    return true;
}

void FullMapWin::AlignInParentOffset(std::uint32_t uiAreaW, std::uint32_t uiAreaH, float fx,
                                     float fy) {
    RkWinFrame::AlignInParentOffset(uiAreaW, uiAreaH, fx, fy);
}

// The world map is not part of this window's tree, so it is destroyed here, but only while the
// manager still has it registered, as it may already be gone at shutdown. The mark lists are just
// emptied to leave no pointers behind.
void FullMapWin::OnDestroy() {
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (m_pkWorldMap && pkManager && pkManager->IsRegistered(m_pkWorldMap)) {
        pkManager->Destroy(m_pkWorldMap);
    }
    m_pkWorldMap = nullptr;
    m_apMainCharMarks = {};
    // The marks are child windows: the manager destroys them with this window's tree.
    m_kNpcMarks.clear();
    m_kPartyMarks.clear();
    m_kRaidMarks.clear();
    m_kMapMarks.clear();
    m_kKQTeamMarks.clear();
    m_kScanMarks.clear();
    m_kQuestMarks.clear();
    m_kQuestMarkNumbers.clear();
    m_kAreaMarks.clear();
}

// ---- the picture ----------------------------------------------------------------------------

void FullMapWin::SetMapBounds(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    m_aiBounds[0] = x0;
    m_aiBounds[1] = y0;
    m_aiBounds[2] = x1;
    m_aiBounds[3] = y1;
}

bool FullMapWin::IsShowingCurrentMap() const {
    return m_kShownMap == FieldScene::Instance().GetMapName();
}

// Shows the texture the scene holds at this moment, so the caller loads the wanted one first. With
// bOtherMap false the shown map falls back to the current field, whatever was selected before.
// Title and list highlight are updated even when there is no texture; the transform and the
// picture then stay as they were.
void FullMapWin::LoadMapPicture(bool bOtherMap) {
    if (!m_pkMapArea) {
        return;
    }
    FieldScene& kScene = FieldScene::Instance();
    NiSourceTexture* pkTexture = kScene.GetMinimapTexture();
    if (!bOtherMap) {
        m_kShownMap = std::string(kScene.GetMapName());
    }
    // Without a view row the scale, bounds and id of the previously shown map remain in use.
    if (const mapwin::ViewRow kView = mapwin::FindViewRow(m_kShownMap)) {
        m_fK = kView.GetScale();
        SetMapBounds(kView.GetBound(0), kView.GetBound(1), kView.GetBound(2), kView.GetBound(3));
        m_usShownMapId = kView.GetId();
    }
    m_kTitle = mapwin::DisplayName(m_kShownMap);
    MarkShownMapInList();
    if (!pkTexture) {
        return;
    }
    m_kTransform = FullMapTransform::Of(m_fK, m_aiBounds[0], m_aiBounds[1], m_aiBounds[2], m_aiBounds[3]);
    // The sprite is created once; later maps only swap its texture, so its place among the map
    // area's children is kept.
    if (!m_pkPicture) {
        // The whole picture, whatever its size, fills the 512 x 512 area.
        RkSprDataPtr spPicture = new RkSprData;
        spPicture->SetTexture(pkTexture);
        spPicture->AddFrameData(CreateScreenQuad(kPictureSize, kPictureSize, 0, 0, kPictureSize, kPictureSize),
                                kPictureSize, kPictureSize, 0, 0, false);
        m_pkPicture = RkWinSpr::New(0, 0, spPicture, m_pkMapArea, nullptr, 0);
        if (m_pkPicture) {
            // Behind the marks and the input window.
            NiAVObjectPtr spFirst = m_pkMapArea->GetAt(0);
            // SetAt replaces whatever is in slot 0, so the child that was there is attached again
            // afterwards. spFirst holds a reference to it in between, which keeps it from being
            // freed.
            if (spFirst && spFirst.Get() != m_pkPicture) {
                m_pkMapArea->DetachChild(m_pkPicture);
                m_pkMapArea->SetAt(0, m_pkPicture);
                m_pkMapArea->AttachChild(spFirst);
            }
            m_pkPicture->Enable(false);
        }
    } else {
        m_pkPicture->SetSprTexture(pkTexture);
    }
    ApplyAlpha();
}

bool FullMapWin::WorldToMap(float wx, float wy, float& fMx, float& fMy) const {
    return m_kTransform.WorldToMap(wx, wy, fMx, fMy);
}

// Works out the factors that stretch the visible part of the picture over the whole map area. The
// bounds are inclusive, hence the + 1: with a picture size of 512, x0 = 128 and x1 = 383 give a
// span of 256 and a factor of 2. Each upper bound must not be below its lower one, or the unsigned
// span turns zero or huge.
FullMapTransform FullMapTransform::Of(float fK, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                      std::int32_t y1) {
    FullMapTransform kTransform;
    kTransform.m_fK = fK;
    kTransform.m_fOx = static_cast<float>(x0);
    kTransform.m_fOy = static_cast<float>(y0);
    // The spans as unsigned values, as the view record holds them.
    kTransform.m_fSx = FullMapWin::kPictureSize / static_cast<float>(static_cast<std::uint32_t>(x1 - x0 + 1));
    kTransform.m_fSy = FullMapWin::kPictureSize / static_cast<float>(static_cast<std::uint32_t>(y1 - y0 + 1));
    return kTransform;
}

// Scales the world position to picture units, subtracts the visible corner and stretches the rest.
// The y axis is flipped because world y grows upwards on the picture. With m_fK = 1, bounds 0 to
// 511 and a picture size of 512, world (5000, 5000) gives 100 across and 512 - 100 = 412 down.
// m_fK is a divisor and must not be 0. The result is not clipped, so a point off the picture gets
// coordinates outside it, still with true.
bool FullMapTransform::WorldToMap(float wx, float wy, float& fMx, float& fMy) const {
    const double k = m_fK;
    const double dScale = static_cast<double>(kWorldToMap);
    fMx = static_cast<float>((wx * dScale / k - m_fOx) * m_fSx);
    fMy = static_cast<float>((FullMapWin::kPictureSize - wy * dScale / k - m_fOy) * m_fSy);
    return true;
}

// ---- the map list ---------------------------------------------------------------------------

void FullMapWin::FillMapList() {
    const MapViewInfoTab* pkTable = MapViewInfoTab::GetInstance();
    const std::uint32_t uiCount = pkTable ? pkTable->GetRowCount() : 0;
    std::vector<std::uint8_t> kOrders;
    std::vector<mapwin::ViewRow> kRows;
    for (std::uint32_t i = 0; i < uiCount; ++i) {
        // kRows and kOrders grow together, so an index from MapListOrder is valid in both.
        kRows.emplace_back(pkTable->GetRow(i));
        kOrders.push_back(kRows.back().GetListOrder());
    }
    for (std::size_t index : MapListOrder(kOrders)) {
        const DataRow kInfo = FindMapInfoRow(kRows[index].GetName());
        if (!kInfo) {
            continue; // a map without its map row has no name to list
        }
        const std::string kName = mapwin::DisplayNameOf(kInfo);
        const std::int32_t iRow = m_pkMapList->AddRow(kName.c_str());
        m_pkMapList->SetRowColor(iRow, 255, 255, 255);
        // The id kept with the row is what MarkShownMapInList compares with the view row's id and
        // OnMapRowSelected uses to find the view row, so both tables have to number maps alike.
        m_pkMapList->SetRowData(iRow, kInfo.U16(0));
    }
}

// Colours the shown map's row yellow and resets the others to white, so the former highlight needs
// no tracking. It also moves the bar, but the list itself scrolls only when FollowSlideBar runs.
void FullMapWin::MarkShownMapInList() {
    if (!m_pkMapList) {
        return;
    }
    for (std::int32_t i = 0; i < m_pkMapList->GetRowCount(); ++i) {
        // -1 cannot equal the 16-bit map id, so a row whose data is not read does not match.
        std::int32_t iValue = -1;
        m_pkMapList->GetRowData(i, iValue);
        if (iValue == m_usShownMapId) {
            if (m_pkMapBar) {
                // Aims to put the row mid-list: row 20 with 10 visible rows asks for position 15.
                // Near the top the value goes negative, such as -3 for row 2.
                m_pkMapBar->SetPos(i - static_cast<std::int32_t>(m_pkMapList->GetRowControlCount()) / 2);
            }
            m_pkMapList->SetRowColor(i, 255, 255, 0);
        } else {
            m_pkMapList->SetRowColor(i, 255, 255, 255);
        }
    }
}

// Makes the list start at the row the bar points to. The range is set anew on each call, so it
// follows a changed row count.
void FullMapWin::FollowSlideBar(SlideListWin* pkList, SlideBar* pkBar) {
    if (!pkList || !pkBar) {
        return;
    }
    pkBar->SetRange(pkList->GetRowCount());
    pkList->SetFirstVisible(static_cast<std::uint32_t>(pkBar->GetScrollPos()));
    pkList->Refresh();
}

void FullMapWin::ToggleMapList() {
    const bool bShow = !(m_pkPanel07 && m_pkPanel07->IsShown());
    for (RkWin* pkWin : {static_cast<RkWin*>(m_pkPanel07), static_cast<RkWin*>(m_pkPanel08),
                         static_cast<RkWin*>(m_pkMapList), static_cast<RkWin*>(m_pkMapBar)}) {
        ShowWin(pkWin, bShow);
    }
    // Marking comes first because it moves the bar, and FollowSlideBar then scrolls the list to
    // that position.
    if (bShow) {
        MarkShownMapInList();
        FollowSlideBar(m_pkMapList, m_pkMapBar);
    }
}

// Switches the window to the map behind a list row. A row without data or without a view row ends
// the switch before the shown name changes.
void FullMapWin::OnMapRowSelected(std::int32_t iRow) {
    std::int32_t iValue = 0;
    if (!m_pkMapList || !m_pkMapList->GetRowData(iRow, iValue)) {
        return;
    }
    m_usShownMapId = static_cast<std::uint16_t>(iValue);
    const MapViewInfoTab* pkTable = MapViewInfoTab::GetInstance();
    const mapwin::ViewRow kView(pkTable ? pkTable->GetRowById(m_usShownMapId) : DataRow());
    if (!kView) {
        return;
    }
    m_kShownMap = kView.GetName();
    // The list is open when a row is picked, so the toggle closes it.
    ToggleMapList();
    FollowSlideBar(m_pkMapList, m_pkMapBar);
    // The texture is loaded while the argument is evaluated, before LoadMapPicture asks the scene
    // for it. If another map's picture fails to load, the argument is false and the window returns
    // to the current field. The quest marks come last because they need the map that was finally
    // settled on.
    LoadMapPicture(LoadShownMapTexture());
    RebuildQuestMarks();
}

// Compares m_kShownMap with the scene's map, so the name must be set beforehand. True means that
// another map's picture is now loaded.
bool FullMapWin::LoadShownMapTexture() {
    FieldScene& kScene = FieldScene::Instance();
    const bool bOther = m_kShownMap != kScene.GetMapName() && kScene.LoadMinimapTextureOf(m_kShownMap);
    if (!bOther && m_kShownMap != kScene.GetMapName()) {
        // The other map's picture did not load: back to the current field's.
        kScene.LoadMinimapTexture();
    }
    return bOther;
}

// ---- controls -------------------------------------------------------------------------------

void FullMapWin::OpenWorldMap() {
    const mapwin::ViewRow kView = mapwin::FindViewRow(FieldScene::Instance().GetMapName());
    if (!kView || !m_pkWorldMap) {
        return;
    }
    m_pkWorldMap->AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    if (kView.HasWorldMap()) {
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->OpenNormal(m_pkWorldMap);
        }
    }
}

void FullMapWin::CloseWorldMapWin() {
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (m_pkWorldMap && pkManager && m_pkWorldMap->IsShown() && pkManager->IsOpen(m_pkWorldMap)) {
        pkManager->Close(m_pkWorldMap);
    }
}

void FullMapWin::ToggleGrid() {
    // The first grid sprite stands for the whole grid; if it is missing, the grid counts as
    // hidden.
    const bool bShow = !(m_apGrid[0] && m_apGrid[0]->IsShown());
    for (RkWinSpr* pkGrid : m_apGrid) {
        ShowWin(pkGrid, bShow);
    }
}

void FullMapWin::ToggleLegend() {
    const bool bOpen = !(m_pkPanel06 && m_pkPanel06->IsShown());
    ShowWin(m_pkPanel06, bOpen);
    ShowWin(m_pkPanel05, bOpen);
    if (m_pkLegendOpen) {
        m_pkLegendOpen->Enable(!bOpen);
        m_pkLegendOpen->Show(!bOpen);
    }
    if (m_pkLegendClose) {
        m_pkLegendClose->Enable(bOpen);
        m_pkLegendClose->Show(bOpen);
    }
    for (RkWinText* pkCaption : m_kCaptions) {
        pkCaption->Show(bOpen);
    }
}

// The value travels through the slider: 0.5 sets step 50 and ApplyAlpha reads it back. Without a
// slider the value has no effect.
void FullMapWin::SetAlphaValue(float fValue) {
    if (m_pkAlphaBar) {
        m_pkAlphaBar->SetPos(static_cast<std::int32_t>(fValue * 100.0f));
    }
    ApplyAlpha();
}

// Turns the slider's step into alphas and hands them out. Without a slider the highest step is
// used. Create, LoadMapPicture and the slider command all come through here, so a newly made
// picture takes on the current setting.
void FullMapWin::ApplyAlpha() {
    const std::int32_t iStep = m_pkAlphaBar ? m_pkAlphaBar->GetScrollPos() : kAlphaSteps - 1;
    const FullMapAlpha kAlpha = FullMapAlpha::OfStep(iStep);
    if (m_pkAlphaBar) {
        m_pkAlphaBar->SetPos(iStep);
    }
    if (m_pkInput) {
        m_pkInput->SetAlpha(kAlpha.m_fPicture);
    }
    if (m_pkPicture) {
        m_pkPicture->SetAlpha(kAlpha.m_fPicture);
    }
    RkWinFrame::SetAlpha(kAlpha.m_fFrame);
    for (RkWin* pkControl : m_kAlphaControls) {
        pkControl->SetAlpha(kAlpha.m_fControls);
    }
    // Despite its name this field stores the picture's alpha, from which Create restores the
    // slider.
    GetFriendPartyRecord().m_fFullMapScale = kAlpha.m_fPicture;
}

// The data argument is used only by the two row commands, where it carries the row index. Scroll
// and alpha commands ignore it and read the bar's position themselves.
void FullMapWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_CLOSE:
        RkWin::PostEvent(this, 1, 0, 0);
        return;
    case CMD_WORLD_MAP:
        OpenWorldMap();
        return;
    case CMD_GRID:
        ToggleGrid();
        return;
    case CMD_LEGEND:
        ToggleLegend();
        return;
    case CMD_MAP_LIST:
        ToggleMapList();
        return;
    case CMD_MAP_ROW:
        OnMapRowSelected(static_cast<std::int32_t>(data));
        return;
    case CMD_MAP_LIST_SCROLL:
        FollowSlideBar(m_pkMapList, m_pkMapBar);
        return;
    case CMD_ALPHA:
        ApplyAlpha();
        return;
    case CMD_QUEST_LIST:
        ShowQuestList(!IsQuestListShown());
        return;
    case CMD_QUEST_ROW:
        OnQuestRowSelected(static_cast<std::int32_t>(data));
        return;
    case CMD_QUEST_LIST_SCROLL:
        OnQuestListScrolled();
        return;
    default:
        return;
    }
}

// ---- per frame ------------------------------------------------------------------------------

void FullMapWin::OnOpen() {
    RkWinFrame::OnOpen();
    m_kBlink.m_fInterval = kBlinkSeconds;
    m_kBlink.Restart(mapwin::NowSeconds());
    if (m_pkPanel07 && m_pkPanel07->IsShown()) {
        ToggleMapList();
    }
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        pkGame->ShowPlayGuideStep(kFullMapPlayGuide);
    }
}

void FullMapWin::UpdateMainCharMarks() {
    if (!g_pkMainChar) {
        return;
    }
    NiPoint3 kHeading;
    // On a vehicle the arrow follows the vehicle's heading, while the position is still taken from
    // the character's own node.
    const Char* pkMover = g_pkMainChar->GetVehicle() ? g_pkMainChar->GetVehicle()
                                                     : static_cast<Char*>(g_pkMainChar);
    pkMover->GetHeadingPoint(kHeading);
    const NiPoint3* pkAt = g_pkMainChar->GetNodePosition();
    // Both marks are moved, including the hidden one, so the next blink shows it at the right
    // place and angle.
    for (MainCharMarkWin* pkMark : m_apMainCharMarks) {
        if (pkMark) {
            pkMark->TurnToHeading(kHeading);
            PlaceMarkAt(pkMark, pkAt->x, pkAt->y);
        }
    }
}

void FullMapWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (m_pkTitleText) {
        // LoadMapPicture only stores the title, and it reaches the text control here.
        m_pkTitleText->SetText(m_kTitle.c_str());
    }
    UpdateMainCharMarks();
    MainCharMarkWin* pkFirst = m_apMainCharMarks[0];
    MainCharMarkWin* pkSecond = m_apMainCharMarks[1];
    // Swaps the marks when the blink timer reports a step. The second takes the first one's old
    // state, so exactly one is shown afterwards, even if both were shown or both hidden before.
    if (m_kBlink.Update(mapwin::NowSeconds()) > 0 && pkFirst && pkSecond) {
        const bool bFirstShown = pkFirst->IsShown();
        pkFirst->Show(!bFirstShown);
        pkSecond->Show(bFirstShown);
    }
    // Has to follow the blink, which would otherwise show a mark on a map the player is not on.
    // Back on the current map, the marks reappear at the next blink step.
    if (!IsShowingCurrentMap()) {
        ShowWin(pkFirst, false);
        ShowWin(pkSecond, false);
    }
    UpdateMarks();
}

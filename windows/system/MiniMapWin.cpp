/*
 * Builds the round minimap from a layout, scrolls its picture with the player and keeps marks on
 * their actors or fixed points. The add methods make a mark window in the mark container and file
 * it in a collection; Update then shows, moves or hides it through PlaceMark and the view. Calls
 * that set up the map or add and remove marks also go to the full map, which Create makes last.
 * The collections hold bare pointers to child windows, so a destroyed mark must leave its
 * collection at once. On map entry the scale and bounds must be set before the picture.
 */
#include "windows/system/MiniMapWin.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/NiApplication.h"
#include "data/AccountCharData.h"
#include "data/ActorTables.h"
#include "data/RowScanTables.h"
#include "data/TextData.h"
#include "data/WorldTables.h"
#include "effects/SpriteEffect.h"
#include "engine/core/NiGeometry.h"
#include "engine/geometry/NiScreenElements.h"
#include "engine/core/NiTexturingProperty.h"
#include "game/RaidInfo.h"
#include "ui/ClientWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/MaskedWin.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/system/FullMapWin.h"
#include "windows/system/MapViewRow.h"
#include "windows/system/MiniMapMarkWin.h"
#include "windows/system/WorldMapWin.h"
#include "windows/guild/GuildTask.h"
#include "world/FieldScene.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// NPC and team marks carry this handle until SetHandle gives them a real one; AddKQTeamMark
// refuses it as an argument.
constexpr std::uint16_t kNoHandle = 0xFFFF;
// Compared with the view kind of an NPC's actor in AddNpcMark. The 5 here and the 5 of
// kMapMarkLink come from different data: this one from the actor's view info, the other from the
// kind byte of a map mark entry.
constexpr std::uint32_t kNpcKindLinkGate = 5;
constexpr std::uint32_t kNpcKindHidden = 22;
// The kind byte of a map mark entry picks the sprite in AddMapMarks; a value other than these
// three gets the plain NPC picture.
constexpr std::uint8_t kMapMarkLink = 5;
constexpr std::uint8_t kMapMarkRed = 16;
constexpr std::uint8_t kMapMarkBlue = 17;
// Serves twice: it is the highest index SetEventMode and ClearEventMode accept and the one that
// shows the hero flag. Changing it changes both tests.
constexpr std::uint32_t kHeroModeEvent = 2;
constexpr const char* kScanEffectName = "Sta_GTI_Scan_UI";
// The scan animation's root, from the title's top-left corner.
constexpr float kScanEffectDx = -86.0f;
constexpr float kScanEffectDy = -18.0f;
constexpr std::size_t kTitleNameLength = mapwin::kDisplayNameSize;
constexpr std::int32_t kTitleAbbreviation = -30;

// Keys into the text tables. A name ending in 2 is looked up in TextData2, one ending in 3 in
// TextData3 and the rest in TextData, so a new key has to go with the class of its table.
constexpr std::uint32_t kZoomInTip = 0xF9FE2744;
constexpr std::uint32_t kZoomOutTip = 0xF9522E4A;
constexpr std::uint32_t kFullMapTip = 0xF9FB2623;
constexpr std::uint32_t kScheduleTip = 0xF5FB2F3F;
constexpr std::uint32_t kPartyMatchingTip = 0x5D9FE8F1;
constexpr std::uint32_t kExpeditionTip2 = 0xFDF7DB2E;
constexpr std::uint32_t kProductTip = 0xE9E5F047;
constexpr std::uint32_t kZoomLockedTip2 = 0x0B838864;
constexpr std::uint32_t kGuildQuitText2 = 0x9CB0FCF1;
constexpr std::uint32_t kHeroFlagTip3 = 0xE705270E;
constexpr std::uint32_t kHeroTitleText3 = 0x4026F785;

using mapwin::ShowWin;

// Gives null without a character manager too, so callers need one test for a missing manager and a
// missing actor.
Char* FindMarkedActor(std::uint16_t usHandle) {
    CharacterManager* pkManager = CharacterManager::GetInstance();
    return pkManager ? pkManager->FindByHandle(usHandle) : nullptr;
}

// Little-endian: the bytes 0x34 0x12 give 0x1234. Reading byte by byte also works at odd offsets,
// where a direct 16-bit read might not be aligned.
std::uint16_t MarkU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened before its shift; a top byte of 0x80 or more shifted by 24 as a signed int
// would not fit. The map mark fields at offsets 2, 6 and 11 are not aligned to four bytes.
std::uint32_t MarkU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The button of three frames named prefix + Nor, Click, Over, with its tooltip.
RkWinBut* MiniMapButton(UIUtil& kBuilder, std::int32_t iCommand, const std::string& kPrefix,
                     const char* pcTip, NiSourceTexture* pkTheme) {
    // The parent and origin come from the builder's last SetParent and SetOrigin, so the same call
    // can place a button in different windows. A null tip, as for the guild-quit button, leaves it
    // without a tooltip.
    RkWinBut* pkButton = kBuilder.CreateBut(iCommand, (kPrefix + "Nor").c_str(),
                                            (kPrefix + "Click").c_str(),
                                            (kPrefix + "Over").c_str(), nullptr, pkTheme);
    if (pkButton && pcTip) {
        pkButton->SetTooltipText(pcTip);
    }
    return pkButton;
}

} // namespace

MiniMapWin::~MiniMapWin() = default;

MiniMapWin* MiniMapWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<MiniMapWin>(pkOwner);
}

// Looks up sprite data by layout node name. The result is a bare pointer still held by m_kSprites.
// An unknown node gives null, and a mark asked for with null sprite data is not made, so the add
// methods test what New returns.
RkSprData* MiniMapWin::MarkSprite(const char* pcNode) const {
    const auto it = m_kSprites.find(pcNode);
    return it != m_kSprites.end() ? it->second.Get() : nullptr;
}

// Needs the theme texture, the layout, four rectangles, the frame, the event panel and the mark
// container, and fails without any of them. The picture, buttons, title, effect and full map may
// be missing: the window still comes up, and their users test for null.
bool MiniMapWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    NiSourceTexture* pkTheme = GetInterfaceTexture(mapwin::kThemeTexture);
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    if (!pkTheme || !LoadLayout(kLayoutFile, spLayout) ||
        !GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh)) {
        return false;
    }
    // Kept as data rather than windows, since marks made later take their picture from here by
    // node name. ForceRed and ForceBlue join them further down.
    for (const char* pcNode : {"ChrImg01", "LinkImg", "ParImg", "NPCImg"}) {
        std::int32_t x = 0, y = 0;
        m_kSprites[pcNode] = CreateSprDataFromLayout(spLayout, pcNode, x, y, pkTheme);
    }
    // The map geometry before the frame: building the frame moves its node's quads.
    std::int32_t mx = 0, my = 0, mw = 0, mh = 0;
    std::int32_t px = 0, py = 0, pw = 0, ph = 0;
    std::int32_t cx = 0, cy = 0, cw = 0, ch = 0;
    if (!GetLayoutNodeRect(spLayout, "Map_Mask", mx, my, mw, mh) ||
        !GetLayoutNodeRect(spLayout, "Plane01", px, py, pw, ph) ||
        !GetLayoutNodeRect(spLayout, "Map_Coordinate", cx, cy, cw, ch) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "MiniMapWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    RkWinSpr* pkEventPanel = kBuilder.CreateSpr("EventPanel", nullptr);
    if (!pkEventPanel) {
        return false;
    }
    pkEventPanel->Enable(false);

    // The mark container holds the picture, its rim and every mark.
    m_pkMarkContainer = ClientWin::New(0, 0, this);
    if (!m_pkMarkContainer) {
        return false;
    }
    m_pkMarkContainer->Enable(false);
    kBuilder.SetParent(m_pkMarkContainer);
    kBuilder.CreateSpr("Map_Mask01", nullptr);
    if (auto* pkMaskGeometry = NiDynamicCast<NiGeometry>(spLayout->GetObjectByName("Map_Mask"))) {
        // The mask's quad as screen quads from its corner; the mask's picture becomes the
        // dark map and the minimap picture the base map.
        std::int32_t qx = 0, qy = 0, qw = 0, qh = 0;
        // The picture reads the first coordinate set (through the view's texture matrix),
        // the mask the second.
        NiScreenElementsDataPtr spData =
            BuildScreenQuads(pkMaskGeometry->GetModelData(), qx, qy, qw, qh, 0.0f, 0.0f, 2);
        auto* pkLayoutTexturing = NiDynamicCast<NiTexturingProperty>(
            pkMaskGeometry->GetProperty(NiProperty::TEXTURING));
        // Without the quads m_pkPicture is not set. Create goes on, and the view update, the
        // texture change and the NPC clip rectangle skip the picture.
        if (spData) {
            NiScreenElementsPtr spQuad = new NiScreenElements(spData);
            NiTexturingPropertyPtr spTexturing = new NiTexturingProperty;
            spTexturing->SetDarkMap(new NiTexturingProperty::Map(
                pkLayoutTexturing ? pkLayoutTexturing->GetBaseTexture() : nullptr, 0));
            // Near the edge of the map the view's texture rectangle runs below 0 or above 1. Under
            // this mode the picture repeats there.
            spTexturing->SetBaseClampMode(NiTexturingProperty::WRAP_S_WRAP_T);
            spQuad->AddProperty(spTexturing);
            // Child positions count from the frame's corner: a mask at x 30 in a frame at x 10
            // stands at 20.
            m_pkPicture = MaskedWin::New(mx - fx, my - fy, spQuad, m_pkMarkContainer);
        }
    }
    kBuilder.CreateSpr("Plane01", nullptr);
    // The corner comes from Plane01 but the size from Map_Coordinate, so a change to either layout
    // node moves the marks. The width also sets the radius of the round area.
    m_kView.m_fL = static_cast<float>(px);
    m_kView.m_fT = static_cast<float>(py);
    m_kView.m_fW = static_cast<float>(cw);
    m_kView.m_fH = static_cast<float>(ch);
    // The arrow stands at the middle of the map area from the start. Update puts it there again
    // each frame, and it is the picture underneath that scrolls.
    m_pkMainCharMark = MainCharMarkWin::New(m_kView.m_fL + m_kView.m_fW / 2.0f,
                                            m_kView.m_fT + m_kView.m_fH / 2.0f,
                                            MarkSprite("ChrImg01"), m_pkMarkContainer);

    m_pkShortcutContainer = ClientWin::New(0, 0, this);
    if (m_pkShortcutContainer) {
        m_pkShortcutContainer->Enable(false);
        kBuilder.SetParent(m_pkShortcutContainer);
        for (const char* pcName : {"Plane02", "Plane03", "Plane04", "Plane05"}) {
            kBuilder.CreateSpr(pcName, nullptr);
        }
    }
    kBuilder.SetParent(this);
    m_pkZoomIn = MiniMapButton(kBuilder, CMD_ZOOM_IN, "MaxBtn", TextData::GetText(kZoomInTip), nullptr);
    m_pkZoomOut = MiniMapButton(kBuilder, CMD_ZOOM_OUT, "MinBtn", TextData::GetText(kZoomOutTip), nullptr);
    // The inner picture stands in the back picture: its place counts from the back's
    // corner, read before the build moves the back's quad to its own origin.
    std::int32_t bx = 0, by = 0, bw = 0, bh = 0;
    const bool bLockedRect = GetLayoutNodeRect(spLayout, "MinBtnDisableBack", bx, by, bw, bh);
    m_pkZoomLocked = kBuilder.CreateSpr("MinBtnDisableBack", nullptr);
    if (m_pkZoomLocked) {
        UIUtil kLocked;
        kLocked.SetLayout(spLayout);
        kLocked.SetParent(m_pkZoomLocked);
        kLocked.SetOrigin(bx, by);
        // Without the back picture's rectangle the inner one has no origin to count from, so it is
        // left out, and its tooltip with it.
        if (RkWinSpr* pkInner = bLockedRect ? kLocked.CreateSpr("MinBtnDisable", nullptr) : nullptr) {
            pkInner->SetTooltipText(TextData2::GetText(kZoomLockedTip2));
        }
        m_pkZoomLocked->Show(false);
    }
    MiniMapButton(kBuilder, CMD_FULL_MAP, "AllMapBtn", TextData::GetText(kFullMapTip), nullptr);
    // These are built with this window as parent and moved into the shortcut container near the
    // end of Create. The array keeps them only until then; no member points to them.
    RkWinBut* apShortcuts[4] = {
        MiniMapButton(kBuilder, CMD_SCHEDULE, "ScheduleBtn", TextData::GetText(kScheduleTip), nullptr),
        MiniMapButton(kBuilder, CMD_PARTY_MATCHING, "PartyMatching",
                   TextData::GetText(kPartyMatchingTip), nullptr),
        MiniMapButton(kBuilder, CMD_EXPEDITION, "Expedition", TextData2::GetText(kExpeditionTip2),
                   nullptr),
        MiniMapButton(kBuilder, CMD_PRODUCT, "Product", TextData::GetText(kProductTip), nullptr)};
    m_pkGuildQuitClose = MiniMapButton(kBuilder, CMD_GUILD_QUIT, "Cls", nullptr, nullptr);
    m_pkNewKQuest = kBuilder.CreateSpr("NewKQuest", nullptr);
    if (m_pkNewKQuest) {
        m_pkNewKQuest->Show(false);
        m_pkNewKQuest->Enable(false);
    }

    std::int32_t tx = 0, ty = 0, tw = 0, th = 0;
    if (GetLayoutNodeRect(spLayout, "WinTitle", tx, ty, tw, th)) {
        // Over the title's own rectangle (the builder takes the frame's corner off); -30
        // is the abbreviation's parameter, not a margin that would move it out of the frame.
        m_pkTitle = kBuilder.CreateAbbrevText(tx, ty, tw, th, "", this, 0, mapwin::kTitleYellow, 1,
                                              kTitleAbbreviation, false);
    }
    m_upScanEffect = SpriteEffect::FromEffectScene(kScanEffectName);
    // The effect may have failed to load or have no root. The other uses of m_upScanEffect test it
    // for null, so the window works without it.
    if (m_upScanEffect && m_upScanEffect->GetRoot()) {
        m_upScanEffect->GetRoot()->SetTranslate(NiPoint3(kScanEffectDx, kScanEffectDy, 0.0f));
    }
    m_pkGuildQuitPanel = kBuilder.CreateSpr("GuildQuitPanel", nullptr);
    if (m_pkGuildQuitPanel) {
        // Over the panel one pixel lower (the panel's quad was moved to its own corner by
        // the build, so the node no longer tells where the panel stands).
        m_pkGuildQuitText =
            kBuilder.CreateCaption(m_pkGuildQuitPanel, TextData2::GetText(kGuildQuitText2), mapwin::kTextWhite, 5);
        m_pkGuildQuitPanel->Show(false);
    }
    ShowWin(m_pkGuildQuitText, false);
    ShowWin(m_pkGuildQuitClose, false);

    // The zoom state has to be set before the button update, which shows the zoom-out button while
    // zoomed in and the zoom-in button otherwise.
    m_kView.m_bZoomedIn = true;
    UpdateZoomButtons();
    for (const char* pcNode : {"ForceRed", "ForceBlue"}) {
        std::int32_t x = 0, y = 0;
        m_kSprites[pcNode] = CreateSprDataFromLayout(spLayout, pcNode, x, y, pkTheme);
    }
    // The shortcut buttons live in the shortcut container.
    for (RkWin* pkWin : {static_cast<RkWin*>(apShortcuts[0]), static_cast<RkWin*>(apShortcuts[1]),
                         static_cast<RkWin*>(apShortcuts[2]), static_cast<RkWin*>(apShortcuts[3]),
                         static_cast<RkWin*>(m_pkNewKQuest)}) {
        // Once inside the container the buttons and the new-quest picture hide and show with it in
        // one ShowSideWin call. Without a container they stay on this window.
        if (pkWin && m_pkShortcutContainer) {
            DetachChild(pkWin);
            m_pkShortcutContainer->AttachChildWin(pkWin);
        }
    }
    std::int32_t hx = 0, hy = 0, hw = 0, hh = 0;
    if (GetLayoutNodeRect(spLayout, "HardModeFlag", hx, hy, hw, hh)) {
        // This picture is built with the layout's own coordinates, without the frame's corner
        // taken off, and the builder's origin is put back right after.
        kBuilder.SetOrigin(0, 0);
        m_pkHeroFlag = kBuilder.CreateSpr("HardModeFlag", nullptr);
        kBuilder.SetOrigin(fx, fy);
        if (m_pkHeroFlag) {
            m_pkHeroFlag->SetTooltipText(TextData3::GetText(kHeroFlagTip3));
        }
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 1.0f, 0.0f);
    // A full map that could not be made does not fail the minimap: the methods that pass calls on
    // to it test the pointer first.
    m_pkFullMap = FullMapWin::New(this, pkOwner);
    return true;
}

void MiniMapWin::OnDestroy() {
    if (m_upScanEffect) {
        // The effect is taken off the title here, while this method still has both pointers.
        m_upScanEffect->Detach(m_pkTitle);
    }
    // The marks are child windows: the manager destroys them with this window's tree, so
    // only the collections are forgotten here.
    m_kNpcMarks.clear();
    m_kPartyMarks.clear();
    m_kRaidMarks.clear();
    m_kScanMarks.clear();
    m_kMapMarks.clear();
    m_kKQTeamMarks.clear();
    m_pkMainCharMark = nullptr;
    m_kSprites.clear();
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    // The manager may have destroyed the full map already, so it is asked whether the window is
    // still registered before Destroy is called on it.
    if (m_pkFullMap && pkManager && pkManager->IsRegistered(m_pkFullMap)) {
        pkManager->Destroy(m_pkFullMap);
    }
    m_pkFullMap = nullptr;
}

WorldMapWin* MiniMapWin::GetWorldMapWin() const {
    return m_pkFullMap ? m_pkFullMap->GetWorldMapWin() : nullptr;
}

// The full map opens only where the current map's view row allows it. Its picture and quest marks
// are refreshed either way, after the opening.
void MiniMapWin::OpenFullMap() {
    const bool bAllowed = mapwin::FindViewRow(FieldScene::Instance().GetMapName()).AllowsFullMap();
    if (!m_pkFullMap) {
        return;
    }
    if (bAllowed) {
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Open(m_pkFullMap);
        }
    }
    m_pkFullMap->LoadMapPicture(false);
    m_pkFullMap->RebuildQuestMarks();
}

// Closing needs no permission, while opening goes through OpenFullMap and so through the view
// row's check.
void MiniMapWin::ToggleFullMap() {
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (m_pkFullMap && pkManager && pkManager->IsOpen(m_pkFullMap)) {
        pkManager->Close(m_pkFullMap);
        return;
    }
    OpenFullMap();
}

void MiniMapWin::ForwardFullMapCommand() {
    WorldMapWin* pkWorld = GetWorldMapWin();
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (!pkWorld || !pkManager) {
        return;
    }
    // m_pkFullMap needs no test of its own here: a world map window can only have come from a full
    // map that exists.
    if (pkManager->IsOpen(pkWorld)) {
        m_pkFullMap->CloseWorldMapWin();
    } else {
        m_pkFullMap->OpenWorldMap();
    }
}

void MiniMapWin::ShowSideWin(bool bShow) {
    if (m_pkShortcutContainer) {
        m_pkShortcutContainer->Show(bShow);
    }
}

// ---- map entry ----------------------------------------------------------------------------

void MiniMapWin::SetMapScale(float fK) {
    // Both maps hold their own scale, so both must be told. Nothing is redrawn here; the view
    // follows with the next UpdateMapView, which SetMapTexture calls on map entry.
    if (m_pkFullMap) {
        m_pkFullMap->SetMapScale(fK);
    }
    m_kView.m_fK = fK;
}

// The bounds are inclusive map units: the view counts x0 = 0 and x1 = 511 as 512 across. As with
// the scale, the full map gets its own copy.
void MiniMapWin::SetMapBounds(std::uint16_t x0, std::uint16_t y0, std::uint16_t x1,
                              std::uint16_t y1) {
    if (m_pkFullMap) {
        m_pkFullMap->SetMapBounds(x0, y0, x1, y1);
    }
    m_kView.m_iBx0 = x0;
    m_kView.m_iBy0 = y0;
    m_kView.m_iBx1 = x1;
    m_kView.m_iBy1 = y1;
}

// The flag is stored first because UpdateZoomButtons reads it. When zoom is allowed again, the
// button that fits the present zoom comes back and the locked picture goes.
void MiniMapWin::SetZoomAllowed(bool bAllowed) {
    m_bZoomAllowed = bAllowed;
    if (bAllowed) {
        UpdateZoomButtons();
        ShowWin(m_pkZoomLocked, false);
        return;
    }
    // Leaves the zoomed-out state before locking, so a map without zoom is shown zoomed in.
    // UpdateZoomButtons does nothing while zoom is not allowed, so both buttons are hidden by
    // hand.
    ZoomIn();
    ShowWin(m_pkZoomIn, false);
    ShowWin(m_pkZoomOut, false);
    ShowWin(m_pkZoomLocked, true);
}

void MiniMapWin::SetMapTexture(NiTexture* pkTexture) {
    if (m_pkPicture) {
        m_pkPicture->SetTexture(pkTexture);
    }
    // The height in map units is the picture's pixel height times the scale: 512 pixels at scale 2
    // make 1024. A null texture, or one that is no source texture, leaves 512. Because m_fK goes
    // into it, the scale has to be set before the texture.
    m_kView.m_fTh = 512.0f;
    if (auto* pkSource = NiDynamicCast<NiSourceTexture>(pkTexture)) {
        m_kView.m_fTh = static_cast<float>(pkSource->GetHeight()) * m_kView.m_fK;
    }
    UpdateMapView();
    if (m_pkFullMap) {
        m_pkFullMap->LoadMapPicture(false);
    }
}

// Order matters here. Scale and bounds come first, since SetMapTexture works out the picture
// height and the view from them. The title is set before ClearEventMode, which hides the hero flag
// and sets the title again when the map has an info row.
void MiniMapWin::EnterMap() {
    FieldScene& kScene = FieldScene::Instance();
    const std::string kMap(kScene.GetMapName());
    if (const mapwin::ViewRow kView = mapwin::FindViewRow(kMap)) {
        SetMapScale(kView.GetScale());
        SetMapBounds(kView.GetBound(0), kView.GetBound(1), kView.GetBound(2), kView.GetBound(3));
    }
    // The view record holds no zoom switch of its own: every map may zoom.
    SetZoomAllowed(true);
    SetMapTexture(kScene.GetMinimapTexture());
    SetTitle(mapwin::DisplayName(kMap).c_str());
    ClearEventMode();
}

void MiniMapWin::SetTitle(const char* pcTitle) {
    // Writes only the buffer; Update hands it to the title window each frame. The precision limits
    // how many bytes are read, so a longer name is cut, and a null title becomes an empty one.
    std::snprintf(m_acTitle, sizeof(m_acTitle), "%.*s", static_cast<int>(kTitleNameLength),
                  pcTitle ? pcTitle : "");
}

// ---- zoom and view ------------------------------------------------------------------------

void MiniMapWin::ZoomIn() {
    // Does not ask m_bZoomAllowed, because SetZoomAllowed(false) calls it after clearing that flag
    // and still needs the view to zoom in.
    if (m_kView.m_bZoomedIn) {
        return;
    }
    m_kView.m_bZoomedIn = true;
    UpdateMapView();
    UpdateZoomButtons();
}

// Works only from the zoomed-in state and while zoom is allowed. The state changes before both
// updates, since the view and the buttons read it.
void MiniMapWin::ZoomOut() {
    if (!m_kView.m_bZoomedIn || !m_bZoomAllowed) {
        return;
    }
    m_kView.m_bZoomedIn = false;
    UpdateMapView();
    UpdateZoomButtons();
}

// Shows one of the two buttons at a time: zoom-out while zoomed in, zoom-in while zoomed out. With
// zoom locked it returns early, so the buttons SetZoomAllowed hid stay hidden.
void MiniMapWin::UpdateZoomButtons() {
    if (!m_bZoomAllowed) {
        return;
    }
    const bool bIn = m_kView.m_bZoomedIn;
    if (m_pkZoomOut) {
        m_pkZoomOut->Enable(bIn);
        m_pkZoomOut->Show(bIn);
    }
    if (m_pkZoomIn) {
        m_pkZoomIn->Enable(!bIn);
        m_pkZoomIn->Show(!bIn);
    }
}

void MiniMapWin::UpdateMapView() {
    if (!m_pkPicture) {
        return;
    }
    const MiniMapTexRect kRect = m_kView.ViewRect();
    m_pkPicture->SetTexMatrix(kRect.m_fLeft, kRect.m_fTop, kRect.m_fWidth, kRect.m_fHeight);
    // The base class is named on purpose. A plain Update call would reach MiniMapWin::Update,
    // which calls UpdateMapView again while there is a main character, and the two would never
    // end.
    RkWin::Update(0.0f);
}

bool MiniMapWin::WorldToMap(float x, float y, float& fOutX, float& fOutY) const {
    // The view wants the player's x of this moment, not the one its centre was taken from. Without
    // a main character or its position, the x kept by the last Update stands in.
    const NiPoint3* pkPosition = g_pkMainChar ? g_pkMainChar->GetNodePosition() : nullptr;
    const float fPlayerX = pkPosition ? pkPosition->x : m_fPx;
    return m_kView.WorldToMap(x, y, fPlayerX, fOutX, fOutY);
}

// Decides visibility as well as position: a point outside the round area hides the mark, one
// inside shows it again. A Show call made elsewhere on a mark is therefore overruled the next time
// it is placed.
void MiniMapWin::PlaceMark(MiniMapMarkWin* pkMark, float x, float y) const {
    float fX = 0.0f, fY = 0.0f;
    if (WorldToMap(x, y, fX, fY)) {
        pkMark->Show(true);
        pkMark->MoveTo(fX, fY);
    } else {
        pkMark->Show(false);
    }
}

// ---- per frame ----------------------------------------------------------------------------

void MiniMapWin::UpdatePartyMarks(bool bRaid) {
    CharacterManager* pkManager = CharacterManager::GetInstance();
    // Picks the place of one member. No record, or one without valid info, hides the mark. A
    // visible actor gives its live position; otherwise the position in the member's record is
    // used, so members out of sight still show.
    auto place = [&](PartyMarkWin* pkMark, const Party::Member* pkMember) {
        if (!pkMember || pkMember->m_ucInfoValid == 0) {
            pkMark->Show(false);
            return;
        }
        const std::string kName(CharNameText(pkMember->m_kName));
        Char* pkActor = pkManager ? pkManager->FindByName(kName.c_str()) : nullptr;
        const NiPoint3* pkAt = pkActor && pkActor->IsVisible() ? pkActor->GetNodePosition() : nullptr;
        PlaceMark(pkMark, pkAt ? pkAt->x : pkMember->m_fX, pkAt ? pkAt->y : pkMember->m_fY);
    };
    // Only one collection is placed in a frame: the expedition's marks while it is active, the
    // party's otherwise.
    if (bRaid) {
        RaidInfo* pkRaid = RaidInfo::GetInstance();
        for (RaidMarkWin* pkMark : m_kRaidMarks) {
            place(pkMark, pkRaid ? pkRaid->FindMember(pkMark->GetMember()) : nullptr);
        }
        return;
    }
    Party* pkParty = Party::GetInstance();
    for (PartyMarkWin* pkMark : m_kPartyMarks) {
        place(pkMark, pkParty ? pkParty->FindMember(pkMark->GetMember()) : nullptr);
    }
}

// Party and NPC marks are placed before the centre moves to the player, so they use the centre of
// the last Update. Scan points, timed marks and team marks follow after the move and use the new
// one.
void MiniMapWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (m_pkTitle) {
        m_pkTitle->SetText(m_acTitle);
    }
    const RaidInfo* pkRaid = RaidInfo::GetInstance();
    UpdatePartyMarks(pkRaid && pkRaid->IsActive());
    for (NpcMarkWin* pkMark : m_kNpcMarks) {
        // A mark whose actor is not found is not touched and keeps its last place and visibility
        // until the actor is back or the mark is removed.
        if (Char* pkActor = FindMarkedActor(pkMark->GetHandle())) {
            const NiPoint3* pkAt = pkActor->GetNodePosition();
            PlaceMark(pkMark, pkAt->x, pkAt->y);
        }
    }
    if (g_pkMainChar) {
        const NiPoint3* pkAt = g_pkMainChar->GetNodePosition();
        m_fPx = pkAt->x;
        m_fPy = pkAt->y;
        m_kView.CentreOn(m_fPx, m_fPy);
        if (m_pkMainCharMark) {
            m_pkMainCharMark->MoveTo(m_kView.m_fW / 2.0f + m_kView.m_fL,
                                     m_kView.m_fH / 2.0f + m_kView.m_fT);
            NiPoint3 kHeading;
            // While riding, the arrow takes the heading of the vehicle instead of that of the
            // character.
            const Char* pkMover = g_pkMainChar->GetVehicle() ? g_pkMainChar->GetVehicle()
                                                             : static_cast<Char*>(g_pkMainChar);
            pkMover->GetHeadingPoint(kHeading);
            m_pkMainCharMark->TurnToHeading(kHeading);
        }
        UpdateMapView();
    }
    for (GTIScanMarkWin* pkMark : m_kScanMarks) {
        PlaceMark(pkMark, static_cast<float>(pkMark->GetPointX()),
                  static_cast<float>(pkMark->GetPointY()));
    }
    if (m_bKQDirty) {
        // Worked out again only after an alarm or the suppression has changed. The picture shows
        // when it is not suppressed and at least one alarm has a non-zero m_ucLevelFits.
        const bool bAny = std::any_of(m_kKQAlarms.begin(), m_kKQAlarms.end(),
                                      [](const KQAlarm& a) { return a.m_ucLevelFits != 0; });
        ShowWin(m_pkNewKQuest, !m_bKQSuppressed && bAny);
        m_bKQDirty = false;
    }
    const double dNow = mapwin::NowSeconds();
    // Expired keys are gathered first and removed after the loop. RemoveMapMark erases from
    // m_kMapMarks, and erasing the entry the loop stands on would break the walk.
    std::vector<std::uint32_t> kExpired;
    for (const auto& [uiKey, pkMark] : m_kMapMarks) {
        if (pkMark->IsExpired(dNow)) {
            kExpired.push_back(uiKey);
        } else {
            PlaceMark(pkMark, pkMark->GetPointX(), pkMark->GetPointY());
        }
    }
    for (std::uint32_t uiKey : kExpired) {
        RemoveMapMark(uiKey);
    }
    for (const auto& [usHandle, pkMark] : m_kKQTeamMarks) {
        // Placed like the NPC marks, except that the handle comes from the map's key instead of
        // the mark.
        if (Char* pkActor = FindMarkedActor(usHandle)) {
            const NiPoint3* pkAt = pkActor->GetNodePosition();
            PlaceMark(pkMark, pkAt->x, pkAt->y);
        }
    }
    if (m_upScanEffect) {
        m_upScanEffect->Update(fTime);
    }
}

// Only the zoom and full-map buttons are handled here. The schedule, party matching, expedition,
// product and guild-quit commands go on to the frame's handler.
void MiniMapWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_ZOOM_IN:
        ZoomIn();
        return;
    case CMD_ZOOM_OUT:
        ZoomOut();
        return;
    case CMD_FULL_MAP:
        OpenFullMap();
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}

// ---- marks --------------------------------------------------------------------------------

void MiniMapWin::DestroyMark(MiniMapMarkWin* pkMark) {
    // Destroys the window but leaves the collections alone. The caller must drop the pointer from
    // its own, or the next Update would use a mark that is gone.
    DestroyMapMark(pkMark);
}

NpcMarkWin* MiniMapWin::FindNpcMark(std::uint16_t usHandle) const {
    for (NpcMarkWin* pkMark : m_kNpcMarks) {
        if (pkMark->GetHandle() == usHandle) {
            return pkMark;
        }
    }
    return nullptr;
}

MapMarkWin* MiniMapWin::FindMapMark(std::uint32_t uiKey) const {
    const auto it = m_kMapMarks.find(uiKey);
    return it != m_kMapMarks.end() ? it->second : nullptr;
}

// The record's first two bytes are the actor handle, the only part read here. The actor must
// already be known to the character manager, be an NPC and have no mark yet, so a repeated record
// adds nothing to this map.
void MiniMapWin::AddNpcMark(const std::uint8_t* pucRecord) {
    if (!pucRecord) {
        return;
    }
    if (m_pkFullMap) {
        m_pkFullMap->AddNpcMark(pucRecord);
    }
    if (!m_pkMarkContainer) {
        return;
    }
    const std::uint16_t usHandle = MarkU16(pucRecord);
    Char* pkActor = FindMarkedActor(usHandle);
    if (!pkActor || FindNpcMark(usHandle) || !pkActor->IsNpc()) {
        return;
    }
    const MobViewInfo* pkView = pkActor->GetMobViewInfo();
    // NPCs of the hidden kind get no mark here. One without view info passes and takes the plain
    // NPC picture.
    if (pkView && pkView->GetViewKind() == kNpcKindHidden) {
        return;
    }
    const bool bLink = pkView && pkView->GetViewKind() == kNpcKindLinkGate;
    NpcMarkWin* pkMark = NpcMarkWin::New(0.0f, 0.0f, MarkSprite(bLink ? "LinkImg" : "NPCImg"),
                                         m_pkMarkContainer);
    if (!pkMark) {
        return;
    }
    if (RkWin* pkSprite = static_cast<RkWin*>(pkMark->GetSprite())) {
        pkSprite->SetTooltipText(pkActor->GetName());
    }
    // The heading is read once: Update moves NPC marks but does not turn them. The mark starts at
    // (0, 0) and gets its real place from the next Update.
    NiPoint3 kHeading;
    pkActor->GetHeadingPoint(kHeading);
    pkMark->TurnToHeading(kHeading);
    pkMark->SetHandle(usHandle);
    if (m_pkPicture) {
        // The clip rectangle is the picture's own, as left, top, right and bottom. Without a
        // picture none is set, and IsInsideClip then accepts every rectangle.
        const std::int32_t l = m_pkPicture->GetX();
        const std::int32_t t = m_pkPicture->GetY();
        pkMark->SetClipRect(l, t, l + m_pkPicture->GetWidth(), t + m_pkPicture->GetHeight());
    }
    m_kNpcMarks.push_back(pkMark);
}

void MiniMapWin::AddNpcMarks(const std::uint8_t* pucBody, std::size_t size) {
    if (!pucBody || size < 1) {
        return;
    }
    const std::size_t count = pucBody[0];
    // The body is a count byte followed by that many records. If they would run past size, the
    // whole body is refused before the full map or a mark sees it. With 3 records it must hold 1 +
    // 3 * kActorRecordSize bytes; a longer body passes and its rest is not read.
    if (1 + count * kActorRecordSize > size) {
        return;
    }
    if (m_pkFullMap) {
        m_pkFullMap->AddNpcMarks(pucBody, size);
    }
    for (std::size_t i = 0; i < count; ++i) {
        AddNpcMark(pucBody + 1 + i * kActorRecordSize);
    }
}

void MiniMapWin::RemoveNpcMark(std::uint16_t usHandle) {
    if (m_pkFullMap) {
        m_pkFullMap->RemoveNpcMark(usHandle);
    }
    if (!FindMarkedActor(usHandle)) {
        return;
    }
    const auto it = std::find_if(m_kNpcMarks.begin(), m_kNpcMarks.end(),
                                 [&](NpcMarkWin* p) { return p->GetHandle() == usHandle; });
    if (it != m_kNpcMarks.end()) {
        // The window is destroyed while the iterator still points to its entry, and only then is
        // the entry erased. The other remove methods keep the same order.
        DestroyMark(*it);
        m_kNpcMarks.erase(it);
    }
}

void MiniMapWin::RemoveAllNpcMarks() {
    if (m_pkFullMap) {
        m_pkFullMap->ClearNpcMarks();
    }
    // All windows are destroyed first and the list is cleared in one go, so nothing is erased
    // during the walk.
    for (NpcMarkWin* pkMark : m_kNpcMarks) {
        DestroyMark(pkMark);
    }
    m_kNpcMarks.clear();
}

void MiniMapWin::AddPartyMark(const CharName& kName) {
    if (m_pkFullMap) {
        m_pkFullMap->AddPartyMark(kName);
    }
    if (!m_pkMarkContainer) {
        return;
    }
    // The mark carries only the member's name. UpdatePartyMarks looks the member up by it each
    // time, so no pointer to a member's record is kept.
    if (PartyMarkWin* pkMark = PartyMarkWin::New(0.0f, 0.0f, MarkSprite("ParImg"), m_pkMarkContainer)) {
        pkMark->SetMember(kName);
        m_kPartyMarks.push_back(pkMark);
    }
}

void MiniMapWin::RemovePartyMark(const CharName& kName) {
    if (m_pkFullMap) {
        m_pkFullMap->RemovePartyMark(kName);
    }
    const auto it = std::find_if(m_kPartyMarks.begin(), m_kPartyMarks.end(),
                                 [&](PartyMarkWin* p) { return p->GetMember() == kName; });
    if (it != m_kPartyMarks.end()) {
        DestroyMark(*it);
        m_kPartyMarks.erase(it);
    }
}

void MiniMapWin::RemoveAllPartyMarks() {
    if (m_pkFullMap) {
        m_pkFullMap->ClearPartyMarks();
    }
    for (PartyMarkWin* pkMark : m_kPartyMarks) {
        DestroyMark(pkMark);
    }
    m_kPartyMarks.clear();
}

void MiniMapWin::AddRaidMark(const CharName& kName) {
    if (!m_pkMarkContainer) {
        return;
    }
    // The player's own name is turned away before the full map is told, so neither map marks the
    // player as a member of the expedition.
    if (MakeCharName(AccountCharData::Instance().GetCharName()) == kName) {
        return;
    }
    if (m_pkFullMap) {
        m_pkFullMap->AddRaidMark(kName);
    }
    // A name already marked here gets no second mark. The full map has been called by then, so
    // this test covers only the minimap's list.
    if (std::any_of(m_kRaidMarks.begin(), m_kRaidMarks.end(),
                    [&](RaidMarkWin* p) { return p->GetMember() == kName; })) {
        return;
    }
    // Expedition members use the same ParImg picture as party members; what differs is the list
    // they are kept in.
    if (RaidMarkWin* pkMark = RaidMarkWin::New(0.0f, 0.0f, MarkSprite("ParImg"), m_pkMarkContainer)) {
        pkMark->SetMember(kName);
        m_kRaidMarks.push_back(pkMark);
    }
}

void MiniMapWin::RemoveRaidMark(const CharName& kName) {
    if (m_pkFullMap) {
        m_pkFullMap->RemoveRaidMark(kName);
    }
    const auto it = std::find_if(m_kRaidMarks.begin(), m_kRaidMarks.end(),
                                 [&](RaidMarkWin* p) { return p->GetMember() == kName; });
    if (it != m_kRaidMarks.end()) {
        DestroyMark(*it);
        m_kRaidMarks.erase(it);
    }
}

void MiniMapWin::RemoveAllRaidMarks() {
    if (m_pkFullMap) {
        m_pkFullMap->ClearRaidMarks();
    }
    for (RaidMarkWin* pkMark : m_kRaidMarks) {
        DestroyMark(pkMark);
    }
    m_kRaidMarks.clear();
}

void MiniMapWin::AddGTIScanMark(std::uint32_t x, std::uint32_t y) {
    if (m_pkFullMap) {
        m_pkFullMap->AddGTIScanMark(x, y);
    }
    // The picture depends on the player's own guild, and a player in neither guild of the match
    // gets null and no mark.
    const char* pcSprite = ScanMarkSpriteName();
    if (!pcSprite || !m_pkMarkContainer) {
        return;
    }
    GTIScanMarkWin* pkMark = GTIScanMarkWin::New(0.0f, 0.0f, MarkSprite(pcSprite), m_pkMarkContainer);
    if (!pkMark) {
        return;
    }
    // World coordinates: Update turns them into a place on the map each frame, so the mark follows
    // the view as the player moves.
    pkMark->SetPoint(x, y);
    m_kScanMarks.push_back(pkMark);
}

void MiniMapWin::PlayGTIScanEffect() {
    if (!m_upScanEffect || !m_pkTitle) {
        return;
    }
    // The hold is set even when the effect is already playing, so a call after StopGTIScanEffect
    // takes hold of a running effect again instead of starting it anew.
    m_upScanEffect->m_bHold = true;
    if (!m_upScanEffect->IsPlaying()) {
        m_upScanEffect->Play(m_pkTitle);
    }
}

void MiniMapWin::StopGTIScanEffect() {
    if (m_upScanEffect && m_upScanEffect->IsPlaying()) {
        // Only releases the hold set by PlayGTIScanEffect. How the effect ends from there is left
        // to the effect, which Update drives.
        m_upScanEffect->m_bHold = false;
    }
}

bool MiniMapWin::IsGTIScanEffectPlaying() const {
    return m_upScanEffect && m_upScanEffect->IsPlaying();
}

void MiniMapWin::RemoveAllGTIScanMarks() {
    if (m_pkFullMap) {
        m_pkFullMap->ClearGTIScanMarks();
    }
    for (GTIScanMarkWin* pkMark : m_kScanMarks) {
        DestroyMark(pkMark);
    }
    m_kScanMarks.clear();
}

void MiniMapWin::AddMapMarks(const std::uint8_t* pucEntries, std::size_t count, std::size_t size) {
    if (!pucEntries) {
        return;
    }
    if (m_pkFullMap) {
        m_pkFullMap->AddMapMarks(pucEntries, count, size);
    }
    if (!m_pkMarkContainer) {
        return;
    }
    // The count is cut to the whole entries that fit into size, so a count too large for the data
    // cannot read past its end. With room for 4 entries and a count of 6, 4 are read.
    count = std::min(count, size / kMapMarkEntrySize);
    const double dNow = mapwin::NowSeconds();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = pucEntries + i * kMapMarkEntrySize;
        // Layout of an entry: key in bytes 0-1, x in 2-5, y in 6-9, kind in byte 10 and duration
        // in milliseconds in 11-14.
        const std::uint16_t usKey = MarkU16(p);
        const float x = static_cast<float>(MarkU32(p + 2));
        const float y = static_cast<float>(MarkU32(p + 6));
        const std::uint8_t ucKind = p[10];
        const std::uint32_t uiDuration = MarkU32(p + 11);
        const char* pcSprite = ucKind == kMapMarkLink  ? "LinkImg"
                               : ucKind == kMapMarkRed  ? "ForceRed"
                               : ucKind == kMapMarkBlue ? "ForceBlue"
                                                        : "NPCImg";
        // The new mark is made before the old one under its key is destroyed, so a failure here
        // leaves the old mark in place. The world point passed as position is replaced when the
        // next Update places the mark.
        MapMarkWin* pkMark = MapMarkWin::New(x, y, MarkSprite(pcSprite), m_pkMarkContainer);
        if (!pkMark) {
            continue;
        }
        pkMark->SetPoint(x, y);
        // Marks of one call share the same start time. A duration of 30000 expires 30 seconds
        // after it.
        pkMark->SetExpiry(dNow + uiDuration / 1000.0);
        // The full map replaced its own mark already: only this map's old one goes.
        if (MapMarkWin* pkOld = FindMapMark(usKey)) {
            DestroyMark(pkOld);
        }
        m_kMapMarks[usKey] = pkMark;
    }
}

// Also the way out for expired marks: Update calls it, and the full map is then told to drop the
// same key. A key without a mark here changes nothing on this map.
void MiniMapWin::RemoveMapMark(std::uint32_t uiKey) {
    if (m_pkFullMap) {
        m_pkFullMap->RemoveMapMark(uiKey);
    }
    const auto it = m_kMapMarks.find(uiKey);
    if (it != m_kMapMarks.end()) {
        DestroyMark(it->second);
        m_kMapMarks.erase(it);
    }
}

void MiniMapWin::RemoveAllMapMarks() {
    if (m_pkFullMap) {
        m_pkFullMap->ClearMapMarks();
    }
    for (const auto& [uiKey, pkMark] : m_kMapMarks) {
        DestroyMark(pkMark);
    }
    m_kMapMarks.clear();
}

void MiniMapWin::AddKQTeamMark(std::uint16_t usHandle) {
    if (usHandle == kNoHandle) {
        return;
    }
    if (m_pkFullMap) {
        m_pkFullMap->AddKQTeamMark(usHandle);
    }
    // The actor must be present, because its team chooses the picture: team 0 takes ForceRed, team
    // 1 ForceBlue, and a value above 1 gets no mark.
    Char* pkActor = m_pkMarkContainer ? FindMarkedActor(usHandle) : nullptr;
    if (!pkActor || pkActor->GetTeam() > 1) {
        return;
    }
    KQTeamMarkWin* pkMark = KQTeamMarkWin::New(
        0.0f, 0.0f, MarkSprite(pkActor->GetTeam() == 0 ? "ForceRed" : "ForceBlue"), m_pkMarkContainer);
    if (!pkMark) {
        return;
    }
    pkMark->SetHandle(usHandle);
    // The full map replaced its own mark already: only this map's old one goes.
    if (const auto it = m_kKQTeamMarks.find(usHandle); it != m_kKQTeamMarks.end()) {
        // Reached only once the new mark exists, so a failed creation keeps the old one. The
        // assignment below then overwrites the pointer to the destroyed window.
        DestroyMark(it->second);
    }
    m_kKQTeamMarks[usHandle] = pkMark;
}

void MiniMapWin::RemoveKQTeamMark(std::uint16_t usHandle) {
    if (m_pkFullMap) {
        m_pkFullMap->RemoveKQTeamMark(usHandle);
    }
    const auto it = m_kKQTeamMarks.find(usHandle);
    if (it != m_kKQTeamMarks.end()) {
        DestroyMark(it->second);
        m_kKQTeamMarks.erase(it);
    }
}

void MiniMapWin::RemoveAllKQTeamMarks() {
    if (m_pkFullMap) {
        m_pkFullMap->ClearKQTeamMarks();
    }
    for (const auto& [usHandle, pkMark] : m_kKQTeamMarks) {
        DestroyMark(pkMark);
    }
    m_kKQTeamMarks.clear();
}

void MiniMapWin::ForwardKQBossMark(const std::uint8_t* pucRecord) {
    // The minimap keeps no boss marks of its own; these go to the full map alone, and without one
    // the record is dropped.
    if (m_pkFullMap) {
        m_pkFullMap->AddKQBossMark(pucRecord);
    }
}

bool MiniMapWin::SetKQBossMarksHidden(bool bHidden) {
    // The answer is the full map's; without a full map it is false.
    return m_pkFullMap ? m_pkFullMap->SetKQBossMarksHidden(bHidden) : false;
}

// The four mark calls empty the full map's collections as well as this window's. The guild-quit
// panel and the hero flag are put away too.
void MiniMapWin::ClearForMapChange() {
    RemoveAllNpcMarks();
    RemoveAllPartyMarks();
    RemoveAllMapMarks();
    RemoveAllKQTeamMarks();
    ShowGuildQuitPanel(false);
    ClearEventMode();
}

// ---- kingdom-quest alarms -----------------------------------------------------------------

void MiniMapWin::ClearKQAlarms() {
    m_kKQAlarms.clear();
}

void MiniMapWin::AddKQAlarm(const KQAlarm& kAlarm) {
    // The picture is not touched here. The dirty flag makes the next Update decide, so several
    // changes in one frame cost a single pass over the alarms.
    m_kKQAlarms.push_back(kAlarm);
    m_bKQDirty = true;
}

void MiniMapWin::RemoveKQAlarm(std::uint32_t uiId) {
    // Removes all alarms with this id, not just the first. The dirty flag is set even if none
    // matched, which costs one extra check in Update.
    std::erase_if(m_kKQAlarms, [&](const KQAlarm& a) { return a.m_uiId == uiId; });
    m_bKQDirty = true;
}

bool MiniMapWin::IsKQAlarmAbsent(std::uint32_t uiId) const {
    // True for an empty list as well, since no alarm then has the id.
    return std::none_of(m_kKQAlarms.begin(), m_kKQAlarms.end(),
                        [&](const KQAlarm& a) { return a.m_uiId == uiId; });
}

void MiniMapWin::SetKQSuppressed(bool bSuppressed) {
    m_bKQSuppressed = bSuppressed;
    m_bKQDirty = true;
}

// ---- panels and event mode ----------------------------------------------------------------

void MiniMapWin::ShowGuildQuitPanel(bool bShow) {
    // The three pieces are switched together. Create hides the caption and the close button
    // separately from the panel, so showing the panel alone would not bring them back.
    ShowWin(m_pkGuildQuitPanel, bShow);
    ShowWin(m_pkGuildQuitText, bShow);
    ShowWin(m_pkGuildQuitClose, bShow);
}

void MiniMapWin::SetEventMode(std::uint32_t uiIndex) {
    // An index above 2, or a window without the flag picture, is ignored and leaves the stored
    // index as it was. Indexes 0 and 1 are stored without any change to flag or title.
    if (uiIndex > kHeroModeEvent || !m_pkHeroFlag) {
        return;
    }
    m_uiEventIndex = uiIndex;
    if (uiIndex == kHeroModeEvent) {
        m_pkHeroFlag->Show(true);
        m_pkHeroFlag->Enable(true);
        // The hero text is added to the end of the present title, so the map's name must already
        // be in the buffer. With 10 characters used, writing starts at offset 10, and snprintf
        // cuts what does not fit into the rest and terminates it.
        const std::size_t used = std::strlen(m_acTitle);
        std::snprintf(m_acTitle + used, sizeof(m_acTitle) - used, "%s",
                      TextData3::GetText(kHeroTitleText3));
    }
}

void MiniMapWin::ClearEventMode() {
    if (m_uiEventIndex > kHeroModeEvent || !m_pkHeroFlag) {
        return;
    }
    // The title names the field's map: the character's own record names the map it came in
    // on, which a link within the zone does not change (it would name the map left behind).
    if (const DataRow kRow = FindMapInfoRow(FieldScene::Instance().GetMapName())) {
        // Writing the plain name again is what takes the added hero text off. Without an info row
        // the title stays as it is.
        SetTitle(mapwin::DisplayNameOf(kRow).c_str());
    }
    m_pkHeroFlag->Show(false);
    m_pkHeroFlag->Enable(false);
}

void MiniMapWin::CloseWorldMap() {
    if (FullMapWin* pkFull = GetFullMapWin()) {
        pkFull->CloseWorldMapWin();
    }
}

void MiniMapWin::OnWorldLinkResult(std::uint16_t usCode, std::uint8_t ucDetail) {
    // Only the world map window uses the result. If there is none, the code and its detail are
    // dropped.
    if (WorldMapWin* pkWorld = GetWorldMapWin()) {
        pkWorld->OnLinkResult(usCode, ucDetail);
    }
}

/*
 * Builds the marks that lie on a map picture, with the window's origin on the marked point and the
 * picture centred over it. The New functions run Create or CreateEx inside NewRegisteredWindow.
 * From then on ProcessInput shows a highlight while the mouse is over a mark, and Update picks the
 * quest icon of an NPC mark. A released left button reaches OnMessage, which works out a target
 * and hands it to StartMarkNavigation. The quest kind, the inform line and the navigator come
 * through shared hooks and getters, and a part whose hook or navigator is absent is skipped.
 */
#include "windows/system/MiniMapMarkWin.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/AccountCharData.h"
#include "data/ActorTables.h"
#include "data/CheckedFormat.h"
#include "data/FormatTempString.h"
#include "data/TextData.h"
#include "data/WorldTables.h"
#include "engine/core/NiMatrix3.h"
#include "game/MapNavigator.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "windows/guild/GuildTask.h"
#include "ui/RkWinSpr.h"
#include "world/FieldScene.h"

#include <string>

#include <algorithm>
#include <cmath>

// Fails without sprite data, since the window takes its size from frame 0. The sprite is made last
// because it is a child of this window.
bool MiniMapMarkWin::Create(float x, float y, RkSprData* pkData, NiNode* pkParent) {
    if (!pkData) {
        return false;
    }
    const auto w = static_cast<std::int32_t>(pkData->GetFrameWidth(0));
    const auto h = static_cast<std::int32_t>(pkData->GetFrameHeight(0));
    // Made at the origin, then moved to the point as given: a server's map point can lie
    // far off any screen (its coordinates reach 2^32), beyond what a whole-pixel start holds.
    if (!RkWin::Create(0, 0,
                       static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), pkParent,
                       nullptr, 0)) {
        return false;
    }
    MoveTo(x, y);
    // The offset puts the picture's middle near the window's origin: a 16 x 16 frame starts at
    // (-9, -9). The window's own translation can therefore be the map point itself.
    m_pkSprite = RkWinSpr::New(-(w / 2) - 1, -(h / 2) - 1, pkData, this, nullptr, 0);
    return m_pkSprite != nullptr;
}

void MiniMapMarkWin::MoveTo(float x, float y) {
    NiPoint3 kPosition = GetTranslate();
    kPosition.x = x;
    kPosition.y = y;
    SetTranslate(kPosition);
}

// The origin is the picture's middle, so half the size is added before the usual 0-to-size test.
// With a width of 16, a point 8 left of the mark becomes 0 and hits, while one 8 to the right
// becomes 16 and misses. The two out parameters are left unwritten.
bool MiniMapMarkWin::HitTest(std::int32_t x, std::int32_t y, std::int32_t*, std::int32_t*) {
    std::int32_t cx = x + GetWidth() / 2;
    std::int32_t cy = y + GetHeight() / 2;
    ScreenToClient(cx, cy);
    return cx >= 0 && cx < GetWidth() && cy >= 0 && cy < GetHeight();
}

// Flips the heading's y and z before building the rotation. A heading with neither x nor y gives
// no direction, so the mark keeps the rotation it had.
void MiniMapMarkWin::TurnToHeading(const NiPoint3& kHeading) {
    const NiPoint3 kFacing(kHeading.x, -kHeading.y, -kHeading.z);
    if (kFacing.x == 0.0f && kFacing.y == 0.0f) {
        return; // no heading to face
    }
    SetRotate(MakeFacingRotation(kFacing));
}

// Accepts null. The mark leaves its parent's child list before the manager destroys it; without a
// window manager it is only detached.
void DestroyMapMark(MiniMapMarkWin* pkMark) {
    if (!pkMark) {
        return;
    }
    if (NiNode* pkParent = pkMark->GetParent()) {
        pkParent->DetachChild(pkMark);
    }
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Destroy(pkMark);
    }
}

template <class T> T* NewMapMark(float x, float y, RkSprData* pkData, NiNode* pkParent) {
    return NewRegisteredWindow<T>([&](T& kMark) { return kMark.Create(x, y, pkData, pkParent); });
}

MainCharMarkWin* MainCharMarkWin::New(float x, float y, RkSprData* pkData, NiNode* pkParent) {
    return NewMapMark<MainCharMarkWin>(x, y, pkData, pkParent);
}

// Picks the sprite by the side the player's guild has in the tournament match, and gives null when
// the guild is on neither side, so callers must check the result. Guild id 0 leaves early,
// otherwise a guildless player would match a side whose id is 0.
const char* ScanMarkSpriteName() {
    const GuildTask* pkGuild = GuildTask::GetInstance();
    if (!pkGuild || !g_pkMainChar || g_pkMainChar->GetGuildId() == 0) {
        return nullptr;
    }
    const std::uint32_t uiOwn = g_pkMainChar->GetGuildId();
    const GuildTask::TournamentMatch& kMatch = pkGuild->GetMatch();
    return uiOwn == kMatch.m_uiSecondGuild ? "ForceRed" : uiOwn == kMatch.m_uiFirstGuild ? "ForceBlue" : nullptr;
}

// One table for the whole program, created on the first call. It is returned by reference, so a
// hook set through it is what NpcMarkWin::Update finds next time; an unset hook must be tested
// before the call.
MapMarkHooks& GetMapMarkHooks() {
    static MapMarkHooks s_kHooks;
    return s_kHooks;
}

// Does nothing at all without a navigator and a main character, so an earlier inform line then
// stays. A null target map means the map the player is on, and a null name starts the navigation
// without a new line.
void StartMarkNavigation(const NiPoint3& kTarget, const char* pcTargetMap, std::uint16_t usTargetId,
                         const char* pcName) {
    const MapNavigatorPtr spNavigator = GetMapNavigator();
    if (!spNavigator || !g_pkMainChar) {
        return;
    }
    const MapNavigator::Hooks& kHooks = MapNavigator::GetHooks();
    // The old line goes first, and even when no new one follows, so it cannot keep naming the
    // previous target.
    if (kHooks.m_kClearInform) {
        kHooks.m_kClearInform();
    }
    if (pcName && kHooks.m_kShowInform) {
        // About eleven and a half days, so in practice the line stays until the clear hook removes
        // it.
        constexpr float kLineSeconds = 1000000.0f;
        const char* pcLine = FormatTempStringChecked(TextData2::GetText(kMarkNavigationText2), {FormatArg(pcName)});
        kHooks.m_kShowInform(pcLine ? pcLine : "", 255, 255, 0, 255, kLineSeconds);
    }
    NiPoint3 kStart;
    g_pkMainChar->GetPosition(kStart);
    // A local copy, because its c_str() must stay valid through the call below, where it can serve
    // as both the start and the target map.
    const std::string kMap(FieldScene::Instance().GetMapName());
    spNavigator->StartNavigation(kStart, kTarget, kMap.c_str(), pcTargetMap ? pcTargetMap : kMap.c_str(),
                                 usTargetId);
}

NpcMarkWin* NpcMarkWin::New(float x, float y, RkSprData* pkData, NiNode* pkParent) {
    return NewMapMark<NpcMarkWin>(x, y, pkData, pkParent);
}

NpcMarkWin* NpcMarkWin::New(float x, float y, RkSprData* pkData, RkSprData* const* ppIcons,
                            NiNode* pkParent, RkSprData* pkHighlight) {
    return NewRegisteredWindow<NpcMarkWin>(
        [&](NpcMarkWin& kMark) { return kMark.CreateEx(x, y, pkData, ppIcons, pkParent, pkHighlight); });
}

// Adds the quest icons and the highlight to the plain mark. ppIcons may be null, but otherwise
// must hold kIconCount entries, in the order of the numbers QuestIcon returns; single entries may
// be null.
bool NpcMarkWin::CreateEx(float x, float y, RkSprData* pkData, RkSprData* const* ppIcons,
                          NiNode* pkParent, RkSprData* pkHighlight) {
    if (!Create(x, y, pkData, pkParent)) {
        return false;
    }
    const auto h = static_cast<std::int32_t>(pkData->GetFrameHeight(0));
    for (int i = 0; ppIcons && i < kIconCount; ++i) {
        RkSprData* pkIcon = ppIcons[i];
        if (!pkIcon) {
            continue;
        }
        const auto iw = static_cast<std::int32_t>(pkIcon->GetFrameWidth(0));
        const auto ih = static_cast<std::int32_t>(pkIcon->GetFrameHeight(0));
        // Centres the icon sideways and lifts its middle two thirds of the mark's height above the
        // origin. For a mark 24 high and a 16 x 16 icon this gives x = -9 and y = -16 - 8 - 1 =
        // -25.
        RkWinSpr* pkSprite = RkWinSpr::New(-(iw / 2) - 1, -(2 * h) / 3 - ih / 2 - 1, pkIcon, this, nullptr, 0);
        if (pkSprite) {
            // Starts hidden; Update alone decides which icon shows.
            pkSprite->Show(false);
            pkSprite->Enable(false);
        }
        m_apIcons[static_cast<std::size_t>(i)] = pkSprite;
    }
    const MapNavigatorPtr spNavigator = GetMapNavigator();
    // Permission is asked once, at creation. A mark made while navigation is not allowed has no
    // highlight for its whole life, which is why later code tests the pointer.
    if (pkHighlight && spNavigator && spNavigator->IsAllowed()) {
        const auto hw = static_cast<std::int32_t>(pkHighlight->GetFrameWidth(0));
        const auto hh = static_cast<std::int32_t>(pkHighlight->GetFrameHeight(0));
        m_pkHighlight = RkWinSpr::New(-(hw / 2) - 1, -(hh / 2) - 1, pkHighlight, this, nullptr, 0);
        if (m_pkHighlight) {
            m_pkHighlight->Enable(false);
            m_pkHighlight->Show(false);
        }
    }
    return true;
}

// Turns a quest kind into an index into m_apIcons, with kinds 4, 5 and 20 sharing icon 1. Any
// other kind gives -1, which must be checked before indexing.
int NpcMarkWin::QuestIcon(std::int32_t iKind) {
    switch (iKind) {
    case 6:
        return 0;
    case 4:
    case 5:
    case 20:
        return 1;
    case 8:
        return 2;
    case 9:
        return 3;
    default:
        return -1;
    }
}

// Converts the mark's origin, its middle, to screen coordinates and compares it with the last
// known mouse position. The distance is mark minus mouse, so for a width of 16 the mouse counts
// from 7 left to 8 right of the middle.
bool MiniMapMarkWin::IsMouseOver() const {
    std::int32_t x = 0, y = 0;
    ClientToScreen(x, y);
    const std::int32_t dx = x - ms_iMouseX;
    const std::int32_t dy = y - ms_iMouseY;
    const auto hw = static_cast<std::int32_t>(static_cast<std::uint32_t>(GetWidth()) / 2);
    const auto hh = static_cast<std::int32_t>(static_cast<std::uint32_t>(GetHeight()) / 2);
    return dx >= -hw && dx < hw && dy >= -hh && dy < hh;
}

void NpcMarkWin::ProcessInput(bool& bTook) {
    MiniMapMarkWin::ProcessInput(bTook);
    if (m_pkHighlight) {
        m_pkHighlight->Show(IsMouseOver());
    }
}

void NpcMarkWin::Update(float fTime) {
    MiniMapMarkWin::Update(fTime);
    if (!m_apIcons[0] && !m_apIcons[1] && !m_apIcons[2] && !m_apIcons[3]) {
        return;
    }
    // All icons are hidden first, so each early return below leaves none showing and a changed
    // quest kind cannot leave two.
    for (RkWinSpr* pkIcon : m_apIcons) {
        if (pkIcon) {
            pkIcon->Show(false);
        }
    }
    CharacterManager* pkManager = CharacterManager::GetInstance();
    // The mark keeps a handle, not a pointer, and looks the actor up on every update, because the
    // actor may have gone in the meantime.
    const Char* pkActor = pkManager ? pkManager->FindByHandle(m_usHandle) : nullptr;
    const MobInfo* pkInfo = pkActor ? pkActor->GetMobInfo() : nullptr;
    const MapMarkHooks& kHooks = GetMapMarkHooks();
    if (!pkInfo || !kHooks.m_kNpcQuestKind) {
        return;
    }
    const int iIcon = QuestIcon(kHooks.m_kNpcQuestKind(pkInfo->GetId(), AccountCharData::Instance().GetLevel()));
    RkWinSpr* pkIcon = iIcon >= 0 ? m_apIcons[static_cast<std::size_t>(iIcon)] : nullptr;
    if (!pkIcon) {
        return;
    }
    // Shown only while it lies wholly inside the map's picture.
    const std::int32_t l = pkIcon->GetX() + static_cast<std::int32_t>(GetMarkX());
    // An icon's position is relative to the mark, so the mark's own position is added to compare
    // it with the clip rectangle.
    const std::int32_t t = pkIcon->GetY() + static_cast<std::int32_t>(GetMarkY());
    pkIcon->Show(IsInsideClip(l, t, l + pkIcon->GetWidth(), t + pkIcon->GetHeight()));
}

// Starts navigation to where the NPC stands at the time of the click. The null map stands for the
// current one, and an actor without mob info is sent with kNoDestination as its id.
void NpcMarkWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    MiniMapMarkWin::OnMessage(uiId, pvData, pkFrom);
    if (uiId != MSG_LBUTTON_RELEASED || !IsMouseOver()) {
        return;
    }
    CharacterManager* pkManager = CharacterManager::GetInstance();
    Char* pkActor = pkManager ? pkManager->FindByHandle(m_usHandle) : nullptr;
    const MobInfo* pkInfo = pkActor ? pkActor->GetMobInfo() : nullptr;
    if (!pkActor) {
        return;
    }
    NiPoint3 kAt;
    pkActor->GetPosition(kAt);
    StartMarkNavigation(kAt, nullptr, pkInfo ? pkInfo->GetId() : MapNavigator::kNoDestination,
                        pkActor->GetName());
}

// Without a clip rectangle everything counts as inside. With one, touching the border already
// fails: for a clip from 0 to 200, a left edge of 0 or a right edge of 200 is outside, 1 and 199
// are inside.
bool NpcMarkWin::IsInsideClip(std::int32_t l, std::int32_t t, std::int32_t r,
                              std::int32_t b) const {
    if (!m_bClipSet) {
        return true;
    }
    return l > m_aiClip[0] && t > m_aiClip[1] && r < m_aiClip[2] && b < m_aiClip[3];
}

bool NpcMarkWin::HitTest(std::int32_t x, std::int32_t y, std::int32_t*, std::int32_t*) {
    std::int32_t cx = x + GetWidth();
    std::int32_t cy = y + GetHeight();
    ScreenToClient(cx, cy);
    return cx >= 0 && cx < GetWidth() && cy >= 0 && cy < GetHeight();
}

PartyMarkWin* PartyMarkWin::New(float x, float y, RkSprData* pkData, NiNode* pkParent) {
    return NewMapMark<PartyMarkWin>(x, y, pkData, pkParent);
}

RaidMarkWin* RaidMarkWin::New(float x, float y, RkSprData* pkData, NiNode* pkParent) {
    return NewMapMark<RaidMarkWin>(x, y, pkData, pkParent);
}

GTIScanMarkWin* GTIScanMarkWin::New(float x, float y, RkSprData* pkData, NiNode* pkParent) {
    return NewMapMark<GTIScanMarkWin>(x, y, pkData, pkParent);
}

KQTeamMarkWin* KQTeamMarkWin::New(float x, float y, RkSprData* pkData, NiNode* pkParent) {
    return NewMapMark<KQTeamMarkWin>(x, y, pkData, pkParent);
}

MapMarkWin* MapMarkWin::New(float x, float y, RkSprData* pkData, NiNode* pkParent) {
    return NewMapMark<MapMarkWin>(x, y, pkData, pkParent);
}

// ---- the full map's quest marks ---------------------------------------------------------------

QuestHelperMarkWin* QuestHelperMarkWin::New(float x, float y, RkSprData* pkData, NiNode* pkParent,
                                            RkSprData* pkHighlight) {
    return NewRegisteredWindow<QuestHelperMarkWin>(
        [&](QuestHelperMarkWin& kMark) { return kMark.CreateEx(x, y, pkData, pkParent, pkHighlight); });
}

bool QuestHelperMarkWin::CreateEx(float x, float y, RkSprData* pkData, NiNode* pkParent, RkSprData* pkHighlight) {
    if (!Create(x, y, pkData, pkParent)) {
        return false;
    }
    const MapNavigatorPtr spNavigator = GetMapNavigator();
    if (pkHighlight && pkParent && spNavigator && spNavigator->IsAllowed()) {
        // The ring is a child of the map, not of this mark, so it neither moves, hides nor goes
        // away with the mark; the methods below do that by hand. The start at (0, 0) does not
        // matter, as ProcessInput places it before showing it.
        m_pkHighlight = RkWinSpr::New(0, 0, pkHighlight, pkParent, nullptr, 0);
        if (m_pkHighlight) {
            m_pkHighlight->Show(false);
            m_pkHighlight->Enable(false);
        }
    }
    return true;
}

void QuestHelperMarkWin::ProcessInput(bool& bTook) {
    MiniMapMarkWin::ProcessInput(bTook);
    if (!m_pkHighlight) {
        return;
    }
    // IsShown is needed because a hidden mark would not hide a ring that hangs on the map.
    const bool bOver = IsShown() && IsMouseOver();
    if (bOver) {
        // Sets the ring's corner 5 pixels outside the mark's: a mark at x = 100 with width 16 puts
        // it at 100 - 8 - 5 = 87.
        m_pkHighlight->SetPos(static_cast<std::int32_t>(GetMarkX()) - GetWidth() / 2 - 5,
                              static_cast<std::int32_t>(GetMarkY()) - GetHeight() / 2 - 5);
    }
    m_pkHighlight->Show(bOver);
}

void QuestHelperMarkWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    MiniMapMarkWin::OnMessage(uiId, pvData, pkFrom);
    if (uiId != MSG_LBUTTON_RELEASED) {
        return;
    }
    const std::uint32_t uiRow = FindMobCoordinateIndex(m_usMob);
    // An index at or past the row count means the mob has no place, and the empty row then ends
    // the method at the check below.
    const DataRow kPlace = uiRow < GetMobCoordinateCount() ? GetMobCoordinateRow(uiRow) : DataRow();
    constexpr std::size_t kPlaceMapAt = 4, kPlaceMapBytes = 12, kPlaceXAt = 16, kPlaceYAt = 20;
    // The y coordinate is the last field read, so a row long enough for it also covers the map
    // name and x.
    if (!kPlace || !kPlace.Has(kPlaceYAt, 4)) {
        return;
    }
    const NiPoint3 kTarget(static_cast<float>(kPlace.U32(kPlaceXAt)), static_cast<float>(kPlace.U32(kPlaceYAt)), 0.0f);
    const std::string kMap(kPlace.Text(kPlaceMapAt, kPlaceMapBytes));
    const MobInfo kMob = GetMobInfo(m_usMob);
    const std::string kName = kMob ? std::string(kMob.GetDisplayName()) : std::string();
    // A mob without info still starts navigation, only without an inform line.
    StartMarkNavigation(kTarget, kMap.c_str(), m_usMob, kMob ? kName.c_str() : nullptr);
}

// Clears the member before anything else, so a second call does nothing. The map may have
// destroyed the ring already, so the manager is asked about the pointer before it is dereferenced.
void QuestHelperMarkWin::DropHighlight() {
    RkWinSpr* pkHighlight = m_pkHighlight;
    m_pkHighlight = nullptr;
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (!pkHighlight || !pkManager || !pkManager->IsRegistered(pkHighlight)) {
        return; // already gone with the map it lay on
    }
    if (NiNode* pkParent = pkHighlight->GetParent()) {
        pkParent->DetachChild(pkHighlight);
    }
    pkManager->Destroy(pkHighlight);
}

void QuestHelperMarkWin::OnClose() {
    MiniMapMarkWin::OnClose();
    // Only hidden: the map closing around it walks its children, which must not change
    // under that walk; the ring goes with the mark.
    if (m_pkHighlight) {
        m_pkHighlight->Show(false);
    }
}

void QuestHelperMarkWin::OnDestroy() {
    DropHighlight();
    MiniMapMarkWin::OnDestroy();
}

MobAreaMarkWin* MobAreaMarkWin::New(float x, float y, RkSprData* pkData, NiNode* pkParent) {
    return NewMapMark<MobAreaMarkWin>(x, y, pkData, pkParent);
}

// Negative sizes become 0 first, since -1 cast to unsigned would be 4294967295. The sprite is
// stretched to the area and moved from its centred offset to (0, 0), so the area's picture starts
// at the mark's point instead of surrounding it.
void MobAreaMarkWin::SetAreaSize(std::int32_t w, std::int32_t h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    SetWidth(static_cast<std::uint32_t>(w));
    SetHeight(static_cast<std::uint32_t>(h));
    if (m_pkSprite) {
        m_pkSprite->SetSprWidth(static_cast<std::uint32_t>(w));
        m_pkSprite->SetSprHeight(static_cast<std::uint32_t>(h));
        m_pkSprite->SetPos(0, 0);
    }
}

// The full map's marks: NPCs by their kind's picture, kingdom-quest bosses, party and
// expedition members, timed map marks, kingdom-quest teams and tournament scan points,
// placed by the full map's own transform. The minimap passes every change here before
// making its own; the marks follow their actors every frame while the full map shows the
// current field, and hide (but for the scan points) while it shows another map.

#include "windows/system/FullMapWin.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/ActorTables.h"
#include "game/GameFrameWork.h"
#include "game/Party.h"
#include "game/RaidInfo.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinSpr.h"
#include "windows/system/MapViewRow.h"
#include "windows/system/MiniMapMarkWin.h"
#include "windows/system/MiniMapWin.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr std::uint32_t kFullMapBossKind = 13;
constexpr std::int32_t kFullMapNpcHoverGuide = 35;
constexpr const char* kFullMapBossName = "KQ_G_Boss";

// The pictures of kinds 0-30; kind 22 has none, every other kind "NPCNormal".
constexpr const char* kFullMapKindSprites[] = {
    "NPCFurniture", "NPCGuild",        "NPCHelp",         "NPCItem",      "NPCKingdom",
    "NPCLink",      "NPCMine",         "NPCQuest",        "NPCSkill",     "NPCSmith",
    "NPCSoulStone", "NPCStore",        "NPCTempler",      "NPCNormal",    "NPCWtitle",
    "MiniHouse",    "GuilWarFlag_Red", "GuilWarFlag_Blue", "GuilWarFlag_Yellow", "WarpBlue",
    "WarpRed",      "WarpGray",        nullptr,           "NPCLinkTown",  "NPCLink",
    "ChiefMonster", "Broken",          "NormalMonster",   "BlueWood",     "RedWood",
    "Flag"};
// The table holds 31 names, so this is also the first kind that GetMarkSprite answers with the
// fallback picture.
constexpr std::size_t kFullMapKindCount = sizeof(kFullMapKindSprites) / sizeof(kFullMapKindSprites[0]);

// Every picture the full map's marks use, read once from its layout.
constexpr const char* kFullMapMarkNodes[] = {
    "AutoRunTarget", "NPCLink",        "NPCSoulStone",       "NPCGuild",        "NPCQuest",
    "NPCStore",      "NPCKingdom",     "NPCMine",            "NPCFurniture",    "NPCSmith",
    "NPCSkill",      "NPCHelp",        "NPCTempler",         "NPCItem",         "NPCNormal",
    "NPCWtitle",     "NPCLinkTown",    "Party",              "MiniHouse",       "GuilWarFlag_Yellow",
    "GuilWarFlag_Red", "GuilWarFlag_Blue", "WarpGray",       "WarpRed",         "WarpBlue",
    "ForceRed",      "ForceBlue",      "ChiefMonster",       "NormalMonster",   "Broken",
    "RedWood",       "BlueWood",       "Flag"};
// The NPC marks' quest-state icons 0-3.
constexpr const char* kFullMapQuestIcons[] = {"NPCQuestING", "NPCQuest", "NPCQuestEND", "NPCQuestLowLevel"};

// Reads the low byte first, whatever the alignment of p: bytes 34 12 (hex) give 0x1234.
std::uint16_t FullMapU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened to unsigned before its shift; a plain int would run into the sign bit when
// the top byte is 0x80 or more.
std::uint32_t FullMapU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Marks keep an actor's handle and not its pointer, so the actor is looked up again at each use.
// The result is null when the manager or the actor is gone, and callers have to test it.
Char* FullMapActor(std::uint16_t usHandle) {
    CharacterManager* pkManager = CharacterManager::GetInstance();
    return pkManager ? pkManager->FindByHandle(usHandle) : nullptr;
}

} // namespace

// Fills the name-to-picture map that MarkSprite reads, so it has to run before marks are made. The
// x and y results are needed by the call only; a mark gets its place from the map transform.
void FullMapWin::ReadMarkSprites(NiNode* pkLayout) {
    for (const char* pcNode : kFullMapMarkNodes) {
        std::int32_t x = 0, y = 0;
        m_kMarkSprites[pcNode] = CreateSprDataFromLayout(pkLayout, pcNode, x, y);
    }
    for (std::size_t i = 0; i < m_aspQuestIcons.size(); ++i) {
        std::int32_t x = 0, y = 0;
        m_aspQuestIcons[i] = CreateSprDataFromLayout(pkLayout, kFullMapQuestIcons[i], x, y);
    }
}

// A null name or a name that was not read gives null; the lookup uses find so that a miss adds no
// empty entry to the map.
RkSprData* FullMapWin::MarkSprite(const char* pcNode) const {
    const auto it = pcNode ? m_kMarkSprites.find(pcNode) : m_kMarkSprites.end();
    return it != m_kMarkSprites.end() ? it->second.Get() : nullptr;
}

// The range test keeps the table access in bounds. Kind 11 gives "NPCStore", kind 40 falls back to
// "NPCNormal", and kind 22 passes its null name on and gets no picture.
RkSprData* FullMapWin::GetMarkSprite(std::uint32_t uiKind) const {
    if (uiKind >= kFullMapKindCount) {
        return MarkSprite("NPCNormal");
    }
    return MarkSprite(kFullMapKindSprites[uiKind]);
}

// Detaching and attaching again puts the player's own marks behind their siblings in the child
// order, so they draw on top. Methods that add marks call this afterwards, because a new mark
// would otherwise cover the player.
void FullMapWin::RaiseMainCharMarks() {
    if (!m_pkMapArea) {
        return;
    }
    for (MainCharMarkWin* pkMark : m_apMainCharMarks) {
        if (pkMark) {
            m_pkMapArea->DetachChild(pkMark);
            m_pkMapArea->AttachChildWin(pkMark);
        }
    }
}

void FullMapWin::PlaceMarkAt(MiniMapMarkWin* pkMark, float wx, float wy) const {
    // A point far off the map (a server's coordinates reach 2^32, a map without its scale
    // has none) stays far off, within what the window's whole-pixel places hold.
    constexpr float kFar = 100000.0f;
    // The finite test comes first because clamp would let a NaN through. A value of 250000 is held
    // to 100000, and an infinity of either sign or a NaN becomes +100000.
    const auto held = [kFar](float v) { return std::isfinite(v) ? std::clamp(v, -kFar, kFar) : kFar; };
    float mx = 0.0f, my = 0.0f;
    WorldToMap(wx, wy, mx, my);
    pkMark->MoveTo(held(mx), held(my));
}

void FullMapWin::DestroyMark(MiniMapMarkWin* pkMark) {
    DestroyMapMark(pkMark);
}

// ---- NPCs -----------------------------------------------------------------------------------

NpcMarkWin* FullMapWin::FindNpcMark(std::uint16_t usHandle) const {
    for (NpcMarkWin* pkMark : m_kNpcMarks) {
        if (pkMark->GetHandle() == usHandle) {
            return pkMark;
        }
    }
    return nullptr;
}

// Common end of the NPC and boss paths: creates the mark, ties it to the handle and enters it in
// m_kNpcMarks. It returns null without touching the list when there is no map area or the window
// cannot be made.
NpcMarkWin* FullMapWin::MakeNpcMark(RkSprData* pkPicture, RkSprData* pkHighlight, const char* pcTooltip,
                                    std::uint16_t usHandle) {
    RkSprData* apIcons[4] = {m_aspQuestIcons[0], m_aspQuestIcons[1], m_aspQuestIcons[2], m_aspQuestIcons[3]};
    NpcMarkWin* pkMark = m_pkMapArea ? NpcMarkWin::New(0.0f, 0.0f, pkPicture, apIcons, m_pkMapArea, pkHighlight)
                                     : nullptr;
    if (!pkMark) {
        return nullptr;
    }
    if (RkWin* pkSprite = static_cast<RkWin*>(pkMark->GetSprite()); pkSprite && pcTooltip) {
        pkSprite->SetTooltipText(pcTooltip);
    }
    pkMark->SetHandle(usHandle);
    if (m_pkPicture) {
        // The clip rectangle takes edges, not sizes: a picture at x 10 with width 500 clips from
        // 10 to 510.
        pkMark->SetClipRect(m_pkPicture->GetX(), m_pkPicture->GetY(), m_pkPicture->GetX() + m_pkPicture->GetWidth(),
                            m_pkPicture->GetY() + m_pkPicture->GetHeight());
    }
    // Only a finished mark enters the list, which is why the loops over m_kNpcMarks use their
    // entries without a null test.
    m_kNpcMarks.push_back(pkMark);
    return pkMark;
}

// Expects a record that starts with the two-byte handle. The actor must already be known to the
// CharacterManager, as the kind and the tooltip come from it and not from the record. Raising the
// player's marks is left to AddNpcMarks, which does it once for a whole batch.
void FullMapWin::AddNpcMark(const std::uint8_t* pucRecord) {
    if (!pucRecord) {
        return;
    }
    const std::uint16_t usHandle = FullMapU16(pucRecord);
    Char* pkActor = FullMapActor(usHandle);
    if (!pkActor || !pkActor->IsNpc()) {
        return;
    }
    const MobViewInfo* pkView = pkActor->GetMobViewInfo();
    if (!pkView) {
        return;
    }
    const std::uint32_t uiKind = pkView->GetViewKind();
    const char* pcTooltip = pkActor->GetName();
    if (NpcMarkWin* pkOld = FindNpcMark(usHandle)) {
        // Guild-war flags and warps change their picture with their kind.
        constexpr std::uint32_t kFirstRebuilt = 16;
        constexpr std::uint32_t kLastRebuilt = 21;
        // An NPC that already has a mark keeps it for every other kind, so a repeated record adds
        // no second mark.
        if (uiKind < kFirstRebuilt || uiKind > kLastRebuilt) {
            return;
        }
        // The old mark leaves the list before it is destroyed, so the list holds no pointer to a
        // dead window while the new one is made. The tooltip text comes from the actor and does
        // not depend on the old mark.
        std::erase(m_kNpcMarks, pkOld);
        DestroyMark(pkOld);
        MakeNpcMark(GetMarkSprite(uiKind), nullptr, pcTooltip, usHandle);
        return;
    }
    MakeNpcMark(GetMarkSprite(uiKind), MarkSprite("AutoRunTarget"), pcTooltip, usHandle);
}

void FullMapWin::AddNpcMarks(const std::uint8_t* pucBody, std::size_t uiSize) {
    if (!pucBody || uiSize < 1) {
        return;
    }
    const std::size_t uiCount = pucBody[0];
    // The body is one count byte and then the records. A count of 3 needs 1 + 3 * kActorRecordSize
    // bytes; a shorter body is dropped whole, before any record is read.
    if (1 + uiCount * MiniMapWin::kActorRecordSize > uiSize) {
        return;
    }
    for (std::size_t i = 0; i < uiCount; ++i) {
        AddNpcMark(pucBody + 1 + i * MiniMapWin::kActorRecordSize);
    }
    RaiseMainCharMarks();
}

void FullMapWin::RemoveNpcMark(std::uint16_t usHandle) {
    // The mark goes only while its actor can still be found, so this call has to come before the
    // actor leaves the CharacterManager.
    if (!FullMapActor(usHandle)) {
        return;
    }
    if (NpcMarkWin* pkMark = FindNpcMark(usHandle)) {
        std::erase(m_kNpcMarks, pkMark);
        DestroyMark(pkMark);
    }
}

// Drops the boss marks too, since AddKQBossMark keeps them in the same list as the NPCs.
void FullMapWin::ClearNpcMarks() {
    for (NpcMarkWin* pkMark : m_kNpcMarks) {
        DestroyMark(pkMark);
    }
    m_kNpcMarks.clear();
}

// Reads the handle from bytes 0-1 and the mob id from bytes 3-4 without a size to check, so the
// caller has to supply at least five bytes.
void FullMapWin::AddKQBossMark(const std::uint8_t* pucRecord) {
    if (!pucRecord) {
        return;
    }
    const std::uint16_t usHandle = FullMapU16(pucRecord);
    const std::uint16_t usMob = FullMapU16(pucRecord + 3);
    Char* pkActor = FullMapActor(usHandle);
    const MobViewInfo* pkView = pkActor && pkActor->IsMob() ? pkActor->GetMobViewInfo() : nullptr;
    // A mob counts as a boss only when both its view kind and its view name match; an actor that
    // is not a mob has left pkView null and ends here as well.
    if (!pkView || pkView->GetViewKind() != kFullMapBossKind || pkView->Text(2, 32) != kFullMapBossName) {
        return;
    }
    // One mark per boss kind: a second of the same mob id shows the marks again instead.
    for (NpcMarkWin* pkMark : m_kNpcMarks) {
        // The list also holds plain NPCs and marks whose actor is gone; those give no matching mob
        // id and are passed over.
        const Char* pkMarked = FullMapActor(pkMark->GetHandle());
        const MobInfo* pkInfo = pkMarked ? pkMarked->GetMobInfo() : nullptr;
        if (pkInfo && pkInfo->GetId() == usMob) {
            m_bKQBossHidden = false;
            return;
        }
    }
    const MobInfo* pkInfo = pkActor->GetMobInfo();
    // The name is copied into a string of its own to get a terminated C string; a mob without info
    // yields an empty tooltip, not a null one.
    const std::string kName(pkInfo ? pkInfo->GetDisplayName() : std::string_view());
    MakeNpcMark(MarkSprite("NPCKingdom"), nullptr, kName.c_str(), usHandle);
    RaiseMainCharMarks();
}

// Stores the flag and returns it. Only the hiding direction touches windows; clearing the flag
// leaves each mark's visibility as it was.
bool FullMapWin::SetKQBossMarksHidden(bool bHidden) {
    m_bKQBossHidden = bHidden;
    if (!bHidden) {
        return m_bKQBossHidden; // shows nothing again
    }
    for (NpcMarkWin* pkMark : m_kNpcMarks) {
        const Char* pkActor = FullMapActor(pkMark->GetHandle());
        const MobViewInfo* pkView = pkActor ? pkActor->GetMobViewInfo() : nullptr;
        // Bosses are told from the NPCs in the shared list by their actor's view kind, so a mark
        // whose actor is gone is left alone.
        if (pkMark->IsShown() && pkView && pkView->GetViewKind() == kFullMapBossKind) {
            pkMark->Show(false);
        }
    }
    return m_bKQBossHidden;
}

// ---- party and expedition -------------------------------------------------------------------

void FullMapWin::AddPartyMark(const CharName& kName) {
    PartyMarkWin* pkMark = m_pkMapArea ? PartyMarkWin::New(0.0f, 0.0f, MarkSprite("Party"), m_pkMapArea) : nullptr;
    if (!pkMark) {
        return;
    }
    // The name is the mark's key: RemovePartyMark finds the mark by it, and UpdatePartyMarks uses
    // it to ask the party for the member's position.
    pkMark->SetMember(kName);
    if (RkWin* pkSprite = static_cast<RkWin*>(pkMark->GetSprite())) {
        pkSprite->SetTooltipText(std::string(CharNameText(kName)).c_str());
    }
    m_kPartyMarks.push_back(pkMark);
    RaiseMainCharMarks();
}

void FullMapWin::RemovePartyMark(const CharName& kName) {
    const auto it = std::find_if(m_kPartyMarks.begin(), m_kPartyMarks.end(),
                                 [&](PartyMarkWin* p) { return p->GetMember() == kName; });
    if (it != m_kPartyMarks.end()) {
        // The window is destroyed through the iterator first, because erase makes the iterator
        // invalid.
        DestroyMark(*it);
        m_kPartyMarks.erase(it);
    }
}

void FullMapWin::ClearPartyMarks() {
    for (PartyMarkWin* pkMark : m_kPartyMarks) {
        DestroyMark(pkMark);
    }
    m_kPartyMarks.clear();
}

void FullMapWin::AddRaidMark(const CharName& kName) {
    // A member who already has a mark keeps it, so announcing the same name twice leaves one mark.
    // The map area is tested here once for the creation below.
    if (!m_pkMapArea || std::any_of(m_kRaidMarks.begin(), m_kRaidMarks.end(),
                                    [&](RaidMarkWin* p) { return p->GetMember() == kName; })) {
        return;
    }
    RaidMarkWin* pkMark = RaidMarkWin::New(0.0f, 0.0f, MarkSprite("Party"), m_pkMapArea);
    if (!pkMark) {
        return;
    }
    pkMark->SetMember(kName);
    if (RkWin* pkSprite = static_cast<RkWin*>(pkMark->GetSprite())) {
        pkSprite->SetTooltipText(std::string(CharNameText(kName)).c_str());
    }
    m_kRaidMarks.push_back(pkMark);
    RaiseMainCharMarks();
}

void FullMapWin::RemoveRaidMark(const CharName& kName) {
    const auto it = std::find_if(m_kRaidMarks.begin(), m_kRaidMarks.end(),
                                 [&](RaidMarkWin* p) { return p->GetMember() == kName; });
    if (it != m_kRaidMarks.end()) {
        DestroyMark(*it);
        m_kRaidMarks.erase(it);
    }
}

void FullMapWin::ClearRaidMarks() {
    for (RaidMarkWin* pkMark : m_kRaidMarks) {
        DestroyMark(pkMark);
    }
    m_kRaidMarks.clear();
}

// ---- timed map marks, teams, scan points ----------------------------------------------------

MapMarkWin* FullMapWin::FindMapMark(std::uint32_t uiKey) const {
    // A plain find, as operator[] would insert a null mark for an unknown key, and UpdateMarks
    // uses the entries without a test.
    const auto it = m_kMapMarks.find(uiKey);
    return it != m_kMapMarks.end() ? it->second : nullptr;
}

// Each entry holds the key in bytes 0-1, x in 2-5, y in 6-9, the picture kind in byte 10 and the
// lifetime in milliseconds in 11-14, with the low byte first.
void FullMapWin::AddMapMarks(const std::uint8_t* pucEntries, std::size_t uiCount, std::size_t uiSize) {
    if (!pucEntries || !m_pkMapArea) {
        return;
    }
    // The announced count is held to what the buffer really has: a count of 5 over room for three
    // entries and a part of a fourth handles three.
    uiCount = std::min(uiCount, uiSize / MiniMapWin::kMapMarkEntrySize);
    // One clock reading serves the whole batch, so entries with equal lifetimes expire together.
    const double dNow = mapwin::NowSeconds();
    const bool bCurrent = IsShowingCurrentMap();
    for (std::size_t i = 0; i < uiCount; ++i) {
        const std::uint8_t* p = pucEntries + i * MiniMapWin::kMapMarkEntrySize;
        const std::uint16_t usKey = FullMapU16(p);
        const float x = static_cast<float>(FullMapU32(p + 2));
        const float y = static_cast<float>(FullMapU32(p + 6));
        MapMarkWin* pkMark = MapMarkWin::New(0.0f, 0.0f, GetMarkSprite(p[10]), m_pkMapArea);
        if (!pkMark) {
            continue;
        }
        pkMark->SetPoint(x, y);
        // The lifetime becomes a moment on the clock that UpdateMarks compares with: 1500
        // milliseconds give dNow + 1.5.
        pkMark->SetExpiry(dNow + FullMapU32(p + 11) / 1000.0);
        // An older mark with this key has to be destroyed before its map entry is overwritten, or
        // its window would stay with nothing pointing to it. Doing this after the creation keeps
        // the old mark when the new one fails.
        RemoveMapMark(usKey);
        m_kMapMarks[usKey] = pkMark;
        if (bCurrent) {
            // UpdateMarks only expires timed marks and does not move them, so they get their place
            // here.
            PlaceMarkAt(pkMark, x, y);
        }
        pkMark->Show(bCurrent);
    }
    RaiseMainCharMarks();
}

void FullMapWin::RemoveMapMark(std::uint32_t uiKey) {
    const auto it = m_kMapMarks.find(uiKey);
    if (it != m_kMapMarks.end()) {
        DestroyMark(it->second);
        m_kMapMarks.erase(it);
    }
}

void FullMapWin::ClearMapMarks() {
    for (const auto& [uiKey, pkMark] : m_kMapMarks) {
        DestroyMark(pkMark);
    }
    m_kMapMarks.clear();
}

KQTeamMarkWin* FullMapWin::FindKQTeamMark(std::uint16_t usHandle) const {
    const auto it = m_kKQTeamMarks.find(usHandle);
    return it != m_kKQTeamMarks.end() ? it->second : nullptr;
}

void FullMapWin::AddKQTeamMark(std::uint16_t usHandle) {
    const Char* pkActor = FullMapActor(usHandle);
    // Only teams 0 and 1 have a picture, red for 0 and blue for 1; an actor with a higher team
    // number gets no mark.
    if (!pkActor || pkActor->GetTeam() > 1 || !m_pkMapArea) {
        return;
    }
    KQTeamMarkWin* pkMark = KQTeamMarkWin::New(
        0.0f, 0.0f, MarkSprite(pkActor->GetTeam() == 0 ? "ForceRed" : "ForceBlue"), m_pkMapArea);
    if (!pkMark) {
        return;
    }
    pkMark->SetHandle(usHandle);
    // As with the timed marks, a mark already held for this handle is destroyed before its entry
    // is replaced. The new one waits at (0, 0) until UpdateMarks places it.
    RemoveKQTeamMark(usHandle);
    m_kKQTeamMarks[usHandle] = pkMark;
}

void FullMapWin::RemoveKQTeamMark(std::uint16_t usHandle) {
    const auto it = m_kKQTeamMarks.find(usHandle);
    if (it != m_kKQTeamMarks.end()) {
        DestroyMark(it->second);
        m_kKQTeamMarks.erase(it);
    }
}

void FullMapWin::ClearKQTeamMarks() {
    for (const auto& [usHandle, pkMark] : m_kKQTeamMarks) {
        DestroyMark(pkMark);
    }
    m_kKQTeamMarks.clear();
}

void FullMapWin::AddGTIScanMark(std::uint32_t x, std::uint32_t y) {
    const char* pcSprite = ScanMarkSpriteName();
    // A null sprite name means there is no scan mark to draw, and nothing is added.
    GTIScanMarkWin* pkMark =
        pcSprite && m_pkMapArea ? GTIScanMarkWin::New(0.0f, 0.0f, MarkSprite(pcSprite), m_pkMapArea) : nullptr;
    if (!pkMark) {
        return;
    }
    pkMark->SetPoint(x, y);
    m_kScanMarks.push_back(pkMark);
    RaiseMainCharMarks();
}

void FullMapWin::ClearGTIScanMarks() {
    for (GTIScanMarkWin* pkMark : m_kScanMarks) {
        DestroyMark(pkMark);
    }
    m_kScanMarks.clear();
}

// ---- per frame ------------------------------------------------------------------------------

void FullMapWin::UpdatePartyMarks(bool bRaid) {
    CharacterManager* pkManager = CharacterManager::GetInstance();
    const bool bCurrent = IsShowingCurrentMap();
    // Shared by both groups; a raid mark is handled here as a party mark. A member who is not
    // found, has no valid info, or would appear on a map other than the current field is hidden.
    auto place = [&](PartyMarkWin* pkMark, const Party::Member* pkMember) {
        if (!pkMember || pkMember->m_ucInfoValid == 0 || !bCurrent) {
            pkMark->Show(false);
            return;
        }
        const Char* pkActor = pkManager ? pkManager->FindByName(std::string(CharNameText(pkMember->m_kName)).c_str()) : nullptr;
        // Starts from the position the member record holds and replaces it with the actor's own
        // when that actor is visible here, so nearby members move smoothly and distant ones still
        // show.
        NiPoint3 kAt(pkMember->m_fX, pkMember->m_fY, 0.0f);
        if (pkActor && pkActor->IsVisible()) {
            pkActor->GetPosition(kAt);
        }
        PlaceMarkAt(pkMark, kAt.x, kAt.y);
        pkMark->Show(true);
    };
    // Only one group is updated per frame: while the expedition is active, the party marks are not
    // touched.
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

// Per-frame pass over the mark lists, run even while the window is hidden so that timed marks
// still expire. Only the mouse test at the end needs the window to be shown.
void FullMapWin::UpdateMarks() {
    const RaidInfo* pkRaid = RaidInfo::GetInstance();
    UpdatePartyMarks(pkRaid && pkRaid->IsActive());
    const bool bCurrent = IsShowingCurrentMap();
    for (NpcMarkWin* pkMark : m_kNpcMarks) {
        // A mark whose actor cannot be found stays as it was; taking it away is left to the remove
        // and clear methods.
        if (const Char* pkActor = FullMapActor(pkMark->GetHandle())) {
            if (bCurrent) {
                const NiPoint3* pkAt = pkActor->GetNodePosition();
                PlaceMarkAt(pkMark, pkAt->x, pkAt->y);
            } else {
                pkMark->Show(false);
            }
        }
    }
    const double dNow = mapwin::NowSeconds();
    for (auto it = m_kMapMarks.begin(); it != m_kMapMarks.end();) {
        if (it->second->IsExpired(dNow)) {
            DestroyMark(it->second);
            // The iterator returned by erase is the next entry, so the loop must not step forward
            // in this branch as well.
            it = m_kMapMarks.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [usHandle, pkMark] : m_kKQTeamMarks) {
        if (const Char* pkActor = FullMapActor(usHandle)) {
            const NiPoint3* pkAt = pkActor->GetNodePosition();
            PlaceMarkAt(pkMark, pkAt->x, pkAt->y);
            pkMark->Show(bCurrent);
        }
    }
    for (GTIScanMarkWin* pkMark : m_kScanMarks) {
        // Scan points belong to no actor, so their stored point is put through the transform again
        // each frame and follows a change of the shown map.
        PlaceMarkAt(pkMark, static_cast<float>(pkMark->GetPointX()), static_cast<float>(pkMark->GetPointY()));
        pkMark->Show(true);
    }
    if (!IsShown()) {
        return;
    }
    for (NpcMarkWin* pkMark : m_kNpcMarks) {
        // Only the first hovered mark counts; the break keeps overlapping marks from asking for
        // the same guide step several times in a frame.
        if (pkMark->IsShown() && pkMark->IsMouseOver()) {
            if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
                pkGame->ShowPlayGuideStep(kFullMapNpcHoverGuide);
            }
            break;
        }
    }
}

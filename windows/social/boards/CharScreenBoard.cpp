/*
 * Builds and moves the name boards that float over characters and dropped items. Create looks the
 * handle up, makes a node and hangs the text lines under it; Update projects a world point to the
 * screen, fades the board by distance and moves the node. A board keeps its actor's or item's
 * handle rather than a pointer and looks it up again when needed, so one that has gone is simply
 * not found. For characters, IsValid also compares the built texts and colours with what would be
 * built now, which tells a caller that the board is out of date.
 */
#include "windows/social/boards/CharScreenBoard.h"

#include "actors/Char.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "actors/Mover.h"
#include "data/ActorTables.h"
#include "data/CharName.h"
#include "data/CheckedFormat.h"
#include "data/ItemInfoTab.h"
#include "data/TextData.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiSceneHelpers.h"
#include "game/GuildIdMap.h"
#include "game/Party.h"
#include "platform/FontDC.h"
#include "windows/guild/GuildTask.h"
#include "windows/social/boards/ScreenBoardManager.h"
#include "world/DropItemManager.h"

#include <cmath>

namespace {

using platform::MakeColourRef;

// The monster kind whose name shows in the NPC colour.
constexpr std::int32_t kNpcColouredMobKind = 25;
constexpr std::int32_t kHostileRelation = 3;
constexpr std::uint8_t kDisguisedMode = 4;

// Indexed by the grade from GetLevelGapGrade; the last entry also serves grades outside 0 to 5.
constexpr std::uint32_t kLevelGapColours[6] = {
    MakeColourRef(255, 0, 0), MakeColourRef(255, 150, 9),   MakeColourRef(255, 255, 0),
    MakeColourRef(0, 255, 0), MakeColourRef(206, 206, 206), MakeColourRef(255, 0, 255),
};

// A character without mob info gives 0, which does not match kNpcColouredMobKind.
std::int32_t MobKind(const Char& kChar) {
    const MobInfo* info = kChar.GetMobInfo();
    return info ? info->GetType() : 0;
}

// The guild the guild id map gives a character's handle; none without an entry.
std::optional<std::uint32_t> MappedGuild(const Char& kChar) {
    return GetGuildIdMap().Find(kChar.GetHandle());
}

// The emblem the name cache holds for a guild; null while unknown.
const std::int16_t* KnownEmblem(std::uint32_t uiGuild) {
    return GuildTask::GetGuildEmblem(uiGuild);
}

} // namespace

Char* FindBoardChar(std::uint16_t usHandle) {
    const CharacterManager* characters = CharacterManager::GetInstance();
    return characters ? characters->FindByHandle(usHandle) : nullptr;
}

// The fade is linear and meets both flat parts without a jump: 1 at kFadeStart, 0.5 halfway, 0 at
// kFadeEnd.
float BoardFadeAlpha(float fDistance) {
    using Base = CharScreenBoardBase;
    if (fDistance < Base::kFadeStart) {
        return 1.0f;
    }
    if (fDistance > Base::kFadeEnd) {
        return 0.0f;
    }
    return 1.0f - (fDistance - Base::kFadeStart) / (Base::kFadeEnd - Base::kFadeStart);
}

// A null m_pkChar in the result means the character was not found. Without a camera or beyond
// kFadeEnd the pointer is set, but state, alpha and points keep their defaults, so a caller must
// look at the state before using them.
BoardAnchor ProjectOverChar(const ScreenBoardManager& kOwner, std::uint16_t usHandle,
                            const NiCamera* pkCamera) {
    BoardAnchor anchor;
    anchor.m_pkChar = FindBoardChar(usHandle);
    if (!anchor.m_pkChar || !pkCamera) {
        return anchor;
    }
    // The distance is taken to the character's node, while the point projected below is the name
    // board position raised by 3 units.
    const float d = kOwner.DistanceFromCamera(*anchor.m_pkChar->GetNodePosition(), pkCamera);
    if (d > CharScreenBoardBase::kFadeEnd) {
        return anchor;
    }
    anchor.m_fAlpha = BoardFadeAlpha(d);
    anchor.m_kWorld = anchor.m_pkChar->GetNameBoardPosition() + NiPoint3(0.0f, 0.0f, 3.0f);
    float width = 0.0f;
    float height = 0.0f;
    kOwner.GetScreenSize(width, height);
    anchor.m_eState = ProjectToScreen(pkCamera, width, height, anchor.m_kWorld, anchor.m_kScreen)
                          ? BoardAnchor::kShown
                          : BoardAnchor::kBehind;
    return anchor;
}

// ---- base -----------------------------------------------------------------------------------

bool CharScreenBoardBase::PlaceOnScreen(const NiPoint3& kAnchor, const NiCamera* pkCamera) {
    float width = 0.0f;
    float height = 0.0f;
    m_kOwner.GetScreenSize(width, height);
    NiPoint3 screen;
    // Each path that returns false has hidden the board first, so a caller need not hide it again.
    if (!ProjectToScreen(pkCamera, width, height, kAnchor, screen)) {
        Hide();
        return false;
    }
    // The handle is looked up among characters only for a board that stands over one; a dropped
    // item's handle belongs to DropItemManager and could equal that of an unrelated character.
    if (const Char* actor = m_bOverChar ? FindBoardChar(m_usHandle) : nullptr) {
        const auto* mover = dynamic_cast<const Mover*>(actor->GetVehicle());
        // The board is hidden for a character that is itself a mover, and for a rider whose
        // vehicle does not report the seat as active.
        if (actor->IsMover() ||
            (mover && !mover->IsSlotActive(static_cast<std::uint32_t>(actor->GetSeat()), true))) {
            Hide();
            return false;
        }
    }
    m_bShown = true;
    const bool large = m_kOwner.GetBoardStyle() == ScreenBoardManager::kLargeStyle;
    if (large) {
        // Screen y grows downwards, so subtracting raises the board; the main character's own
        // board is raised once more.
        screen.y -= kLargeStyleLift;
        if (g_pkMainChar && g_pkMainChar->GetHandle() == m_usHandle) {
            screen.y -= kMainCharLift;
        }
        // The scale falls from 1.0 at the camera to 0.9 at kFadeStart and stays there: at half
        // that distance it is 1 - 0.1 * 0.5 = 0.95.
        const float d = (pkCamera->GetWorldLocation() - kAnchor).Length() / kFadeStart;
        m_fScale = 1.0f - 0.1f * (d < 1.0f ? d : 1.0f);
    }
    // Stored after the lifts, so GetEmblemRect measures from the raised position.
    m_kScreenPoint = screen;
    if (m_spNode) {
        m_spNode->SetAppCulled(false);
        // Whole pixels: the texts are drawn texel for texel.
        m_spNode->SetTranslate(NiPoint3(std::floor(screen.x), std::floor(screen.y), 0.0f));
        m_spNode->SetScale(m_fScale);
    }
    return true;
}

void CharScreenBoardBase::Hide() {
    m_bShown = false;
    if (m_spNode) {
        m_spNode->SetAppCulled(true);
    }
}

void CharScreenBoardBase::NewNode() {
    // This reference keeps the previous node alive after m_spNode is overwritten, until the parent
    // has exchanged it for the new one. Lines and emblem stay under the old node, so Create has to
    // attach new ones.
    NiNodePtr old = m_spNode;
    m_spNode = new NiNode(0);
    // The new node takes over the shown state, so rebuilding neither reveals a hidden board nor
    // blanks a visible one.
    m_spNode->SetAppCulled(!m_bShown);
    if (NiNode* parent = old ? old->GetParent() : nullptr) {
        // A board built again keeps its place under the manager's root.
        parent->DetachChild(old);
        parent->AttachChild(m_spNode, true);
    }
}

void CharScreenBoardBase::AttachLine(const ScreenBoardGeometry* pkLine) {
    if (pkLine && pkLine->GetNode() && m_spNode) {
        m_spNode->AttachChild(pkLine->GetNode(), true);
    }
}

std::unique_ptr<ScreenBoardGeometry> CharScreenBoardBase::MakeLine(ScreenBoardTexture& kCache,
                                                                   const BoardLineDesc& kDesc) const {
    auto line = std::make_unique<ScreenBoardGeometry>(
        kCache, m_kOwner.GetBoardStyle() == ScreenBoardManager::kLargeStyle);
    line->SetText(kDesc);
    return line;
}

CharScreenBoardBase::~CharScreenBoardBase() {
    if (m_spNode) {
        // The parent holds a reference of its own, so without this the node would stay in the
        // scene after its board is gone.
        if (NiNode* parent = m_spNode->GetParent()) {
            parent->DetachChild(m_spNode);
        }
    }
}

void CharScreenBoardBase::FadeByDistance(const NiPoint3& kPoint, const NiCamera* pkCamera) {
    SetAlpha(BoardFadeAlpha(m_kOwner.DistanceFromCamera(kPoint, pkCamera)));
}

// ---- a character's board ------------------------------------------------------------------

Char* CharScreenBoardUserChar::FindChar() const {
    return FindBoardChar(m_usHandle);
}

// Create and HasTextChanged share this test, ShowsGuild and the text functions below. They must
// keep doing so: if building and comparing used different rules, an unchanged board would look
// changed at every check.
bool CharScreenBoardUserChar::ShowsTitle(const Char& kChar) {
    return kChar.HasTitle() && kChar.GetState() != kDisguisedMode;
}

bool CharScreenBoardUserChar::ShowsGuild(const Char& kChar) {
    return kChar.IsPlayerType() && kChar.GetGuildId() != 0;
}

std::string CharScreenBoardUserChar::GetDisplayName(const Char& kChar) {
    if (kChar.GetState() == kDisguisedMode) {
        return FormatChecked(TextData::GetText(kDisguisedNameText), {FormatArg(kChar.GetName())});
    }
    return kChar.GetName();
}

std::string CharScreenBoardUserChar::GetTitleText(const Char& kChar) {
    // The trailing space belongs to the text, so it counts in the width by which Create shifts
    // title and name.
    return std::string(kChar.GetTitle()) + " ";
}

// Returns an empty text while the guild's name is not known, which Create takes as the sign to
// wait. An academy member gets the academy label in brackets of its own before the guild name.
std::string CharScreenBoardUserChar::GetGuildText(const Char& kChar) {
    const std::optional<std::string> name = GuildTask::GetGuildName(kChar.GetGuildId());
    if (!name) {
        return {};
    }
    if (kChar.IsAcademyMember()) {
        return FormatChecked("[%s][%s]", {FormatArg(TextData::GetText(kAcademyText)),
                                          FormatArg(std::string_view(*name))});
    }
    return FormatChecked("[%s]", {FormatArg(std::string_view(*name))});
}

// The first matching rule wins, so the order is the priority: own character, NPC, gather object,
// then pet, hostile relation and party for anything that is not a mob, and the mob rules last. A
// hostile party member, for example, shows red and not the party's blue.
std::uint32_t CharScreenBoardUserChar::GetNameColor(const Char* pkChar) {
    if (!pkChar) {
        return MakeColourRef(255, 0, 255);
    }
    const MainChar* main = g_pkMainChar;
    if (pkChar == main) {
        return MakeColourRef(0, 255, 217);
    }
    if (pkChar->IsNpc()) {
        return MakeColourRef(255, 255, 50);
    }
    if (pkChar->IsGatherObject()) {
        return MakeColourRef(255, 130, 250);
    }
    if (!pkChar->IsMob()) {
        if (pkChar->IsPet()) {
            return MakeColourRef(255, 255, 255);
        }
        if (main && main->GetRelation(pkChar) == kHostileRelation) {
            return MakeColourRef(255, 0, 0);
        }
        const Party* party = Party::GetInstance();
        if (party && party->FindMember(MakeCharName(pkChar->GetName()))) {
            return MakeColourRef(54, 192, 250);
        }
        return MakeColourRef(255, 255, 255);
    }
    const std::uint32_t ownGuild = main ? main->GetGuildId() : 0;
    const std::optional<std::uint32_t> guild = MappedGuild(*pkChar);
    if (guild && *guild == ownGuild) {
        return MakeColourRef(255, 255, 255);
    }
    const CClientGuild* own = GuildTask::GetClientGuild();
    // While the main character has a guild, a tournament match turns mobs of other guilds red, and
    // also mobs without an entry in the id map, since those count as guild 0.
    if (own && own->IsInTournamentMatch() && guild.value_or(0) != ownGuild) {
        return MakeColourRef(255, 0, 0);
    }
    if (MobKind(*pkChar) == kNpcColouredMobKind) {
        return MakeColourRef(255, 255, 50);
    }
    // Without a main character the grade is 2, which is yellow. A grade outside the table, such as
    // -1 or 7, takes index 5, magenta.
    const std::int32_t grade = main ? main->GetLevelGapGrade(pkChar->GetMobLevel()) : 2;
    return kLevelGapColours[grade >= 0 && grade < 6 ? grade : 5];
}

std::uint32_t CharScreenBoardUserChar::GetGuildColor(const Char* pkChar) {
    constexpr std::uint32_t green = MakeColourRef(0, 255, 0);
    if (!pkChar) {
        return green;
    }
    // Asking for the name sends the one request for a guild not known yet.
    GuildTask::GetGuildName(pkChar->GetGuildId());
    // This comes before the war tests, so an academy member's guild line stays green even when the
    // guild is at war.
    if (pkChar->IsAcademyMember()) {
        return green;
    }
    const CClientGuild* own = GuildTask::GetClientGuild();
    if (!own) {
        return green;
    }
    // An active war is tested first: a guild that passes both war tests shows yellow, not red.
    if (own->IsWarActiveWith(pkChar->GetGuildId())) {
        return MakeColourRef(255, 255, 0);
    }
    return own->IsWarGuild(pkChar->GetGuildId()) ? MakeColourRef(255, 0, 0) : green;
}

// Builds the board from nothing, dropping the old lines and emblem first. It returns false for a
// character that is not found and for an emblem not known yet; in the second case the node and its
// lines are already in place. A missing guild name sets m_bWaitingForGuild but still returns true.
bool CharScreenBoardUserChar::Create(std::uint16_t usHandle, ScreenBoardTexture& kCache) {
    m_usHandle = usHandle;
    m_spName.reset();
    m_spTitle.reset();
    m_spGuild.reset();
    m_spEmblem = nullptr;
    m_bEmblemKnown = false;
    m_bEmblemIcon = false;
    const Char* actor = FindChar();
    if (!actor) {
        return false;
    }
    NewNode();
    const std::string name = GetDisplayName(*actor);
    BoardLineDesc nameLine{name, GetNameColor(actor), 0.0f, 0.0f};
    if (ShowsTitle(*actor)) {
        const std::string title = GetTitleText(*actor);
        // Each part moves by half the other's width so that both are centred as one line. With a
        // title 40 wide and a name 60 wide, the name goes to x = 20 and the title to x = -30;
        // taking x as a line's centre, they cover -50 to -10 and -10 to 50.
        const int halfTitle = kCache.GetTextSize(title).m_iWidth / 2;
        const int halfName = kCache.GetTextSize(name).m_iWidth / 2;
        nameLine.m_fX = static_cast<float>(halfTitle);
        m_spTitle = MakeLine(
            kCache, {title, MakeColourRef(255, 255, 0), static_cast<float>(-halfName), 0.0f});
        AttachLine(m_spTitle.get());
    }
    m_spName = MakeLine(kCache, nameLine);
    AttachLine(m_spName.get());
    m_bWaitingForGuild = false;
    // Guild and cache revision are noted before the guild text is asked for, so whatever arrives
    // from then on shows up as a difference in HasTextChanged.
    m_uiBuiltGuild = actor->GetGuildId();
    m_uiGuildRevision = GuildTask::GetNameCacheRevision();
    if (ShowsGuild(*actor)) {
        const std::string guild = GetGuildText(*actor);
        m_bWaitingForGuild = guild.empty();
        if (!guild.empty()) {
            const ScreenBoardTexture::TextSize size = kCache.GetTextSize(guild);
            // The guild line goes up by its own height plus two pixels: a text 12 high is placed
            // at y = -14.
            m_spGuild = MakeLine(kCache, {guild, GetGuildColor(actor), 0.0f,
                                          static_cast<float>(-(size.m_iHeight + 2))});
            AttachLine(m_spGuild.get());
            if (!actor->IsAcademyMember()) {
                const std::int16_t* emblem = KnownEmblem(actor->GetGuildId());
                if (!emblem) {
                    m_bWaitingForGuild = true;
                    return false;
                }
                m_bEmblemKnown = true;
                // The low byte is the emblem's number and the high byte its frame: 0x0312 gives
                // number 18 and frame 3. The masks also remove the sign bits that a negative
                // 16-bit value carries into the int.
                m_ucEmblemNumber = static_cast<std::uint8_t>(*emblem & 0xFF);
                m_ucEmblemFrame = static_cast<std::uint8_t>((*emblem >> 8) & 0xFF);
                if (m_kOwner.GetBoardStyle() == ScreenBoardManager::kLargeStyle) {
                    m_bEmblemIcon = true;
                    // The icon's right edge ends kEmblemGap left of a guild text centred on the
                    // board: for a text 100 wide, the left edge is 50 plus the icon's size plus
                    // the gap to the left of the centre.
                    m_fEmblemX =
                        -(static_cast<float>(size.m_iWidth) * 0.5f + kEmblemSize + kEmblemGap);
                    m_fEmblemY = -(static_cast<float>(size.m_iHeight) * 2.0f + kEmblemGap);
                    MakeEmblemIcon();
                }
            }
        }
    }
    return true;
}

// Without the character or a camera the board stays as it was last placed. The fade is measured to
// the name board position itself, while the anchor is 3 units above it. The result of
// PlaceOnScreen can be ignored because UpdateNode checks m_bShown.
void CharScreenBoardUserChar::Update(float fTime, const NiCamera* pkCamera) {
    const Char* actor = FindChar();
    if (!actor || !pkCamera) {
        return;
    }
    const NiPoint3 point = actor->GetNameBoardPosition();
    FadeByDistance(point, pkCamera);
    PlaceOnScreen(point + NiPoint3(0.0f, 0.0f, 3.0f), pkCamera);
    UpdateNode(fTime);
}

void CharScreenBoardBase::UpdateNode(float fTime) {
    // A board under the manager's root takes its world data from the root's pass at the
    // end of the frame's update. Updating it here as well merged every board's bound into
    // the root's once per board: a crowd of n boards cost n² bound merges a frame.
    if (m_spNode && m_bShown && !m_spNode->GetParent()) {
        m_spNode->Update(fTime, false);
    }
}

void CharScreenBoardUserChar::SetAlpha(float fAlpha) {
    CharScreenBoardBase::SetAlpha(fAlpha);
    for (ScreenBoardGeometry* line : {m_spName.get(), m_spTitle.get(), m_spGuild.get()}) {
        if (line) {
            line->SetAlpha(fAlpha);
        }
    }
    if (m_spEmblem) {
        m_spEmblem->SetAlpha(fAlpha);
    }
}

void CharScreenBoardUserChar::MakeEmblemIcon() {
    // The board's own picture, not a window: it takes no input and no window manager
    // knows it; emblem 255 or a cell the atlas does not have shows nothing.
    m_spEmblem = new GuildEmblemIcon;
    const auto side = static_cast<std::uint32_t>(kEmblemSize);
    if (!m_spNode || !m_spEmblem->Create(0, 0, 0, nullptr, nullptr, side, side, nullptr)) {
        m_spEmblem = nullptr;
        return;
    }
    // The offset is relative to the board's node, so the icon moves and scales with it;
    // GetEmblemRect repeats the same sum for the screen.
    m_spEmblem->SetTranslate(NiPoint3(m_fEmblemX, m_fEmblemY, 0.0f));
    m_spEmblem->SetEmblem(m_ucEmblemNumber, m_ucEmblemFrame, true);
    // A new icon takes over the board's present alpha, so it matches the lines before the next
    // SetAlpha reaches it.
    m_spEmblem->SetAlpha(m_fAlpha);
    m_spNode->AttachChild(m_spEmblem, true);
}

// A character that is not found counts as unchanged in both comparisons, so the manager's answer
// alone decides then.
bool CharScreenBoardUserChar::IsValid() const {
    if (HasTextChanged() || HasColorChanged()) {
        return false;
    }
    return m_kOwner.ShouldShowCharBoard(m_usHandle);
}

// Makes each text again as Create would and compares it with the one stored in its line. A part
// that should be there and is missing, or is there and should not be, counts as a change too.
bool CharScreenBoardUserChar::HasTextChanged() const {
    const Char* actor = FindChar();
    if (!actor) {
        return false;
    }
    if (m_spName && m_spName->GetLineDesc().m_kText != GetDisplayName(*actor)) {
        return true;
    }
    if (ShowsTitle(*actor)) {
        if (!m_spTitle || m_spTitle->GetLineDesc().m_kText != GetTitleText(*actor)) {
            return true;
        }
    } else if (m_spTitle) {
        return true;
    }
    if (!ShowsGuild(*actor)) {
        return m_spGuild != nullptr;
    }
    // Both the guild and the cache revision must be the same for this shortcut; a new guild or a
    // newer revision goes on to the full comparison.
    if (m_bWaitingForGuild && actor->GetGuildId() == m_uiBuiltGuild &&
        GuildTask::GetNameCacheRevision() == m_uiGuildRevision) {
        // Nothing arrived since the board was built: it would be built the same way.
        return false;
    }
    // A missing guild line counts as a change even if the name is still unknown: the next Create
    // then notes the newer revision, and the shortcut above holds again.
    if (!m_spGuild || m_spGuild->GetLineDesc().m_kText != GetGuildText(*actor)) {
        return true;
    }
    // An academy member's board shows no emblem, so none is waited for.
    if (m_kOwner.GetBoardStyle() == ScreenBoardManager::kLargeStyle && !actor->IsAcademyMember()) {
        // Only the large style draws the icon, so only there does a different emblem, or one that
        // became unknown, make the board out of date.
        const std::int16_t* emblem = KnownEmblem(actor->GetGuildId());
        if (!emblem || !m_bEmblemKnown || (*emblem & 0xFF) != m_ucEmblemNumber ||
            ((*emblem >> 8) & 0xFF) != m_ucEmblemFrame) {
            return true;
        }
    }
    return false;
}

// Colours are compared apart from the texts because relation, party, level gap and war state can
// change while every text stays the same.
bool CharScreenBoardUserChar::HasColorChanged() const {
    const Char* actor = FindChar();
    if (!actor) {
        return false;
    }
    if (m_spName && m_spName->GetLineDesc().m_uiColour != GetNameColor(actor)) {
        return true;
    }
    return m_spGuild && m_spGuild->GetLineDesc().m_uiColour != GetGuildColor(actor);
}

// On false the four outputs are left untouched, so a caller must test the result before reading
// them.
bool CharScreenBoardUserChar::GetEmblemRect(float& fLeft, float& fTop, float& fRight,
                                            float& fBottom) const {
    if (!m_bEmblemIcon || !m_bShown || !m_spEmblem || !m_spEmblem->IsShown()) {
        return false;
    }
    // Offset and size are scaled as the node scales its children: with the board at x = 400, an
    // offset of -80 and a scale of 0.9, the left edge is 400 - 72 = 328.
    fLeft = m_kScreenPoint.x + m_fEmblemX * m_fScale;
    fTop = m_kScreenPoint.y + m_fEmblemY * m_fScale;
    fRight = fLeft + kEmblemSize * m_fScale;
    fBottom = fTop + kEmblemSize * m_fScale;
    return true;
}

// ---- a dropped item's name ------------------------------------------------------------------

namespace {

// The grade of an item row.
constexpr std::size_t kItemGradeOffset = 118;

DropItem* FindDropItem(std::uint16_t usHandle) {
    const DropItemManager* items = DropItemManager::GetInstance();
    return items ? items->FindByHandle(usHandle) : nullptr;
}

NiPoint3 DropItemPoint(const DropItem& kItem) {
    return kItem.GetNode() ? kItem.GetNode()->GetWorldTranslate() : NiPoint3();
}

} // namespace

std::uint32_t CharScreenBoardDropItem::GetGradeColor(std::int32_t iGrade) {
    switch (iGrade) {
    case 1:
        return MakeColourRef(0, 255, 0);
    // Grades 2 and 5 share one colour; grades without a case of their own show white.
    case 2:
    case 5:
        return MakeColourRef(13, 194, 254);
    case 3:
        return MakeColourRef(255, 228, 0);
    case 4:
        return MakeColourRef(253, 32, 239);
    case 6:
        return MakeColourRef(255, 128, 0);
    case 7:
        return MakeColourRef(255, 0, 255);
    default:
        return MakeColourRef(255, 255, 255);
    }
}

bool CharScreenBoardDropItem::Create(std::uint16_t usHandle, ScreenBoardTexture& kCache) {
    m_usHandle = usHandle;
    m_spName.reset();
    const DropItem* item = FindDropItem(usHandle);
    if (!item) {
        return false;
    }
    NewNode();
    const ItemInfo row = GetItemInfo(item->GetItemId());
    // An item without a row still shows something to pick up: its number.
    const std::string name =
        row ? std::string(row.GetName()) : FormatChecked("%u", {FormatArg(item->GetItemId())});
    // Without a row there is no grade to read, so such an item gets a fixed colour.
    const std::uint32_t colour =
        row ? GetGradeColor(row.I32(kItemGradeOffset)) : kUnknownItemColour;
    m_spName = MakeLine(kCache, {name, colour, 0.0f, 0.0f});
    AttachLine(m_spName.get());
    return true;
}

void CharScreenBoardDropItem::Update(float fTime, const NiCamera* pkCamera) {
    const DropItem* item = FindDropItem(m_usHandle);
    if (!item || !pkCamera) {
        return;
    }
    // The fade is measured to the item itself, while its name is drawn kNameRaise above that
    // point.
    const NiPoint3 point = DropItemPoint(*item);
    FadeByDistance(point, pkCamera);
    PlaceOnScreen(point + NiPoint3(0.0f, 0.0f, kNameRaise), pkCamera);
    UpdateNode(fTime);
}

// Text and colour are not compared again as on a character's board; the manager's answer alone
// decides.
bool CharScreenBoardDropItem::IsValid() const {
    return m_kOwner.ShouldShowDropItemBoard(m_usHandle);
}

void CharScreenBoardDropItem::SetAlpha(float fAlpha) {
    CharScreenBoardBase::SetAlpha(fAlpha);
    if (m_spName) {
        m_spName->SetAlpha(fAlpha);
    }
}

// Check bFound before using the point: when it is false, the returned point stands for no item.
NiPoint3 GetDropItemBoardPoint(std::uint16_t usHandle, bool& bFound) {
    const DropItem* item = FindDropItem(usHandle);
    bFound = item != nullptr;
    return item ? DropItemPoint(*item) : NiPoint3();
}

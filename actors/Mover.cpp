// Movers: their rows, their model, and the seats other chars take in them.

#include "actors/Mover.h"

#include "actors/ActionInfoSet.h"
#include "actors/ActorModelCache.h"
#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "data/ActorTables.h"
#include "effects/EffectMgr.h"
#include "engine/animation/NiActorManager.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStringExtraData.h"
#include "world/WdFadeNode.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

constexpr std::size_t kMoverNameSize = 32;
// Offsets are in bytes from the row start: the name follows a four-byte id.
constexpr std::size_t kMoverMainName = 4;
constexpr std::size_t kMoverViewGroup = 224;
// MoverSlotView: group name, seat number (1-based), animated flag.
constexpr std::size_t kMoverSlotSeat = 32;
// MoverSlotCharAni: group name (16 bytes), seat number, kind, overlay code, body code.
constexpr std::size_t kMoverAniNameSize = 16;
// One seat byte at 16 is followed by four-byte values at 17, 21 and 25, so the row is packed
// without padding and these fields are unaligned.
constexpr std::size_t kMoverAniSeat = 16;
constexpr std::size_t kMoverAniKind = 17;
constexpr std::size_t kMoverAniOverlay = 21;
constexpr std::size_t kMoverAniBody = 25;
// MoverAbility: the maximum HP after the name.
constexpr std::size_t kMoverAbilityMaxHP = 33;
// MoverUpgradeEffect: the effect name ("-": none).
constexpr std::size_t kMoverGradeEffectName = 10;
constexpr std::size_t kMoverGradeEffectNameSize = 32;
constexpr std::string_view kMoverGradeScaleWord = "Scale";
constexpr float kMoverGradeScaleUnit = 0.01f;

// Scans in table order and returns the first match. A table that is not loaded ends the loop at
// once, so callers get the same empty row as for no match and need only one test.
template <class Tab, class Match> DataRow MoverFindRow(Match match) {
    const Tab* table = Tab::GetInstance();
    for (std::uint32_t i = 0; table && i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        if (row && match(row)) {
            return row;
        }
    }
    return DataRow();
}

// Accepts null because a hide node is optional: the first seat has none, and a model may lack the
// others.
void MoverSetHidden(NiAVObject* node, bool hidden) {
    if (node) {
        node->SetAppCulled(hidden);
    }
}

} // namespace

DataRow FindMoverMainRow(std::uint32_t moverId) {
    return MoverFindRow<MoverMainTab>([moverId](const DataRow& row) { return row.U32(0) == moverId; });
}

DataRow FindMoverViewByName(std::string_view name) {
    return MoverFindRow<MoverViewTab>(
        [name](const DataRow& row) { return row.Text(0, kMoverNameSize) == name; });
}

DataRow FindMoverSlotViewRow(std::string_view group, std::uint8_t seatNumber) {
    return MoverFindRow<MoverSlotViewTab>([group, seatNumber](const DataRow& row) {
        return row.Text(0, kMoverNameSize) == group && row.U8(kMoverSlotSeat) == seatNumber;
    });
}

DataRow FindMoverAbilityRow(std::string_view name) {
    return MoverFindRow<MoverAbilityTab>(
        [name](const DataRow& row) { return row.Text(0, kMoverNameSize) == name; });
}

DataRow FindMoverHGByName(std::string_view name) {
    return MoverFindRow<MoverHGTab>(
        [name](const DataRow& row) { return row.Text(0, kMoverNameSize) == name; });
}

// Reads a percentage out of a model's text: "Scale 150" gives 150 * 0.01 = 1.5. Only the first
// five letters are compared, ignoring case. Text that is too short, has another first word or
// carries no number gives 0.
float ReadGradeEffectScale(const char* text) {
    const std::string_view kText(text ? text : "");
    if (kText.size() < kMoverGradeScaleWord.size()) {
        return 0.0f;
    }
    for (std::size_t i = 0; i < kMoverGradeScaleWord.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(kText[i])) !=
            std::tolower(static_cast<unsigned char>(kMoverGradeScaleWord[i]))) {
            return 0.0f;
        }
    }
    // The number follows the first word and its blanks; the word may be any length (the
    // text comes from a model file), so nothing is copied into a fixed buffer.
    std::size_t at = kText.find_first_of(" \t");
    // With no blank at all the position becomes the end of the text, and the empty range then
    // fails in from_chars. Blanks with nothing after them give npos and return 0 just below.
    at = at == std::string_view::npos ? kText.size() : kText.find_first_not_of(" \t", at);
    if (at == std::string_view::npos) {
        return 0.0f;
    }
    std::int32_t hundredths = 0;
    const char* first = kText.data() + at;
    const char* last = kText.data() + kText.size();
    // std::from_chars accepts a minus sign but not a plus, so a leading plus is skipped by hand.
    if (first < last && *first == '+') {
        ++first;
    }
    // A number too large for 32 bits is an error here as well and gives 0; characters after a
    // valid number are ignored.
    if (std::from_chars(first, last, hundredths).ec != std::errc()) {
        return 0.0f;
    }
    return static_cast<float>(hundredths) * kMoverGradeScaleUnit;
}

std::int32_t CountMoverSlotCharAniRows(std::string_view group) {
    const MoverSlotCharAniTab* table = MoverSlotCharAniTab::GetInstance();
    std::int32_t count = 0;
    for (std::uint32_t i = 0; table && i < table->GetRowCount(); ++i) {
        count += table->GetRow(i).Text(0, kMoverAniNameSize) == group ? 1 : 0;
    }
    return count;
}

// ---- seats -------------------------------------------------------------------------------

std::unique_ptr<MoverSlot> MoverSlot::Build(NiAVObject* seat, NiAVObject* hide, std::int32_t index,
                                            std::string_view group) {
    // Seats count from 0 in code and from 1 in the tables, so index 0 looks up seat number 1.
    const auto number = static_cast<std::uint8_t>(index + 1);
    const DataRow row = FindMoverSlotViewRow(group, number);
    // Without a view row the seat does not exist for the game: the result is null and its hide
    // node is left untouched.
    if (!row) {
        return nullptr;
    }
    auto slot = std::make_unique<MoverSlot>();
    slot->m_iIndex = index;
    slot->m_spSeatNode = seat;
    slot->m_spHideNode = hide;
    slot->m_kRow = row;
    MoverSetHidden(hide, true);
    // The seat's animations: the group's rows of this seat number, in table order (the
    // first row of a kind wins).
    const MoverSlotCharAniTab* table = MoverSlotCharAniTab::GetInstance();
    for (std::uint32_t i = 0; table && i < table->GetRowCount(); ++i) {
        const DataRow ani = table->GetRow(i);
        if (ani.Text(0, kMoverAniNameSize) != group || ani.U8(kMoverAniSeat) != number) {
            continue;
        }
        slot->m_kAnimations.emplace(ani.U32(kMoverAniKind),
                                    sSlotAniCode{ani.I32(kMoverAniOverlay), ani.I32(kMoverAniBody)});
    }
    return slot;
}

// Null means the group has no row of this kind for the seat. The pointer refers into the slot's
// own map, so it must not outlive the slot.
const MoverSlot::sSlotAniCode* MoverSlot::FindAnimation(std::uint32_t kind) const {
    const auto it = m_kAnimations.find(kind);
    return it == m_kAnimations.end() ? nullptr : &it->second;
}

// ---- the mover -----------------------------------------------------------------------------

Mover::~Mover() {
    // The effect goes first, then the occupants are told to leave while the seats still exist.
    SetGradeEffect(false, nullptr, 0);
    ReleaseAllSeats();
}

// Returns false when the main row or the view row is missing, but the handle, state and HP set
// before that stay set. The HG and ability rows are optional and only raise flags.
bool Mover::InitFromMoverRecord(std::uint32_t moverId, std::uint16_t handle, std::uint32_t hp) {
    m_usHandle = handle;
    SetState(1);
    m_uiResting = 0;
    m_uiMoverId = moverId;
    m_kShape.SetClassByte(0);
    m_ucPlayerType = 0;
    m_kMover.Stop();
    SetAppearFlag(true);
    // Shown within sight like a pet; without this a mover never came into view.
    m_ucReadyToShow = 1;
    m_iHP = static_cast<std::int32_t>(hp);
    if (const auto& mapName = GetServices().m_kMapName) {
        SetSightRangeFromMap(mapName());
    }
    const DataRow main = FindMoverMainRow(moverId);
    if (!main) {
        return false;
    }
    const std::string_view name = main.Text(kMoverMainName, kMoverNameSize);
    if (!FindMoverViewByName(name)) {
        return false;
    }
    m_bHasHGRow = FindMoverHGByName(name) ? 1 : 0;
    // Cleared before the lookup so that setting up the same object again with a mover lacking an
    // ability row does not keep the old flag.
    m_bHasAbility = 0;
    if (const DataRow ability = FindMoverAbilityRow(name)) {
        m_bHasAbility = 1;
        SetHP(static_cast<std::int32_t>(hp));
        SetMaxHP(ability.U32(kMoverAbilityMaxHP));
    }
    return true;
}

// A mover without an ability row ignores added states; GetAbStateFlags then answers from its
// occupants instead.
void Mover::OnAbStateAdded(AbStateInst& state, bool quiet) {
    if (m_bHasAbility) {
        Char::OnAbStateAdded(state, quiet);
    }
}

std::uint32_t Mover::GetAbStateFlags() const {
    if (m_bHasAbility) {
        return Char::GetAbStateFlags();
    }
    // The first occupant in seat order with non-zero flags decides; flags of several occupants are
    // not combined.
    for (std::uint32_t i = 0; i < m_kSeats.size(); ++i) {
        if (const Char* occupant = GetOccupant(i)) {
            if (const std::uint32_t tint = occupant->GetAbStateFlags()) {
                return tint;
            }
        }
    }
    return 0;
}

bool Mover::LoadModel(bool, int) {
    // Occupants must leave before the old seats are dropped, since clearing the list alone would
    // not call LeaveVehicle. If binding the model then fails, the mover is left with no seats.
    ReleaseAllSeats();
    m_kSeats.clear();
    ActorModelCache* cache = ActorModelCache::GetInstance();
    NiActorManagerPtr actor = cache ? cache->GetMoverActor(m_uiMoverId) : nullptr;
    if (!BindModel(actor)) {
        return false;
    }
    BuildSeats(actor->GetNIFRoot());
    return true;
}

// Looks for chair nodes by name: index 0 is "#Chair", index 1 is "#Chair02" with "HideSlot02", and
// so on up to kMaxSeats. A chair missing from the model is skipped and does not end the search.
void Mover::BuildSeats(NiAVObject* modelRoot) {
    ReleaseAllSeats();
    m_kSeats.clear();
    if (!modelRoot) {
        return;
    }
    const DataRow main = FindMoverMainRow(m_uiMoverId);
    const DataRow view = main ? FindMoverViewByName(main.Text(kMoverMainName, kMoverNameSize)) : DataRow();
    const std::string group(view.Text(kMoverViewGroup, kMoverNameSize));
    for (int d = 0; d < kMaxSeats; ++d) {
        char name[32];
        if (d == 0) {
            std::snprintf(name, sizeof(name), "#Chair");
        } else {
            std::snprintf(name, sizeof(name), "#Chair%02d", d + 1);
        }
        NiAVObject* seat = modelRoot->GetObjectByName(name);
        if (!seat) {
            continue;
        }
        NiAVObject* hide = nullptr;
        // The first seat has no hide node, so null is passed on for it.
        if (d > 0) {
            std::snprintf(name, sizeof(name), "HideSlot%02d", d + 1);
            hide = modelRoot->GetObjectByName(name);
        }
        // A null slot is stored too when the chair has no view row, which is why code walking
        // m_kSeats tests each slot before using it.
        m_kSeats.push_back(MoverSlot::Build(seat, hide, d, group));
    }
}

// Covers both a seat number past the end and a null slot, so the getters built on it need a single
// null test.
const MoverSlot* Mover::GetSlot(std::uint32_t seat) const {
    return seat < m_kSeats.size() ? m_kSeats[seat].get() : nullptr;
}

Char* Mover::GetOccupant(std::uint32_t seat) const {
    const MoverSlot* slot = GetSlot(seat);
    return slot ? slot->GetOccupant() : nullptr;
}

NiAVObject* Mover::GetSeatNode(std::uint32_t seat) const {
    const MoverSlot* slot = GetSlot(seat);
    return slot ? slot->GetSeatNode() : nullptr;
}

bool Mover::IsSlotActive(std::uint32_t seat, bool ask) const {
    const MoverSlot* slot = GetSlot(seat);
    if (!slot) {
        return false;
    }
    // Seat 0 counts as active without its animated flag unless ask is set; for other seats the
    // flag alone decides.
    return (seat == 0 && !ask) || slot->IsAnimated();
}

// Lower seats are tried first, so an empty driver's seat is offered before the others. The output
// is written only on success.
bool Mover::FindFreeSeat(std::uint32_t& seat) const {
    for (std::uint32_t i = 0; i < m_kSeats.size(); ++i) {
        if (m_kSeats[i] && !m_kSeats[i]->GetOccupant()) {
            seat = i;
            return true;
        }
    }
    return false;
}

bool Mover::HasFreeSeat() const {
    std::uint32_t seat = 0;
    return FindFreeSeat(seat);
}

// Puts a char in a seat, sending away a different one already there. Seating the same char again
// skips the release, so it does not get LeaveVehicle in between. The mover takes the name of
// whoever was seated last.
void Mover::SeatChar(Char* occupant, std::uint32_t seat) {
    if (!occupant || seat >= m_kSeats.size()) {
        return;
    }
    if (seat == 0) {
        m_iDriverCode = occupant->GetJumpStartCode();
    }
    if (MoverSlot* slot = m_kSeats[seat].get()) {
        if (const Char* current = slot->GetOccupant(); current && current != occupant) {
            // This must come before the hide node is shown, because ReleaseSeat hides it again.
            ReleaseSeat(seat);
        }
        MoverSetHidden(slot->m_spHideNode, false);
        slot->m_kOccupant = occupant->GetLink();
        occupant->SitInVehicle(this, GetNodeD(), slot->IsAnimated(), static_cast<std::int32_t>(seat));
        SetName(occupant->GetName());
    }
    // Runs after the occupant is linked, so the new occupant is included in the idle seat
    // animations.
    PlayIdle();
}

void Mover::ReleaseSeat(std::uint32_t seat) {
    MoverSlot* slot = seat < m_kSeats.size() ? m_kSeats[seat].get() : nullptr;
    if (!slot) {
        return;
    }
    MoverSetHidden(slot->m_spHideNode, true);
    // The occupant is fetched before the link is reset, as it could not be found afterwards. The
    // seat therefore already reads as empty when LeaveVehicle runs.
    Char* occupant = slot->GetOccupant();
    slot->m_kOccupant.Reset();
    if (!occupant) {
        return;
    }
    // The overlay was started for the seat, so it is stopped here and its code cleared; otherwise
    // the next occupant would seem to be playing it already.
    if (slot->m_iOverlayCode != 0) {
        if (NiActorManager* manager = occupant->GetActorManager()) {
            manager->DeactivateLayeredSequence(static_cast<std::uint32_t>(slot->m_iOverlayCode), 0.0f);
        }
        slot->m_iOverlayCode = 0;
    }
    occupant->LeaveVehicle();
}

void Mover::ReleaseAllSeats() {
    for (std::uint32_t i = 0; i < m_kSeats.size(); ++i) {
        ReleaseSeat(i);
    }
}

// Clears the seat without calling the char: no LeaveVehicle and no overlay stop, unlike
// ReleaseSeat. It compares links instead of looking up the occupant.
void Mover::ForgetOccupant(const Char* occupant) {
    for (const auto& slot : m_kSeats) {
        if (slot && slot->m_kOccupant.IsSet() && slot->m_kOccupant == CharLink::To(occupant)) {
            slot->m_kOccupant.Reset();
            slot->m_iOverlayCode = 0;
            MoverSetHidden(slot->m_spHideNode, true);
        }
    }
}

// Plays the body action and matches the overlay to the slot's remembered code. With 5 remembered,
// a new code 0 stops 5, a new 5 is left running, and a new 7 is started.
void Mover::PlaySeatAnimations(std::uint32_t kind) {
    for (const auto& slot : m_kSeats) {
        Char* occupant = slot ? slot->GetOccupant() : nullptr;
        if (!occupant || !slot->IsAnimated() || !occupant->GetActorManager()) {
            continue;
        }
        const MoverSlot::sSlotAniCode* codes = slot->FindAnimation(kind);
        // With no row for this kind the occupant keeps its present animation, and the remembered
        // overlay code stays valid.
        if (!codes) {
            continue;
        }
        occupant->PlayAction(codes->m_iBodyCode, false, false);
        if (codes->m_iOverlayCode == 0) {
            if (slot->m_iOverlayCode != 0) {
                occupant->GetActorManager()->DeactivateLayeredSequence(
                    static_cast<std::uint32_t>(slot->m_iOverlayCode), 0.0f);
            }
        } else if (codes->m_iOverlayCode != slot->m_iOverlayCode) {
            occupant->PlayOverlayAction(codes->m_iOverlayCode, 1);
        }
        slot->m_iOverlayCode = codes->m_iOverlayCode;
    }
}

bool Mover::PlayIdle() {
    PlaySeatAnimations(MoverSlot::ANI_IDLE);
    NiActorManager* manager = GetActorManager();
    // The idle group is not requested again while sequence 101000 is current. Without a manager
    // the request is still made.
    if (!manager || manager->GetCurrentSequenceID() != 101000) {
        PlayActionGroup(100000, 1000);
    }
    return true;
}

bool Mover::PlayWalk() {
    PlaySeatAnimations(MoverSlot::ANI_WALK);
    NiActorManager* manager = GetActorManager();
    // The occupants' animations are replayed on each call, but the mover's own walk is left alone
    // if it is already current, so it does not start over. PlayRun works the same way.
    return manager && manager->GetCurrentSequenceID() == 201000 ? true : Char::PlayWalk();
}

bool Mover::PlayRun() {
    PlaySeatAnimations(MoverSlot::ANI_RUN);
    NiActorManager* manager = GetActorManager();
    return manager && manager->GetCurrentSequenceID() == 202000 ? true : Char::PlayRun();
}

bool Mover::PlaySit() {
    PlaySeatAnimations(MoverSlot::ANI_SIT);
    return Char::PlaySit();
}

bool Mover::PlayStandUp() {
    PlaySeatAnimations(MoverSlot::ANI_STAND_UP);
    return Char::PlayStandUp();
}

void Mover::Update(float time) {
    // The base update comes first so that the seats are placed from the position it leaves behind.
    Char::Update(time);
    UpdateSeats();
}

// Carries the occupants along. Seat 0 sits at the mover's position; other seats take x and y from
// their node but keep the mover's height. With the mover at (100, 200, 30) and a seat node at
// (110, 190, 45), the occupant goes to (110, 190, 30).
void Mover::UpdateSeats() {
    NiPoint3 position;
    GetPosition(position);
    bool playerSeated = false;
    for (std::uint32_t i = 0; i < m_kSeats.size(); ++i) {
        Char* occupant = GetOccupant(i);
        if (!occupant) {
            continue;
        }
        if (g_pkMainChar && static_cast<Char*>(g_pkMainChar) == occupant) {
            // The seated player's path keeps the mover busy.
            playerSeated = true;
            m_bPathFlag = g_pkMainChar->IsPathActive() ? 1 : 0;
            // Only the player in the driver's seat takes over the mover's run speed; as a
            // passenger the player keeps their own.
            if (i == 0) {
                occupant->SetRunSpeed(GetRunSpeed());
            }
        }
        NiPoint3 point = position;
        if (i > 0) {
            const NiPoint3& seat = m_kSeats[i]->GetSeatNode()->GetWorldTranslate();
            point.x = seat.x;
            point.y = seat.y;
        }
        occupant->SetPosition(point);
        // The scene node is moved together with the logical position, so the two agree as soon as
        // this call ends.
        occupant->GetRootNode()->SetTranslate(point);
    }
    // Without this the flag would keep its last value after the player gets out.
    if (!playerSeated) {
        m_bPathFlag = 0;
    }
}

// Switching off ignores carrier and grade. Switching on records the grade even if no effect can be
// shown, then needs an "EFNODE" node under the carrier's root and a table row with an effect name.
void Mover::SetGradeEffect(bool on, Char* carrier, std::uint8_t grade) {
    EffectMgr* effects = EffectMgr::GetInstance();
    if (!on) {
        // The manager may have let the effect go already (a map change clears them all).
        if (effects && m_pkGradeEffect && effects->IsLive(m_pkGradeEffect)) {
            effects->RemoveEffect(m_pkGradeEffect);
        }
        m_pkGradeEffect = nullptr;
        return;
    }
    m_ucGrade = grade;
    if (!carrier || grade == 0 || !effects || !carrier->GetRootNode()) {
        return;
    }
    NiAVObject* node = carrier->GetRootNode()->GetObjectByName("EFNODE");
    const MoverUpgradeEffectTab* table = MoverUpgradeEffectTab::GetInstance();
    // The grade is used directly as the row index, so grade 3 reads row 3; row 0 is not reached
    // because grade 0 returned earlier.
    if (!node || !table || grade >= table->GetRowCount()) {
        return;
    }
    const DataRow row = table->GetRow(grade);
    const std::string name(row.Text(kMoverGradeEffectName, kMoverGradeEffectNameSize));
    if (name.empty() || name == "-") {
        return;
    }
    // Only the node's first extra data is looked at. If it is absent, is not a string or does not
    // parse, 0 is passed on as the scale.
    float scale = 0.0f;
    if (node->GetExtraDataCount() > 0) {
        if (const auto* text = NiDynamicCast<NiStringExtraData>(node->GetExtraDataAt(0))) {
            scale = ReadGradeEffectScale(text->GetValue());
        }
    }
    Effect* effect = nullptr;
    // The pointer is stored only on success, so a failed attach leaves m_pkGradeEffect as it was.
    if (effects->AttachScaledEffect(effect, name.c_str(), node, scale, g_fAppTime)) {
        m_pkGradeEffect = effect;
    }
}

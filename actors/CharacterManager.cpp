/*
 * Makes, finds, updates and deletes the players, mobs, movers, pets and avatars of a scene. A new
 * actor is initialised from its record, gets its model at once or from a queue, is placed, and is
 * entered in a list and in two maps keyed by root node and handle. The frame update works through
 * the queues, updates the listed actors and turns finished fades into deletions. A registered
 * actor must go through RemoveChar, which cuts the links to it before freeing it. The local player
 * has to be registered first, because the bulk removals spare the head of the list.
 */
#include "actors/CharacterManager.h"

#include "actors/Avatar.h"
#include "actors/CarToonShader.h"
#include "actors/Mover.h"
#include "actors/Pet.h"
#include "data/ActorTables.h"
#include "data/CharacterTitleTable.h"
#include "data/RowScanTables.h"
#include "effects/EffectMgr.h"
#include "platform/Log.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

// Points at the first manager built. One built while it lives does not replace it, and the
// destructor clears the pointer only for the manager it names.
CharacterManager* CharacterManager::ms_pkInstance = nullptr;

namespace {

// Gathering objects of types 9 and 10, and the gates and barriers, keep their own shading.
bool CharacterManagerKeepsShading(const Char& actor) {
    // Without a mob row there is nothing to exempt the actor, so it takes the toon shading.
    const MobInfo* info = actor.GetMobInfo();
    if (!info) {
        return false;
    }
    if (actor.IsGatherObject() && (info->GetType() == 9 || info->GetType() == 10)) {
        return true;
    }
    const std::string_view name = info->GetIdName();
    return actor.IsMob() && (name == "KQ_Gate5" || name == "Barrier01" || name == "Barrier02");
}

// Every set state of a 792-bit abnormal-state set starts its view.
void CharacterManagerStartAbStates(Char& actor, const std::uint8_t* bits) {
    // A null bit set ends the loop before its first turn, so no view starts.
    for (std::uint32_t state = 0; bits && state < kAbStateBitCount; ++state) {
        if (IsAbStateBitSet(bits, state)) {
            actor.OnAbStateViewStart(state, -1.0f, false);
        }
    }
}

// The name may fill all 20 bytes without a terminator, and then all 20 count. The view points into
// the given array and must not outlive it.
std::string_view CharacterManagerName20(const char (&name)[20]) {
    const void* nul = std::memchr(name, 0, sizeof(name));
    return {name,
            nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - name) : sizeof(name)};
}

// A record's ground point (height 0 where the field scene finds no ground).
NiPoint3 CharacterManagerPoint(std::uint32_t x, std::uint32_t y) {
    NiPoint3 point(static_cast<float>(x), static_cast<float>(y), 0.0f);
    if (!FieldScene::Instance().GetGroundHeight(point.x, point.y, point.z)) {
        point.z = 0.0f;
    }
    return point;
}

} // namespace

// One step of direction is two degrees, so 180 steps make a full turn. Direction 0 gives (0, 1, 0)
// and 45, a quarter turn, gives (1, 0, 0). The result has length 1 and lies flat.
NiPoint3 HeadingFromDirection(std::uint8_t direction) {
    const float angle = static_cast<float>(direction) * 2.0f * std::numbers::pi_v<float> / 180.0f;
    return NiPoint3(std::sin(angle), std::cos(angle), 0.0f);
}

CharacterManager::CharacterManager() {
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
    m_kHideToggleTimer.m_fInterval = kHideToggleInterval;
    m_kHideToggleTimer.Restart(0.0f);
}

CharacterManager::~CharacterManager() {
    ReleaseAll();
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

// ---- registering and placing ------------------------------------------------------------

void CharacterManager::Register(Char* pkChar, bool inFieldScene) {
    // The list and the maps hold the same pointer, and the keys are read now, so the root node and
    // handle should already be set. A key that is taken stays with its first holder; the later
    // actor is then reached only through the list.
    m_kCharList.push_back(pkChar);
    m_kCharsByNode.emplace(pkChar->GetRootNode(), pkChar);
    m_kCharsByHandle.emplace(pkChar->GetHandle(), pkChar);
    if (inFieldScene) {
        FieldScene::Instance().AddChar(pkChar->GetRootNode());
    }
}

void CharacterManager::Place(Char* pkChar, std::uint32_t x, std::uint32_t y,
                             std::uint8_t direction) const {
    pkChar->SetPositionAndHeading(CharacterManagerPoint(x, y), HeadingFromDirection(direction));
}

// ---- creation ---------------------------------------------------------------------------

bool CharacterManager::CreateMainChar() {
    m_bHideOthersMap = 0;
    m_bOthersHidden = 0;
    auto* main = new MainChar;
    g_pkMainChar = main;
    main->SetNeverCulled(true);
    // The local player is listed here without being added to the field scene.
    Register(main, false);
    return true;
}

// Finds or makes the player of a record, without a model. A known handle with the same name is the
// same player and is only moved and brought up to date. With another name the handle has passed to
// someone else, so the old actor is removed first.
Char* CharacterManager::CreatePlayerChar(const PlayerRecord& record) {
    if (Char* existing = FindByHandle(record.GetHandle())) {
        if (existing == g_pkMainChar) {
            return nullptr; // a record never replaces the local player
        }
        if (std::string_view(existing->GetName()) == record.GetName()) {
            existing->SetAppearFlag(true);
            Place(existing, record.GetX(), record.GetY(), record.GetDirection());
            existing->ApplyPlayerMode(&record);
            return existing;
        }
        RemoveChar(existing);
    }
    auto* actor = new Char;
    if (!actor->InitFromPlayerRecord(&record)) {
        // Not registered yet, so nothing else points at it and a plain delete is enough.
        delete actor;
        return nullptr;
    }
    Place(actor, record.GetX(), record.GetY(), record.GetDirection());
    // The same two states for which InitFromPlayerRecord reads mode data; they start no emote
    // here.
    if (record.GetState() != 4 && record.GetState() != 5) {
        actor->StartEmoteAt(record.GetActionViewId(), record.GetActionElapsedMs());
    }
    actor->SetGuild(record.GetGuildId(), record.GetGuildKind());

    // Kind 0 clears the title flag yet still sets the table's text for 0, 0. Kind 10 builds its
    // text from a mob id and level, and any other kind looks up the table by kind and level.
    const std::uint8_t titleKind = record.GetTitleKind();
    actor->SetTitleKind(titleKind);
    if (titleKind == 0) {
        actor->SetHasTitle(0);
        actor->SetTitle(CharacterTitleTable::Instance().GetTitleName(0, 0));
    } else if (titleKind == 10) {
        // A mob title: without its text the title stays as it was.
        const std::string text = FormatMobDisplayName(record.GetTitleMobId(), record.GetTitleLevel());
        if (!text.empty()) {
            actor->SetTitle(text);
            actor->SetHasTitle(1);
        }
    } else {
        actor->SetHasTitle(1);
        actor->SetTitle(
            CharacterTitleTable::Instance().GetTitleName(titleKind, record.GetTitleLevel()));
    }
    Register(actor, true);
    return actor;
}

// Makes the player and leaves its model to Update or LoadPendingNow, so the returned actor may
// still be without one. A player that was already there is queued again, to be loaded anew from
// the new record.
Char* CharacterManager::CreatePlayer(const PlayerRecord& record) {
    Char* actor = CreatePlayerChar(record);
    if (!actor) {
        return nullptr;
    }
    m_kPendingLoads.push_back(PendingPlayerLoad{record, actor});
    actor->SetRecordFlag(record.GetRecordFlag());
    actor->SetTeam(record.GetTeam());
    // A deletion asked for under this handle was meant for its earlier holder; if the mark stayed,
    // Update would remove the new player.
    m_kDeleteHandles.erase(record.GetHandle());
    return actor;
}

// Reads a count byte followed by that many records of fixed size. Three records of 100 bytes need
// a body of exactly 301, and a lone 0 is a valid empty list. The size is tested for at least 1
// first, since size - 1 would otherwise wrap round. The first record that fails ends the work with
// false, but the actors made before it stay.
template <class Record, class Make>
bool CharacterManager::CreateFromList(const std::uint8_t* body, std::size_t size, Make make) {
    // The count must describe the body exactly, else nothing of it is trusted.
    if (!body || size < 1 || size - 1 != static_cast<std::size_t>(body[0]) * Record::kSize) {
        return false;
    }
    for (std::size_t i = 0; i < body[0]; ++i) {
        Record record;
        record.Decode(body + 1 + i * Record::kSize, Record::kSize);
        if (!make(record)) {
            return false;
        }
    }
    return true;
}

// True means that the actors exist, not that their models are loaded.
bool CharacterManager::CreatePlayers(const std::uint8_t* body, std::size_t size) {
    return CreateFromList<PlayerRecord>(
        body, size, [this](const PlayerRecord& record) { return CreatePlayer(record) != nullptr; });
}

// Loads each model on the spot, so a long list costs its whole loading time in this one call;
// CreateMobsPaced spreads it out.
bool CharacterManager::CreateMobs(const std::uint8_t* body, std::size_t size) {
    return CreateFromList<MobRecord>(body, size, [this](const MobRecord& record) {
        return CreateMobFromRecord(record) != nullptr;
    });
}

bool CharacterManager::CreateMovers(const std::uint8_t* body, std::size_t size) {
    return CreateFromList<MoverRecord>(body, size, [this](const MoverRecord& record) {
        return CreateMoverFromRecord(record) != nullptr;
    });
}

bool CharacterManager::CreatePets(const std::uint8_t* body, std::size_t size) {
    return CreateFromList<PetRecord>(body, size, [this](const PetRecord& record) {
        return CreatePetFromRecord(record) != nullptr;
    });
}

// Makes a mob that is complete on return: model loaded, placed and registered. Registering comes
// last, so a failed load can simply delete the actor, which may also be null here.
Char* CharacterManager::CreateMob(std::uint32_t mobId, std::uint16_t handle,
                                  const NiPoint3& position, const NiPoint3& heading, bool isObject,
                                  bool isDead) {
    Char* actor = MakeMob(mobId, handle, isObject);
    if (!actor || !actor->LoadModel(true, 0)) {
        delete actor;
        return nullptr;
    }
    PlaceMob(actor, position, heading, isDead);
    Register(actor, true);
    return actor;
}

// Frees the handle and makes an initialised mob that is neither placed nor registered; until it is
// registered, the caller owns it. The old holder of the handle is gone even if the new mob then
// fails. The mob id is cut to 16 bits.
Char* CharacterManager::MakeMob(std::uint32_t mobId, std::uint16_t handle, bool isObject) {
    if (Char* existing = FindByHandle(handle)) {
        if (existing == g_pkMainChar) {
            return nullptr; // a record never replaces the local player
        }
        RemoveChar(existing);
        // Update deletes an actor whose handle is noted as fading once it no longer fades. The new
        // mob does not fade, so a note left by the old one would remove it.
        m_kFadingHandles.erase(handle);
    }
    auto* actor = new Char;
    if (isObject) {
        actor->SetAlwaysShown(true);
        actor->GetRootNode()->SetAppCulled(false);
    }
    if (!actor->InitFromMobInfo(static_cast<std::uint16_t>(mobId), handle)) {
        delete actor;
        return nullptr;
    }
    return actor;
}

// Needs a loaded model, as it starts the idle action. The dead state is set before that, so the
// actor already has it when the idle is chosen.
void CharacterManager::PlaceMob(Char* actor, const NiPoint3& position, const NiPoint3& heading,
                                bool isDead) {
    if (isDead) {
        actor->SetState(3);
    }
    actor->SetPositionAndHeading(position, heading);
    actor->ReturnToIdle(true);
    if (actor->HasNpcIdleAction()) {
        actor->PlayNpcIdleAction(true);
        if (actor->GetNpcView().IsScripted()) {
            // The list does not own the NPC; RemoveChar takes it out again. PlayNpcScriptedAction
            // looks for its actor here.
            m_kScriptedNpcs.push_back(actor);
        }
    }
}

NiPoint3 CharacterManager::MobHeading(const MobRecord& record) {
    std::uint8_t direction = record.GetDirection();
    if (const MobInfo info = GetMobInfo(record.GetMobId()); info && info.IsNpc()) {
        // NPCs are turned half way round, 90 steps of two degrees. Direction 120 becomes 210 and,
        // after the remainder, 30: from 240 degrees to 60. The sum is made in int, so it does not
        // overflow the byte.
        direction = static_cast<std::uint8_t>((direction + 90) % 180);
    }
    return HeadingFromDirection(direction);
}

Char* CharacterManager::CreateMobFromRecord(const MobRecord& record) {
    const std::uint16_t mobId = record.GetMobId();
    // The value for no handle also stands for an empty mob id.
    if (mobId == kNoHandle) {
        return nullptr;
    }
    const NiPoint3 position = CharacterManagerPoint(record.GetX(), record.GetY());
    Char* actor = CreateMob(mobId, record.GetHandle(), position, MobHeading(record), false,
                            record.GetState() == 3);
    if (actor) {
        ApplyMobRecord(actor, record);
    }
    return actor;
}

// Like CreateMobFromRecord, but the model is left to LoadPendingMobs. The mob is registered right
// away, so lookups by handle find it while it waits, and code that gets it that way must cope with
// a missing model.
Char* CharacterManager::CreateMobFromRecordPaced(const MobRecord& record) {
    const std::uint16_t mobId = record.GetMobId();
    if (mobId == kNoHandle) {
        return nullptr;
    }
    Char* actor = MakeMob(mobId, record.GetHandle(), false);
    if (!actor) {
        return nullptr;
    }
    // Placed now so that it stands where the record says until its model comes.
    actor->SetPositionAndHeading(CharacterManagerPoint(record.GetX(), record.GetY()),
                                 MobHeading(record));
    Register(actor, true);
    // The record waits with its actor because the rest of it is applied only once the model is
    // there.
    m_kPendingMobLoads.push_back({record, actor});
    return actor;
}

bool CharacterManager::CreateMobsPaced(const std::uint8_t* body, std::size_t size) {
    return CreateFromList<MobRecord>(body, size, [this](const MobRecord& record) {
        return CreateMobFromRecordPaced(record) != nullptr;
    });
}

// Loads a limited number of waiting mobs for each update, oldest first. Entries whose mob has gone
// are dropped without using up the limit, while a load that fails does count, since it took its
// time as well.
void CharacterManager::LoadPendingMobs() {
    for (int loaded = 0; loaded < kMobLoadsPerUpdate && !m_kPendingMobLoads.empty();) {
        // Copied before the entry leaves the queue, as the record is still needed afterwards.
        const PendingMobLoad entry = m_kPendingMobLoads.front();
        m_kPendingMobLoads.pop_front();
        // The pointer may already be freed. Contains only compares addresses, so it must be asked
        // before the actor is touched.
        if (!Contains(entry.m_pkChar)) {
            continue; // removed while it waited
        }
        ++loaded;
        Char* actor = entry.m_pkChar;
        if (!actor->LoadModel(true, 0)) {
            RemoveChar(actor); // a mob without a model is not shown, as if never made
            continue;
        }
        PlaceMob(actor, CharacterManagerPoint(entry.m_kRecord.GetX(), entry.m_kRecord.GetY()),
                 MobHeading(entry.m_kRecord), entry.m_kRecord.GetState() == 3);
        ApplyMobRecord(actor, entry.m_kRecord);
    }
}

// Applies what goes beyond position and state. Both ways of making a mob call it after PlaceMob,
// so that the actions named in the record come after the idle that PlaceMob starts.
void CharacterManager::ApplyMobRecord(Char* actor, const MobRecord& record) {
    if (record.GetIdleVariant() != 0) {
        actor->SetIdleVariant(record.GetIdleVariant());
        actor->PlayIdle();
    }
    // The kind tells how the extra part is to be read: 1 is a map name, shown as second text if
    // the map has a row, and 0 is the set of abnormal states. Any other kind is ignored.
    if (record.GetExtraKind() == 1) {
        if (const DataRow map = FindMapInfoRow(record.GetMapName())) {
            actor->SetSecondText(map.Text(14, 44));
        }
    } else if (record.GetExtraKind() == 0) {
        CharacterManagerStartAbStates(*actor, record.GetAbStateBits());
    }
    if (!record.GetActionName().empty()) {
        actor->PlayNamedAction(record.GetActionName(), false);
    }
    actor->SetTeam(record.GetTeam());
    if (record.PlaysAtOnce()) {
        actor->PlayActionCode(110000);
    }
}

Char* CharacterManager::CreateObjectMob(const ObjectMobRecord& record) {
    if (record.GetMobId() == kNoHandle) {
        return nullptr;
    }
    // Objects are turned half way round whatever their row says, whereas MobHeading does so only
    // for NPCs.
    const auto direction = static_cast<std::uint8_t>((record.GetDirection() + 90) % 180);
    const NiPoint3 position = CharacterManagerPoint(record.GetX(), record.GetY());
    Char* actor = CreateMob(record.GetMobId(), record.GetHandle(), position,
                            HeadingFromDirection(direction), true, false);
    if (!actor) {
        return nullptr;
    }
    // The scale comes in thousandths: 1500 gives 1.5.
    actor->SetScale(static_cast<float>(record.GetScale()) / 1000.0f);
    actor->SetObjectName(record.GetName());
    // 1 and 2 both show an open door; a value above 2 leaves the object as it was loaded.
    switch (record.GetOpenState()) {
    case 0:
        actor->ShowDoorClosed();
        break;
    case 1:
    case 2:
        actor->ShowDoorOpen();
        break;
    default:
        break;
    }
    return actor;
}

// Unlike mobs and pets, an actor that already has the handle is kept: it is only moved and set to
// idle, and the hit points and grade given here are not applied to it. A new mover is registered
// only after its model has loaded.
Char* CharacterManager::CreateMover(std::uint32_t moverId, std::uint16_t handle, std::uint32_t hp,
                                    std::uint8_t grade, const NiPoint3& position,
                                    const NiPoint3& heading) {
    Char* actor = FindByHandle(handle);
    if (!actor) {
        auto* mover = new Mover;
        if (!mover->InitFromMoverRecord(moverId, handle, hp) || !mover->LoadModel(true, 0)) {
            delete mover;
            return nullptr;
        }
        mover->SetGradeEffect(true, mover, grade);
        mover->ReturnToIdle(mover->IsMob());
        Register(mover, true);
        actor = mover;
    }
    actor->SetPositionAndHeading(position, heading);
    actor->PlayIdle();
    return actor;
}

Char* CharacterManager::CreateMoverFromRecord(const MoverRecord& record) {
    if (record.GetMoverId() == kNoHandle) {
        return nullptr;
    }
    const NiPoint3 position = CharacterManagerPoint(record.GetX(), record.GetY());
    return CreateMover(record.GetMoverId(), record.GetHandle(), record.GetHP(), record.GetGrade(),
                       position, HeadingFromDirection(record.GetDirection()));
}

// Makes a pet with its model loaded at once. The old holder of the handle is removed before the
// new pet is tried, so it is gone even when null is returned.
Pet* CharacterManager::CreatePet(std::uint32_t petId, std::uint16_t handle,
                                 const NiPoint3& position, const NiPoint3& heading,
                                 std::string_view name) {
    if (Char* existing = FindByHandle(handle)) {
        if (existing == g_pkMainChar) {
            return nullptr; // a record never replaces the local player
        }
        RemoveChar(existing);
    }
    auto* pet = new Pet;
    if (!pet->InitFromPetRecord(petId, handle, name) || !pet->LoadModel(true, 0)) {
        delete pet;
        return nullptr;
    }
    pet->SetPositionAndHeading(position, heading);
    pet->ReturnToIdle(true);
    Register(pet, true);
    return pet;
}

Pet* CharacterManager::CreatePetFromRecord(const PetRecord& record) {
    // Pet ids have 32 bits, so their empty value is not the 16-bit one used for mobs and movers.
    if (record.GetPetId() == 0xFFFFFFFFu) {
        return nullptr;
    }
    const NiPoint3 position = CharacterManagerPoint(record.GetX(), record.GetY());
    return CreatePet(record.GetPetId(), record.GetHandle(), position,
                     HeadingFromDirection(record.GetDirection()), record.GetName());
}

// The model is loaded only if the entry was accepted. PlaceAvatar takes the avatar over either way
// and deletes it on failure.
Avatar* CharacterManager::CreateAvatarFromPreview(const std::uint8_t* entry, std::size_t size,
                                                  const NiPoint3& position, const NiPoint3& heading,
                                                  int loadMode) {
    auto* avatar = new Avatar;
    const bool made = avatar->InitFromPreview(entry, size) && avatar->LoadModel(true, loadMode);
    return PlaceAvatar(avatar, made, position, heading, loadMode);
}

// The load mode goes into the initialiser here, so there is no separate load step as there is for
// a preview entry.
Avatar* CharacterManager::CreateAvatarFromShape(const std::uint8_t* shapeBlock,
                                                const NiPoint3& position, const NiPoint3& heading,
                                                int loadMode) {
    auto* avatar = new Avatar;
    const bool made = avatar->InitFromShape(shapeBlock, loadMode);
    return PlaceAvatar(avatar, made, position, heading, loadMode);
}

// Last step for both kinds of avatar: it either deletes the avatar or registers it outside the
// field scene. The idle action starts only in load mode 0; for other modes it is not started here.
Avatar* CharacterManager::PlaceAvatar(Avatar* avatar, bool made, const NiPoint3& position,
                                      const NiPoint3& heading, int loadMode) {
    if (!made) {
        delete avatar;
        return nullptr;
    }
    avatar->SetPositionAndHeading(position, heading);
    if (loadMode == 0) {
        avatar->PlayIdle();
    }
    Register(avatar, false);
    return avatar;
}

// ---- lookup -----------------------------------------------------------------------------

Char* CharacterManager::FindByHandle(std::uint16_t handle) const {
    // Chars without a handle share this value, so a search for it could return an unrelated one.
    if (handle == kNoHandle) {
        return nullptr;
    }
    // The map knows the handle an actor had when it was registered. One whose handle was set or
    // changed later is found by the slower checks below.
    if (const auto it = m_kCharsByHandle.find(handle); it != m_kCharsByHandle.end()) {
        return it->second;
    }
    if (g_pkMainChar && g_pkMainChar->GetHandle() == handle) {
        return g_pkMainChar;
    }
    for (Char* actor : m_kCharList) {
        if (actor->GetHandle() == handle) {
            return actor;
        }
    }
    return nullptr;
}

// Matches root nodes only: a node further down in an actor's tree is not found.
Char* CharacterManager::FindByNode(const NiAVObject* node) const {
    const auto it = m_kCharsByNode.find(node);
    return it == m_kCharsByNode.end() ? nullptr : it->second;
}

// Compares names over all kinds of actors and returns the first in list order, so a mob can be
// found before a player of the same name.
Char* CharacterManager::FindByName(const char* name) const {
    if (!name) {
        return nullptr;
    }
    for (Char* actor : m_kCharList) {
        if (std::strcmp(actor->GetName(), name) == 0) {
            return actor;
        }
    }
    return nullptr;
}

Char* CharacterManager::FindByNameKey(const char (&name)[20]) const {
    // The 20-byte field may lack a terminator, which the string comparison needs; the copy
    // supplies it.
    const std::string text(CharacterManagerName20(name));
    return FindByName(text.c_str());
}

Char* CharacterManager::FindPlayerByName(const char (&name)[20]) const {
    const std::string text(CharacterManagerName20(name));
    return FindPlayerByNameText(text.c_str());
}

// Looks at player types only, so a mob or pet that bears the same name is passed over.
Char* CharacterManager::FindPlayerByNameText(const char* name) const {
    if (!name) {
        return nullptr;
    }
    for (Char* actor : m_kCharList) {
        if (actor->IsPlayerType() && std::strcmp(actor->GetName(), name) == 0) {
            return actor;
        }
    }
    return nullptr;
}

// Tells whether a pointer still belongs to a listed actor, without reading through it, so it can
// be asked about one that has been deleted. It hands the pointer back without const.
Char* CharacterManager::Contains(const Char* pkChar) const {
    const auto it = std::find(m_kCharList.begin(), m_kCharList.end(), pkChar);
    return it == m_kCharList.end() ? nullptr : *it;
}

// With several mobs of the same id, the one registered first is returned.
std::uint16_t CharacterManager::FindMobHandleById(std::uint16_t mobId) const {
    for (const Char* actor : m_kCharList) {
        if (actor->IsMob() && actor->GetShape().GetMobId() == mobId) {
            return actor->GetHandle();
        }
    }
    return kNoHandle;
}

// The result points into the queue and is void once the entry has been loaded or dropped.
PendingPlayerLoad* CharacterManager::FindPendingLoad(std::uint16_t handle) {
    for (PendingPlayerLoad& entry : m_kPendingLoads) {
        if (entry.m_kRecord.GetHandle() == handle) {
            return &entry;
        }
    }
    return nullptr;
}

// ---- removal ----------------------------------------------------------------------------

void CharacterManager::RemoveChar(Char* pkChar) {
    // Cuts the links to the char and then frees it. The steps before the delete read its node,
    // handle and seat, so the delete has to stay last. Callers walking the list must move their
    // iterator on before calling.
    if (!pkChar) {
        return;
    }
    // A waiting model load goes with its char: a char made later at the same address must
    // not take the old record.
    std::erase_if(m_kPendingMobLoads,
                  [pkChar](const PendingMobLoad& entry) { return entry.m_pkChar == pkChar; });
    std::erase_if(m_kPendingLoads,
                  [pkChar](const PendingPlayerLoad& entry) { return entry.m_pkChar == pkChar; });
    FieldScene::Instance().RemoveChar(pkChar->GetRootNode());
    // Both directions are needed: a passenger that goes gives up its seat, and a mover that goes
    // lets its passengers off.
    if (Char* vehicle = pkChar->GetVehicle(); vehicle && vehicle->IsMover()) {
        static_cast<Mover*>(vehicle)->ReleaseSeat(static_cast<std::uint32_t>(pkChar->GetSeat()));
    }
    if (pkChar->IsMover()) {
        static_cast<Mover*>(pkChar)->ReleasePassengers();
    }
    // No mover keeps a seat for a char that goes (whatever left it seated).
    for (Char* actor : m_kCharList) {
        if (actor != pkChar && actor->IsMover()) {
            static_cast<Mover*>(actor)->ForgetOccupant(pkChar);
        }
    }
    m_kCharList.remove(pkChar);
    // Only the entries that point at this actor leave the maps: a key another actor holds
    // stays with that actor.
    if (const auto it = m_kCharsByNode.find(pkChar->GetRootNode());
        it != m_kCharsByNode.end() && it->second == pkChar) {
        m_kCharsByNode.erase(it);
    }
    if (const auto it = m_kCharsByHandle.find(pkChar->GetHandle());
        it != m_kCharsByHandle.end() && it->second == pkChar) {
        m_kCharsByHandle.erase(it);
    }
    if (const auto it = std::find(m_kScriptedNpcs.begin(), m_kScriptedNpcs.end(), pkChar);
        it != m_kScriptedNpcs.end()) {
        m_kScriptedNpcs.erase(it);
    }
    // A player without a target and a char without a handle may hold the same empty value; the
    // last test keeps that from counting as a match.
    if (g_pkMainChar && g_pkMainChar != pkChar &&
        g_pkMainChar->GetTargetHandle() == pkChar->GetHandle() &&
        pkChar->GetHandle() != kNoHandle) {
        g_pkMainChar->SetTarget(nullptr);
    }
    if (g_pkMainChar && g_pkMainChar != pkChar) {
        g_pkMainChar->ForgetChar(pkChar);
    }
    if (const auto it = std::find_if(
            m_kPendingLoads.begin(), m_kPendingLoads.end(),
            [pkChar](const PendingPlayerLoad& entry) { return entry.m_pkChar == pkChar; });
        it != m_kPendingLoads.end()) {
        m_kPendingLoads.erase(it);
    }
    if (EffectMgr* effects = EffectMgr::GetInstance()) {
        effects->ForgetChar(pkChar);
    }
    // Cleared so that the many tests of this pointer do not take a freed player for a living one.
    if (g_pkMainChar == pkChar) {
        g_pkMainChar = nullptr;
    }
    delete pkChar;
}

// Walks the list and so goes by the handle each actor has now. It returns straight after the
// removal, because the loop must not step on from an erased entry.
bool CharacterManager::RemoveByHandle(const std::uint16_t* handle) {
    if (!handle) {
        return false;
    }
    for (Char* actor : m_kCharList) {
        if (actor->GetHandle() == *handle) {
            RemoveChar(actor);
            return true;
        }
    }
    return false;
}

// Only notes the handle; Update removes the actor after that actor's own update. A mark with no
// actor stays and applies to the next one under that handle, unless CreatePlayer clears it.
void CharacterManager::MarkForDeletion(std::uint16_t handle) {
    m_kDeleteHandles.insert(handle);
}

// The actor stays listed and can be found while it fades. Update deletes it once IsFading turns
// false.
void CharacterManager::BeginFadeOutRemoval(Char* pkChar) {
    if (!pkChar) {
        return;
    }
    pkChar->FadeOut();
    m_kFadingHandles.insert(pkChar->GetHandle());
}

// Removes all but the first actor, working from the back so that the head is never touched.
void CharacterManager::RemoveAll() {
    while (m_kCharList.size() > 1) {
        RemoveChar(m_kCharList.back());
    }
    // Handles are used again, so marks left from the old actors would hit new ones.
    m_kDeleteHandles.clear();
    m_kFadingHandles.clear();
    m_kPendingLoads.clear();
    m_kPendingMobLoads.clear();
    m_kScriptedNpcs.clear();
}

// Removes the head as well, so the local player is gone afterwards.
void CharacterManager::RemoveEverything() {
    RemoveAll();
    if (!m_kCharList.empty()) {
        RemoveChar(m_kCharList.front());
    }
}

void CharacterManager::ReleaseAll() {
    RemoveEverything();
    g_pkMainChar = nullptr;
}

// Keeps the head of the list, the NPCs and the vehicle the local player sits in, so that the
// player is not thrown off it.
void CharacterManager::RemoveNonNpcs() {
    const Char* vehicle = g_pkMainChar ? FindByHandle(g_pkMainChar->GetVehicleHandle()) : nullptr;
    auto it = m_kCharList.begin();
    if (it != m_kCharList.end()) {
        ++it;
    }
    while (it != m_kCharList.end()) {
        // Moved on before the removal: RemoveChar erases only this actor's entry, so the iterator
        // to the next one stays valid.
        Char* actor = *it++;
        if (actor->IsNpc() || actor == vehicle) {
            continue;
        }
        RemoveChar(actor);
    }
}

// Removes what lies beyond the local player's view distance, NPCs included, with only the head of
// the list exempt. Height counts in the distance, and an actor exactly on the limit stays.
void CharacterManager::RemoveFarChars() {
    if (!g_pkMainChar) {
        return;
    }
    const NiPoint3 centre = *g_pkMainChar->GetNodePosition();
    const auto distance = static_cast<float>(g_pkMainChar->GetViewDistance());
    auto it = m_kCharList.begin();
    if (it != m_kCharList.end()) {
        ++it;
    }
    while (it != m_kCharList.end()) {
        Char* actor = *it++;
        if ((*actor->GetNodePosition() - centre).Length() > distance) {
            RemoveChar(actor);
        }
    }
}

// ---- per frame --------------------------------------------------------------------------

void CharacterManager::LoadPending(const PendingPlayerLoad& entry, bool full) {
    // The model comes first, then a changed shape, then the state views and actions that show on
    // it. Without full, the metamorphosis and the named action are left out.
    Char* actor = entry.m_pkChar;
    const PlayerRecord& record = entry.m_kRecord;
    actor->LoadModel(true, 0);
    if (full && record.GetMetamorphMobId() != kNoHandle) {
        actor->SetMetamorphFlag(true);
        actor->Metamorphose(record.GetMetamorphMobId());
    }
    CharacterManagerStartAbStates(*actor, record.GetAbStateBits());
    actor->ReturnToIdle(false);
    actor->StartEmoteAt(record.GetActionViewId(), -1);
    if (full && !record.GetActionName().empty()) {
        actor->PlayNamedAction(record.GetActionName(), false);
    }
}

// Runs one frame in a fixed order: waiting mobs, at most one waiting player, then each actor's
// update followed at once by its removal if it is due. Queues are served first, so an actor loaded
// in this frame is also updated in it.
void CharacterManager::Update(float time) {
    // Counts updates since the last player load. After a load it is 0, the next update makes it 1
    // and loads nothing, and the one after makes it 2 and loads again: one player every second
    // update. The reset at 1000 only stops it from growing while nobody waits.
    if (++m_iLoadPacing > 1000) {
        m_iLoadPacing = 0;
    }
    LoadPendingMobs();
    if (!m_kPendingLoads.empty()) {
        const PendingPlayerLoad& front = m_kPendingLoads.front();
        if (Contains(front.m_pkChar)) {
            if (m_iLoadPacing >= 2) {
                m_iLoadPacing = 0;
                // The front is a reference into the queue and is gone after the pop, so the load
                // works on a copy.
                const PendingPlayerLoad entry = front;
                m_kPendingLoads.pop_front();
                LoadPending(entry, true);
            }
        } else {
            // The player was removed while waiting. The entry is dropped without resetting the
            // count, so the next one can load on the following update.
            m_kPendingLoads.pop_front();
        }
    }
    for (auto it = m_kCharList.begin(); it != m_kCharList.end();) {
        Char* actor = *it++;
        // The animation step follows in the field scene's character pass (SetEffectRoot).
        actor->Update(time);
        // Kept in a local because the actor is already freed when its mark is erased below.
        const std::uint16_t handle = actor->GetHandle();
        // A finished fade becomes a deletion mark, which the next test picks up in the same turn.
        if (m_kFadingHandles.count(handle) != 0 && !actor->IsFading()) {
            m_kFadingHandles.erase(handle);
            m_kDeleteHandles.insert(handle);
            platform::Log(platform::LogLevel::Debug, "Insert DeletedChar[ %s ]\n",
                          actor->GetName());
        }
        if (m_kDeleteHandles.count(handle) != 0) {
            RemoveChar(actor);
            m_kDeleteHandles.erase(handle);
        }
    }
    // Every NPC has chosen its marker again.
    Char::SetQuestMarksStale(false);
}

// Updates the actors and nothing else: waiting models are not loaded, and marks for fading or
// deletion stay until Update runs.
void CharacterManager::UpdatePreviewChars(float time) {
    for (auto it = m_kCharList.begin(); it != m_kCharList.end();) {
        Char* actor = *it++;
        actor->Update(time);
    }
}

// Loads a waiting player out of turn, without touching the pacing count. The entry is found by
// handle and must still belong to a listed actor; false means that nothing was waiting. The load
// is the reduced one, without metamorphosis and named action.
bool CharacterManager::LoadPendingNow(Char* pkChar) {
    if (!pkChar) {
        return false;
    }
    for (auto it = m_kPendingLoads.begin(); it != m_kPendingLoads.end(); ++it) {
        if (it->m_kRecord.GetHandle() == pkChar->GetHandle() && Contains(it->m_pkChar)) {
            // Copied because erasing the entry ends the iterator's use.
            const PendingPlayerLoad entry = *it;
            m_kPendingLoads.erase(it);
            LoadPending(entry, false);
            return true;
        }
    }
    return false;
}

// Reads a mob id of two bytes, an action of four and one more byte, with the lowest byte first: 2C
// 01 is mob 300. A body that is too short is ignored, a longer one is read up to its seventh byte.
void CharacterManager::PlayNpcScriptedAction(const std::uint8_t* body, std::size_t size) {
    constexpr std::size_t kBodySize = 7;
    if (!body || size < kBodySize) {
        return;
    }
    const auto mobId = static_cast<std::uint16_t>(body[0] | body[1] << 8);
    // Put together unsigned, so that the top byte can be shifted into the sign bit; four bytes of
    // FF give -1.
    const std::int32_t action = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(body[2]) | static_cast<std::uint32_t>(body[3]) << 8 |
        static_cast<std::uint32_t>(body[4]) << 16 | static_cast<std::uint32_t>(body[5]) << 24);
    // Only the first scripted NPC with this id plays the action, even if several share it.
    for (Char* actor : m_kScriptedNpcs) {
        if (actor->GetShape().GetMobId() == mobId) {
            actor->PlayNpcScriptedAction(action, body[6]);
            return;
        }
    }
}

// Stores the outline choice for both the chars and the shader before going through the list, so
// that the shader already has it when it is applied. Only actors listed now are changed by this
// call.
void CharacterManager::ApplyToonShading(bool outline) {
    Char::SetToonOutlineOption(outline);
    CarToonShader& toon = CarToonShader::GetInstance();
    toon.SetOutline(outline);
    for (Char* actor : m_kCharList) {
        if (CharacterManagerKeepsShading(*actor)) {
            continue;
        }
        if (actor->UsesPlainShader()) {
            toon.ApplyPlain(actor->GetRootNode());
        } else {
            toon.Apply(actor->GetRootNode());
        }
    }
}

#pragma once
// The owner of every actor on the client. The message handlers hand it the server's
// records of players, mobs, map objects, movers and pets; it makes and places the actors,
// registers them (its list, its maps by handle and by root node, the field scene), finds
// them again, updates them every frame, loads one queued player model every second
// update and removes actors at once, after a fade or at the next update. It also makes
// the local player (g_pkMainChar), always the first actor of its list.
//
// Message bodies of the list forms: a count byte, then that many records back to back;
// a body whose size is not 1 + count x record size is refused whole.

#include "actors/ActorRecords.h"
#include "actors/MainChar.h"
#include "app/IntervalTimer.h"
#include "engine/core/NiPoint3.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <set>
#include <string_view>

class Avatar;
class Mover;
class NiAVObject;
class Pet;

// A player created but whose model is not loaded yet. The abnormal-state and
// metamorphosis handlers edit the record's copy while it waits.
struct PendingPlayerLoad {
    PlayerRecord m_kRecord;
    Char* m_pkChar = nullptr;
};

// A mob of the sight messages made and placed whose model is bound at a later update.
struct PendingMobLoad {
    MobRecord m_kRecord;
    Char* m_pkChar = nullptr;
};

class CharacterManager {
public:
    // Mob models bound per update from the sight messages' queue: a list of 219 mobs, or
    // 30 looks never loaded before, never costs one frame all their models.
    static constexpr int kMobLoadsPerUpdate = 4;
    static constexpr std::uint16_t kNoHandle = 0xFFFF;
    static constexpr float kHideToggleInterval = 5.0f;

    CharacterManager();
    ~CharacterManager();
    CharacterManager(const CharacterManager&) = delete;
    CharacterManager& operator=(const CharacterManager&) = delete;

    // The one living instance (made by the start-up list), or null.
    static CharacterManager* GetInstance() { return ms_pkInstance; }

    // ---- creation ------------------------------------------------------------------------
    // The local player, registered first (not in the field scene); true.
    bool CreateMainChar();
    // A player announced again with its name moves and takes the record's mode; another
    // name replaces the actor. No model is loaded. Null when the record is refused.
    Char* CreatePlayerChar(const PlayerRecord& record);
    // The single-player message: CreatePlayerChar and a queued model load.
    Char* CreatePlayer(const PlayerRecord& record);
    // The list messages; false for a malformed body (nothing made) or at the first record
    // that makes nothing (the records after it are skipped).
    bool CreatePlayers(const std::uint8_t* body, std::size_t size);
    bool CreateMobs(const std::uint8_t* body, std::size_t size);
    bool CreateMovers(const std::uint8_t* body, std::size_t size);
    bool CreatePets(const std::uint8_t* body, std::size_t size);

    // The common mob and NPC road; an actor with the handle is replaced.
    Char* CreateMob(std::uint32_t mobId, std::uint16_t handle, const NiPoint3& position,
                    const NiPoint3& heading, bool isObject, bool isDead);
    Char* CreateMobFromRecord(const MobRecord& record);
    // The sight messages' road: the mob is made, placed and registered now; its model is
    // bound (and the record's idle, actions and states applied) by a later update, at most
    // kMobLoadsPerUpdate each. A mob whose model cannot be had is removed then.
    Char* CreateMobFromRecordPaced(const MobRecord& record);
    bool CreateMobsPaced(const std::uint8_t* body, std::size_t size);
    std::size_t GetPendingMobLoadCount() const { return m_kPendingMobLoads.size(); }
    Char* CreateObjectMob(const ObjectMobRecord& record);
    // An actor with the handle stays and is only placed and idled again.
    Char* CreateMover(std::uint32_t moverId, std::uint16_t handle, std::uint32_t hp,
                      std::uint8_t grade, const NiPoint3& position, const NiPoint3& heading);
    Char* CreateMoverFromRecord(const MoverRecord& record);
    Pet* CreatePet(std::uint32_t petId, std::uint16_t handle, const NiPoint3& position,
                   const NiPoint3& heading, std::string_view name);
    Pet* CreatePetFromRecord(const PetRecord& record);
    // Preview actors of the selection screens (not in the field scene, no handle check).
    Avatar* CreateAvatarFromPreview(const std::uint8_t* entry, std::size_t size,
                                    const NiPoint3& position, const NiPoint3& heading,
                                    int loadMode);
    Avatar* CreateAvatarFromShape(const std::uint8_t* shapeBlock, const NiPoint3& position,
                                  const NiPoint3& heading, int loadMode);

    // ---- lookup ----------------------------------------------------------------------------
    // Null for 0xFFFF; the handle map, then the main character, then the list.
    Char* FindByHandle(std::uint16_t handle) const;
    Char* FindByNode(const NiAVObject* node) const;
    // The first actor in list order with exactly that name; null for a null text.
    Char* FindByName(const char* name) const;
    // A 20-character name (terminated after 20 characters).
    Char* FindByNameKey(const char (&name)[20]) const;
    Char* FindPlayerByName(const char (&name)[20]) const;
    Char* FindPlayerByNameText(const char* name) const;
    // The pointer when it is still held, else null.
    Char* Contains(const Char* pkChar) const;
    std::uint16_t FindMobHandleById(std::uint16_t mobId) const;
    PendingPlayerLoad* FindPendingLoad(std::uint16_t handle);

    // ---- removal ---------------------------------------------------------------------------
    // Removes and deletes the actor at once; null is ignored.
    void RemoveChar(Char* pkChar);
    bool RemoveByHandle(const std::uint16_t* handle);
    // Removed at the next update.
    void MarkForDeletion(std::uint16_t handle);
    // Fades the actor out; it is removed at the update after the fade has ended.
    void BeginFadeOutRemoval(Char* pkChar);
    // Every actor but the main character, and the queues.
    void RemoveAll();
    // Every actor, the main character too.
    void RemoveEverything();
    // RemoveEverything; g_pkMainChar is null afterwards.
    void ReleaseAll();
    // Every actor but the main character, NPCs and the main character's vehicle.
    void RemoveNonNpcs();
    // Every actor farther from the main character than its view distance.
    void RemoveFarChars();

    // ---- per frame and others ------------------------------------------------------------
    void Update(float time);
    void UpdatePreviewChars(float time);
    // Loads the actor's queued model at once; false when it has no queued entry.
    bool LoadPendingNow(Char* pkChar);
    // Body: u16 mob id, u32 action, u8 value.
    void PlayNpcScriptedAction(const std::uint8_t* body, std::size_t size);
    // Stores the outline switch and shades every actor again (map objects of their own
    // shading are skipped).
    void ApplyToonShading(bool outline);

    // ---- state read by the frameworks ----------------------------------------------------
    const std::list<Char*>& GetCharList() const { return m_kCharList; }
    std::size_t GetCharCount() const { return m_kCharList.size(); }
    std::size_t GetPendingLoadCount() const { return m_kPendingLoads.size(); }
    bool IsFadingOut(std::uint16_t handle) const { return m_kFadingHandles.count(handle) != 0; }
    bool IsMarkedForDeletion(std::uint16_t handle) const {
        return m_kDeleteHandles.count(handle) != 0;
    }
    std::int32_t GetLoadPacing() const { return m_iLoadPacing; }

    std::uint8_t m_bHideOthersMap = 0;
    std::uint8_t m_bOthersHidden = 0;
    IntervalTimer m_kHideToggleTimer;

private:
    static CharacterManager* ms_pkInstance;

    void Register(Char* pkChar, bool inFieldScene);
    void Place(Char* pkChar, std::uint32_t x, std::uint32_t y, std::uint8_t direction) const;
    void LoadPending(const PendingPlayerLoad& entry, bool full);
    Char* MakeMob(std::uint32_t mobId, std::uint16_t handle, bool isObject);
    void PlaceMob(Char* actor, const NiPoint3& position, const NiPoint3& heading, bool isDead);
    void ApplyMobRecord(Char* actor, const MobRecord& record);
    void LoadPendingMobs();
    static NiPoint3 MobHeading(const MobRecord& record);
    // Deletes an avatar that was not made; else places, idles and registers it.
    Avatar* PlaceAvatar(Avatar* avatar, bool made, const NiPoint3& position,
                        const NiPoint3& heading, int loadMode);
    template <class Record, class Make>
    bool CreateFromList(const std::uint8_t* body, std::size_t size, Make make);

    std::deque<PendingPlayerLoad> m_kPendingLoads;
    std::deque<PendingMobLoad> m_kPendingMobLoads;
    std::set<std::uint16_t> m_kDeleteHandles;
    std::set<std::uint16_t> m_kFadingHandles;
    std::list<Char*> m_kCharList;
    std::list<Char*> m_kScriptedNpcs;
    std::map<const NiAVObject*, Char*> m_kCharsByNode;
    std::map<std::uint16_t, Char*> m_kCharsByHandle;
    std::int32_t m_iLoadPacing = 0;
};

// The heading of a direction byte: the +Y axis turned about +Z by direction x 2 degrees.
NiPoint3 HeadingFromDirection(std::uint8_t direction);

#pragma once
// What the world asks of the layers beside it (the game clock of the login data, the
// local player and the other characters of the actors): filled by the client's start-up.
// An empty slot answers as if there were nothing to ask: no main character, no target,
// the game clock standing still at the frame time.

#include "engine/core/NiPoint3.h"

#include <cstdint>
#include <functional>
#include <vector>

class Char;
class DropItem;
class NiAVObject;

// The main character's current target as the ground ring shows it.
struct FieldTargetInfo {
    enum Kind : int { TARGET_NPC = 0, TARGET_MONSTER = 1, TARGET_SELF = 2, TARGET_PLAYER = 3 };
    NiPoint3 m_kPosition;
    int m_iKind = TARGET_PLAYER;
    int m_iLevelDifference = 0; // the monster's level minus the player's
    bool m_bPartyMember = false; // in the player's party or raid
    bool m_bHidden = false;      // the target's flag byte that hides the ring
    float m_fMarkSize = 0.0f;    // the view row's ground-mark size; 0: the default
};

// A character met by a pick: the char and what the pick rules ask of it.
struct FieldPickedChar {
    Char* m_pkChar = nullptr;
    bool m_bMainChar = false;
    bool m_bMonster = false;
    bool m_bAlive = true;
};

struct WorldServices {
    // The running game seconds at the time (LoginInfo::UpdateGameClock, which advances
    // the clock).
    std::function<float(float now)> m_kUpdateGameClock;
    // The length of a game day in seconds (the server may change it).
    std::function<float()> m_kGameDayLength;
    // The main character's look-at point; false without a main character.
    std::function<bool(NiPoint3& point)> m_kMainCharLookAt;
    // The main character's scene node; null without one.
    std::function<NiAVObject*()> m_kMainCharNode;
    // True while the main character walks a path.
    std::function<bool()> m_kMainCharHasMovePath;
    // The main character's current target; false without one.
    std::function<bool(FieldTargetInfo& target)> m_kTargetInfo;
    // The char whose "_CharZarun_" node this is; false for none.
    std::function<bool(NiAVObject* node, FieldPickedChar& picked)> m_kCharOfNode;
    // The nodes of the characters whose monster view row blocks the camera.
    std::function<void(std::vector<NiAVObject*>& nodes)> m_kCameraBlockNodes;
    // The dropped item whose "_DropItem_" node this is (DropItemManager); null for none.
    std::function<DropItem*(NiAVObject* node)> m_kDropItemOfNode;
    // The decals of the frame (DecalMgr::UpdateDecals).
    std::function<void(float time)> m_kUpdateDecals;
    // Removes every decal of a cleared map (DecalMgr::RemoveAll).
    std::function<void()> m_kRemoveDecals;
    // The world effects of the frame (EffectMgr::Update).
    std::function<void(float time)> m_kUpdateEffects;
    // Empties the dropped-item list and the scripted-scenario object table of a cleared map.
    std::function<void()> m_kClearMapObjects;
};

WorldServices& GetWorldServices();

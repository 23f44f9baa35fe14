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
class NiNode;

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

// What the frame's character pass asks of the char behind a node of the character set.
struct FieldPassChar {
    Char* m_pkChar = nullptr;
    bool m_bVisible = false;       // Char::IsVisible
    bool m_bHiddenBySkill = false; // a skill keeps the char from being drawn
    NiPoint3 m_kPosition;          // Char::GetPosition
    std::uint32_t m_uiTint = 0;    // the colour key of its abnormal states; 0 for none
    bool m_bHostile = false;       // may be attacked by the main character
    bool m_bNpc = false;
    bool m_bGatherObject = false;
    bool m_bDying = false;         // a killing blow is pending: no longer a front enemy
    bool m_bPartyMember = false;   // its name is in the main character's party
    NiPoint3 m_kHeadPoint;         // its overhead anchor, else its position 10 higher
};

// A char (or a mini house) that may take one of the pooled blob shadows.
struct FieldShadowCaster {
    NiAVObject* m_pkOwner = nullptr;
    NiPoint3 m_kPosition;         // the owner's node position
    bool m_bPlainShader = false;  // drawn plain (UsesPlainShaderEx): passed over
    float m_fSize = 50.0f;        // the shadow's side; 0: it has none
    bool m_bShown = true;         // drawn in its shape and seen under its abnormal states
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
    // Empties the dropped-item list and the scripted-scenario object table of a cleared map.
    std::function<void()> m_kClearMapObjects;

    // The frame's character pass. The char of a node of the character set; false for
    // none (CharacterManager).
    std::function<bool(NiAVObject* node, FieldPassChar& pass)> m_kPassCharOfNode;
    // The pass's sight result: the char's hidden byte moves to its previous-hidden byte
    // and takes the new one.
    std::function<void(Char* pkChar, bool hidden)> m_kSetCharHidden;
    // The node the char now hangs under, and whether it hung nowhere in the last pass (its
    // lights must be gathered again); the char advances its animation.
    std::function<void(Char* pkChar, NiNode* root, bool rehung)> m_kSetCharEffectRoot;
    // The target kind (0 enemies, 1 none, 2 party members) of the skill the main
    // character aims with the skill-area mark; -1 while it aims none.
    std::function<int()> m_kAimedSkillTargetKind;
    // Every char of the character manager's list that may take a shadow, and the mini
    // houses standing in the field (waits for the mini-house manager).
    std::function<void(std::vector<FieldShadowCaster>& casters)> m_kShadowCasters;
    std::function<void(std::vector<FieldShadowCaster>& houses)> m_kShadowHouses;
    // The effects of the frame (EffectMgr::Update).
    std::function<void(float time)> m_kUpdateEffects;

    // ---- the mini-house room ----
    // A request of department 35 on the zone connection (the command and its body).
    std::function<void(std::uint32_t command, const std::uint8_t* body, std::size_t size)>
        m_kSendMiniHouse;
};

WorldServices& GetWorldServices();

#pragma once
// The cache of actor models by class, preloaded at start-up and cleared at shut-down.
// So far its lifetime (the start-up list makes it in its place of the start-up order and
// destroys it in reverse, and it is published while it lives) and the on-demand loading
// of one action sequence into an actor.

#include "engine/core/NiPointer.h"

#include <cstdint>

class NiActorManager;
class NiControllerSequence;

class ActorModelCache {
public:
    ActorModelCache();
    ~ActorModelCache();
    ActorModelCache(const ActorModelCache&) = delete;
    ActorModelCache& operator=(const ActorModelCache&) = delete;

    // The one living instance, or null.
    static ActorModelCache* GetInstance() { return ms_pkInstance; }

    // Loads the models of the character classes ahead of use. The class models are
    // not loaded by this program yet, so nothing is cached; true.
    bool PreloadClassModels();
    // Drops every cached model.
    void Clear();
    bool IsPreloaded() const { return m_bPreloaded; }

    // The KF sequence of an action code for an actor of a class and gender, loaded from
    // the KF file the actor's animation set names for the code; null when the set has no
    // such code or the file does not hold it. The caller stores it in the actor.
    // The actors of players, mobs, movers and pets, each a new object the caller owns, or
    // null when the data has none. So far a mob's actor is read from its view row's model
    // folder on every call and the other kinds give null; the cache's own loading (kept
    // master copies, textures, scales, player sequence stores) answers them fully.
    NiPointer<NiActorManager> GetPlayerActor(std::uint8_t classId, std::uint8_t gender, int mode);
    NiPointer<NiActorManager> GetMobActor(std::uint16_t mobId);
    NiPointer<NiActorManager> GetMoverActor(std::uint32_t moverId);
    NiPointer<NiActorManager> GetPetActor(std::uint32_t petId);

    static NiPointer<NiControllerSequence> LoadActionSequence(NiActorManager* manager, std::uint8_t classId,
                                                              std::uint8_t gender,
                                                              std::uint32_t code);

private:
    static ActorModelCache* ms_pkInstance;
    bool m_bPreloaded = false;
};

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
    static NiPointer<NiControllerSequence> LoadActionSequence(NiActorManager* manager, std::uint8_t classId,
                                                              std::uint8_t gender,
                                                              std::uint32_t code);

private:
    static ActorModelCache* ms_pkInstance;
    bool m_bPreloaded = false;
};

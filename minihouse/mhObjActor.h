#pragma once
// The animation actor of a mini-house model: what plays on the model's actor manager each
// frame. The furniture's actor (mhObjAniActor) follows the furniture's animation rows; the
// dice game's die (MHDiceAniActor) plays the sequence of its thrown value. The base plays
// nothing.

#include "engine/animation/NiActorManager.h"

class mhObjActor {
public:
    mhObjActor() = default;
    virtual ~mhObjActor() = default;
    mhObjActor(const mhObjActor&) = default;
    mhObjActor& operator=(const mhObjActor&) = default;

    // Advances the actor manager to the time; answers whether anything was animated.
    virtual int Update(float fTime, NiActorManager* pkActor) {
        (void)fTime;
        (void)pkActor;
        return 0;
    }
    // Whether the actor may start and may end a sequence now (the actors built so far
    // always may).
    virtual bool CanBegin() const { return false; }
    virtual bool CanEnd() const { return false; }
};

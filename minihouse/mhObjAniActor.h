#pragma once
// The animation actor of one piece of furniture: which animation row of MiniHouseObjAni
// the piece plays and which it plays next. Playing a row sets the actor manager's target
// sequence to the row's sequence; when that sequence has run past its end the chain moves
// on: an appear row (10001) to its next row, a chained row (10000) to its next one while
// that is another row id not above 10000, and a disappear row (10002) reports its end so
// that the room removes the piece.

#include "minihouse/mhObjActor.h"

#include <cstdint>

class mhObjAniActor : public mhObjActor {
public:
    static constexpr std::uint16_t kNone = 0xFFFF;
    // Row kinds.
    static constexpr std::uint16_t kChainKind = 10000;
    static constexpr std::uint16_t kAppearKind = 10001;
    static constexpr std::uint16_t kDisappearKind = 10002;
    // The sequence an animation id without a row asks for.
    static constexpr std::uint32_t kNoRowSequence = 101000;
    // Update's answers: not animated, animated, the disappear animation has ended.
    static constexpr int kNotAnimated = 0;
    static constexpr int kAnimated = 1;
    static constexpr int kDisappeared = 10002;

    // Plays the row of the animation id and queues the next id; an id without a row asks
    // for kNoRowSequence and answers false. False without an actor manager.
    bool Play(std::uint16_t usAnimationId, std::uint16_t usNextId, NiActorManager* pkActor);
    // The chain step at the time, then the actor manager advanced to it.
    int Update(float fTime, NiActorManager* pkActor) override;
    bool CanBegin() const override { return true; }
    bool CanEnd() const override { return true; }
    // The actor manager's target sequence has run past its end.
    static bool TargetEnded(const NiActorManager* pkActor);

    std::uint16_t GetCurrent() const { return m_usCurrent; }
    std::uint16_t GetQueued() const { return m_usQueued; }
    void Reset() { m_usCurrent = m_usQueued = kNone; }

private:
    std::uint16_t m_usCurrent = kNone;
    std::uint16_t m_usQueued = kNone;
};

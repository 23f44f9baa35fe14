#pragma once
// One die of the dice game's throw: the die's actor manager plays the sequence of the
// thrown face, numbered face x 100 + the die's number (302 for a three on die 2).

#include "minihouse/mhObjActor.h"

#include <cstdint>

class MHDiceAniActor : public mhObjActor {
public:
    static constexpr std::uint16_t kNoSequence = 999;

    explicit MHDiceAniActor(std::uint16_t usDie = 1) : m_usDie(usDie) {}

    // Nothing before a sequence was played or while the manager lacks it; else the manager
    // advanced to the time and its scene updated.
    int Update(float fTime, NiActorManager* pkActor) override;
    bool CanBegin() const override { return true; }
    bool CanEnd() const override { return true; }

    // Plays the sequence die number + offset (the offset is the face x 100) from its start
    // at the time; false without the manager or the sequence.
    bool PlaySequence(std::uint32_t uiOffset, NiActorManager* pkActor, float fTime);

    // The thrown value (face x 100, 100-600) the next PlaySequence takes.
    void SetValue(std::uint16_t usValue) { m_usValue = usValue; }
    std::uint16_t GetValue() const { return m_usValue; }
    std::uint16_t GetDie() const { return m_usDie; }
    std::uint16_t GetSequence() const { return m_usSequence; }

private:
    std::uint16_t m_usSequence = kNoSequence;
    std::uint16_t m_usDie = 1;
    std::uint16_t m_usValue = 100;
};

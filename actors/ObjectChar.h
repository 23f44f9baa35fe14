#pragma once
// A static map object shown as an actor (a gate, a door, a wreck): it never turns, fades
// in and plays its 801000 action when it returns to idle, and stays visible at any
// distance once it is destroyed. No creation road of the character manager makes one:
// callers construct it themselves.

#include "actors/Char.h"

class ObjectChar : public Char {
public:
    ObjectChar() = default;
    ~ObjectChar() override;

    void ReturnToIdle(bool flag) override;
    void UpdateRotation(float time) override;
    bool PlayDead() override;
};

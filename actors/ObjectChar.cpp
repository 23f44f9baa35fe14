/*
 * Lets Char do its own work first where it is called, then adds the object's idle action and
 * fade-in, leaves rotation updates empty, and exempts a dead object from culling whatever the base
 * call returned.
 */
#include "actors/ObjectChar.h"

namespace {
constexpr std::int32_t kObjectCharIdleAction = 801000;
}

ObjectChar::~ObjectChar() = default;

void ObjectChar::ReturnToIdle(bool flag) {
    Char::ReturnToIdle(flag);
    PlayIdle();
    FadeIn();
    StartAction(kObjectCharIdleAction);
}

void ObjectChar::UpdateRotation(float) {}

bool ObjectChar::PlayDead() {
    const bool played = Char::PlayDead();
    SetNeverCulled(true);
    return played;
}

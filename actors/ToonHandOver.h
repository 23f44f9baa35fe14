#pragma once
// The screens that draw actors through a camera of their own (character select, creation,
// the hair shop, the game's field) take the shared toon settings over when they start and
// give them back when they stop: the outline's width and fading follow the distance from
// the camera that draws the actors, not from the application's camera at the origin.

#include "engine/core/NiPointer.h"

class NiCamera;

class ToonHandOver {
public:
    ToonHandOver();
    ~ToonHandOver();
    ToonHandOver(const ToonHandOver&) = delete;
    ToonHandOver& operator=(const ToonHandOver&) = delete;

    // Remembers the settings' camera, then sets the room's camera and width.
    void Take(NiCamera* pkCamera, float fOutlineWidth);
    // The game's outline width and the remembered camera; nothing when nothing was taken.
    void GiveBack();
    bool IsTaken() const { return m_bTaken; }

private:
    NiPointer<NiCamera> m_spSavedCamera;
    bool m_bTaken = false;
};

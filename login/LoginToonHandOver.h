#pragma once
// The login road's rooms (character select, creation, hair shop) draw their actors' outlines
// through their own camera and with a width of their own: a room takes the shared toon
// settings over when it starts and gives them back when it stops (the game's width and
// the camera they had before).

#include "engine/core/NiPointer.h"

class NiCamera;

class LoginToonHandOver {
public:
    LoginToonHandOver();
    ~LoginToonHandOver();
    LoginToonHandOver(const LoginToonHandOver&) = delete;
    LoginToonHandOver& operator=(const LoginToonHandOver&) = delete;

    // Remembers the settings' camera, then sets the room's camera and width.
    void Take(NiCamera* pkCamera, float fOutlineWidth);
    // The game's outline width and the remembered camera; nothing when nothing was taken.
    void GiveBack();
    bool IsTaken() const { return m_bTaken; }

private:
    NiPointer<NiCamera> m_spSavedCamera;
    bool m_bTaken = false;
};

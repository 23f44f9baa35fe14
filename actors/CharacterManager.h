#pragma once
// The owner of every actor on the client. So far only the process-wide pointer to the
// local player that lower layers read (actors/MainChar.h).

#include "actors/MainChar.h"

// The character manager itself: so far only its lifetime (made and destroyed by the
// start-up list, published while it lives).
class CharacterManager {
public:
    CharacterManager();
    ~CharacterManager();
    CharacterManager(const CharacterManager&) = delete;
    CharacterManager& operator=(const CharacterManager&) = delete;

    static CharacterManager* GetInstance() { return ms_pkInstance; }

    // Makes the main character (g_pkMainChar) when there is none; true.
    bool Initialize();
    // Deletes every character the manager holds, the main character too.
    void RemoveAll();

private:
    static CharacterManager* ms_pkInstance;
    MainChar* m_pkMainChar = nullptr;
};

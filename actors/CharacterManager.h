#pragma once
// The owner of every actor on the client. So far only the process-wide pointer to the
// local player that lower layers read (actors/MainChar.h).

#include "actors/MainChar.h"

#include <cstdint>
#include <map>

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

    // The char with the handle: the handle map first, then the main character; null for
    // 0xFFFF and unknown handles.
    Char* FindByHandle(std::uint16_t handle) const;
    // The handle map does not own its chars; a char leaves it before it is deleted. A
    // char replaces the one mapped under the same handle.
    void MapHandle(Char* pkChar);
    void UnmapHandle(std::uint16_t handle);

private:
    static CharacterManager* ms_pkInstance;
    MainChar* m_pkMainChar = nullptr;
    std::map<std::uint16_t, Char*> m_kCharsByHandle;
};

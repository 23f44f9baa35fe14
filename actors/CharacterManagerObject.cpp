/*
 * Keeps the local player and a map from handles to characters. Initialize makes the player and
 * publishes it in g_pkMainChar, MapHandle and UnmapHandle maintain the map, and FindByHandle reads
 * it. RemoveAll, which the destructor also runs, deletes the player and empties the map.
 */
#include "actors/CharacterManager.h"

CharacterManager* CharacterManager::ms_pkInstance = nullptr;

CharacterManager::CharacterManager() {
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
}

CharacterManager::~CharacterManager() {
    RemoveAll();
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

bool CharacterManager::Initialize() {
    if (!m_pkMainChar) {
        m_pkMainChar = new MainChar();
        g_pkMainChar = m_pkMainChar;
    }
    return true;
}

void CharacterManager::RemoveAll() {
    if (g_pkMainChar == m_pkMainChar) {
        g_pkMainChar = nullptr;
    }
    m_kCharsByHandle.clear();
    delete m_pkMainChar;
    m_pkMainChar = nullptr;
}

Char* CharacterManager::FindByHandle(std::uint16_t handle) const {
    constexpr std::uint16_t kNoHandle = 0xFFFF;
    if (handle == kNoHandle) {
        return nullptr;
    }
    const auto it = m_kCharsByHandle.find(handle);
    if (it != m_kCharsByHandle.end()) {
        return it->second;
    }
    // The local player is found by its own handle even when MapHandle was not called for it.
    if (g_pkMainChar && g_pkMainChar->GetHandle() == handle) {
        return g_pkMainChar;
    }
    return nullptr;
}

void CharacterManager::MapHandle(Char* pkChar) {
    if (pkChar && pkChar->GetHandle() != 0xFFFF) {
        m_kCharsByHandle[pkChar->GetHandle()] = pkChar;
    }
}

void CharacterManager::UnmapHandle(std::uint16_t handle) {
    m_kCharsByHandle.erase(handle);
}

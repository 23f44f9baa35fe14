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
    delete m_pkMainChar;
    m_pkMainChar = nullptr;
}

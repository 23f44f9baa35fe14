#include "actors/CharacterManager.h"

CharacterManager* CharacterManager::ms_pkInstance = nullptr;

CharacterManager::CharacterManager() {
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
}

CharacterManager::~CharacterManager() {
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

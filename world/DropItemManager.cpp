#include "world/DropItemManager.h"

DropItemManager* DropItemManager::ms_pkInstance = nullptr;

DropItemManager::DropItemManager() {
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
}

DropItemManager::~DropItemManager() {
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

bool DropItemManager::Initialize() {
    m_bInitialized = true;
    return true;
}

void DropItemManager::Shutdown() {
    m_bInitialized = false;
}

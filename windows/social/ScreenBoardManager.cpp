/*
 * Publishes the first instance constructed until that instance is destroyed; later ones leave the
 * pointer alone, and Init and Shutdown just switch the ready flag.
 */
#include "windows/social/ScreenBoardManager.h"

ScreenBoardManager* ScreenBoardManager::ms_pkInstance = nullptr;

ScreenBoardManager::ScreenBoardManager() {
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
}

ScreenBoardManager::~ScreenBoardManager() {
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

bool ScreenBoardManager::Init() {
    m_bInitialized = true;
    return true;
}

void ScreenBoardManager::Shutdown() {
    m_bInitialized = false;
}

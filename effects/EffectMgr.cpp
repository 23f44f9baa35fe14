#include "effects/EffectMgr.h"

EffectMgr* EffectMgr::ms_pkInstance = nullptr;
TextEffMgr* TextEffMgr::ms_pkInstance = nullptr;

EffectMgr::EffectMgr() {
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
}

EffectMgr::~EffectMgr() {
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

TextEffMgr::TextEffMgr() {
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
}

TextEffMgr::~TextEffMgr() {
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

bool EffectMgr::Initialize() {
    if (!m_spTexturePalette) {
        m_spTexturePalette = new NiDefaultTexturePalette();
    }
    return true;
}

void EffectMgr::ClearLists() {
    m_spTexturePalette = nullptr;
}

bool TextEffMgr::Init() {
    m_bInitialized = true;
    return true;
}

void TextEffMgr::Shutdown() {
    m_bInitialized = false;
}

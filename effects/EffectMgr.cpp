#include "effects/EffectMgr.h"

#include "app/ResourcePaths.h"
#include "data/DataRow.h"
#include "engine/core/NiSceneHelpers.h"

EffectMgr* EffectMgr::ms_pkInstance = nullptr;
TextEffMgr* TextEffMgr::ms_pkInstance = nullptr;
bool EffectMgr::ms_bEffectsEnabled = true;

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

void EffectMgr::PlaySkillEffect(const DataRow& row, std::int32_t actionCode, float delay,
                                Char* caster, Char* target, std::uint16_t skillId,
                                NiControllerSequence* sequence) {
    if (!row || !caster) {
        return;
    }
    ++m_uiSkillEffectCount;
    m_kLastSkillEffect = {row.U16(0), actionCode, delay, caster, target, skillId, sequence};
}

bool EffectMgr::Initialize() {
    if (!m_spTexturePalette) {
        m_spTexturePalette = new NiDefaultTexturePalette();
    }
    return true;
}

void EffectMgr::ClearLists() {
    m_kLive.clear();
    m_spTexturePalette = nullptr;
    m_kNifCache.clear();
}

NiNode* EffectMgr::GetEffectNif(const char* pcName) {
    if (!ms_bEffectsEnabled || !pcName) {
        return nullptr;
    }
    if (auto it = m_kNifCache.find(pcName); it != m_kNifCache.end()) {
        return it->second;
    }
    InitResourcePaths();
    const std::string kPath = std::string(GetEffectResourcePath()) + pcName + ".nif";
    NiNodePtr spScene = LoadNifObject(kPath.c_str(), m_spTexturePalette);
    if (!spScene) {
        return nullptr;
    }
    spScene->SetName(pcName);
    m_kNifCache[pcName] = spScene;
    return spScene;
}

Effect* EffectMgr::CreateEffectByName(const char* pcName, const NiPoint3& kPosition,
                                      const NiMatrix3& kRotation) {
    if (!pcName || !*pcName) {
        return nullptr;
    }
    NiNode* pkScene = GetEffectNif(pcName);
    if (!pkScene) {
        return nullptr;
    }
    NiNodePtr spClone = static_cast<NiNode*>(pkScene->Clone());
    if (!spClone) {
        return nullptr;
    }
    spClone->SetTranslate(kPosition);
    spClone->SetRotate(kRotation);
    EffectPtr spEffect = new Effect(spClone, pcName);
    m_kLive.push_back(spEffect);
    return spEffect;
}

Effect* EffectMgr::CreateEffectById(std::uint16_t, const NiPoint3&, const NiMatrix3&) {
    return nullptr;
}

void EffectMgr::StartEffect(Effect* pkEffect) {
    if (pkEffect) {
        pkEffect->SetStarted(true);
    }
}

void EffectMgr::RemoveEffect(Effect* pkEffect) {
    std::erase_if(m_kLive, [pkEffect](const EffectPtr& spLive) { return spLive == pkEffect; });
}

bool TextEffMgr::Init() {
    m_bInitialized = true;
    return true;
}

void TextEffMgr::Shutdown() {
    m_bInitialized = false;
}

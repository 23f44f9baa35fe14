#include "engine/core/NiTexture.h"

NiImplementRTTI(NiTexture, NiObjectNET);

namespace {
NiTexture* g_pkOldest = nullptr;
NiTexture* g_pkNewest = nullptr;
NiTexture::FormatPrefs g_kDefaultPrefs;
} // namespace

RecursiveLock& NiTexture::GetListLock() {
    static RecursiveLock lock;
    return lock;
}

NiTexture* NiTexture::GetListHead() {
    return g_pkOldest;
}

NiTexture::NiTexture() {
    RecursiveLockGuard guard(GetListLock());
    m_pkPrev = g_pkNewest;
    if (g_pkNewest) {
        g_pkNewest->m_pkNext = this;
    } else {
        g_pkOldest = this;
    }
    g_pkNewest = this;
}

NiTexture::~NiTexture() {
    m_pkRendererData.reset();
    RecursiveLockGuard guard(GetListLock());
    (m_pkPrev ? m_pkPrev->m_pkNext : g_pkOldest) = m_pkNext;
    (m_pkNext ? m_pkNext->m_pkPrev : g_pkNewest) = m_pkPrev;
}

const NiTexture::FormatPrefs& NiTexture::GetDefaultFormatPrefs() {
    return g_kDefaultPrefs;
}

void NiTexture::SetDefaultFormatPrefs(const FormatPrefs& prefs) {
    g_kDefaultPrefs = prefs;
}

NiObject* NiTexture::MakeClone(NiCloneContext&) {
    return this;
}

void NiTexture::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObjectNET::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiTexture"));
}

/*
 * Appends each texture to a doubly linked list as it is constructed and unlinks it as it is
 * destroyed, so a walk from the head meets textures in order of construction. Both ends change
 * under the list lock, while the default preferences are a plain global with no lock.
 */
#include "engine/core/NiTexture.h"

NiImplementRTTI(NiTexture, NiObjectNET);

namespace {
NiTexture* g_pkOldestTexture = nullptr;
NiTexture* g_pkNewestTexture = nullptr;
NiTexture::FormatPrefs g_kDefaultPrefs;
} // namespace

RecursiveLock& NiTexture::GetListLock() {
    // Built on the first call, so a texture constructed during static initialisation finds the
    // lock ready.
    static RecursiveLock lock;
    return lock;
}

NiTexture* NiTexture::GetListHead() {
    return g_pkOldestTexture;
}

NiTexture::NiTexture() {
    RecursiveLockGuard guard(GetListLock());
    m_pkPrev = g_pkNewestTexture;
    if (g_pkNewestTexture) {
        g_pkNewestTexture->m_pkNext = this;
    } else {
        g_pkOldestTexture = this;
    }
    g_pkNewestTexture = this;
}

NiTexture::~NiTexture() {
    // Deleted before the lock is taken, so this destructor does not hold the list while renderer
    // cleanup runs.
    m_pkRendererData.reset();
    RecursiveLockGuard guard(GetListLock());
    (m_pkPrev ? m_pkPrev->m_pkNext : g_pkOldestTexture) = m_pkNext;
    (m_pkNext ? m_pkNext->m_pkPrev : g_pkNewestTexture) = m_pkPrev;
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

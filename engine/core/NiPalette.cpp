/*
 * Builds, copies, loads and saves colour tables, and ties them to a shared list and the renderer.
 * Constructors append the palette to a doubly linked list under its lock, and the destructor
 * unlinks it. A palette filled by a constructor or the stream is passed to the current renderer,
 * if there is one; assignment instead discards the renderer's data and sets the changed flag.
 */
#include "engine/core/NiPalette.h"

#include "engine/core/NiRenderer.h"
#include "engine/core/NiStream.h"

#include <algorithm>

NiImplementRTTI(NiPalette, NiObject);

namespace {
NiPalette* g_pkOldestPalette = nullptr;
NiPalette* g_pkNewestPalette = nullptr;
} // namespace

RecursiveLock& NiPalette::GetListLock() {
    // Created on first use, so palettes built during static initialization find it ready. Being
    // recursive, it lets a thread that is walking the list create or destroy palettes.
    static RecursiveLock lock;
    return lock;
}

NiPalette* NiPalette::GetListHead() {
    return g_pkOldestPalette;
}

void NiPalette::AddToList() {
    RecursiveLockGuard guard(GetListLock());
    m_pkPrev = g_pkNewestPalette;
    m_pkNext = nullptr;
    if (g_pkNewestPalette) {
        g_pkNewestPalette->m_pkNext = this;
    } else {
        g_pkOldestPalette = this;
    }
    g_pkNewestPalette = this;
}

void NiPalette::RemoveFromList() {
    // At either end of the list the missing neighbour's link is replaced by the matching global,
    // so removing the sole palette leaves both globals null.
    RecursiveLockGuard guard(GetListLock());
    (m_pkPrev ? m_pkPrev->m_pkNext : g_pkOldestPalette) = m_pkNext;
    (m_pkNext ? m_pkNext->m_pkPrev : g_pkNewestPalette) = m_pkPrev;
    m_pkPrev = m_pkNext = nullptr;
}

void NiPalette::TellRenderer(NiPalette* palette) {
    if (NiRenderer* renderer = NiRenderer::GetRenderer()) {
        renderer->CreatePaletteRendererData(palette);
    }
}

// The renderer is not told yet, as there are no entries; LoadBinary tells it once they are read.
NiPalette::NiPalette() {
    AddToList();
}

NiPalette::NiPalette(bool hasAlpha, std::uint32_t count, const PaletteEntry* entries)
    : m_bAlpha(hasAlpha), m_kEntries(std::min(count, MAX_ENTRIES)) {
    if (entries) {
        // The array's clamped size bounds the copy: a count of 300 reads 256 entries.
        std::copy(entries, entries + m_kEntries.size(), m_kEntries.begin());
    }
    AddToList();
    TellRenderer(this);
}

NiPalette::NiPalette(const NiPalette& other)
    : NiObject(), m_bAlpha(other.m_bAlpha), m_kEntries(other.m_kEntries) {
    AddToList();
    TellRenderer(this);
}

NiPalette& NiPalette::operator=(const NiPalette& other) {
    if (this != &other) {
        SetRendererData(nullptr);
        m_bAlpha = other.m_bAlpha;
        m_kEntries = other.m_kEntries;
        m_bChanged = true;
    }
    return *this;
}

NiPalette::~NiPalette() {
    delete m_pkRendererData;
    RemoveFromList();
}

NiObject* NiPalette::CreateObject() {
    return new NiPalette;
}

void NiPalette::SetRendererData(RendererData* data) {
    // Setting the same pointer again must not delete the data still in use.
    if (data != m_pkRendererData) {
        delete m_pkRendererData;
        m_pkRendererData = data;
    }
}

bool NiPalette::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    std::uint32_t count = 0;
    if (!NiObject::LoadBinary(stream) || !stream.ReadBool(m_bAlpha) || !in.ReadUInt32(count)) {
        return false;
    }
    // Checked before the multiplication below, which would wrap in 32 bits: a count of
    // 1,073,741,824 times 4 gives 0. Within the limit at most 1024 bytes are read.
    if (count > MAX_ENTRIES) {
        stream.MarkDamaged("palette with more than 256 entries");
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!in.ReadArray(bytes, count * 4)) {
        return false;
    }
    m_kEntries.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        m_kEntries[i] =
            PaletteEntry{bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
    }
    m_bChanged = true;
    TellRenderer(this);
    return true;
}

bool NiPalette::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    bool ok = NiObject::SaveBinary(stream) && stream.WriteBool(m_bAlpha) &&
              out.WriteUInt32(GetNumEntries());
    for (const PaletteEntry& entry : m_kEntries) {
        const std::uint8_t bytes[4] = {entry.m_ucRed, entry.m_ucGreen, entry.m_ucBlue,
                                       entry.m_ucAlpha};
        ok = ok && out.Write(bytes, 4) == 4;
    }
    return ok;
}

bool NiPalette::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    const auto* palette = static_cast<const NiPalette*>(other);
    return m_bAlpha == palette->m_bAlpha && m_kEntries == palette->m_kEntries;
}

void NiPalette::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPalette"));
}

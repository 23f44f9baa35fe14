#pragma once
// The colours of a palettized image: up to 256 entries of red, green, blue and alpha
// bytes. Every live palette is on a process-wide list (like textures), and the renderer
// is told when one is made or loaded.

#include "engine/core/NiObject.h"
#include "engine/core/RecursiveLock.h"

#include <cstdint>
#include <vector>

class NiPalette : public NiObject {
    NiDeclareRTTI;

public:
    struct PaletteEntry {
        std::uint8_t m_ucRed = 0;
        std::uint8_t m_ucGreen = 0;
        std::uint8_t m_ucBlue = 0;
        std::uint8_t m_ucAlpha = 0;
        bool operator==(const PaletteEntry& other) const = default;
    };
    // Palettized formats index with at most 8 bits.
    static constexpr std::uint32_t MAX_ENTRIES = 256;

    NiPalette();
    // Copies `count` entries (at most MAX_ENTRIES); null entries leave them black.
    NiPalette(bool hasAlpha, std::uint32_t count, const PaletteEntry* entries);
    NiPalette(const NiPalette& other);
    // Drops the renderer's data, copies the flag and entries and marks the palette changed.
    NiPalette& operator=(const NiPalette& other);
    ~NiPalette() override;
    static NiObject* CreateObject();

    bool GetAlpha() const { return m_bAlpha; }
    void SetAlpha(bool alpha) { m_bAlpha = alpha; }
    std::uint32_t GetNumEntries() const { return static_cast<std::uint32_t>(m_kEntries.size()); }
    const PaletteEntry* GetEntries() const { return m_kEntries.data(); }
    PaletteEntry* GetEntries() { return m_kEntries.data(); }
    // Set after a construction or assignment; the renderer clears it when it uploads.
    bool GetChanged() const { return m_bChanged; }
    void SetChanged(bool changed) { m_bChanged = changed; }

    // The renderer's data for the palette, owned (deleted with it).
    class RendererData {
    public:
        virtual ~RendererData() = default;
    };
    RendererData* GetRendererData() const { return m_pkRendererData; }
    void SetRendererData(RendererData* data);

    // Oldest first; hold the lock while walking.
    static RecursiveLock& GetListLock();
    static NiPalette* GetListHead();
    NiPalette* GetListNext() const { return m_pkNext; }

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    void AddToList();
    void RemoveFromList();
    static void TellRenderer(NiPalette* palette);

    bool m_bAlpha = false;
    bool m_bChanged = true;
    std::vector<PaletteEntry> m_kEntries;
    RendererData* m_pkRendererData = nullptr;
    NiPalette* m_pkPrev = nullptr;
    NiPalette* m_pkNext = nullptr;
};

NiSmartPointer(NiPalette);

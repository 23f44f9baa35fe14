#pragma once
// A shared buffer of zero-terminated strings addressed by byte offset: sequences store
// the names of their channels as offsets into one palette. The strings lie back to back
// from offset 0, each with its terminator; an equal string is stored once. Offsets stay
// valid when the buffer grows. Clones of a sequence share its palette (the palette's
// clone is itself).

#include "engine/core/NiObject.h"

#include <cstdint>
#include <vector>

class NiStringPalette : public NiObject {
    NiDeclareRTTI;

public:
    // The offset that stands for no string.
    static constexpr std::uint32_t NO_STRING = 0xFFFFFFFFu;

    // A zero-filled buffer of `size` bytes, none used.
    explicit NiStringPalette(std::uint32_t size = 0) : m_kBuffer(size, '\0') {}
    static NiObject* CreateObject();

    // The offset of the equal string, else the text is appended (the buffer doubles,
    // or grows to what the text needs when doubling is not enough). Null gives NO_STRING.
    std::uint32_t AddString(const char* text);
    // True with the string's offset when an equal string is stored; otherwise false with
    // `offset` at the used length, where the text would go.
    bool Find(const char* text, std::uint32_t& offset) const;
    // The string at an offset; null for NO_STRING and for offsets past the used length.
    const char* GetString(std::uint32_t offset) const;

    std::uint32_t GetAllocatedSize() const { return static_cast<std::uint32_t>(m_kBuffer.size()); }
    std::uint32_t GetUsedLength() const { return m_uiLength; }
    const char* GetBuffer() const { return m_kBuffer.empty() ? nullptr : m_kBuffer.data(); }

    // Byte count n, n bytes, used length. The save writes the used bytes only, so a
    // loaded palette's buffer is exactly its used length.
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    // Same allocated size, used length and bytes over the whole buffer.
    bool EqualsObject(const NiObject* other) const override;

private:
    std::vector<char> m_kBuffer;
    std::uint32_t m_uiLength = 0;
};

NiSmartPointer(NiStringPalette);

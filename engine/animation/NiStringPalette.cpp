/*
 * Keeps strings in one growing byte buffer and hands out offsets instead of pointers. Find walks
 * the used part string by string, and AddString relies on it both to reuse an equal string and to
 * learn where a new one goes. A used part that is not empty must end in a terminator: AddString
 * and LoadBinary uphold this, and Find and GetString count on it.
 */
#include "engine/animation/NiStringPalette.h"

#include "engine/core/NiStream.h"

#include <algorithm>
#include <cstring>
#include <string_view>

NiImplementRTTI(NiStringPalette, NiObject);

NiObject* NiStringPalette::CreateObject() {
    return new NiStringPalette;
}

bool NiStringPalette::Find(const char* text, std::uint32_t& offset) const {
    offset = 0;
    if (text) {
        const std::string_view wanted(text);
        while (offset < m_uiLength) {
            const char* start = m_kBuffer.data() + offset;
            const std::string_view stored(start, strnlen(start, m_uiLength - offset));
            if (stored == wanted) {
                return true;
            }
            // Steps over the terminator to the next string: with "ab" and "c" stored, the used
            // length is 5 and the offsets tried are 0 and 3.
            offset += static_cast<std::uint32_t>(stored.size()) + 1;
        }
    }
    offset = m_uiLength;
    return false;
}

std::uint32_t NiStringPalette::AddString(const char* text) {
    if (!text) {
        return NO_STRING;
    }
    std::uint32_t offset = 0;
    if (Find(text, offset)) {
        return offset;
    }
    const std::size_t size = std::strlen(text) + 1;
    const std::size_t needed = static_cast<std::size_t>(m_uiLength) + size;
    if (needed >= NO_STRING) {
        return NO_STRING; // offsets are 32-bit
    }
    // With 6 of 8 bytes used, a 5-byte addition needs 11 and doubling gives 16. An empty buffer
    // doubles to 0, so there the need decides.
    if (m_kBuffer.size() < needed) {
        // New bytes are zero, so the unused tail stays zero-filled.
        m_kBuffer.resize(std::max(m_kBuffer.size() * 2, needed), '\0');
    }
    std::memcpy(m_kBuffer.data() + m_uiLength, text, size);
    m_uiLength = static_cast<std::uint32_t>(needed);
    return offset;
}

// An offset inside a string gives its tail, still terminated: offset 1 of "ab" gives "b".
const char* NiStringPalette::GetString(std::uint32_t offset) const {
    return offset < m_uiLength ? m_kBuffer.data() + offset : nullptr;
}

bool NiStringPalette::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    std::uint32_t size = 0;
    std::vector<std::uint8_t> bytes;
    if (!NiObject::LoadBinary(stream) || !in.ReadUInt32(size) || !in.ReadArray(bytes, size) ||
        !in.ReadUInt32(m_uiLength)) {
        m_kBuffer.clear();
        m_uiLength = 0;
        return false;
    }
    m_kBuffer.assign(bytes.begin(), bytes.end());
    // Every string handed out must end inside the buffer.
    if (m_uiLength > size || (m_uiLength != 0 && m_kBuffer[m_uiLength - 1] != '\0')) {
        m_kBuffer.clear();
        m_uiLength = 0;
        stream.MarkDamaged("string palette's used length is not a run of terminated strings");
        return false;
    }
    return true;
}

bool NiStringPalette::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiObject::SaveBinary(stream) && out.WriteUInt32(m_uiLength) &&
           out.Write(m_kBuffer.data(), m_uiLength) == m_uiLength && out.WriteUInt32(m_uiLength);
}

bool NiStringPalette::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    const auto* palette = static_cast<const NiStringPalette*>(other);
    // Spare bytes count too, so a palette with an unused tail differs from its saved and reloaded
    // copy.
    return m_uiLength == palette->m_uiLength && m_kBuffer == palette->m_kBuffer;
}

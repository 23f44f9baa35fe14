/*
 * Holds the slower paths of the byte stream: swapping component bytes, writes that the window
 * cannot take, and strings and text lines. Length-prefixed strings and plain text are separate
 * formats: ReadString needs the uint32 that WriteString puts in front, while WriteText emits bare
 * characters that ReadLine splits at newlines. Characters are passed without component sizes, so
 * byte swapping affects the length field but not the text.
 */
#include "engine/core/NiBinaryStream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

void NiSwapComponents(void* buffer, unsigned int bytes, const unsigned int* sizes,
                      unsigned int count) {
    if (!sizes || count == 0) {
        return;
    }
    auto* data = static_cast<unsigned char*>(buffer);
    unsigned int offset = 0;
    unsigned int index = 0;
    while (offset < bytes) {
        const unsigned int size = sizes[index];
        if (size == 0) {
            // A zero size would never advance; treat the rest as plain bytes.
            return;
        }
        // A component cut off by the end of the buffer stays unswapped: with 6 bytes of size 4,
        // the first four are reversed and the last two left alone.
        if ((size == 2 || size == 4 || size == 8) && size <= bytes - offset) {
            std::reverse(data + offset, data + offset + size);
        }
        // Clamping to the remainder makes the offset end exactly at `bytes`, so the unsigned
        // subtraction cannot wrap.
        offset += std::min(size, bytes - offset);
        index = (index + 1) % count;
    }
}

unsigned int NiBinaryStream::WriteThroughStream(const void* source, unsigned int bytes,
                                                const unsigned int* sizes, unsigned int count) {
    if (bytes == 0) {
        return 0;
    }
    if (!m_bEndianSwap || !sizes || count == 0) {
        return RawWrite(source, bytes);
    }
    // The caller's data is never changed: swap a copy.
    unsigned char small[64];
    std::unique_ptr<unsigned char[]> large;
    unsigned char* copy = small;
    // Up to 64 bytes are swapped on the stack; only larger writes allocate.
    if (bytes > sizeof(small)) {
        large = std::make_unique<unsigned char[]>(bytes);
        copy = large.get();
    }
    std::memcpy(copy, source, bytes);
    NiSwapComponents(copy, bytes, sizes, count);
    return RawWrite(copy, bytes);
}

bool NiBinaryStream::ReadString(std::string& text) {
    text.clear();
    std::uint32_t length = 0;
    if (!ReadUInt32(length)) {
        return false;
    }
    // Characters are single bytes, never swapped: those in the read window are copied out.
    if (length <= m_uiReadLeft) {
        text.assign(reinterpret_cast<const char*>(m_pucReadNext), length);
        m_pucReadNext += length;
        m_uiReadLeft -= length;
        return true;
    }
    // Grow with the bytes actually read, so a lying length cannot reserve gigabytes (nor
    // make every damaged file clear a large block).
    constexpr std::uint32_t kChunk = 4 * 1024;
    while (text.size() < length) {
        // A length of 10000 outside the window is read as 4096, 4096 and 1808 bytes.
        const std::uint32_t want = std::min<std::uint32_t>(kChunk, length - static_cast<std::uint32_t>(text.size()));
        const size_t old = text.size();
        text.resize(old + want);
        const unsigned int got = Read(text.data() + old, want);
        if (got != want) {
            // On failure the text keeps the characters that did arrive, so callers must go by the
            // result and not by whether the string is empty.
            text.resize(old + got);
            return false;
        }
    }
    return true;
}

bool NiBinaryStream::WriteString(const std::string& text) {
    const auto length = static_cast<std::uint32_t>(text.size());
    return WriteUInt32(length) && Write(text.data(), length) == length;
}

bool NiBinaryStream::WriteString(const char* text) {
    const auto length = static_cast<std::uint32_t>(text ? std::strlen(text) : 0);
    return WriteUInt32(length) && (length == 0 || Write(text, length) == length);
}

unsigned int NiBinaryStream::ReadLine(char* buffer, unsigned int size) {
    if (!buffer || size < 2) {
        if (buffer && size > 0) {
            buffer[0] = '\0';
        }
        return 0;
    }
    // Counts dropped characters too, which tells a blank line from the end of data: "\r\n" returns
    // 2 with an empty buffer, the end returns 0.
    unsigned int consumed = 0;
    unsigned int stored = 0;
    char c = 0;
    // A full buffer stops the loop before the newline is read, and the rest of the line is left
    // for the next call. With size 3, "ab\r\n" gives "ab" and returns 2; the next call returns 2
    // with an empty buffer.
    while (stored < size - 1 && Read(&c, 1) == 1) {
        ++consumed;
        if (c == '\n') {
            break;
        }
        if (c != '\r') {
            buffer[stored++] = c;
        }
    }
    buffer[stored] = '\0';
    return consumed;
}

unsigned int NiBinaryStream::WriteText(const char* text) {
    unsigned int written = 0;
    // A null pointer writes nothing and returns 0. Neither a length nor the terminator goes out.
    for (; text && text[written]; ++written) {
        if (Write(&text[written], 1) != 1) {
            break;
        }
    }
    return written;
}

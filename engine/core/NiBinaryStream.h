#pragma once
// The engine's byte stream: files (NiFile) and memory (NiMemStream) with optional
// byte-order swapping. Values are transferred as components: the component sizes tell
// which runs of bytes make one value, so a swapping stream can reverse each value.
// Reads past the end transfer fewer bytes than asked; callers check the count (the
// typed helpers below answer false and leave a zero value).
//
// A stream may lend its bytes through a read window (bytes waiting to be read) and a
// write window (room waiting to be written): transfers that fit are plain copies without
// a virtual call, which is most of a model file's values. A stream keeping windows finds
// its own position from them.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

// Reverses, in place, every 2-, 4- and 8-byte component of the buffer; other sizes are
// stepped over. Sizes cycle until `bytes` are consumed.
void NiSwapComponents(void* buffer, unsigned int bytes, const unsigned int* sizes,
                      unsigned int count);

class NiBinaryStream {
public:
    NiBinaryStream() = default;
    NiBinaryStream(const NiBinaryStream&) = delete;
    NiBinaryStream& operator=(const NiBinaryStream&) = delete;
    virtual ~NiBinaryStream() = default;

    virtual bool IsGood() const { return false; }
    // True makes every later transfer reverse the bytes of each 2-, 4- and 8-byte component.
    virtual void SetEndianSwap(bool swap) { m_bEndianSwap = swap; }
    bool GetEndianSwap() const { return m_bEndianSwap; }

    // `bytes` made of components whose sizes cycle through sizes[0..count); a null or
    // empty size list means single bytes. Return the number of bytes transferred.
    // Inline, so a small read of a buffered stream costs one virtual call.
    unsigned int Read(void* destination, unsigned int bytes, const unsigned int* sizes = nullptr,
                      unsigned int count = 0) {
        if (bytes == 0) {
            return 0;
        }
        unsigned int read = bytes;
        if (bytes <= m_uiReadLeft) {
            std::memcpy(destination, m_pucReadNext, bytes);
            m_pucReadNext += bytes;
            m_uiReadLeft -= bytes;
        } else {
            read = RawRead(destination, bytes);
        }
        if (m_bEndianSwap) {
            NiSwapComponents(destination, read, sizes, count);
        }
        return read;
    }
    unsigned int Write(const void* source, unsigned int bytes, const unsigned int* sizes = nullptr,
                       unsigned int count = 0) {
        if (bytes != 0 && bytes <= m_uiWriteLeft && !m_bEndianSwap) {
            std::memcpy(m_pucWriteNext, source, bytes);
            m_pucWriteNext += bytes;
            m_uiWriteLeft -= bytes;
            return bytes;
        }
        return WriteThroughStream(source, bytes, sizes, count);
    }
    // Bytes that can be read at once from the stream's read window (0 for a stream that
    // keeps none): that many bytes are known to exist.
    unsigned int GetReadWindowSize() const { return m_uiReadLeft; }

    // One value (or `n` values) of a fixed-width arithmetic type, each one component.
    template <class T> bool ReadValue(T& value) { return ReadValues(&value, 1); }
    template <class T> bool WriteValue(T value) { return WriteValues(&value, 1); }
    template <class T> bool ReadValues(T* values, unsigned int n);
    template <class T> bool WriteValues(const T* values, unsigned int n);

    // `count` values into `values`, which grows only with the values actually read: a
    // count taken from outside cannot reserve more memory than the data holds. False on
    // a short read.
    template <class T> bool ReadArray(std::vector<T>& values, std::uint32_t count);

    bool ReadUInt8(std::uint8_t& value) { return ReadValue(value); }
    bool ReadUInt16(std::uint16_t& value) { return ReadValue(value); }
    bool ReadUInt32(std::uint32_t& value) { return ReadValue(value); }
    bool ReadFloat(float& value) { return ReadValue(value); }
    bool WriteUInt8(std::uint8_t value) { return WriteValue(value); }
    bool WriteUInt16(std::uint16_t value) { return WriteValue(value); }
    bool WriteUInt32(std::uint32_t value) { return WriteValue(value); }
    bool WriteFloat(float value) { return WriteValue(value); }

    // A uint32 length, then the characters without terminator. A length the stream
    // cannot supply fails without allocating more than the bytes actually present.
    bool ReadString(std::string& text);
    bool WriteString(const std::string& text);
    bool WriteString(const char* text); // null writes length 0

    // Reads up to a newline or size - 1 characters, dropping carriage returns and the
    // newline; always terminates. Returns the bytes consumed (0 at the end of data).
    unsigned int ReadLine(char* buffer, unsigned int size);
    // Writes the characters up to the terminator; returns how many were written.
    unsigned int WriteText(const char* text);

protected:
    // The stream's own unswapped transfer, for what its windows do not hold.
    virtual unsigned int RawRead(void* destination, unsigned int bytes) = 0;
    virtual unsigned int RawWrite(const void* source, unsigned int bytes) = 0;

    // The windows a buffered stream lends (empty by default).
    const unsigned char* GetReadWindow() const { return m_pucReadNext; }
    void SetReadWindow(const unsigned char* next, unsigned int bytes) {
        m_pucReadNext = next;
        m_uiReadLeft = next ? bytes : 0;
    }
    unsigned char* GetWriteWindow() const { return m_pucWriteNext; }
    void SetWriteWindow(unsigned char* next, unsigned int bytes) {
        m_pucWriteNext = next;
        m_uiWriteLeft = next ? bytes : 0;
    }

private:
    // ReadValues past the read window or with swapping: out of line.
    template <class T> [[gnu::noinline]] bool ReadValuesThroughStream(T* values, unsigned int n);
    // A write the window does not take: swapped on a copy when asked, then RawWrite.
    unsigned int WriteThroughStream(const void* source, unsigned int bytes,
                                    const unsigned int* sizes, unsigned int count);

    bool m_bEndianSwap = false;
    const unsigned char* m_pucReadNext = nullptr;
    unsigned int m_uiReadLeft = 0;
    unsigned char* m_pucWriteNext = nullptr;
    unsigned int m_uiWriteLeft = 0;
};

template <class T> bool NiBinaryStream::ReadValues(T* values, unsigned int n) {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
    const unsigned int bytes = sizeof(T) * n;
    // Values the read window holds, unswapped: a plain copy, kept small enough to inline.
    if (bytes <= m_uiReadLeft && !m_bEndianSwap) {
        if (bytes != 0) {
            std::memcpy(values, m_pucReadNext, bytes);
            m_pucReadNext += bytes;
            m_uiReadLeft -= bytes;
        }
        return true;
    }
    return ReadValuesThroughStream(values, n);
}

template <class T> bool NiBinaryStream::ReadValuesThroughStream(T* values, unsigned int n) {
    const unsigned int size = sizeof(T);
    const unsigned int bytes = size * n;
    const unsigned int read = Read(values, bytes, &size, 1);
    if (read != bytes) {
        for (unsigned int i = read / size; i < n; ++i) {
            values[i] = T{};
        }
        return false;
    }
    return true;
}

template <class T> bool NiBinaryStream::WriteValues(const T* values, unsigned int n) {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
    const unsigned int size = sizeof(T);
    const unsigned int bytes = size * n;
    return Write(values, bytes, &size, 1) == bytes;
}

template <class T> bool NiBinaryStream::ReadArray(std::vector<T>& values, std::uint32_t count) {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
    constexpr std::uint32_t kChunk = (64 * 1024) / sizeof(T);
    values.clear();
    while (values.size() < count) {
        const std::uint32_t want =
            std::min<std::uint32_t>(kChunk, count - static_cast<std::uint32_t>(values.size()));
        const size_t old = values.size();
        values.resize(old + want);
        if (!ReadValues(values.data() + old, want)) {
            values.resize(old);
            return false;
        }
    }
    return true;
}

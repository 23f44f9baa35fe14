#pragma once
// A byte stream in memory: either over a block the caller owns (read-only) or over a
// growing block of its own that writes append to. Reads never go past the data size.

#include "engine/core/NiBinaryStream.h"

#include <memory>

class NiMemStream : public NiBinaryStream {
public:
    // An own, empty block of kInitialCapacity bytes.
    NiMemStream();
    // Reads `size` bytes of the caller's block, which must outlive the stream; writes
    // are refused. A null block reads as empty.
    NiMemStream(const void* buffer, unsigned int size);
    ~NiMemStream() override = default;

    bool IsGood() const override { return true; }

    // Hands the own block (holding GetDataSize() bytes) to the caller. The stream is
    // left empty and read-only. Null for a stream over the caller's block.
    std::unique_ptr<unsigned char[]> DetachBuffer();

    const unsigned char* GetBuffer() const { return m_pucData; }
    unsigned int GetDataSize() const;
    // 0 for a stream over the caller's block.
    unsigned int GetCapacity() const { return m_uiCapacity; }
    unsigned int GetReadPosition() const;
    // Moves the next read to `position`, at most the data size.
    void SetReadPosition(unsigned int position);
    bool IsReadOnly() const { return m_uiCapacity == 0; }

    static constexpr unsigned int kInitialCapacity = 1024;

protected:
    unsigned int RawRead(void* destination, unsigned int bytes) override;
    unsigned int RawWrite(const void* source, unsigned int bytes) override;

private:
    // The read window runs from the read position to the data's end; the write window
    // of an own block from the data's end to the capacity.
    void SetWindows(unsigned int readPosition, unsigned int dataSize);

    std::unique_ptr<unsigned char[]> m_pucOwn; // the own block, if any
    const unsigned char* m_pucData = nullptr;  // the block read from
    unsigned int m_uiDataSize = 0;             // of the caller's block
    unsigned int m_uiCapacity = 0;
};

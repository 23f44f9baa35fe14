#pragma once
// Bounding volumes read and written through the engine's stream, as the collision data
// of a NIF file carries them (kind code, then the kind's fields), without the file
// around them. Tests and the fuzz target use it.

#include "engine/collision/NiBoundingVolume.h"
#include "engine/core/NiMemStream.h"
#include "engine/core/NiStream.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class VolumeStream : public NiStream {
public:
    // Reads the volume records in (its own copy of) `bytes`.
    explicit VolumeStream(std::vector<std::uint8_t> bytes)
        : m_kBytes(std::move(bytes)),
          m_kInput(m_kBytes.data(), static_cast<unsigned int>(m_kBytes.size())) {
        m_pkIstr = &m_kInput;
    }
    // Reads the caller's bytes, which must outlive the stream.
    VolumeStream(const std::uint8_t* bytes, size_t size)
        : m_kInput(bytes, static_cast<unsigned int>(size)) {
        m_pkIstr = &m_kInput;
    }
    // Writes volume records.
    VolumeStream() { m_pkOstr = &m_kOutput; }
    ~VolumeStream() override {
        m_pkIstr = nullptr;
        m_pkOstr = nullptr;
    }

    bool IsDamaged() const { return m_bDamaged; }
    unsigned int GetReadPosition() const { return m_kInput.GetReadPosition(); }
    std::vector<std::uint8_t> GetWritten() const {
        const unsigned char* data = m_kOutput.GetBuffer();
        return std::vector<std::uint8_t>(data, data + m_kOutput.GetDataSize());
    }

    // The record of one volume.
    static std::vector<std::uint8_t> Save(const NiBoundingVolume& volume) {
        VolumeStream out;
        volume.SaveBinary(out);
        return out.GetWritten();
    }

private:
    std::vector<std::uint8_t> m_kBytes;
    NiMemStream m_kInput{nullptr, 0};
    NiMemStream m_kOutput;
};

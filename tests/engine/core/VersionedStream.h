#pragma once
// A stream whose file version comes from the caller instead of a header: the "header" is
// only the uint32 object count, so object bodies of any version — including versions the
// real header refuses — go through the full load. Tests and fuzz targets use it.

#include "engine/core/NiStream.h"

#include <cstdint>
#include <vector>

class VersionedStream : public NiStream {
public:
    explicit VersionedStream(std::uint32_t version) : m_uiVersion(version) {}

    bool LoadBody(const std::vector<std::uint8_t>& bytes) {
        return LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size()));
    }

protected:
    bool LoadHeader() override {
        m_uiNifFileVersion = m_uiVersion;
        return m_pkIstr->ReadUInt32(m_uiObjectCount) || FailDamaged();
    }

private:
    std::uint32_t m_uiVersion;
};

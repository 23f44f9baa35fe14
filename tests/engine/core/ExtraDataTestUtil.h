#pragma once
// Shared by the extra-data tests: a fixture with the loader registry and the extra-data
// kinds registered, a stream that reads hand-built bodies of any file version, and a
// builder for those bodies.

#include "engine/core/NiExtraDataKinds.h"
#include "engine/core/NiStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Every object made during a test must be gone at its end.
class ExtraDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        NiStream::CreateLoaderRegistry();
        NiRegisterExtraDataClasses();
        m_uiLiveAtStart = NiRefObject::GetLiveObjectCount();
    }
    void TearDown() override {
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), m_uiLiveAtStart);
        NiUnregisterExtraDataClasses();
        NiStream::DestroyLoaderRegistry();
    }

private:
    std::uint32_t m_uiLiveAtStart = 0;
};

// Little-endian bytes of a file being built by hand.
class ByteWriter {
public:
    ByteWriter& U32(std::uint32_t value) { return Raw(&value, 4); }
    ByteWriter& U16(std::uint16_t value) { return Raw(&value, 2); }
    ByteWriter& I32(std::int32_t value) { return Raw(&value, 4); }
    ByteWriter& F32(float value) { return Raw(&value, 4); }
    ByteWriter& U8(std::uint8_t value) { return Raw(&value, 1); }
    // A uint32 length and the characters.
    ByteWriter& Str(const std::string& text) {
        U32(static_cast<std::uint32_t>(text.size()));
        return Raw(text.data(), text.size());
    }
    ByteWriter& Bytes(const std::vector<unsigned char>& bytes) {
        return Raw(bytes.data(), bytes.size());
    }
    ByteWriter& Raw(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        m_kBytes.insert(m_kBytes.end(), p, p + size);
        return *this;
    }
    const std::vector<unsigned char>& Get() const { return m_kBytes; }

private:
    std::vector<unsigned char> m_kBytes;
};

struct HandObject {
    std::string m_kClassName;
    std::vector<unsigned char> m_kBody;
};

// The part of a file after the header, laid out as the given version lays it out: the
// object count, the class-name table (from 5.0.0.1; before it each body is preceded by
// its class name), the object-group count 0 (from 5.0.0.6), the bodies and the top-object
// links.
inline std::vector<unsigned char> BuildFileBody(std::uint32_t version,
                                                const std::vector<HandObject>& objects,
                                                const std::vector<std::uint32_t>& topIds) {
    ByteWriter out;
    out.U32(static_cast<std::uint32_t>(objects.size()));
    const bool namedBodies = version < NiStream::GetVersion(5, 0, 0, 1);
    if (!namedBodies) {
        std::vector<std::string> names;
        std::vector<std::uint16_t> indexes;
        for (const HandObject& object : objects) {
            size_t i = 0;
            while (i < names.size() && names[i] != object.m_kClassName) {
                ++i;
            }
            if (i == names.size()) {
                names.push_back(object.m_kClassName);
            }
            indexes.push_back(static_cast<std::uint16_t>(i));
        }
        out.U16(static_cast<std::uint16_t>(names.size()));
        for (const std::string& name : names) {
            out.Str(name);
        }
        for (std::uint16_t index : indexes) {
            out.U16(index);
        }
        if (version >= NiStream::GetVersion(5, 0, 0, 6)) {
            out.U32(0);
        }
    }
    for (const HandObject& object : objects) {
        if (namedBodies) {
            out.Str(object.m_kClassName);
        }
        out.Bytes(object.m_kBody);
    }
    out.U32(static_cast<std::uint32_t>(topIds.size()));
    for (std::uint32_t id : topIds) {
        out.U32(id);
    }
    return out.Get();
}

// Reads a file body of a chosen version: the header is replaced by the object count.
class VersionedStream : public NiStream {
public:
    explicit VersionedStream(std::uint32_t version) : m_uiVersion(version) {}

    bool LoadBody(const std::vector<unsigned char>& bytes) {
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

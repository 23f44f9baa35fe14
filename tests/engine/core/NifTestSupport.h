#pragma once
// Support for NIF tests: a byte builder for hand-made files of any version, a stream
// that takes its version from the test (so bodies of versions the header refuses can be
// read), small concrete classes for the abstract bases, and a fixture that starts the
// engine's main library.

#include "engine/core/NiCollisionObject.h"
#include "engine/core/NiDynamicEffect.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiProperty.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiTimeController.h"
#include "tests/engine/core/VersionedStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Little-endian bytes of a hand-made file.
class NifBytes {
public:
    NifBytes& U8(std::uint8_t v) {
        m_kBytes.push_back(v);
        return *this;
    }
    NifBytes& U16(std::uint16_t v) { return Raw(&v, 2); }
    NifBytes& U32(std::uint32_t v) { return Raw(&v, 4); }
    NifBytes& I32(std::int32_t v) { return Raw(&v, 4); }
    NifBytes& F32(float v) { return Raw(&v, 4); }
    NifBytes& Link(std::uint32_t id) { return U32(id); }
    // uint32 length and the characters.
    NifBytes& Str(const std::string& text) {
        U32(static_cast<std::uint32_t>(text.size()));
        return Raw(text.data(), text.size());
    }
    // g++ 12's optimiser takes the vector for the size it had before the bytes were added and
    // reports a write past its end; adding them grows it first.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wstringop-overread"
    NifBytes& Raw(const void* data, size_t size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        m_kBytes.insert(m_kBytes.end(), bytes, bytes + size);
        return *this;
    }
#pragma GCC diagnostic pop
    NifBytes& Text(const std::string& text) { return Raw(text.data(), text.size()); }
    NifBytes& Append(const std::vector<std::uint8_t>& bytes) { return Raw(bytes.data(), bytes.size()); }

    // The header as this system writes it for `version` (fields by version).
    NifBytes& Header(std::uint32_t version, std::uint32_t objectCount, std::uint32_t userVersion = 0,
                     std::uint8_t endian = 1, const std::string& line = "") {
        Text(line.empty() ? "Lodestar File Format, Version 20.0.0.4" : line).U8('\n');
        U32(version);
        if (version >= NiStream::GetVersion(20, 0, 0, 3)) {
            U8(endian);
        }
        if (version >= NiStream::GetVersion(10, 0, 1, 8)) {
            U32(userVersion);
        }
        return U32(objectCount);
    }
    // Class names, then the class index of each object.
    NifBytes& ClassTable(const std::vector<std::string>& names, const std::vector<std::uint16_t>& indexes) {
        U16(static_cast<std::uint16_t>(names.size()));
        for (const std::string& name : names) {
            Str(name);
        }
        for (std::uint16_t index : indexes) {
            U16(index);
        }
        return *this;
    }
    NifBytes& Groups(const std::vector<std::uint32_t>& sizes) {
        U32(static_cast<std::uint32_t>(sizes.size()));
        for (std::uint32_t size : sizes) {
            U32(size);
        }
        return *this;
    }
    NifBytes& TopObjects(const std::vector<std::uint32_t>& ids) {
        U32(static_cast<std::uint32_t>(ids.size()));
        for (std::uint32_t id : ids) {
            U32(id);
        }
        return *this;
    }
    // The body of an NiObjectNET: name, extra-data list, controller link.
    NifBytes& NamedBody(const std::string& name, const std::vector<std::uint32_t>& extra = {},
                        std::uint32_t controller = NiStream::NULL_LINKID) {
        Str(name);
        U32(static_cast<std::uint32_t>(extra.size()));
        for (std::uint32_t id : extra) {
            Link(id);
        }
        return Link(controller);
    }

    const std::vector<std::uint8_t>& Bytes() const { return m_kBytes; }
    unsigned int Size() const { return static_cast<unsigned int>(m_kBytes.size()); }

private:
    std::vector<std::uint8_t> m_kBytes;
};

// Concrete stand-ins for the abstract bases, registered under their own class names.
class TestController : public NiTimeController {
    NiDeclareRTTI;

public:
    static NiObject* CreateObject() { return new TestController; }
    void Update(float time) override { m_kUpdates.push_back(time); }
    bool TargetIsRequiredType() const override { return true; }
    bool IsTransformController() const override { return m_bTransform; }
    NiObject* MakeClone(NiCloneContext& context) override {
        auto* clone = new TestController;
        CopyFieldsInto(clone, context);
        clone->m_bTransform = m_bTransform;
        return clone;
    }
    std::vector<float> m_kUpdates;
    bool m_bTransform = false;
};

class TestProperty : public NiProperty {
    NiDeclareRTTI;

public:
    explicit TestProperty(int type = MATERIAL) : m_iType(type) {}
    static NiObject* CreateObject() { return new TestProperty; }
    int GetType() const override { return m_iType; }
    NiObject* MakeClone(NiCloneContext& context) override {
        auto* clone = new TestProperty(m_iType);
        CopyFieldsInto(clone, context);
        return clone;
    }
    bool LoadBinary(NiStream& stream) override {
        std::int32_t type = 0;
        const bool ok = NiProperty::LoadBinary(stream) && stream.GetInputStream()->ReadValue(type);
        m_iType = type;
        return ok;
    }
    bool SaveBinary(NiStream& stream) override {
        return NiProperty::SaveBinary(stream) &&
               stream.GetOutputStream()->WriteValue(static_cast<std::int32_t>(m_iType));
    }
    bool EqualsObject(const NiObject* other) const override {
        return NiProperty::EqualsObject(other) &&
               m_iType == static_cast<const TestProperty*>(other)->m_iType;
    }
    int m_iType;
};

class TestCollision : public NiCollisionObject {
    NiDeclareRTTI;

public:
    using NiCollisionObject::NiCollisionObject;
    static NiObject* CreateObject() { return new TestCollision; }
    void UpdateWorldData() override { ++m_iWorldUpdates; }
    void RebuildWorldData() override {}
    NiObject* MakeClone(NiCloneContext& context) override {
        auto* clone = new TestCollision;
        CopyFieldsInto(clone, context);
        return clone;
    }
    int m_iWorldUpdates = 0;
};

class TestEffect : public NiDynamicEffect {
    NiDeclareRTTI;

public:
    static NiObject* CreateObject() { return new TestEffect; }
    int GetEffectType() const override { return AMBIENT_LIGHT; }
    NiObject* MakeClone(NiCloneContext& context) override {
        auto* clone = new TestEffect;
        CopyFieldsInto(clone, context);
        return clone;
    }
};

// One object of a hand-made file: its class name and body bytes.
struct HandObject {
    std::string m_kClassName;
    std::vector<std::uint8_t> m_kBody;
};

// The part of a file after the header, laid out as `version` lays it out: the object
// count, the class-name table (from 5.0.0.1; before it each body is preceded by its
// class name), the object-group count 0 (from 5.0.0.6), the bodies and the top links.
inline std::vector<std::uint8_t> BuildFileBody(std::uint32_t version,
                                               const std::vector<HandObject>& objects,
                                               const std::vector<std::uint32_t>& topIds) {
    NifBytes out;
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
        out.ClassTable(names, indexes);
        if (version >= NiStream::GetVersion(5, 0, 0, 6)) {
            out.Groups({});
        }
    }
    for (const HandObject& object : objects) {
        if (namedBodies) {
            out.Str(object.m_kClassName);
        }
        out.Append(object.m_kBody);
    }
    return out.TopObjects(topIds).Bytes();
}

// Starts the main library and registers the stand-ins; shuts both down after the test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        NiMainInit();
        NiStream::RegisterLoader("TestController", &TestController::CreateObject);
        NiStream::RegisterLoader("TestProperty", &TestProperty::CreateObject);
        NiStream::RegisterLoader("TestCollision", &TestCollision::CreateObject);
        NiStream::RegisterLoader("TestEffect", &TestEffect::CreateObject);
        m_uiLiveAtStart = NiRefObject::GetLiveObjectCount();
    }
    void TearDown() override {
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), m_uiLiveAtStart) << "objects leaked";
        NiMainShutdown();
    }

    // Saves `top` into memory and loads it back with a fresh stream.
    static std::vector<std::uint8_t> Save(const std::vector<NiObject*>& top) {
        NiStream stream;
        for (NiObject* object : top) {
            stream.InsertObject(object);
        }
        std::unique_ptr<unsigned char[]> block;
        unsigned int size = 0;
        EXPECT_TRUE(stream.SaveToMemory(block, size));
        return std::vector<std::uint8_t>(block.get(), block.get() + size);
    }

    std::uint32_t m_uiLiveAtStart = 0;
};

#pragma once
// A fixture that starts the main and animation libraries, and helpers that push objects
// through a whole NIF file.

#include "engine/animation/NiAnimationLibrary.h"
#include "tests/engine/core/NifTestSupport.h"

class AnimationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NiAnimationInit();
    }
    void TearDown() override {
        NiAnimationShutdown();
        EngineTest::TearDown();
    }

    // Saves the object in a file and loads the file back; the loaded object or null.
    static NiObjectPtr RoundTrip(NiObject* object) {
        const std::vector<std::uint8_t> bytes = Save({object});
        NiStream loader;
        if (!loader.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())) ||
            loader.GetObjectCount() != 1) {
            return nullptr;
        }
        return loader.GetObjectAt(0);
    }

    // Loads one object of class `name` from a body of the given file version.
    static NiObjectPtr LoadBody(std::uint32_t version, const char* name,
                                const std::vector<std::uint8_t>& body) {
        VersionedStream stream(version);
        if (!stream.LoadBody(BuildFileBody(version, {{name, body}}, {0})) ||
            stream.GetObjectCount() != 1) {
            return nullptr;
        }
        return stream.GetObjectAt(0);
    }
};

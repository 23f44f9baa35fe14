// The audio blocks of NIF files: the library's loader names, and the system, source and
// listener through a save and a load.

#include "AudioTestSupport.h"

#include "engine/devices/NiAudioListener.h"
#include "engine/devices/NiAudioSource.h"
#include "tests/engine/core/NodeBodies.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

// Puts the engine's start-up and shut-down around those of the audio fixture and adds save and
// load helpers that work in memory. The helpers hand back copied bytes or a counted reference, so
// nothing a test keeps depends on the stream that made it.
class AudioStreamTest : public AudioFakeFixture {
protected:
    void SetUp() override {
        // The engine starts before the audio library and, in TearDown, stops after it, so the
        // audio library starts and stops inside the engine's lifetime.
        NiMainInit();
        AudioFakeFixture::SetUp();
    }
    void TearDown() override {
        AudioFakeFixture::TearDown();
        NiMainShutdown();
    }

    // Saves one object as the only top object of a new file. A failed save is recorded with
    // EXPECT, since the fatal ASSERT macros cannot be used in a function that returns a value.
    static std::vector<std::uint8_t> SaveObject(NiObject* object) {
        NiStream stream;
        stream.InsertObject(object);
        std::unique_ptr<unsigned char[]> block;
        unsigned int size = 0;
        EXPECT_TRUE(stream.SaveToMemory(block, size));
        // The bytes are copied because the block is freed when this function returns.
        return std::vector<std::uint8_t>(block.get(), block.get() + size);
    }

    // Loads a saved file; the first top object, with a reference.
    static NiObjectPtr LoadObject(const std::vector<std::uint8_t>& bytes) {
        NiStream stream;
        // A failed load and a file without objects both record a test failure and give null, so
        // callers that go on must expect null.
        if (!stream.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())) ||
            stream.GetObjectCount() == 0) {
            ADD_FAILURE() << stream.GetLastErrorMessage();
            return nullptr;
        }
        // The result becomes a counted pointer before the local stream is destroyed, so the object
        // outlives the stream.
        return stream.GetObjectAt(0);
    }
};

// The listener and system names answer with the objects that already exist. The Miles source name
// makes a new object at each call, and the abstract source name yields null.
TEST_F(AudioStreamTest, StartupRegistersTheSixLoaderNamesAndShutdownRemovesThem) {
    NiAudioListener* listener = m_pkSystem->GetListener();
    EXPECT_EQ(NiStream::CreateObjectByName("NiAudioListener"), listener);
    EXPECT_EQ(NiStream::CreateObjectByName("NiMilesListener"), listener);
    EXPECT_EQ(NiStream::CreateObjectByName("NiAudioSystem"), m_pkSystem);
    EXPECT_EQ(NiStream::CreateObjectByName("NiMilesAudioSystem"), m_pkSystem);
    EXPECT_EQ(NiStream::CreateObjectByName("NiAudioSource"), nullptr) << "abstract";
    NiObjectPtr made = NiStream::CreateObjectByName("NiMilesSource");
    auto* source = NiDynamicCast<NiMilesSource>(made.Get());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetType(), NiAudioSystem::TYPE_3D);
    // The source is let go before the audio library shuts down.
    made = nullptr;

    NiAudioShutdown();
    for (const char* name : {"NiAudioListener", "NiMilesListener", "NiAudioSystem",
                             "NiMilesAudioSystem", "NiMilesSource"}) {
        EXPECT_EQ(NiStream::CreateObjectByName(name), nullptr) << name;
    }
    NiAudioInit(); // for the fixture's shut-down
}

// Loading a system block must write into the running system instead of making another one. The
// first half goes through the engine's own saver, the second through a body made by hand.
TEST_F(AudioStreamTest, SystemBlockLoadsIntoTheOneSystem) {
    ASSERT_TRUE(m_pkSystem->SetUnitsPerMeter(2.5f));
    const std::vector<std::uint8_t> saved = SaveObject(m_pkSystem);
    // The value is changed after saving, so reading 2.5 again proves that it came from the block.
    ASSERT_TRUE(m_pkSystem->SetUnitsPerMeter(1.0f));
    NiObjectPtr loaded = LoadObject(saved);
    EXPECT_EQ(loaded.Get(), m_pkSystem) << "no second system";
    EXPECT_FLOAT_EQ(m_pkSystem->GetUnitsPerMeter(), 2.5f);

    // A block carrying 0 units per meter keeps the current value.
    ASSERT_TRUE(m_pkSystem->SetUnitsPerMeter(0.5f));
    // The setter refuses 0, so a block with that value cannot come from the saver and is put
    // together by hand.
    NifBytes body;
    body.F32(0.0f).U8(7);
    VersionedStream stream(NiStream::GetCurrentVersion());
    ASSERT_TRUE(stream.LoadBody(
        BuildFileBody(NiStream::GetCurrentVersion(), {{"NiMilesAudioSystem", body.Bytes()}}, {0})))
        << stream.GetLastErrorMessage();
    EXPECT_EQ(stream.GetObjectAt(0), m_pkSystem);
    EXPECT_FLOAT_EQ(m_pkSystem->GetUnitsPerMeter(), 0.5f);
    EXPECT_TRUE(m_pkSystem->EqualsObject(m_pkSystem));
}

// A source block names its provider, and the load looks for that name among the providers of the
// running system. Two providers are listed so that a match by name can be told from falling back
// to the current one.
TEST_F(AudioStreamTest, SourceRoundTripKeepsItsValuesAndFindsTheProviderByPart) {
    m_pkFake->providers = {"First Provider", "Fake 3D Provider"};
    ASSERT_TRUE(m_pkSystem->Startup("miles"));
    // The cursor carries the place in the provider list from one call to the next and starts at 0.
    std::size_t cursor = 0;
    NiProviderInfo* first = m_pkSystem->GetFirstProvider(cursor);
    NiProviderInfo* second = m_pkSystem->GetNextProvider(cursor);
    ASSERT_NE(second, nullptr);
    // The second provider is current while the source is made and saved.
    m_pkSystem->SetCurrentProvider(second);

    NiAudioSourcePtr source = m_pkSystem->CreateSource(NiAudioSystem::TYPE_3D);
    source->SetName("Bell");
    source->SetFilename("sound\\bell.wav");
    source->SetConeData(30.0f, 90.0f, 0.25f); // no voice: kept as given
    source->SetMinMaxDistance(20.0f, 256.0f);
    source->SetGain(0.6f);
    source->SetLoopCount(0);
    source->SetVelocity(NiPoint3(1.0f, 2.0f, 3.0f));
    source->SetDirection(NiPoint3(0.0f, 0.0f, 1.0f));
    const std::vector<std::uint8_t> saved = SaveObject(source);

    // The saving system's provider is the second; a load under the first as current
    // still finds the second by its name.
    m_pkSystem->SetCurrentProvider(first);
    NiObjectPtr loadedObject = LoadObject(saved);
    auto* loaded = NiDynamicCast<NiMilesSource>(loadedObject.Get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetProvider(), second);
    // The comparison covers the stored values as a whole; the checks after it name single ones, so
    // that a failure shows which value was lost.
    EXPECT_TRUE(source->EqualsObject(loaded));
    float inner = 0.0f;
    float outer = 0.0f;
    float outside = 0.0f;
    loaded->GetConeData(inner, outer, outside);
    EXPECT_FLOAT_EQ(outer, 90.0f) << "the outer angle survives";
    EXPECT_FLOAT_EQ(outside, 0.25f);
    EXPECT_EQ(loaded->GetLoopCount(), 0u);
    EXPECT_EQ(loaded->GetFilename(), "sound\\bell.wav");

    // A provider name no provider contains leaves the current one.
    NiAudioSourcePtr orphan = m_pkSystem->CreateSource(NiAudioSystem::TYPE_3D);
    NiDynamicCast<NiMilesSource>(orphan.Get())->SetFilename("sound\\bell.wav", nullptr);
    // The first provider is still current here, so it is the one the orphan must end up with.
    NiObjectPtr orphanLoaded = LoadObject(SaveObject(orphan));
    EXPECT_EQ(NiDynamicCast<NiMilesSource>(orphanLoaded.Get())->GetProvider(), first);
}

// In this version the source's own flags sit in the flag word of the scene object. The word 0x0047
// is 0x40 + 0x07: the load must move 0x40 into the source flags as CONE_SET and leave 0x07 as the
// object flags.
TEST_F(AudioStreamTest, OldFilesTakeTheSourceFlagsFromTheObjectFlagWord) {
    const std::uint32_t version = NiStream::GetVersion(10, 0, 1, 0);
    NifBytes body;
    AVObjectBody(body, version, "Old", 0x0047);
    // The fields have no tags, so the writes must follow the exact order in which the loader reads
    // them. One value too many or too few shifts all that come after.
    body.U32(NiAudioSystem::TYPE_3D).Str("old.wav").U8(0).U8(1);
    body.F32(-1).F32(0).F32(0).F32(0).F32(1).F32(0); // direction, up
    body.F32(10).F32(20).F32(0.5f);                  // cone
    body.F32(5).F32(50).F32(0.8f);                   // distances, gain
    body.U32(1).I32(0);
    for (int i = 0; i < 9; ++i) {
        body.F32(i == 7 ? -1.0f : 0.0f); // fade start time -1: no fade
    }
    body.F32(0).F32(0).F32(0).Str("");
    VersionedStream stream(version);
    ASSERT_TRUE(stream.LoadBody(BuildFileBody(version, {{"NiMilesSource", body.Bytes()}}, {0})))
        << stream.GetLastErrorMessage();
    auto* source = NiDynamicCast<NiMilesSource>(stream.GetObjectAt(0));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetFlags(), 0x07);
    // The sharing flag is masked out, so the check speaks only about the flags that matter here.
    EXPECT_EQ(source->GetSourceFlags() & ~NiAudioSource::ALLOW_SHARING, NiAudioSource::CONE_SET);
    float inner = 0.0f;
    float outer = 0.0f;
    float outside = 0.0f;
    source->GetConeData(inner, outer, outside);
    // 20 is the second of the three cone values, so this also shows that the fields before it were
    // read at the right places.
    EXPECT_FLOAT_EQ(outer, 20.0f);

    // A truncated body fails the load instead of reading past it.
    std::vector<std::uint8_t> cut = body.Bytes();
    // Ten bytes less leaves the last fields incomplete while everything before them is still well
    // formed.
    cut.resize(cut.size() - 10);
    VersionedStream truncated(version);
    EXPECT_FALSE(truncated.LoadBody(BuildFileBody(version, {{"NiMilesSource", cut}}, {0})));
}

// A clone takes over the loaded state and points at the same image instead of decoding the file
// again. The second half changes one value of the clone at a time to find the limits of equality.
TEST_F(AudioStreamTest, ClonesShareTheImageAndEqualityAllowsATenthOfAPercent) {
    StartWithProvider();
    WriteDataFile("hit.wav", ToneWav());
    NiAudioSourcePtr source = m_pkSystem->CreateSource(NiAudioSystem::TYPE_3D);
    source->SetFilename("hit.wav");
    ASSERT_TRUE(source->Load());
    source->SetGain(1.0f);
    NiObjectPtr cloneObject = source->Clone();
    auto* clone = NiDynamicCast<NiMilesSource>(cloneObject.Get());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsLoaded());
    EXPECT_EQ(clone->GetSampleData(), NiDynamicCast<NiMilesSource>(source.Get())->GetSampleData());
    EXPECT_TRUE(source->EqualsObject(clone));

    struct Case {
        float m_fGain;
        bool m_bEqual;
    };
    // Against a gain of 1.0 the first two are off by 0.05 and 0.09 percent, within the allowed
    // 0.1. The third is off by 0.2 percent and must count as different.
    for (const Case& c : {Case{1.0005f, true}, Case{0.9991f, true}, Case{1.002f, false}}) {
        clone->SetGain(c.m_fGain);
        EXPECT_EQ(source->EqualsObject(clone), c.m_bEqual) << c.m_fGain;
    }
    // The gain is made equal again, so the play position is the only difference left.
    clone->SetGain(1.0f);
    clone->SetPlayPosition(3);
    EXPECT_FALSE(source->EqualsObject(clone)) << "integers compare exactly";
}

// The loader hands back the existing listener, so reading the block writes over its present
// values.
TEST_F(AudioStreamTest, ListenerBlockOverwritesTheOneListener) {
    NiAudioListener* listener = m_pkSystem->GetListener();
    listener->SetDirection(NiPoint3(0.0f, 1.0f, 0.0f));
    listener->SetUp(NiPoint3(0.0f, 0.0f, 1.0f));
    listener->SetTranslate(NiPoint3(5.0f, 6.0f, 7.0f));
    const std::vector<std::uint8_t> saved = SaveObject(listener);
    // Direction and position are changed after saving, so the old values can only return through
    // the load.
    listener->SetDirection(NiPoint3(1.0f, 0.0f, 0.0f));
    listener->SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
    NiObjectPtr loaded = LoadObject(saved);
    EXPECT_EQ(loaded.Get(), listener);
    EXPECT_EQ(listener->GetDirection(), NiPoint3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(listener->GetUp(), NiPoint3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(listener->GetTranslate(), NiPoint3(5.0f, 6.0f, 7.0f));
}

// Without a provider the room type reads 0. With an open one it reads 0xFFFFFFFF, even after an
// attempt to set 2.
TEST_F(AudioStreamTest, RoomTypesAreNeverTaken) {
    EXPECT_EQ(m_pkSystem->GetRoomType(), 0u) << "no provider";
    StartWithProvider();
    EXPECT_FALSE(m_pkSystem->SetRoomType(2));
    EXPECT_EQ(m_pkSystem->GetRoomType(), 0xFFFFFFFFu) << "the provider answers none";
    EXPECT_FALSE(m_pkSystem->ProbeRoomTypeSupport(m_pkSystem->GetCurrentProvider()));
}

// The audio seeds of the NIF-stream fuzz target: a whole file of the engine's own saver
// (a leading byte past the target's version table) and an old body made by hand (byte 6:
// 10.0.1.1). Each loads as the target loads it; with AUDIO_FUZZ_SEED_DIR set they are
// written there (fuzz/corpus/nif_stream).
TEST_F(AudioStreamTest, FuzzSeedsLoadAsTheFuzzTargetReadsThem) {
    StartWithProvider();
    // The first byte tells how the rest is to be read: 0xFF means a file of the current version,
    // another value an old version. The file itself starts at the second byte.
    struct Seed {
        std::string m_kName;
        std::vector<std::uint8_t> m_kBytes;
    };
    std::vector<Seed> seeds;
    {
        // One positional source with a cone and one streamed 2D source, so the seed holds both
        // kinds.
        NiAudioSourcePtr positional = m_pkSystem->CreateSource(NiAudioSystem::TYPE_3D);
        positional->SetFilename("ResSound\\wind.wav");
        positional->SetConeData(30.0f, 90.0f, 0.5f);
        NiAudioSourcePtr plain = m_pkSystem->CreateSource(NiAudioSystem::TYPE_2D);
        plain->SetFilename("ResSound\\music.mp3");
        plain->SetStreamed(true);
        NiStream stream;
        // Four top objects go in: system, listener and two sources. The load below expects the
        // same count.
        stream.InsertObject(m_pkSystem);
        stream.InsertObject(m_pkSystem->GetListener());
        stream.InsertObject(positional);
        stream.InsertObject(plain);
        std::unique_ptr<unsigned char[]> block;
        unsigned int size = 0;
        ASSERT_TRUE(stream.SaveToMemory(block, size));
        Seed seed{"audio_blocks", {0xFF}};
        seed.m_kBytes.insert(seed.m_kBytes.end(), block.get(), block.get() + size);
        seeds.push_back(seed);
    }
    {
        const std::uint32_t version = NiStream::GetVersion(10, 0, 1, 1);
        NifBytes body;
        AVObjectBody(body, version, "Old", 0x0047);
        body.U32(NiAudioSystem::TYPE_3D).Str("old.wav").U8(0).U8(1);
        // These twelve floats are direction and up (6), cone (3), and distances with gain (3), as
        // in the old body of the earlier test.
        for (int i = 0; i < 12; ++i) {
            body.F32(1.0f);
        }
        body.U32(0).I32(0);
        for (int i = 0; i < 12; ++i) {
            body.F32(0.0f);
        }
        body.Str("Fake");
        const std::vector<std::uint8_t> file =
            BuildFileBody(version, {{"NiMilesSource", body.Bytes()}}, {0});
        Seed seed{"audio_old_source", {6}};
        seed.m_kBytes.insert(seed.m_kBytes.end(), file.begin(), file.end());
        seeds.push_back(seed);
    }
    // Without the variable this is null: the seeds are still loaded and checked, but no file is
    // written.
    const char* dir = std::getenv("AUDIO_FUZZ_SEED_DIR");
    for (const Seed& seed : seeds) {
        SCOPED_TRACE(seed.m_kName);
        // The leading byte is skipped here, yet the file written below keeps it.
        const auto* body = seed.m_kBytes.data() + 1;
        const auto size = static_cast<unsigned int>(seed.m_kBytes.size() - 1);
        if (seed.m_kBytes[0] == 0xFF) {
            NiStream stream;
            EXPECT_TRUE(stream.LoadFromMemory(body, size)) << stream.GetLastErrorMessage();
            EXPECT_EQ(stream.GetObjectCount(), 4u);
        } else {
            // The old body has to be read by a stream set to the version it was built for.
            VersionedStream stream(NiStream::GetVersion(10, 0, 1, 1));
            EXPECT_TRUE(stream.LoadFromMemory(body, size)) << stream.GetLastErrorMessage();
        }
        if (dir) {
            std::ofstream out(std::string(dir) + "/" + seed.m_kName, std::ios::binary);
            out.write(reinterpret_cast<const char*>(seed.m_kBytes.data()),
                      static_cast<std::streamsize>(seed.m_kBytes.size()));
        }
    }
}

} // namespace

// The seeds of the bounding-volume fuzz target, written by the volumes' own save step:
// one record of every kind, nested unions, the old kind-3 record, and records the
// reader refuses or skips. They must match fuzz/corpus/bounding_volumes; with
// BOUNDS_FUZZ_SEED_DIR set they are written there instead.

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"
#include "platform/Log.h"
#include "tests/engine/collision/CollisionTestSupport.h"
#include "tests/engine/collision/VolumeStream.h"
#include "tests/support/TestVariable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// One corpus file: its name in the corpus folder, its exact bytes, and whether
// CreateBoundingVolumeFromStream must accept them.
struct VolumeSeed {
    std::string m_kName;
    std::vector<std::uint8_t> m_kBytes;
    bool m_bReads; // gives a volume
};

// Order matters in one place: the union saved here as nested_union is saved again further down to
// make the shortened record, so a change to its contents alters two seeds.
std::vector<VolumeSeed> MakeVolumeSeeds() {
    std::vector<VolumeSeed> seeds;
    // Volumes passed through here were saved whole, so all of them are marked as readable.
    auto add = [&](const char* name, const NiBoundingVolume& volume) {
        seeds.push_back({name, VolumeStream::Save(volume), true});
    };
    add("sphere", NiSphereBV(NiPoint3(1, 0.5f, 0), 1.25f));
    add("box", CollisionBox(NiPoint3(0.5f, 1, -1), CollisionRotation(0.4f, {1, 1, 0}),
                            NiPoint3(1, 0.5f, 2)));
    add("capsule", NiCapsuleBV(NiPoint3(0, 1, 2), NiPoint3(0, 1, 0), 2.0f, 0.75f));
    add("half_space", NiHalfSpaceBV(NiPoint3(0, -1, 0), NiPoint3(0, 1, 0.25f)));
    // The outer union holds a sphere and a second union, which holds a default box and a default
    // capsule, so the reader has to recurse into a child that has children of its own.
    NiUnionBV group;
    group.AddBoundingVolume(std::make_unique<NiSphereBV>(NiPoint3(2, 0, 0), 0.5f));
    auto inner = std::make_unique<NiUnionBV>();
    inner->AddBoundingVolume(std::make_unique<NiBoxBV>());
    inner->AddBoundingVolume(std::make_unique<NiCapsuleBV>());
    group.AddBoundingVolume(std::move(inner));
    add("nested_union", group);

    // The old record: centre, two vectors and three floats, the last the radius.
    VolumeSeed legacy{"legacy_kind_3", {}, true};
    const std::int32_t kind = NiBoundingVolume::LEGACY_BV;
    const float values[12] = {0, 1, 0, 1, 0, 0, 0, 1, 0, 0.5f, 0.5f, 2};
    // Four bytes of kind, then twelve floats: 4 + 48 = 52 bytes. The centre is (0, 1, 0), the
    // vectors are (1, 0, 0) and (0, 1, 0), and the radius is 2.
    legacy.m_kBytes.resize(4 + sizeof(values));
    std::memcpy(legacy.m_kBytes.data(), &kind, 4);
    std::memcpy(legacy.m_kBytes.data() + 4, values, sizeof(values));
    seeds.push_back(legacy);

    VolumeSeed cut{"union_cut_short", VolumeStream::Save(group), false};
    // With the last six bytes gone, the input ends inside the nested data. The expected result is
    // no volume at all, not a union holding the children read so far.
    cut.m_kBytes.resize(cut.m_kBytes.size() - 6);
    seeds.push_back(cut);
    VolumeSeed unknown{"unknown_kind", VolumeStream::Save(NiSphereBV()), false};
    // The kind leads the record, so changing its first byte leaves a complete sphere body behind a
    // kind the reader must refuse.
    unknown.m_kBytes[0] = 9;
    seeds.push_back(unknown);
    return seeds;
}

TEST(BoundingVolumeFuzzSeeds, SeedsReadAsTheFuzzTargetReadsThemAndMatchTheCorpus) {
    const platform::LogSink previous =
        platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    // Writing and comparing exclude each other: when the variable is set, the corpus path stays
    // empty. When neither path is given, the read check still runs.
    const char* writeTo = std::getenv("BOUNDS_FUZZ_SEED_DIR");
    const std::string corpus = writeTo ? std::string() : TestVariable("CLIENT_FUZZ_CORPUS");
    for (const VolumeSeed& seed : MakeVolumeSeeds()) {
        SCOPED_TRACE(seed.m_kName);
        VolumeStream in(seed.m_kBytes);
        EXPECT_EQ(CreateBoundingVolumeFromStream(in) != nullptr, seed.m_bReads);
        if (writeTo) {
            std::ofstream out(std::string(writeTo) + "/" + seed.m_kName, std::ios::binary);
            out.write(reinterpret_cast<const char*>(seed.m_kBytes.data()),
                      static_cast<std::streamsize>(seed.m_kBytes.size()));
        } else if (!corpus.empty()) {
            std::ifstream file(std::filesystem::path(corpus) / "bounding_volumes" / seed.m_kName,
                               std::ios::binary);
            ASSERT_TRUE(file.good());
            const std::vector<std::uint8_t> stored((std::istreambuf_iterator<char>(file)),
                                                   std::istreambuf_iterator<char>());
            // The comparison is byte for byte, so any change to what the volumes save fails here
            // until the corpus files are written again.
            EXPECT_EQ(stored, seed.m_kBytes);
        }
    }
    platform::SetLogSink(previous);
}

} // namespace

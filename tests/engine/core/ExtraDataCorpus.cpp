// Writes the seed corpus of the extra-data fuzz target with this system's own writers
// when EXTRA_DATA_CORPUS names a folder (a test that does nothing otherwise):
//   EXTRA_DATA_CORPUS=fuzz/corpus/extra_data build/tests/engine/core/test_engine_core
// Each file is one byte choosing the fuzz target's file version, then the file after its
// header as that version lays it out. Files before 5.0.0.11 give every extra data a
// chain link and the byte count of the kind's own data, as such files carry them.

#include "tests/engine/core/ByteVectorStream.h"
#include "tests/engine/core/ExtraDataTestUtil.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t ExtraCorpusVer(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                       std::uint32_t d) {
    return NiStream::GetVersion(a, b, c, d);
}

// A stream that saves bodies into a byte vector at the current version.
class ExtraCorpusStream : public NiStream {
public:
    ExtraCorpusStream() {
        m_uiNifFileVersion = NiStream::GetCurrentVersion();
        m_pkOstr = &m_kOut;
    }
    ~ExtraCorpusStream() override { m_pkOstr = nullptr; }
    const std::vector<unsigned char>& Written() const { return m_kOut.m_bytes; }

private:
    ByteVectorStream m_kOut;
};

// The kind's own data: what the object saves after its name.
std::vector<std::uint8_t> ExtraKindData(NiExtraData* extra) {
    ExtraCorpusStream stream;
    EXPECT_TRUE(extra->SaveBinary(stream));
    const std::size_t nameBytes = 4 + (extra->GetName() ? std::strlen(extra->GetName()) : 0);
    std::vector<std::uint8_t> data(stream.Written().begin() + static_cast<std::ptrdiff_t>(nameBytes),
                                   stream.Written().end());
    return data;
}

// The body of an extra data as a file of `version` lays it out.
std::vector<std::uint8_t> ExtraBody(NiExtraData* extra, std::uint32_t version) {
    std::vector<std::uint8_t> data = ExtraKindData(extra);
    // Colours and vectors of files before 5.0.0.14 hold three floats.
    const bool fourFloats = NiDynamicCast<NiColorExtraData>(extra) || NiDynamicCast<NiVectorExtraData>(extra);
    if (fourFloats && version < ExtraCorpusVer(5, 0, 0, 14)) {
        data.resize(data.size() - 4);
    }
    if (NiDynamicCast<NiVertWeightsExtraData>(extra) && version <= ExtraCorpusVer(5, 0, 0, 15)) {
        data = NifBytes().U32(2).U32(1).U32(2).Bytes(); // values the reader drops
    }
    NifBytes body;
    if (version >= ExtraCorpusVer(5, 0, 0, 6) && version <= ExtraCorpusVer(10, 1, 0, 113)) {
        body.U32(0); // object group: none
    }
    if (version >= ExtraCorpusVer(5, 0, 0, 11)) {
        body.Str(extra->GetName() ? extra->GetName() : "");
    } else {
        body.Link(NiStream::NULL_LINKID).U32(static_cast<std::uint32_t>(data.size()));
    }
    return body.Append(data).Bytes();
}

void WriteExtraSeed(const std::string& path, std::uint8_t versionIndex,
                    const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> file{versionIndex};
    file.insert(file.end(), body.begin(), body.end());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

} // namespace

TEST_F(ExtraDataTest, WritesTheExtraDataSeedCorpus) {
    const char* folder = std::getenv("EXTRA_DATA_CORPUS");
    if (!folder) {
        GTEST_SKIP() << "EXTRA_DATA_CORPUS not set";
    }
    const float floats[] = {1.0f, -1.0f};
    const std::int32_t integers[] = {7, 8};
    const char* const strings[] = {"a", nullptr, "ccc"};
    const char* const labels[] = {"on", "off"};
    const std::pair<const char*, NiExtraDataPtr> kinds[] = {
        {"int", new NiIntegerExtraData(-5)},
        {"float", new NiFloatExtraData(2.5f)},
        {"bool", new NiBooleanExtraData(true)},
        {"str", new NiStringExtraData("hello")},
        {"col", new NiColorExtraData(NiColorA(0.1f, 0.2f, 0.3f, 0.4f))},
        {"vec", new NiVectorExtraData(1.0f, 2.0f, 3.0f, 4.0f)},
        {"fs", new NiFloatsExtraData(2, floats)},
        {"is", new NiIntegersExtraData(2, integers)},
        {"ss", new NiStringsExtraData(3, strings)},
        {"sw", new NiSwitchStringExtraData(2, labels, 1)},
        {"bin", new NiBinaryExtraData({1, 2, 3})},
        {"vw", new NiVertWeightsExtraData},
    };
    // Every kind in one file, at the fuzz target's versions 4.2.2.0 (1), 5.0.0.1 (2),
    // 5.0.0.13 (5) and 20.0.0.4 (10).
    const std::pair<const char*, std::pair<std::uint8_t, std::uint32_t>> versions[] = {
        {"v4_2_2_0_all_kinds", {1, ExtraCorpusVer(4, 2, 2, 0)}},
        {"v5_0_0_1_all_kinds", {2, ExtraCorpusVer(5, 0, 0, 1)}},
        {"v5_0_0_13_all_kinds", {5, ExtraCorpusVer(5, 0, 0, 13)}},
        {"current_all_kinds", {10, NiStream::GetCurrentVersion()}},
    };
    for (const auto& [file, version] : versions) {
        std::vector<HandObject> objects;
        std::vector<std::uint32_t> top;
        for (const auto& [name, extra] : kinds) {
            extra->SetName(name);
            top.push_back(static_cast<std::uint32_t>(objects.size()));
            objects.push_back({extra->GetTypeObject()->GetName(), ExtraBody(extra, version.second)});
        }
        WriteExtraSeed(std::string(folder) + "/" + file, version.first,
                       BuildFileBody(version.second, objects, top));
    }
    // 4.0.0.2 (0): an integer chained to a base extra data with 12 bytes of its own.
    const std::uint32_t oldest = ExtraCorpusVer(4, 0, 0, 2);
    NifBytes integer;
    integer.Link(1).U32(4).I32(9);
    NifBytes base;
    base.Link(NiStream::NULL_LINKID).U32(12);
    for (std::uint8_t b = 0; b < 12; ++b) {
        base.U8(b);
    }
    WriteExtraSeed(std::string(folder) + "/v4_0_0_2_base_with_data", 0,
                   BuildFileBody(oldest,
                                 {{"NiIntegerExtraData", integer.Bytes()},
                                  {"NiExtraData", base.Bytes()}},
                                 {0, 1}));
    // A float array whose count runs far past its data.
    WriteExtraSeed(std::string(folder) + "/lying_count", 10,
                   BuildFileBody(NiStream::GetCurrentVersion(),
                                 {{"NiFloatsExtraData", NifBytes().Str("f").U32(1000).F32(1).Bytes()}},
                                 {0}));
}

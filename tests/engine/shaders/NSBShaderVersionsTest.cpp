// Binary shader files of the older versions, built byte by byte: what each version
// holds and how it reads into today's shader.

#include "engine/core/NiMemStream.h"
#include "engine/shaders/NSBShader.h"
#include "engine/shaders/NSBUtility.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Little-endian words and length-prefixed texts, as the files hold them.
class NSBVersionBytes {
public:
    explicit NSBVersionBytes(std::uint32_t version) : m_uiVersion(version) {
        U32(NSBVersion::kMagic);
        U32(version);
    }
    std::uint32_t Version() const { return m_uiVersion; }
    void U32(std::uint32_t value) {
        unsigned char bytes[4];
        std::memcpy(bytes, &value, 4);
        m_kBytes.insert(m_kBytes.end(), bytes, bytes + 4);
    }
    void Text(const std::string& text) {
        U32(static_cast<std::uint32_t>(text.size()));
        m_kBytes.insert(m_kBytes.end(), text.begin(), text.end());
    }
    // From the version that carries user data on: none.
    void NoUserData() {
        if (m_uiVersion >= NSBVersion::kUserData) {
            U32(0);
        }
    }
    // A constant-map entry with no data.
    void Entry(const std::string& key, std::uint32_t shaderRegister) {
        Text(key);
        U32(0);              // flags
        U32(0);              // extra
        U32(shaderRegister); // register
        U32(1);              // register count
        if (m_uiVersion != NSBVersion::kFirst) {
            Text(""); // variable name
        }
        U32(0); // size
        U32(0); // stride
        U32(0); // block size
    }
    // The program block of a pass: file names (by version), entry point and target.
    void Programs(const std::string& file, const std::string& entry, const std::string& target,
                  bool vertex) {
        if (m_uiVersion == NSBVersion::kFirst) {
            Text(file);
            if (vertex) {
                Text(entry);
                Text(target);
            }
            return;
        }
        if (m_uiVersion < NSBVersion::kTwoPlatforms) {
            Text("older platform");
            Text("another platform");
            Text(file);
        } else {
            Text(file);
            Text("xenon-" + file);
        }
        Text(entry);
        Text(target);
    }
    const std::vector<unsigned char>& Bytes() const { return m_kBytes; }

private:
    std::uint32_t m_uiVersion;
    std::vector<unsigned char> m_kBytes;
};

// One shader "Old" with one implementation "Impl" of one pass: a pixel program "a.psh",
// a vertex program "v.vsh" (entry "main", target "vs_1_1"), a pixel map of one entry
// and, from the platform-list versions on, one entry in each platform list; one texture
// stage with texture flags 0x00200000 and, where the version has them, dynamic effect
// flags 0x0701.
std::vector<unsigned char> BuildOldNSBFile(std::uint32_t version) {
    NSBVersionBytes file(version);
    file.Text("Old");
    file.Text("an old file");
    file.NoUserData();
    file.U32(0); // global attributes
    file.U32(0); // attributes
    file.U32(0); // packing definitions
    file.U32(1); // implementations
    file.Text("Impl");
    file.Text("");
    if (version >= NSBVersion::kClassName) {
        file.Text("SomeClass");
    }
    file.U32(0); // index
    file.U32(1); // requirements present
    for (std::uint32_t word : {0xFFFF0101u, 0xFFFE0101u, 0u, 0u, 1u, 1u, 4u, 3u, 0u, 0u}) {
        file.U32(word);
    }
    if (version >= NSBVersion::kSoftwareVP) {
        file.U32(1); // software vertex processing acceptable
        file.U32(0);
    }
    file.NoUserData();
    file.Text("");  // packing definition
    file.U32(0);    // render states
    file.U32(0);    // pixel map
    file.U32(0);    // vertex map
    file.U32(1);    // passes
    file.Text("P"); // pass name
    file.NoUserData();
    file.U32(0); // render states
    file.Programs("a.psh", "", "", false);
    file.U32(1);                        // a pixel map
    file.U32(NSBConstantMap::PROGRAM_PIXEL);
    file.U32(1);
    file.Entry("main", 0);
    if (version >= NSBVersion::kPlatformLists && version < NSBVersion::kTwoPlatforms) {
        for (const char* key : {"first", "second", "third"}) {
            file.U32(1);
            file.Entry(key, 1);
        }
    } else if (version >= NSBVersion::kTwoPlatforms) {
        file.U32(1);
        file.Entry("dx9", 1);
        file.U32(1);
        file.Entry("xenon", 1);
    }
    file.Programs("v.vsh", "main", "vs_1_1", true);
    file.U32(0); // vertex map
    file.U32(0); // software vertex processing
    file.U32(1); // stages
    file.Text("S");
    file.U32(0);          // stage number
    file.U32(0x00200000); // texture flags
    file.U32(0);          // stage states
    file.U32(0);          // sampler states
    file.U32(0);          // no texture transform
    for (int i = 0; i < 16; ++i) {
        file.U32(0);
    }
    file.U32(0);  // transform flags
    file.Text(""); // global name
    if (version >= NSBVersion::kDynamicEffect) {
        file.U32(0x0701);
    }
    if (version >= NSBVersion::kSoftwareVP) {
        file.U32(0); // the implementation's software vertex processing
    }
    return file.Bytes();
}

TEST(NSBShaderVersionsTest, OlderFilesReadIntoTodaysShader) {
    struct Case {
        std::uint32_t m_uiVersion;
        const char* m_pcClass;
        const char* m_pcPixelXenon;
        const char* m_pcPixelEntry;
        std::size_t m_uiDX9Entries;
        const char* m_pcDX9Key;
        std::size_t m_uiXenonEntries;
        bool m_bSoftwareAcceptable;
        std::uint16_t m_usEffectFlags;
    };
    const Case cases[] = {
        {NSBVersion::kFirst, nullptr, "a.psh", nullptr, 0, nullptr, 0, false, 0},
        {NSBVersion::kClassName, "SomeClass", nullptr, nullptr, 1, "second", 0, false, 0},
        {NSBVersion::kUserData, "SomeClass", nullptr, nullptr, 1, "second", 0, false, 0},
        {NSBVersion::kDynamicEffect, "SomeClass", "xenon-a.psh", nullptr, 1, "dx9", 1, true,
         0x0701},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_uiVersion);
        const std::vector<unsigned char> bytes = BuildOldNSBFile(c.m_uiVersion);
        NiMemStream stream(bytes.data(), static_cast<unsigned int>(bytes.size()));
        NSBShaderPtr shader = new NSBShader;
        ASSERT_TRUE(shader->LoadBinary(stream));
        EXPECT_EQ(stream.GetReadPosition(), bytes.size());
        EXPECT_STREQ(shader->GetName(), "Old");
        EXPECT_EQ(shader->GetMinVertexShaderVersion(), 0xFFFE0101u);
        NSBImplementation* implementation = shader->GetImplementationByName("Impl");
        ASSERT_NE(implementation, nullptr);
        EXPECT_STREQ(implementation->GetClassName(), c.m_pcClass);
        EXPECT_EQ(implementation->GetRequirements()->m_uiBonesPerPartition, 4u);
        EXPECT_EQ(implementation->GetRequirements()->m_bSoftwareVPAcceptable,
                  c.m_bSoftwareAcceptable);
        NSBPass* pass = implementation->GetPass(0, false);
        ASSERT_NE(pass, nullptr);
        EXPECT_STREQ(pass->GetPixelShaderProgramFile(), "a.psh");
        EXPECT_STREQ(pass->GetPixelShaderProgramFileXenon(), c.m_pcPixelXenon);
        EXPECT_STREQ(pass->GetPixelShaderEntryPoint(), c.m_pcPixelEntry);
        EXPECT_STREQ(pass->GetVertexShaderEntryPoint(), "main");
        EXPECT_STREQ(pass->GetVertexShaderTarget(), "vs_1_1");
        NSBConstantMap* pixel = pass->FindPixelConstantMap();
        ASSERT_NE(pixel, nullptr);
        EXPECT_EQ(pixel->GetEntries().size(), 1u);
        ASSERT_EQ(pixel->GetDX9Entries().size(), c.m_uiDX9Entries);
        if (c.m_pcDX9Key) {
            EXPECT_STREQ(pixel->GetDX9Entries()[0]->GetKey(), c.m_pcDX9Key);
        }
        EXPECT_EQ(pixel->GetXenonEntries().size(), c.m_uiXenonEntries);
        ASSERT_NE(pass->GetStage(0, false), nullptr);
        EXPECT_EQ(pass->GetStage(0, false)->GetTextureFlags(), 0x00200000u);
        EXPECT_EQ(pass->GetStage(0, false)->GetDynamicEffectTextureFlags(), c.m_usEffectFlags);

        // Written again, the file is today's and reads back the same.
        NiMemStream output;
        ASSERT_TRUE(shader->SaveBinary(output));
        NiMemStream reread(output.GetBuffer(), output.GetDataSize());
        NSBShaderPtr again = new NSBShader;
        ASSERT_TRUE(again->LoadBinary(reread));
        EXPECT_STREQ(again->GetImplementationAt(0)->GetPass(0, false)->GetVertexShaderTarget(),
                     "vs_1_1");
    }
}

} // namespace

// The toon outline's NIF records: the settings round trip (a camera slot in a file is
// never taken for a camera), their clone and debug lines, and the marker.

#include "engine/core/NiCamera.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"
#include "engine/shaders/WdRkToonExtraData.h"
#include "engine/shaders/WdRkToonRegister.h"
#include "tests/engine/core/NifTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

class ToonExtraDataTest : public EngineTest {
protected:
    // The set-up values, with a line size whose bytes are easy to find in a file.
    static NiPointer<WdRkToonExtraData> MakeSettings() {
        NiPointer<WdRkToonExtraData> settings = new WdRkToonExtraData;
        settings->SetName(WdRkToonExtraData::SETTINGS_NAME);
        settings->m_fRevisionNear = 40.0f;
        settings->m_fRevisionFar = 800.0f;
        settings->m_bLineSizeRevision = true;
        settings->m_bSelfTexture = true;
        settings->m_kLineColor = NiColorA(0.0f, 0.25f, 0.5f, 0.8f);
        settings->m_fLineSize = 1234.5f;
        settings->m_fLineEnableLength = 800.0f;
        return settings;
    }
};

TEST_F(ToonExtraDataTest, DefaultsAreTheRecordsOwn) {
    const WdRkToonExtraData settings;
    EXPECT_TRUE(settings.m_bOn);
    EXPECT_FLOAT_EQ(settings.m_fRevisionNear, 1.0f);
    EXPECT_FLOAT_EQ(settings.m_fRevisionFar, 10000.0f);
    EXPECT_FLOAT_EQ(settings.m_fLineSize, 0.11f);
    EXPECT_FLOAT_EQ(settings.m_fLineEnableLength, 10000.0f);
    EXPECT_EQ(settings.m_kLineColor, NiColorA(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(settings.m_pCamera, nullptr);
}

TEST_F(ToonExtraDataTest, TheSettingsRoundTripAndACameraSlotIsIgnored) {
    // The registration object registers both loaders.
    NiPointer<WdRkToonRegister_v2> registration = new WdRkToonRegister_v2;
    NiNodePtr node = new NiNode;
    NiPointer<WdRkToonExtraData> settings = MakeSettings();
    NiPointer<NiCamera> camera = new NiCamera;
    settings->m_pCamera = camera;
    node->AddExtraData(settings->GetName(), settings);
    node->AddExtraData(JQTR_ISShader_v2::MARKER_NAME, registration->GetMarker());
    std::vector<std::uint8_t> bytes = Save({node});

    // The slot after the line size: written as 0, then spoilt as an old file would have
    // it (a pointer of the program that wrote it).
    float size = 1234.5f;
    const auto at = std::search(bytes.begin(), bytes.end(), reinterpret_cast<std::uint8_t*>(&size),
                                reinterpret_cast<std::uint8_t*>(&size) + 4);
    ASSERT_NE(at, bytes.end());
    const std::size_t slot = static_cast<std::size_t>(at - bytes.begin()) + 4;
    EXPECT_EQ(bytes[slot] | bytes[slot + 1] | bytes[slot + 2] | bytes[slot + 3], 0);
    const std::uint32_t pointer = 0x0BADF00Du;
    std::memcpy(&bytes[slot], &pointer, 4);

    NiStream stream;
    ASSERT_TRUE(stream.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    auto* loadedNode = NiDynamicCast<NiNode>(stream.GetObjectAt(0));
    ASSERT_NE(loadedNode, nullptr);
    auto* loaded = NiDynamicCast<WdRkToonExtraData>(loadedNode->GetExtraData("RTSEV2"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_pCamera, nullptr);
    EXPECT_TRUE(loaded->EqualsObject(settings));
    EXPECT_FLOAT_EQ(loaded->m_fLineEnableLength, 800.0f); // read past the slot
    EXPECT_FLOAT_EQ(loaded->m_fRevisionFar, 800.0f);
    EXPECT_TRUE(loaded->m_bLineSizeRevision);
    EXPECT_NE(NiDynamicCast<JQTR_ISShader_v2>(loadedNode->GetExtraData("JQTR_IS")), nullptr);
    // A record cut short fails instead of reading past the file.
    bytes.resize(slot + 2);
    NiStream cut;
    EXPECT_FALSE(cut.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
}

TEST_F(ToonExtraDataTest, ClonesKeepTheCameraAndDebugLinesListEveryField) {
    NiPointer<WdRkToonExtraData> settings = MakeSettings();
    NiPointer<NiCamera> camera = new NiCamera;
    settings->m_pCamera = camera;
    NiPointer<NiObject> clone = settings->Clone();
    auto* copy = NiDynamicCast<WdRkToonExtraData>(clone.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_pCamera, camera);
    EXPECT_TRUE(copy->EqualsObject(settings));

    NiDebugStringArray lines;
    settings->GetDebugStrings(lines);
    const auto header = std::find(lines.begin(), lines.end(), "--- WdRkToonExtraData ---");
    ASSERT_NE(header, lines.end());
    const std::vector<std::string> rest(header + 1, lines.end());
    ASSERT_EQ(rest.size(), 10u);
    EXPECT_EQ(rest[0], "m_bOn = true");
    EXPECT_EQ(rest[2], "D3DXVECTOR4 = (0.000,0.250,0.500,0.800)");
    EXPECT_EQ(rest[3].rfind("m_fLineSize = ", 0), 0u);
    EXPECT_EQ(rest[4].rfind("m_pCamera = ", 0), 0u);
    EXPECT_EQ(rest[9], "m_fRevisionFar = 800");

    // Two markers are equal whenever the other exists.
    NiPointer<JQTR_ISShader_v2> a = new JQTR_ISShader_v2;
    NiPointer<JQTR_ISShader_v2> b = new JQTR_ISShader_v2;
    b->SetName("another name");
    EXPECT_TRUE(a->EqualsObject(b));
    EXPECT_FALSE(a->EqualsObject(nullptr));
}

} // namespace

// The field scene's lights and fog, the world settings that switch the ground light, and
// the global-light zones: their file, their table and the zone the player stands in.

#include "engine/core/NiFogProperty.h"
#include "engine/core/NiStringExtraData.h"
#include "tests/world/FieldSceneTestSupport.h"
#include "world/WorldConfigList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Builds a small field scene for each test and checks how its lights, fog and ambient colour
// answer to setters, configuration files and zones. The fixture owns a data folder that tests
// write files into, world services and a scene that SetUp initialises at 1024 by 768 and TearDown
// releases. Global lights follow one path: a zone's text is parsed into a colour, the colour is
// stored in a table under an id, and applying an id copies its colour to the ambient light. The
// text parser is tested by itself, without a scene.
class FieldSceneLights : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_kScene.Init(1024.0f, 768.0f)); }
    void TearDown() override { m_kScene.Release(); }

    // A zone of the global-light file: a sphere named `name` with the text.
    static NiNode* Zone(const char* name, const NiPoint3& at, const char* text) {
        NiNode* zone = MakeSphereTarget(name, at, 50.0f);
        // A null text leaves the zone with no extra data at all, which is a different case from a
        // text that does not parse.
        if (text) {
            zone->AddExtraDataAutoName(new NiStringExtraData(text));
        }
        return zone;
    }

    // Members are destroyed in reverse order, so the scene goes first, while the services and the
    // data folder still exist.
    FieldSceneData m_kData{"field_lights"};
    WorldServicesReset m_kReset;
    TestFieldScene m_kScene;
};

TEST_F(FieldSceneLights, TheLightsShineFromOneDirection) {
    // The length is sqrt(0.25 + 0.49 + 0.16), about 0.949, giving roughly (0.527, 0.738, -0.422).
    // The function below gets the raw vector, so the check also proves that it normalises its
    // input.
    const NiPoint3 direction = NiPoint3(0.5f, 0.7f, -0.4f) / NiPoint3(0.5f, 0.7f, -0.4f).Length();
    const NiMatrix3 rotation = LightRotationFromDirection(NiPoint3(0.5f, 0.7f, -0.4f));
    const NiPoint3 d = rotation.GetCol(0);
    const NiPoint3 u = rotation.GetCol(1);
    const NiPoint3 r = rotation.GetCol(2);
    EXPECT_NEAR((d - direction).Length(), 0.0f, 1e-6f);
    EXPECT_NEAR(u.Length(), 1.0f, 1e-6f);
    EXPECT_NEAR(r.Length(), 1.0f, 1e-6f);
    EXPECT_NEAR(d.Dot(u), 0.0f, 1e-6f);
    EXPECT_NEAR(d.Dot(r), 0.0f, 1e-6f);
    EXPECT_NEAR(u.Dot(r), 0.0f, 1e-6f);
    // z is the smallest component: u lies in the ground plane.
    EXPECT_NEAR(u.z, 0.0f, 1e-6f);

    ASSERT_NE(m_kScene.GetCharLight(), nullptr);
    ASSERT_NE(m_kScene.GetMainLight(), nullptr);
    // Exact equality holds only if the scene's lights use this very direction, since the same
    // input gives the same matrix bit for bit.
    EXPECT_EQ(m_kScene.GetCharLight()->GetRotate(), rotation);
    EXPECT_EQ(m_kScene.GetMainLight()->GetRotate(), rotation);
    EXPECT_EQ(m_kScene.GetAmbientLight()->GetAmbientColor(), NiColor(0.2f, 0.2f, 0.2f));
    EXPECT_EQ(m_kScene.GetMainLight()->GetAmbientColor(), NiColor(0.75f, 0.75f, 0.75f));
    EXPECT_TRUE(m_kScene.GetAmbientLight()->GetSwitchState());
    EXPECT_TRUE(m_kScene.GetCharLight()->GetSwitchState());
    EXPECT_EQ(m_kScene.GetMainLight()->GetParent(), m_kScene.GetMapRoot());
}

// The ground light is on only where a configuration says exactly "TRUE".
TEST_F(FieldSceneLights, TheGroundLightFollowsTheWorldSettings) {
    EXPECT_FALSE(m_kScene.GetMainLight()->GetSwitchState());
    struct Case {
        const char* m_pcValue;
        bool m_bOn;
    };
    // The order matters: "true" comes right after "TRUE", so a value that does not match must
    // switch the light off, not just leave it as it was. The second "TRUE" shows that it can come
    // back on.
    for (const Case& c : {Case{"TRUE", true}, Case{"true", false}, Case{"1", false},
                          Case{"TRUE", true}, Case{"FALSE", false}}) {
        m_kData.WriteText("ResMap/field/Rou/Rou.conf",
                          std::string("[WorldSetting]\nGround_DL_Enable=") + c.m_pcValue + "\n");
        // Nothing is called on the scene between the load and the check, so loading the
        // configuration has to reach the light by itself.
        ASSERT_TRUE(GetWorldConfigList()->Load("ResMap\\field\\Rou\\Rou.conf"));
        EXPECT_EQ(m_kScene.GetMainLight()->GetSwitchState(), c.m_bOn) << c.m_pcValue;
    }
}

TEST_F(FieldSceneLights, FogSetters) {
    NiFogProperty* fog = m_kScene.GetFogProperty();
    ASSERT_NE(fog, nullptr);
    m_kScene.SetFogDepth(-5.0f);
    // A negative depth is clamped: -5 becomes 0.
    EXPECT_EQ(fog->GetDepth(), 0.0f);
    m_kScene.SetFogDepth(0.35f);
    EXPECT_FLOAT_EQ(fog->GetDepth(), 0.35f);
    m_kScene.SetFogColor(NiColor(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(fog->GetFogColor(), NiColor(0.1f, 0.2f, 0.3f));
    m_kScene.EnableFog(false);
    EXPECT_FALSE(fog->GetFog());
    // Without a scene the setters do nothing.
    TestFieldScene empty;
    empty.SetFogDepth(1.0f);
    empty.SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(empty.GetFogProperty(), nullptr);
}

TEST_F(FieldSceneLights, AnIdIsAddedOnce) {
    EXPECT_TRUE(m_kScene.AddGlobalLight(3, NiColor(0.1f, 0.1f, 0.1f)));
    // The second add is refused and must not overwrite: id 3 keeps 0.1, not 0.9.
    EXPECT_FALSE(m_kScene.AddGlobalLight(3, NiColor(0.9f, 0.9f, 0.9f)));
    ASSERT_NE(m_kScene.FindGlobalLight(3), nullptr);
    EXPECT_EQ(m_kScene.FindGlobalLight(3)->m_kColor, NiColor(0.1f, 0.1f, 0.1f));
    EXPECT_EQ(m_kScene.FindGlobalLight(4), nullptr);
    m_kScene.ApplyGlobalLight(3);
    EXPECT_EQ(m_kScene.GetGlobalLightId(), 3);
    EXPECT_EQ(m_kScene.GetAmbientLight()->GetAmbientColor(), NiColor(0.1f, 0.1f, 0.1f));
    // An unknown id: id 0 in force, the colour stays.
    m_kScene.ApplyGlobalLight(9);
    // Id and colour can disagree after this fallback: the id reads 0 while the ambient light still
    // shows the colour of id 3.
    EXPECT_EQ(m_kScene.GetGlobalLightId(), 0);
    EXPECT_EQ(m_kScene.GetAmbientLight()->GetAmbientColor(), NiColor(0.1f, 0.1f, 0.1f));
}

TEST(FieldSceneLightText, AmbientLightTexts) {
    struct Case {
        const char* m_pcText;
        bool m_bRead;
        NiColor m_kColor;
    };
    // The keyword matches as a prefix in either case, after leading blanks, and whitespace of
    // different kinds separates the numbers. Text after the third number is ignored, and values
    // above 1 are kept unclamped. A shortened keyword or only two numbers fails.
    const Case cases[] = {
        {"AmbLight 0.5 0.25 1", true, {0.5f, 0.25f, 1.0f}},
        {"amblight 1 2 3", true, {1.0f, 2.0f, 3.0f}},
        {"AMBLIGHTS 1 1 1 and more", true, {1.0f, 1.0f, 1.0f}},
        {"  AmbLight\t0.1\n0.2 0.3", true, {0.1f, 0.2f, 0.3f}},
        {"AmbLigh 1 1 1", false, {}},
        {"AmbLight 1 1", false, {}},
        {"Light 1 1 1", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a parser that reports success without writing the colour is
        // caught.
        NiColor color(-1.0f, -1.0f, -1.0f);
        EXPECT_EQ(ScanAmbientLightText(c.m_pcText, color), c.m_bRead) << c.m_pcText;
        if (c.m_bRead) {
            EXPECT_EQ(color, c.m_kColor) << c.m_pcText;
        }
    }
    NiColor color;
    EXPECT_FALSE(ScanAmbientLightText(nullptr, color));
}

// The file's zones get ids in walk order; a zone without a text adds none.
TEST_F(FieldSceneLights, TheGlobalLightFileNumbersItsZones) {
    NiNodePtr file = new NiNode;
    file->AttachChild(Zone("GlobalLight01", NiPoint3(0, 0, 0), "AmbLight 0.1 0.2 0.3"));
    file->AttachChild(Zone("GlobalLight02", NiPoint3(500, 0, 0), "AmbLight 0.4 0.5 0.6"));
    file->AttachChild(Zone("GlobalLight03", NiPoint3(1000, 0, 0), "Nothing here"));
    m_kData.WriteNif("ResMap/field/Rou/GlobalLight.nif", file);

    // Starts from an empty table, so that the count below covers just id 0 and the file's zones.
    m_kScene.ClearGlobalLights();
    m_kScene.AddGlobalLight(0, NiColor(0.7f, 0.7f, 0.7f));
    ASSERT_TRUE(m_kScene.LoadGlobalLightFile("Rou"));
    // Id 0 plus the first two zones makes 3. The third zone's text does not parse, so id 3 stays
    // free.
    EXPECT_EQ(m_kScene.GetGlobalLightCount(), 3u);
    EXPECT_EQ(m_kScene.FindGlobalLight(0)->m_kColor, NiColor(0.7f, 0.7f, 0.7f));
    EXPECT_EQ(m_kScene.FindGlobalLight(1)->m_kColor, NiColor(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(m_kScene.FindGlobalLight(2)->m_kColor, NiColor(0.4f, 0.5f, 0.6f));
    EXPECT_EQ(m_kScene.FindGlobalLight(3), nullptr);
    // The loaded file hangs below the root as a single child that carries its three zones.
    EXPECT_EQ(m_kScene.GetGlobalLightRoot()->GetChildCount(), 1u);

    // Another map without the file: the root is emptied, the table keeps what it has.
    EXPECT_FALSE(m_kScene.LoadGlobalLightFile("Elsewhere"));
    EXPECT_EQ(m_kScene.GetGlobalLightRoot()->GetChildCount(), 0u);
}

// The zone's name gives the id, whatever its place in the file; leaving every zone goes
// back to id 0 once.
TEST_F(FieldSceneLights, TheZoneThePlayerStandsInSetsTheAmbientColour) {
    NiNodePtr file = new NiNode;
    file->AttachChild(Zone("GlobalLight07", NiPoint3(0, 0, 0), "AmbLight 0.1 0.2 0.3"));
    m_kData.WriteNif("ResMap/field/Rou/GlobalLight.nif", file);
    m_kScene.ClearGlobalLights();
    m_kScene.AddGlobalLight(0, NiColor(0.7f, 0.7f, 0.7f));
    ASSERT_TRUE(m_kScene.LoadGlobalLightFile("Rou"));
    // Loading numbered the only zone 1, by walk order, so id 7 has to be added by hand. Its
    // different colour shows that the lookup goes by the 07 in the zone's name: the zone's own
    // text would give 0.1, 0.2, 0.3.
    m_kScene.AddGlobalLight(7, NiColor(0.9f, 0.8f, 0.7f));
    m_kScene.ApplyGlobalLight(0);

    NiNodePtr player = new NiNode;
    GetWorldServices().m_kMainCharNode = [&] { return static_cast<NiAVObject*>(player); };
    player->SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
    // SetTranslate changes only the local transform; Update carries it into the world transform.
    player->Update(0.0f);
    m_kScene.UpdateEnvironment(1.0f);
    EXPECT_EQ(m_kScene.GetGlobalLightId(), 7);
    EXPECT_EQ(m_kScene.GetAmbientLight()->GetAmbientColor(), NiColor(0.9f, 0.8f, 0.7f));

    // Out of the zone: id 0's colour, once.
    player->SetTranslate(NiPoint3(3000.0f, 0.0f, 0.0f));
    player->Update(0.0f);
    m_kScene.UpdateEnvironment(2.0f);
    EXPECT_EQ(m_kScene.GetGlobalLightId(), 0);
    EXPECT_EQ(m_kScene.GetAmbientLight()->GetAmbientColor(), NiColor(0.7f, 0.7f, 0.7f));
    // This colour is a marker: if the next update applied id 0 again, the ambient light would go
    // back to 0.7.
    m_kScene.SetAmbientColor(NiColor(0.3f, 0.3f, 0.3f));
    m_kScene.UpdateEnvironment(3.0f);
    EXPECT_EQ(m_kScene.GetAmbientLight()->GetAmbientColor(), NiColor(0.3f, 0.3f, 0.3f))
        << "staying outside changes nothing further";
}

} // namespace

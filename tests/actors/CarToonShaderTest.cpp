#include "actors/CarToonShader.h"
#include "actors/SpactralGlowController.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStringExtraData.h"
#include "engine/shaders/WdRkToonRegister.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiStream.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "tests/actors/ToonShadingSupport.h"
#include "tools/demodata/CharModelWriter.h"

#include <gtest/gtest.h>

namespace {

// Records the geometry the toon register is asked to shade, and marks it with a shader of
// its own so that a later named shader or removal shows.
class ToonRegisterDouble : public IJqShader {
public:
    ToonRegisterDouble() : m_spShader(new NiShader("Register", 0)) {}
    bool AttachToGeometry(NiGeometry* geometry, NiRenderer*, std::uint32_t bones,
                          std::uint32_t perVertex) override {
        EXPECT_EQ(bones, 20u);
        EXPECT_EQ(perVertex, 4u);
        geometry->SetShader(m_spShader);
        return false; // the shading does not depend on the register's answer
    }
    NiPointer<NiShader> m_spShader;
};

class CarToonShaderTest : public ::testing::Test {
protected:
    void TearDown() override {
        CarToonShader::GetInstance().SetToonRegister(nullptr);
        NiShaderFactory::SetShaderFactory(nullptr);
    }
};

TEST_F(CarToonShaderTest, EachGeometryGetsTheShaderItsSkinMapsAndTheOutlineCallFor) {
    ToonShadingFactory factory(kToonAllShaders);
    NiPointer<ToonRegisterDouble> toonRegister = new ToonRegisterDouble;
    const struct {
        bool outline;
        bool withRegister;
        bool skinned;
        unsigned maps;
        bool result;
        const char* shader; // "" none, "old" unchanged
    } cases[] = {
        {true, true, true, TOON_BASE | TOON_DETAIL, true, "FxSkinningDMWithOutLine"},
        {true, true, true, TOON_BASE, true, "FxSkinningBaseMapWithOutLine"},
        {false, true, true, TOON_BASE | TOON_DETAIL, true, "FxSkinningHairDetailMap"},
        {false, true, true, TOON_BASE, true, "FxSkinningBaseMap"},
        // the register takes unskinned geometry and extra maps whatever the outline
        {true, true, false, TOON_BASE, true, "Register"},
        {false, true, false, TOON_NO_TEXTURING, true, "Register"},
        {true, true, true, TOON_BASE | TOON_GLOW, true, "Register"},
        {false, true, true, TOON_BASE | TOON_BUMP, true, "Register"},
        // without a register they take the named shaders like skinned geometry
        {true, false, false, TOON_BASE, true, "FxSkinningBaseMapWithOutLine"},
        {false, false, true, TOON_BASE | TOON_GLOW | TOON_DETAIL, true, "FxSkinningHairDetailMap"},
        // nothing to shade by, or a base map without texture: the shader stays
        {true, true, true, TOON_NO_TEXTURING, true, "old"},
        {true, true, true, TOON_DETAIL, false, "old"},
        {true, true, true, TOON_EMPTY_BASE, false, "old"},
        {true, true, true, TOON_EMPTY_BASE | TOON_GLOW, true, "Register"},
    };
    NiPointer<NiShader> old = new NiShader("old", 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "outline " << c.outline << " register " << c.withRegister
                                        << " skinned " << c.skinned << " maps " << c.maps);
        CarToonShader shader;
        ASSERT_TRUE(shader.SetOutline(c.outline));
        shader.SetToonRegister(c.withRegister ? toonRegister.Get() : nullptr);
        NiPointer<NiTriShape> geometry = MakeToonGeometry("g", c.skinned, c.maps);
        geometry->SetShader(old);
        EXPECT_EQ(shader.ApplyToGeometry(geometry), c.result);
        EXPECT_EQ(ToonShaderName(geometry), c.shader);
    }
}

TEST_F(CarToonShaderTest, AMissingNamedShaderKeepsTheCurrentOneAndTheOutlineFallsBack) {
    ToonShadingFactory factory({"FxSkinningBaseMap"});
    CarToonShader shader;
    EXPECT_FALSE(shader.IsOutline()) << "the outline shader is missing at construction";
    EXPECT_EQ(shader.GetBaseShaderName(), "FxSkinningBaseMap");
    EXPECT_FALSE(shader.SetOutline(true));
    EXPECT_FALSE(shader.IsOutline());
    EXPECT_EQ(shader.GetDetailShaderName(), "FxSkinningHairDetailMap");

    NiPointer<NiShader> old = new NiShader("old", 0);
    NiPointer<NiTriShape> detailed = MakeToonGeometry("d", true, TOON_BASE | TOON_DETAIL);
    detailed->SetShader(old);
    EXPECT_FALSE(shader.ApplyToGeometry(detailed));
    EXPECT_EQ(detailed->GetShader(), old.Get());

    // ApplyPlain shades without the outline and leaves the switch off.
    NiPointer<NiNode> root = new NiNode;
    NiPointer<NiTriShape> plain = MakeToonGeometry("p", true, TOON_BASE);
    root->AttachChild(plain);
    EXPECT_TRUE(shader.ApplyPlain(root));
    EXPECT_EQ(ToonShaderName(plain), "FxSkinningBaseMap");
    EXPECT_FALSE(shader.IsOutline());

    // With every shader present the instance starts with the outline on, and ApplyPlain
    // keeps it on.
    factory.m_kShaders["FxSkinningBaseMapWithOutLine"] =
        new NiShader("FxSkinningBaseMapWithOutLine", 0);
    CarToonShader outlined;
    EXPECT_TRUE(outlined.IsOutline());
    EXPECT_TRUE(outlined.ApplyPlain(root));
    EXPECT_EQ(ToonShaderName(plain), "FxSkinningBaseMap");
    EXPECT_TRUE(outlined.IsOutline());
    EXPECT_EQ(outlined.GetBaseShaderName(), "FxSkinningBaseMapWithOutLine");
}

TEST_F(CarToonShaderTest, EffectPartsAndNoOutlineSubtreesLoseTheOutline) {
    ToonShadingFactory factory(kToonAllShaders);
    NiPointer<ToonRegisterDouble> toonRegister = new ToonRegisterDouble;
    CarToonShader shader;
    ASSERT_TRUE(shader.IsOutline());
    shader.SetToonRegister(toonRegister);

    // root
    //   Wing (#EF)
    //     Wing_L          node whose name contains the effect's name
    //       wingSkin      skinned, base + detail
    //       wingStatic    unskinned
    //     Wing            a geometry bearing the name itself
    //   NOOUTLINE
    //     plainSkin
    //   NOOUTLINE2 / nooutline
    //     otherSkin, lowerSkin
    //   body
    NiPointer<NiNode> root = new NiNode;
    auto* wing = new NiNode;
    wing->SetName("Wing");
    wing->AddExtraData("#EF", new NiStringExtraData("effect"));
    root->AttachChild(wing);
    auto* wingLeft = new NiNode;
    wingLeft->SetName("Wing_L");
    wing->AttachChild(wingLeft);
    NiPointer<NiTriShape> wingSkin = MakeToonGeometry("wingSkin", true, TOON_BASE | TOON_DETAIL);
    NiPointer<NiTriShape> wingStatic = MakeToonGeometry("wingStatic", false, TOON_BASE);
    wingLeft->AttachChild(wingSkin);
    wingLeft->AttachChild(wingStatic);
    NiPointer<NiTriShape> wingSelf = MakeToonGeometry("Wing", true, TOON_BASE);
    wing->AttachChild(wingSelf);

    const auto subtree = [&](const char* name, const char* geometryName) {
        auto* node = new NiNode;
        node->SetName(name);
        root->AttachChild(node);
        NiPointer<NiTriShape> geometry = MakeToonGeometry(geometryName, true, TOON_BASE);
        node->AttachChild(geometry);
        return geometry;
    };
    NiPointer<NiTriShape> plainSkin = subtree("NOOUTLINE", "plainSkin");
    NiPointer<NiTriShape> otherSkin = subtree("NOOUTLINE2", "otherSkin");
    NiPointer<NiTriShape> lowerSkin = subtree("nooutline", "lowerSkin");
    NiPointer<NiTriShape> body = MakeToonGeometry("body", true, TOON_BASE | TOON_DETAIL);
    root->AttachChild(body);

    EXPECT_TRUE(shader.Apply(root));
    const struct {
        const NiTriShape* geometry;
        const char* shader;
    } expected[] = {
        {wingSkin, "FxSkinningHairDetailMap"},
        {wingStatic, ""}, // unskinned effect geometry loses the register's shader
        {wingSelf, "FxSkinningBaseMapWithOutLine"},
        {plainSkin, "FxSkinningBaseMap"},
        {otherSkin, "FxSkinningBaseMapWithOutLine"},
        {lowerSkin, "FxSkinningBaseMapWithOutLine"},
        {body, "FxSkinningDMWithOutLine"},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(ToonShaderName(e.geometry), e.shader) << e.geometry->GetName();
    }
    EXPECT_TRUE(shader.IsOutline());
}

TEST_F(CarToonShaderTest, TheGlowReplacesAndRestoresTheCartoonShading) {
    ToonShadingFactory factory(kToonAllShaders);
    NiPointer<ToonRegisterDouble> toonRegister = new ToonRegisterDouble;
    CarToonShader::GetInstance().SetOutline(true);
    CarToonShader::GetInstance().SetToonRegister(toonRegister);

    NiPointer<NiNode> root = new NiNode;
    NiPointer<NiTriShape> skinned = MakeToonGeometry("skin", true, TOON_BASE);
    NiPointer<NiTriShape> rigid = MakeToonGeometry("rigid", false, TOON_BASE);
    root->AttachChild(skinned);
    root->AttachChild(rigid);
    NiPointer<NiShader> custom = new NiShader("Custom", 0);
    skinned->SetShader(custom);

    CSpactralGlow_Shader_Controller glow;
    glow.SetShaderNames(CSpactralGlow_Shader_Controller::kSkinnedGlow,
                        CSpactralGlow_Shader_Controller::kUnskinnedGlow);
    EXPECT_FALSE(glow.SetGlow(true)) << "no target yet";
    EXPECT_FALSE(glow.m_bGlowOn);
    EXPECT_EQ(skinned->GetShader(), custom.Get());

    ASSERT_TRUE(glow.SetTarget(root));
    EXPECT_EQ(glow.m_kGeometry.size(), 2u);
    ASSERT_TRUE(glow.SetGlow(true));
    EXPECT_TRUE(glow.m_bGlowOn);
    EXPECT_EQ(ToonShaderName(skinned), "FxSkinning_SpactralGlow");
    EXPECT_EQ(ToonShaderName(rigid), "FxNoSkinning_SpactralGlow");

    // A node attached while the glow is on glows too.
    NiPointer<NiNode> hat = new NiNode;
    NiPointer<NiTriShape> hatSkin = MakeToonGeometry("hat", true, TOON_BASE);
    hat->AttachChild(hatSkin);
    EXPECT_TRUE(glow.AddNode(hat));
    EXPECT_EQ(ToonShaderName(hatSkin), "FxSkinning_SpactralGlow");
    EXPECT_EQ(glow.m_kGeometry.size(), 2u) << "the added node's geometry is not kept";

    // Off: the model's own shader is gone, the cartoon shading is back.
    ASSERT_TRUE(glow.SetGlow(false));
    EXPECT_FALSE(glow.m_bGlowOn);
    EXPECT_EQ(ToonShaderName(skinned), "FxSkinningBaseMapWithOutLine");
    EXPECT_EQ(ToonShaderName(rigid), "Register");

    // Once found, the shaders are not looked up again; a missing name then fails the
    // switch and leaves it as it was.
    glow.SetShaderNames("Missing", CSpactralGlow_Shader_Controller::kUnskinnedGlow);
    EXPECT_FALSE(glow.SetGlow(true));
    EXPECT_FALSE(glow.m_bGlowOn);
}

TEST_F(CarToonShaderTest, MissingGlowShadersRefuseEverySwitch) {
    ToonShadingFactory factory({"FxSkinning_SpactralGlow"});
    NiPointer<NiNode> root = new NiNode;
    NiPointer<NiTriShape> skinned = MakeToonGeometry("skin", true, TOON_BASE);
    root->AttachChild(skinned);
    CSpactralGlow_Shader_Controller glow;
    glow.SetShaderNames(CSpactralGlow_Shader_Controller::kSkinnedGlow,
                        CSpactralGlow_Shader_Controller::kUnskinnedGlow);
    glow.SetTarget(root);
    EXPECT_FALSE(glow.SetGlow(true));
    EXPECT_FALSE(glow.m_bShadersFound);
    EXPECT_EQ(skinned->GetShader(), nullptr);
}

// The demo's flame sword: its flame node carries "#EF", so the part below it holding its
// name loses the cartoon shading and outline while the rest of the sword keeps them; the
// glowing sword's "NOOUTLINE" sheath likewise.
TEST_F(CarToonShaderTest, TheDemoSwordsMarkedPartsLoseTheOutline) {
    NiMainInit();
    NiGeometryInit();
    NiAnimationInit();
    ToonShadingFactory factory(kToonAllShaders);
    CarToonShader shader;
    ASSERT_TRUE(shader.IsOutline());
    const struct {
        const char* m_pcName;
        charmodel::SwordMark m_eMark;
        const char* m_pcMarked;
    } cases[] = {{"DemoFlameSword", charmodel::SwordMark::EffectNode, "FlameMesh"},
                 {"DemoGlowSword", charmodel::SwordMark::NoOutline, "DemoGlowSwordGlow"}};
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> bytes = charmodel::BuildMarkedSwordNif(c.m_pcName, c.m_eMark);
        NiStream stream;
        ASSERT_TRUE(stream.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
        NiPointer<NiNode> sword = NiDynamicCast<NiNode>(stream.GetObjectAt(0));
        ASSERT_NE(sword, nullptr);
        auto* marked = NiDynamicCast<NiGeometry>(sword->GetObjectByName(c.m_pcMarked));
        auto* blade = NiDynamicCast<NiGeometry>(sword->GetObjectByName((std::string(c.m_pcName) + "Mesh").c_str()));
        ASSERT_TRUE(marked && blade) << c.m_pcName;
        // The model cache gives every part the item's texture.
        for (NiGeometry* part : {marked, blade}) {
            auto* texturing = static_cast<NiTexturingProperty*>(part->GetProperty(NiProperty::TEXTURING));
            ASSERT_NE(texturing, nullptr);
            texturing->SetBaseMap(new NiTexturingProperty::Map(new NiSourceTexture, 0));
            part->SetShader(new NiShader("old", 0));
        }
        EXPECT_TRUE(shader.Apply(sword));
        EXPECT_EQ(ToonShaderName(marked), "") << c.m_pcName << ": drawn as an effect";
        EXPECT_EQ(ToonShaderName(blade), "FxSkinningBaseMapWithOutLine") << c.m_pcName;
    }
    NiAnimationShutdown();
    NiGeometryShutdown();
    NiMainShutdown();
}

// A monster or a person far away draws its body once: the lowest level of detail loses
// the outline, while the bodies the nearer levels show keep it.
TEST_F(CarToonShaderTest, TheDemoFarBodiesDrawWithoutTheOutline) {
    NiMainInit();
    NiGeometryInit();
    NiAnimationInit();
    NiCollisionInit(); // the body's pick box
    ToonShadingFactory factory(kToonAllShaders);
    CarToonShader shader;
    ASSERT_TRUE(shader.IsOutline());
    for (const charmodel::MobShape shape : {charmodel::MobShape::Slime, charmodel::MobShape::Wolf,
                                            charmodel::MobShape::Crab, charmodel::MobShape::Archer,
                                            charmodel::MobShape::DiceTable,
                                            charmodel::MobShape::SlotMachine}) {
        SCOPED_TRACE(static_cast<int>(shape));
        const std::vector<std::uint8_t> bytes = charmodel::BuildMobBodyNif(shape, 110, 110, 120);
        NiStream stream;
        ASSERT_TRUE(stream.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
        NiPointer<NiNode> body = NiDynamicCast<NiNode>(stream.GetObjectAt(0));
        ASSERT_NE(body, nullptr);
        auto* nearBody = NiDynamicCast<NiGeometry>(body->GetObjectByName("MobMesh"));
        auto* farBody = NiDynamicCast<NiGeometry>(body->GetObjectByName("MobMeshFar"));
        ASSERT_TRUE(nearBody && farBody);
        EXPECT_TRUE(shader.Apply(body));
        EXPECT_EQ(ToonShaderName(nearBody), "FxSkinningBaseMapWithOutLine");
        EXPECT_EQ(ToonShaderName(farBody), "FxSkinningBaseMap");
        // Switched off, both draw plain; on again, the far body stays plain.
        ASSERT_TRUE(shader.SetOutline(false));
        EXPECT_TRUE(shader.Apply(body));
        EXPECT_EQ(ToonShaderName(nearBody), "FxSkinningBaseMap");
        ASSERT_TRUE(shader.SetOutline(true));
        EXPECT_TRUE(shader.Apply(body));
        EXPECT_EQ(ToonShaderName(nearBody), "FxSkinningBaseMapWithOutLine");
        EXPECT_EQ(ToonShaderName(farBody), "FxSkinningBaseMap");
    }
    // A person's distant figure (its three parts in one shape) is drawn plain as well.
    const std::vector<std::uint8_t> bytes = charmodel::BuildBodyNif();
    NiStream stream;
    ASSERT_TRUE(stream.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    NiPointer<NiNode> person = NiDynamicCast<NiNode>(stream.GetObjectAt(0));
    ASSERT_NE(person, nullptr);
    auto* figure = NiDynamicCast<NiGeometry>(person->GetObjectByName("FigureMesh2"));
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(shader.Apply(person));
    EXPECT_EQ(ToonShaderName(figure), "FxSkinningBaseMap");
    for (const char* part : {"BodyMesh0", "LegMesh1", "ShoesMesh0"}) {
        auto* near = NiDynamicCast<NiGeometry>(person->GetObjectByName(part));
        ASSERT_NE(near, nullptr) << part;
        EXPECT_EQ(ToonShaderName(near), "FxSkinningBaseMapWithOutLine") << part;
    }
    NiCollisionShutdown();
    NiAnimationShutdown();
    NiGeometryShutdown();
    NiMainShutdown();
}

} // namespace

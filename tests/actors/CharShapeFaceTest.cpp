#include "actors/CharShape.h"
#include "engine/animation/NiActorManager.h"
#include "tests/actors/ActorModelTestSupport.h"
#include "tools/demodata/DemoTables.h"
#include "tools/demodata/TgaWriter.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint8_t kFaceTestHair = 7;

NiTexturingProperty* FaceTestTexturing(NiAVObject* object) {
    return object ? static_cast<NiTexturingProperty*>(object->GetProperty(NiProperty::TEXTURING))
                  : nullptr;
}

class ShapeFaceFixture : public ModelCacheFixture {
protected:
    void SetUp() override {
        ModelCacheFixture::SetUp();
        // Face byte 0: face model 1 and face texture 1 for the men of line 1; byte 1: the
        // body's own face.
        ZrnRowBuilder attached(64);
        attached.U8(34, 1).U8(35, 1).U8(36, 255).U8(37, 255);
        ZrnRowBuilder own(64);
        own.U8(34, 0).U8(35, 0);
        Write("FaceInfo", FaceInfoTab::kTableId, {attached, own});
        ASSERT_TRUE(FaceInfoTab::Load("ResSystem\\FaceInfo.zrn"));
        // Hair 7: part 0 the model "Hair001" (coloured by its own texture, byte 285),
        // part 1 the body's "#Hair01", part 2 none, part 3 a body node that is missing.
        ZrnRowBuilder hair(488);
        hair.U8(0, kFaceTestHair).U32(285, 1);
        hair.U8(90, 1).Text(91, 32, "Hair001").Text(123, 32, "Hair001");
        hair.U8(155, 0).Text(156, 32, "Hair01").Text(188, 32, "-");
        hair.U8(220, 1).Text(221, 32, "-");
        hair.U8(293, 0).Text(294, 32, "Missing");
        Write("HairInfo", HairInfoTab::kTableId, {hair});
        ASSERT_TRUE(HairInfoTab::Load("ResSystem\\HairInfo.zrn"));
        ZrnRowBuilder brown(84);
        brown.U8(0, 3).Text(46, 32, "Brown");
        ZrnRowBuilder plain(84);
        plain.U8(0, 4).Text(46, 32, "NoFile");
        Write("HairColorInfo", HairColorInfoTab::kTableId, {brown, plain});
        ASSERT_TRUE(HairColorInfoTab::Load("ResSystem\\HairColorInfo.zrn"));
        std::vector<std::uint8_t> rgba(16, 200);
        m_pkRoot->WriteBytes("ResChar/HDetail/Brown.tga", WriteTga32(2, 2, rgba));

        m_spActor = m_pkCache->GetPlayerActor(1, 1, ActorModelCache::MODE_GAME);
        ASSERT_NE(m_spActor, nullptr);
        m_spActor->GetNIFRoot()->Update(0.0f, true);
    }
    void ReleaseExtraTables() override {
        m_spActor = nullptr;
        FaceInfoTab::ReleaseInstance();
        HairInfoTab::ReleaseInstance();
        HairColorInfoTab::ReleaseInstance();
    }
    void Bind(std::uint8_t face) {
        const std::uint8_t appearance[4] = {1 << 2 | 0x80, kFaceTestHair, 0, face};
        m_kShape.SetAppearanceBytes(appearance);
        m_kShape.BindBody(m_spActor->GetNIFRoot());
    }

    NiPointer<NiActorManager> m_spActor;
    CharShape m_kShape;
};

} // namespace

// An attached face hangs on "FaceLink" with its own eyes, both textured; the body's face
// and eyes are hidden. The body's own face comes back with face model 0.
TEST_F(ShapeFaceFixture, AttachedFaceAndTheBodysOwnFace) {
    Bind(0);
    ASSERT_EQ(m_kShape.GetFaceModelNumber(), 1);
    m_kShape.ApplyFace();
    NiNode* faceLink = m_kShape.GetLink(CharShape::LINK_FACE);
    ASSERT_NE(faceLink, nullptr);
    NiAVObject* face = faceLink->GetObjectByName("EquipedNode");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(m_kShape.GetFaceModel(), face);
    EXPECT_TRUE(m_kShape.GetBodyFaceNode()->GetAppCulled());
    NiSourceTexture* faceTexture = m_pkCache->GetFaceTexture(1, 1, 1);
    ASSERT_NE(faceTexture, nullptr);
    EXPECT_EQ(FaceTestTexturing(face->GetObjectByName("Face001Mesh"))->GetBaseTexture(), faceTexture);
    NiAVObject* eyes = m_kShape.GetFaceEyeNode();
    ASSERT_NE(eyes, nullptr);
    EXPECT_EQ(eyes->GetParent(), faceLink);
    EXPECT_EQ(FaceTestTexturing(eyes->GetObjectByName("FaceEyeMesh"))->GetBaseTexture(),
              m_pkCache->GetEyeTexture(1, 1, 1));

    // Blinking uses the face's eyes; the same flags twice change nothing.
    struct Case {
        std::uint8_t m_ucFlags;
        bool m_bShown;
    };
    const Case cases[] = {{0x00, false}, {0x10, true}, {0x02, false}, {0x01, true}};
    for (const Case& c : cases) {
        m_kShape.SetEyeState(c.m_ucFlags);
        EXPECT_EQ(!eyes->GetAppCulled(), c.m_bShown) << int(c.m_ucFlags);
    }
    // A blink updates the eyes alone: they stand where an update of the whole face puts
    // them, even when they moved since the last one.
    eyes->SetTranslate(NiPoint3(0.5f, 1.5f, 2.5f));
    m_kShape.SetEyeState(0x00);
    const NiPoint3 blinked = eyes->GetWorldTranslate();
    faceLink->Update(0.0f, false);
    EXPECT_EQ(blinked, eyes->GetWorldTranslate());
    m_kShape.SetEyeState(0x01);
    eyes->SetAppCulled(true);
    m_kShape.SetEyeState(0x01);
    EXPECT_TRUE(eyes->GetAppCulled());
    // Under a hat that hides the face the eyes are left alone.
    m_kShape.ApplyHatFlags(0x00);
    m_kShape.SetEyeState(0x10);
    EXPECT_TRUE(eyes->GetAppCulled());
    m_kShape.ApplyHatFlags(0x01);

    // Face byte 1: the body's own face, "FaceLink" emptied, the face eyes forgotten.
    const std::uint8_t appearance[4] = {1 << 2 | 0x80, kFaceTestHair, 0, 1};
    m_kShape.SetAppearanceBytes(appearance);
    ASSERT_EQ(m_kShape.GetFaceModelNumber(), 0);
    m_kShape.ApplyFace();
    EXPECT_EQ(faceLink->GetChildCount(), 0u);
    EXPECT_EQ(m_kShape.GetFaceModel(), m_kShape.GetBodyFaceNode());
    EXPECT_FALSE(m_kShape.GetBodyFaceNode()->GetAppCulled());
    EXPECT_EQ(m_kShape.GetFaceEyeNode(), nullptr);
    EXPECT_EQ(ModelCacheBaseTexture(m_kShape.GetBodyFaceNode()), m_pkCache->GetFaceTexture(1, 1, 0));

    // Without a "#Face" node face model 0 changes nothing.
    CharShape bare;
    bare.SetAppearanceBytes(appearance);
    NiNodePtr empty = new NiNode;
    bare.BindBody(empty);
    bare.ApplyFace();
    EXPECT_EQ(bare.GetFaceModel(), nullptr);
}

// Hair parts come from models at "HairLink" and from the body's "#" nodes; the colour adds
// a detail map, except to a part that keeps its own texture.
TEST_F(ShapeFaceFixture, HairPartsAndTheirColour) {
    Bind(0);
    m_kShape.SetHair(kFaceTestHair);
    EXPECT_EQ(m_kShape.GetHairId(), kFaceTestHair);
    NiNode* hairLink = m_kShape.GetLink(CharShape::LINK_HAIR);
    NiAVObject* model = m_kShape.GetHairPart(0);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetParent(), hairLink);
    EXPECT_STREQ(model->GetName(), "HairPartsNode");
    NiAVObject* bodyHair = m_kShape.GetHairPart(1);
    ASSERT_NE(bodyHair, nullptr);
    EXPECT_STREQ(bodyHair->GetName(), charmodel::kHairNode);
    EXPECT_FALSE(bodyHair->GetAppCulled());
    EXPECT_EQ(m_kShape.GetHairPart(2), nullptr); // "-"
    EXPECT_EQ(m_kShape.GetHairPart(3), nullptr); // "#Missing" is not in the body

    // Colour 0 ("Brown"): a detail map on the body's hair; the model keeps its own texture.
    ASSERT_TRUE(m_kShape.ApplyHairColor(0));
    NiTexturingProperty* bodyTexturing = FaceTestTexturing(bodyHair->GetObjectByName("HairMesh"));
    ASSERT_NE(bodyTexturing, nullptr);
    ASSERT_NE(bodyTexturing->GetDetailMap(), nullptr);
    EXPECT_EQ(bodyTexturing->GetDetailMap()->GetTexture(), m_pkCache->GetHairDetailTexture(3, "Brown"));
    EXPECT_EQ(bodyTexturing->GetDetailMap()->GetClampMode(), 3u);
    NiTexturingProperty* modelTexturing = FaceTestTexturing(model->GetObjectByName("Hair001Mesh"));
    ASSERT_NE(modelTexturing, nullptr);
    EXPECT_EQ(modelTexturing->GetDetailMap(), nullptr);
    EXPECT_NE(modelTexturing->GetBaseTexture(), nullptr);
    // Colour 1 has no detail texture: the detail map loses its texture.
    ASSERT_TRUE(m_kShape.ApplyHairColor(1));
    ASSERT_NE(bodyTexturing->GetDetailMap(), nullptr);
    EXPECT_EQ(bodyTexturing->GetDetailMap()->GetTexture(), nullptr);
    EXPECT_FALSE(m_kShape.ApplyHairColor(9));

    // An unknown hair changes nothing; clearing hides the body hair and drops the models.
    m_kShape.SetHair(99);
    EXPECT_EQ(m_kShape.GetHairId(), kFaceTestHair);
    EXPECT_EQ(m_kShape.GetHairPart(0), model);
    m_kShape.ClearHair();
    EXPECT_EQ(m_kShape.GetHairPart(0), nullptr);
    EXPECT_EQ(hairLink->GetObjectByName("HairPartsNode"), nullptr);
    EXPECT_TRUE(bodyHair->GetAppCulled());
}

// The demo data's hair rows carry the part fields: the model preload finds the demo hair
// for the men and the women of the line.
TEST_F(ShapeFaceFixture, TheDemoHairRowsArePreloaded) {
    DemoTables tables;
    BuildDemoClassesAndWorld(tables, DemoDataOptions());
    m_pkRoot->WriteBytes("ResSystem/HairInfo.zrn", tables.Table("HairInfo.zrn").Build());
    HairInfoTab::ReleaseInstance();
    ASSERT_TRUE(HairInfoTab::Load("ResSystem\\HairInfo.zrn"));
    ASSERT_GE(HairInfoTab::GetInstance()->GetRow(0).Size(), 488u);
    EXPECT_EQ(m_pkCache->GetHairModelCount(), 0u);
    EXPECT_TRUE(m_pkCache->PreloadHairModels());
    EXPECT_EQ(m_pkCache->GetHairModelCount(), 2u);
    // A demo hair on a demo body: its model at "HairLink" and the body's own "#Hair01".
    Bind(0);
    m_kShape.SetHair(3);
    EXPECT_NE(m_kShape.GetHairPart(0), nullptr);
    EXPECT_NE(m_kShape.GetHairPart(1), nullptr);
}

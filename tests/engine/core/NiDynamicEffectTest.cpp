// Lights and texture effects: defaults, world data and revisions, the node pairing, and
// their file forms across versions.

#include "engine/core/NiLight.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPointLight.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTextureEffect.h"

#include "tests/engine/core/NifTestSupport.h"
#include "tests/engine/core/RecordingRenderer.h"

#include <gtest/gtest.h>

namespace {

// Builds old file bodies by hand: SceneBody writes the part shared by scene objects, the test
// appends the fields of its own class, and LoadOne reads the result back. The layout branches on
// the version, so the fields must be appended in the order the loader reads them for that version.
class NiDynamicEffectTest : public EngineTest {
protected:
    // The scene-object body of a file of `version` (identity transform, no properties,
    // no collision), as NiAVObject reads it.
    static NifBytes SceneBody(std::uint32_t version) {
        NifBytes bytes;
        if (version >= NiStream::GetVersion(5, 0, 0, 6) &&
            version <= NiStream::GetVersion(10, 1, 0, 113)) {
            bytes.U32(0); // object group
        }
        bytes.Str("Light");
        if (version >= NiStream::GetVersion(5, 0, 0, 11)) {
            bytes.U32(0);
        } else {
            bytes.Link(NiStream::NULL_LINKID);
        }
        bytes.Link(NiStream::NULL_LINKID);
        // Old files carry the flags whose bits 1-3 (propagation 2) make no collision data.
        bytes.U16(version < NiStream::GetVersion(5, 0, 0, 19) ? 0x0004 : 0x0000);
        // Translation, identity rotation and scale: 3 + 9 + 1 values.
        for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 1.f}) {
            bytes.F32(v);
        }
        if (version < NiStream::GetVersion(5, 0, 0, 19)) {
            bytes.F32(0).F32(0).F32(0).U32(0); // velocity, no properties
            if (version >= NiStream::GetVersion(4, 1, 0, 0)) {
                bytes.U8(0);
            } else {
                bytes.U32(0);
            }
        } else {
            bytes.U32(0).Link(NiStream::NULL_LINKID);
        }
        return bytes;
    }
    // The returned pointer holds a reference, which keeps the object alive after the local stream
    // is destroyed. A failed load is recorded with ADD_FAILURE, because the ASSERT macros need a
    // function returning void, and yields null for the caller to check.
    static NiPointer<NiObject> LoadOne(std::uint32_t version, const char* className,
                                       const NifBytes& body) {
        VersionedStream stream(version);
        if (!stream.LoadBody(BuildFileBody(version, {{className, body.Bytes()}}, {0}))) {
            ADD_FAILURE() << stream.GetLastErrorMessage();
            return nullptr;
        }
        return stream.GetObjectAt(0);
    }
    // The dimmer, then the ambient, diffuse and specular colours at three values each. The dimmer
    // differs from the colours so that a shift by one value shows.
    static void LightBody(NifBytes& bytes) {
        bytes.F32(0.5f);
        for (int i = 0; i < 9; ++i) {
            bytes.F32(0.25f);
        }
    }
};

TEST_F(NiDynamicEffectTest, LightsBuiltInCodeHaveTheirDefaults) {
    // A spot light answers for the shared light values as well as the attenuation and cone values,
    // so one object covers them together.
    NiPointer<NiSpotLight> spot = new NiSpotLight;
    EXPECT_EQ(spot->GetDimmer(), 1.0f);
    EXPECT_EQ(spot->GetAmbientColor(), NiColor::WHITE);
    EXPECT_EQ(spot->GetDiffuseColor(), NiColor::WHITE);
    EXPECT_EQ(spot->GetSpecularColor(), NiColor::WHITE);
    EXPECT_EQ(spot->GetConstantAttenuation(), 0.0f);
    EXPECT_EQ(spot->GetLinearAttenuation(), 1.0f);
    EXPECT_EQ(spot->GetQuadraticAttenuation(), 0.0f);
    EXPECT_EQ(spot->GetSpotAngle(), 0.0f);
    EXPECT_EQ(spot->GetSpotExponent(), 1.0f);
    EXPECT_TRUE(spot->GetSwitchState());
    EXPECT_EQ(spot->GetEffectType(), NiDynamicEffect::SPOT_LIGHT);
    NiPointer<NiTextureEffect> effect = new NiTextureEffect;
    EXPECT_EQ(effect->GetTextureClamp(), 3u);
    EXPECT_EQ(effect->GetModelProjectionMatrix(), NiMatrix3::IDENTITY);
    EXPECT_EQ(effect->GetEffectType(), NiDynamicEffect::TEXTURE_EFFECT);
}

TEST_F(NiDynamicEffectTest, IndexesFollowCreationAndClonesTakeTheirOwn) {
    NiPointer<NiPointLight> first = new NiPointLight;
    NiPointer<NiPointLight> second = new NiPointLight;
    // Indexes come from a running counter. The clone below draws a new one instead of copying, so
    // it lands after `second` although its source is `first`.
    EXPECT_EQ(second->GetIndex(), first->GetIndex() + 1);
    first->SetRendererValue(7);
    first->SetSwitchState(false);
    NiPointer<NiPointLight> clone = static_cast<NiPointLight*>(first->Clone());
    EXPECT_GT(clone->GetIndex(), second->GetIndex());
    EXPECT_EQ(clone->GetRendererValue(), 7u);
    EXPECT_FALSE(clone->GetSwitchState());
    // The two differ in index and still compare equal, so the index takes no part in equality.
    EXPECT_TRUE(clone->EqualsObject(first));
}

TEST_F(NiDynamicEffectTest, WorldUpdatesRaiseTheRevisionAndTurnTheDirection) {
    NiPointer<NiSpotLight> spot = new NiSpotLight;
    NiPointer<NiPointLight> point = new NiPointLight;
    NiPointer<NiDirectionalLight> sun = new NiDirectionalLight;
    NiMatrix3 rotation;
    rotation.MakeZRotation(0.5f);
    spot->SetRotate(rotation);
    sun->SetRotate(rotation);
    // Taken after SetRotate, so that the difference measured below comes from Update alone.
    const std::int32_t spotBefore = spot->GetRevision();
    const std::int32_t pointBefore = point->GetRevision();
    spot->Update(0.0f);
    point->Update(0.0f);
    sun->Update(0.0f);
    // One Update raises the spot light's revision by two and the point light's by one. A revision
    // therefore tells that something changed, not how many updates have run.
    EXPECT_EQ(spot->GetRevision(), spotBefore + 2);
    EXPECT_EQ(point->GetRevision(), pointBefore + 1);
    // The lights shine along their model x axis, which is column 0 of the world rotation. With no
    // parent, the world rotation is the local one.
    EXPECT_EQ(spot->GetWorldDirection(), rotation.GetCol(0));
    EXPECT_EQ(sun->GetWorldDirection(), rotation.GetCol(0));
}

TEST_F(NiDynamicEffectTest, TextureEffectProjectionFollowsTheCoordinateMode) {
    NiPointer<NiTextureEffect> sphere = new NiTextureEffect;
    sphere->SetTextureCoordGen(NiTextureEffect::SPHERE_MAP);
    sphere->SetScale(3.0f);
    sphere->SetTranslate(NiPoint3(4.0f, 5.0f, 6.0f));
    sphere->Update(0.0f);
    // A sphere map ignores the scale and position set above and uses a fixed projection. Row 0
    // with this offset gives 0.5 * z + 0.5, which takes a z from -1..1 to 0..1.
    EXPECT_EQ(sphere->GetWorldProjectionTranslation(), NiPoint3(0.5f, 0.5f, 0.0f));
    EXPECT_EQ(sphere->GetWorldProjectionMatrix().GetRow(0), NiPoint3(0.0f, 0.0f, 0.5f));

    NiPointer<NiTextureEffect> parallel = new NiTextureEffect;
    parallel->SetScale(2.0f);
    parallel->SetTranslate(NiPoint3(2.0f, 0.0f, 0.0f));
    parallel->SetModelClippingPlane(NiPlane(NiPoint3::UNIT_X, 1.0f));
    const std::int32_t before = parallel->GetRevision();
    parallel->Update(0.0f);
    // The projection takes world space back into the effect's own space, so it inverts the
    // transform: scale 2 becomes 1 / 2, and translation 2 becomes -2 * 0.5 = -1.
    EXPECT_EQ(parallel->GetWorldProjectionMatrix(), NiMatrix3::IDENTITY * 0.5f);
    EXPECT_EQ(parallel->GetWorldProjectionTranslation(), NiPoint3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(parallel->GetRevision(), before + 1);
    // normal · T + constant x scale
    EXPECT_EQ(parallel->GetWorldClippingPlane().GetConstant(), 4.0f);
}

TEST_F(NiDynamicEffectTest, PairingWithNodesWorksFromEitherSideOnceWithoutReferences) {
    NiPointer<NiNode> node = new NiNode;
    NiPointer<NiAmbientLight> light = new NiAmbientLight;
    // Adding from the light's side fills both lists. The two repeats below, one from either side,
    // must find the pair already there and add nothing.
    light->AddAffectedNode(node);
    node->AttachEffect(light);
    light->AddAffectedNode(node);
    EXPECT_EQ(node->GetEffectList().GetSize(), 1u);
    EXPECT_EQ(light->GetAffectedNodeList().GetSize(), 1u);
    // The one reference is the test's own pointer. Node and effect list each other without owning,
    // so neither keeps the other alive.
    EXPECT_EQ(node->GetRefCount(), 1u);
    EXPECT_EQ(light->GetRefCount(), 1u);
    node->DetachEffect(light);
    EXPECT_TRUE(light->GetAffectedNodeList().IsEmpty());
    light->AddAffectedNode(node);
    light->RemoveAffectedNode(node);
    EXPECT_TRUE(node->GetEffectList().IsEmpty());
    // Releasing an attached effect takes it off the node.
    node->AttachEffect(light);
    // This drops the last reference. As the node's list holds none, the effect has to remove
    // itself while being destroyed, or the node would keep a dangling pointer.
    light = nullptr;
    EXPECT_TRUE(node->GetEffectList().IsEmpty());
}

TEST_F(NiDynamicEffectTest, DestroyingAnEffectTellsTheRenderer) {
    // The renderer must exist before the light goes away, since the call is made while the light
    // is destroyed.
    NiPointer<RecordingRenderer> renderer = new RecordingRenderer;
    { NiPointer<NiSpotLight> light = new NiSpotLight; }
    EXPECT_EQ(renderer->Count("PurgeEffect"), 1);
}

TEST_F(NiDynamicEffectTest, OldFilesAreOnAndSkipTheirObsoleteValues) {
    // 10.1.0.101: no switch byte (on), unaffected nodes from 10.0.1.14.
    const std::uint32_t v10 = NiStream::GetVersion(10, 1, 0, 101);
    NifBytes recent = SceneBody(v10);
    // The number of unaffected nodes, here none.
    recent.U32(0);
    LightBody(recent);
    NiPointer<NiObject> loaded = LoadOne(v10, "NiAmbientLight", recent);
    auto* ambient = NiDynamicCast<NiAmbientLight>(loaded.Get());
    ASSERT_NE(ambient, nullptr);
    EXPECT_TRUE(ambient->GetSwitchState());
    EXPECT_EQ(ambient->GetDimmer(), 0.5f);

    // 4.0.0.2: a count of obsolete values, read past.
    const std::uint32_t v4 = NiStream::GetVersion(4, 0, 0, 2);
    NifBytes old = SceneBody(v4);
    // The count of 2 covers the two words after it. If they were not skipped, 0xAAAA would be read
    // as the dimmer and the colours would shift.
    old.U32(2).U32(0xAAAA).U32(0xBBBB);
    LightBody(old);
    // Constant, linear and quadratic attenuation. The quadratic one is the last value in the body,
    // so reading 3 shows that the fields before it were consumed at their right sizes.
    old.F32(1.0f).F32(2.0f).F32(3.0f);
    loaded = LoadOne(v4, "NiPointLight", old);
    auto* point = NiDynamicCast<NiPointLight>(loaded.Get());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetDiffuseColor(), NiColor(0.25f, 0.25f, 0.25f));
    EXPECT_EQ(point->GetQuadraticAttenuation(), 3.0f);

    // A count that promises more values than the file holds fails the load.
    NifBytes lying = SceneBody(v4);
    // Nothing follows the count, so the load has to fail when the data runs out.
    lying.U32(0x7FFFFFFF);
    VersionedStream stream(v4);
    EXPECT_FALSE(stream.LoadBody(BuildFileBody(v4, {{"NiPointLight", lying.Bytes()}}, {0})));
}

TEST_F(NiDynamicEffectTest, TextureEffectsOfOldFilesSkipTheirObsoleteWords) {
    const std::uint32_t version = NiStream::GetVersion(4, 1, 0, 12);
    NifBytes fields;
    // The model projection matrix, a diagonal of 2, followed by the translation (1, 1, 1).
    for (float v : {2.f, 0.f, 0.f, 0.f, 2.f, 0.f, 0.f, 0.f, 2.f, 1.f, 1.f, 1.f}) {
        fields.F32(v);
    }
    fields.U32(2).U32(1).U32(NiTextureEffect::ENVIRONMENT_MAP).U32(NiTextureEffect::SPHERE_MAP);
    // No texture, clipping switched on, then the clipping plane as its normal (0, 1, 0) and
    // constant 5.
    fields.Link(NiStream::NULL_LINKID).U8(1).F32(0).F32(1).F32(0).F32(5.0f);
    fields.U16(0).U16(0).U16(0); // two words before 10.3.0.4, one before 4.1.0.16
    NifBytes file = SceneBody(version);
    file.Append(fields.Bytes());
    NiPointer<NiObject> loaded = LoadOne(version, "NiTextureEffect", file);
    auto* effect = NiDynamicCast<NiTextureEffect>(loaded.Get());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetTextureType(), NiTextureEffect::ENVIRONMENT_MAP);
    EXPECT_TRUE(effect->GetClippingPlaneEnable());
    EXPECT_EQ(effect->GetModelClippingPlane().GetConstant(), 5.0f);
    EXPECT_EQ(effect->GetModelProjectionTranslation(), NiPoint3(1.0f, 1.0f, 1.0f));
}

TEST_F(NiDynamicEffectTest, SavingKeepsUnaffectedNodesInOrderAndTheTexture) {
    NiPointer<NiNode> root = new NiNode;
    NiNode* first = new NiNode;
    NiNode* second = new NiNode;
    first->SetName("first");
    second->SetName("second");
    root->AttachChild(first);
    root->AttachChild(second);
    NiTextureEffect* effect = new NiTextureEffect;
    root->AttachChild(effect);
    // Being a child and being an attached effect are separate relations, so both have to be set up
    // and both must survive the file.
    root->AttachEffect(effect);
    effect->AttachUnaffectedNode(first);
    effect->AttachUnaffectedNode(second);
    NiPointer<NiSourceTexture> texture =
        NiSourceTexture::CreateFromFile("effects\\glow.nif", NiTexture::GetDefaultFormatPrefs());
    effect->SetEffectTexture(texture);
    effect->SetTextureCoordGen(NiTextureEffect::DIFFUSE_CUBE_MAP);

    const std::vector<std::uint8_t> bytes = Save({root});
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    auto* loadedRoot = static_cast<NiNode*>(loader.GetObjectAt(0));
    EXPECT_TRUE(loadedRoot->EqualsObject(root));
    // Saving the loaded copy again must give identical bytes, which also catches differences that
    // EqualsObject does not look at.
    EXPECT_EQ(Save({loadedRoot}), bytes);
    auto* loadedEffect = static_cast<NiTextureEffect*>(loadedRoot->GetAt(2));
    ASSERT_EQ(loadedEffect->GetUnaffectedNodeList().GetSize(), 2u);
    // Child 1 is `second`, attached last and so at the head of the list. A loader that simply
    // attached the nodes in stored head-to-tail order would turn the list round.
    EXPECT_EQ(loadedEffect->GetUnaffectedNodeList().GetHead(), loadedRoot->GetAt(1));
    EXPECT_TRUE(loadedEffect->IsUnaffectedNode(static_cast<NiNode*>(loadedRoot->GetAt(0))));
    ASSERT_NE(loadedEffect->GetEffectTexture(), nullptr);
    EXPECT_STREQ(static_cast<NiSourceTexture*>(loadedEffect->GetEffectTexture())->GetFilename(),
                 "effects\\glow.nif");
    // Equality counts list entries, not which nodes they are.
    effect->DetachUnaffectedNode(first);
    // The original now has one unaffected node and the loaded copy still has two.
    EXPECT_FALSE(loadedRoot->EqualsObject(root));
}

TEST_F(NiDynamicEffectTest, DebugStringsNumberAffectedThenUnaffectedNodes) {
    NiPointer<NiNode> node = new NiNode;
    NiPointer<NiNode> other = new NiNode;
    NiPointer<NiPointLight> light = new NiPointLight;
    NiDebugStringArray lines;
    light->GetDebugStrings(lines);
    // With no nodes on either list, no node line is printed at all.
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& line) { return line.find("node[") != std::string::npos; }),
              0);
    node->AttachEffect(light);
    light->AttachUnaffectedNode(other);
    lines.clear();
    light->GetDebugStrings(lines);
    // rfind with position 0 matches at the start of the line only. A plain find would also accept
    // "unaffected node[0]", which contains the same text.
    EXPECT_NE(std::find_if(
                  lines.begin(), lines.end(),
                  [](const std::string& line) { return line.rfind("affected node[0]", 0) == 0; }),
              lines.end());
    // The numbering runs on across the two lists: the one affected node takes 0, so the first
    // unaffected node is 1.
    EXPECT_NE(std::find_if(
                  lines.begin(), lines.end(),
                  [](const std::string& line) { return line.rfind("unaffected node[1]", 0) == 0; }),
              lines.end());
    // The default linear attenuation, printed without decimals.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "m_fAtten1 = 1"), lines.end());
}

} // namespace

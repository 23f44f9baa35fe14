// The texturing property's maps: slots, decal counting, the extra-maps flag, their file
// forms across versions, equality, clones and debug lines.

#include "engine/core/NiTexturingProperty.h"
#include "engine/core/NiSourceTexture.h"

#include "tests/engine/core/NifTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Map = NiTexturingProperty::Map;

// The inherited fixture compares the live NiRefObject count before and after each test, so a
// property or texture left referenced fails the test. That is why the tests hold the properties
// they make in NiPointer.
class NiTexturingPropertyTest : public EngineTest {
protected:
    static NiSourceTexture* Texture(const char* name) {
        return NiSourceTexture::CreateFromFile(name, NiTexture::GetDefaultFormatPrefs());
    }
    // A map body of a file of `version`: texture link, clamp, filter, set, the skipped
    // words, and the has-transform byte when the version has it.
    static NifBytes& MapBody(NifBytes& bytes, std::uint32_t version, std::uint32_t link,
                             std::uint8_t hasTransform = 0) {
        bytes.Link(link).U32(1).U32(2).U32(0);
        if (version < NiStream::GetVersion(10, 3, 0, 4)) {
            bytes.U16(0).U16(0);
        }
        if (version < NiStream::GetVersion(4, 1, 0, 16)) {
            bytes.U16(0);
        }
        // Writes the byte alone. A caller that passes 1 must append the transform's fields itself,
        // right after this call.
        if (version >= NiStream::GetVersion(10, 0, 1, 10)) {
            bytes.U8(hasTransform);
        }
        return bytes;
    }
};

TEST_F(NiTexturingPropertyTest, TheExtraMapsFlagAndDecalCountFollowTheSlots) {
    NiPointer<NiTexturingProperty> property = new NiTexturingProperty;
    property->SetBaseTexture(Texture("base.dds"));
    EXPECT_FALSE(property->IsMultiTexture());
    EXPECT_EQ(property->GetBaseMap()->GetClampMode(), NiTexturingProperty::WRAP_S_WRAP_T);
    EXPECT_EQ(property->GetBaseMap()->GetFilterMode(), NiTexturingProperty::FILTER_BILERP);

    property->SetDecalMap(0, new Map(Texture("decal.dds"), 0));
    EXPECT_TRUE(property->IsMultiTexture());
    EXPECT_EQ(property->GetDecalMapCount(), 1u);
    property->SetDecalMap(3, new Map(Texture("far.dds"), 1)); // past the end: grows
    EXPECT_EQ(property->GetDecalMapCount(), 2u);
    // Decal 3 lies in slot 9, as six slots (0 to 5) come before the decals: 6 + 3 + 1 = 10
    // entries. The decal count is still 2, since the empty decals 1 and 2 in between are not
    // counted.
    EXPECT_EQ(property->GetMaps().GetSize(), 10u);
    property->SetDecalMap(3, nullptr);
    property->SetDecalMap(0, nullptr);
    EXPECT_EQ(property->GetDecalMapCount(), 0u);
    // The flag falls back once the last extra map is gone; the base map alone does not set it.
    EXPECT_FALSE(property->IsMultiTexture());

    // A map with no texture is enough to raise the flag: the filled slot counts, not what the map
    // holds.
    property->SetDarkMap(new Map);
    EXPECT_TRUE(property->IsMultiTexture());
    property->SetDarkMap(nullptr);
    EXPECT_FALSE(property->IsMultiTexture());
}

TEST_F(NiTexturingPropertyTest, ShaderMapsLiveInTheirOwnArray) {
    NiPointer<NiTexturingProperty> property = new NiTexturingProperty;
    EXPECT_EQ(property->GetShaderMap(0), nullptr);
    property->SetShaderMap(4, nullptr); // null past the end: nothing
    EXPECT_EQ(property->GetShaderArrayCount(), 0u);
    auto* map = new NiTexturingProperty::ShaderMap;
    map->SetID(12);
    property->SetShaderMap(2, map);
    // The count is the highest index plus one, so the empty entries 0 and 1 are included, unlike
    // the decal count, which leaves gaps out.
    EXPECT_EQ(property->GetShaderArrayCount(), 3u);
    EXPECT_EQ(property->GetShaderMap(2)->GetID(), 12u);
    EXPECT_EQ(property->GetShaderMap(9), nullptr);
    property->SetShaderMap(2, new NiTexturingProperty::ShaderMap); // the old one is deleted
    EXPECT_EQ(property->GetShaderMap(2)->GetID(), 0u);
}

TEST_F(NiTexturingPropertyTest, EverythingSurvivesASaveAndLoad) {
    NiPointer<NiTexturingProperty> property = new NiTexturingProperty;
    property->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    property->SetBaseTexture(Texture("base.dds"));
    property->SetBaseClampMode(NiTexturingProperty::CLAMP_S_WRAP_T);
    auto* bump = new NiTexturingProperty::BumpMap;
    bump->SetTexture(Texture("bump.dds"));
    bump->m_fLumaScale = 2.0f;
    bump->m_fBumpMat11 = -0.5f;
    bump->SetTextureTransform(new NiTextureTransform(
        NiPoint2(0.1f, 0.2f), 0.5f, NiPoint2(2.0f, 3.0f), NiPoint2(0.5f, 0.5f), 1));
    property->SetBumpMap(bump);
    // Decal 1 and shader map 1 each leave index 0 empty, so the file must keep positions and not
    // just the maps that are present.
    property->SetDecalMap(1, new Map(Texture("decal.dds"), 2, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                     NiTexturingProperty::FILTER_TRILERP));
    auto* shader = new NiTexturingProperty::ShaderMap;
    shader->SetID(77);
    shader->SetTexture(Texture("shader.dds"));
    property->SetShaderMap(1, shader);

    const std::vector<std::uint8_t> bytes = Save({property});
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    auto* loaded = NiDynamicCast<NiTexturingProperty>(loader.GetObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->EqualsObject(property));
    // Saving the loaded object again must give the same bytes, which also catches a saved field
    // that EqualsObject does not compare.
    EXPECT_EQ(Save({loaded}), bytes);
    ASSERT_NE(loaded->GetBumpMap(), nullptr);
    EXPECT_EQ(loaded->GetBumpMap()->m_fBumpMat11, -0.5f);
    ASSERT_NE(loaded->GetBumpMap()->GetTextureTransform(), nullptr);
    EXPECT_EQ(*loaded->GetBumpMap()->GetTextureTransform(), *bump->GetTextureTransform());
    EXPECT_EQ(loaded->GetDecalMapCount(), 1u);
    EXPECT_TRUE(loaded->IsMultiTexture());
    ASSERT_NE(loaded->GetShaderMap(1), nullptr);
    EXPECT_STREQ(
        static_cast<NiSourceTexture*>(loaded->GetShaderMap(1)->GetTexture())->GetFilename(),
        "shader.dds");

    // Equality: textures by their own equality, and the six bump values.
    loaded->GetBumpMap()->m_fLumaOffset = 1.0f;
    EXPECT_FALSE(loaded->EqualsObject(property));
    // Puts the offset back so that the next inequality can come only from the decal's texture.
    loaded->GetBumpMap()->m_fLumaOffset = 0.0f;
    loaded->GetDecalMap(1)->SetTexture(Texture("other.dds"));
    EXPECT_FALSE(loaded->EqualsObject(property));
    loaded->GetDecalMap(1)->SetTexture(nullptr);
    EXPECT_FALSE(loaded->EqualsObject(property)); // null on one side only
    // Equality is asked from both sides, so the null texture is once on the left and once on the
    // right.
    EXPECT_FALSE(property->EqualsObject(loaded));
}

TEST_F(NiTexturingPropertyTest, ClonesCopyMapsButShareTextures) {
    NiPointer<NiTexturingProperty> property = new NiTexturingProperty;
    property->SetBaseTexture(Texture("base.dds"));
    property->GetBaseMap()->SetTextureTransform(new NiTextureTransform);
    property->SetBumpMap(new NiTexturingProperty::BumpMap);
    property->SetShaderMap(0, new NiTexturingProperty::ShaderMap);
    NiPointer<NiTexturingProperty> clone = static_cast<NiTexturingProperty*>(property->Clone());
    EXPECT_TRUE(clone->EqualsObject(property));
    EXPECT_NE(clone->GetBaseMap(), property->GetBaseMap());
    EXPECT_EQ(clone->GetBaseTexture(), property->GetBaseTexture());
    EXPECT_NE(clone->GetBaseMap()->GetTextureTransform(),
              property->GetBaseMap()->GetTextureTransform());
    EXPECT_NE(clone->GetBumpMap(), nullptr);
    EXPECT_TRUE(clone->IsMultiTexture());
    EXPECT_NE(clone->GetShaderMap(0), nullptr);
}

TEST_F(NiTexturingPropertyTest, OldFilesPutTheirSixthMapIntoTheFirstDecalSlot) {
    const std::uint32_t version = NiStream::GetVersion(3, 0, 0, 0);
    NifBytes body;
    body.Str("").Link(NiStream::NULL_LINKID).Link(NiStream::NULL_LINKID).U16(0);
    body.U32(2).U32(6);
    for (std::uint32_t i = 0; i < 6; ++i) {
        body.U32(i == 0 || i == 5 ? 1 : 0); // a uint32 presence before 4.1.0.0
        if (i == 0 || i == 5) {
            MapBody(body, version, NiStream::NULL_LINKID);
        }
    }
    VersionedStream stream(version);
    ASSERT_TRUE(
        stream.LoadBody(BuildFileBody(version, {{"NiTexturingProperty", body.Bytes()}}, {0})))
        << stream.GetLastErrorMessage();
    auto* property = NiDynamicCast<NiTexturingProperty>(stream.GetObjectAt(0));
    ASSERT_NE(property, nullptr);
    EXPECT_NE(property->GetBaseMap(), nullptr);
    // Slot 5 belongs to the bump map in the current order, so the file's sixth map must not stay
    // there; it goes to decal 0, which is slot 6.
    EXPECT_EQ(property->GetMap(5), nullptr);
    ASSERT_NE(property->GetDecalMap(0), nullptr);
    EXPECT_EQ(property->GetDecalMap(0)->GetFilterMode(), 2u);
    EXPECT_EQ(property->GetDecalMapCount(), 1u);
}

TEST_F(NiTexturingPropertyTest, OnlyATransformByteOfOneCarriesATransform) {
    const std::uint32_t version = NiStream::GetVersion(10, 1, 0, 0);
    // The byte 2 is nonzero yet has no fields after it. A loader that took any nonzero byte for a
    // transform would read the shader map count as part of one.
    for (std::uint8_t hasTransform : {1, 2}) {
        NifBytes body;
        body.U32(0).Str("").U32(0).Link(NiStream::NULL_LINKID);
        body.U32(4).U32(1).U8(1);
        MapBody(body, version, NiStream::NULL_LINKID, hasTransform);
        if (hasTransform == 1) {
            body.F32(0.5f).F32(0).F32(1).F32(1).F32(0).U32(0).F32(0.5f).F32(0.5f);
        }
        body.U32(0); // no shader maps
        VersionedStream stream(version);
        ASSERT_TRUE(
            stream.LoadBody(BuildFileBody(version, {{"NiTexturingProperty", body.Bytes()}}, {0})))
            << int(hasTransform);
        auto* property = NiDynamicCast<NiTexturingProperty>(stream.GetObjectAt(0));
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->GetApplyMode(), NiTexturingProperty::APPLY_MODULATE);
        const NiTextureTransform* transform = property->GetBaseMap()->GetTextureTransform();
        if (hasTransform == 1) {
            ASSERT_NE(transform, nullptr);
            EXPECT_EQ(transform->GetTranslate(), NiPoint2(0.5f, 0.0f));
            // Loading fills in the fields only; the matrix is left for the first GetMatrix call to
            // build.
            EXPECT_TRUE(transform->IsMatrixDirty());
        } else {
            EXPECT_EQ(transform, nullptr);
        }
    }
}

TEST_F(NiTexturingPropertyTest, AMapLinkToAnotherKindOfObjectFailsTheLoad) {
    const std::uint32_t version = NiStream::GetCurrentVersion();
    NifBytes body;
    body.Str("").U32(0).Link(NiStream::NULL_LINKID).U32(2).U32(1).U8(1);
    // Object 0 is the property itself, so the link resolves, but to something that is not a
    // texture. The rest of the body is complete, which leaves the type as the only reason to fail.
    MapBody(body, version, 0); // links to itself
    body.U32(0);
    VersionedStream stream(version);
    EXPECT_FALSE(
        stream.LoadBody(BuildFileBody(version, {{"NiTexturingProperty", body.Bytes()}}, {0})));
    // A map count the file cannot back ends at the end of the data.
    NifBytes lying;
    lying.Str("").U32(0).Link(NiStream::NULL_LINKID).U32(2).U32(0x10000000).U8(0).U8(0);
    std::vector<std::uint8_t> file =
        BuildFileBody(version, {{"NiTexturingProperty", lying.Bytes()}}, {0});
    // The last 8 bytes are the top-object list, a count and one id of 4 bytes each. Without them
    // the data ends right after the two presence bytes; otherwise the loader could go on reading
    // the list as more maps.
    file.resize(file.size() - 8);
    EXPECT_FALSE(stream.LoadBody(file));
}

TEST_F(NiTexturingPropertyTest, DebugLinesLabelTheBaseMapAsADecal) {
    NiPointer<NiTexturingProperty> property = new NiTexturingProperty;
    // A null texture still makes a base map, with the default modes whose lines are checked below.
    property->SetBaseTexture(nullptr);
    property->SetBumpMap(new NiTexturingProperty::BumpMap);
    NiDebugStringArray lines;
    property->GetDebugStrings(lines);
    auto header = std::find(lines.begin(), lines.end(), "--- NiTexturingProperty ---");
    ASSERT_NE(header, lines.end());
    // header[5] is read below, so at least six lines must remain from the header on; the ASSERT
    // stops the test before it indexes past the end.
    ASSERT_GT(lines.end() - header, 5);
    EXPECT_EQ(header[1], "MultiTexture Decal Map = 0");
    EXPECT_EQ(header[3], "m_eClamp  = WRAP_S_WRAP_T");
    EXPECT_EQ(header[4], "m_eFilter  = FILTER_BILERP");
    EXPECT_EQ(header[5], "m_uiTexCoord  = 0");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "MultiTexture Bump Map = 5"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "m_fBumpMat00 = 0.5"), lines.end());
}

TEST_F(NiTexturingPropertyTest, TextureTransformsBuildTheirMatrixWhenAsked) {
    NiTextureTransform transform(NiPoint2(0.25f, 0.0f), 0.0f, NiPoint2(2.0f, 1.0f),
                                 NiPoint2(0.5f, 0.5f),
                                 NiTextureTransform::MAYA_DEPRECATED_TRANSFORM);
    // The constructor leaves the matrix already built, unlike the loaded transform above, which is
    // dirty.
    EXPECT_FALSE(transform.IsMatrixDirty());
    EXPECT_FLOAT_EQ(transform.GetMatrix().GetEntry(0, 0), 2.0f);
    // The translation arrives unscaled. Scaling about the centre would give 0.5 - 2 * 0.5 + 0.25 =
    // -0.25, and scaling the translation would give 2 * 0.25 = 0.5, so this entry pins down the
    // order of the steps for this method.
    EXPECT_FLOAT_EQ(transform.GetMatrix().GetEntry(0, 2), 0.25f);
    EXPECT_EQ(transform.GetMatrix().GetRow(2), NiPoint3(0.0f, 0.0f, 1.0f));
    transform.SetScale(NiPoint2(2.0f, 1.0f));
    EXPECT_FALSE(transform.IsMatrixDirty()); // unchanged value
    // A changed value only marks the matrix dirty; the next GetMatrix call rebuilds it and clears
    // the mark.
    transform.SetRotate(1.0f);
    EXPECT_TRUE(transform.IsMatrixDirty());
    transform.GetMatrix();
    EXPECT_FALSE(transform.IsMatrixDirty());
}

} // namespace

// Every property kind against one table: the bytes a new property saves, a body of a file
// before 10.0.1.2 (flags in the property base), which changes equality sees and which it
// ignores, and that a clone carries everything that is saved.

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiDitherProperty.h"
#include "engine/core/NiFogProperty.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiRendererSpecificProperty.h"
#include "engine/core/NiShadeProperty.h"
#include "engine/core/NiSpecularProperty.h"
#include "engine/core/NiStencilProperty.h"
#include "engine/core/NiStringFormat.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/core/NiWireframeProperty.h"
#include "engine/core/NiZBufferProperty.h"

#include "tests/engine/core/NifTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

constexpr std::uint32_t kLegacyVersion = NiStream::GetVersion(4, 0, 0, 2);

// One row of the table. The rows in Cases() are filled by position, so a field added or moved here
// must be added or moved in each row as well. The test body calls all three functions without
// checking them, so none may be left empty: calling an empty std::function throws.
struct PropertyCase {
    const char* m_pcClassName;
    int m_iType;
    NiCreateFunction m_pfnCreate;
    // The kind's part of what a new property saves (after the named-object part).
    std::vector<std::uint8_t> m_kDefaultBody;
    // A 4.0.0.2 body: the legacy flags word, then the kind's fields.
    std::uint16_t m_usLegacyFlags;
    // Holds only what follows the flags word; the test itself writes the name, the two links and
    // the flags in front of it. It is empty for kinds whose whole state was in that word.
    std::vector<std::uint8_t> m_kLegacyBody;
    std::function<void(NiProperty&)> m_kCheckLegacy;
    // A change equality must not see, and one it must.
    std::function<void(NiProperty&)> m_kIgnoredChange;
    // Applied to the object that has already had the ignored change, so it must make a difference
    // on top of that one. For shading, flags 1 become 3 and then 2, which no longer equals 1.
    std::function<void(NiProperty&)> m_kCountedChange;
};

// Casts by the engine's type information, so a row whose function names the wrong kind shows up as
// a failed expectation here.
template <class T> T& As(NiProperty& property) {
    T* typed = NiDynamicCast<T>(&property);
    EXPECT_NE(typed, nullptr);
    return *typed;
}

// Fills the slots of rows that have nothing to check after a legacy load, or no change that
// equality ignores.
void NoChange(NiProperty&) {}

// Lets a row write its bytes as one chained expression and still end up with a plain vector.
std::vector<std::uint8_t> Bytes(const NifBytes& bytes) {
    return bytes.Bytes();
}

// Writes the values back to back without a count in front, as the property bodies hold them. Four
// floats give 16 bytes, so the default fog body is 2 bytes of flags plus 16, 18 in all.
std::vector<std::uint8_t> PropertyFloats(std::initializer_list<float> values) {
    NifBytes bytes;
    for (float value : values) {
        bytes.F32(value);
    }
    return bytes.Bytes();
}

// Builds the whole table, one row per kind. Where possible the legacy values differ from the
// defaults, so a field that the loader skips keeps its default and fails the check.
std::vector<PropertyCase> Cases() {
    using P = NiProperty;
    return {
        {"NiAlphaProperty", P::ALPHA, &NiAlphaProperty::CreateObject,
         Bytes(NifBytes().U16(0x00EC).U8(0)), 0xC0ED, Bytes(NifBytes().U8(5)),
         [](P& p) {
             // 0xC0ED & 0x3FFF is 0x00ED. Bit 0 is the only difference from the default 0x00EC,
             // and it is the one that turns blending on. The ignored change below sets bit 14,
             // which lies outside the same mask.
             auto& alpha = As<NiAlphaProperty>(p);
             EXPECT_EQ(alpha.GetFlags(), 0x00ED); // the top two bits are dropped
             EXPECT_TRUE(alpha.GetAlphaBlending());
             EXPECT_EQ(alpha.GetTestRef(), 5);
         },
         [](P& p) { As<NiAlphaProperty>(p).SetFlags(0x40EC); },
         [](P& p) { As<NiAlphaProperty>(p).SetTestRef(9); }},
        {"NiDitherProperty",
         P::DITHER,
         &NiDitherProperty::CreateObject,
         Bytes(NifBytes().U16(0)),
         0xFFFF,
         {},
         [](P& p) { EXPECT_EQ(As<NiDitherProperty>(p).GetFlags(), 1); },
         [](P& p) { As<NiDitherProperty>(p).SetFlags(0x0002); },
         [](P& p) { As<NiDitherProperty>(p).SetDither(true); }},
        {"NiFogProperty", P::FOG, &NiFogProperty::CreateObject,
         Bytes(NifBytes().U16(0).Append(PropertyFloats({1.0f, 0.0f, 0.0f, 0.0f}))), 0x000A,
         PropertyFloats({2.0f, 0.25f, 0.5f, 0.75f}),
         [](P& p) {
             auto& fog = As<NiFogProperty>(p);
             // Fog on from legacy bit 1, the function from legacy bits 3-4.
             EXPECT_EQ(fog.GetFlags(), 0x0003);
             // 0x000A is 1010 in binary: bit 1 is set and gives 1, and bits 3-4 hold 1, which
             // moves down to bits 1-2 and gives 2. Together that is 3, and the function reads back
             // as 3 >> 1 = 1.
             EXPECT_EQ(fog.GetFogFunction(), NiFogProperty::FOG_RANGE_SQ);
             EXPECT_EQ(fog.GetDepth(), 2.0f);
             EXPECT_EQ(fog.GetFogColor(), NiColor(0.25f, 0.5f, 0.75f));
         },
         [](P& p) { As<NiFogProperty>(p).SetFlags(0x0008); },
         [](P& p) { As<NiFogProperty>(p).SetDepth(3.0f); }},
        {"NiMaterialProperty", P::MATERIAL, &NiMaterialProperty::CreateObject,
         PropertyFloats({0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0, 0, 0, 4.0f, 1.0f}), 0x1234,
         PropertyFloats(
             {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1, 1, 1, 8.0f, 0.5f}),
         [](P& p) {
             // Nearly every float in the legacy body is different, so two colours read in the
             // wrong order would be noticed. The flags word 0x1234 has no place in a material: the
             // default body is 14 floats and nothing else. The revision number is not among them,
             // which is why it can serve as the ignored change.
             auto& material = As<NiMaterialProperty>(p);
             EXPECT_EQ(material.GetAmbientColor(), NiColor(0.1f, 0.2f, 0.3f));
             EXPECT_EQ(material.GetSpecularColor(), NiColor(0.7f, 0.8f, 0.9f));
             EXPECT_EQ(material.GetShineness(), 8.0f);
             EXPECT_EQ(material.GetAlpha(), 0.5f);
         },
         [](P& p) { As<NiMaterialProperty>(p).SetRevisionID(7); },
         [](P& p) { As<NiMaterialProperty>(p).SetAlpha(0.25f); }},
        {"NiRendererSpecificProperty",
         P::RENDERER_SPECIFIC,
         &NiRendererSpecificProperty::CreateObject,
         {},
         0xFFFF,
         {},
         NoChange,
         NoChange,
         [](P& p) { p.SetName("other"); }},
        {"NiShadeProperty",
         P::SHADE,
         &NiShadeProperty::CreateObject,
         Bytes(NifBytes().U16(1)),
         0xFFFE,
         {},
         [](P& p) { EXPECT_FALSE(As<NiShadeProperty>(p).GetSmooth()); },
         [](P& p) { As<NiShadeProperty>(p).SetFlags(0x0003); },
         [](P& p) { As<NiShadeProperty>(p).SetSmooth(false); }},
        {"NiSpecularProperty",
         P::SPECULAR,
         &NiSpecularProperty::CreateObject,
         Bytes(NifBytes().U16(0)),
         0x0003,
         {},
         [](P& p) { EXPECT_EQ(As<NiSpecularProperty>(p).GetFlags(), 1); },
         [](P& p) { As<NiSpecularProperty>(p).SetFlags(0x8000); },
         [](P& p) { As<NiSpecularProperty>(p).SetSpecular(true); }},
        {"NiStencilProperty", P::STENCIL, &NiStencilProperty::CreateObject,
         Bytes(NifBytes().U8(0).U32(4).U32(0).U32(0xFFFFFFFF).U32(0).U32(0).U32(3).U32(0)), 0x0001,
         Bytes(NifBytes().U8(1).U32(7).U32(2).U32(0xFF).U32(1).U32(2).U32(5).U32(3)),
         [](P& p) {
             // The eight values are read in file order: the enable byte is 1, the function 7, the
             // mask (fourth) 0xFF, the pass action (seventh) 5 and the draw mode (eighth) 3. This
             // kind saves no flags word, so the state has to come from these fields.
             auto& stencil = As<NiStencilProperty>(p);
             EXPECT_TRUE(stencil.GetStencilOn());
             EXPECT_EQ(stencil.GetStencilFunction(), NiStencilProperty::TEST_ALWAYS);
             EXPECT_EQ(stencil.GetStencilMask(), 0xFFu);
             EXPECT_EQ(stencil.GetStencilPassAction(), NiStencilProperty::ACTION_INVERT);
             EXPECT_EQ(stencil.GetDrawMode(), NiStencilProperty::DRAW_BOTH);
         },
         NoChange, [](P& p) { As<NiStencilProperty>(p).SetStencilMask(0x0F); }},
        {"NiTexturingProperty", P::TEXTURING, &NiTexturingProperty::CreateObject,
         Bytes(NifBytes().U32(2).U32(7).Raw("\0\0\0\0\0\0\0", 7).U32(0)), 0x0000,
         Bytes(NifBytes().U32(4).U32(0)),
         [](P& p) {
             // Apply modes 3 and 4 read as modulate.
             EXPECT_EQ(As<NiTexturingProperty>(p).GetApplyMode(),
                       NiTexturingProperty::APPLY_MODULATE);
         },
         NoChange,
         [](P& p) { As<NiTexturingProperty>(p).SetApplyMode(NiTexturingProperty::APPLY_DECAL); }},
        {"NiVertexColorProperty", P::VERTEX_COLOR, &NiVertexColorProperty::CreateObject,
         Bytes(NifBytes().U16(0).U32(0).U32(1)), 0xFFFF, Bytes(NifBytes().U32(2).U32(0)),
         [](P& p) {
             // 0xFFFF is cut to its low three bits, 7. Equality leaves the flags out altogether:
             // the ignored change sets bits 0 and 2, both inside the kept range, and the objects
             // must still compare equal.
             auto& colors = As<NiVertexColorProperty>(p);
             EXPECT_EQ(colors.GetFlags(), 7);
             EXPECT_EQ(colors.GetSourceMode(), NiVertexColorProperty::SOURCE_AMB_DIFF);
             EXPECT_EQ(colors.GetLightingMode(), NiVertexColorProperty::LIGHTING_E);
         },
         [](P& p) { As<NiVertexColorProperty>(p).SetFlags(0x0005); },
         [](P& p) { As<NiVertexColorProperty>(p).SetSourceMode(1); }},
        {"NiWireframeProperty",
         P::WIREFRAME,
         &NiWireframeProperty::CreateObject,
         Bytes(NifBytes().U16(0)),
         0x0001,
         {},
         [](P& p) { EXPECT_TRUE(As<NiWireframeProperty>(p).GetWireframe()); },
         [](P& p) { As<NiWireframeProperty>(p).SetFlags(0x0010); },
         [](P& p) { As<NiWireframeProperty>(p).SetWireframe(true); }},
        {"NiZBufferProperty",
         P::ZBUFFER,
         &NiZBufferProperty::CreateObject,
         Bytes(NifBytes().U16(3).U32(3)),
         0xFFFE,
         {},
         [](P& p) {
             // 0xFFFE & 3 is 2, while a new property has 3, so the result shows that the flags
             // came from the file. The test function stays at its default of 3.
             auto& depth = As<NiZBufferProperty>(p);
             // The low two bits of the legacy word; before 4.1.0.5 no test is stored.
             EXPECT_EQ(depth.GetFlags(), 2);
             EXPECT_EQ(depth.GetTestFunction(), NiAlphaProperty::TEST_LESSEQUAL);
         },
         [](P& p) { As<NiZBufferProperty>(p).SetFlags(0x0007); },
         [](P& p) { As<NiZBufferProperty>(p).SetZBufferWrite(false); }},
    };
}

// Runs the one test body below once for each row, on top of the shared engine fixture.
class NiPropertyKindsTest : public EngineTest, public ::testing::WithParamInterface<PropertyCase> {
protected:
    // What the object saves after the named-object part (an unnamed object without extra
    // data or controllers writes 12 bytes there).
    static std::vector<std::uint8_t> KindBody(NiObject* object) {
        // The file must hold this one object only, since the offsets below count on a single type
        // name in front of the body and a single root at the end.
        const std::vector<std::uint8_t> file = Save({object});
        const std::size_t nameLength = std::strlen(object->GetTypeObject()->GetName());
        // The type name is stored ahead of the body, so the start moves with its length.
        // NiFogProperty has 13 characters: 52 + 2 + 4 + 13 + 2 + 4 + 12 = 89.
        const std::size_t bodyStart = 52 + 2 + 4 + nameLength + 2 + 4 + 12;
        // Dropping the last 8 bytes removes what follows the object. For a kind that saves nothing
        // of its own both ends meet and the result is empty.
        return std::vector<std::uint8_t>(file.begin() + static_cast<long>(bodyStart),
                                         file.end() - 8);
    }
    // Goes through the same creation function that the row registers, and puts the new object
    // straight into a smart pointer, which releases it when the test ends. The downcast holds
    // because each row makes a property.
    static NiPointer<NiProperty> Make(const PropertyCase& c) {
        return static_cast<NiProperty*>(c.m_pfnCreate());
    }
};

// Runs four independent stages on one row: defaults, legacy load, equality and clone. Only the
// clone stage builds on an earlier one, as it copies the object that the equality stage has
// changed.
TEST_P(NiPropertyKindsTest, DefaultsLegacyLoadEqualityAndClone) {
    const PropertyCase& c = GetParam();

    // Defaults: the type code and the bytes a new property saves.
    NiPointer<NiProperty> fresh = Make(c);
    EXPECT_EQ(fresh->GetType(), c.m_iType);
    // Compares raw bytes instead of loading them back, so a changed field order or width is caught
    // even when the saving and loading code still agree with each other.
    EXPECT_EQ(KindBody(fresh), c.m_kDefaultBody);
    NiDebugStringArray lines;
    fresh->GetDebugStrings(lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(), NiFormatString("--- %s ---", c.m_pcClassName)),
              lines.end());

    // A 4.0.0.2 body, read through the class name the main library registers.
    NifBytes body;
    // The part shared by all kinds in an old file: an empty name, two null links, then the flags
    // word. The kind's own fields must follow directly, because nothing in between marks where
    // they begin.
    body.Str("").Link(NiStream::NULL_LINKID).Link(NiStream::NULL_LINKID).U16(c.m_usLegacyFlags);
    body.Append(c.m_kLegacyBody);
    VersionedStream stream(kLegacyVersion);
    // An assertion, not an expectation: without a loaded object the lines below would have nothing
    // to look at. The version is given to the stream and to the body builder alike, since the body
    // is laid out for that version.
    ASSERT_TRUE(
        stream.LoadBody(BuildFileBody(kLegacyVersion, {{c.m_pcClassName, body.Bytes()}}, {0})))
        << stream.GetLastErrorMessage();
    auto* loaded = NiDynamicCast<NiProperty>(stream.GetObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->GetTypeObject()->GetName(), c.m_pcClassName);
    c.m_kCheckLegacy(*loaded);

    // Equality sees only what it should.
    NiPointer<NiProperty> a = Make(c);
    NiPointer<NiProperty> b = Make(c);
    EXPECT_TRUE(a->EqualsObject(b));
    // The ignored change has to come first. After the counted one the objects differ anyway, and
    // this check could no longer show anything.
    c.m_kIgnoredChange(*b);
    EXPECT_TRUE(a->EqualsObject(b));
    c.m_kCountedChange(*b);
    EXPECT_FALSE(a->EqualsObject(b));
    // Asked from both sides, because the call is made on the left object and each direction runs
    // its own comparison.
    EXPECT_FALSE(b->EqualsObject(a));

    // A clone carries every saved member, the ignored ones included.
    NiCloneContext context;
    // An exact copy is needed because the name counts too: the renderer-specific row renames its
    // object to "other", and the clone must match it in both equality and saved bytes.
    context.m_eCopyType = COPY_EXACT;
    NiPointer<NiProperty> clone = static_cast<NiProperty*>(b->CloneInContext(context));
    EXPECT_NE(clone.Get(), b.Get());
    EXPECT_TRUE(clone->EqualsObject(b));
    // Equality alone would miss a lost member that it ignores, such as the vertex colour flags, so
    // the saved bytes are compared as well.
    EXPECT_EQ(Save({clone}), Save({b}));
}

// Cases() is called when the tests are registered, so the rows must not depend on anything that
// the fixture sets up.
INSTANTIATE_TEST_SUITE_P(EveryKind, NiPropertyKindsTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PropertyCase>& info) {
                             // Names each run after its class, so a failure shows the kind and not
                             // an index. The test library accepts only letters, digits and
                             // underscores here and wants each name once, so two rows cannot share
                             // a class name.
                             return std::string(info.param.m_pcClassName);
                         });

// A separate fixture, because tests without a parameter cannot use the parameterised one.
class NiPropertyTest : public EngineTest {};

TEST_F(NiPropertyTest, FogFlagsOfFilesFrom5_0_0_22AreTheLegacyLowBits) {
    // From this version on the low three bits are taken as they are: 0x000F & 7 is 7. One version
    // earlier, on the next line, 0x000A is still rearranged into 3, where the mask alone would
    // give 2.
    EXPECT_EQ(NiFogProperty::ConvertLegacyFlags(0x000F, NiStream::GetVersion(5, 0, 0, 22)), 0x0007);
    EXPECT_EQ(NiFogProperty::ConvertLegacyFlags(0x000A, NiStream::GetVersion(5, 0, 0, 21)), 0x0003);
    // In the older layout bit 0 does not mean fog; bit 1 does, and it is clear here.
    EXPECT_EQ(NiFogProperty::ConvertLegacyFlags(0x0001, NiStream::GetVersion(4, 0, 0, 2)), 0x0000);
}

TEST_F(NiPropertyTest, MaterialsNumberThemselvesAndClonesTakeANewNumber) {
    NiPointer<NiMaterialProperty> a = new NiMaterialProperty;
    NiPointer<NiMaterialProperty> b = new NiMaterialProperty;
    EXPECT_NE(a->GetIndex(), b->GetIndex());
    // The index differs for each object, so equality must leave it out or no two materials could
    // ever match.
    EXPECT_TRUE(a->EqualsObject(b));
    a->SetRevisionID(5);
    NiPointer<NiMaterialProperty> clone = static_cast<NiMaterialProperty*>(a->Clone());
    EXPECT_NE(clone->GetIndex(), a->GetIndex());
    // The clone starts again at revision 1 and does not take over the 5, and it has no renderer
    // data, so nothing cached for the source is taken to belong to the clone.
    EXPECT_EQ(clone->GetRevisionID(), 1u);
    EXPECT_EQ(clone->GetRendererData(), nullptr);
}

TEST_F(NiPropertyTest, StencilPrintsItsOwnTestNamesAndUnknownValuesAsEmptyLines) {
    NiPointer<NiStencilProperty> stencil = new NiStencilProperty;
    // 9 has no name among the draw modes. It must give an empty line and not a read past the end
    // of the names.
    stencil->SetDrawMode(9);
    NiDebugStringArray lines;
    stencil->GetDebugStrings(lines);
    // The stencil test needs its own names because the codes differ between kinds: 7 is
    // TEST_ALWAYS here but TEST_NEVER for the alpha property.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "m_eTest = TEST_GREATER"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "m_bEnable = 0"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), ""), lines.end());
}

TEST_F(NiPropertyTest, AlphaFlagAccessorsKeepTheOtherBits) {
    NiPointer<NiAlphaProperty> alpha = new NiAlphaProperty;
    EXPECT_EQ(alpha->GetSrcBlendMode(), NiAlphaProperty::ALPHA_SRCALPHA);
    EXPECT_EQ(alpha->GetDestBlendMode(), NiAlphaProperty::ALPHA_INVSRCALPHA);
    alpha->SetTestMode(NiAlphaProperty::TEST_NEVER);
    alpha->SetNoSorter(true);
    alpha->SetAlphaTesting(true);
    // Each setter may touch only its own bits: the test mode 7 goes to bits 10-12, the sorter flag
    // to bit 13 and the testing flag to bit 9. Added to the default 0x00EC this gives 0x3EEC, with
    // both blend modes unchanged.
    EXPECT_EQ(alpha->GetFlags(), 0x00EC | (7 << 10) | 0x2000 | 0x0200);
    EXPECT_EQ(alpha->GetSrcBlendMode(), NiAlphaProperty::ALPHA_SRCALPHA);
}

} // namespace

// Shader constant maps on the null device: the vocabulary of keys, every predefined
// vertex and pixel mapping against the renderer's transforms, materials, time and lights,
// object mappings with and without their light, operators, attribute, constant and
// global entries, and the bone palette. Values are read back from the constant manager.

#include "engine/core/NiCamera.h"
#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiFloatsExtraData.h"
#include "engine/core/NiIntegerExtraData.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiPointLight.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/core/NiTextureTransform.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiSkinData.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/renderer_dx9/NiD3DShaderConstantMap.h"
#include "engine/renderer_dx9/NiD3DShaderConstantMappings.h"
#include "engine/renderer_dx9/NiD3DShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderProgramCreator.h"
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
#include "engine/renderer_dx9/NiD3DTimeSyncController.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "tests/engine/renderer_dx9/GeometryTestSupport.h"
#include "tests/engine/renderer_dx9/NullRendererFixture.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

using MapEntry = NiD3DShaderConstantMapEntry;
using Matrix = std::array<float, 16>;

// Function-local static, built on first use, so the callback and the tests share one list. It
// outlives a single test, which is why SetUp empties it.
std::vector<std::string>& MapErrors() {
    static std::vector<std::string> errors;
    return errors;
}

// Keeps the message text and drops the two numbers that come with it, so a test can compare the
// whole list of messages with what it expects.
std::uint32_t RecordMapError(const char* message, std::uint32_t, std::uint32_t) {
    MapErrors().emplace_back(message);
    return 0;
}

// Test-side matrix arithmetic (row vectors), independent of the renderer's.
Matrix MapMultiply(const Matrix& a, const Matrix& b) {
    // Has to start at zero because the inner loop adds into it. With row vectors the left factor
    // is applied first, so MapMultiply(w, v) is world and then view.
    Matrix r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            for (int k = 0; k < 4; ++k) {
                r[i * 4 + j] += a[i * 4 + k] * b[k * 4 + j];
            }
        }
    }
    return r;
}

Matrix MapTranspose(const Matrix& m) {
    Matrix r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r[i * 4 + j] = m[j * 4 + i];
        }
    }
    return r;
}

// Gauss-Jordan elimination with partial pivoting.
Matrix MapInverse(const Matrix& m) {
    // Left half is the input, right half starts as the identity. The row operations that turn the
    // left half into the identity turn the right half into the inverse. Doubles keep the rounding
    // of the elimination small until the result is narrowed to float at the end.
    double a[4][8];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            a[i][j] = m[i * 4 + j];
            a[i][4 + j] = i == j ? 1.0 : 0.0;
        }
    }
    for (int c = 0; c < 4; ++c) {
        // The largest value in the column, at or below the diagonal, becomes the pivot. Without
        // the search a zero on the diagonal would be divided by even when the matrix has an
        // inverse. The input must be invertible, since a column with no usable pivot is not
        // detected.
        int pivot = c;
        for (int r = c + 1; r < 4; ++r) {
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) {
                pivot = r;
            }
        }
        std::swap(a[c], a[pivot]);
        // Copied first, because the loop below divides a[c][c] too. Dividing by the element itself
        // would leave the rest of the row undivided once it had become 1.
        const double d = a[c][c];
        for (double& v : a[c]) {
            v /= d;
        }
        for (int r = 0; r < 4; ++r) {
            if (r != c) {
                // Copied for the same reason as the pivot: the pass with k equal to c sets a[r][c]
                // to zero, and later columns still need the old factor.
                const double f = a[r][c];
                for (int k = 0; k < 8; ++k) {
                    a[r][k] -= f * a[c][k];
                }
            }
        }
    }
    Matrix r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r[i * 4 + j] = static_cast<float>(a[i][4 + j]);
        }
    }
    return r;
}

// Inverts before it transposes, matching key names such as InvViewProjTranspose. With both flags
// false the matrix comes back unchanged.
Matrix MapForm(const Matrix& m, bool invert, bool transpose) {
    const Matrix i = invert ? MapInverse(m) : m;
    return transpose ? MapTranspose(i) : i;
}

// A D3DMATRIX is sixteen floats stored row by row, so after the copy element (i, j) is at i * 4 +
// j, the layout the helpers above use.
Matrix FromD3D(const D3DMATRIX& m) {
    Matrix r;
    std::memcpy(r.data(), &m, sizeof(r));
    return r;
}

// Fixture that puts the renderer into a known state: a world transform, a camera, one vertex and
// one pixel program and an empty map for each. A test adds entries, clears the registers, calls
// Set and compares what Registers reads back. Tests may replace m_spMap with a fresh map halfway
// through.
class ConstantMapTest : public NullRendererTest {
protected:
    void SetUp() override {
        NullRendererTest::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use the renderer without checking it again.
        ASSERT_NE(CreateWindowed(), nullptr);
        NiShaderFactory::SetErrorCallback(&RecordMapError);
        MapErrors().clear();
        // The smallest programs that will do: the tests look at the constants that are sent, not
        // at what the shaders compute.
        static constexpr const char* kVertex = "vs_2_0\ndcl_position v0\nmov oPos, v0\n";
        static constexpr const char* kPixel = "ps_2_0\nmov oC0, c0\n";
        // The creator found for the vsh extension also builds the pixel shader below, so one
        // lookup is enough.
        NiD3DShaderProgramCreator* creator = NiD3DShaderProgramFactory::FindCreatorForFile("vsh");
        m_spVertex = creator->CreateVertexShaderFromBuffer(kVertex, std::strlen(kVertex), "V",
                                                           nullptr, nullptr, nullptr, 0, false);
        m_spPixel = creator->CreatePixelShaderFromBuffer(kPixel, std::strlen(kPixel), "P",
                                                         nullptr, nullptr);
        ASSERT_NE(m_spVertex, nullptr);
        ASSERT_NE(m_spPixel, nullptr);
        m_spMap = new NiD3DSCM_Vertex(m_spRenderer);
        m_spPixelMap = new NiD3DSCM_Pixel(m_spRenderer);
        m_spShape = geometry_test::MakeShape(3, 1);
        m_spProperties = new NiPropertyState;
        m_spEffects = new NiDynamicEffectState;
        // World: a turn about z with a translation and scale; view and projection from
        // a camera set on the renderer.
        NiTransform world;
        // Rotation, scale and translation are all present on purpose. For a pure rotation the
        // inverse equals the transpose, and a mapping that mixed up the two forms would still
        // pass.
        world.m_kRotate.MakeZRotation(0.5f);
        world.m_kTranslate = NiPoint3(1.0f, 2.0f, 3.0f);
        world.m_fScale = 2.0f;
        // Set passes this copy to the map while the renderer holds the same transform as its model
        // transform. The two must agree, because the expected matrices are built from the
        // renderer's side.
        m_kWorld = world;
        m_spRenderer->SetModelTransform(world, false);
        NiPointer<NiCamera> camera = new NiCamera;
        camera->SetTranslate(NiPoint3(0.0f, 0.0f, -10.0f));
        camera->SetViewFrustum(NiFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 100.0f, false));
        // Brings the camera's world transform up to date with the translation set above, before
        // the renderer derives its view matrix from it.
        camera->Update(0.0f);
        // The camera is set inside a frame with a render target group in use, and both are closed
        // again at once. The tests need just the view and projection matrices, which they read
        // back later.
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(
            m_spRenderer->GetDefaultRenderTargetGroup(), 0));
        ASSERT_TRUE(m_spRenderer->SetViewCamera(camera));
        m_spRenderer->EndUsingRenderTargetGroup();
        m_spRenderer->EndFrame();
    }
    // Maps, programs and shape are released before the base fixture tears down. The properties,
    // effects and lights go later, when the fixture object itself is destroyed.
    void TearDown() override {
        m_spMap = nullptr;
        m_spPixelMap = nullptr;
        m_spVertex = nullptr;
        m_spPixel = nullptr;
        m_spShape = nullptr;
        NullRendererTest::TearDown();
    }

    // Runs one map over the fixture's shape, properties, effects and world transform and returns
    // whether the call succeeded. Without a map it uses the vertex map current at that moment, so
    // a test that has replaced m_spMap gets the new one.
    bool Set(NiD3DShaderConstantMap* map = nullptr, NiSkinInstance* skin = nullptr,
             NiSkinPartition::Partition* partition = nullptr) {
        map = map ? map : m_spMap.Get();
        // Just the fixture's own pixel map is paired with the pixel program; any other map gets
        // the vertex program. The casts give both branches of the conditional one common type.
        NiD3DShaderProgram* program =
            map == m_spPixelMap ? static_cast<NiD3DShaderProgram*>(m_spPixel)
                                : static_cast<NiD3DShaderProgram*>(m_spVertex);
        return map->SetShaderConstants(program, m_spShape, skin, partition, nullptr, m_spProperties,
                                       m_spEffects, m_kWorld, m_spShape->GetWorldBound(), 0,
                                       false);
    }
    // Adds a predefined entry. The entry kind sits from bit 28 up in the flags word and the lower
    // bits stay zero, so type and register count have to come from the key. Returns the map's
    // result code, 0 for success.
    std::uint32_t AddDefined(const char* key, std::uint32_t reg, std::uint32_t extra = 0,
                             NiD3DShaderConstantMap* map = nullptr) {
        return (map ? map : m_spMap.Get())
            ->AddEntry(key, MapEntry::SCM_DEFINED << 28, extra, reg, 0, nullptr, 0, 0, nullptr,
                       false);
    }
    // Reads the constant manager's current values one register at a time, four floats each, so
    // register reg + r starts at values[r * 4]. The 16 in the copy is the size of one register in
    // bytes.
    std::vector<float> Registers(std::uint32_t reg, std::uint32_t count, bool pixel = false) {
        std::vector<float> values(count * 4);
        for (std::uint32_t r = 0; r < count; ++r) {
            std::memcpy(&values[r * 4],
                        m_spRenderer->GetRenderState()->GetShaderConstantManager()->GetCurrent(
                            pixel ? NiD3DShaderConstantManager::PIXEL_FLOAT
                                  : NiD3DShaderConstantManager::VERTEX_FLOAT,
                            reg + r),
                        16);
        }
        return values;
    }
    // The tolerance is part absolute and part relative: 0.001 around an expected 0, 0.013 around
    // an expected 12. Only the first count values are compared. The size check ends this helper
    // alone, not the calling test.
    void ExpectNear(const std::vector<float>& got, const float* expected, std::size_t count,
                    const char* what) {
        ASSERT_GE(got.size(), count) << what;
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_NEAR(got[i], expected[i], 1e-3f * (1.0f + std::fabs(expected[i])))
                << what << " value " << i;
        }
    }
    // Zeroes 200 vertex and 20 pixel registers, which covers those the tests read. After this a
    // nonzero value must come from the next Set, and a zero can show that nothing was sent.
    void ClearRegisters() {
        const std::vector<float> zero(256 * 4, 0.0f);
        auto* constants = m_spRenderer->GetRenderState()->GetShaderConstantManager();
        constants->SetVertexShaderConstantF(0, zero.data(), 200);
        constants->SetPixelShaderConstantF(0, zero.data(), 20);
    }

    NiPointer<NiD3DVertexShader> m_spVertex;
    NiPointer<NiD3DPixelShader> m_spPixel;
    NiPointer<NiD3DShaderConstantMap> m_spMap;
    NiPointer<NiD3DShaderConstantMap> m_spPixelMap;
    NiPointer<NiTriShape> m_spShape;
    NiPointer<NiPropertyState> m_spProperties;
    NiPointer<NiDynamicEffectState> m_spEffects;
    // Holds a reference to lights created in a loop or block, whose local pointers end before Set
    // is called.
    std::vector<NiPointer<NiDynamicEffect>> m_kLights;
    NiTransform m_kWorld;
};

TEST(ConstantMappingsTest, KeysFindTheirMappings) {
    // Vertex and pixel maps number their mappings separately: Ambient is 74 in one and 9 in the
    // other. The type belongs to the vertex mapping, so Emissive has type 0 although the pixel map
    // knows it. Lookup ignores case, and a _3 tail turns the 4 x 4 type into the 3-row type while
    // the id stays 11.
    const struct {
        const char* m_pcKey;
        std::uint32_t m_uiVertex; // 0: unknown to the vertex map
        std::uint32_t m_uiType;
        std::uint32_t m_uiPixel; // 0: unknown to the pixel map
    } cases[] = {
        {"worldviewprojection", 11, MapEntry::ATTRIB_MATRIX4, 0},
        {"WorldViewProj_3", 11, MapEntry::ATTRIB_MATRIX3, 0},
        {"WorldViewProj_12", 0, 0, 0},
        {"InvViewProjectionTranspose", 22, MapEntry::ATTRIB_MATRIX4, 0},
        {"BoneMatrix3", 33, MapEntry::ATTRIB_MATRIX3, 0},
        {"SkinBoneMatrix4", 36, MapEntry::ATTRIB_MATRIX4, 0},
        {"InvTexTransformDecalTranspose", 64, MapEntry::ATTRIB_MATRIX4, 0},
        {"Ambient", 74, MapEntry::ATTRIB_POINT4, 9},
        {"Emissive", 0, 0, 11},
        {"time_sin_cos_tan", 86, MapEntry::ATTRIB_POINT4, 7},
        {"TaylorCos", 81, MapEntry::ATTRIB_POINT4, 2},
        {"AmbientLight", 87, MapEntry::ATTRIB_POINT4, 0},
        {"Tex_Transform", 0, 0, 0},
    };
    for (const auto& c : cases) {
        std::uint32_t id = 0;
        std::uint32_t suffix = 4;
        EXPECT_EQ(LookUpPredefinedMapping(c.m_pcKey, id, suffix), c.m_uiVertex != 0) << c.m_pcKey;
        // The id is compared only after a successful lookup, since a failed one promises nothing
        // about it.
        if (c.m_uiVertex) {
            EXPECT_EQ(id, c.m_uiVertex) << c.m_pcKey;
        }
        EXPECT_EQ(GetPredefinedMappingType(c.m_pcKey), c.m_uiType) << c.m_pcKey;
        EXPECT_EQ(FindPixelPredefinedMapping(c.m_pcKey), c.m_uiPixel) << c.m_pcKey;
    }
    char out[260];
    std::uint32_t suffix = 9;
    // A two-digit tail is not taken as a suffix: the key comes back whole and the suffix keeps the
    // 9 it started with.
    ASSERT_TRUE(SplitIndexedKey("Bone_12", out, sizeof(out), suffix));
    EXPECT_STREQ(out, "Bone_12");
    EXPECT_EQ(suffix, 9u);
    // A buffer size of 100 is refused even though the key itself would fit in it. The next call
    // has the full 260 bytes but a key of 300 characters.
    EXPECT_FALSE(SplitIndexedKey("Key", out, 100, suffix));
    EXPECT_FALSE(SplitIndexedKey(std::string(300, 'k').c_str(), out, sizeof(out), suffix));

    // Object mappings have their own ids, apart from the predefined ones: 22 is a single float
    // here and a 4 x 4 matrix in the table above. The last row is an id with no type, which still
    // reports one register and four floats.
    const struct {
        std::uint32_t m_uiId, m_uiType, m_uiRegisters, m_uiFloats;
    } layouts[] = {{12, MapEntry::ATTRIB_MATRIX4, 4, 16},
                   {17, MapEntry::ATTRIB_MATRIX3, 3, 12},
                   {22, MapEntry::ATTRIB_FLOAT, 1, 1},
                   {14, MapEntry::ATTRIB_POINT4, 1, 4},
                   {23, 0, 1, 4}};
    for (const auto& l : layouts) {
        std::uint32_t registers = 0;
        std::uint32_t floats = 0;
        EXPECT_EQ(GetObjectMappingLayout(l.m_uiId, registers, floats), l.m_uiType) << l.m_uiId;
        EXPECT_EQ(registers, l.m_uiRegisters) << l.m_uiId;
        EXPECT_EQ(floats, l.m_uiFloats) << l.m_uiId;
    }
    std::uint32_t id = 0;
    EXPECT_TRUE(LookUpObjectMapping("spotattenuation", id));
    EXPECT_EQ(id, 14u);
    // A mapping is tied to the object types it makes sense for. Id 14, the spot attenuation, is
    // refused for type 5, while the light test below adds it for types 2 and 4.
    EXPECT_TRUE(IsObjectMappingValidForType(12, 7));
    EXPECT_FALSE(IsObjectMappingValidForType(14, 5));
    EXPECT_FALSE(IsObjectMappingValidForType(16, 2));
}

TEST_F(ConstantMapTest, EntriesAreAddedOnceAndKeepTheirSlots) {
    EXPECT_EQ(AddDefined("WorldViewProj_3", 0), 0u);
    // The high half of the extra word is the number of bones. 30 bones of three registers each
    // give the 90 registers checked below.
    EXPECT_EQ(AddDefined("BoneMatrix3", 20, 30u << 16), 0u);
    EXPECT_EQ(AddDefined("WorldViewProj_12", 4), NiD3DShaderConstantMap::RESULT_UNKNOWN_ENTRY);
    // Emissive is a name of the pixel map alone, so a vertex map refuses it just like a key that
    // does not exist.
    EXPECT_EQ(AddDefined("Emissive", 4), NiD3DShaderConstantMap::RESULT_UNKNOWN_ENTRY);
    EXPECT_EQ(AddDefined("worldviewproj_3", 8), NiD3DShaderConstantMap::RESULT_DUPLICATE_KEY);
    // The three refused calls left no entry behind.
    EXPECT_EQ(m_spMap->GetEntryCount(), 2u);
    MapEntry* matrix = m_spMap->GetEntry("WORLDVIEWPROJ_3");
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->GetShaderRegister(), 0u); // the first entry stays
    EXPECT_EQ(matrix->GetRegisterCount(), 3u);
    EXPECT_TRUE(matrix->IsMatrix3());
    EXPECT_EQ(m_spMap->GetEntry("BoneMatrix3")->GetRegisterCount(), 90u);

    EXPECT_EQ(m_spMap->RemoveEntry("Absent"), NiD3DShaderConstantMap::RESULT_INVALID_MAPPING);
    EXPECT_EQ(m_spMap->RemoveEntry("WorldViewProj_3"), 0u);
    // Removing an entry leaves a hole instead of moving later entries down. Operator entries name
    // their operands by index, so shifting the slots would make them point at the wrong operands.
    EXPECT_EQ(m_spMap->GetEntryAtIndex(0), nullptr);
    EXPECT_EQ(AddDefined("View", 4), 0u);
    EXPECT_EQ(m_spMap->GetEntryIndex("View"), 0); // the empty slot is reused
    EXPECT_EQ(m_spMap->GetEntryAtIndex(99), nullptr);

    // TaylorSin carries its fixed block, bit for bit.
    EXPECT_EQ(AddDefined("TaylorSin", 30), 0u);
    const auto* block = static_cast<const float*>(m_spMap->GetEntry("TaylorSin")->GetData());
    // The bits are compared, because a value that is off in the last place would still pass a
    // comparison with a tolerance.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(block[1]), 0xBE257EB5u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(g_afNiD3DTaylorCos[3]), 0x37D00D01u);
}

TEST_F(ConstantMapTest, EveryTransformMappingSendsItsForm) {
    const Matrix w = FromD3D(m_spRenderer->GetD3DWorld());
    const Matrix v = FromD3D(m_spRenderer->GetD3DView());
    const Matrix p = FromD3D(m_spRenderer->GetD3DProj());
    // Same order as the names below. With row vectors the products read from left to right: world,
    // then view, then projection.
    const Matrix bases[6] = {p, v, w, MapMultiply(w, v), MapMultiply(v, p),
                             MapMultiply(MapMultiply(w, v), p)};
    const char* names[] = {"Proj", "View", "World", "WorldView", "ViewProj", "WorldViewProj"};
    for (std::uint32_t id = 1; id <= 24; ++id) {
        // Ids run in two blocks of twelve, plain and then transposed, and within a block each base
        // is followed by its inverse. Id 11 gives k = 10, so base 5 uninverted: WorldViewProj. Id
        // 22 gives k = 9, so base 4 inverted and, being above 12, transposed:
        // InvViewProjTranspose.
        const std::uint32_t k = (id - 1) % 12;
        std::string key = std::string(k % 2 ? "Inv" : "") + names[k / 2] + (id > 12 ? "Transpose" : "");
        SCOPED_TRACE(key);
        // A fresh map for each id, so register 10 is written by a single entry and not also by
        // those of earlier passes.
        m_spMap = new NiD3DSCM_Vertex(m_spRenderer);
        ASSERT_EQ(AddDefined(key.c_str(), 10), 0u);
        // Checks the arithmetic above against the map's own numbering. If an id moved, this fails
        // before any matrix is compared.
        ASSERT_EQ(m_spMap->GetEntry(key.c_str())->GetMappingId(), id);
        ClearRegisters();
        ASSERT_TRUE(Set());
        const Matrix expected = MapForm(bases[k / 2], k % 2 != 0, id > 12);
        ExpectNear(Registers(10, 4), expected.data(), 16, key.c_str());
    }
    // Three registers with the suffix.
    m_spMap = new NiD3DSCM_Vertex(m_spRenderer);
    ASSERT_EQ(AddDefined("WorldViewProjTranspose_3", 40), 0u);
    ClearRegisters();
    ASSERT_TRUE(Set());
    const Matrix wvpt = MapTranspose(bases[5]);
    ExpectNear(Registers(40, 3), wvpt.data(), 12, "three registers");
    // The entry covers registers 40 to 42. A fourth row would have landed in 43, which must still
    // be zero.
    EXPECT_EQ(Registers(43, 1), std::vector<float>(4, 0.0f));
}

TEST_F(ConstantMapTest, SkinAndTextureTransformsNeedTheirSources) {
    // Without a skin instance the skin mappings send nothing and succeed; without a
    // texture transform a texture mapping sends the identity.
    ASSERT_EQ(AddDefined("SkinWorldViewProj", 10), 0u);
    ASSERT_EQ(AddDefined("TexTransformBase", 20), 0u);
    // Its registers are not compared. It is here so that the call also has to succeed for an
    // inverted texture transform without a source.
    ASSERT_EQ(AddDefined("InvTexTransformDecal", 24, 1), 0u);
    ClearRegisters();
    EXPECT_TRUE(Set());
    EXPECT_EQ(Registers(10, 4), std::vector<float>(16, 0.0f));
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ExpectNear(Registers(20, 4), identity, 16, "no texturing property");

    // A base map transform: rows (m00, m10, 0, 0), (m01, m11, 0, 0), 0, (m02, m12, 0, 0).
    NiPointer<NiTexturingProperty> texturing = new NiTexturingProperty;
    auto* base = new NiTexturingProperty::Map;
    // Handed to the map, as the map is to the property, so the test deletes neither. The raw
    // pointer is used again below to read the matrix, while m_spProperties keeps the whole chain
    // alive.
    auto* transform = new NiTextureTransform;
    transform->SetTranslate(NiPoint2(0.25f, 0.5f));
    base->SetTextureTransform(transform);
    texturing->SetBaseMap(base);
    m_spProperties->SetProperty(texturing);
    ASSERT_TRUE(Set());
    const NiMatrix3& m = transform->GetMatrix();
    const float expected[16] = {m.GetEntry(0, 0), m.GetEntry(1, 0), 0, 0, m.GetEntry(0, 1),
                                m.GetEntry(1, 1), 0, 0, 0, 0, 0, 0, m.GetEntry(0, 2),
                                m.GetEntry(1, 2), 0, 0};
    ExpectNear(Registers(20, 4), expected, 16, "base map");

    // A skin root after the bone matrices: S x V x P.
    NiPointer<NiTriShape> skinned = geometry_test::MakeShape(3, 1);
    std::vector<NiSkinData::BoneData> bones(1);
    NiNodePtr bone = new NiNode;
    NiPointer<NiSkinInstance> skin =
        new NiSkinInstance(new NiSkinData(NiTransform(), std::move(bones)), nullptr, {bone.Get()});
    NiSkinInstance::RendererSkinData& state = skin->GetRendererSkinData();
    // Freed by the renderer with the skin instance.
    auto* block = new float[32]();
    for (int i = 0; i < 16; ++i) {
        // Elements 0, 5, 10 and 15 are the diagonal and become 2. Element 13 is row 3, column 1,
        // which for row vectors is a move of 3 in y.
        block[16 + i] = static_cast<float>(i % 5 == 0 ? 2 : (i == 13 ? 3 : 0)); // 2 x I + move
    }
    state.m_pvBoneMatrices = block;
    // The count and the layout tell where the root begins: one bone of four rows puts it at float
    // 16.
    state.m_uiBoneMatrixCount = 1;
    state.m_uiMatrixLayout = 4;
    ASSERT_TRUE(Set(nullptr, skin));
    Matrix s;
    std::memcpy(s.data(), block + 16, sizeof(s));
    // The world transform is left out on purpose: for the skin mappings the skin root takes its
    // place.
    const Matrix svp = MapMultiply(MapMultiply(s, FromD3D(m_spRenderer->GetD3DView())),
                                   FromD3D(m_spRenderer->GetD3DProj()));
    ExpectNear(Registers(10, 4), svp.data(), 16, "skin root");
}

TEST_F(ConstantMapTest, MaterialsTimeAndTheAmbientLight) {
    const char* keys[] = {"MaterialDiffuse", "Ambient", "Specular", "MaterialEmissive",
                          "SpecularPower", "time", "sin_time", "cos_time", "tan_time",
                          "time_sin_cos_tan", "AmbientLight", "LightPosWS", "EyeDir"};
    for (std::uint32_t i = 0; i < std::size(keys); ++i) {
        // Registers follow the key order: 50 to 54 for the materials, 55 to 59 for the times, 60
        // for the ambient light, 61 and 62 for the last two keys.
        ASSERT_EQ(AddDefined(keys[i], 50 + i), 0u) << keys[i];
    }
    ClearRegisters();
    // No material, no time, no lights: the materials send nothing, the time fails.
    EXPECT_FALSE(Set());
    EXPECT_EQ(Registers(50, 5), std::vector<float>(20, 0.0f));
    EXPECT_EQ(Registers(55, 1), std::vector<float>(4, 0.0f));
    // With no light the colour is black, but the fourth component is still 1.
    ExpectNear(Registers(60, 1), std::array<float, 4>{0, 0, 0, 1}.data(), 4, "no ambient light");

    NiPointer<NiMaterialProperty> material = new NiMaterialProperty;
    material->SetDiffuseColor(NiColor(0.1f, 0.2f, 0.3f));
    material->SetAmbientColor(NiColor(0.4f, 0.5f, 0.6f));
    material->SetSpecularColor(NiColor(0.7f, 0.8f, 0.9f));
    material->SetEmittance(NiColor(1.0f, 0.5f, 0.25f));
    material->SetShineness(12.0f);
    material->SetAlpha(0.75f);
    m_spProperties->SetProperty(material);
    // The time the shader time controller keeps on the geometry.
    NiPointer<NiD3DTimeSyncController> time = new NiD3DTimeSyncController;
    // Attaching the controller to the shape is what lets the map find a time; until now the same
    // call failed for lack of one.
    time->SetTarget(m_spShape);
    time->Update(1.5f);
    // Contributions are scaled by the dimmer and summed: red is 0.2 x 0.5 + 0.2 x 1 = 0.3, and
    // green and blue come to 0.6 and 0.9 in the same way.
    for (const float dimmer : {0.5f, 1.0f}) {
        NiPointer<NiAmbientLight> light = new NiAmbientLight;
        light->SetAmbientColor(NiColor(0.2f, 0.4f, 0.6f));
        light->SetDimmer(dimmer);
        m_spEffects->AddEffect(light);
        m_kLights.push_back(light);
    }
    // A switched-off ambient light adds nothing.
    NiPointer<NiAmbientLight> off = new NiAmbientLight;
    off->SetAmbientColor(NiColor(0.5f, 0.5f, 0.5f));
    // If the switch were ignored, this light would raise all three channels above the expected
    // sum.
    off->SetSwitchState(false);
    m_spEffects->AddEffect(off);
    m_kLights.push_back(off);
    // Succeeds although LightPosWS and EyeDir are still in the map: a known key that has no
    // computed value is passed over and is not an error.
    EXPECT_TRUE(Set());
    // One register per row of four: diffuse, ambient, specular and emissive colour, each with the
    // material's alpha as fourth value, then the shineness repeated in all four components.
    const float expected[] = {0.1f,  0.2f,  0.3f,  0.75f, 0.4f, 0.5f, 0.6f,  0.75f,
                              0.7f,  0.8f,  0.9f,  0.75f, 1.0f, 0.5f, 0.25f, 0.75f,
                              12.0f, 12.0f, 12.0f, 12.0f};
    ExpectNear(Registers(50, 5), expected, 20, "materials");
    const float t = 1.5f;
    const float times[] = {t, t, t, t,
                           std::sin(t), std::sin(t), std::sin(t), std::sin(t),
                           std::cos(t), std::cos(t), std::cos(t), std::cos(t),
                           std::tan(t), std::tan(t), std::tan(t), std::tan(t),
                           t, std::sin(t), std::cos(t), std::tan(t)};
    ExpectNear(Registers(55, 5), times, 20, "time");
    const float ambient[] = {0.3f, 0.6f, 0.9f, 1.0f};
    ExpectNear(Registers(60, 1), ambient, 4, "ambient light");
    EXPECT_EQ(Registers(61, 2), std::vector<float>(8, 0.0f)); // computed by nobody

    // The pixel map: Taylor blocks, time and materials (Emissive is a pixel name).
    const char* pixelKeys[] = {"TaylorSin", "cos_time", "Emissive", "MaterialPower"};
    for (std::uint32_t i = 0; i < std::size(pixelKeys); ++i) {
        ASSERT_EQ(AddDefined(pixelKeys[i], i, 0, m_spPixelMap), 0u) << pixelKeys[i];
    }
    // Set picks the pixel program for this map. Properties and time are the same as for the vertex
    // map, so the expected arrays are reused.
    EXPECT_TRUE(Set(m_spPixelMap));
    ExpectNear(Registers(0, 1, true), g_afNiD3DTaylorSin, 4, "pixel Taylor");
    // Offsets count floats, four to a register: times + 8 is the cosine row, expected + 12 the
    // emissive row and expected + 16 the power row.
    ExpectNear(Registers(1, 1, true), times + 8, 4, "pixel time");
    ExpectNear(Registers(2, 1, true), expected + 12, 4, "pixel emissive");
    ExpectNear(Registers(3, 1, true), expected + 16, 4, "pixel power");
}

TEST_F(ConstantMapTest, TheBonePaletteFollowsThePartitionsBoneList) {
    // Three bones of four registers each, so the palette takes registers 20 to 31.
    ASSERT_EQ(AddDefined("BoneMatrix4", 20, 3u << 16), 0u);
    // The bone nodes are null because the palette comes from the block filled in below and not
    // from the nodes.
    NiPointer<NiSkinInstance> skin = new NiSkinInstance(
        new NiSkinData(NiTransform(), std::vector<NiSkinData::BoneData>(3)), nullptr,
        {nullptr, nullptr, nullptr});
    // Three bone matrices and the skin root, 64 floats. Each float holds its own index, so the
    // first value in a register tells where it was read from: bone n starts at 16 x n.
    auto* palette = new float[3 * 16 + 16]; // freed by the renderer with the skin
    for (int i = 0; i < 3 * 16 + 16; ++i) {
        palette[i] = static_cast<float>(i);
    }
    NiSkinInstance::RendererSkinData& state = skin->GetRendererSkinData();
    state.m_pvBoneMatrices = palette;
    state.m_uiBoneMatrixCount = 3;
    state.m_uiMatrixLayout = 4;
    NiSkinPartition::Partition partition;
    partition.m_usBones = 3;
    // Palette slots follow this list and not the skin's order. Slot 0 takes bone 2, whose matrix
    // starts at 32, slot 1 takes bone 0, starting at 0, and slot 2 takes bone 1, starting at 16.
    partition.m_pusBones.reset(new std::uint16_t[3]{2, 0, 1});
    ClearRegisters();
    ASSERT_TRUE(Set(nullptr, skin, &partition));
    EXPECT_EQ(Registers(20, 1)[0], 32.0f);
    EXPECT_EQ(Registers(24, 1)[0], 0.0f);
    EXPECT_EQ(Registers(28, 1)[0], 16.0f);
    // A bone the skin does not have is refused; nothing is read past the palette.
    partition.m_pusBones[1] = 7;
    // Needed because the palette from the first call is still in these registers.
    ClearRegisters();
    EXPECT_FALSE(Set(nullptr, skin, &partition));
    EXPECT_EQ(m_spMap->GetLastResult(), NiD3DShaderConstantMap::RESULT_REFUSED);
    // All twelve registers stay zero, including those of slot 0, whose bone 2 is valid: one bad
    // index holds back the whole palette.
    EXPECT_EQ(Registers(20, 12), std::vector<float>(48, 0.0f));
}

TEST_F(ConstantMapTest, ObjectEntriesReadTheirLightOrSendDefaults) {
    NiPointer<NiPointLight> point = new NiPointLight;
    // Ten units up the z axis from the shape's bound, which is centred on the origin below. The
    // direction from the light to the shape is therefore (0, 0, -1).
    point->SetTranslate(NiPoint3(0.0f, 0.0f, 10.0f));
    point->SetAmbientColor(NiColor(0.5f, 0.25f, 1.0f));
    point->SetDimmer(0.5f);
    point->SetConstantAttenuation(1.0f);
    point->SetLinearAttenuation(0.5f);
    point->SetQuadraticAttenuation(0.25f);
    // Brings the light's world transform up to date with the translation before the map reads it.
    point->Update(0.0f);
    NiPointer<NiSpotLight> spot = new NiSpotLight;
    spot->SetSpotAngle(60.0f);
    spot->SetSpotExponent(2.0f);
    spot->Update(0.0f);
    m_spEffects->AddEffect(point);
    m_spEffects->AddEffect(spot);
    m_spShape->SetWorldBound(NiBound(NiPoint3(0.0f, 0.0f, 0.0f), 1.0f));

    // The dimmed ambient colour is the light's colour times 0.5, so 0.5, 0.25, 1 becomes 0.25,
    // 0.125, 0.5; the undimmed key leaves it alone. For the spot light the second value is the
    // cosine of 60 degrees and the third its exponent. A light without a cone sends -1, -1, 0, 0,
    // the same values as a missing light.
    const struct {
        const char* m_pcKey;
        std::uint32_t m_uiType;
        std::uint32_t m_uiIndex;
        float m_afValue[4];
    } cases[] = {
        {"Ambient@@Light0", 1, 0, {0.25f, 0.125f, 0.5f, 1.0f}},
        {"UndimmedAmbient@@Light0", 2, 0, {0.5f, 0.25f, 1.0f, 1.0f}},
        {"Dimmer@@Light0", 2, 0, {0.5f, 0.0f, 0.0f, 0.0f}},
        {"Attenuation@@Light0", 2, 0, {1.0f, 0.5f, 0.25f, 0.0f}},
        {"WorldDirection@@Light0", 2, 0, {0.0f, 0.0f, -1.0f, 1.0f}},
        {"SpotAttenuation@@Spot", 4, 0, {1.0f, 0.5f, 2.0f, 0.0f}},
        {"SpotAttenuation@@Light0", 2, 0, {-1.0f, -1.0f, 0.0f, 0.0f}},
        // Missing: the second point light, a directional light.
        {"SpotAttenuation@@Light3", 2, 1, {-1.0f, -1.0f, 0.0f, 0.0f}},
        {"WorldPosition@@Sun", 3, 0, {0.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (std::uint32_t i = 0; i < std::size(cases); ++i) {
        // The object type sits from bit 8 up in the flags, below the entry kind, and the extra
        // word says which light of that type is meant.
        ASSERT_EQ(m_spMap->AddEntry(cases[i].m_pcKey, (MapEntry::SCM_OBJECT << 28) | (cases[i].m_uiType << 8),
                                    cases[i].m_uiIndex, 70 + i, 0, nullptr, 0, 0, nullptr, false),
                  0u)
            << cases[i].m_pcKey;
    }
    ClearRegisters();
    EXPECT_FALSE(Set()); // the missing lights fail the call
    for (std::uint32_t i = 0; i < std::size(cases); ++i) {
        // The failed call does not stop at a missing light: its entry sends its default values,
        // and the other entries send theirs.
        ExpectNear(Registers(70 + i, 1), cases[i].m_afValue, 4, cases[i].m_pcKey);
    }
    // Two refusals: a name before the @@ that is no object mapping, and below it a key with no @@
    // part at all, even though Ambient is a valid predefined key.
    EXPECT_EQ(m_spMap->AddEntry("Bogus@@Light0", MapEntry::SCM_OBJECT << 28, 0, 90, 0, nullptr, 0,
                                0, nullptr, false),
              NiD3DShaderConstantMap::RESULT_UNKNOWN_ENTRY);
    EXPECT_EQ(m_spMap->AddEntry("Ambient", MapEntry::SCM_OBJECT << 28, 0, 90, 0, nullptr, 0, 0,
                                nullptr, false),
              NiD3DShaderConstantMap::RESULT_UNKNOWN_ENTRY);
    // A 4 x 4 mapping takes four registers.
    ASSERT_EQ(m_spMap->AddEntry("ModelTransform@@Light0", (MapEntry::SCM_OBJECT << 28) | (2u << 8),
                                0, 100, 0, nullptr, 0, 0, nullptr, false),
              0u);
    EXPECT_EQ(m_spMap->GetEntry("ModelTransform@@Light0")->GetRegisterCount(), 4u);
}

TEST_F(ConstantMapTest, OperatorsCombineTheirOperands) {
    const float vector[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    const float scalar[1] = {2.0f};
    float matrix[16] = {};
    // Twice the identity, with a move of 1 in x in the last row.
    matrix[0] = matrix[5] = matrix[10] = matrix[15] = 2.0f;
    matrix[12] = 1.0f; // a move in x
    const auto constant = [&](const char* key, std::uint32_t type, std::uint32_t size,
                              const float* data) {
        // With no register these constants are not sent by themselves and serve as operands. They
        // must be added in this order to an empty map, since the operators below refer to them by
        // index.
        return m_spMap->AddEntry(key, (MapEntry::SCM_CONSTANT << 28) | type, 0,
                                 MapEntry::NO_REGISTER, 1, nullptr, size, 4, data, true);
    };
    ASSERT_EQ(constant("V", MapEntry::ATTRIB_POINT4, 16, vector), 0u); // index 0
    ASSERT_EQ(constant("S", MapEntry::ATTRIB_FLOAT, 4, scalar), 0u);   // index 1
    ASSERT_EQ(constant("M", MapEntry::ATTRIB_MATRIX4, 64, matrix), 0u); // index 2
    const auto op = [](std::uint32_t first, std::uint32_t second, std::uint32_t operation,
                       std::uint32_t options = 0) {
        // First operand in the low 12 bits, second from bit 12, options from bit 24, operation
        // from bit 28. op(0, 1, 1) is 0x10001000: entry 0 times entry 1.
        return first | (second << 12) | options | (operation << 28);
    };
    // VxM takes V as a row vector: x is 1 x 2 + 4 x 1 = 6, and the rest just double to 4, 6, 8.
    // MxV gives the same, so the order of matrix and vector does not matter. A scalar applies to
    // all components and may come first in a sum, but not in a product, which is why SxV is
    // refused.
    const struct {
        const char* m_pcKey;
        std::uint32_t m_uiExtra;
        std::uint32_t m_uiType;
        bool m_bOk;
        float m_afValue[4];
    } cases[] = {
        {"VxS", op(0, 1, 1), MapEntry::ATTRIB_POINT4, true, {2, 4, 6, 8}},
        {"VxV", op(0, 0, 1), MapEntry::ATTRIB_POINT4, true, {1, 4, 9, 16}},
        {"VxM", op(0, 2, 1), MapEntry::ATTRIB_POINT4, true, {6, 4, 6, 8}},
        {"MxV", op(2, 0, 1), MapEntry::ATTRIB_POINT4, true, {6, 4, 6, 8}},
        {"MxS", op(2, 1, 1), MapEntry::ATTRIB_MATRIX4, true, {4, 0, 0, 0}},
        {"inv(M)", op(2, 1, 2, 1u << 24), MapEntry::ATTRIB_MATRIX4, true, {1, 0, 0, 0}},
        {"V/S", op(0, 1, 2), MapEntry::ATTRIB_POINT4, true, {0.5f, 1, 1.5f, 2}},
        {"S+V", op(1, 0, 3), MapEntry::ATTRIB_POINT4, true, {3, 4, 5, 6}},
        {"V-S", op(0, 1, 4), MapEntry::ATTRIB_POINT4, true, {-1, 0, 1, 2}},
        {"SxV", op(1, 0, 1), MapEntry::ATTRIB_POINT4, false, {}},
        {"bad op", op(0, 1, 7), MapEntry::ATTRIB_POINT4, false, {}},
    };
    // Entries are four registers apart because a matrix result fills four. The last one starts at
    // 160, still within the range that ClearRegisters zeroes.
    for (std::uint32_t i = 0; i < std::size(cases); ++i) {
        ASSERT_EQ(m_spMap->AddEntry(cases[i].m_pcKey, (MapEntry::SCM_OPERATOR << 28) | cases[i].m_uiType,
                                    cases[i].m_uiExtra, 120 + 4 * i, 1, nullptr, 0, 0, nullptr,
                                    false),
                  0u);
    }
    ClearRegisters();
    // Fails because of the two refused operators at the end of the table; the other results are
    // sent all the same.
    EXPECT_FALSE(Set());
    for (std::uint32_t i = 0; i < std::size(cases); ++i) {
        if (cases[i].m_bOk) {
            ExpectNear(Registers(120 + 4 * i, 1), cases[i].m_afValue, 4, cases[i].m_pcKey);
        } else {
            EXPECT_EQ(Registers(120 + 4 * i, 1), std::vector<float>(4, 0.0f)) << cases[i].m_pcKey;
        }
    }
    // An operand index with no entry is reported.
    MapErrors().clear();
    // Starting from an empty map guarantees that indices 5 and 6 have no entry.
    m_spMap = new NiD3DSCM_Vertex(m_spRenderer);
    // Adding succeeds, because operands are looked up when the constants are set and not when the
    // entry is added.
    ASSERT_EQ(m_spMap->AddEntry("Lost", MapEntry::SCM_OPERATOR << 28, op(5, 6, 1), 0, 1, nullptr,
                                0, 0, nullptr, false),
              0u);
    EXPECT_FALSE(Set());
    EXPECT_EQ(MapErrors(), std::vector<std::string>{"Invalid entries in OperatorConstant\n"});
}

TEST_F(ConstantMapTest, AttributeConstantAndGlobalEntries) {
    // Shared default value. Each entry takes as many bytes of it as its own size says: 4 for a
    // float, 12 for a point of three.
    const float fallback[4] = {9.0f, 8.0f, 7.0f, 6.0f};
    ASSERT_EQ(m_spMap->AddEntry("Glow", (MapEntry::SCM_ATTRIBUTE << 28) | MapEntry::ATTRIB_FLOAT,
                                0, 0, 1, nullptr, 4, 4, fallback, true),
              0u);
    ASSERT_EQ(m_spMap->AddEntry("Offset", (MapEntry::SCM_ATTRIBUTE << 28) | MapEntry::ATTRIB_POINT3,
                                0, 1, 1, nullptr, 12, 4, fallback, true),
              0u);
    ASSERT_EQ(m_spMap->AddEntry("Count", (MapEntry::SCM_ATTRIBUTE << 28) | MapEntry::ATTRIB_FLOAT,
                                0, 2, 1, nullptr, 4, 4, fallback, true),
              0u);
    const float fog[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    // Adding a global entry also creates the shared global under that name, with fog as its first
    // value.
    ASSERT_EQ(m_spMap->AddEntry("FogColour", (MapEntry::SCM_GLOBAL << 28) | MapEntry::ATTRIB_COLOR,
                                0, 3, 1, nullptr, 16, 4, fog, true),
              0u);
    // No register and no variable: skipped, not failed.
    ASSERT_EQ(m_spMap->AddEntry("Nowhere", (MapEntry::SCM_CONSTANT << 28) | MapEntry::ATTRIB_POINT4,
                                0, MapEntry::NO_REGISTER, 1, nullptr, 16, 4, fallback, true),
              0u);
    // An attribute entry looks for extra data on the shape under its own key, and what it finds
    // takes precedence over the default.
    m_spShape->AddExtraData("Glow", new NiFloatExtraData(0.25f));
    const float offset[3] = {1.0f, 2.0f, 3.0f};
    m_spShape->AddExtraData("Offset", new NiFloatsExtraData(3, offset));
    m_spShape->AddExtraData("Count", new NiIntegerExtraData(3)); // not a float
    ClearRegisters();
    // Count fails the call because its extra data holds an integer where the entry wants a float.
    // The last result stays 0 all the same, so the return value is what reports this case.
    EXPECT_FALSE(Set());
    EXPECT_EQ(m_spMap->GetLastResult(), 0u);
    // A single float is repeated in all four components, while a point of three is filled up with
    // 1 as its fourth.
    ExpectNear(Registers(0, 1), std::array<float, 4>{0.25f, 0.25f, 0.25f, 0.25f}.data(), 4, "Glow");
    ExpectNear(Registers(1, 1), std::array<float, 4>{1, 2, 3, 1}.data(), 4, "Offset");
    // Extra data of the wrong type sends nothing at all: neither the integer nor the entry's
    // default.
    EXPECT_EQ(Registers(2, 1), std::vector<float>(4, 0.0f));
    ExpectNear(Registers(3, 1), fog, 4, "global");
    // Without the extra data the entry's own value goes.
    m_spShape->RemoveExtraData("Glow");
    m_spShape->RemoveExtraData("Count");
    // Succeeds now, since with the integer gone Count falls back on its default like Glow.
    ASSERT_TRUE(Set());
    ExpectNear(Registers(0, 1), std::array<float, 4>{9, 9, 9, 9}.data(), 4, "default");
    // The global's current value, shared by every map that names it.
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    // The size is in bytes, four floats. The value is kept outside the map, so the entry need not
    // be added again, but the register changes only with the next Set.
    ASSERT_TRUE(SetGlobalShaderConstant("FogColour", 16, red));
    ASSERT_TRUE(Set());
    ExpectNear(Registers(3, 1), red, 4, "global after a change");
    EXPECT_NE(FindGlobalShaderConstant("FogColour"), nullptr);
    // This was the one entry naming the global, and removing it takes the global away as well.
    EXPECT_EQ(m_spMap->RemoveEntry("FogColour"), 0u);
    EXPECT_EQ(FindGlobalShaderConstant("FogColour"), nullptr);
}

} // namespace

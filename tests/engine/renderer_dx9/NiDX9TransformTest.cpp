// Matrices checked against glm: computed texture transforms, texture-effect projections,
// the camera's perspective, orthographic and mirrored projections, and the screen-space
// camera with its half-pixel shift.

#include "tests/engine/renderer_dx9/ShaderTestSupport.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace {

// A left-handed perspective frustum: the right-handed one looking down -z, z flipped.
// (glm's own LH frustum keeps the right-handed sign of the off-centre terms, which is
// wrong for asymmetric frusta.)
glm::mat4 FrustumLH(float l, float r, float b, float t, float n, float f) {
    return glm::frustumRH_ZO(l, r, b, t, n, f) * glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
}

// A row-vector matrix read as glm's column-major storage is its transpose, i.e. the
// column-vector matrix that acts the same.
glm::mat4 AsGlm(const D3DMATRIX& matrix) {
    return glm::make_mat4(&matrix.m[0][0]);
}

void ExpectNear(const D3DMATRIX& actual, const glm::mat4& expected, const char* what) {
    const glm::mat4 got = AsGlm(actual);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_NEAR(got[c][r], expected[c][r], 1e-5f)
                << what << " column " << c << " row " << r;
        }
    }
}

// A camera-to-world matrix: rotation about an odd axis, then a translation.
D3DMATRIX CameraToWorld() {
    glm::mat4 world = glm::translate(glm::mat4(1.0f), glm::vec3(3.0f, -2.0f, 5.0f)) *
                      glm::rotate(glm::mat4(1.0f), 0.7f, glm::normalize(glm::vec3(1, 2, 3)));
    D3DMATRIX matrix{};
    std::memcpy(matrix.m, glm::value_ptr(world), sizeof(matrix.m));
    return matrix;
}

D3DMATRIX SourceMatrix() {
    glm::mat4 source = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, 0.25f, -1.0f)) *
                       glm::scale(glm::mat4(1.0f), glm::vec3(0.5f, 2.0f, 1.0f)) *
                       glm::rotate(glm::mat4(1.0f), -0.4f, glm::vec3(0, 0, 1));
    D3DMATRIX matrix{};
    std::memcpy(matrix.m, glm::value_ptr(source), sizeof(matrix.m));
    return matrix;
}

// The expected result with its fourth column (row-vector layout) cleared.
glm::mat4 WithoutFourthColumn(glm::mat4 m) {
    for (int c = 0; c < 4; ++c) {
        m[c][3] = 0.0f;
    }
    return m;
}

TEST(TextureTransformTest, ComputedKindsMatchGlm) {
    const D3DMATRIX v = CameraToWorld();
    const D3DMATRIX m = SourceMatrix();
    const glm::mat4 gv = AsGlm(v);
    const glm::mat4 gm = AsGlm(m);
    D3DMATRIX result{};

    // World parallel and perspective: the whole product (camera to world, then source).
    for (const std::uint32_t kind :
         {NiD3DTextureStage::TT_WORLD_PARALLEL, NiD3DTextureStage::TT_WORLD_PERSPECTIVE}) {
        ASSERT_TRUE(NiD3DTextureStage::ComputeTextureTransform(kind, m, v, result));
        ExpectNear(result, WithoutFourthColumn(gm * gv), "world projection");
    }
    // Sphere and cube maps: the camera's rotation only, the source's translation kept.
    glm::mat4 rotationOnly = gv;
    rotationOnly[3] = glm::vec4(0, 0, 0, 1);
    glm::mat4 expected = gm * rotationOnly;
    expected[3] = glm::vec4(gm[3].x, gm[3].y, gm[3].z, 0.0f);
    for (const std::uint32_t kind :
         {NiD3DTextureStage::TT_WORLD_SPHERE_MAP, NiD3DTextureStage::TT_SPECULAR_CUBE_MAP,
          NiD3DTextureStage::TT_DIFFUSE_CUBE_MAP}) {
        ASSERT_TRUE(NiD3DTextureStage::ComputeTextureTransform(kind, m, v, result));
        ExpectNear(result, WithoutFourthColumn(expected), "sphere or cube map");
    }
    // Camera sphere map: a fixed matrix.
    ASSERT_TRUE(NiD3DTextureStage::ComputeTextureTransform(NiD3DTextureStage::TT_CAMERA_SPHERE_MAP,
                                                           m, v, result));
    D3DMATRIX fixed{};
    fixed._22 = fixed._31 = fixed._41 = fixed._42 = 0.5f;
    ExpectNear(result, AsGlm(fixed), "camera sphere map");
    EXPECT_FALSE(NiD3DTextureStage::ComputeTextureTransform(7, m, v, result));
    EXPECT_FALSE(NiD3DTextureStage::ComputeTextureTransform(0, m, v, result));
}

class ProjectionTest : public ShaderTest {
protected:
    void BeginGroup() {
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(
            m_spRenderer->GetDefaultRenderTargetGroup(), 0));
    }
    void EndGroup() {
        m_spRenderer->EndUsingRenderTargetGroup();
        m_spRenderer->EndFrame();
        m_spRenderer->DisplayFrame();
    }
    void SetCamera(const NiFrustum& frustum) {
        ASSERT_TRUE(m_spRenderer->SetCameraData(
            NiPoint3(1.0f, 2.0f, 3.0f), NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f),
            NiPoint3(0.0f, 0.0f, 1.0f), frustum, NiViewport{}));
    }
};

TEST_F(ProjectionTest, TextureEffectProjectionsMatchGlm) {
    Create();
    BeginGroup();
    SetCamera(NiFrustum(-0.5f, 0.5f, 0.4f, -0.4f, 1.0f, 100.0f));
    const glm::mat4 gv = AsGlm(m_spRenderer->GetInvView());
    // Any 3 x 3 matrix (projections need not be rotations).
    const NiMatrix3 p(0.9f, -0.2f, 0.1f, 0.3f, 1.1f, -0.4f, 0.05f, 0.6f, 0.8f);
    const NiPoint3 t(0.1f, 0.2f, 0.3f);
    // Rows of the stage matrix: V's rows dotted with P's rows, i.e. V x P^T.
    glm::mat3 gp;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            gp[c][r] = p.GetEntry(r, c);
        }
    }
    const glm::mat3 rotation = glm::mat3(gv);
    const glm::mat3 expectedRotation = gp * rotation; // glm form of V x P^T
    const glm::vec3 eye = glm::vec3(gv[3]);
    const glm::vec3 moved = gp * eye + glm::vec3(t.x, t.y, t.z);

    struct Case {
        std::uint32_t m_uiMode;
        std::uint32_t m_uiCoordinates;
        std::uint32_t m_uiFlags;
        bool m_bMoved;
    };
    const Case cases[] = {
        {NiD3DTextureStage::PROJ_WORLD_PARALLEL, D3DTSS_TCI_CAMERASPACEPOSITION, D3DTTFF_COUNT2,
         true},
        {NiD3DTextureStage::PROJ_WORLD_PERSPECTIVE, D3DTSS_TCI_CAMERASPACEPOSITION,
         D3DTTFF_COUNT3 | D3DTTFF_PROJECTED, true},
        {NiD3DTextureStage::PROJ_SPHERE_MAP, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, D3DTTFF_COUNT2,
         false},
        {NiD3DTextureStage::PROJ_SPECULAR_CUBE_MAP, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR,
         D3DTTFF_COUNT3, false},
        {NiD3DTextureStage::PROJ_DIFFUSE_CUBE_MAP, D3DTSS_TCI_CAMERASPACENORMAL, D3DTTFF_COUNT3,
         false},
    };
    for (const Case& c : cases) {
        NiD3DTextureStagePtr stage = new NiD3DTextureStage;
        ASSERT_TRUE(
            NiD3DTextureStage::ApplyProjection(c.m_uiMode, p, t, stage, true, m_spRenderer));
        glm::mat4 expected(glm::vec4(expectedRotation[0], 0), glm::vec4(expectedRotation[1], 0),
                           glm::vec4(expectedRotation[2], 0),
                           glm::vec4(c.m_bMoved ? moved : glm::vec3(t.x, t.y, t.z), 0));
        ExpectNear(stage->GetTextureTransformation(), expected, "projection");
        std::uint32_t value = 0;
        bool save = false;
        ASSERT_TRUE(
            stage->GetTextureStageGroup()->GetStageState(D3DTSS_TEXCOORDINDEX, value, save));
        EXPECT_EQ(value, c.m_uiCoordinates) << c.m_uiMode;
        EXPECT_TRUE(save);
        ASSERT_TRUE(stage->GetTextureStageGroup()->GetStageState(D3DTSS_TEXTURETRANSFORMFLAGS,
                                                                 value, save));
        EXPECT_EQ(value, c.m_uiFlags) << c.m_uiMode;
        EXPECT_TRUE(stage->GetUseTextureTransform());
    }
    NiD3DTextureStagePtr stage = new NiD3DTextureStage;
    EXPECT_FALSE(NiD3DTextureStage::ApplyProjection(5, p, t, stage, false, m_spRenderer));
    EndGroup();
}

TEST_F(ProjectionTest, CameraProjectionsMatchGlm) {
    Create();
    BeginGroup();
    const float l = -0.6f, r = 0.4f, t = 0.45f, b = -0.3f, n = 2.0f, f = 300.0f;
    SetCamera(NiFrustum(l, r, t, b, n, f));
    // The frustum's sides are given at unit distance.
    ExpectNear(m_spRenderer->GetD3DProj(), FrustumLH(l * n, r * n, b * n, t * n, n, f),
               "perspective");

    NiFrustum ortho(l, r, t, b, n, f);
    ortho.m_bOrtho = true;
    SetCamera(ortho);
    ExpectNear(m_spRenderer->GetD3DProj(), glm::orthoLH_ZO(l, r, b, t, n, f), "orthographic");

    // Mirrored culling flips x.
    ASSERT_TRUE(m_spRenderer->SetMirroredCulling(true));
    SetCamera(NiFrustum(l, r, t, b, n, f));
    ExpectNear(m_spRenderer->GetD3DProj(),
               glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)) *
                   FrustumLH(l * n, r * n, b * n, t * n, n, f),
               "mirrored perspective");
    SetCamera(ortho);
    ExpectNear(m_spRenderer->GetD3DProj(),
               glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)) * glm::orthoLH_ZO(l, r, b, t, n, f),
               "mirrored orthographic");
    m_spRenderer->SetMirroredCulling(false);

    // View: world to camera, the inverse of the camera's world matrix.
    const glm::mat4 view = AsGlm(m_spRenderer->GetD3DView());
    const glm::mat4 inverse = AsGlm(m_spRenderer->GetInvView());
    const glm::mat4 identity = view * inverse;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_NEAR(identity[c][row], c == row ? 1.0f : 0.0f, 1e-5f);
        }
    }
    EndGroup();
}

TEST_F(ProjectionTest, ScreenSpaceCameraCarriesTheHalfPixelShift) {
    Create();
    BeginGroup();
    const NiRenderTargetGroup* group = m_spRenderer->GetDefaultRenderTargetGroup();
    const float w = static_cast<float>(group->GetWidth(0));
    const float h = static_cast<float>(group->GetHeight(0));
    m_spRenderer->DoSetScreenSpaceCameraData(nullptr);
    const glm::mat4 clip = AsGlm(m_spRenderer->GetD3DProj()) * AsGlm(m_spRenderer->GetD3DView());
    // The pixel centre (i + 0.5, j + 0.5) lands on the Direct3D 9 sample point, which is
    // the clip-space position of pixel (i, j) shifted half a pixel left and up.
    const auto toClip = [&](float px, float py) {
        return clip * glm::vec4(px / w, py / h, 0.5f, 1.0f);
    };
    const glm::vec4 corner = toClip(0.0f, 0.0f);
    EXPECT_NEAR(corner.x / corner.w, -1.0f - 1.0f / w, 1e-5f);
    EXPECT_NEAR(corner.y / corner.w, 1.0f + 1.0f / h, 1e-5f);
    const glm::vec4 far = toClip(w, h);
    EXPECT_NEAR(far.x / far.w, 1.0f - 1.0f / w, 1e-5f);
    EXPECT_NEAR(far.y / far.w, -1.0f + 1.0f / h, 1e-5f);
    // z in 0..1 maps into the depth range 1..10000 seen from z = -1.
    EXPECT_NEAR(m_spRenderer->GetNearDepth(), 1.0f, 0.0f);
    EXPECT_NEAR(m_spRenderer->GetDepthRange(), 9999.0f, 0.0f);
    const D3DVIEWPORT9& port = m_spRenderer->GetD3DViewport();
    EXPECT_EQ(port.Width, static_cast<std::uint32_t>(w));
    EXPECT_EQ(port.Height, static_cast<std::uint32_t>(h));

    const NiRect<float> half(0.5f, 1.0f, 1.0f, 0.0f);
    m_spRenderer->DoSetScreenSpaceCameraData(&half);
    EXPECT_EQ(m_spRenderer->GetD3DViewport().X, static_cast<std::uint32_t>(w / 2));
    EXPECT_EQ(m_spRenderer->GetD3DViewport().Width, static_cast<std::uint32_t>(w / 2));
    EndGroup();
}

} // namespace

// The Direct3D fixed-function pipeline on the compatibility profile, beyond the basic draw
// set-up: lights and material colour sources, fog, and the render states that set-up
// leaves out (shading, dithering, point size, depth bias, separate alpha blending,
// two-sided stencil, specular colour). The texture stages are in D3D9GlStages.cpp.
//
// What GL cannot do is approximated, traced once, and listed here: light ranges are not
// applied; fog computed by the application (both fog modes none) is off; the wrap flags
// of coordinates are ignored.

#include "platform/D3D9GlDeviceImpl.h"
#include "platform/D3D9GlValues.h"
#include "platform/D3D9States.h"
#include "platform/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#ifndef GL_FOG_DISTANCE_MODE_NV
#define GL_FOG_DISTANCE_MODE_NV 0x855A
#define GL_EYE_RADIAL_NV 0x855B
#define GL_EYE_PLANE_ABSOLUTE_NV 0x855C
#endif

namespace platform::gl_d3d9 {
namespace {

// One combiner input: a GL source and operand.
// What GL cannot do is traced once per process.
void TraceFixedFunctionApproximation(const char* what) {
    static std::atomic<bool> traced{false};
    if (!traced.exchange(true)) {
        Log(LogLevel::Debug, "OpenGL device: %s is approximated", what);
    }
}

} // namespace

void GlDevice::ResetFixedFunctionStates() {
    auto& rs = m_auiRenderStates;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_LASTPIXEL] = 1;
    rs[D3DRS_FOGEND] = D3DFloatBits(1.0f);
    rs[D3DRS_FOGDENSITY] = D3DFloatBits(1.0f);
    rs[D3DRS_CLIPPING] = 1;
    rs[D3DRS_COLORVERTEX] = 1;
    rs[D3DRS_LOCALVIEWER] = 1;
    rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    rs[D3DRS_POINTSIZE] = D3DFloatBits(1.0f);
    rs[D3DRS_POINTSIZE_MIN] = D3DFloatBits(1.0f);
    rs[D3DRS_POINTSCALE_A] = D3DFloatBits(1.0f);
    rs[D3DRS_MULTISAMPLEANTIALIAS] = 1;
    rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFFu;
    rs[D3DRS_POINTSIZE_MAX] = D3DFloatBits(64.0f);
    rs[D3DRS_POSITIONDEGREE] = D3DDEGREE_CUBIC;
    rs[D3DRS_NORMALDEGREE] = D3DDEGREE_LINEAR;
    rs[D3DRS_MINTESSELLATIONLEVEL] = D3DFloatBits(1.0f);
    rs[D3DRS_MAXTESSELLATIONLEVEL] = D3DFloatBits(1.0f);
    rs[D3DRS_ADAPTIVETESS_Z] = D3DFloatBits(1.0f);
    rs[D3DRS_CCW_STENCILFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_CCW_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_CCW_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[D3DRS_CCW_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_COLORWRITEENABLE1] = rs[D3DRS_COLORWRITEENABLE2] = rs[D3DRS_COLORWRITEENABLE3] = 0xF;
    rs[D3DRS_BLENDFACTOR] = 0xFFFFFFFFu;
    rs[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
    rs[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;
    for (auto& s : m_aauiStageStates) {
        s[D3DTSS_COLORARG0] = s[D3DTSS_ALPHAARG0] = s[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    }
    for (auto& s : m_aauiSamplerStates) {
        s[D3DSAMP_MAXANISOTROPY] = 1;
        s[D3DSAMP_DMAPOFFSET] = 256;
    }
    m_kMaterial = D3DMATERIAL9{};
    m_kLights.clear();
    m_kEnabledLights.clear();
}

// --- lights and fog -----------------------------------------------------------------------------

void GlDevice::ApplyLights(bool lit) {
    const gl::GlApi& gl = Api();
    const auto& rs = m_auiRenderStates;
    const bool specular = rs[D3DRS_SPECULARENABLE] != 0;
    // The colour control means nothing unlit; kept at one value so that it splits no
    // pipelines there.
    State().LightModeli(GL_LIGHT_MODEL_COLOR_CONTROL,
                   lit && specular ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
    if (!lit) {
        State().Disable(GL_LIGHTING);
        State().Disable(GL_COLOR_MATERIAL);
        State().Disable(GL_NORMALIZE);
        return;
    }
    State().Enable(GL_LIGHTING);
    GLfloat ambient[4];
    ColourOf(rs[D3DRS_AMBIENT], ambient);
    State().LightModelAmbient(ambient);
    // The viewer's place only moves highlights: without them it keeps one value.
    State().LightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, rs[D3DRS_LOCALVIEWER] || !specular ? 1 : 0);
    State().LightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    if (rs[D3DRS_NORMALIZENORMALS]) {
        State().Enable(GL_NORMALIZE);
    } else {
        State().Disable(GL_NORMALIZE);
    }

    // Lights are given in world space: place them under the view matrix alone. Nothing
    // else sets GL's lights, so lights and a view as GL took them last time are left: the
    // model-view matrix changed and restored around them has the driver redo its
    // transforms for the next draw.
    D3DMATRIX view{};
    GetTransform(D3DTS_VIEW, &view);
    std::vector<std::pair<std::uint32_t, D3DLIGHT9>>& wanted = m_kLightsToPlace;
    wanted.clear();
    for (std::uint32_t index : m_kEnabledLights) {
        if (wanted.size() >= kMaxLights) {
            break;
        }
        wanted.emplace_back(index, m_kLights[index]);
    }
    const auto sameLight = [](const std::pair<std::uint32_t, D3DLIGHT9>& a,
                              const std::pair<std::uint32_t, D3DLIGHT9>& b) {
        return std::memcmp(&a.second, &b.second, sizeof(D3DLIGHT9)) == 0;
    };
    if (m_bLightsPlaced && std::memcmp(&view, &m_kPlacedLightView, sizeof(view)) == 0 &&
        std::equal(wanted.begin(), wanted.end(), m_kPlacedLights.begin(), m_kPlacedLights.end(),
                   sameLight)) {
        return;
    }
    m_kPlacedLights = wanted;
    m_kPlacedLightView = view;
    m_bLightsPlaced = true;
    State().MatrixMode(GL_MODELVIEW);
    gl.PushMatrix();
    gl.LoadMatrixf(&view._11);
    std::uint32_t unit = 0;
    for (const auto& placed : wanted) {
        const D3DLIGHT9& light = placed.second;
        const GLenum name = GL_LIGHT0 + unit++;
        State().Enable(name);
        GLfloat colour[4];
        ColourOf(light.Ambient, colour);
        gl.Lightfv(name, GL_AMBIENT, colour);
        ColourOf(light.Diffuse, colour);
        gl.Lightfv(name, GL_DIFFUSE, colour);
        ColourOf(light.Specular, colour);
        gl.Lightfv(name, GL_SPECULAR, colour);
        if (light.Type == D3DLIGHT_DIRECTIONAL) {
            // GL wants the direction towards the light.
            const GLfloat position[4] = {-light.Direction.x, -light.Direction.y, -light.Direction.z,
                                         0.0f};
            gl.Lightfv(name, GL_POSITION, position);
            gl.Lightf(name, GL_SPOT_CUTOFF, 180.0f);
            gl.Lightf(name, GL_CONSTANT_ATTENUATION, 1.0f);
            gl.Lightf(name, GL_LINEAR_ATTENUATION, 0.0f);
            gl.Lightf(name, GL_QUADRATIC_ATTENUATION, 0.0f);
            continue;
        }
        const GLfloat position[4] = {light.Position.x, light.Position.y, light.Position.z, 1.0f};
        gl.Lightfv(name, GL_POSITION, position);
        const bool noAttenuation =
            light.Attenuation0 == 0.0f && light.Attenuation1 == 0.0f && light.Attenuation2 == 0.0f;
        gl.Lightf(name, GL_CONSTANT_ATTENUATION, noAttenuation ? 1.0f : light.Attenuation0);
        gl.Lightf(name, GL_LINEAR_ATTENUATION, light.Attenuation1);
        gl.Lightf(name, GL_QUADRATIC_ATTENUATION, light.Attenuation2);
        if (light.Type == D3DLIGHT_SPOT) {
            const GLfloat direction[3] = {light.Direction.x, light.Direction.y, light.Direction.z};
            gl.Lightfv(name, GL_SPOT_DIRECTION, direction);
            // Phi is the whole outer cone in radians; GL's cut-off is the half angle.
            const float cutoff = std::clamp(light.Phi * 0.5f * 57.2957795f, 0.0f, 90.0f);
            gl.Lightf(name, GL_SPOT_CUTOFF, cutoff);
            gl.Lightf(name, GL_SPOT_EXPONENT, std::clamp(light.Falloff, 0.0f, 128.0f));
        } else {
            gl.Lightf(name, GL_SPOT_CUTOFF, 180.0f);
            gl.Lightf(name, GL_SPOT_EXPONENT, 0.0f);
        }
    }
    for (; unit < kMaxLights; ++unit) {
        State().Disable(GL_LIGHT0 + unit);
    }
    gl.PopMatrix();
}

void GlDevice::ApplyFog(bool pretransformed) {
    const auto& rs = m_auiRenderStates;
    const std::uint32_t table = rs[D3DRS_FOGTABLEMODE];
    const std::uint32_t vertex = rs[D3DRS_FOGVERTEXMODE];
    const std::uint32_t mode = table != D3DFOG_NONE ? table : vertex;
    if (!rs[D3DRS_FOGENABLE] || pretransformed || mode == D3DFOG_NONE || mode > D3DFOG_LINEAR) {
        State().Disable(GL_FOG);
        return;
    }
    State().Enable(GL_FOG);
    State().Fogi(GL_FOG_MODE, mode == D3DFOG_LINEAR ? GL_LINEAR : mode == D3DFOG_EXP ? GL_EXP : GL_EXP2);
    State().Fogf(GL_FOG_START, D3DBitsFloat(rs[D3DRS_FOGSTART]));
    State().Fogf(GL_FOG_END, D3DBitsFloat(rs[D3DRS_FOGEND]));
    State().Fogf(GL_FOG_DENSITY, D3DBitsFloat(rs[D3DRS_FOGDENSITY]));
    GLfloat colour[4];
    ColourOf(rs[D3DRS_FOGCOLOR], colour);
    State().FogColour(colour);
    State().Fogi(GL_FOG_COORD_SRC, GL_FRAGMENT_DEPTH);
    // Range fog measures the distance to the eye; otherwise the depth along the view.
    const bool range = table == D3DFOG_NONE && rs[D3DRS_RANGEFOGENABLE] != 0;
    State().Fogi(GL_FOG_DISTANCE_MODE_NV, range ? GL_EYE_RADIAL_NV : GL_EYE_PLANE_ABSOLUTE_NV);
}

GLenum GlDevice::TrackedMaterial(bool colours) const {
    const auto& rs = m_auiRenderStates;
    if (!rs[D3DRS_COLORVERTEX] || !colours) {
        return 0;
    }
    // GL follows one material colour only; the diffuse and ambient pair counts as one.
    const bool diffuse = rs[D3DRS_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
    const bool ambient = rs[D3DRS_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1;
    if (diffuse && ambient) {
        return GL_AMBIENT_AND_DIFFUSE;
    }
    if (diffuse) {
        return GL_DIFFUSE;
    }
    if (ambient) {
        return GL_AMBIENT;
    }
    if (rs[D3DRS_EMISSIVEMATERIALSOURCE] == D3DMCS_COLOR1) {
        return GL_EMISSION;
    }
    if (rs[D3DRS_SPECULARENABLE] && rs[D3DRS_SPECULARMATERIALSOURCE] == D3DMCS_COLOR1) {
        return GL_SPECULAR;
    }
    return 0;
}

std::uint32_t GlDevice::ReadArrays(std::uint32_t fragmentReads, bool pretransformed) const {
    const auto& rs = m_auiRenderStates;
    std::uint32_t reads = fragmentReads & ~(ARRAY_NORMAL | ARRAY_COLOUR | ARRAY_SPECULAR);
    if (rs[D3DRS_LIGHTING] && !pretransformed) {
        // Lit colours come from the lights; the vertex colour only where it stands in for
        // a material colour, the specular one never.
        reads |= ARRAY_NORMAL | (TrackedMaterial(true) != 0 ? ARRAY_COLOUR : 0);
    } else {
        reads |= fragmentReads & (ARRAY_COLOUR | ARRAY_SPECULAR);
        // The specular colour is added after the stages when it is on.
        if (rs[D3DRS_SPECULARENABLE]) {
            reads |= ARRAY_SPECULAR;
        }
    }
    for (std::uint32_t stage = 0; stage < kMaxStages; ++stage) {
        const auto& s = m_aauiStageStates[stage];
        if (s[D3DTSS_COLOROP] == D3DTOP_DISABLE) {
            break;
        }
        switch (s[D3DTSS_TEXCOORDINDEX] & 0xFFFF0000u) {
        case D3DTSS_TCI_CAMERASPACENORMAL:
        case D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR:
        case D3DTSS_TCI_SPHEREMAP:
            reads |= ARRAY_NORMAL;
            break;
        default:
            break;
        }
    }
    return reads;
}

void GlDevice::ApplyFixedFunction(const std::vector<VertexArray>& arrays, bool pretransformed) {
    const gl::GlApi& gl = Api();
    const auto& rs = m_auiRenderStates;
    bool normals = false;
    bool colours = false;
    bool speculars = false;
    for (const VertexArray& a : arrays) {
        normals = normals || a.m_eKind == VertexArray::NORMAL;
        colours = colours || a.m_eKind == VertexArray::COLOR0;
        speculars = speculars || a.m_eKind == VertexArray::COLOR1;
    }

    State().ShadeModel(rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
    // A flat triangle takes the colour of its first vertex, as in Direct3D.
    State().ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    if (rs[D3DRS_DITHERENABLE]) {
        State().Enable(GL_DITHER);
    } else {
        State().Disable(GL_DITHER);
    }
    State().PointSize(std::clamp(D3DBitsFloat(rs[D3DRS_POINTSIZE]), 1.0f, 64.0f));

    const float bias = D3DBitsFloat(rs[D3DRS_DEPTHBIAS]);
    const float slope = D3DBitsFloat(rs[D3DRS_SLOPESCALEDEPTHBIAS]);
    if (bias != 0.0f || slope != 0.0f) {
        State().Enable(GL_POLYGON_OFFSET_FILL);
        State().Enable(GL_POLYGON_OFFSET_LINE);
        State().Enable(GL_POLYGON_OFFSET_POINT);
        // Direct3D's bias is in depth units, GL's in steps of a 24-bit buffer.
        State().PolygonOffset(slope, bias * 16777215.0f);
    } else {
        State().Disable(GL_POLYGON_OFFSET_FILL);
        State().Disable(GL_POLYGON_OFFSET_LINE);
        State().Disable(GL_POLYGON_OFFSET_POINT);
    }

    if (rs[D3DRS_ALPHABLENDENABLE]) {
        GLfloat factor[4];
        ColourOf(rs[D3DRS_BLENDFACTOR], factor);
        State().BlendColor(factor[0], factor[1], factor[2], factor[3]);
        const bool separate = rs[D3DRS_SEPARATEALPHABLENDENABLE] != 0;
        State().BlendFuncSeparate(
            BlendFactorOf(rs[D3DRS_SRCBLEND]), BlendFactorOf(rs[D3DRS_DESTBLEND]),
            BlendFactorOf(separate ? rs[D3DRS_SRCBLENDALPHA] : rs[D3DRS_SRCBLEND]),
            BlendFactorOf(separate ? rs[D3DRS_DESTBLENDALPHA] : rs[D3DRS_DESTBLEND]));
        State().BlendEquationSeparate(BlendOpOf(rs[D3DRS_BLENDOP]),
                                 BlendOpOf(separate ? rs[D3DRS_BLENDOPALPHA] : rs[D3DRS_BLENDOP]));
    }
    if (rs[D3DRS_STENCILENABLE] && rs[D3DRS_TWOSIDEDSTENCILMODE]) {
        // Counter-clockwise triangles are GL's back faces here.
        State().StencilFunc(GL_BACK, CompareOf(rs[D3DRS_CCW_STENCILFUNC]),
                               static_cast<GLint>(rs[D3DRS_STENCILREF]), rs[D3DRS_STENCILMASK]);
        State().StencilOp(GL_BACK, StencilOpOf(rs[D3DRS_CCW_STENCILFAIL]),
                             StencilOpOf(rs[D3DRS_CCW_STENCILZFAIL]),
                             StencilOpOf(rs[D3DRS_CCW_STENCILPASS]));
    }

    const bool lit = rs[D3DRS_LIGHTING] != 0 && !pretransformed;
    ApplyLights(lit);
    const bool specular = rs[D3DRS_SPECULARENABLE] != 0;
    if (lit) {
        if (!normals) {
            State().Normal3f(0.0f, 0.0f, 0.0f);
        }
        // The colour the vertex colour stands in for is chosen first: a material colour
        // it tracks ignores what is set for it, and the others take their values. It is
        // switched only when it changes (off and on again has the driver redo its lighting).
        const GLenum track = TrackedMaterial(colours);
        if (track != 0) {
            State().ColorMaterial(GL_FRONT_AND_BACK, track);
            State().Enable(GL_COLOR_MATERIAL);
        } else {
            State().Disable(GL_COLOR_MATERIAL);
        }
        // Each colour is sent only when GL holds another (each one sent costs the driver
        // as much as a few dozen state calls); one the vertex colour stands in for changes
        // in GL as vertices are drawn, and is known no more.
        const auto sendColour = [&](int index, GLenum name, const D3DCOLORVALUE& colour) {
            SentMaterialColour& sent = m_akSentMaterial[index];
            const bool tracked = track == name || (track == GL_AMBIENT_AND_DIFFUSE &&
                                                   (name == GL_AMBIENT || name == GL_DIFFUSE));
            GLfloat value[4];
            ColourOf(colour, value);
            if (tracked || !sent.m_bKnown || std::memcmp(sent.m_afValue, value, sizeof(value)) != 0) {
                gl.Materialfv(GL_FRONT_AND_BACK, name, value);
                std::memcpy(sent.m_afValue, value, sizeof(value));
            }
            sent.m_bKnown = !tracked;
        };
        sendColour(0, GL_AMBIENT, m_kMaterial.Ambient);
        sendColour(1, GL_DIFFUSE, m_kMaterial.Diffuse);
        sendColour(2, GL_SPECULAR,
                   specular ? m_kMaterial.Specular : D3DCOLORVALUE{0.0f, 0.0f, 0.0f, 0.0f});
        sendColour(3, GL_EMISSION, m_kMaterial.Emissive);
        // Without highlights the power is 0 too, which the driver draws with the same
        // pipeline whatever the material's power.
        State().Shininess(
                     specular ? std::clamp(m_kMaterial.Power, 0.0f, 128.0f) : 0.0f);
        State().Disable(GL_COLOR_SUM);
    } else if (specular && speculars) {
        State().Enable(GL_COLOR_SUM);
    } else {
        State().Disable(GL_COLOR_SUM);
    }
    if (!speculars) {
        State().SecondaryColor3f(0.0f, 0.0f, 0.0f);
    }

    ApplyFog(pretransformed);
    for (std::uint32_t n = 0; n < 16; ++n) {
        if (rs[D3DRS_WRAP(n)] != 0) {
            TraceFixedFunctionApproximation("coordinate wrapping (D3DRS_WRAPn)");
            break;
        }
    }

    // Coordinate generation and texture matrices of the enabled stages.
    for (std::uint32_t stage = 0; stage < kMaxStages; ++stage) {
        if (m_aauiStageStates[stage][D3DTSS_COLOROP] == D3DTOP_DISABLE) {
            break;
        }
        const std::uint32_t set = m_aauiStageStates[stage][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
        std::uint32_t size = 2;
        for (const VertexArray& a : arrays) {
            if (a.m_eKind == VertexArray::TEXCOORD && a.m_uiIndex == set) {
                size = static_cast<std::uint32_t>(std::max(a.m_iSize, 1));
            }
        }
        State().ActiveTexture(GL_TEXTURE0 + stage);
        ApplyTexGen(stage, size);
    }
    State().ActiveTexture(GL_TEXTURE0);
}

} // namespace platform::gl_d3d9

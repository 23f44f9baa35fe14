/*
 * Takes Direct3D 9 state calls and draw calls and carries them out in OpenGL. The setters check
 * their arguments and store Direct3D values in device members; the translation to GL waits until a
 * draw, when PrepareDraw collects the vertex layout and runs the Apply and Bind methods before the
 * draw is issued. While Noting() holds, a call is also folded as a command and handed to Keep as a
 * closure that repeats it. With m_bHolding set as well, a draw stops there, so the state it would
 * leave behind has to be set by hand. Shadow members remember what GL was last given, so arrays,
 * samplers and texture targets are sent again only after a change.
 */
#include "platform/D3D9GlDeviceImpl.h"
#include "platform/D3D9GlValues.h"
#include "platform/D3D9States.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform::gl_d3d9 {
namespace {

// GL_NONE has the same value as GL_POINTS, zero, so the result cannot tell an unknown type from a
// point list. The draw calls depend on VertexCount giving 0 for unknown types, which turns them
// away before this is reached.
GLenum PrimitiveMode(D3DPRIMITIVETYPE type) {
    switch (type) {
    case D3DPT_POINTLIST:
        return GL_POINTS;
    case D3DPT_LINELIST:
        return GL_LINES;
    case D3DPT_LINESTRIP:
        return GL_LINE_STRIP;
    case D3DPT_TRIANGLELIST:
        return GL_TRIANGLES;
    case D3DPT_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN:
        return GL_TRIANGLE_FAN;
    }
    return GL_NONE;
}

// Vertices (or indices) a draw of that many primitives reads; 0 for an unknown type.
std::uint64_t VertexCount(D3DPRIMITIVETYPE type, std::uint32_t primitives) {
    // Widened first because the products can pass 32 bits: 1,500,000,000 triangles need
    // 4,500,000,000 vertices. With zero primitives the lists give 0, while strips and fans give 1
    // or 2, too few for GL to draw anything from.
    const std::uint64_t n = primitives;
    switch (type) {
    case D3DPT_POINTLIST:
        return n;
    case D3DPT_LINELIST:
        return n * 2;
    case D3DPT_LINESTRIP:
        return n + 1;
    case D3DPT_TRIANGLELIST:
        return n * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return n + 2;
    }
    return 0;
}

// Values not listed, D3DTADDRESS_WRAP and a state still at zero included, end up as repeat.
GLint AddressMode(std::uint32_t value) {
    switch (value) {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    default:
        return GL_REPEAT;
    }
}

// Direct3D keeps the filter within a level and the filter between levels apart, while GL has one
// value for the pair. Anything from D3DTEXF_LINEAR upward counts as linear, so an anisotropic min
// filter with a point mip filter becomes GL_LINEAR_MIPMAP_NEAREST. With D3DTEXF_NONE as the mip
// filter only the base level is sampled.
GLint MinFilter(std::uint32_t min, std::uint32_t mip) {
    const bool linear = min >= D3DTEXF_LINEAR;
    if (mip == D3DTEXF_NONE) {
        return linear ? GL_LINEAR : GL_NEAREST;
    }
    if (mip == D3DTEXF_POINT) {
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    }
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

// With Direct3D's row vectors the product applies a first and b second, so the order of the
// arguments matters. The sum is built in a separate matrix, which lets the result be assigned over
// either input.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[i][k] * b.m[k][j];
            }
            r.m[i][j] = sum;
        }
    }
    return r;
}

D3DMATRIX Identity() {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

} // namespace

// --- fixed-function state -----------------------------------------------------------------------

HRESULT GlDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    Gate();
    if (!matrix) {
        return D3DERR_INVALIDCALL;
    }
    // The matrix is copied because the pointer is the caller's and may be gone when the kept
    // closure runs. The closure calls this same method with its own copy. Noting does not replace
    // the set: execution goes on to store the value below, so later reads and draws see it.
    if (Noting()) {
        const D3DMATRIX m = *matrix;
        FoldCommand(CMD_TRANSFORM, state, m);
        Keep([this, state, m] { SetTransform(state, &m); });
    }
    // try_emplace inserts only when the state has no entry yet, so a first set counts as a change
    // even if it is the identity that GetTransform would have reported anyway. After that the
    // matrices are compared byte for byte, and an equal one does not reach NotePlacingSet.
    const auto [placed, added] = m_kTransforms.try_emplace(state, *matrix);
    if (added || std::memcmp(&placed->second, matrix, sizeof(D3DMATRIX)) != 0) {
        placed->second = *matrix;
        NotePlacingSet();
    }
    return D3D_OK;
}

HRESULT GlDevice::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
    Gate();
    if (!matrix) {
        return D3DERR_INVALIDCALL;
    }
    // A transform that was never set reads as identity. ApplyTransforms relies on this for world,
    // view and projection, so no entries have to be made up front.
    const auto found = m_kTransforms.find(state);
    *matrix = found == m_kTransforms.end() ? Identity() : found->second;
    return D3D_OK;
}

HRESULT GlDevice::SetViewport(const D3DVIEWPORT9* viewport) {
    Gate();
    // An empty viewport is refused here because ApplyTransforms later divides by both width and
    // height.
    if (!viewport || viewport->Width == 0 || viewport->Height == 0) {
        return D3DERR_INVALIDCALL;
    }
    if (Noting()) {
        const D3DVIEWPORT9 v = *viewport;
        FoldCommand(CMD_VIEWPORT, v);
        Keep([this, v] { SetViewport(&v); });
    }
    if (std::memcmp(&m_kViewport, viewport, sizeof(D3DVIEWPORT9)) != 0) {
        m_kViewport = *viewport;
        NoteRenderStateSet();
    }
    return D3D_OK;
}

HRESULT GlDevice::GetViewport(D3DVIEWPORT9* viewport) {
    Gate();
    if (!viewport) {
        return D3DERR_INVALIDCALL;
    }
    *viewport = m_kViewport;
    return D3D_OK;
}

HRESULT GlDevice::SetMaterial(const D3DMATERIAL9* material) {
    Gate();
    if (!material) {
        return D3DERR_INVALIDCALL;
    }
    if (Noting()) {
        const D3DMATERIAL9 m = *material;
        FoldCommand(CMD_MATERIAL, m);
        Keep([this, m] { SetMaterial(&m); });
    }
    // Stored without comparing, unlike a transform, so setting the same material twice calls
    // NotePlacingSet twice.
    m_kMaterial = *material;
    NotePlacingSet();
    return D3D_OK;
}

HRESULT GlDevice::SetLight(std::uint32_t index, const D3DLIGHT9* light) {
    Gate();
    // Only the light's type is checked. The index needs no bound since the lights are looked up by
    // key, and storing a light does not switch it on; that is LightEnable's part.
    if (!light || light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL) {
        return D3DERR_INVALIDCALL;
    }
    if (Noting()) {
        const D3DLIGHT9 l = *light;
        FoldCommand(CMD_LIGHT, index, l);
        Keep([this, index, l] { SetLight(index, &l); });
    }
    m_kLights[index] = *light;
    NotePlacingSet();
    return D3D_OK;
}

HRESULT GlDevice::LightEnable(std::uint32_t index, std::int32_t enable) {
    Gate();
    if (Noting()) {
        FoldCommand(CMD_LIGHT_ENABLE, index, enable);
        Keep([this, index, enable] { LightEnable(index, enable); });
    }
    // Called before the branch so that switching off, which returns early, is noted too.
    NotePlacingSet();
    if (!enable) {
        // Only the index leaves the enabled set. The light's values stay in m_kLights, so enabling
        // it again brings back the same light.
        m_kEnabledLights.erase(index);
        return D3D_OK;
    }
    // A light enabled before it was set is Direct3D's default: white, shining along +z.
    if (m_kLights.find(index) == m_kLights.end()) {
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 0.0f};
        light.Direction = D3DVECTOR{0.0f, 0.0f, 1.0f};
        m_kLights[index] = light;
    }
    m_kEnabledLights.insert(index);
    return D3D_OK;
}

HRESULT GlDevice::SetClipPlane(std::uint32_t index, const float* plane) {
    Gate();
    return (plane && index < 6) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT GlDevice::SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value) {
    Gate();
    // The state number is used directly as the array index, so the array's size is the one limit.
    // Numbers inside it are stored whether or not ApplyRenderStates reads them.
    if (state >= m_auiRenderStates.size()) {
        return D3DERR_INVALIDCALL;
    }
    if (Noting()) {
        FoldCommand(CMD_RENDER_STATE, state, value);
        Keep([this, state, value] { SetRenderState(state, value); });
    }
    if (m_auiRenderStates[state] != value) {
        m_auiRenderStates[state] = value;
        NoteRenderStateSet();
    }
    return D3D_OK;
}

HRESULT GlDevice::GetRenderState(D3DRENDERSTATETYPE state, std::uint32_t* value) {
    Gate();
    if (!value || state >= m_auiRenderStates.size()) {
        return D3DERR_INVALIDCALL;
    }
    *value = m_auiRenderStates[state];
    return D3D_OK;
}

HRESULT GlDevice::SetTexture(std::uint32_t stage, IDirect3DBaseTexture9* texture) {
    Gate();
    if (stage >= kMaxSamplers) {
        return D3DERR_INVALIDCALL;
    }
    if (Noting()) {
        FoldCommand(CMD_TEXTURE, stage, texture);
        // The texture goes into the closure through Kept instead of as a bare pointer, because the
        // closure may outlive this call and the caller's hold on the texture.
        Keep([this, stage, kept = Kept<IDirect3DBaseTexture9>(texture)] {
            SetTexture(stage, kept.Get());
        });
    }
    // A null texture is a valid value and clears the stage; BindSamplerUnit then binds
    // m_uiWhiteTexture in its place.
    if (m_apkTextures[stage] != texture) {
        Hold(m_apkTextures[stage], texture);
        NoteBindingSet();
    }
    return D3D_OK;
}

HRESULT GlDevice::SetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                       std::uint32_t value) {
    Gate();
    // The stage has to be tested first: the second test indexes m_aauiStageStates by it, and
    // short-circuiting keeps that from running with a stage out of range.
    if (stage >= kMaxStages || type >= m_aauiStageStates[stage].size()) {
        return D3DERR_INVALIDCALL;
    }
    if (Noting()) {
        FoldCommand(CMD_STAGE_STATE, stage, type, value);
        Keep([this, stage, type, value] { SetTextureStageState(stage, type, value); });
    }
    if (m_aauiStageStates[stage][type] != value) {
        m_aauiStageStates[stage][type] = value;
        NoteRenderStateSet();
    }
    return D3D_OK;
}

HRESULT GlDevice::SetSamplerState(std::uint32_t sampler, D3DSAMPLERSTATETYPE type,
                                  std::uint32_t value) {
    Gate();
    // As with stage states, the sampler number is proved in range before it is used to find the
    // size of the inner array. The value reaches the GL sampler object at the next BindSamplerUnit
    // for that unit.
    if (sampler >= kMaxSamplers || type >= m_aauiSamplerStates[sampler].size()) {
        return D3DERR_INVALIDCALL;
    }
    if (Noting()) {
        FoldCommand(CMD_SAMPLER_STATE, sampler, type, value);
        Keep([this, sampler, type, value] { SetSamplerState(sampler, type, value); });
    }
    if (m_aauiSamplerStates[sampler][type] != value) {
        m_aauiSamplerStates[sampler][type] = value;
        NoteRenderStateSet();
    }
    return D3D_OK;
}

HRESULT GlDevice::GetTexture(std::uint32_t stage, IDirect3DBaseTexture9** texture) {
    Gate();
    return stage < kMaxSamplers ? HandOut(m_apkTextures[stage], texture) : D3DERR_INVALIDCALL;
}

HRESULT GlDevice::GetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                       std::uint32_t* value) {
    Gate();
    if (!value || stage >= kMaxStages || type >= m_aauiStageStates[stage].size()) {
        return D3DERR_INVALIDCALL;
    }
    *value = m_aauiStageStates[stage][type];
    return D3D_OK;
}

HRESULT GlDevice::GetSamplerState(std::uint32_t sampler, D3DSAMPLERSTATETYPE type,
                                  std::uint32_t* value) {
    Gate();
    if (!value || sampler >= kMaxSamplers || type >= m_aauiSamplerStates[sampler].size()) {
        return D3DERR_INVALIDCALL;
    }
    *value = m_aauiSamplerStates[sampler][type];
    return D3D_OK;
}

void GlDevice::ApplyViewport(bool pretransformed) {
    // Y is passed without turning it over, although GL counts rows from the bottom. The matrices
    // set by ApplyTransforms keep rows top first, so Direct3D's distance from the top is the row
    // GL needs.
    State().Viewport(static_cast<GLint>(m_kViewport.X), static_cast<GLint>(m_kViewport.Y),
                static_cast<GLsizei>(m_kViewport.Width), static_cast<GLsizei>(m_kViewport.Height));
    // Transformed vertices carry their depth as it is.
    State().DepthRange(pretransformed ? 0.0 : m_kViewport.MinZ, pretransformed ? 1.0 : m_kViewport.MaxZ);
}

void GlDevice::ApplyTransforms(bool pretransformed) {
    const float width = static_cast<float>(m_kViewport.Width);
    const float height = static_cast<float>(m_kViewport.Height);
    if (pretransformed) {
        // Screen pixels (Direct3D 9 pixel centres, hence the half pixel) to clip space;
        // y needs no flip since rows are kept top first.
        GLfloat ortho[16] = {};
        // Column-major, so elements 12 and 13 are the translation. The viewport's origin is
        // subtracted because clip space covers just the viewport. For a width of 640 and X of 0,
        // pixel 0 lands on 1/640 - 1 and pixel 639 on 639/640, the centres of the first and last
        // columns. Depth passes through with a scale of one. The arithmetic needs w to be 1, which
        // holds because BindArrays sends only three components of a transformed position.
        ortho[0] = 2.0f / width;
        ortho[5] = 2.0f / height;
        ortho[10] = 1.0f;
        ortho[15] = 1.0f;
        ortho[12] = 2.0f * (0.5f - static_cast<float>(m_kViewport.X)) / width - 1.0f;
        ortho[13] = 2.0f * (0.5f - static_cast<float>(m_kViewport.Y)) / height - 1.0f;
        State().LoadMatrix(GL_PROJECTION, ortho);
        State().LoadMatrix(GL_MODELVIEW, kGlIdentity);
        return;
    }
    D3DMATRIX world = Identity();
    D3DMATRIX view = Identity();
    D3DMATRIX projection = Identity();
    GetTransform(D3DTS_WORLD, &world);
    GetTransform(D3DTS_VIEW, &view);
    GetTransform(D3DTS_PROJECTION, &projection);
    // Row vectors times a row-major matrix are GL's column vectors times the same floats.
    const D3DMATRIX modelView = Multiply(world, view);
    // The y flip that keeps rows top first, and the half-pixel shift of Direct3D 9's
    // pixel centres (applied here and nowhere else).
    D3DMATRIX flip = Identity();
    // The shifts stand in the fourth row, so they are multiplied by w and survive the perspective
    // division: x becomes x + w / width, then x / w + 1 / width. Clip space is 2 units wide, so at
    // a width of 640 that 1/640 is exactly half a pixel. The y shift is added after the sign
    // change and therefore moves down the rows, matching the pretransformed case.
    flip._22 = -1.0f;
    flip._41 = 1.0f / width;
    flip._42 = 1.0f / height;
    const D3DMATRIX clip = Multiply(projection, flip);
    State().LoadMatrix(GL_PROJECTION, &clip._11);
    State().LoadMatrix(GL_MODELVIEW, &modelView._11);
}

void GlDevice::ApplyRenderStates() {
    const auto& rs = m_auiRenderStates;
    // Depth testing also needs a bound depth surface; without one the test is off whatever the
    // state says. GL writes no depth while the test is disabled, so the mask further down can be
    // set in either case.
    const bool depth = rs[D3DRS_ZENABLE] != 0 && m_pkDepthStencil != nullptr;
    if (depth) {
        State().Enable(GL_DEPTH_TEST);
        State().DepthFunc(CompareOf(rs[D3DRS_ZFUNC]));
    } else {
        State().Disable(GL_DEPTH_TEST);
    }
    State().DepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    if (rs[D3DRS_ALPHABLENDENABLE]) {
        State().Enable(GL_BLEND);
        State().BlendFunc(BlendFactorOf(rs[D3DRS_SRCBLEND]), BlendFactorOf(rs[D3DRS_DESTBLEND]));
        State().BlendEquation(BlendOpOf(rs[D3DRS_BLENDOP]));
    } else {
        State().Disable(GL_BLEND);
    }
    if (rs[D3DRS_ALPHATESTENABLE]) {
        State().Enable(GL_ALPHA_TEST);
        // Only the low eight bits of the reference count, scaled to GL's range of 0 to 1: 0x80
        // gives 128 / 255, about 0.502.
        State().AlphaFunc(CompareOf(rs[D3DRS_ALPHAFUNC]),
                     static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f);
    } else {
        State().Disable(GL_ALPHA_TEST);
    }
    // Direct3D's clockwise triangles are GL's front faces here (see Initialize).
    switch (rs[D3DRS_CULLMODE]) {
    case D3DCULL_CW:
        State().Enable(GL_CULL_FACE);
        State().CullFace(GL_FRONT);
        break;
    case D3DCULL_CCW:
        State().Enable(GL_CULL_FACE);
        State().CullFace(GL_BACK);
        break;
    default:
        State().Disable(GL_CULL_FACE);
        break;
    }
    if (rs[D3DRS_STENCILENABLE]) {
        State().Enable(GL_STENCIL_TEST);
        // One function and one set of operations serve both faces, so the winding of a triangle
        // makes no difference to its stencil result.
        State().StencilFunc(GL_FRONT_AND_BACK, CompareOf(rs[D3DRS_STENCILFUNC]), static_cast<GLint>(rs[D3DRS_STENCILREF]),
                       rs[D3DRS_STENCILMASK]);
        State().StencilOp(GL_FRONT_AND_BACK, StencilOpOf(rs[D3DRS_STENCILFAIL]), StencilOpOf(rs[D3DRS_STENCILZFAIL]),
                     StencilOpOf(rs[D3DRS_STENCILPASS]));
    } else {
        State().Disable(GL_STENCIL_TEST);
    }
    State().StencilMask(rs[D3DRS_STENCILWRITEMASK]);
    const std::uint32_t write = rs[D3DRS_COLORWRITEENABLE];
    KeepTargetAlpha(write);
    const std::uint32_t fill = rs[D3DRS_FILLMODE];
    State().PolygonMode(fill == D3DFILL_POINT       ? GL_POINT
                                      : fill == D3DFILL_WIREFRAME ? GL_LINE
                                                                  : GL_FILL);
}

// Sets up the texture units from the stage states and returns the ARRAY_ bits of the vertex data
// those stages read. PrepareDraw passes the bits through ReadArrays to BindArrays, so arrays no
// stage needs stay off. Shadow entries and the GL calls beside them have to change together, or a
// later draw skips a switch it needs.
std::uint32_t GlDevice::ApplyStages() {
    const gl::GlApi& gl = Api();
    // With no stage enabled the diffuse colour is drawn as it is.
    std::uint32_t reads =
        m_aauiStageStates[0][D3DTSS_COLOROP] == D3DTOP_DISABLE ? ARRAY_COLOUR : 0;
    bool active = true;
    for (std::uint32_t stage = 0; stage < kMaxStages; ++stage) {
        const auto& s = m_aauiStageStates[stage];
        UnitShadow& shadow = m_akUnitShadows[stage];
        // The first disabled stage ends the chain, and active cannot become true again. With
        // stages 0 and 2 set to modulate and stage 1 disabled, only stage 0 is used.
        active = active && s[D3DTSS_COLOROP] != D3DTOP_DISABLE;
        // Each texture target is switched only where it changes: a target turned off and
        // on again makes the driver rebuild its texturing for the next draw.
        GLenum wanted = GL_NONE;
        if (active) {
            // This leaves the unit selected as GL's active texture, which the Enable and Disable
            // calls below depend on. The branch that turns a unit off has to select it itself.
            BindSamplerUnit(stage);
            GLenum target = GL_TEXTURE_2D;
            // A stage without a texture still needs the 2D target switched on, because
            // BindSamplerUnit has bound its fallback texture there.
            wanted = TextureNameOf(m_apkTextures[stage], target) ? target : GL_TEXTURE_2D;
        } else if (shadow.m_eTarget == GL_NONE && shadow.m_uiSampler == 0) {
            continue; // the unit is off in GL already
        } else {
            State().ActiveTexture(GL_TEXTURE0 + stage);
        }
        if (shadow.m_eTarget != wanted) {
            // The targets not wanted are switched off explicitly because fixed-function GL lets a
            // cube map win over a 3D texture and a 3D texture over a 2D one. A cube map left on
            // would hide the 2D texture of this draw. With GL_NONE wanted, nothing matches and the
            // three go off.
            for (const GLenum cap : {GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_3D}) {
                if (cap == wanted) {
                    State().Enable(cap);
                } else {
                    State().Disable(cap);
                }
            }
            shadow.m_eTarget = wanted;
        }
        if (!active) {
            // Clearing the sampler along with the target brings the shadow to the state the early
            // continue above looks for, so a unit that stays off costs nothing in later draws.
            if (shadow.m_uiSampler != 0) {
                gl.BindSampler(stage, 0);
                shadow.m_uiSampler = 0;
            }
            continue;
        }
        reads |= ApplyCombiner(stage);
    }
    State().ActiveTexture(GL_TEXTURE0);
    return reads;
}

// Binds the unit's texture and brings its sampler object up to date, leaving the unit active for
// the caller. Units past kMaxSamplers are ignored, since the texture and sampler arrays have no
// entry for them.
void GlDevice::BindSamplerUnit(std::uint32_t unit) {
    if (unit >= kMaxSamplers) {
        return;
    }
    const gl::GlApi& gl = Api();
    State().ActiveTexture(GL_TEXTURE0 + unit);
    GLenum target = GL_TEXTURE_2D;
    GLuint name = TextureNameOf(m_apkTextures[unit], target);
    if (name == 0) {
        // The target goes back to 2D together with the name, so that the fallback is bound to the
        // right target whatever the lookup left there.
        target = GL_TEXTURE_2D;
        name = m_uiWhiteTexture;
    }
    // A program reading a 3D sampler on this unit must not see a volume bound for an
    // earlier draw.
    const std::uint32_t bit = 1u << unit;
    // GL keeps a separate binding for each target of a unit, so binding a 2D texture does not
    // remove a volume. One bit per unit remembers where a volume was bound: after a volume on unit
    // 3, bit 8 is set, and the next other texture there unbinds the volume and clears the bit.
    if (target == GL_TEXTURE_3D) {
        m_uiVolumeUnits |= bit;
    } else if (m_uiVolumeUnits & bit) {
        State().BindTexture(GL_TEXTURE_3D, 0);
        m_uiVolumeUnits &= ~bit;
    }
    State().BindTexture(target, name);
    const auto& sampler = m_aauiSamplerStates[unit];
    const GLuint object = m_auiSamplers[unit];
    const std::array<GLint, 5> filters{
        AddressMode(sampler[D3DSAMP_ADDRESSU]), AddressMode(sampler[D3DSAMP_ADDRESSV]),
        AddressMode(sampler[D3DSAMP_ADDRESSW]),
        sampler[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST,
        MinFilter(sampler[D3DSAMP_MINFILTER], sampler[D3DSAMP_MIPFILTER])};
    SamplerShadow& shadow = m_akSamplerShadows[unit];
    // A sampler object keeps its parameters between draws, so only the differing ones are sent: a
    // change of the mip filter alone costs one call. Until the first pass m_bFiltersKnown is false
    // and all five are sent, since the shadow's numbers mean nothing yet.
    if (!shadow.m_bFiltersKnown || shadow.m_aiFilters != filters) {
        // The order has to match the filters array above, because values and names are paired by
        // index.
        static constexpr GLenum kNames[5] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T,
                                             GL_TEXTURE_WRAP_R, GL_TEXTURE_MAG_FILTER,
                                             GL_TEXTURE_MIN_FILTER};
        for (std::size_t i = 0; i < filters.size(); ++i) {
            if (!shadow.m_bFiltersKnown || shadow.m_aiFilters[i] != filters[i]) {
                gl.SamplerParameteri(object, kNames[i], filters[i]);
            }
        }
        shadow.m_aiFilters = filters;
        shadow.m_bFiltersKnown = true;
    }
    UnitShadow& unitShadow = m_akUnitShadows[unit];
    // A bound sampler object overrides the texture's own filter and wrap parameters. ApplyStages
    // sets this same shadow field to 0 when it unbinds one, so a unit that comes back into use is
    // bound again here.
    if (unitShadow.m_uiSampler != object) {
        gl.BindSampler(unit, object);
        unitShadow.m_uiSampler = object;
    }
}

// --- vertex input
// ---------------------------------------------------------------------------------

bool GlDevice::CollectArrays(std::vector<VertexArray>& arrays, bool& pretransformed) const {
    // Fills the list from the vertex declaration if there is one, otherwise from the FVF code.
    // False means the layout cannot be drawn from. An element of a type or usage the
    // fixed-function arrays cannot take is left out without failing. Offsets are relative to one
    // vertex; BindArrays adds the stream's offset.
    arrays.clear();
    pretransformed = false;
    if (m_pkDeclaration) {
        for (const D3DVERTEXELEMENT9& e :
             static_cast<GlDeclaration*>(m_pkDeclaration)->Elements()) {
            // Stream 0xFF marks the end of a declaration, and CreateVertexDeclaration accepts no
            // list without it.
            if (e.Stream == 0xFF) {
                break;
            }
            GLint size = 0;
            GLenum type = GL_FLOAT;
            bool normalized = false;
            switch (e.Type) {
            case D3DDECLTYPE_FLOAT1:
            case D3DDECLTYPE_FLOAT2:
            case D3DDECLTYPE_FLOAT3:
            case D3DDECLTYPE_FLOAT4:
                // The four float types have consecutive values, so FLOAT3 - FLOAT1 + 1 gives 3
                // components.
                size = e.Type - D3DDECLTYPE_FLOAT1 + 1;
                break;
            case D3DDECLTYPE_D3DCOLOR:
                // A D3DCOLOR lies in memory as blue, green, red, alpha. Passing GL_BGRA where the
                // component count goes tells GL to reorder them, and GL accepts that only with
                // normalized unsigned bytes here.
                size = GL_BGRA;
                type = GL_UNSIGNED_BYTE;
                normalized = true;
                break;
            case D3DDECLTYPE_UBYTE4N:
                size = 4;
                type = GL_UNSIGNED_BYTE;
                normalized = true;
                break;
            case D3DDECLTYPE_SHORT2:
            case D3DDECLTYPE_SHORT4:
                size = e.Type == D3DDECLTYPE_SHORT2 ? 2 : 4;
                type = GL_SHORT;
                break;
            case D3DDECLTYPE_FLOAT16_2:
            case D3DDECLTYPE_FLOAT16_4:
                size = e.Type == D3DDECLTYPE_FLOAT16_2 ? 2 : 4;
                type = GL_HALF_FLOAT;
                break;
            default:
                continue; // not readable by the fixed-function arrays
            }
            // The kind starts as TEXCOORD and the switch below replaces it for other usages. The
            // usage index is kept as the number of the coordinate set, which BindArrays compares
            // with TEXCOORDINDEX.
            VertexArray array{
                VertexArray::TEXCOORD, e.UsageIndex, e.Stream, e.Offset, size, type, normalized};
            switch (e.Usage) {
            case D3DDECLUSAGE_POSITION:
                array.m_eKind = VertexArray::POSITION;
                break;
            case D3DDECLUSAGE_POSITIONT:
                array.m_eKind = VertexArray::POSITIONT;
                pretransformed = true;
                break;
            case D3DDECLUSAGE_NORMAL:
                array.m_eKind = VertexArray::NORMAL;
                break;
            case D3DDECLUSAGE_COLOR:
                array.m_eKind = e.UsageIndex == 0 ? VertexArray::COLOR0 : VertexArray::COLOR1;
                break;
            case D3DDECLUSAGE_TEXCOORD:
                break;
            default:
                continue;
            }
            // The stream number later indexes the stream arrays, so one out of range fails the
            // whole layout. The test comes after the skips above, so an element that would not be
            // read cannot cause the failure.
            if (e.Stream >= kMaxStreams) {
                return false;
            }
            arrays.push_back(array);
        }
        return true;
    }
    const std::uint32_t fvf = m_uiFVF;
    std::uint32_t offset = 0;
    // An FVF vertex has a fixed field order, so the offset must move past each field present, even
    // one that gets no array. For XYZ, NORMAL, DIFFUSE and one set of two coordinates the offsets
    // are 0, 12, 24 and 28, in a vertex of 36 bytes.
    const std::uint32_t position = fvf & D3DFVF_POSITION_MASK;
    if (position == D3DFVF_XYZ) {
        arrays.push_back({VertexArray::POSITION, 0, 0, offset, 3, GL_FLOAT, false});
        offset += 12;
    } else if (position == D3DFVF_XYZRHW) {
        // Four floats are stored but three are read: the reciprocal w is stepped over by the 16
        // bytes, and GL fills in a w of 1.
        arrays.push_back({VertexArray::POSITIONT, 0, 0, offset, 3, GL_FLOAT, false});
        pretransformed = true;
        offset += 16;
    } else if (position == D3DFVF_XYZW) {
        arrays.push_back({VertexArray::POSITION, 0, 0, offset, 4, GL_FLOAT, false});
        offset += 16;
    } else if (position >= D3DFVF_XYZB1 && position <= D3DFVF_XYZB5) {
        arrays.push_back({VertexArray::POSITION, 0, 0, offset, 3, GL_FLOAT, false});
        // The blend weights after the position are stepped over. The XYZB codes rise by 2, so
        // XYZB3 gives (10 - 6) / 2 + 1 = 3 weights and the offset moves 12 + 12 = 24 bytes.
        offset += 12 + 4 * ((position - D3DFVF_XYZB1) / 2 + 1);
    } else if (position != 0) {
        return false;
    }
    if (fvf & D3DFVF_NORMAL) {
        arrays.push_back({VertexArray::NORMAL, 0, 0, offset, 3, GL_FLOAT, false});
        offset += 12;
    }
    if (fvf & D3DFVF_PSIZE) {
        offset += 4;
    }
    if (fvf & D3DFVF_DIFFUSE) {
        arrays.push_back({VertexArray::COLOR0, 0, 0, offset, GL_BGRA, GL_UNSIGNED_BYTE, true});
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR) {
        arrays.push_back({VertexArray::COLOR1, 0, 0, offset, GL_BGRA, GL_UNSIGNED_BYTE, true});
        offset += 4;
    }
    const std::uint32_t sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // The count field is four bits wide and can hold up to 15, while a vertex has at most eight
    // coordinate sets.
    for (std::uint32_t set = 0; set < sets && set < 8; ++set) {
        // Each set has two bits from bit 16 on that give its size, in Direct3D's own order: 0
        // means two floats, 1 three, 2 four and 3 one. A code with no size bits therefore has
        // two-float coordinates.
        static constexpr GLint kSizes[4] = {2, 3, 4, 1};
        const GLint size = kSizes[(fvf >> (16 + set * 2)) & 3];
        arrays.push_back({VertexArray::TEXCOORD, set, 0, offset, size, GL_FLOAT, false});
        offset += static_cast<std::uint32_t>(size) * 4;
    }
    // An FVF code of zero leaves the list empty, so a draw with neither declaration nor FVF fails
    // here.
    return !arrays.empty();
}

// Number of whole vertices the stream can supply from its offset on, for the range checks of the
// buffered draws. A buffer of 1000 bytes with offset 40 and stride 32 gives 960 / 32 = 30. A
// missing buffer or an offset past its end gives 0. A stride of zero sets no limit, which also
// keeps it out of the division.
std::uint32_t GlDevice::StreamVertexCount(std::uint32_t stream) const {
    auto* buffer = static_cast<GlVertexBuffer*>(m_apkStreams[stream]);
    const std::uint32_t stride = m_auiStreamStrides[stream];
    const std::uint32_t offset = m_auiStreamOffsets[stream];
    if (!buffer || offset > buffer->Size()) {
        return 0;
    }
    return stride == 0 ? 0xFFFFFFFFu : (buffer->Size() - offset) / stride;
}

void GlDevice::SetClientArrays(std::uint32_t wanted) {
    const gl::GlApi& gl = Api();
    static constexpr GLenum kArrays[4] = {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY,
                                          GL_SECONDARY_COLOR_ARRAY};
    // The XOR leaves the bits that differ from what GL has. Going from vertex and normal to vertex
    // and colour costs one disable and one enable, and the vertex array is left alone. The bits
    // from CLIENT_VERTEX up must follow the order of kArrays.
    const std::uint32_t changed = wanted ^ m_uiClientArrays;
    for (std::uint32_t i = 0; i < 4; ++i) {
        if (changed & (CLIENT_VERTEX << i)) {
            if (wanted & (CLIENT_VERTEX << i)) {
                gl.EnableClientState(kArrays[i]);
            } else {
                gl.DisableClientState(kArrays[i]);
            }
        }
    }
    // The mask covers the eight coordinate bits. GL keeps the coordinate array switch per client
    // texture unit, so the unit has to be selected before each change; without a changed bit the
    // whole walk is skipped.
    if (changed & (0xFFu * CLIENT_COORDINATES)) {
        for (std::uint32_t unit = 0; unit < kMaxStages; ++unit) {
            const std::uint32_t bit = CLIENT_COORDINATES << unit;
            if (changed & bit) {
                State().ClientActiveTexture(GL_TEXTURE0 + unit);
                if (wanted & bit) {
                    gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
                } else {
                    gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
                }
            }
        }
        State().ClientActiveTexture(GL_TEXTURE0);
    }
    m_uiClientArrays = wanted;
}

void GlDevice::BindArrays(const std::vector<VertexArray>& arrays, GLuint scratch,
                          std::uint32_t stride, std::uint32_t reads) {
    const gl::GlApi& gl = Api();
    SetProgramArrays(0);
    // The arrays the draw reads and the coordinate set each reading stage takes (its
    // TEXCOORDINDEX); they are switched on and off only where they change.
    std::uint32_t enabled = 0;
    std::array<const VertexArray*, kMaxStages> coordinates{};
    // Positions are switched on without asking reads, since a draw cannot do without them. A
    // normal must have three components because glNormalPointer takes no size.
    for (const VertexArray& a : arrays) {
        if (a.m_eKind == VertexArray::POSITION || a.m_eKind == VertexArray::POSITIONT) {
            enabled |= CLIENT_VERTEX;
        } else if (a.m_eKind == VertexArray::NORMAL && a.m_iSize == 3 && (reads & ARRAY_NORMAL)) {
            enabled |= CLIENT_NORMAL;
        } else if (a.m_eKind == VertexArray::COLOR0 && (reads & ARRAY_COLOUR)) {
            enabled |= CLIENT_COLOUR;
        } else if (a.m_eKind == VertexArray::COLOR1 && (reads & ARRAY_SPECULAR)) {
            enabled |= CLIENT_SPECULAR;
        }
    }
    for (std::uint32_t unit = 0; unit < kMaxStages; ++unit) {
        if (!(reads & (ARRAY_COORDINATES << unit))) {
            continue;
        }
        // The low 16 bits name the coordinate set; the high bits hold Direct3D's mode for
        // generated coordinates and must not take part in the comparison. Two stages may name the
        // same set, and then both units point at the same array. Byte coordinates are passed over
        // because glTexCoordPointer does not accept them.
        const std::uint32_t set = m_aauiStageStates[unit][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
        for (const VertexArray& a : arrays) {
            if (a.m_eKind == VertexArray::TEXCOORD && a.m_uiIndex == set &&
                a.m_eType != GL_UNSIGNED_BYTE) {
                coordinates[unit] = &a;
                enabled |= CLIENT_COORDINATES << unit;
                break;
            }
        }
    }
    SetClientArrays(enabled);
    // A draw that reads a value from an array leaves GL's current value of it undefined.
    State().ForgetCurrent(((enabled & CLIENT_COLOUR) ? GlStateShadow::VALUE_COLOUR : 0) |
                          ((enabled & CLIENT_SPECULAR) ? GlStateShadow::VALUE_SECONDARY : 0) |
                          ((enabled & CLIENT_NORMAL) ? GlStateShadow::VALUE_NORMAL : 0));
    // Each array is pointed again only where GL holds another place for it: pointing one
    // costs the driver a check of the whole array.
    enum PointerKind { POINT_VERTEX, POINT_NORMAL, POINT_COLOUR, POINT_SPECULAR, POINT_COORDINATES };
    const auto point = [&](const VertexArray& a, std::uint32_t slot, GLint size, const auto& send) {
        // A nonzero scratch means the vertices of the draw all lie in that one buffer with the
        // given stride, and stream settings are ignored. Otherwise the array's own stream supplies
        // buffer, stride and a further offset: an element at byte 12 in a stream starting at 256
        // is read from 268.
        GLuint buffer = scratch;
        std::uint32_t offset = a.m_uiOffset;
        std::uint32_t arrayStride = stride;
        if (!scratch) {
            buffer = static_cast<GlVertexBuffer*>(m_apkStreams[a.m_uiStream])->Name();
            offset += m_auiStreamOffsets[a.m_uiStream];
            arrayStride = m_auiStreamStrides[a.m_uiStream];
        }
        // The key must hold whatever the pointer call depends on, or a change would be missed.
        // Refilling the scratch buffer needs no new pointer, because GL remembers the buffer's
        // name and not its storage.
        const ArrayShadow wanted{true,   buffer, size, a.m_eType, static_cast<GLsizei>(arrayStride),
                                 offset, a.m_bNormalized};
        ArrayShadow& shadow = m_akArrayShadows[slot];
        if (shadow == wanted) {
            return;
        }
        // GL stores the buffer bound at the moment of the pointer call with the array, so binding
        // has to come before send. With a buffer bound, the pointer argument is read as a byte
        // offset.
        State().BindBuffer(GL_ARRAY_BUFFER, buffer);
        send(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)),
             static_cast<GLsizei>(arrayStride));
        shadow = wanted;
    };
    for (const VertexArray& a : arrays) {
        if (a.m_eKind == VertexArray::POSITION || a.m_eKind == VertexArray::POSITIONT) {
            // A declaration may describe a transformed position as four floats. Cutting it to
            // three keeps the fourth from being taken for w, which the pixel-to-clip matrix of
            // ApplyTransforms needs to be 1.
            const GLint size = a.m_eKind == VertexArray::POSITIONT ? 3 : a.m_iSize;
            point(a, POINT_VERTEX, size,
                  [&](const void* p, GLsizei s) { gl.VertexPointer(size, a.m_eType, s, p); });
        } else if (a.m_eKind == VertexArray::NORMAL && (enabled & CLIENT_NORMAL) &&
                   a.m_iSize == 3) {
            point(a, POINT_NORMAL, 3,
                  [&](const void* p, GLsizei s) { gl.NormalPointer(a.m_eType, s, p); });
        } else if (a.m_eKind == VertexArray::COLOR0 && (enabled & CLIENT_COLOUR)) {
            point(a, POINT_COLOUR, a.m_iSize,
                  [&](const void* p, GLsizei s) { gl.ColorPointer(a.m_iSize, a.m_eType, s, p); });
        } else if (a.m_eKind == VertexArray::COLOR1 && (enabled & CLIENT_SPECULAR)) {
            // The specular colour, added after texturing when specular is on.
            point(a, POINT_SPECULAR, a.m_iSize, [&](const void* p, GLsizei s) {
                gl.SecondaryColorPointer(a.m_iSize, a.m_eType, s, p);
            });
        }
    }
    // The client unit is selected inside the callback, so it changes only when the pointer really
    // has to be sent. Each unit has its own shadow slot, counted up from POINT_COORDINATES.
    for (std::uint32_t unit = 0; unit < kMaxStages; ++unit) {
        if (const VertexArray* a = coordinates[unit]) {
            point(*a, POINT_COORDINATES + unit, a->m_iSize, [&](const void* p, GLsizei s) {
                State().ClientActiveTexture(GL_TEXTURE0 + unit);
                gl.TexCoordPointer(a->m_iSize, a->m_eType, s, p);
            });
        }
    }
    State().ClientActiveTexture(GL_TEXTURE0);
    if (!(enabled & CLIENT_COLOUR)) {
        // Without a diffuse colour Direct3D uses opaque white.
        State().Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

// Brings GL to the state the next draw needs and returns false when the draw cannot be made: no
// program for the shaders set, an unreadable layout, or a stream without a buffer. The arrays are
// left filled so the caller can check vertex ranges. Pass scratch and stride for vertices uploaded
// from memory, or zeros to read from the streams.
bool GlDevice::PrepareDraw(std::vector<VertexArray>& arrays, GLuint scratch, std::uint32_t stride) {
    const LinkedProgram* program = nullptr;
    if (m_pkVertexShader || m_pkPixelShader) {
        program = CurrentProgram();
        if (!program) {
            return false;
        }
    }
    // With a pixel shader alone the vertices still take the fixed-function way, so the arrays are
    // collected and bound in that form although a program is in use.
    const bool vertexProgram = program && program->m_apkStages[0];
    bool pretransformed = false;
    if (vertexProgram ? !CollectProgramArrays(*program, arrays)
                      : !CollectArrays(arrays, pretransformed)) {
        return false;
    }
    // BindArrays uses the stream's buffer without testing it, so a missing one has to be caught
    // here. Draws from the scratch buffer read no stream.
    if (!scratch) {
        for (const VertexArray& a : arrays) {
            if (!m_apkStreams[a.m_uiStream]) {
                return false;
            }
        }
    }
    BindTargets();
    if (m_auiRenderStates[D3DRS_ZENABLE] || m_auiRenderStates[D3DRS_STENCILENABLE]) {
        PayDepthClear();
    }
    ApplyViewport(pretransformed);
    ApplyTransforms(pretransformed);
    ApplyRenderStates();
    const std::uint32_t stageReads = ApplyStages();
    if (vertexProgram) {
        BindProgramArrays(arrays, scratch, stride);
    } else {
        // A pixel program may read any colour or coordinates.
        BindArrays(arrays, scratch, stride,
                   ReadArrays(m_pkPixelShader ? ~0u : stageReads, pretransformed));
    }
    ApplyFixedFunction(arrays, pretransformed);
    // Zero puts GL back on fixed-function processing, so a draw without shaders does not run the
    // program of an earlier one.
    State().UseProgram(program ? program->m_uiProgram : 0);
    if (program) {
        UploadProgramConstants(*program);
    }
    ApplyClip();
    return true;
}

// --- drawing -----------------------------------------------------------------------------------

HRESULT GlDevice::DrawPrimitive(D3DPRIMITIVETYPE type, std::uint32_t startVertex,
                                std::uint32_t primitiveCount) {
    Gate();
    CountDrawCall(primitiveCount);
    const std::uint64_t count = VertexCount(type, primitiveCount);
    DrawArrays drawArrays(*this);
    std::vector<VertexArray>& arrays = drawArrays.Get();
    if (count == 0) {
        return D3DERR_INVALIDCALL;
    }
    // Two ways to fold the draw. If the vertex bytes themselves are folded, startVertex is left
    // out, so the same triangles at vertex 0 or at vertex 400 fold alike. If they are not, the
    // position has to be folded because nothing else identifies the data.
    if (Noting()) {
        // Where the vertices lie counts only when their bytes are not folded.
        const std::uint64_t before = BeginDrawFold();
        if (FoldDrawnBytes(startVertex, count, 0, 0)) {
            FoldCommand(CMD_DRAW, type, primitiveCount);
            NoteBufferReads(false, false);
        } else {
            FoldCommand(CMD_DRAW, type, startVertex, primitiveCount);
            NoteBufferReads(false, true);
        }
        NoteDraw(before, type, startVertex, count, nullptr, 0);
        NoteDrawTargets();
        // The draw is put off: the closure makes it later, and this call reports success before
        // PrepareDraw has looked at streams or programs. A kept setter differs in that its state
        // is also stored at once.
        if (m_bHolding) {
            Keep([this, type, startVertex, primitiveCount] {
                DrawPrimitive(type, startVertex, primitiveCount);
            });
            return D3D_OK;
        }
    } else if (ClippedAway()) {
        return D3D_OK;
    }
    // Blended vertices go through their own preparation, which is given the vertex range because
    // it takes the place of both PrepareDraw and the range check below.
    if (VertexBlendActive()) {
        if (!PrepareBlendedDraw(arrays, startVertex, count)) {
            return D3DERR_INVALIDCALL;
        }
    } else {
        if (!PrepareDraw(arrays, 0, 0)) {
            return D3DERR_INVALIDCALL;
        }
        // Only after PrepareDraw is it known which streams the draw reads. The sum is 64 bits wide
        // and cannot wrap. With 30 vertices in a stream, a start of 20 and four listed triangles,
        // 20 + 12 = 32 exceeds 30 and the draw is refused.
        for (const VertexArray& a : arrays) {
            if (startVertex + count > StreamVertexCount(a.m_uiStream)) {
                return D3DERR_INVALIDCALL;
            }
        }
    }
    DrawInClips([&] {
        Api().DrawArrays(PrimitiveMode(type), static_cast<GLint>(startVertex),
                         static_cast<GLsizei>(count));
    });
    return D3D_OK;
}

HRESULT GlDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, std::int32_t baseVertexIndex,
                                       std::uint32_t minVertexIndex, std::uint32_t numVertices,
                                       std::uint32_t startIndex, std::uint32_t primitiveCount) {
    Gate();
    CountDrawCall(primitiveCount);
    const std::uint64_t count = VertexCount(type, primitiveCount);
    auto* indices = static_cast<GlIndexBuffer*>(m_pkIndices);
    if (count == 0 || !indices) {
        return D3DERR_INVALIDCALL;
    }
    D3DINDEXBUFFER_DESC desc{};
    indices->GetDesc(&desc);
    const std::uint32_t indexSize = desc.Format == D3DFMT_INDEX32 ? 4 : 2;
    // Direct3D's promise: every index lies in [min, min + count) past the base vertex.
    const std::int64_t first = static_cast<std::int64_t>(baseVertexIndex) + minVertexIndex;
    // The index range is tested in bytes and in 64 bits: start 30 with 36 indices of 2 bytes needs
    // 132 bytes. The base may be negative as long as the first vertex is not: base -10 with
    // minimum 12 starts at vertex 2, while minimum 4 would give -6 and is refused. The unsigned
    // casts of first further down rely on this.
    if ((static_cast<std::uint64_t>(startIndex) + count) * indexSize > desc.Size || first < 0) {
        return D3DERR_INVALIDCALL;
    }
    if (Noting()) {
        // The indices name vertices from the base on: with the bytes of the vertices from
        // base + min and of the indices folded, their place no longer counts.
        const std::uint64_t before = BeginDrawFold();
        if (FoldDrawnBytes(static_cast<std::uint64_t>(first), numVertices, startIndex, count)) {
            FoldCommand(CMD_DRAW_INDEXED, type, minVertexIndex, numVertices, primitiveCount);
            NoteBufferReads(true, false);
        } else {
            FoldCommand(CMD_DRAW_INDEXED, type, baseVertexIndex, minVertexIndex, numVertices,
                        startIndex, primitiveCount);
            NoteBufferReads(true, true);
        }
        NoteDraw(before, type, static_cast<std::uint64_t>(first), numVertices, nullptr, 0);
        NoteDrawTargets();
        if (m_bHolding) {
            Keep([=, this] {
                DrawIndexedPrimitive(type, baseVertexIndex, minVertexIndex, numVertices,
                                     startIndex, primitiveCount);
            });
            return D3D_OK;
        }
    } else if (ClippedAway()) {
        return D3D_OK;
    }
    DrawArrays drawArrays(*this);
    std::vector<VertexArray>& arrays = drawArrays.Get();
    if (VertexBlendActive()) {
        if (!PrepareBlendedDraw(arrays, static_cast<std::uint64_t>(first), numVertices)) {
            return D3DERR_INVALIDCALL;
        }
    } else {
        if (!PrepareDraw(arrays, 0, 0)) {
            return D3DERR_INVALIDCALL;
        }
        // The range tested is the one the caller states through minVertexIndex and numVertices,
        // moved by the base; the indices are not read for it.
        for (const VertexArray& a : arrays) {
            if (static_cast<std::uint64_t>(first) + numVertices > StreamVertexCount(a.m_uiStream)) {
                return D3DERR_INVALIDCALL;
            }
        }
    }
    const gl::GlApi& gl = Api();
    State().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->Name());
    DrawInClips([&] {
        // With an index buffer bound, the pointer is a byte offset, so startIndex is multiplied by
        // the index size: 30 becomes 60 for 16-bit indices. GL adds baseVertexIndex to each index,
        // so the array pointers need not move with the base.
        gl.DrawElementsBaseVertex(
            PrimitiveMode(type), static_cast<GLsizei>(count),
            indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * indexSize),
            baseVertexIndex);
    });
    return D3D_OK;
}

HRESULT GlDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t primitiveCount,
                                  const void* vertices, std::uint32_t stride) {
    Gate();
    CountDrawCall(primitiveCount);
    const std::uint64_t count = VertexCount(type, primitiveCount);
    if (count == 0 || !vertices || stride == 0) {
        return D3DERR_INVALIDCALL;
    }
    if (Noting()) {
        const auto* first = static_cast<const std::uint8_t*>(vertices);
        const std::uint64_t before = BeginDrawFold();
        FoldCommand(CMD_DRAW_UP, type, primitiveCount, stride);
        Fold(first, count * stride);
        NoteDraw(before, type, 0, count, first, stride);
        NoteDrawTargets();
        if (m_bHolding) {
            // The vertices are copied into the closure because the caller's memory is only
            // promised for the length of this call. The replay then reads from the copy.
            Keep([this, type, primitiveCount, stride,
                  bytes = std::vector<std::uint8_t>(first, first + count * stride)] {
                DrawPrimitiveUP(type, primitiveCount, bytes.data(), stride);
            });
            // What the draw does to the state, done now as the draw would.
            Hold<IDirect3DVertexBuffer9>(m_apkStreams[0], nullptr);
            m_auiStreamOffsets[0] = m_auiStreamStrides[0] = 0;
    NoteBindingSet();
            return D3D_OK;
        }
    } else if (ClippedAway()) {
        // A draw that is clipped away still has to leave stream 0 empty, or the state after it
        // would depend on where the clip lies.
        Hold<IDirect3DVertexBuffer9>(m_apkStreams[0], nullptr);
        m_auiStreamOffsets[0] = m_auiStreamStrides[0] = 0;
    NoteBindingSet();
        return D3D_OK;
    }
    const gl::GlApi& gl = Api();
    // The upload below talks to GL before PrepareDraw has run, so the context has to be made
    // current here.
    m_spContext->MakeCurrent();
    State().BindBuffer(GL_ARRAY_BUFFER, m_uiScratchVertices);
    // New storage is given for each draw, which lets the driver keep the old contents for draws
    // still waiting. The buffer must be filled before the draw is issued, and its name and stride
    // go to PrepareDraw in place of the streams.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * stride), vertices,
                  GL_STREAM_DRAW);
    DrawArrays drawArrays(*this);
    std::vector<VertexArray>& arrays = drawArrays.Get();
    if (!PrepareDraw(arrays, m_uiScratchVertices, stride)) {
        return D3DERR_INVALIDCALL;
    }
    DrawInClips([&] { gl.DrawArrays(PrimitiveMode(type), 0, static_cast<GLsizei>(count)); });
    // Direct3D leaves no stream 0 behind a draw from memory.
    Hold<IDirect3DVertexBuffer9>(m_apkStreams[0], nullptr);
    m_auiStreamOffsets[0] = m_auiStreamStrides[0] = 0;
    NoteBindingSet();
    return D3D_OK;
}

HRESULT GlDevice::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t minVertexIndex,
                                         std::uint32_t numVertices, std::uint32_t primitiveCount,
                                         const void* indexData, D3DFORMAT indexFormat,
                                         const void* vertices, std::uint32_t stride) {
    Gate();
    CountDrawCall(primitiveCount);
    const std::uint64_t count = VertexCount(type, primitiveCount);
    if (count == 0 || !vertices || !indexData || stride == 0 ||
        (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32)) {
        return D3DERR_INVALIDCALL;
    }
    const std::uint32_t indexSize = indexFormat == D3DFMT_INDEX32 ? 4 : 2;
    if (Noting()) {
        const auto* firstIndex = static_cast<const std::uint8_t*>(indexData);
        const auto* firstVertex = static_cast<const std::uint8_t*>(vertices);
        // The vertex pointer means vertex 0 and not the lowest one used, so the bytes before
        // minVertexIndex are included. A minimum of 4 with 8 vertices of 24 bytes takes 12 * 24 =
        // 288 bytes. That lets the indices be used unchanged.
        const std::uint64_t vertexBytes =
            (static_cast<std::uint64_t>(minVertexIndex) + numVertices) * stride;
        const std::uint64_t before = BeginDrawFold();
        FoldCommand(CMD_DRAW_INDEXED_UP, type, minVertexIndex, numVertices, primitiveCount,
                    indexFormat, stride);
        Fold(firstIndex, count * indexSize);
        Fold(firstVertex, vertexBytes);
        NoteDraw(before, type, minVertexIndex, numVertices, firstVertex, stride);
        NoteDrawTargets();
        if (m_bHolding) {
            Keep([=, this, indexBytes = std::vector<std::uint8_t>(firstIndex,
                                                                  firstIndex + count * indexSize),
                  bytes = std::vector<std::uint8_t>(firstVertex, firstVertex + vertexBytes)] {
                DrawIndexedPrimitiveUP(type, minVertexIndex, numVertices, primitiveCount,
                                       indexBytes.data(), indexFormat, bytes.data(), stride);
            });
            // The side effects of the draw are applied at once although the draw itself waits: an
            // indexed draw from memory leaves neither stream 0 nor an index buffer set. The
            // clipped and the drawn path end in the same state.
            Hold<IDirect3DVertexBuffer9>(m_apkStreams[0], nullptr);
            m_auiStreamOffsets[0] = m_auiStreamStrides[0] = 0;
    NoteBindingSet();
            Hold<IDirect3DIndexBuffer9>(m_pkIndices, nullptr);
            return D3D_OK;
        }
    } else if (ClippedAway()) {
        Hold<IDirect3DVertexBuffer9>(m_apkStreams[0], nullptr);
        m_auiStreamOffsets[0] = m_auiStreamStrides[0] = 0;
    NoteBindingSet();
        Hold<IDirect3DIndexBuffer9>(m_pkIndices, nullptr);
        return D3D_OK;
    }
    const gl::GlApi& gl = Api();
    m_spContext->MakeCurrent();
    State().BindBuffer(GL_ARRAY_BUFFER, m_uiScratchVertices);
    // The upload begins at vertex 0 as well, so the draw below can use a base vertex of 0 with the
    // caller's own indices.
    gl.BufferData(GL_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(
                      (static_cast<std::uint64_t>(minVertexIndex) + numVertices) * stride),
                  vertices, GL_STREAM_DRAW);
    DrawArrays drawArrays(*this);
    std::vector<VertexArray>& arrays = drawArrays.Get();
    if (!PrepareDraw(arrays, m_uiScratchVertices, stride)) {
        return D3DERR_INVALIDCALL;
    }
    State().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiScratchIndices);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * indexSize), indexData,
                  GL_STREAM_DRAW);
    DrawInClips([&] {
        // The null pointer is an offset of zero into the scratch index buffer bound just above.
        gl.DrawElementsBaseVertex(PrimitiveMode(type), static_cast<GLsizei>(count),
                                  indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr, 0);
    });
    Hold<IDirect3DVertexBuffer9>(m_apkStreams[0], nullptr);
    m_auiStreamOffsets[0] = m_auiStreamStrides[0] = 0;
    NoteBindingSet();
    Hold<IDirect3DIndexBuffer9>(m_pkIndices, nullptr);
    return D3D_OK;
}

// --- vertex input and programs ---------------------------------------------------------------

HRESULT GlDevice::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                          IDirect3DVertexDeclaration9** declaration) {
    Gate();
    NoteOutsideChange();
    if (!elements || !declaration) {
        return D3DERR_INVALIDCALL;
    }
    std::vector<D3DVERTEXELEMENT9> list;
    // Copies up to and including the end marker, which CollectArrays later stops at. Reading goes
    // no further than the marker, and if none turns up within MAXD3DDECLLENGTH entries the call
    // fails before an object is created.
    for (std::uint32_t i = 0; i < MAXD3DDECLLENGTH; ++i) {
        list.push_back(elements[i]);
        if (elements[i].Stream == 0xFF) {
            *declaration = new GlDeclaration(std::move(list));
            return D3D_OK;
        }
    }
    return D3DERR_INVALIDCALL;
}

HRESULT GlDevice::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
    Gate();
    if (Noting()) {
        FoldCommand(CMD_DECLARATION, declaration);
        Keep([this, kept = Kept<IDirect3DVertexDeclaration9>(declaration)] {
            SetVertexDeclaration(kept.Get());
        });
    }
    Hold(m_pkDeclaration, declaration);
    NoteBindingSet();
    // A declaration and an FVF code exclude each other, so setting a declaration clears the code.
    // A null declaration leaves the code as it is, and CollectArrays then falls back to it.
    if (declaration) {
        m_uiFVF = 0;
    }
    return D3D_OK;
}

HRESULT GlDevice::SetFVF(std::uint32_t fvf) {
    Gate();
    if (Noting()) {
        FoldCommand(CMD_FVF, fvf);
        Keep([this, fvf] { SetFVF(fvf); });
    }
    m_uiFVF = fvf;
    NoteBindingSet();
    // The declaration has to go, because CollectArrays prefers it and would otherwise ignore the
    // new code.
    Hold<IDirect3DVertexDeclaration9>(m_pkDeclaration, nullptr);
    return D3D_OK;
}

HRESULT GlDevice::SetStreamSource(std::uint32_t stream, IDirect3DVertexBuffer9* buffer,
                                  std::uint32_t offset, std::uint32_t stride) {
    Gate();
    // Only the stream number and the stride are limited here. A null buffer is accepted and
    // empties the stream, and an offset past the buffer's end shows up at the draw, when
    // StreamVertexCount gives 0.
    if (stream >= kMaxStreams || stride > m_kCaps.MaxStreamStride) {
        return D3DERR_INVALIDCALL;
    }
    if (Noting()) {
        FoldCommand(CMD_STREAM, stream, buffer, offset, stride);
        Keep([this, stream, kept = Kept<IDirect3DVertexBuffer9>(buffer), offset, stride] {
            SetStreamSource(stream, kept.Get(), offset, stride);
        });
    }
    // Buffer, offset and stride are compared together since a change in any one moves the
    // vertices; repeating the same source does not reach NoteBindingSet.
    if (m_apkStreams[stream] != buffer || m_auiStreamOffsets[stream] != offset ||
        m_auiStreamStrides[stream] != stride) {
        Hold(m_apkStreams[stream], buffer);
        m_auiStreamOffsets[stream] = offset;
        m_auiStreamStrides[stream] = stride;
        NoteBindingSet();
    }
    return D3D_OK;
}

HRESULT GlDevice::SetIndices(IDirect3DIndexBuffer9* buffer) {
    Gate();
    if (Noting()) {
        FoldCommand(CMD_INDICES, buffer);
        Keep([this, kept = Kept<IDirect3DIndexBuffer9>(buffer)] { SetIndices(kept.Get()); });
    }
    // Null is accepted and removes the index buffer, after which DrawIndexedPrimitive refuses to
    // draw until another is set.
    if (m_pkIndices != buffer) {
        Hold(m_pkIndices, buffer);
        NoteBindingSet();
    }
    return D3D_OK;
}

} // namespace platform::gl_d3d9

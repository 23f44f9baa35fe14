/*
 * Keeps a copy of GL state and drops calls that would set what is already set. Setters compare the
 * wanted value with the copy, held partly in plain members and partly in slots tested through
 * Changes or Send, and call GL when it differs or is unknown. Per-unit state (texture bindings,
 * texture capabilities, texture matrices) is filed under the active unit, so ActiveTexture has to
 * come before those calls. State changed in GL by another route makes the copy wrong until Forget
 * or the matching Forget method marks it unknown.
 */
#include "platform/D3D9GlStateShadow.h"

#ifndef GL_FOG_DISTANCE_MODE_NV
// Token of the NV_fog_distance extension, for GL headers that lack it.
#define GL_FOG_DISTANCE_MODE_NV 0x855A
#endif

namespace platform::gl_d3d9 {

// Makes no GL call: it marks the copies unknown, so the next setter of each goes through to GL.
// Values in the slots and in m_aucColourMasks stay behind as stale bytes, which is why they may be
// read only after their known flag is checked.
void GlStateShadow::Forget() {
    for (SlotValue& slot : m_akSlots) {
        slot.m_bKnown = false;
    }
    // -1 equals neither 0 (off) nor 1 (on), so the first Set of each capability is sent.
    m_aiCaps.fill(-1);
    // With no known unit, per-unit state is not followed: those calls go straight to GL until
    // ActiveTexture names a unit.
    m_eActiveUnit = GL_NONE;
    m_eClientUnit = GL_NONE;
    for (auto& unit : m_aauiTextures) {
        unit.fill(kUnknownName);
    }
    m_uiDrawFramebuffer = kUnknownName;
    m_uiReadFramebuffer = kUnknownName;
    m_eMatrixMode = GL_NONE;
    m_bColourMasksKnown = false;
}

// Maps a capability to its place in m_aiCaps, or -1 when it is not followed. Global ones come
// first, 0 to 14 by the table and 15 to 22 for the eight lights, then one block of kUnitCaps
// entries per texture unit. The numbers must stay distinct, or two capabilities would hide each
// other's changes.
int GlStateShadow::CapIndex(GLenum cap) const {
    switch (cap) {
    case GL_DEPTH_TEST: return 0;
    case GL_BLEND: return 1;
    case GL_ALPHA_TEST: return 2;
    case GL_CULL_FACE: return 3;
    case GL_STENCIL_TEST: return 4;
    case GL_SCISSOR_TEST: return 5;
    case GL_LIGHTING: return 6;
    case GL_COLOR_MATERIAL: return 7;
    case GL_NORMALIZE: return 8;
    case GL_FOG: return 9;
    case GL_DITHER: return 10;
    case GL_POLYGON_OFFSET_FILL: return 11;
    case GL_POLYGON_OFFSET_LINE: return 12;
    case GL_POLYGON_OFFSET_POINT: return 13;
    case GL_COLOR_SUM: return 14;
    default: break;
    }
    if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + 8) {
        // GL numbers the lights consecutively, so GL_LIGHT0 + 3 gives 18.
        return 15 + static_cast<int>(cap - GL_LIGHT0);
    }
    static_assert(15 + 8 <= kGlobalCaps);
    int unitCap = -1;
    switch (cap) {
    case GL_TEXTURE_2D: unitCap = 0; break;
    case GL_TEXTURE_CUBE_MAP: unitCap = 1; break;
    case GL_TEXTURE_3D: unitCap = 2; break;
    case GL_TEXTURE_GEN_S: unitCap = 3; break;
    case GL_TEXTURE_GEN_T: unitCap = 4; break;
    case GL_TEXTURE_GEN_R: unitCap = 5; break;
    case GL_TEXTURE_GEN_Q: unitCap = 6; break;
    default: return -1;
    }
    // Per unit: followed only while the active unit is known.
    if (m_eActiveUnit < GL_TEXTURE0 || m_eActiveUnit >= GL_TEXTURE0 + kUnits) {
        return -1;
    }
    // For example GL_TEXTURE_GEN_S (3) with unit 2 active gives kGlobalCaps + 2 * kUnitCaps + 3.
    return kGlobalCaps + static_cast<int>(m_eActiveUnit - GL_TEXTURE0) * kUnitCaps + unitCap;
}

// A capability without an index skips the comparison and is sent each time, which costs a call but
// cannot leave a wrong copy.
void GlStateShadow::Set(GLenum cap, bool on) {
    const int index = CapIndex(cap);
    if (index >= 0) {
        const std::int8_t wanted = on ? 1 : 0;
        if (m_aiCaps[static_cast<std::size_t>(index)] == wanted) {
            return;
        }
        m_aiCaps[static_cast<std::size_t>(index)] = wanted;
    }
    if (on) {
        m_rkApi.Enable(cap);
    } else {
        m_rkApi.Disable(cap);
    }
}

// A unit at or past kUnits is still selected and remembered, but its bindings, capabilities and
// matrix are then not followed.
void GlStateShadow::ActiveTexture(GLenum unit) {
    if (m_eActiveUnit == unit) {
        return;
    }
    m_rkApi.ActiveTexture(unit);
    m_eActiveUnit = unit;
}

// GL keeps the client unit, used for texture-coordinate arrays, apart from the active unit, so it
// has its own copy.
void GlStateShadow::ClientActiveTexture(GLenum unit) {
    if (m_eClientUnit == unit) {
        return;
    }
    m_rkApi.ClientActiveTexture(unit);
    m_eClientUnit = unit;
}

void GlStateShadow::BindTexture(GLenum target, GLuint texture) {
    const int slot = target == GL_TEXTURE_2D         ? 0
                     : target == GL_TEXTURE_CUBE_MAP ? 1
                     : target == GL_TEXTURE_3D       ? 2
                                                     : -1;
    // Other targets, and bindings made while the unit is unknown or out of range, are passed on
    // without being recorded.
    if (slot >= 0 && m_eActiveUnit >= GL_TEXTURE0 && m_eActiveUnit < GL_TEXTURE0 + kUnits) {
        GLuint& bound = m_aauiTextures[m_eActiveUnit - GL_TEXTURE0][static_cast<std::size_t>(slot)];
        if (bound == texture) {
            return;
        }
        bound = texture;
    }
    m_rkApi.BindTexture(target, texture);
}

// Meant for a texture name that is being deleted: GL may hand the same name out again, and a stale
// match here would make BindTexture skip binding the new texture. The scan covers each unit
// because one texture can be bound to several.
void GlStateShadow::ForgetTexture(GLuint texture) {
    for (auto& unit : m_aauiTextures) {
        for (GLuint& bound : unit) {
            if (bound == texture) {
                bound = kUnknownName;
            }
        }
    }
}

void GlStateShadow::BindFramebuffer(GLenum target, GLuint framebuffer) {
    const bool draw = target == GL_FRAMEBUFFER || target == GL_DRAW_FRAMEBUFFER;
    const bool read = target == GL_FRAMEBUFFER || target == GL_READ_FRAMEBUFFER;
    // GL_FRAMEBUFFER binds both points, so both must already match. With 5 bound for drawing and 0
    // for reading, binding 5 to GL_FRAMEBUFFER is still sent.
    if ((!draw || m_uiDrawFramebuffer == framebuffer) &&
        (!read || m_uiReadFramebuffer == framebuffer)) {
        return;
    }
    m_rkApi.BindFramebuffer(target, framebuffer);
    if (draw) {
        m_uiDrawFramebuffer = framebuffer;
    }
    if (read) {
        m_uiReadFramebuffer = framebuffer;
    }
}

void GlStateShadow::MatrixMode(GLenum mode) {
    if (m_eMatrixMode == mode) {
        return;
    }
    m_rkApi.MatrixMode(mode);
    m_eMatrixMode = mode;
}

// `matrix` must point to 16 floats. The mode is switched only when the matrix is sent, so a caller
// about to use other matrix calls must call MatrixMode itself and not rely on this having selected
// `mode`.
void GlStateShadow::LoadMatrix(GLenum mode, const GLfloat* matrix) {
    std::array<GLfloat, 16> m;
    std::memcpy(m.data(), matrix, sizeof(m));
    // Stays true for a texture matrix whose unit is unknown, so that one is loaded each time.
    bool send = true;
    if (mode == GL_PROJECTION) {
        send = Changes(SLOT_PROJECTION, m);
    } else if (mode == GL_MODELVIEW) {
        send = Changes(SLOT_MODELVIEW, m);
    } else if (mode == GL_TEXTURE && m_eActiveUnit >= GL_TEXTURE0 &&
               m_eActiveUnit < GL_TEXTURE0 + kUnits) {
        // Relies on the texture-matrix slots being consecutive, one per unit, in unit order.
        send = Changes(static_cast<Slot>(SLOT_TEXTURE_MATRIX0 + (m_eActiveUnit - GL_TEXTURE0)), m);
    }
    if (send) {
        MatrixMode(mode);
        m_rkApi.LoadMatrixf(matrix);
    }
}

void GlStateShadow::UseProgram(GLuint program) {
    Send(m_rkApi.UseProgram, SLOT_PROGRAM, program);
}

void GlStateShadow::ForgetProgram() {
    Unknown(SLOT_PROGRAM);
}

// Targets other than the array and element buffers have no slot and are bound each time.
void GlStateShadow::BindBuffer(GLenum target, GLuint buffer) {
    if (target == GL_ARRAY_BUFFER ? !Changes(SLOT_ARRAY_BUFFER, buffer)
        : target == GL_ELEMENT_ARRAY_BUFFER ? !Changes(SLOT_ELEMENT_BUFFER, buffer)
                                            : false) {
        return;
    }
    m_rkApi.BindBuffer(target, buffer);
}

void GlStateShadow::ForgetBuffer(GLuint buffer) {
    for (const Slot slot : {SLOT_ARRAY_BUFFER, SLOT_ELEMENT_BUFFER}) {
        GLuint held = 0;
        std::memcpy(&held, m_akSlots[slot].m_aucBytes.data(), sizeof(held));
        // The bytes outlive the known flag, so a match counts only while the slot is known.
        if (m_akSlots[slot].m_bKnown && held == buffer) {
            Unknown(slot);
        }
    }
}

// Bits 1, 2, 4 and 8 of a mask enable red, green, blue and alpha. If all buffers are known to hold
// 15 and {15, 15, 7, 15} is asked for, the masks are not the same, the shared call is skipped, and
// one ColorMaski turns alpha off for buffer 2.
void GlStateShadow::ColorMasks(const std::array<std::uint8_t, kDrawBuffers>& masks) {
    if (m_bColourMasksKnown && masks == m_aucColourMasks) {
        return;
    }
    const auto bit = [](std::uint8_t mask, std::uint8_t b) -> GLboolean {
        return (mask & b) != 0 ? GL_TRUE : GL_FALSE;
    };
    bool same = true;
    for (const std::uint8_t mask : masks) {
        same = same && mask == masks[0];
    }
    if (same || !m_bColourMasksKnown) {
        // One call sets every buffer; the buffers that differ are then set one by one.
        m_rkApi.ColorMask(bit(masks[0], 1), bit(masks[0], 2), bit(masks[0], 4), bit(masks[0], 8));
        // Must precede the loop: it replaces stale entries with what GL now holds, so the loop
        // finds the buffers that really differ.
        m_aucColourMasks.fill(masks[0]);
        m_bColourMasksKnown = true;
    }
    for (std::uint32_t i = 0; i < kDrawBuffers; ++i) {
        if (m_aucColourMasks[i] != masks[i]) {
            m_rkApi.ColorMaski(i, bit(masks[i], 1), bit(masks[i], 2), bit(masks[i], 4),
                               bit(masks[i], 8));
            m_aucColourMasks[i] = masks[i];
        }
    }
}

void GlStateShadow::ColorMask(bool r, bool g, bool b, bool a) {
    const auto mask =
        static_cast<std::uint8_t>((r ? 1 : 0) | (g ? 2 : 0) | (b ? 4 : 0) | (a ? 8 : 0));
    // Lists one mask per draw buffer; with a larger kDrawBuffers the entries left out would become
    // 0 and block writes to those buffers.
    ColorMasks({mask, mask, mask, mask});
}

void GlStateShadow::DepthMask(GLboolean flag) {
    Send(m_rkApi.DepthMask, SLOT_DEPTH_MASK, flag);
}

void GlStateShadow::StencilMask(GLuint mask) {
    Send(m_rkApi.StencilMask, SLOT_STENCIL_MASK, mask);
}

void GlStateShadow::DepthFunc(GLenum func) {
    Send(m_rkApi.DepthFunc, SLOT_DEPTH_FUNC, func);
}

void GlStateShadow::Scissor(GLint x, GLint y, GLsizei w, GLsizei h) {
    Send(m_rkApi.Scissor, SLOT_SCISSOR, x, y, w, h);
}

void GlStateShadow::Viewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    Send(m_rkApi.Viewport, SLOT_VIEWPORT, x, y, w, h);
}

void GlStateShadow::DepthRange(GLdouble n, GLdouble f) {
    Send(m_rkApi.DepthRange, SLOT_DEPTH_RANGE, n, f);
}

void GlStateShadow::BlendFuncSeparate(GLenum s, GLenum d, GLenum sa, GLenum da) {
    // The slot holds all four factors whichever GL call is used, so the short and the separate
    // form can be mixed freely.
    if (Changes(SLOT_BLEND_FUNC, s, d, sa, da)) {
        if (s == sa && d == da) {
            m_rkApi.BlendFunc(s, d);
        } else {
            m_rkApi.BlendFuncSeparate(s, d, sa, da);
        }
    }
}

void GlStateShadow::BlendEquationSeparate(GLenum mode, GLenum alpha) {
    if (Changes(SLOT_BLEND_EQUATION, mode, alpha)) {
        if (mode == alpha) {
            m_rkApi.BlendEquation(mode);
        } else {
            m_rkApi.BlendEquationSeparate(mode, alpha);
        }
    }
}

void GlStateShadow::BlendColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    Send(m_rkApi.BlendColor, SLOT_BLEND_COLOUR, r, g, b, a);
}

void GlStateShadow::AlphaFunc(GLenum func, GLclampf ref) {
    Send(m_rkApi.AlphaFunc, SLOT_ALPHA_FUNC, func, ref);
}

void GlStateShadow::CullFace(GLenum mode) {
    Send(m_rkApi.CullFace, SLOT_CULL_FACE, mode);
}

void GlStateShadow::PolygonMode(GLenum mode) {
    if (Changes(SLOT_POLYGON_MODE, mode)) {
        m_rkApi.PolygonMode(GL_FRONT_AND_BACK, mode);
    }
}

void GlStateShadow::PolygonOffset(GLfloat factor, GLfloat units) {
    Send(m_rkApi.PolygonOffset, SLOT_POLYGON_OFFSET, factor, units);
}

// Any face other than GL_BACK sets both sides, so a caller wanting different sides sets the shared
// values first and GL_BACK after.
void GlStateShadow::StencilFunc(GLenum face, GLenum func, GLint ref, GLuint mask) {
    if (face == GL_BACK) {
        if (Changes(SLOT_STENCIL_FUNC_BACK, func, ref, mask)) {
            m_rkApi.StencilFuncSeparate(GL_BACK, func, ref, mask);
        }
        return;
    }
    const bool front = Changes(SLOT_STENCIL_FUNC_FRONT, func, ref, mask);
    // Both slots are tested before the `||`; testing inside it would skip the back slot whenever
    // the front one changed, leaving its copy out of date.
    const bool back = Changes(SLOT_STENCIL_FUNC_BACK, func, ref, mask);
    if (front || back) {
        m_rkApi.StencilFunc(func, ref, mask);
    }
}

void GlStateShadow::StencilOp(GLenum face, GLenum fail, GLenum zfail, GLenum zpass) {
    if (face == GL_BACK) {
        if (Changes(SLOT_STENCIL_OP_BACK, fail, zfail, zpass)) {
            m_rkApi.StencilOpSeparate(GL_BACK, fail, zfail, zpass);
        }
        return;
    }
    // As in StencilFunc, both slots are updated before the decision, since one StencilOp call sets
    // both sides.
    const bool front = Changes(SLOT_STENCIL_OP_FRONT, fail, zfail, zpass);
    const bool back = Changes(SLOT_STENCIL_OP_BACK, fail, zfail, zpass);
    if (front || back) {
        m_rkApi.StencilOp(fail, zfail, zpass);
    }
}

void GlStateShadow::ShadeModel(GLenum mode) {
    Send(m_rkApi.ShadeModel, SLOT_SHADE_MODEL, mode);
}

void GlStateShadow::ProvokingVertex(GLenum mode) {
    Send(m_rkApi.ProvokingVertex, SLOT_PROVOKING_VERTEX, mode);
}

void GlStateShadow::PointSize(GLfloat size) {
    Send(m_rkApi.PointSize, SLOT_POINT_SIZE, size);
}

void GlStateShadow::LightModeli(GLenum name, GLint value) {
    SendNamed(m_rkApi.LightModeli, name, value,
              {{GL_LIGHT_MODEL_COLOR_CONTROL, SLOT_COLOUR_CONTROL},
               {GL_LIGHT_MODEL_LOCAL_VIEWER, SLOT_LOCAL_VIEWER},
               {GL_LIGHT_MODEL_TWO_SIDE, SLOT_TWO_SIDE}});
}

void GlStateShadow::LightModelAmbient(const GLfloat colour[4]) {
    if (Changes(SLOT_LIGHT_AMBIENT, colour[0], colour[1], colour[2], colour[3])) {
        m_rkApi.LightModelfv(GL_LIGHT_MODEL_AMBIENT, colour);
    }
}

void GlStateShadow::ColorMaterial(GLenum face, GLenum mode) {
    Send(m_rkApi.ColorMaterial, SLOT_COLOUR_MATERIAL, face, mode);
}

void GlStateShadow::Shininess(GLfloat value) {
    if (Changes(SLOT_SHININESS, value)) {
        m_rkApi.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, value);
    }
}

// Start, end and density are not in this table; they belong to Fogf, whose table has their slots.
void GlStateShadow::Fogi(GLenum name, GLint value) {
    SendNamed(m_rkApi.Fogi, name, value,
              {{GL_FOG_MODE, SLOT_FOG_MODE},
               {GL_FOG_COORD_SRC, SLOT_FOG_SOURCE},
               {GL_FOG_DISTANCE_MODE_NV, SLOT_FOG_DISTANCE}});
}

void GlStateShadow::Fogf(GLenum name, GLfloat value) {
    SendNamed(m_rkApi.Fogf, name, value,
              {{GL_FOG_START, SLOT_FOG_START}, {GL_FOG_END, SLOT_FOG_END}, {GL_FOG_DENSITY, SLOT_FOG_DENSITY}});
}

void GlStateShadow::FogColour(const GLfloat colour[4]) {
    if (Changes(SLOT_FOG_COLOUR, colour[0], colour[1], colour[2], colour[3])) {
        m_rkApi.Fogfv(GL_FOG_COLOR, colour);
    }
}

void GlStateShadow::Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    Send(m_rkApi.Color4f, SLOT_COLOUR, r, g, b, a);
}

void GlStateShadow::SecondaryColor3f(GLfloat r, GLfloat g, GLfloat b) {
    Send(m_rkApi.SecondaryColor3f, SLOT_SECONDARY, r, g, b);
}

void GlStateShadow::Normal3f(GLfloat x, GLfloat y, GLfloat z) {
    Send(m_rkApi.Normal3f, SLOT_NORMAL, x, y, z);
}

// `values` is a set of VALUE_ bits. Drawing with a colour, secondary colour or normal array
// enabled leaves GL's current value of it undefined, so the next Color4f, SecondaryColor3f or
// Normal3f must be sent even if its arguments repeat.
void GlStateShadow::ForgetCurrent(std::uint32_t values) {
    if (values & VALUE_COLOUR) {
        Unknown(SLOT_COLOUR);
    }
    if (values & VALUE_SECONDARY) {
        Unknown(SLOT_SECONDARY);
    }
    if (values & VALUE_NORMAL) {
        Unknown(SLOT_NORMAL);
    }
}

} // namespace platform::gl_d3d9

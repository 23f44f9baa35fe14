#pragma once
// What the OpenGL back end last gave GL of the context's state: a call that would set what
// GL already holds is left out. A software driver takes up every state call (a lookup, a
// comparison, state marked changed, so that the next draw checks it again), and the
// Direct3D state is carried out whole before each draw. Everything in the back end that
// sets these states goes through here, so the shadow never lags GL; where GL changes one
// of them by itself (a deleted object's binding, values left undefined by a draw) the
// caller forgets it, and Forget makes everything unknown again.

#include "platform/GlApi.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace platform::gl_d3d9 {

class GlStateShadow {
public:
    // Texture units and draw buffers whose state is followed.
    static constexpr std::uint32_t kUnits = 16;
    static constexpr std::uint32_t kDrawBuffers = 4;

    explicit GlStateShadow(const gl::GlApi& api) : m_rkApi(api) { Forget(); }
    GlStateShadow(const GlStateShadow&) = delete;
    GlStateShadow& operator=(const GlStateShadow&) = delete;

    // Nothing is known: every state is given to GL again when next set.
    void Forget();

    // Capabilities; a cap the shadow does not follow is always passed on.
    void Set(GLenum cap, bool on);
    void Enable(GLenum cap) { Set(cap, true); }
    void Disable(GLenum cap) { Set(cap, false); }

    void ActiveTexture(GLenum unit);
    void ClientActiveTexture(GLenum unit);
    // The 2D, cube and 3D textures bound on the active unit; other targets are passed on.
    void BindTexture(GLenum target, GLuint texture);
    // A texture is being deleted: GL unbinds it from every unit.
    void ForgetTexture(GLuint texture);
    // The draw and read framebuffers (GL_FRAMEBUFFER: both).
    void BindFramebuffer(GLenum target, GLuint framebuffer);
    // The matrix mode, and a load of a mode's matrix (for the texture matrix, the active
    // unit's): the mode is switched only for a load GL needs. A push, load and pop made
    // straight through the table after MatrixMode leave the shadow right.
    void MatrixMode(GLenum mode);
    void LoadMatrix(GLenum mode, const GLfloat* matrix);
    void UseProgram(GLuint program);
    // A program is being deleted: the one in use is unknown.
    void ForgetProgram();
    // Array and element array buffers are followed; other targets are passed on.
    void BindBuffer(GLenum target, GLuint buffer);
    // A buffer is being deleted: GL unbinds it where it is bound.
    void ForgetBuffer(GLuint buffer);

    // The colour write mask of each draw buffer (bits: red 1, green 2, blue 4, alpha 8),
    // set with as few calls as GL needs.
    void ColorMasks(const std::array<std::uint8_t, kDrawBuffers>& masks);
    void ColorMask(bool r, bool g, bool b, bool a);
    void DepthMask(GLboolean flag);
    void StencilMask(GLuint mask);
    void DepthFunc(GLenum func);
    void Scissor(GLint x, GLint y, GLsizei w, GLsizei h);
    void Viewport(GLint x, GLint y, GLsizei w, GLsizei h);
    void DepthRange(GLdouble n, GLdouble f);
    void BlendFunc(GLenum s, GLenum d) { BlendFuncSeparate(s, d, s, d); }
    void BlendFuncSeparate(GLenum s, GLenum d, GLenum sa, GLenum da);
    void BlendEquation(GLenum mode) { BlendEquationSeparate(mode, mode); }
    void BlendEquationSeparate(GLenum mode, GLenum alpha);
    void BlendColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
    void AlphaFunc(GLenum func, GLclampf ref);
    void CullFace(GLenum mode);
    void PolygonMode(GLenum mode); // both faces
    void PolygonOffset(GLfloat factor, GLfloat units);
    // Stencil function and operations of both faces (GL_FRONT_AND_BACK) or the back ones.
    void StencilFunc(GLenum face, GLenum func, GLint ref, GLuint mask);
    void StencilOp(GLenum face, GLenum fail, GLenum zfail, GLenum zpass);
    void ShadeModel(GLenum mode);
    void ProvokingVertex(GLenum mode);
    void PointSize(GLfloat size);
    // GL_LIGHT_MODEL_COLOR_CONTROL, LOCAL_VIEWER and TWO_SIDE; others are passed on.
    void LightModeli(GLenum name, GLint value);
    void LightModelAmbient(const GLfloat colour[4]);
    void ColorMaterial(GLenum face, GLenum mode);
    void Shininess(GLfloat value); // of both faces
    // GL_FOG_MODE, GL_FOG_COORD_SRC and the distance mode; start, end and density; colour.
    void Fogi(GLenum name, GLint value);
    void Fogf(GLenum name, GLfloat value);
    void FogColour(const GLfloat colour[4]);
    // The current vertex values used where no array gives them. A draw that reads one from
    // an array leaves it undefined: the caller forgets it (ForgetCurrent, VALUE_ bits).
    void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
    void SecondaryColor3f(GLfloat r, GLfloat g, GLfloat b);
    void Normal3f(GLfloat x, GLfloat y, GLfloat z);
    static constexpr std::uint32_t VALUE_COLOUR = 0x1;
    static constexpr std::uint32_t VALUE_SECONDARY = 0x2;
    static constexpr std::uint32_t VALUE_NORMAL = 0x4;
    void ForgetCurrent(std::uint32_t values);

private:
    enum Slot : std::uint32_t {
        SLOT_PROGRAM, SLOT_ARRAY_BUFFER, SLOT_ELEMENT_BUFFER, SLOT_DEPTH_MASK, SLOT_STENCIL_MASK,
        SLOT_DEPTH_FUNC, SLOT_SCISSOR, SLOT_VIEWPORT, SLOT_DEPTH_RANGE, SLOT_BLEND_FUNC,
        SLOT_BLEND_EQUATION, SLOT_BLEND_COLOUR, SLOT_ALPHA_FUNC, SLOT_CULL_FACE,
        SLOT_POLYGON_MODE, SLOT_POLYGON_OFFSET, SLOT_STENCIL_FUNC_FRONT, SLOT_STENCIL_FUNC_BACK,
        SLOT_STENCIL_OP_FRONT, SLOT_STENCIL_OP_BACK, SLOT_SHADE_MODEL, SLOT_PROVOKING_VERTEX,
        SLOT_POINT_SIZE, SLOT_COLOUR_CONTROL, SLOT_LOCAL_VIEWER, SLOT_TWO_SIDE,
        SLOT_LIGHT_AMBIENT, SLOT_COLOUR_MATERIAL, SLOT_SHININESS, SLOT_FOG_MODE,
        SLOT_FOG_SOURCE, SLOT_FOG_DISTANCE, SLOT_FOG_START, SLOT_FOG_END, SLOT_FOG_DENSITY,
        SLOT_FOG_COLOUR, SLOT_COLOUR, SLOT_SECONDARY, SLOT_NORMAL,
        SLOT_PROJECTION, SLOT_MODELVIEW, SLOT_TEXTURE_MATRIX0,
        SLOT_COUNT = SLOT_TEXTURE_MATRIX0 + kUnits
    };
    static constexpr std::size_t kSlotBytes = 64; // a matrix
    struct SlotValue {
        bool m_bKnown = false;
        std::array<std::uint8_t, kSlotBytes> m_aucBytes{};
    };
    // Whether `values` differ from what the slot holds; the slot takes them.
    // A slot is always given the same types, so their bytes alone are compared.
    template <class... Values> bool Changes(Slot slot, const Values&... values) {
        constexpr std::size_t kBytes = (sizeof(Values) + ... + 0);
        static_assert(kBytes <= kSlotBytes);
        std::array<std::uint8_t, kBytes> bytes;
        std::size_t at = 0;
        ((std::memcpy(bytes.data() + at, &values, sizeof(Values)), at += sizeof(Values)), ...);
        SlotValue& held = m_akSlots[slot];
        if (held.m_bKnown && std::memcmp(held.m_aucBytes.data(), bytes.data(), kBytes) == 0) {
            return false;
        }
        std::memcpy(held.m_aucBytes.data(), bytes.data(), kBytes);
        held.m_bKnown = true;
        return true;
    }
    // Calls `call` with the values unless the slot holds them already.
    template <class Call, class... Values>
    void Send(Call call, Slot slot, const Values&... values) {
        if (Changes(slot, values...)) {
            call(values...);
        }
    }
    // For a call that sets one of several named values: the slot that follows `name`
    // (others are always passed on), then as Send.
    template <class Call, class Value>
    void SendNamed(Call call, GLenum name, const Value& value,
                   std::initializer_list<std::pair<GLenum, Slot>> slots) {
        Slot slot = SLOT_COUNT;
        for (const auto& [followed, held] : slots) {
            slot = followed == name ? held : slot;
        }
        if (slot == SLOT_COUNT || Changes(slot, value)) {
            call(name, value);
        }
    }
    void Unknown(Slot slot) { m_akSlots[slot].m_bKnown = false; }
    // The index of a followed cap (of the active unit for per-unit caps); -1: not followed.
    int CapIndex(GLenum cap) const;

    const gl::GlApi& m_rkApi;
    std::array<SlotValue, SLOT_COUNT> m_akSlots{};
    // Per cap: -1 unknown, 0 off, 1 on.
    static constexpr int kGlobalCaps = 24;
    static constexpr int kUnitCaps = 7;
    std::array<std::int8_t, kGlobalCaps + kUnitCaps * kUnits> m_aiCaps{};
    static constexpr GLuint kUnknownName = ~0u;
    GLenum m_eActiveUnit = GL_NONE;
    GLenum m_eClientUnit = GL_NONE;
    // Per unit: the 2D, cube and 3D texture bound.
    std::array<std::array<GLuint, 3>, kUnits> m_aauiTextures{};
    GLuint m_uiDrawFramebuffer = kUnknownName;
    GLuint m_uiReadFramebuffer = kUnknownName;
    GLenum m_eMatrixMode = GL_NONE;
    std::array<std::uint8_t, kDrawBuffers> m_aucColourMasks{};
    bool m_bColourMasksKnown = false;
};

} // namespace platform::gl_d3d9

// Vertex and pixel programs on the OpenGL device: byte code translated to GLSL when it is
// created, linked in pairs on first use, fed from the device's constant registers and
// vertex streams at every draw.

#include "platform/D3D9GlDeviceImpl.h"
#include "platform/Log.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace platform::gl_d3d9 {
namespace {

// The highest register count a constant file may reach. StoreProgramRegisters refuses a range that
// ends past it, and the constant setters test the same limit before they read the caller's data
// for recording. At four floats a register, the float file tops out at 4096 * 4 * 4 = 65536 bytes.
constexpr std::size_t kGlProgramMaxRegisters = 4096;

// Counting starts at 1 because CurrentProgram uses 0 in its key for a stage without a shader. A
// number is handed out once and not taken back, so a key made for a destroyed shader cannot match
// a later one, which a pointer or a GL name could. The counter is atomic and shared by the whole
// process, not held per device.
std::atomic<std::uint64_t>& GlProgramSerials() {
    static std::atomic<std::uint64_t> next{1};
    return next;
}

// Writes count registers of perRegister values each into a file that grows on demand. With start
// 4, count 2 and perRegister 4, end is 6, so an empty file grows to 24 values, 0 to 15 stay zero
// and the data lands in 16 to 23. The file never shrinks, and a refused call leaves it as it was.
template <class T>
bool StoreProgramRegisters(std::vector<T>& file, std::uint32_t start, const T* data,
                           std::uint32_t count, std::uint32_t perRegister) {
    // A null pointer is accepted only together with a count of zero, where nothing is read through
    // it.
    if (!data && count != 0) {
        return false;
    }
    // Widened before the addition: in 32 bits a huge start plus count could wrap to a small number
    // and pass the limit below.
    const std::size_t end = static_cast<std::size_t>(start) + count;
    if (end > kGlProgramMaxRegisters) {
        return false;
    }
    if (file.size() < end * perRegister) {
        file.resize(end * perRegister, T{});
    }
    std::copy(data, data + static_cast<std::size_t>(count) * perRegister,
              file.begin() + static_cast<std::ptrdiff_t>(start) * perRegister);
    return true;
}

// Registers of a file as bytes (zeros past what was ever written).
void CopyProgramRegister(const void* file, std::size_t fileBytes, std::size_t at,
                         std::size_t bytes, std::uint8_t* out) {
    std::memset(out, 0, bytes);
    // Covers a register wholly past the end as well as an empty file, whose data pointer may be
    // null. A range that straddles the end is copied in part: 32 bytes wanted at 16 from a file of
    // 32 gives 16 copied bytes and 16 zeros.
    if (at < fileBytes) {
        std::memcpy(out, static_cast<const std::uint8_t*>(file) + at,
                    std::min(bytes, fileBytes - at));
    }
}

// Reads the log of a shader or of a program, as the flag says. The two kinds of object have
// separate entry points in GL, so the flag must match the object passed.
std::string GlInfoLog(const gl::GlApi& gl, GLuint object, bool program) {
    GLint length = 0;
    program ? gl.GetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : gl.GetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminating zero, and it is 0 when there is no log. At least one byte
    // is kept so that the call below has a buffer to point at.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    GLsizei written = 0;
    program ? gl.GetProgramInfoLog(object, length, &written, log.data())
            : gl.GetShaderInfoLog(object, length, &written, log.data());
    // The written count leaves out the terminator, so the string is cut to the text alone: a log
    // of "abc" reports length 4 and written 3.
    log.resize(static_cast<std::size_t>(std::max(written, 0)));
    return log;
}

// How GL reads a declaration type: components (or GL_BGRA), component type, normalized.
bool GlProgramAttributeFormat(std::uint8_t type, GLint& size, GLenum& glType, bool& normalized) {
    normalized = false;
    switch (type) {
    case D3DDECLTYPE_FLOAT1:
    case D3DDECLTYPE_FLOAT2:
    case D3DDECLTYPE_FLOAT3:
    case D3DDECLTYPE_FLOAT4:
        // Relies on the four float types being numbered in a row: FLOAT3 is two above FLOAT1,
        // which gives 2 + 1 = 3 components.
        size = type - D3DDECLTYPE_FLOAT1 + 1;
        glType = GL_FLOAT;
        return true;
    case D3DDECLTYPE_D3DCOLOR:
        // A D3DCOLOR lies in memory as blue, green, red, alpha. GL_BGRA in place of a component
        // count makes GL swap them back to red first, and GL takes it for bytes only when they are
        // normalized.
        size = GL_BGRA;
        glType = GL_UNSIGNED_BYTE;
        normalized = true;
        return true;
    case D3DDECLTYPE_UBYTE4:
    case D3DDECLTYPE_UBYTE4N:
        size = 4;
        glType = GL_UNSIGNED_BYTE;
        // The plain type reaches the program as whole numbers, so a byte of 255 reads 255.0, which
        // suits blend indices. The N type reads the same byte as 1.0.
        normalized = type == D3DDECLTYPE_UBYTE4N;
        return true;
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_SHORT4:
    case D3DDECLTYPE_SHORT2N:
    case D3DDECLTYPE_SHORT4N:
        size = (type == D3DDECLTYPE_SHORT2 || type == D3DDECLTYPE_SHORT2N) ? 2 : 4;
        glType = GL_SHORT;
        normalized = type == D3DDECLTYPE_SHORT2N || type == D3DDECLTYPE_SHORT4N;
        return true;
    case D3DDECLTYPE_USHORT2N:
    case D3DDECLTYPE_USHORT4N:
        size = type == D3DDECLTYPE_USHORT2N ? 2 : 4;
        glType = GL_UNSIGNED_SHORT;
        normalized = true;
        return true;
    case D3DDECLTYPE_FLOAT16_2:
    case D3DDECLTYPE_FLOAT16_4:
        size = type == D3DDECLTYPE_FLOAT16_2 ? 2 : 4;
        glType = GL_HALF_FLOAT;
        return true;
    default:
        // The caller must not use size and glType after this, since neither has been set.
        return false;
    }
}

// The elements a flexible vertex format stands for, in its byte order.
std::vector<D3DVERTEXELEMENT9> GlProgramFvfElements(std::uint32_t fvf) {
    // The elements all belong to stream 0 and are packed without gaps, so the order of the add
    // calls is the layout itself: moving one would shift the offset of everything after it.
    // Position, diffuse and one default texture set give offsets 0, 12 and 16. No end marker is
    // appended; CollectProgramArrays copes with lists with or without one.
    std::vector<D3DVERTEXELEMENT9> elements;
    std::uint16_t offset = 0;
    auto add = [&](std::uint8_t type, std::uint8_t usage, std::uint8_t index,
                   std::uint16_t bytes) {
        elements.push_back({0, offset, type, 0, usage, index});
        offset = static_cast<std::uint16_t>(offset + bytes);
    };
    const std::uint32_t position = fvf & D3DFVF_POSITION_MASK;
    if (position == D3DFVF_XYZ) {
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0, 12);
    } else if (position == D3DFVF_XYZRHW) {
        add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT, 0, 16);
    } else if (position == D3DFVF_XYZW) {
        add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION, 0, 16);
    } else if (position >= D3DFVF_XYZB1 && position <= D3DFVF_XYZB5) {
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0, 12);
        // The XYZB formats are two apart, so XYZB3 gives 3 betas. When the last beta holds packed
        // indices it is taken off the weights: XYZB3 with LASTBETA_UBYTE4 becomes a FLOAT2 weight
        // at offset 12 and a UBYTE4 at offset 20. XYZB1 with indices has no weight element at all.
        std::uint32_t betas = (position - D3DFVF_XYZB1) / 2 + 1;
        const bool indices = (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0;
        if (indices) {
            --betas;
        }
        if (betas > 0) {
            // No declaration type has five floats, so five betas are declared as FLOAT4. The
            // offset still moves on by the full 20 bytes, which keeps the elements behind them in
            // place.
            add(static_cast<std::uint8_t>(D3DDECLTYPE_FLOAT1 + std::min(betas, 4u) - 1),
                D3DDECLUSAGE_BLENDWEIGHT, 0, static_cast<std::uint16_t>(betas * 4));
        }
        if (indices) {
            add((fvf & D3DFVF_LASTBETA_D3DCOLOR) ? D3DDECLTYPE_D3DCOLOR : D3DDECLTYPE_UBYTE4,
                D3DDECLUSAGE_BLENDINDICES, 0, 4);
        }
    }
    if (fvf & D3DFVF_NORMAL) {
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0, 12);
    }
    if (fvf & D3DFVF_PSIZE) {
        add(D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0, 4);
    }
    if (fvf & D3DFVF_DIFFUSE) {
        add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0, 4);
    }
    if (fvf & D3DFVF_SPECULAR) {
        add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1, 4);
    }
    const std::uint32_t sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    for (std::uint32_t set = 0; set < sets && set < 8; ++set) {
        // Two bits per texture set, from bit 16 upwards, choose its size. The table follows the
        // format's own coding, in which 0 means two floats and 3 means one, so it is not in order
        // of size. A set coded 1 is a FLOAT3 and advances the offset by 3 * 4 = 12 bytes.
        static constexpr std::uint8_t kTypes[4] = {D3DDECLTYPE_FLOAT2, D3DDECLTYPE_FLOAT3,
                                                   D3DDECLTYPE_FLOAT4, D3DDECLTYPE_FLOAT1};
        const std::uint8_t type = kTypes[(fvf >> (16 + set * 2)) & 3];
        add(type, D3DDECLUSAGE_TEXCOORD, static_cast<std::uint8_t>(set),
            static_cast<std::uint16_t>((type - D3DDECLTYPE_FLOAT1 + 1) * 4));
    }
    return elements;
}

} // namespace

// --- programs ---------------------------------------------------------------------------------

GlProgramShaderBase::GlProgramShaderBase(GlContextPtr context, std::vector<std::uint32_t> tokens,
                                         TranslatedShader translated)
    : m_spContext(std::move(context)), m_kTokens(std::move(tokens)),
      m_kTranslated(std::move(translated)), m_uiSerial(GlProgramSerials()++) {}

// Linked programs go first, while the translation they point into is still alive: this body runs
// before the members are destroyed. The device pointer may already be null, in which case there
// are no programs to drop, but the context is still held here and can delete the GL shader.
GlProgramShaderBase::~GlProgramShaderBase() {
    if (m_spContext->m_pkDevice) {
        m_spContext->m_pkDevice->ForgetProgramShader(m_uiSerial);
    }
    if (m_uiShader) {
        m_spContext->MakeCurrent();
        m_spContext->m_kApi.DeleteShader(m_uiShader);
    }
}

// Compiles at most once. CurrentProgram calls this when it first links a pair holding this shader,
// and later pairs reuse the same GL object. A failure is remembered too: later calls return 0 at
// once, and log is filled only by the call that actually failed.
GLuint GlProgramShaderBase::Compile(std::string& log) {
    if (m_uiShader || m_bCompileFailed) {
        return m_uiShader;
    }
    m_spContext->MakeCurrent();
    const gl::GlApi& gl = m_spContext->m_kApi;
    const GLuint shader = gl.CreateShader(
        m_kTranslated.m_eKind == ShaderKind::VERTEX ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const GLchar* text = m_kTranslated.m_kGlsl.c_str();
    const auto length = static_cast<GLint>(m_kTranslated.m_kGlsl.size());
    // The length is passed along, so GL does not look for a terminating zero.
    gl.ShaderSource(shader, 1, &text, &length);
    gl.CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        log = GlInfoLog(gl, shader, false);
        gl.DeleteShader(shader);
        m_bCompileFailed = true;
        return 0;
    }
    m_uiShader = shader;
    return shader;
}

// Works as a two-step query: with null data only the byte count is returned, and with a buffer
// *size must state its room on entry. Ten tokens need 40 bytes. When the room is too small nothing
// is written, not even the needed size. The bytes are the tokens given at creation, not the GLSL.
HRESULT GlProgramShaderBase::CopyFunction(void* data, std::uint32_t* size) const {
    if (!size) {
        return D3DERR_INVALIDCALL;
    }
    const auto bytes = static_cast<std::uint32_t>(m_kTokens.size() * sizeof(std::uint32_t));
    if (data) {
        if (*size < bytes) {
            return D3DERR_INVALIDCALL;
        }
        std::memcpy(data, m_kTokens.data(), bytes);
    }
    *size = bytes;
    return D3D_OK;
}

// Only the translation happens here, so malformed byte code is refused at once, while errors from
// the GL compiler surface at the first draw that needs the program. The tokens are copied, because
// CopyFunction must return them after the caller's array is gone. On failure *shader is not
// written.
HRESULT GlDevice::CreateVertexShader(const std::uint32_t* function, std::uint32_t tokenCount,
                                     IDirect3DVertexShader9** shader) {
    Gate();
    NoteOutsideChange();
    TranslatedShader translated;
    std::string error;
    if (!shader || !TranslateShader(function, tokenCount, translated, error) ||
        translated.m_eKind != ShaderKind::VERTEX) {
        // The error text is empty when the tokens translated well but belong to the other stage,
        // or when the out pointer was null and no translation ran. The fixed text stands in for
        // both.
        Log(LogLevel::Warning, "CreateVertexShader> %s",
            error.empty() ? "not a vertex program" : error.c_str());
        return D3DERR_INVALIDCALL;
    }
    *shader = new GlVertexShader(m_spContext,
                                 std::vector<std::uint32_t>(function, function + tokenCount),
                                 std::move(translated));
    return D3D_OK;
}

// The counterpart of CreateVertexShader: the kind found in the byte code has to be PIXEL, so a
// vertex program handed in here is refused even though it translates.
HRESULT GlDevice::CreatePixelShader(const std::uint32_t* function, std::uint32_t tokenCount,
                                    IDirect3DPixelShader9** shader) {
    Gate();
    NoteOutsideChange();
    TranslatedShader translated;
    std::string error;
    if (!shader || !TranslateShader(function, tokenCount, translated, error) ||
        translated.m_eKind != ShaderKind::PIXEL) {
        Log(LogLevel::Warning, "CreatePixelShader> %s",
            error.empty() ? "not a pixel program" : error.c_str());
        return D3DERR_INVALIDCALL;
    }
    *shader = new GlPixelShader(m_spContext,
                                std::vector<std::uint32_t>(function, function + tokenCount),
                                std::move(translated));
    return D3D_OK;
}

// Changes the binding alone. No GL program is chosen or linked until CurrentProgram looks at both
// stages together, so setting the two shaders one after the other does not link the pair in
// between. A null shader is allowed and leaves the stage empty.
HRESULT GlDevice::SetVertexShader(IDirect3DVertexShader9* shader) {
    Gate();
    // Noting does not replace the call: the binding below is made as well, and the kept command
    // later runs this same method with the kept shader.
    if (Noting()) {
        FoldCommand(CMD_VERTEX_SHADER, shader);
        Keep([this, kept = Kept<IDirect3DVertexShader9>(shader)] { SetVertexShader(kept.Get()); });
    }
    Hold(m_pkVertexShader, shader);
    NoteBindingSet();
    return D3D_OK;
}

HRESULT GlDevice::SetPixelShader(IDirect3DPixelShader9* shader) {
    Gate();
    if (Noting()) {
        FoldCommand(CMD_PIXEL_SHADER, shader);
        Keep([this, kept = Kept<IDirect3DPixelShader9>(shader)] { SetPixelShader(kept.Get()); });
    }
    Hold(m_pkPixelShader, shader);
    NoteBindingSet();
    return D3D_OK;
}

HRESULT GlDevice::GetVertexShader(IDirect3DVertexShader9** shader) {
    Gate();
    return HandOut(m_pkVertexShader, shader);
}

HRESULT GlDevice::GetPixelShader(IDirect3DPixelShader9** shader) {
    Gate();
    return HandOut(m_pkPixelShader, shader);
}

// The values go into the device's own register file and not to GL. UploadProgramConstants picks
// out the registers a program reads when it is drawn with, so constants may be set before, between
// or after shader changes. The five setters that follow work the same way on their own files.
HRESULT GlDevice::SetVertexShaderConstantF(std::uint32_t start, const float* data,
                                           std::uint32_t count) {
    Gate();
    // The same limits that StoreProgramRegisters applies are tested ahead of it, since the lines
    // below read count registers through data. A call that will be refused is therefore not
    // recorded either.
    if (Noting() && data && static_cast<std::size_t>(start) + count <= kGlProgramMaxRegisters) {
        FoldCommand(CMD_VERTEX_FLOATS, start, count);
        Fold(data, static_cast<std::size_t>(count) * 4 * sizeof(float));
        // The values are copied into the command, as the caller may reuse its array as soon as
        // this returns.
        Keep([this, start, count, values = std::vector<float>(data, data + static_cast<std::size_t>(count) * 4)] {
            SetVertexShaderConstantF(start, values.data(), count);
        });
    }
    // Stages are numbered 0 for vertex and 1 for pixel, here and in the per-stage arrays of a
    // linked program.
    NoteConstantsSet(0);
    return StoreProgramRegisters(m_kVertexConstants, start, data, count, 4) ? D3D_OK
                                                                            : D3DERR_INVALIDCALL;
}

// Integer registers hold four values each, like the float ones, but live in a separate file:
// setting c0 and i0 touches different storage.
HRESULT GlDevice::SetVertexShaderConstantI(std::uint32_t start, const std::int32_t* data,
                                           std::uint32_t count) {
    Gate();
    if (Noting() && data && static_cast<std::size_t>(start) + count <= kGlProgramMaxRegisters) {
        FoldCommand(CMD_VERTEX_INTS, start, count);
        Fold(data, static_cast<std::size_t>(count) * 4 * sizeof(std::int32_t));
        Keep([this, start, count, values = std::vector<std::int32_t>(data, data + static_cast<std::size_t>(count) * 4)] {
            SetVertexShaderConstantI(start, values.data(), count);
        });
    }
    NoteConstantsSet(0);
    return StoreProgramRegisters(m_kVertexIntConstants, start, data, count, 4)
               ? D3D_OK
               : D3DERR_INVALIDCALL;
}

// A boolean register is a single 32-bit integer, so the stride is 1 where the float and integer
// files have 4. Values are stored as given.
HRESULT GlDevice::SetVertexShaderConstantB(std::uint32_t start, const std::int32_t* data,
                                           std::uint32_t count) {
    Gate();
    if (Noting() && data && static_cast<std::size_t>(start) + count <= kGlProgramMaxRegisters) {
        FoldCommand(CMD_VERTEX_BOOLS, start, count);
        Fold(data, static_cast<std::size_t>(count) * 1 * sizeof(std::int32_t));
        Keep([this, start, count, values = std::vector<std::int32_t>(data, data + static_cast<std::size_t>(count) * 1)] {
            SetVertexShaderConstantB(start, values.data(), count);
        });
    }
    NoteConstantsSet(0);
    return StoreProgramRegisters(m_kVertexBoolConstants, start, data, count, 1)
               ? D3D_OK
               : D3DERR_INVALIDCALL;
}

// Pixel constants have files of their own, so the same register number can hold different values
// for the two stages.
HRESULT GlDevice::SetPixelShaderConstantF(std::uint32_t start, const float* data,
                                          std::uint32_t count) {
    Gate();
    if (Noting() && data && static_cast<std::size_t>(start) + count <= kGlProgramMaxRegisters) {
        FoldCommand(CMD_PIXEL_FLOATS, start, count);
        Fold(data, static_cast<std::size_t>(count) * 4 * sizeof(float));
        Keep([this, start, count, values = std::vector<float>(data, data + static_cast<std::size_t>(count) * 4)] {
            SetPixelShaderConstantF(start, values.data(), count);
        });
    }
    NoteConstantsSet(1);
    return StoreProgramRegisters(m_kPixelConstants, start, data, count, 4) ? D3D_OK
                                                                           : D3DERR_INVALIDCALL;
}

HRESULT GlDevice::SetPixelShaderConstantI(std::uint32_t start, const std::int32_t* data,
                                          std::uint32_t count) {
    Gate();
    if (Noting() && data && static_cast<std::size_t>(start) + count <= kGlProgramMaxRegisters) {
        FoldCommand(CMD_PIXEL_INTS, start, count);
        Fold(data, static_cast<std::size_t>(count) * 4 * sizeof(std::int32_t));
        Keep([this, start, count, values = std::vector<std::int32_t>(data, data + static_cast<std::size_t>(count) * 4)] {
            SetPixelShaderConstantI(start, values.data(), count);
        });
    }
    NoteConstantsSet(1);
    return StoreProgramRegisters(m_kPixelIntConstants, start, data, count, 4)
               ? D3D_OK
               : D3DERR_INVALIDCALL;
}

HRESULT GlDevice::SetPixelShaderConstantB(std::uint32_t start, const std::int32_t* data,
                                          std::uint32_t count) {
    Gate();
    if (Noting() && data && static_cast<std::size_t>(start) + count <= kGlProgramMaxRegisters) {
        FoldCommand(CMD_PIXEL_BOOLS, start, count);
        Fold(data, static_cast<std::size_t>(count) * 1 * sizeof(std::int32_t));
        Keep([this, start, count, values = std::vector<std::int32_t>(data, data + static_cast<std::size_t>(count) * 1)] {
            SetPixelShaderConstantB(start, values.data(), count);
        });
    }
    NoteConstantsSet(1);
    return StoreProgramRegisters(m_kPixelBoolConstants, start, data, count, 1)
               ? D3D_OK
               : D3DERR_INVALIDCALL;
}

// Called from a shader's destructor. One shader can sit in several pairs, so every key with the
// serial in either half goes: dropping vertex shader 3 removes both (3, 5) and (3, 6). This has to
// happen before the shader is gone, because a LinkedProgram holds pointers into its translation.
void GlDevice::ForgetProgramShader(std::uint64_t serial) {
    m_spContext->MakeCurrent();
    for (auto it = m_kPrograms.begin(); it != m_kPrograms.end();) {
        if (it->first.first == serial || it->first.second == serial) {
            // The records of what is bound are cleared before the names are deleted. GL may give a
            // freed name to the next object, and a stale record would then make a needed bind look
            // already done.
            ForgetBoundBlocks(it->second);
            State().ForgetProgram();
            Api().DeleteProgram(it->second.m_uiProgram);
            // A stage without a block has buffer name 0, which GL ignores when deleting.
            Api().DeleteBuffers(2, it->second.m_auiBlockBuffers);
            it = m_kPrograms.erase(it);
        } else {
            ++it;
        }
    }
    // Refused pairs are dropped as well: serials are not reused, so these entries could never be
    // looked up again and would only pile up.
    for (auto it = m_kFailedPrograms.begin(); it != m_kFailedPrograms.end();) {
        it = (it->first == serial || it->second == serial) ? m_kFailedPrograms.erase(it) : ++it;
    }
}

void GlDevice::ForgetBoundBlocks(const LinkedProgram& program) {
    // A buffer deleted leaves its binding points empty, and its name may come back.
    for (GLuint& bound : m_auiBoundBlockBuffers) {
        for (const GLuint buffer : program.m_auiBlockBuffers) {
            if (buffer != 0 && bound == buffer) {
                bound = 0;
            }
        }
    }
}

// Drops the programs and also the memory of refused pairs, so such a pair is tried again when next
// asked for. A shader that failed to compile still remembers that by itself, so only link failures
// get a real second attempt.
void GlDevice::DeletePrograms() {
    for (auto& [key, program] : m_kPrograms) {
        ForgetBoundBlocks(program);
        State().ForgetProgram();
        Api().DeleteProgram(program.m_uiProgram);
        Api().DeleteBuffers(2, program.m_auiBlockBuffers);
    }
    m_kPrograms.clear();
    m_kFailedPrograms.clear();
}

// Finds the program for the two bound shaders, linking it the first time the pair is seen. Null
// means the pair was refused, now or earlier. The returned pointer is good until
// ForgetProgramShader or DeletePrograms removes the entry. A program found in the map is returned
// without being made current; only a fresh link does that.
const GlDevice::LinkedProgram* GlDevice::CurrentProgram() {
    GlProgramShaderBase* stages[2] = {
        m_pkVertexShader ? static_cast<GlVertexShader*>(m_pkVertexShader) : nullptr,
        m_pkPixelShader ? static_cast<GlPixelShader*>(m_pkPixelShader) : nullptr};
    const std::pair<std::uint64_t, std::uint64_t> key{stages[0] ? stages[0]->Serial() : 0,
                                                      stages[1] ? stages[1]->Serial() : 0};
    if (const auto found = m_kPrograms.find(key); found != m_kPrograms.end()) {
        return &found->second;
    }
    // Without this check a broken pair would be linked and logged again at every draw.
    if (m_kFailedPrograms.count(key)) {
        return nullptr;
    }
    const gl::GlApi& gl = Api();
    LinkedProgram linked;
    linked.m_uiProgram = gl.CreateProgram();
    std::string log;
    bool ok = true;
    for (int s = 0; s < 2 && ok; ++s) {
        if (!stages[s]) {
            continue;
        }
        // Points into the shader object and does not copy. The entry must therefore not outlive
        // the shader, which the shader's destructor sees to.
        linked.m_apkStages[s] = &stages[s]->Translation();
        const GLuint shader = stages[s]->Compile(log);
        ok = shader != 0;
        if (ok) {
            gl.AttachShader(linked.m_uiProgram, shader);
        }
    }
    if (ok && linked.m_apkStages[0]) {
        // The position takes generic attribute 0, which the compatibility profile needs
        // enabled for anything to be drawn.
        const std::vector<ShaderInput>& inputs = linked.m_apkStages[0]->m_kInputs;
        // Inputs listed as normal, position, texcoord get the locations 1, 0 and 2. Without a
        // position, location 0 stays unused. One location is pushed per input, so
        // m_kInputLocations has the same indices as m_kInputs, which CollectProgramArrays depends
        // on. Locations must be bound before linking, as GL applies them only then.
        GLint next = 1;
        for (const ShaderInput& input : inputs) {
            const bool position = input.m_ucUsage == D3DDECLUSAGE_POSITION && input.m_ucIndex == 0;
            const GLint location = position ? 0 : next++;
            linked.m_kInputLocations.push_back(location);
            gl.BindAttribLocation(linked.m_uiProgram, static_cast<GLuint>(location),
                                  input.m_kName.c_str());
        }
    }
    if (ok) {
        gl.LinkProgram(linked.m_uiProgram);
        GLint status = GL_FALSE;
        gl.GetProgramiv(linked.m_uiProgram, GL_LINK_STATUS, &status);
        ok = status == GL_TRUE;
        if (!ok) {
            log = GlInfoLog(gl, linked.m_uiProgram, true);
        }
    }
    if (!ok) {
        Log(LogLevel::Warning, "GlDevice> shader program refused: %s", log.c_str());
        gl.DeleteProgram(linked.m_uiProgram);
        m_kFailedPrograms.insert(key);
        return nullptr;
    }
    // Uniform calls write to the program in use, so it has to be current before the sampler units
    // are set below.
    State().UseProgram(linked.m_uiProgram);
    for (int s = 0; s < 2; ++s) {
        const TranslatedShader* stage = linked.m_apkStages[s];
        if (!stage) {
            continue;
        }
        const ShaderRegisterArray* arrays[3] = {&stage->m_kFloats, &stage->m_kInts,
                                                &stage->m_kBools};
        for (int a = 0; a < 3; ++a) {
            if (!arrays[a]->m_kRegisters.empty()) {
                linked.m_aiArrays[s][a] =
                    gl.GetUniformLocation(linked.m_uiProgram, arrays[a]->m_kName.c_str());
            }
        }
        for (const ShaderSampler& sampler : stage->m_kSamplers) {
            const GLint location = gl.GetUniformLocation(linked.m_uiProgram, sampler.m_kName.c_str());
            // The GLSL compiler may drop a sampler that does not affect the result, and its
            // location is then -1. Such a sampler is left out of the list too, so no texture is
            // bound for it at draws. The unit is set once, since a program keeps its uniform
            // values.
            if (location >= 0) {
                gl.Uniform1i(location, static_cast<GLint>(sampler.m_uiUnit));
                linked.m_akSamplers[s].emplace_back(sampler.m_uiUnit, location);
            }
        }
        if (!stage->m_kBlockName.empty()) {
            const GLuint block =
                gl.GetUniformBlockIndex(linked.m_uiProgram, stage->m_kBlockName.c_str());
            if (block != GL_INVALID_INDEX) {
                // The stage number doubles as the binding point: 0 for the vertex block and 1 for
                // the pixel block. UploadProgramConstants attaches the buffers to the same two
                // points.
                gl.UniformBlockBinding(linked.m_uiProgram, block, static_cast<GLuint>(s));
                gl.GenBuffers(1, &linked.m_auiBlockBuffers[s]);
            }
        }
    }
    if (linked.m_apkStages[0]) {
        linked.m_iFixup = gl.GetUniformLocation(linked.m_uiProgram, kShaderPositionFixup);
    }
    return &m_kPrograms.emplace(key, std::move(linked)).first->second;
}

// Matches each input of the vertex program with the first element of the same usage and index. A
// set declaration wins over the vertex format. An input without a match is skipped and reads the
// default value set in BindProgramArrays. The program must have a vertex stage. False means a
// matching element cannot be given to GL, and arrays may then be filled only in part.
bool GlDevice::CollectProgramArrays(const LinkedProgram& program,
                                    std::vector<VertexArray>& arrays) const {
    arrays.clear();
    const std::vector<D3DVERTEXELEMENT9> elements =
        m_pkDeclaration ? static_cast<GlDeclaration*>(m_pkDeclaration)->Elements()
                        : GlProgramFvfElements(m_uiFVF);
    const std::vector<ShaderInput>& inputs = program.m_apkStages[0]->m_kInputs;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        for (const D3DVERTEXELEMENT9& e : elements) {
            if (e.Stream == 0xFF) {
                break;
            }
            if (e.Usage != inputs[i].m_ucUsage || e.UsageIndex != inputs[i].m_ucIndex) {
                continue;
            }
            // TEXCOORD is the kind for every usage not named below, such as blend weights. The
            // size of 0 is a placeholder that GlProgramAttributeFormat fills in.
            VertexArray array{VertexArray::TEXCOORD, e.UsageIndex, e.Stream, e.Offset, 0,
                              GL_FLOAT, false};
            if (e.Stream >= kMaxStreams ||
                !GlProgramAttributeFormat(e.Type, array.m_iSize, array.m_eType,
                                          array.m_bNormalized)) {
                return false;
            }
            if (e.Usage == D3DDECLUSAGE_POSITION) {
                array.m_eKind = VertexArray::POSITION;
            } else if (e.Usage == D3DDECLUSAGE_NORMAL) {
                array.m_eKind = VertexArray::NORMAL;
            } else if (e.Usage == D3DDECLUSAGE_COLOR) {
                array.m_eKind = e.UsageIndex == 0 ? VertexArray::COLOR0 : VertexArray::COLOR1;
            }
            array.m_iLocation = program.m_kInputLocations[i];
            arrays.push_back(array);
            break;
        }
    }
    return true;
}

// Bit n of the mask stands for generic attribute n. The exclusive or leaves just the attributes
// whose state differs: going from 0011 to 1001 gives 1010, so 1 is disabled and 3 is enabled while
// 0 is left alone. Each step clears the lowest set bit, and the loop test keeps zero away from
// __builtin_ctz, where its result is undefined.
void GlDevice::SetProgramArrays(std::uint32_t wanted) {
    const gl::GlApi& gl = Api();
    for (std::uint32_t changed = wanted ^ m_uiProgramAttributes; changed != 0;
         changed &= changed - 1) {
        const auto location = static_cast<GLuint>(__builtin_ctz(changed));
        if (wanted & (1u << location)) {
            gl.EnableVertexAttribArray(location);
        } else {
            gl.DisableVertexAttribArray(location);
        }
    }
    m_uiProgramAttributes = wanted;
}

// Points the generic attributes at their data. With a scratch buffer, all arrays are read from it
// with the one stride and their plain element offsets. With scratch 0, each array takes the
// buffer, offset and stride of its own stream, so those streams must have a buffer set.
// Fixed-function arrays are switched off first.
void GlDevice::BindProgramArrays(const std::vector<VertexArray>& arrays, GLuint scratch,
                                 std::uint32_t stride) {
    const gl::GlApi& gl = Api();
    SetClientArrays(0);
    std::uint32_t enabled = 0;
    for (const VertexArray& a : arrays) {
        // The enable mask has 32 bits, so a location outside 0 to 31 has no place in it. The loop
        // further down skips the same arrays.
        if (a.m_iLocation >= 0 && a.m_iLocation < 32) {
            enabled |= 1u << a.m_iLocation;
        }
    }
    SetProgramArrays(enabled);
    // Some drivers read the fixed-function values through generic attributes: a program's
    // arrays, and the inputs' defaults below, may leave any of them undefined.
    if (enabled != 0 || !m_bProgramInputDefaults) {
        State().ForgetCurrent(GlStateShadow::VALUE_COLOUR | GlStateShadow::VALUE_SECONDARY |
                              GlStateShadow::VALUE_NORMAL);
    }
    // Inputs the streams do not give read (0, 0, 0, 1), as in Direct3D. Nothing else sets
    // these values and drawing from arrays leaves them as they are, so they are set once.
    if (!m_bProgramInputDefaults) {
        for (std::size_t i = 0; i < 16; ++i) {
            gl.VertexAttrib4f(static_cast<GLuint>(i), 0.0f, 0.0f, 0.0f, 1.0f);
        }
        m_bProgramInputDefaults = true;
    }
    for (const VertexArray& a : arrays) {
        if (a.m_iLocation < 0 || a.m_iLocation >= 32) {
            continue;
        }
        GLuint buffer = scratch;
        std::uint32_t offset = a.m_uiOffset;
        std::uint32_t arrayStride = stride;
        if (!scratch) {
            buffer = static_cast<GlVertexBuffer*>(m_apkStreams[a.m_uiStream])->Name();
            // The stream's start is added to the element's offset: an element at 12 in a stream
            // set at 256 is read from byte 268.
            offset += m_auiStreamOffsets[a.m_uiStream];
            arrayStride = m_auiStreamStrides[a.m_uiStream];
        }
        // Pointed again only where GL holds another place (as for the fixed-function
        // arrays): the passes of one model read the same arrays.
        const ArrayShadow wanted{true, buffer, a.m_iSize, a.m_eType,
                                 static_cast<GLsizei>(arrayStride), offset, a.m_bNormalized};
        ArrayShadow& shadow = m_akAttributeShadows[static_cast<std::size_t>(a.m_iLocation)];
        if (shadow == wanted) {
            continue;
        }
        // VertexAttribPointer takes the buffer bound to GL_ARRAY_BUFFER at the moment of the call,
        // so the bind has to come directly before it.
        State().BindBuffer(GL_ARRAY_BUFFER, buffer);
        gl.VertexAttribPointer(static_cast<GLuint>(a.m_iLocation), a.m_iSize, a.m_eType,
                               a.m_bNormalized ? GL_TRUE : GL_FALSE,
                               static_cast<GLsizei>(arrayStride),
                               reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
        shadow = wanted;
    }
}

// Sends the constants the program reads, its viewport fixup and its pixel textures. Uniform calls
// act on the program in use, so the given program must be current. What was sent is remembered in
// the program itself, because GL keeps uniform values per program: after one change, two programs
// each need their own upload.
void GlDevice::UploadProgramConstants(const LinkedProgram& program) {
    const gl::GlApi& gl = Api();
    for (int s = 0; s < 2; ++s) {
        const TranslatedShader* stage = program.m_apkStages[s];
        if (!stage) {
            continue;
        }
        const std::vector<float>& floats = s == 0 ? m_kVertexConstants : m_kPixelConstants;
        const std::vector<std::int32_t>& ints = s == 0 ? m_kVertexIntConstants
                                                       : m_kPixelIntConstants;
        const std::vector<std::int32_t>& bools = s == 0 ? m_kVertexBoolConstants
                                                        : m_kPixelBoolConstants;
        // Binding points belong to the context and not to the program. This comes before the
        // serial test because another program may have put its buffer there even though no
        // constant changed since this one was last used.
        if (program.m_auiBlockBuffers[s] && m_auiBoundBlockBuffers[s] != program.m_auiBlockBuffers[s]) {
            gl.BindBufferBase(GL_UNIFORM_BUFFER, static_cast<GLuint>(s),
                              program.m_auiBlockBuffers[s]);
            m_auiBoundBlockBuffers[s] = program.m_auiBlockBuffers[s];
        }
        if (program.m_auiSentSerials[s] == m_auiConstantSerials[s]) {
            continue;
        }
        program.m_auiSentSerials[s] = m_auiConstantSerials[s];
        if (program.m_aiArrays[s][0] >= 0) {
            const std::vector<std::uint32_t>& regs = stage->m_kFloats.m_kRegisters;
            std::vector<float>& values = m_kUploadFloats;
            // The uniform array is packed: it holds only the registers the program uses, in the
            // order of its list. With registers 0, 4 and 9, register 4 sits at byte 4 * 16 = 64 of
            // the file and goes to values 4 to 7. Registers never written arrive as zeros.
            values.assign(regs.size() * 4, 0.0f);
            for (std::size_t i = 0; i < regs.size(); ++i) {
                CopyProgramRegister(floats.data(), floats.size() * sizeof(float),
                                    static_cast<std::size_t>(regs[i]) * 16, 16,
                                    reinterpret_cast<std::uint8_t*>(&values[i * 4]));
            }
            gl.Uniform4fv(program.m_aiArrays[s][0], static_cast<GLsizei>(regs.size()),
                          values.data());
        }
        if (program.m_aiArrays[s][1] >= 0) {
            const std::vector<std::uint32_t>& regs = stage->m_kInts.m_kRegisters;
            std::vector<GLint>& values = m_kUploadInts;
            values.assign(regs.size() * 4, 0);
            for (std::size_t i = 0; i < regs.size(); ++i) {
                CopyProgramRegister(ints.data(), ints.size() * sizeof(std::int32_t),
                                    static_cast<std::size_t>(regs[i]) * 16, 16,
                                    reinterpret_cast<std::uint8_t*>(&values[i * 4]));
            }
            gl.Uniform4iv(program.m_aiArrays[s][1], static_cast<GLsizei>(regs.size()),
                          values.data());
        }
        if (program.m_aiArrays[s][2] >= 0) {
            const std::vector<std::uint32_t>& regs = stage->m_kBools.m_kRegisters;
            std::vector<GLint>& values = m_kUploadInts;
            values.assign(regs.size(), 0);
            for (std::size_t i = 0; i < regs.size(); ++i) {
                // Any nonzero value becomes 1, and a register past the end of the file counts as
                // false.
                values[i] = regs[i] < bools.size() && bools[regs[i]] != 0 ? 1 : 0;
            }
            gl.Uniform1iv(program.m_aiArrays[s][2], static_cast<GLsizei>(regs.size()),
                          values.data());
        }
        if (program.m_auiBlockBuffers[s]) {
            // The block is rebuilt from zeros each time, so gaps between members always hold the
            // same bytes and the comparison below sees real changes only.
            m_kBlockBytes.assign(stage->m_uiBlockSize, 0);
            for (const ShaderBlockMember& m : stage->m_kBlockMembers) {
                const bool isBool = m.m_eSet == ShaderRegisterSet::BOOL;
                const void* file = m.m_eSet == ShaderRegisterSet::FLOAT4
                                       ? static_cast<const void*>(floats.data())
                                   : isBool ? static_cast<const void*>(bools.data())
                                            : static_cast<const void*>(ints.data());
                const std::size_t fileBytes = m.m_eSet == ShaderRegisterSet::FLOAT4
                                                  ? floats.size() * sizeof(float)
                                              : isBool ? bools.size() * sizeof(std::int32_t)
                                                       : ints.size() * sizeof(std::int32_t);
                const std::size_t registerBytes = isBool ? 4 : 16;
                if (!isBool) {
                    // Registers of four lie packed in the file as in the block: one copy.
                    const std::size_t bytes = std::min<std::size_t>(
                        std::size_t{m.m_uiRegisterCount} * 16, m.m_uiBytes);
                    CopyProgramRegister(file, fileBytes,
                                        static_cast<std::size_t>(m.m_uiRegister) * 16, bytes,
                                        m_kBlockBytes.data() + m.m_uiOffset);
                    continue;
                }
                // Booleans lie 4 bytes apart in the file but 16 apart in the block, so they are
                // copied one by one. For three registers and a member of 36 bytes, the copies land
                // at 0, 16 and 32, and the last one fills the 4 bytes left.
                for (std::uint32_t k = 0; k < m.m_uiRegisterCount && k * 16 < m.m_uiBytes; ++k) {
                    const std::size_t bytes = std::min<std::size_t>(registerBytes,
                                                                    m.m_uiBytes - k * 16);
                    CopyProgramRegister(file, fileBytes,
                                        (static_cast<std::size_t>(m.m_uiRegister) + k) *
                                            registerBytes,
                                        bytes, m_kBlockBytes.data() + m.m_uiOffset + k * 16);
                }
            }
            // The block's buffer belongs to the program: it is sent again only when its
            // bytes changed (new storage makes the driver take up every constant anew).
            if (program.m_akSentBlockBytes[s] != m_kBlockBytes) {
                State().BindBuffer(GL_UNIFORM_BUFFER, program.m_auiBlockBuffers[s]);
                gl.BufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(m_kBlockBytes.size()),
                              m_kBlockBytes.data(), GL_STREAM_DRAW);
                // The bytes made for the next upload are made whole again: no copy needed.
                program.m_akSentBlockBytes[s].swap(m_kBlockBytes);
            }
        }
    }
    // The reciprocal size depends on the viewport alone, so it is kept apart from the constants'
    // serials and sent only when the size differs from the one this program last got. A viewport
    // of 800 by 600 gives 0.00125 and about 0.00167.
    if (program.m_iFixup >= 0 && (program.m_auiFixupSize[0] != m_kViewport.Width ||
                                  program.m_auiFixupSize[1] != m_kViewport.Height)) {
        const GLfloat fixup[4] = {1.0f / static_cast<float>(m_kViewport.Width),
                                  1.0f / static_cast<float>(m_kViewport.Height), 0.0f, 0.0f};
        gl.Uniform4fv(program.m_iFixup, 1, fixup);
        program.m_auiFixupSize[0] = m_kViewport.Width;
        program.m_auiFixupSize[1] = m_kViewport.Height;
    }
    for (const auto& [unit, location] : program.m_akSamplers[1]) {
        (void)location;
        BindSamplerUnit(unit);
    }
    // Binding textures moves the active unit, so it is set back to unit 0 once the samplers are
    // done.
    State().ActiveTexture(GL_TEXTURE0);
}

} // namespace platform::gl_d3d9

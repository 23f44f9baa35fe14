/*
 * Turns shader sources or ready byte code into program objects that hold a live Direct3D 9 shader.
 * The text or bytes come from a resolved file or a caller's buffer, are assembled, compiled or
 * simply copied into an owned block, and then go through NewProgram, which creates the device
 * object before it builds the program around it. Recreation skips the sources and remakes the
 * device object from the block the program kept. The creators share one bound renderer and device,
 * so SetD3DRenderer has to run before a shader can be made. Failures come back as null or false,
 * in nearly all cases after a report through NiShaderFactory.
 */
#include "engine/renderer_dx9/NiD3DShaderProgramCreator.h"

#include "engine/core/NiFile.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "platform/D3D9RefCounted.h"
#include "platform/D3DXShader.h"

#include <cstring>

namespace {

// Plain pointer, with no reference taken here: the renderer has to stay alive while it is bound.
// Both globals are shared by the creators, so binding another renderer affects them all at once.
NiDX9Renderer* g_pkCreatorRenderer = nullptr;
IDirect3DDevice9* g_pkCreatorDevice = nullptr;
// Flags every creator adds to its own; nothing in the program changes them.
constexpr std::uint32_t kCreatorExtraFlags = 0;
// Only debug and skip-validation reach the assembler.
constexpr std::uint32_t kCreatorAssemblerFlags = D3DXSHADER_DEBUG | D3DXSHADER_SKIPVALIDATION;

// Byte code as whole tokens (a partial last token is padded with zeros).
std::vector<std::uint32_t> CreatorTokens(const void* code, std::uint32_t size) {
    // Rounds up to whole 32-bit tokens: 8 bytes give 2 tokens, 10 bytes give (10 + 3) / 4 = 3,
    // with the last two bytes left zero. The copy also gives the device properly aligned tokens,
    // whatever the alignment of the source block.
    std::vector<std::uint32_t> tokens((size + 3) / 4, 0);
    // A size of 0 may come with a null pointer, which memcpy must not be given.
    if (size) {
        std::memcpy(tokens.data(), code, size);
    }
    return tokens;
}

// Copies data into a new block owned by the caller, followed by `extra` zero bytes. The size the
// caller records does not include those extra bytes.
std::unique_ptr<std::uint8_t[]> CreatorCopy(const void* data, std::uint32_t size,
                                            std::uint32_t extra = 0) {
    // make_unique value-initialises the array, so the extra bytes are already zero and only the
    // first `size` bytes need to be written.
    auto block = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(size) + extra);
    if (size) {
        std::memcpy(block.get(), data, size);
    }
    return block;
}

// Releases a D3DX object however the function returns.
template <class T> struct CreatorHeld {
    // The holder owns one reference. It must not be copied, since both copies would release that
    // same reference.
    T* m_pkObject = nullptr;
    ~CreatorHeld() {
        if (m_pkObject) {
            m_pkObject->Release();
        }
    }
    // For D3DX output parameters. Whatever is written through it replaces the pointer without a
    // release, so use it only on an empty holder.
    T** Out() { return &m_pkObject; }
    T* operator->() const { return m_pkObject; }
    explicit operator bool() const { return m_pkObject != nullptr; }
};

// The message inside a D3DX error buffer, or null when there is nothing printable. The text
// belongs to the buffer and is valid only while the buffer is held.
const char* CreatorErrorText(ID3DXBuffer* errors) {
    if (!errors || errors->GetBufferSize() == 0) {
        return nullptr;
    }
    const auto* text = static_cast<const char*>(errors->GetBufferPointer());
    // The text is later printed with %s, so it counts only if a terminating zero lies within the
    // buffer; a 5-byte buffer holding five letters and no zero yields null, and the callers print
    // NONE REPORTED instead.
    return std::memchr(text, 0, errors->GetBufferSize()) ? text : nullptr;
}

// A device shader object from byte code, through the device's creation call for the
// kind; null (reported) when there is no device or it refuses the code.
template <class Handle>
Handle* CreatorDeviceShader(HRESULT (IDirect3DDevice9::*create)(const std::uint32_t*,
                                                                std::uint32_t, Handle**),
                            const char* kind, const void* code, std::uint32_t size) {
    const std::vector<std::uint32_t> tokens = CreatorTokens(code, size);
    Handle* shader = nullptr;
    // The creation call arrives as a member pointer, so vertex and pixel shaders share this path.
    // Without a device an error code is substituted, which sends that case through the same report
    // as a refusal by the device.
    const HRESULT result = g_pkCreatorDevice
                               ? (g_pkCreatorDevice->*create)(
                                     tokens.data(), static_cast<std::uint32_t>(tokens.size()),
                                     &shader)
                               : D3DERR_INVALIDCALL;
    if (Failed(result)) {
        NiShaderFactory::ReportError(1, false, "Failed to create %s shader\nError 0x%08x\n", kind,
                                     static_cast<unsigned>(result));
        return nullptr;
    }
    return shader;
}

// Chosen by the static type of the pointer, which is never read; NewProgram passes a typed null.
// HLSL program types convert to their base class and so get the same word.
const char* CreatorKindName(const NiD3DVertexShader*) {
    return "Vertex";
}

const char* CreatorKindName(const NiD3DPixelShader*) {
    return "Pixel";
}

} // namespace

// --- binding and shared steps -------------------------------------------------------------

void NiD3DShaderProgramCreator::SetD3DRenderer(NiDX9Renderer* renderer) {
    // Renderer and device change together; a null renderer passes on a null device as well.
    g_pkCreatorRenderer = renderer;
    platform::d3d9::Hold(g_pkCreatorDevice, renderer ? renderer->GetD3DDevice() : nullptr);
}

NiDX9Renderer* NiD3DShaderProgramCreator::GetD3DRenderer() {
    return g_pkCreatorRenderer;
}

IDirect3DDevice9* NiD3DShaderProgramCreator::GetD3DDevice() {
    // No reference is added for the caller.
    return g_pkCreatorDevice;
}

std::uint32_t NiD3DShaderProgramCreator::AllFlags() const {
    // The HLSL compiler receives this whole set, while the assembler calls mask it with
    // kCreatorAssemblerFlags first.
    return m_uiShaderFlags | kCreatorExtraFlags;
}

// The unnamed program pointer only selects the overload, so templates can write one call for both
// kinds; it may be null. The caller owns the one reference on the returned shader.
IDirect3DVertexShader9* NiD3DShaderProgramCreator::CreateD3DShader(const NiD3DVertexShader*,
                                                                   const void* code,
                                                                   std::uint32_t size) {
    return CreatorDeviceShader(&IDirect3DDevice9::CreateVertexShader, "vertex", code, size);
}

IDirect3DPixelShader9* NiD3DShaderProgramCreator::CreateD3DShader(const NiD3DPixelShader*,
                                                                 const void* code,
                                                                 std::uint32_t size) {
    return CreatorDeviceShader(&IDirect3DDevice9::CreatePixelShader, "pixel", code, size);
}

// Common last step of creation: takes over the code block and returns a new program with its
// names, code, creator and device shader set, or null. What is special to vertex or HLSL programs
// is filled in by the callers afterwards.
template <class Program>
Program* NiD3DShaderProgramCreator::NewProgram(std::unique_ptr<std::uint8_t[]> code,
                                               std::uint32_t codeSize, const char* fileName,
                                               const char* programName) {
    // The device object comes first, so a refusal leaves no half-built program to clean up; the
    // code block is freed with the parameter. The typed null selects the vertex or pixel overload.
    auto* handle = CreateD3DShader(static_cast<const Program*>(nullptr), code.get(), codeSize);
    if (!handle) {
        // Follows the message from CreatorDeviceShader, which knows the error code but not the
        // program's name.
        NiShaderFactory::ReportError(1, false, "Failed Create%sShader call on %s\n",
                                     CreatorKindName(static_cast<const Program*>(nullptr)),
                                     programName ? programName : "");
        return nullptr;
    }
    auto* program = new Program();
    program->SetName(programName);
    program->SetProgramFileName(fileName);
    // The block is moved only here, after the device has been given the code through code.get().
    program->SetCode(codeSize, std::move(code));
    program->SetCreator(this);
    program->SetShaderHandle(handle);
    // SetShaderHandle took a reference of its own, so the one from creation is dropped and the
    // program is left as the holder.
    handle->Release();
    return program;
}

// Makes a new device shader from the byte code kept in the program, without going back to the
// source. On failure the program keeps the handle it had, since SetShaderHandle is reached only
// with a new shader in hand.
template <class Program> bool NiD3DShaderProgramCreator::RemakeShaderHandle(Program* program) {
    // Also covers a null program, so the Recreate methods can pass their argument on unchecked.
    if (!program || !program->GetCode()) {
        return false;
    }
    auto* handle = CreateD3DShader(program, program->GetCode(), program->GetCodeSize());
    if (!handle) {
        return false;
    }
    program->SetShaderHandle(handle);
    handle->Release();
    return true;
}

// Two kinds of failure are told apart. False means the name was empty or could not be resolved,
// and this has been reported. True with `opened` false means the path was found but the file could
// not be read or was too large; nothing has been reported, and the caller does so with the
// resolved path.
bool NiD3DShaderProgramCreator::ResolveAndRead(const char* fileName, std::string& resolved,
                                               std::vector<std::uint8_t>& bytes, bool& opened) {
    opened = false;
    if (!fileName || !*fileName) {
        NiShaderFactory::ReportError(1, false, "Invalid shader file name\n");
        return false;
    }
    // One byte more than the longest path, for the terminator; sizeof passes the full buffer size
    // to the resolver.
    char path[NiD3DShaderProgramFactory::kMaxPathLength + 1] = {};
    if (!NiD3DShaderProgramFactory::ResolveProgramFileName(fileName, path, sizeof(path))) {
        NiShaderFactory::ReportError(1, false, "Failed to find shader program file %s\n",
                                     fileName);
        return false;
    }
    // Set before the file is opened, so that callers can name the path in their messages even when
    // reading fails.
    resolved = path;
    std::unique_ptr<NiBinaryStream> file = NiFile::Open(path, NiFile::READ_ONLY, 32768);
    if (!file || !file->IsGood()) {
        return true;
    }
    std::uint8_t chunk[32768];
    // Reads in blocks of up to 32768 bytes until a read returns 0. An empty file therefore ends
    // with `opened` true and no bytes, which the callers handle separately.
    while (const unsigned int read = file->Read(chunk, sizeof(chunk))) {
        // Tested before the append, so the vector never grows past the limit; a file of exactly
        // MAX_PROGRAM_FILE_SIZE bytes still passes.
        if (bytes.size() + read > MAX_PROGRAM_FILE_SIZE) {
            // Drops the part already read, so no caller can take a cut-off file for a whole one.
            // The HLSL creators rely on this, as they look at the size and not at `opened`.
            bytes.clear();
            return true;
        }
        bytes.insert(bytes.end(), chunk, chunk + read);
    }
    opened = true;
    return true;
}

// The base creator makes nothing.
NiD3DVertexShader* NiD3DShaderProgramCreator::CreateVertexShaderFromFile(
    const char*, const char*, const char*, const char*, NiD3DShaderDeclaration*, std::uint32_t,
    bool) {
    return nullptr;
}

NiD3DVertexShader* NiD3DShaderProgramCreator::CreateVertexShaderFromBuffer(
    const void*, std::uint32_t, const char*, const char*, const char*, NiD3DShaderDeclaration*,
    std::uint32_t, bool) {
    return nullptr;
}

NiD3DPixelShader* NiD3DShaderProgramCreator::CreatePixelShaderFromFile(const char*, const char*,
                                                                       const char*, const char*) {
    return nullptr;
}

NiD3DPixelShader* NiD3DShaderProgramCreator::CreatePixelShaderFromBuffer(const void*,
                                                                         std::uint32_t,
                                                                         const char*, const char*,
                                                                         const char*) {
    return nullptr;
}

// A plain false: a creator that can remake its programs has to override this and its pixel
// counterpart.
bool NiD3DShaderProgramCreator::RecreateVertexShader(NiD3DVertexShader*) {
    return false;
}

bool NiD3DShaderProgramCreator::RecreatePixelShader(NiD3DPixelShader*) {
    return false;
}

// --- assembly --------------------------------------------------------------------------------

bool NiD3DShaderProgramCreatorAsm::LoadShaderCodeFromFile(const char* fileName,
                                                          std::unique_ptr<std::uint8_t[]>& code,
                                                          std::uint32_t& codeSize) {
    std::string resolved;
    std::vector<std::uint8_t> source;
    bool opened = false;
    if (!ResolveAndRead(fileName, resolved, source, opened)) {
        return false;
    }
    CreatorHeld<ID3DXBuffer> shader;
    CreatorHeld<ID3DXBuffer> errors;
    // An unreadable or empty file becomes E_FAIL without calling the assembler, so it lands in the
    // same error branch below and is reported with NONE REPORTED, there being no error buffer.
    const HRESULT result =
        opened && !source.empty()
            ? D3DXAssembleShader(reinterpret_cast<const char*>(source.data()),
                                 static_cast<std::uint32_t>(source.size()), nullptr, nullptr,
                                 AllFlags() & kCreatorAssemblerFlags, shader.Out(), errors.Out())
            : E_FAIL;
    // A success code without an output buffer also counts as failure, because the buffer is read
    // right after.
    if (Failed(result) || !shader) {
        if (const char* text = CreatorErrorText(errors.m_pkObject)) {
            NiShaderFactory::ReportError(1, false, "Failed to assemble shader %s\nError: %s\n",
                                         resolved.c_str(), text);
        } else {
            NiShaderFactory::ReportError(
                1, false, "Failed to assemble shader %s\nError: NONE REPORTED\n", resolved.c_str());
        }
        return false;
    }
    codeSize = shader->GetBufferSize();
    // The bytes must be copied out, since the holder releases the D3DX buffer when the function
    // returns.
    code = CreatorCopy(shader->GetBufferPointer(), codeSize);
    return true;
}

// The buffer holds assembly source text, not byte code. Its length is passed explicitly, so the
// text needs no terminating zero. The outputs are written only on success.
bool NiD3DShaderProgramCreatorAsm::LoadShaderCodeFromBuffer(const void* buffer,
                                                            std::uint32_t bufferSize,
                                                            std::unique_ptr<std::uint8_t[]>& code,
                                                            std::uint32_t& codeSize) {
    if (!buffer || bufferSize == 0) {
        NiShaderFactory::ReportError(1, false, "Invalid shader buffer\n");
        return false;
    }
    CreatorHeld<ID3DXBuffer> shader;
    CreatorHeld<ID3DXBuffer> errors;
    const HRESULT result =
        D3DXAssembleShader(static_cast<const char*>(buffer), bufferSize, nullptr, nullptr,
                           AllFlags() & kCreatorAssemblerFlags, shader.Out(), errors.Out());
    if (Failed(result) || !shader) {
        if (const char* text = CreatorErrorText(errors.m_pkObject)) {
            NiShaderFactory::ReportError(1, false,
                                         "Failed to assemble shader from memory\nError: %s\n", text);
        } else {
            NiShaderFactory::ReportError(
                1, false, "Failed to assemble shader from memory\nError: NONE REPORTED\n");
        }
        return false;
    }
    codeSize = shader->GetBufferSize();
    code = CreatorCopy(shader->GetBufferPointer(), codeSize);
    return true;
}

// Adds the vertex-only settings to what NewProgram built. The declaration is stored as a bare
// pointer that the program does not own, so it has to outlive its use there.
NiD3DVertexShader* NiD3DShaderProgramCreatorAsm::FinishVertexShader(
    std::unique_ptr<std::uint8_t[]> code, std::uint32_t codeSize, const char* fileName,
    const char* programName, NiD3DShaderDeclaration* declaration, std::uint32_t usage,
    bool softwareVertexProcessing) {
    auto* program =
        NewProgram<NiD3DVertexShader>(std::move(code), codeSize, fileName, programName);
    // NewProgram has already reported a failure; null is simply passed on.
    if (program) {
        program->SetUsage(usage);
        program->SetSoftwareVertexProcessing(softwareVertexProcessing);
        program->SetVertexDeclaration(declaration);
    }
    return program;
}

// Loads the code, then finishes the program. The two unnamed parameters, entry point and shader
// target, have no meaning for assembly and are ignored.
NiD3DVertexShader* NiD3DShaderProgramCreatorAsm::CreateVertexShaderFromFile(
    const char* fileName, const char* programName, const char*, const char*,
    NiD3DShaderDeclaration* declaration, std::uint32_t usage, bool softwareVertexProcessing) {
    std::unique_ptr<std::uint8_t[]> code;
    std::uint32_t codeSize = 0;
    if (!LoadShaderCodeFromFile(fileName, code, codeSize)) {
        return nullptr;
    }
    return FinishVertexShader(std::move(code), codeSize, fileName, programName, declaration,
                              usage, softwareVertexProcessing);
}

NiD3DVertexShader* NiD3DShaderProgramCreatorAsm::CreateVertexShaderFromBuffer(
    const void* buffer, std::uint32_t bufferSize, const char* programName, const char*,
    const char*, NiD3DShaderDeclaration* declaration, std::uint32_t usage,
    bool softwareVertexProcessing) {
    std::unique_ptr<std::uint8_t[]> code;
    std::uint32_t codeSize = 0;
    if (!LoadShaderCodeFromBuffer(buffer, bufferSize, code, codeSize)) {
        return nullptr;
    }
    // The null file name marks a program made from memory; GetProgramFileName then answers null.
    return FinishVertexShader(std::move(code), codeSize, nullptr, programName, declaration, usage,
                              softwareVertexProcessing);
}

NiD3DPixelShader* NiD3DShaderProgramCreatorAsm::CreatePixelShaderFromFile(const char* fileName,
                                                                          const char* programName,
                                                                          const char*,
                                                                          const char*) {
    std::unique_ptr<std::uint8_t[]> code;
    std::uint32_t codeSize = 0;
    if (!LoadShaderCodeFromFile(fileName, code, codeSize)) {
        return nullptr;
    }
    // Pixel programs have no usage, declaration or software-processing settings, so NewProgram is
    // the last step here.
    return NewProgram<NiD3DPixelShader>(std::move(code), codeSize, fileName, programName);
}

NiD3DPixelShader* NiD3DShaderProgramCreatorAsm::CreatePixelShaderFromBuffer(
    const void* buffer, std::uint32_t bufferSize, const char* programName, const char*,
    const char*) {
    std::unique_ptr<std::uint8_t[]> code;
    std::uint32_t codeSize = 0;
    if (!LoadShaderCodeFromBuffer(buffer, bufferSize, code, codeSize)) {
        return nullptr;
    }
    return NewProgram<NiD3DPixelShader>(std::move(code), codeSize, nullptr, programName);
}

// The program holds the assembled code, so nothing is read or assembled again; changes to the
// source file have no effect here.
bool NiD3DShaderProgramCreatorAsm::RecreateVertexShader(NiD3DVertexShader* program) {
    return RemakeShaderHandle(program);
}

bool NiD3DShaderProgramCreatorAsm::RecreatePixelShader(NiD3DPixelShader* program) {
    return RemakeShaderHandle(program);
}

// --- byte code -------------------------------------------------------------------------------

bool NiD3DShaderProgramCreatorObj::LoadShaderCodeFromFile(const char* fileName,
                                                          std::unique_ptr<std::uint8_t[]>& code,
                                                          std::uint32_t& codeSize) {
    std::string resolved;
    std::vector<std::uint8_t> bytes;
    bool opened = false;
    if (!ResolveAndRead(fileName, resolved, bytes, opened)) {
        return false;
    }
    // Covers both a file that would not open and one over the size limit.
    if (!opened) {
        NiShaderFactory::ReportError(1, false, "Invalid shader file %s\n", resolved.c_str());
        return false;
    }
    if (bytes.empty()) {
        return false; // a short read: no message
    }
    // Four zero bytes past the end, so that a last partial token reads as zeros.
    codeSize = static_cast<std::uint32_t>(bytes.size());
    // codeSize stays the true file size: a 10-byte file gives a 14-byte block with codeSize 10.
    code = CreatorCopy(bytes.data(), codeSize, 4);
    return true;
}

bool NiD3DShaderProgramCreatorObj::LoadShaderCodeFromBuffer(const void* buffer,
                                                            std::uint32_t bufferSize,
                                                            std::unique_ptr<std::uint8_t[]>& code,
                                                            std::uint32_t& codeSize) {
    if (!buffer || bufferSize == 0) {
        NiShaderFactory::ReportError(1, false, "Invalid shader buffer\n");
        return false;
    }
    // The bytes are taken as they are, with no look at their content; unsuitable code is first
    // noticed when the device is asked to create the shader.
    codeSize = bufferSize;
    code = CreatorCopy(buffer, bufferSize);
    return true;
}

// --- HLSL ------------------------------------------------------------------------------------

bool NiD3DShaderProgramCreatorHLSL::Compile(const char* source, std::uint32_t size,
                                            const char* fileName, const char* entryPoint,
                                            const char* target,
                                            std::unique_ptr<std::uint8_t[]>& code,
                                            std::uint32_t& codeSize,
                                            ID3DXConstantTable*& table) const {
    // Compiles one entry point for one target. On success the caller owns the code block and one
    // reference on `table`; on failure `table` is null. `entryPoint` must not be null, as it is
    // printed in the messages; MakeProgram sees to that.
    CreatorHeld<ID3DXBuffer> shader;
    CreatorHeld<ID3DXBuffer> errors;
    // Missing source, a size of 0 or a null target skips the compiler and fails like a compile
    // error. This is where files that could not be read end up, and also a target that neither the
    // caller nor the device's profile supplied.
    const HRESULT result =
        (source && size && target)
            ? D3DXCompileShader(source, size, nullptr, nullptr, entryPoint, target, AllFlags(),
                                shader.Out(), errors.Out(), &table)
            : E_FAIL;
    if (Failed(result) || !shader) {
        const char* text = CreatorErrorText(errors.m_pkObject);
        // The file name serves only to choose and fill the message; it is not handed to the
        // compiler.
        if (fileName) {
            NiShaderFactory::ReportError(1, false, "Failed to compile shader %s in file %s\nError: %s\n",
                                         entryPoint, fileName, text ? text : "NONE REPORTED");
        } else {
            NiShaderFactory::ReportError(1, false, "Failed to assemble shader %s from memory\nError: %s\n",
                                         entryPoint, text ? text : "NONE REPORTED");
        }
        // The compiler may have filled the table even though the result is rejected, so its
        // reference is dropped here and the caller sees null.
        if (table) {
            table->Release();
            table = nullptr;
        }
        return false;
    }
    codeSize = shader->GetBufferSize();
    code = CreatorCopy(shader->GetBufferPointer(), codeSize);
    return true;
}

// Compiles, builds the program and attaches the HLSL data. `Program` is the concrete HLSL class,
// which NewProgram must instantiate directly, because a base-class object could not hold the
// constant table.
template <class Program>
Program* NiD3DShaderProgramCreatorHLSL::MakeProgram(const char* source, std::uint32_t size,
                                                   const char* fileName, const char* programName,
                                                   const char* entryPoint, const char* target) {
    const char* entry = entryPoint ? entryPoint : "main";
    std::unique_ptr<std::uint8_t[]> code;
    std::uint32_t codeSize = 0;
    ID3DXConstantTable* table = nullptr;
    if (!Compile(source, size, fileName, entry, target, code, codeSize, table)) {
        return nullptr;
    }
    // Takes over the reference from Compile and releases it on both ways out. With a table, the
    // count goes from 1 to 2 in SetConstantTable and back to 1 on return, leaving the program's
    // own; if NewProgram fails, the table is freed.
    CreatorHeld<ID3DXConstantTable> heldTable;
    *heldTable.Out() = table;
    auto* program = NewProgram<Program>(std::move(code), codeSize, fileName, programName);
    if (program) {
        // Stores the name actually compiled, so a program made with a null entry point answers
        // "main".
        program->SetEntryPoint(entry);
        program->SetShaderTarget(target);
        program->SetConstantTable(table);
    }
    return program;
}

NiD3DVertexShader* NiD3DShaderProgramCreatorHLSL::MakeVertexShader(
    const char* source, std::uint32_t size, const char* fileName, const char* programName,
    const char* entryPoint, const char* shaderTarget, std::uint32_t usage,
    bool softwareVertexProcessing) {
    // Without an explicit target, the profile is the one D3DX reports for the bound device, so the
    // same source may be compiled for different targets on different hardware.
    auto* program = MakeProgram<NiD3DHLSLVertexShader>(
        source, size, fileName, programName, entryPoint,
        shaderTarget ? shaderTarget : D3DXGetVertexShaderProfile(GetD3DDevice()));
    if (program) {
        program->SetUsage(usage);
        program->SetSoftwareVertexProcessing(softwareVertexProcessing);
    }
    return program;
}

NiD3DPixelShader* NiD3DShaderProgramCreatorHLSL::MakePixelShader(const char* source,
                                                                 std::uint32_t size,
                                                                 const char* fileName,
                                                                 const char* programName,
                                                                 const char* entryPoint,
                                                                 const char* shaderTarget) {
    return MakeProgram<NiD3DHLSLPixelShader>(
        source, size, fileName, programName, entryPoint,
        shaderTarget ? shaderTarget : D3DXGetPixelShaderProfile(GetD3DDevice()));
}

// The unnamed declaration is not used, so HLSL vertex programs made here keep a null vertex
// declaration.
NiD3DVertexShader* NiD3DShaderProgramCreatorHLSL::CreateVertexShaderFromFile(
    const char* fileName, const char* programName, const char* entryPoint,
    const char* shaderTarget, NiD3DShaderDeclaration*, std::uint32_t usage,
    bool softwareVertexProcessing) {
    std::string resolved;
    std::vector<std::uint8_t> source;
    bool opened = false;
    if (!ResolveAndRead(fileName, resolved, source, opened)) {
        return nullptr;
    }
    // `opened` needs no check: a failed read leaves the source empty, and Compile rejects and
    // reports a size of 0. The path passed on is the resolved one, so it is used in compile
    // messages and stored as the program's file name.
    return MakeVertexShader(reinterpret_cast<const char*>(source.data()),
                            static_cast<std::uint32_t>(source.size()), resolved.c_str(),
                            programName, entryPoint, shaderTarget, usage,
                            softwareVertexProcessing);
}

NiD3DVertexShader* NiD3DShaderProgramCreatorHLSL::CreateVertexShaderFromBuffer(
    const void* buffer, std::uint32_t bufferSize, const char* programName, const char* entryPoint,
    const char* shaderTarget, NiD3DShaderDeclaration*, std::uint32_t usage,
    bool softwareVertexProcessing) {
    // Checked here although Compile would also refuse it, so that the message speaks of the buffer
    // and not of a failed compile.
    if (!buffer || bufferSize == 0) {
        NiShaderFactory::ReportError(1, false, "Invalid shader buffer\n");
        return nullptr;
    }
    // The null file name makes Compile use its from-memory message.
    return MakeVertexShader(static_cast<const char*>(buffer), bufferSize, nullptr, programName,
                            entryPoint, shaderTarget, usage, softwareVertexProcessing);
}

NiD3DPixelShader* NiD3DShaderProgramCreatorHLSL::CreatePixelShaderFromFile(
    const char* fileName, const char* programName, const char* entryPoint,
    const char* shaderTarget) {
    std::string resolved;
    std::vector<std::uint8_t> source;
    bool opened = false;
    if (!ResolveAndRead(fileName, resolved, source, opened)) {
        return nullptr;
    }
    // As for vertex programs, the resolved path is passed on and an empty source is left for
    // Compile to report.
    return MakePixelShader(reinterpret_cast<const char*>(source.data()),
                           static_cast<std::uint32_t>(source.size()), resolved.c_str(),
                           programName, entryPoint, shaderTarget);
}

NiD3DPixelShader* NiD3DShaderProgramCreatorHLSL::CreatePixelShaderFromBuffer(
    const void* buffer, std::uint32_t bufferSize, const char* programName, const char* entryPoint,
    const char* shaderTarget) {
    if (!buffer || bufferSize == 0) {
        NiShaderFactory::ReportError(1, false, "Invalid shader buffer\n");
        return nullptr;
    }
    return MakePixelShader(static_cast<const char*>(buffer), bufferSize, nullptr, programName,
                           entryPoint, shaderTarget);
}

// Remakes the device shader and then the constant table of an HLSL program. `Hlsl` is named by the
// caller, while `Program` is deduced as the base class the factory interface works with.
template <class Hlsl, class Program>
bool NiD3DShaderProgramCreatorHLSL::RecreateProgram(Program* program) {
    // Also stops a null program or one without code, so the lines below can use both freely.
    if (!RemakeShaderHandle(program)) {
        return false;
    }
    // The constant table comes back from the code it was compiled into.
    const std::vector<std::uint32_t> tokens =
        CreatorTokens(program->GetCode(), program->GetCodeSize());
    ID3DXConstantTable* table = nullptr;
    // A missing table does not fail the call: the device shader is already in place, so the result
    // is still true and the program's table is left as it was.
    if (Succeeded(D3DXGetShaderConstantTable(
            tokens.data(), static_cast<std::uint32_t>(tokens.size()), &table))) {
        // The argument has the base type, which has no constant table, so the HLSL class must be
        // found at run time. Any other program gets only its new device shader.
        if (auto* hlsl = dynamic_cast<Hlsl*>(program)) {
            hlsl->SetConstantTable(table);
        }
        // SetConstantTable took its own reference; this drops the one from
        // D3DXGetShaderConstantTable, and frees the table if the cast found no taker.
        table->Release();
    }
    return true;
}

bool NiD3DShaderProgramCreatorHLSL::RecreateVertexShader(NiD3DVertexShader* program) {
    return RecreateProgram<NiD3DHLSLVertexShader>(program);
}

bool NiD3DShaderProgramCreatorHLSL::RecreatePixelShader(NiD3DPixelShader* program) {
    return RecreateProgram<NiD3DHLSLPixelShader>(program);
}

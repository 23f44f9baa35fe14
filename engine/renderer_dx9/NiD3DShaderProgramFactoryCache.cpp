// The creator registry and the program cache of the program factory.

#include "engine/renderer_dx9/NiD3DShaderProgramCreator.h"
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Maps file extensions to the creators that load them, and program names to live programs. A
// request by file name is answered from the name cache first, and goes to the creator for the
// file's extension only on a miss. The creator map is global to this file and works without a
// factory, while the two program maps belong to the factory instance, so the program functions
// return null or do nothing when there is none. The cache takes no references, so a program has to
// be unregistered before it dies or later lookups would return a dangling pointer.
NiTStringPointerMap<NiD3DShaderProgramCreator*>* g_pkCreators = nullptr;

std::string LowerCase(const char* text) {
    // Text beyond 256 characters is cut off, so overlong names that agree up to there give the
    // same key.
    std::string lower(text, strnlen(text, NiD3DShaderProgramFactory::kMaxExtensionLength));
    for (char& c : lower) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char above 127 can have.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// The extension without its dot; the whole name when it has none.
const char* ExtensionOf(const char* fileName) {
    const char* dot = nullptr;
    for (const char* c = fileName; *c; ++c) {
        if (*c == '.') {
            dot = c;
        } else if (*c == '\\' || *c == '/') {
            // A dot in a folder name is not an extension: in "fx.v2\glow.psh" the first dot is
            // dropped at the backslash and the result is "psh".
            dot = nullptr;
        }
    }
    // A trailing dot counts as no extension, so "glow." comes back whole, and so does a path
    // without any dot.
    return dot && dot[1] ? dot + 1 : fileName;
}

} // namespace

bool NiD3DShaderProgramFactory::RegisterCreator(const char* extension,
                                                NiD3DShaderProgramCreator* creator) {
    // Lookups use the text after the last dot, so a key of ".psh" would not match "glow.psh".
    if (!extension || std::strchr(extension, '.')) {
        return false;
    }
    if (!g_pkCreators) {
        g_pkCreators = new NiTStringPointerMap<NiD3DShaderProgramCreator*>(37, true);
    }
    g_pkCreators->SetAt(LowerCase(extension).c_str(), creator);
    return true;
}

void NiD3DShaderProgramFactory::UnregisterCreator(NiD3DShaderProgramCreator* creator) {
    if (!g_pkCreators) {
        return;
    }
    // The keys are copied first and removed afterwards, so the map does not change while it is
    // being walked. One creator can stand under several extensions, as "vsh" and "psh" do.
    std::vector<std::string> extensions;
    auto pos = g_pkCreators->GetFirstPos();
    while (pos) {
        const char* key = nullptr;
        NiD3DShaderProgramCreator* value = nullptr;
        g_pkCreators->GetNext(pos, key, value);
        if (value == creator) {
            extensions.emplace_back(key);
        }
    }
    for (const std::string& extension : extensions) {
        g_pkCreators->RemoveAt(extension.c_str());
    }
}

// The extension is lowered just as it was at registration, so "Glow.PSH" finds the creator stored
// under "psh".
NiD3DShaderProgramCreator* NiD3DShaderProgramFactory::FindCreatorForFile(const char* fileName) {
    if (!g_pkCreators || !fileName || !*fileName) {
        return nullptr;
    }
    NiD3DShaderProgramCreator* creator = nullptr;
    g_pkCreators->Lookup(LowerCase(ExtensionOf(fileName)).c_str(), creator);
    return creator;
}

void NiD3DShaderProgramFactory::DestroyCreatorRegistry() {
    delete g_pkCreators;
    // With the pointer back at null, a later RegisterCreator builds a new map.
    g_pkCreators = nullptr;
}

// The returned pointer carries no added reference.
NiD3DVertexShader* NiD3DShaderProgramFactory::FindVertexShader(const char* name) {
    NiD3DShaderProgramFactory* factory = GetInstance();
    NiD3DVertexShader* program = nullptr;
    if (factory && name) {
        factory->m_pkVertexShaderMap->Lookup(name, program);
    }
    return program;
}

NiD3DPixelShader* NiD3DShaderProgramFactory::FindPixelShader(const char* name) {
    NiD3DShaderProgramFactory* factory = GetInstance();
    NiD3DPixelShader* program = nullptr;
    if (factory && name) {
        factory->m_pkPixelShaderMap->Lookup(name, program);
    }
    return program;
}

void NiD3DShaderProgramFactory::RegisterVertexShader(NiD3DVertexShader* program) {
    NiD3DShaderProgramFactory* factory = GetInstance();
    // Null is accepted here, so the create functions can pass on a creator's result unchecked. A
    // program without a name stays uncached.
    if (factory && program && program->GetName()) {
        factory->m_pkVertexShaderMap->SetAt(program->GetName(), program);
    }
}

void NiD3DShaderProgramFactory::RegisterPixelShader(NiD3DPixelShader* program) {
    NiD3DShaderProgramFactory* factory = GetInstance();
    if (factory && program && program->GetName()) {
        factory->m_pkPixelShaderMap->SetAt(program->GetName(), program);
    }
}

// Only the program's own entry goes: another program cached under the same name stays.
void NiD3DShaderProgramFactory::UnregisterVertexShader(NiD3DVertexShader* program) {
    // Without a factory or a name the lookup gives null, which cannot equal a non-null program.
    // GetInstance is therefore non-null on the next line.
    if (program && FindVertexShader(program->GetName()) == program) {
        GetInstance()->m_pkVertexShaderMap->RemoveAt(program->GetName());
    }
}

void NiD3DShaderProgramFactory::UnregisterPixelShader(NiD3DPixelShader* program) {
    if (program && FindPixelShader(program->GetName()) == program) {
        GetInstance()->m_pkPixelShaderMap->RemoveAt(program->GetName());
    }
}

NiD3DVertexShader* NiD3DShaderProgramFactory::CreateVertexShaderFromFile(
    const char* fileName, const char* programName, const char* entryPoint, const char* shaderTarget,
    NiD3DShaderDeclaration* declaration, std::uint32_t usage, bool softwareVertexProcessing) {
    if (!GetInstance() || !fileName || !*fileName) {
        return nullptr;
    }
    // The program name alone is the key: on a hit the file, entry point, target, declaration and
    // usage are not compared. A null name misses and goes on to the creator.
    if (NiD3DVertexShader* cached = FindVertexShader(programName)) {
        return cached;
    }
    NiD3DShaderProgramCreator* creator = FindCreatorForFile(fileName);
    if (!creator) {
        return nullptr;
    }
    NiD3DVertexShader* program =
        creator->CreateVertexShaderFromFile(fileName, programName, entryPoint, shaderTarget,
                                            declaration, usage, softwareVertexProcessing);
    RegisterVertexShader(program);
    return program;
}

NiD3DPixelShader* NiD3DShaderProgramFactory::CreatePixelShaderFromFile(const char* fileName,
                                                                       const char* programName,
                                                                       const char* entryPoint,
                                                                       const char* shaderTarget) {
    // The file name is checked before the cache, so an empty one gives null even when a program of
    // that name is cached.
    if (!GetInstance() || !fileName || !*fileName) {
        return nullptr;
    }
    if (NiD3DPixelShader* cached = FindPixelShader(programName)) {
        return cached;
    }
    NiD3DShaderProgramCreator* creator = FindCreatorForFile(fileName);
    if (!creator) {
        return nullptr;
    }
    NiD3DPixelShader* program =
        creator->CreatePixelShaderFromFile(fileName, programName, entryPoint, shaderTarget);
    RegisterPixelShader(program);
    return program;
}

bool NiD3DShaderProgramFactory::RecreateVertexShader(NiD3DVertexShader* program) {
    if (!GetInstance() || !program) {
        return false;
    }
    // A program that still has its handle is left as it is, so the old handle must be gone before
    // a new one can be made.
    if (program->GetShaderHandle()) {
        return true;
    }
    return program->GetCreator() && program->GetCreator()->RecreateVertexShader(program);
}

bool NiD3DShaderProgramFactory::RecreatePixelShader(NiD3DPixelShader* program) {
    if (!GetInstance() || !program) {
        return false;
    }
    if (program->GetShaderHandle()) {
        return true;
    }
    // The creator stored on the program is used, not the extension registry.
    return program->GetCreator() && program->GetCreator()->RecreatePixelShader(program);
}

/*
 * Turns shader assembly into byte code and byte code into a described GLSL program, looking in the
 * cache first and asking the translator process on a miss. Both entry points check their input,
 * build one request message and use that message's strings as the cache key. A translated program
 * travels and is cached as a block of tokens, which DescribedProgram reads back whether it came
 * inside the byte code, from the cache or from the translator. The cache folder is shared between
 * threads and guarded by its mutex.
 */
#include "platform/ShaderTranslator.h"

#include "platform/HlslProgramCache.h"
#include "platform/ShaderSourceLimits.h"
#include "platform/ShaderTranslatorProcess.h"
#include "platform/UserFolders.h"

#include <mutex>
#include <string_view>

namespace platform {
namespace {

// The high half of a version token tells the kind of program, the low half its version: 0xFFFE0200
// masked with 0xFFFF0000 gives the vertex value.
constexpr std::uint32_t kTranslatorVertexVersion = 0xFFFE0000u;
constexpr std::uint32_t kTranslatorPixelVersion = 0xFFFF0000u;
// What the cache entries are: the `profile` of the program cache's records.
constexpr std::string_view kTranslatorAssembled = "assembled";
constexpr std::string_view kTranslatorTranslated = "translated";

// m_bSet tells a folder that was not chosen yet from one set to the empty string, which is a valid
// choice and must not fall back to the default.
struct TranslatorCacheFolder {
    std::mutex m_kMutex;
    bool m_bSet = false;
    std::string m_kFolder;
};

TranslatorCacheFolder& CacheFolder() {
    static TranslatorCacheFolder folder;
    return folder;
}

HlslProgramCache TranslatorCache() {
    TranslatorCacheFolder& folder = CacheFolder();
    std::lock_guard lock(folder.m_kMutex);
    // The default is filled in at the first use, under the lock, so a folder set earlier stays.
    if (!folder.m_bSet) {
        folder.m_kFolder = UserCacheFolder() + "shaders/";
        folder.m_bSet = true;
    }
    return HlslProgramCache(folder.m_kFolder);
}

// The tokens up to and including the end token; false when it does not come within the
// count or the version token is neither a vertex nor a pixel program's.
bool CheckByteCode(const std::uint32_t* tokens, std::size_t tokenCount, std::size_t& used,
                   std::string& error) {
    if (!tokens || tokenCount < 2) {
        error = "the byte code is empty";
        return false;
    }
    const std::uint32_t kind = tokens[0] & 0xFFFF0000u;
    if (kind != kTranslatorVertexVersion && kind != kTranslatorPixelVersion) {
        error = "the byte code does not start with a vertex or pixel version token";
        return false;
    }
    for (std::size_t i = 1; i < tokenCount; ++i) {
        // A comment is skipped whole, as its data may happen to equal the end token. Its length is
        // in bits 16 to 30: with 0x0003 in the high half, i moves over 3 tokens and the loop's own
        // step lands on the one after them.
        if ((tokens[i] & 0xFFFFu) == kShaderCommentOpcode) {
            const std::size_t length = (tokens[i] >> 16) & 0x7FFFu;
            // i is below tokenCount, so this subtraction cannot wrap. A comment that runs past the
            // count ends the search as a missing end token.
            if (length > tokenCount - i - 1) {
                break;
            }
            i += length;
            continue;
        }
        // used counts the end token too: found at index 5, it gives 6.
        if (tokens[i] == kShaderEndToken) {
            used = i + 1;
            return true;
        }
    }
    error = "the byte code has no end token";
    return false;
}

// The program described by the comment block among the tokens, for byte code that
// starts with `version`.
bool DescribedProgram(const std::uint32_t* tokens, std::size_t count, std::uint32_t version,
                      TranslatedShader& out, std::string& error) {
    if (!FindTranslatedShader(tokens, count, out, error)) {
        return false;
    }
    const bool vertex = (version & 0xFFFF0000u) == kTranslatorVertexVersion;
    // A description of the wrong kind is refused even though out has been written to by now, so
    // callers must go by the return value.
    if (vertex != (out.m_eKind == ShaderKind::VERTEX)) {
        error = "the program's text is of the other kind";
        return false;
    }
    out.m_uiVersion = version;
    return true;
}

} // namespace

void SetShaderTranslationCacheFolder(std::string folder) {
    TranslatorCacheFolder& cache = CacheFolder();
    std::lock_guard lock(cache.m_kMutex);
    cache.m_kFolder = std::move(folder);
    cache.m_bSet = true;
}

bool AssembleShader(const char* source, std::size_t size, std::vector<std::uint32_t>& tokens,
                    std::string& errors, const char* comment) {
    tokens.clear();
    errors.clear();
    if (!source || size == 0 || size > 0x7FFFFFFFu) {
        errors = "no shader source";
        return false;
    }
    // A source outside the limits costs neither a cache lookup nor a request.
    if (!CheckShaderSourceLimits(std::string_view(source, size), errors)) {
        return false;
    }
    // The assembler's lexer never ends on a quote left open at the end of the text; a
    // final line end closes every literal.
    ShaderTranslationMessage request;
    request.m_eKind = ShaderTranslationMessage::ASSEMBLE;
    request.m_kFirst.assign(source, size);
    // The size was checked above, so there is a last character. The added line end is part of the
    // cache key: a text with and without its final line end shares one entry.
    if (request.m_kFirst.back() != '\n') {
        request.m_kFirst += '\n';
    }
    request.m_kSecond = comment ? comment : "";
    const HlslProgramCache cache = TranslatorCache();
    // The comment ends up in the code, so it belongs to the key: the same source with another
    // comment is another entry.
    if (cache.Find(request.m_kFirst, request.m_kSecond, kTranslatorAssembled, tokens)) {
        return true;
    }
    ShaderTranslationMessage answer;
    if (!ShaderTranslatorProcess::Instance().Ask(request, answer, errors)) {
        return false;
    }
    // The order matters: tokens are taken from a MADE answer only, and then counted. Two is the
    // least CheckByteCode accepts as well.
    if (answer.m_eKind != ShaderTranslationMessage::MADE || !answer.TakeTokens(tokens) ||
        tokens.size() < 2) {
        errors = answer.m_eKind == ShaderTranslationMessage::REFUSED ? answer.m_kFirst
                                                                     : "the assembler made nothing";
        tokens.clear();
        return false;
    }
    cache.Keep(request.m_kFirst, request.m_kSecond, kTranslatorAssembled, tokens);
    return true;
}

bool TranslateShader(const std::uint32_t* tokens, std::size_t tokenCount, TranslatedShader& out,
                     std::string& error) {
    std::size_t used = 0;
    // Everything below relies on this check: tokens[0] exists and the first `used` tokens are
    // within the count.
    if (!CheckByteCode(tokens, tokenCount, used, error)) {
        return false;
    }
    // Programs compiled from HLSL carry their text and description.
    const std::uint8_t* payload = nullptr;
    // The payload found here only shows that the block is present; DescribedProgram searches the
    // tokens for it again.
    std::size_t payloadSize = 0;
    if (FindShaderComment(tokens, used, kShaderGlslTag, payload, payloadSize)) {
        return DescribedProgram(tokens, used, tokens[0], out, error);
    }
    ShaderTranslationMessage request;
    request.m_eKind = ShaderTranslationMessage::TRANSLATE;
    // Tokens after the end token stay out of the request and the key: of 50 tokens with the end at
    // index 9, 10 are sent, which is 40 bytes.
    request.m_kFirst.assign(reinterpret_cast<const char*>(tokens), used * sizeof(std::uint32_t));
    const HlslProgramCache cache = TranslatorCache();
    std::vector<std::uint32_t> description;
    // A cached entry that cannot be described counts as a miss and the translator is asked.
    if (cache.Find(request.m_kFirst, {}, kTranslatorTranslated, description) &&
        DescribedProgram(description.data(), description.size(), tokens[0], out, error)) {
        return true;
    }
    ShaderTranslationMessage answer;
    if (!ShaderTranslatorProcess::Instance().Ask(request, answer, error)) {
        return false;
    }
    if (answer.m_eKind != ShaderTranslationMessage::MADE || !answer.TakeTokens(description)) {
        error = answer.m_eKind == ShaderTranslationMessage::REFUSED ? answer.m_kFirst
                                                                    : "the translator made nothing";
        return false;
    }
    // Described before it is kept, so an answer that fails here does not enter the cache.
    if (!DescribedProgram(description.data(), description.size(), tokens[0], out, error)) {
        return false;
    }
    cache.Keep(request.m_kFirst, {}, kTranslatorTranslated, description);
    return true;
}

} // namespace platform

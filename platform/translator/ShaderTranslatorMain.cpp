// The shader translator: runs MojoShader and glslang's HLSL front end for a program that
// must not risk them in its own process (platform/ShaderTranslator.h). It reads requests from its standard input and
// writes one answer per request to its standard output until its input ends. When a
// library crashes on a program, this process dies, and its user refuses that program.

#include "platform/ShaderTranslationWire.h"
#include "platform/translator/GlslangCalls.h"
#include "platform/translator/MojoShaderCalls.h"

#include <cerrno>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

// A program can make the library's preprocessor expand macros without end: the
// translator's memory is bounded, so that such a program fails a request, not the machine.
#if defined(__SANITIZE_ADDRESS__)
#define SHADER_TRANSLATOR_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SHADER_TRANSLATOR_SANITIZED 1
#endif
#endif

#ifdef SHADER_TRANSLATOR_SANITIZED
// The sanitizer reserves far more address space than it uses: it bounds what is used.
extern "C" const char* __asan_default_options() {
    // Its reports go nowhere: it does not take the time to name the code in them.
    return "hard_rss_limit_mb=1024:allocator_may_return_null=1:symbolize=0:detect_leaks=0";
}
#endif

namespace {

void BoundMemory() {
#ifndef SHADER_TRANSLATOR_SANITIZED
    constexpr rlim_t kAddressSpace = rlim_t{1} << 30;
    const rlimit limit{kAddressSpace, kAddressSpace};
    ::setrlimit(RLIMIT_AS, &limit);
#endif
}

bool WriteAll(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

platform::ShaderTranslationMessage Refused(const std::string& why) {
    platform::ShaderTranslationMessage refused;
    refused.m_eKind = platform::ShaderTranslationMessage::REFUSED;
    refused.m_kFirst = why.empty() ? "refused" : why;
    return refused;
}

platform::ShaderTranslationMessage Answer(const platform::ShaderTranslationMessage& request) {
    using platform::ShaderTranslationMessage;
    std::vector<std::uint32_t> tokens;
    std::string error;
    if (request.m_eKind == ShaderTranslationMessage::ASSEMBLE) {
        if (!platform::AssembleWithMojoShader(request.m_kFirst, request.m_kSecond, tokens, error)) {
            return Refused(error);
        }
        return ShaderTranslationMessage::Made(tokens);
    }
    if (request.m_eKind == ShaderTranslationMessage::COMPILE_VERTEX_HLSL ||
        request.m_eKind == ShaderTranslationMessage::COMPILE_PIXEL_HLSL) {
        if (!platform::CompileHlslWithGlslang(
                request.m_kFirst, request.m_kSecond,
                request.m_eKind == ShaderTranslationMessage::COMPILE_VERTEX_HLSL, tokens, error)) {
            return Refused(error);
        }
        return ShaderTranslationMessage::Made(tokens);
    }
    if (request.m_eKind != ShaderTranslationMessage::TRANSLATE || !request.TakeTokens(tokens) ||
        tokens.empty()) {
        return Refused("not a request");
    }
    platform::TranslatedShader shader;
    if (!platform::TranslateWithMojoShader(tokens.data(), tokens.size(), shader, error)) {
        return Refused(error);
    }
    // Carried as HLSL programs carry theirs: in byte code made of the version token, the
    // description and the end token.
    std::vector<std::uint32_t> carrier{tokens[0]};
    const std::vector<std::uint32_t> description = platform::WriteTranslatedShaderComment(shader);
    carrier.insert(carrier.end(), description.begin(), description.end());
    carrier.push_back(platform::kShaderEndToken);
    return ShaderTranslationMessage::Made(carrier);
}

} // namespace

int main() {
    // A user that stops reading ends us with a failed write, not with a signal.
    std::signal(SIGPIPE, SIG_IGN);
    BoundMemory();
    std::string pending;
    char buffer[65536];
    for (;;) {
        platform::ShaderTranslationMessage request;
        bool malformed = false;
        while (platform::ShaderTranslationMessage::Decode(pending, request, malformed)) {
            if (!WriteAll(Answer(request).Encode())) {
                return 1;
            }
        }
        if (malformed) {
            return 1;
        }
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return 0;
        }
        pending.append(buffer, static_cast<std::size_t>(count));
    }
}

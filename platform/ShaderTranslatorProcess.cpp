/*
 * Runs the shader translator as a child process and trades one request for one answer at a time.
 * Ask holds the mutex for the whole exchange: it starts the child if needed, writes the encoded
 * request and gathers output in m_kPending until a message decodes. A failure on that path kills
 * the child and empties the buffer, so a late answer cannot be taken for the answer to the next
 * request. Start and Exchange expect their caller to hold the mutex.
 */
#include "platform/ShaderTranslatorProcess.h"

#include "platform/Log.h"
#include "platform/UserFolders.h"

#include <chrono>
#include <unistd.h>

namespace platform {
namespace {

std::string DefaultProgramPath() {
#ifdef CLIENT_SHADER_TRANSLATOR
    // The path fixed at build time counts only where it can be executed; elsewhere the program's
    // own folder is used.
    if (::access(CLIENT_SHADER_TRANSLATOR, X_OK) == 0) {
        return CLIENT_SHADER_TRANSLATOR;
    }
#endif
    return ProgramFolder() + "shader_translator";
}

} // namespace

ShaderTranslatorProcess& ShaderTranslatorProcess::Instance() {
    static ShaderTranslatorProcess translator;
    return translator;
}

std::string ShaderTranslatorProcess::ProgramPath() const {
    {
        // The inner block lets go of the lock before the default path is looked up on disk.
        std::lock_guard lock(m_kMutex);
        if (!m_kProgram.empty()) {
            return m_kProgram;
        }
    }
    return DefaultProgramPath();
}

void ShaderTranslatorProcess::SetProgramPath(std::string path) {
    std::lock_guard lock(m_kMutex);
    m_kProgram = std::move(path);
    // Start keeps a child that is running, so the old one has to go for the new path to take
    // effect.
    m_kChild.Kill();
    m_kPending.clear();
}

void ShaderTranslatorProcess::Stop() {
    std::lock_guard lock(m_kMutex);
    m_kChild.Kill();
    m_kPending.clear();
}

bool ShaderTranslatorProcess::Start(std::string& error) {
    if (m_kChild.IsRunning()) {
        return true;
    }
    // Bytes left by an earlier child must not be read as the new one's answer.
    m_kPending.clear();
    SpawnRequest request;
    // ProgramPath would lock m_kMutex a second time, which Ask already holds, so the choice is
    // repeated here.
    request.m_kProgram = m_kProgram.empty() ? DefaultProgramPath() : m_kProgram;
    // What the library or the sanitizers say about a program it fails on is of no use
    // to the player; the refusal says which program it was.
    m_kChild.DiscardErrors(true);
    if (!m_kChild.Start(request)) {
        error = "the shader translator (" + request.m_kProgram + ") cannot be started";
        return false;
    }
    return true;
}

bool ShaderTranslatorProcess::Exchange(const std::string& request,
                                       ShaderTranslationMessage& answer, std::string& error) {
    if (!m_kChild.Write(request)) {
        error = "the shader translator stopped before it read the program";
        return false;
    }
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole answer; output that arrives in pieces does not extend it.
    const auto end = Clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
    for (;;) {
        bool malformed = false;
        if (ShaderTranslationMessage::Decode(m_kPending, answer, malformed)) {
            if (answer.m_eKind == ShaderTranslationMessage::MADE ||
                answer.m_eKind == ShaderTranslationMessage::REFUSED) {
                return true;
            }
            // A well-formed message of a request kind is treated like bytes that do not decode.
            malformed = true;
        }
        if (malformed) {
            error = "the shader translator sent what is no answer";
            return false;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) {
            error = "the shader translator did not answer in time";
            return false;
        }
        m_kChild.Read(m_kPending, static_cast<int>(left));
        if (m_kChild.OutputEnded()) {
            // What it sent before it ended may still hold the whole answer.
            if (ShaderTranslationMessage::Decode(m_kPending, answer, malformed)) {
                return true;
            }
            error = "the shader translator failed on the program";
            return false;
        }
    }
}

bool ShaderTranslatorProcess::Ask(const ShaderTranslationMessage& request,
                                  ShaderTranslationMessage& answer, std::string& error) {
    // Encoded before the lock is taken, so other threads do not wait for it.
    const std::string bytes = request.Encode();
    std::lock_guard lock(m_kMutex);
    m_kChild.Wait(0); // one that ended since the last request is started again
    if (Start(error) && Exchange(bytes, answer, error)) {
        return true;
    }
    // The failed request is not tried again here; its reason goes back to the caller in error.
    m_kChild.Kill();
    m_kPending.clear();
    Log(LogLevel::Warning, "shader program refused: %s", error.c_str());
    return false;
}

} // namespace platform

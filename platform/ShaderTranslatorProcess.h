#pragma once
// Our end of the shader translator (platform/translator): the program is started on the
// first request and kept for the next ones; requests are answered one at a time, from any
// thread. A translator that dies on a request (the library crashed), sends what is no
// answer or does not answer within the time limit is killed, and that request refused;
// the next request starts a new one.

#include "platform/ChildProcess.h"
#include "platform/ShaderTranslationWire.h"

#include <mutex>
#include <string>

namespace platform {

class ShaderTranslatorProcess {
public:
    // Far above what any program takes; a translator that runs longer is stuck.
    static constexpr int kAnswerTimeoutMs = 30000;

    // The one translator of this process.
    static ShaderTranslatorProcess& Instance();

    // The translator's answer (MADE or REFUSED); false with the reason when there is none.
    bool Ask(const ShaderTranslationMessage& request, ShaderTranslationMessage& answer,
             std::string& error);

    // The program: the one built with the platform library when it is there, else
    // "shader_translator" in our own program's folder; SetProgramPath names another (an
    // empty path returns to these). The next request starts the program named.
    std::string ProgramPath() const;
    void SetProgramPath(std::string path);
    // Ends the running translator; the next request starts a new one.
    void Stop();

private:
    bool Start(std::string& error);
    bool Exchange(const std::string& request, ShaderTranslationMessage& answer,
                  std::string& error);

    mutable std::mutex m_kMutex;
    ChildProcess m_kChild;
    std::string m_kPending;
    std::string m_kProgram;
};

} // namespace platform

#pragma once
// Small helpers of the application shell: the program's own path, a shared path buffer,
// fixed-size map names, the empty routines used as default slots, starting programs and
// web pages, and leaving the game.

#include "platform/Process.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The program's path split into its folder (ending with a separator) and its file name.
class Argv {
public:
    // From the running program.
    Argv();
    // From a given module path (either separator).
    explicit Argv(std::string_view kModulePath);
    virtual ~Argv() = default;

    const std::string& GetFolder() const { return m_kFolder; }
    const std::string& GetFileName() const { return m_kFileName; }
    // The folder followed by `relative`; valid until the next Join.
    const std::string& Join(std::string_view kRelative);

private:
    std::string m_kFolder;
    std::string m_kJoined;
    std::string m_kFileName;
};

// Size of the shared path buffer: results are cut to fit.
inline constexpr std::size_t kStaticPathBufferSize = 1024;
// First followed by second, in one buffer shared by every caller: a result stays valid
// until the next call.
const char* ConcatToStaticBuffer(std::string_view kFirst, std::string_view kSecond);

// A 12-byte zero-padded name (map names): at most 12 characters, no terminator when the
// name has 12 or more.
struct FixedName12 {
    explicit FixedName12(std::string_view kName);
    std::string_view GetText() const; // up to the first zero, at most 12 bytes
    char m_acName[12];
};

// The empty routines many slots default to.
void NoOp();
int ReturnNull();

// Starts a program (a path with at least one '/') with its own argument vector and its
// own folder as the working folder; the process id, or 0 when it could not be started.
pid_t LaunchProgram(const std::string& kPath, const std::vector<std::string>& kArguments);
// Opens a web page in the system browser; only http and https addresses are opened.
// The process id of the browser launcher, or 0.
pid_t OpenWithShell(std::string_view kUrl);

// Closes every connection, then asks the framework manager to quit with code 0.
void DisconnectAndQuit();

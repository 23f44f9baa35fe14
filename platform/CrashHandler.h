#pragma once
// The crash reporter: on a fatal signal (segmentation fault, bus error, illegal
// instruction, arithmetic fault, abort) a crash log is written into the log folder
// with the application's name and version, the signal, a backtrace and the contents of
// the attached log files; then the signal takes its default course. Nothing is uploaded.
// The handler only writes with write(2) into buffers prepared at installation.

#include <string>

namespace platform {

struct CrashReportSetup {
    std::string m_kAppName;
    std::string m_kVersion;
    // Folder of the crash logs (ends with '/'); empty: the log folder.
    std::string m_kFolder;
};

// Installs the handler (again: replaces the setup). False when the folder cannot be made
// or a handler cannot be installed.
bool InstallCrashHandler(const CrashReportSetup& setup);
void UninstallCrashHandler();
// A file whose contents go into the crash log (at most 16 files; later ones are ignored).
void AttachCrashLogFile(const std::string& path);
// The path the next crash log is written to (empty before installation).
std::string GetCrashLogPath();

} // namespace platform

#pragma once
// Where the program lives and where it may write. Installed data is never written:
// options, logs and caches go to the user's folders (XDG), which are created on demand.
// Every folder returned ends with '/'.

#include <string>

namespace platform {

// The running executable's path; empty when the system does not tell it.
std::string ProgramPath();
// The folder of the running executable.
std::string ProgramFolder();

// $XDG_DATA_HOME/lodestar/ (else ~/.local/share/lodestar/): options, key maps, logs.
std::string UserDataFolder();
// $XDG_CACHE_HOME/lodestar/ (else ~/.cache/lodestar/): shader caches and the like.
std::string UserCacheFolder();
// $XDG_RUNTIME_DIR/lodestar/ (else a private /tmp folder): locks and hand-over files.
std::string RuntimeFolder();
// $XDG_DOCUMENTS_DIR (else $HOME): screenshots.
std::string DocumentsFolder();
// UserDataFolder() + "logs/".
std::string LogFolder();

} // namespace platform

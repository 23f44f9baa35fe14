/*
 * Splits and joins paths, holds fixed-size names and starts or leaves programs. Paths are split at
 * the last separator of either kind, and the folder part keeps that separator, so joining is plain
 * appending. Starting a program builds a request for the platform layer, with the working folder
 * taken from the program's own path.
 */
#include "app/ProcessUtil.h"

#include "app/NetMgr.h"
#include "app/RkFrameMgr.h"
#include "platform/UserFolders.h"

#include <algorithm>
#include <cstring>

namespace {

// "a/b\c.exe" gives "a/b\"; a path without a separator gives an empty folder.
std::string FolderOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

} // namespace

Argv::Argv() : Argv(platform::ProgramPath()) {}

Argv::Argv(std::string_view kModulePath) {
    m_kFolder = FolderOf(kModulePath);
    // The folder's length is the cut point, so m_kFolder must be set before this.
    m_kFileName.assign(kModulePath.substr(m_kFolder.size()));
}

const std::string& Argv::Join(std::string_view kRelative) {
    m_kJoined = m_kFolder;
    m_kJoined.append(kRelative);
    return m_kJoined;
}

const char* ConcatToStaticBuffer(std::string_view kFirst, std::string_view kSecond) {
    static char buffer[kStaticPathBufferSize];
    const std::size_t first = std::min(kFirst.size(), kStaticPathBufferSize - 1);
    // The second text gets only the room the first leaves, less the terminator: after 1000
    // characters, at most 23 more.
    const std::size_t second = std::min(kSecond.size(), kStaticPathBufferSize - 1 - first);
    // memmove allows kFirst to be an earlier result that lies in this same buffer.
    std::memmove(buffer, kFirst.data(), first);
    std::memmove(buffer + first, kSecond.data(), second);
    buffer[first + second] = '\0';
    return buffer;
}

FixedName12::FixedName12(std::string_view kName) {
    std::memset(m_acName, 0, sizeof(m_acName));
    std::memcpy(m_acName, kName.data(), std::min(kName.size(), sizeof(m_acName)));
}

std::string_view FixedName12::GetText() const {
    // The length is bounded because a full 12-character name has no zero to stop at.
    return {m_acName, strnlen(m_acName, sizeof(m_acName))};
}

void NoOp() {}

int ReturnNull() {
    return 0;
}

pid_t LaunchProgram(const std::string& kPath, const std::vector<std::string>& kArguments) {
    // A program is named by its path, never looked up by name.
    if (kPath.find('/') == std::string::npos) {
        return 0;
    }
    platform::SpawnRequest request;
    request.m_kProgram = kPath;
    request.m_kArguments = kArguments;
    request.m_kWorkingFolder = FolderOf(kPath);
    if (request.m_kWorkingFolder.size() > 1) {
        request.m_kWorkingFolder.pop_back(); // "/" itself keeps its separator
    }
    return platform::SpawnProcess(request);
}

pid_t OpenWithShell(std::string_view kUrl) {
    return platform::OpenWebAddress(kUrl);
}

void DisconnectAndQuit() {
    NetMgr::Instance().DisconnectAll();
    RkFrameMgr::Instance().RequestQuit(0);
}

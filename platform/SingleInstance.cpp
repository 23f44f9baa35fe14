// The single-instance lock over flock.

#include "platform/SingleInstance.h"

#include "platform/Log.h"
#include "platform/UserFolders.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

SingleInstanceLock::~SingleInstanceLock() {
    Release();
}

bool SingleInstanceLock::Acquire(const std::string& name, const std::string& folder) {
    if (m_iFd >= 0) {
        return true;
    }
    m_bTaken = false;
    // A slash could lead the name out of the folder. The parts are simply joined, so a given
    // folder must end in a slash: "/tmp/" and "game" make "/tmp/game.lock".
    if (name.empty() || name.find('/') != std::string::npos) {
        return false;
    }
    const std::string path = (folder.empty() ? RuntimeFolder() : folder) + name + ".lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log(LogLevel::Error, "cannot open the instance lock %s: %s", path.c_str(),
            std::strerror(errno));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close, which may change errno.
        m_bTaken = errno == EWOULDBLOCK;
        ::close(fd);
        return false;
    }
    // The lock lives as long as this open file, so the system drops it even when the process
    // crashes; the file itself stays.
    m_iFd = fd;
    return true;
}

void SingleInstanceLock::Release() {
    if (m_iFd >= 0) {
        ::flock(m_iFd, LOCK_UN);
        ::close(m_iFd);
        m_iFd = -1;
    }
}

} // namespace platform

#pragma once
// One running copy per user: an exclusive lock on "<name>.lock" in the runtime folder,
// held open for as long as the object lives. A second copy finds the lock taken.

#include <string>

namespace platform {

class SingleInstanceLock {
public:
    SingleInstanceLock() = default;
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when this process now holds the lock named `name` (in `folder`, or the
    // runtime folder when empty); false when another holder has it or the file cannot be
    // made. Taking a lock that is already held by this object succeeds at once.
    bool Acquire(const std::string& name, const std::string& folder = {});
    void Release();
    bool IsHeld() const { return m_iFd >= 0; }
    // Whether the last failure was another holder (not a file error).
    bool WasTaken() const { return m_bTaken; }

private:
    int m_iFd = -1;
    bool m_bTaken = false;
};

} // namespace platform

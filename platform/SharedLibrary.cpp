#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace platform {

SharedLibrary::SharedLibrary(const char* file) : m_kFile(file ? file : "") {
    if (m_kFile.empty()) {
        m_kError = "no library named";
        return;
    }
    // Bound at once: a function missing from an older library is found here, not at
    // its first call. Local: the library's names do not take part in later lookups.
    m_pvHandle = ::dlopen(m_kFile.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_pvHandle) {
        const char* reason = ::dlerror();
        m_kError = "cannot load " + m_kFile + ": " + (reason ? reason : "unknown reason");
    }
}

void* SharedLibrary::Find(const char* name) {
    if (!m_pvHandle || !m_kError.empty()) {
        return nullptr;
    }
    ::dlerror();
    void* address = ::dlsym(m_pvHandle, name);
    if (!address) {
        m_kError = m_kFile + " has no function " + name;
    }
    return address;
}

} // namespace platform

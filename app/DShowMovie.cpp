#include "app/DShowMovie.h"

#include "platform/Log.h"

DShowMovie::~DShowMovie() {
    Close();
}

bool DShowMovie::Open(const char* fileName, HWND owner) {
    if (!owner) {
        return false;
    }
    platform::Log(platform::LogLevel::Info, "%s: %s", kNotAvailable, fileName ? fileName : "");
    return false;
}

bool DShowMovie::HandleGraphEvent(std::uint32_t) const {
    return true;
}

void DShowMovie::Close() {
    m_hOwner = nullptr;
}

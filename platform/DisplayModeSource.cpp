/*
 * Answers questions about adapters and their display modes from a list in memory; the SDL source
 * passes each question on to such a list that it holds.
 */
#include "platform/DisplayModeSource.h"

namespace platform {

std::uint32_t FakeDisplayModeSource::AddAdapter(const D3DDISPLAYMODE& desktop,
                                                std::vector<D3DDISPLAYMODE> modes) {
    // Adapters are only ever appended, so an ordinal once returned keeps naming the same adapter.
    m_kAdapters.push_back(Adapter{desktop, std::move(modes)});
    return static_cast<std::uint32_t>(m_kAdapters.size() - 1);
}

std::uint32_t FakeDisplayModeSource::GetAdapterCount() const {
    return static_cast<std::uint32_t>(m_kAdapters.size());
}

std::vector<D3DDISPLAYMODE> FakeDisplayModeSource::GetModes(std::uint32_t adapter) const {
    if (adapter >= m_kAdapters.size()) {
        return {};
    }
    return m_kAdapters[adapter].m_kModes;
}

bool FakeDisplayModeSource::GetDesktopMode(std::uint32_t adapter, D3DDISPLAYMODE& mode) const {
    // Past the last adapter, `mode` is left as it was.
    if (adapter >= m_kAdapters.size()) {
        return false;
    }
    mode = m_kAdapters[adapter].m_kDesktop;
    return true;
}

std::uint32_t SdlDisplayModeSource::GetAdapterCount() const {
    return m_kModes.GetAdapterCount();
}

std::vector<D3DDISPLAYMODE> SdlDisplayModeSource::GetModes(std::uint32_t adapter) const {
    return m_kModes.GetModes(adapter);
}

bool SdlDisplayModeSource::GetDesktopMode(std::uint32_t adapter, D3DDISPLAYMODE& mode) const {
    return m_kModes.GetDesktopMode(adapter, mode);
}

} // namespace platform

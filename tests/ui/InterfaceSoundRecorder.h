#pragma once
// Records the interface sounds the windows play while it lives: they go through the
// application's services (app/AppServices.h), which the client points at the sound
// manager.

#include "app/AppServices.h"

#include <cstdint>

class InterfaceSoundRecorder {
public:
    InterfaceSoundRecorder() {
        GetAppServices().m_kPlayStaticSound = [this](int iKey, int) {
            ++m_uiCount;
            m_uiLast = static_cast<std::uint32_t>(iKey);
        };
    }
    ~InterfaceSoundRecorder() { GetAppServices().m_kPlayStaticSound = nullptr; }
    InterfaceSoundRecorder(const InterfaceSoundRecorder&) = delete;
    InterfaceSoundRecorder& operator=(const InterfaceSoundRecorder&) = delete;

    std::uint32_t GetInterfaceSoundCount() const { return m_uiCount; }
    std::uint32_t GetLastInterfaceSound() const { return m_uiLast; }

private:
    std::uint32_t m_uiCount = 0;
    std::uint32_t m_uiLast = 0;
};

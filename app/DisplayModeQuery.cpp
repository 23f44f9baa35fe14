/*
 * Answers display questions from the renderer's adapter list, looking at the first adapter only.
 * Nothing is cached: each query fetches the adapter again, and a missing list, adapter or hardware
 * device turns into false or 0 instead of an error. The desktop size alone has a second source,
 * the platform window code.
 */
#include "app/DisplayModeQuery.h"

#include "engine/renderer_dx9/NiDX9AdapterDesc.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "platform/AppWindow.h"

namespace {

class RendererDisplayModeQuery : public DisplayModeQuery {
public:
    const NiDX9AdapterDesc* Adapter() const {
        const NiDX9AdapterList* list = NiDX9Renderer::GetAdapterList();
        return list && list->GetAdapterCount() > 0 ? list->GetAdapter(0) : nullptr;
    }
    bool HasHardwareDevice() const override {
        const NiDX9AdapterDesc* adapter = Adapter();
        return adapter && adapter->GetHALDevice();
    }
    bool CanRenderWindowed() const override {
        const NiDX9AdapterDesc* adapter = Adapter();
        return adapter && adapter->GetHALDevice() && adapter->GetHALDevice()->CanRenderWindowed();
    }
    // Finds the 32-bit mode of the given size. Without a match, exact decides: HasMode needs a
    // plain null, while FirstMultisampleCount accepts the last listed mode, because it mainly
    // needs a pixel format to ask about.
    const NiDX9AdapterDesc::ModeDesc* Mode(std::uint32_t width, std::uint32_t height,
                                           bool exact) const {
        const NiDX9AdapterDesc* adapter = Adapter();
        if (!adapter || adapter->GetModeCount() == 0) {
            return nullptr;
        }
        for (std::uint32_t i = 0; i < adapter->GetModeCount(); ++i) {
            const NiDX9AdapterDesc::ModeDesc* mode = adapter->GetMode(i);
            if (mode && mode->m_uiWidth == width && mode->m_uiHeight == height &&
                mode->m_iBitsPerPixel == 32) {
                return mode;
            }
        }
        return exact ? nullptr : adapter->GetMode(adapter->GetModeCount() - 1);
    }
    bool HasMode(std::uint32_t width, std::uint32_t height) const override {
        return Mode(width, height, true) != nullptr;
    }
    std::uint32_t FirstMultisampleCount(std::uint32_t width, std::uint32_t height) const override {
        const NiDX9AdapterDesc* adapter = Adapter();
        const NiDX9AdapterDesc::ModeDesc* mode = Mode(width, height, false);
        if (!adapter || !mode || !adapter->GetHALDevice()) {
            return 0;
        }
        const NiDX9DeviceDesc::DisplayFormatInfo* info =
            adapter->GetHALDevice()->GetFormatInfo(mode->m_eD3DFormat);
        if (!info) {
            return 0;
        }
        // Counting upwards returns the lowest supported count: if 4 and 8 work, the answer is 4.
        // The count must work for the mode's colour format together with a 16-bit depth buffer; 0
        // means none does.
        for (std::uint32_t count = 2; count <= 16; ++count) {
            if (info->IsMultiSampleSupported(true, count, mode->m_eD3DFormat, D3DFMT_D16)) {
                return count;
            }
        }
        return 0;
    }
    bool GetDesktopSize(std::int32_t& width, std::int32_t& height) const override {
        // The adapter knows the desktop before the window exists (the video part of the
        // platform is not running yet when the display is set up).
        const NiDX9AdapterDesc* adapter = Adapter();
        // Both sizes have to be positive, otherwise neither is used and the platform is asked for
        // the pair.
        if (adapter && adapter->GetDesktopWidth() > 0 && adapter->GetDesktopHeight() > 0) {
            width = static_cast<std::int32_t>(adapter->GetDesktopWidth());
            height = static_cast<std::int32_t>(adapter->GetDesktopHeight());
            return true;
        }
        return platform::GetDesktopSize(width, height);
    }
};

} // namespace

// The caller owns the result. It holds no state, so it may be made before the adapter list exists.
std::unique_ptr<DisplayModeQuery> MakeRendererDisplayModeQuery() {
    return std::make_unique<RendererDisplayModeQuery>();
}


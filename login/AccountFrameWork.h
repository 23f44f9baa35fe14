#pragma once
// The account login screen, the first screen of the program: started directly at the end
// of the start-up. So far it draws an empty frame (the renderer's background colour) and
// keeps the screen size it is laid out for; the login windows come with its module.

#include "app/RkFrameWork.h"

#include <cstdint>

class AccountFrameWork : public RkFrameWork {
    RkDeclareFrameWork;

public:
    void Render() override;
    // Lays the screen out again for a new screen size (after a display-mode change).
    void Relayout(std::int32_t width, std::int32_t height);
    std::int32_t GetLayoutWidth() const { return m_iWidth; }
    std::int32_t GetLayoutHeight() const { return m_iHeight; }
    std::uint32_t GetRenderCount() const { return m_uiRenderCount; }

private:
    std::int32_t m_iWidth = 0;
    std::int32_t m_iHeight = 0;
    std::uint32_t m_uiRenderCount = 0;
};

#include "login/AccountFrameWork.h"

RkImplementFrameWork(AccountFrameWork, RkFrameWork);

void AccountFrameWork::Render() {
    // Nothing on the screen yet: the frame keeps the background colour it was cleared to.
    ++m_uiRenderCount;
}

void AccountFrameWork::Relayout(std::int32_t width, std::int32_t height) {
    m_iWidth = width;
    m_iHeight = height;
}

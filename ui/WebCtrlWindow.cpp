/*
 * Keeps a table of page records that stand in for web windows, and sends their addresses to an
 * opener. Creating a page or changing its text both go through SetWebCtrlWindowText, then
 * OpenWebCtrlAddress, which splits the address and calls the installed opener or, without one, the
 * system browser. Moving and showing only update the record. The registered flag, pages, handle
 * counter and opener live in one shared state without a lock, and registration must come before
 * creation.
 */
#include "ui/WebCtrlWindow.h"

#include "platform/Process.h"

#include <map>
#include <utility>

namespace {

struct WebCtrlPage {
    std::string m_kText;
    std::int32_t m_aiRect[4] = {};
    bool m_bShown = true;
};

struct WebCtrlState {
    bool m_bRegistered = false;
    // Handles start at 1 because 0 means no window. Unregistering does not reset the counter, so
    // an old handle does not come to name a new page.
    std::int32_t m_iNextHandle = 1;
    std::map<std::int32_t, WebCtrlPage> m_kPages;
    WebCtrlOpener m_kOpener;
};

WebCtrlState& GetWebCtrlState() {
    static WebCtrlState kState;
    return kState;
}

bool WebCtrlOpenInBrowser(const WebCtrlRequest& kRequest) {
    std::string kAddress = kRequest.m_kTarget;
    if (!kRequest.m_kBody.empty()) {
        // Puts back the "?" that the split removed: target "page" and body "id=5" become
        // "page?id=5".
        kAddress += '?';
        kAddress += kRequest.m_kBody;
    }
    return platform::OpenWebAddress(kAddress) > 0;
}

// The pointer is good only until its page is erased; adding other pages leaves it valid, as
// std::map does not move its entries.
WebCtrlPage* FindWebCtrlPage(std::int32_t iWindow) {
    auto& kPages = GetWebCtrlState().m_kPages;
    auto it = kPages.find(iWindow);
    return it == kPages.end() ? nullptr : &it->second;
}

} // namespace

std::optional<WebCtrlRequest> SplitWebCtrlAddress(std::string_view address) {
    if (address.size() > kWebCtrlMaxAddress) {
        return std::nullopt;
    }
    // Only the first "?" divides: "a?b?c" gives target "a" and body "b?c", while "a?" gives the
    // same request as "a".
    const std::size_t question = address.find('?');
    WebCtrlRequest kRequest;
    kRequest.m_kTarget.assign(address.substr(0, question));
    if (question != std::string_view::npos) {
        kRequest.m_kBody.assign(address.substr(question + 1));
    }
    if (kRequest.m_kTarget.empty()) {
        return std::nullopt;
    }
    return kRequest;
}

bool OpenWebCtrlAddress(std::string_view address) {
    const std::optional<WebCtrlRequest> kRequest = SplitWebCtrlAddress(address);
    if (!kRequest) {
        return false;
    }
    const WebCtrlOpener& kOpener = GetWebCtrlState().m_kOpener;
    return kOpener ? kOpener(*kRequest) : WebCtrlOpenInBrowser(*kRequest);
}

void SetWebCtrlOpener(WebCtrlOpener kOpener) {
    GetWebCtrlState().m_kOpener = std::move(kOpener);
}

bool RegisterWebCtrlClass() {
    GetWebCtrlState().m_bRegistered = true;
    return true;
}

bool UnregisterWebCtrlClass() {
    WebCtrlState& kState = GetWebCtrlState();
    const bool bWas = kState.m_bRegistered;
    kState.m_bRegistered = false;
    kState.m_kPages.clear();
    return bWas;
}

bool IsWebCtrlClassRegistered() {
    return GetWebCtrlState().m_bRegistered;
}

std::int32_t CreateWebCtrlWindow(std::string_view address, std::int32_t x, std::int32_t y,
                                 std::int32_t w, std::int32_t h) {
    WebCtrlState& kState = GetWebCtrlState();
    if (!kState.m_bRegistered) {
        return 0;
    }
    const std::int32_t iHandle = kState.m_iNextHandle++;
    WebCtrlPage& kPage = kState.m_kPages[iHandle];
    kPage.m_aiRect[0] = x;
    kPage.m_aiRect[1] = y;
    kPage.m_aiRect[2] = w;
    kPage.m_aiRect[3] = h;
    SetWebCtrlWindowText(iHandle, address);
    return iHandle;
}

bool SetWebCtrlWindowText(std::int32_t iWindow, std::string_view address) {
    WebCtrlPage* pkPage = FindWebCtrlPage(iWindow);
    if (!pkPage) {
        return false;
    }
    pkPage->m_kText.assign(address);
    // The result is dropped on purpose of the return value's meaning: true says that the window
    // exists, even when the address was refused.
    OpenWebCtrlAddress(address);
    return true;
}

bool MoveWebCtrlWindow(std::int32_t iWindow, std::int32_t x, std::int32_t y, std::int32_t w,
                       std::int32_t h) {
    WebCtrlPage* pkPage = FindWebCtrlPage(iWindow);
    if (!pkPage) {
        return false;
    }
    pkPage->m_aiRect[0] = x;
    pkPage->m_aiRect[1] = y;
    pkPage->m_aiRect[2] = w;
    pkPage->m_aiRect[3] = h;
    return true;
}

bool ShowWebCtrlWindow(std::int32_t iWindow, bool bShow) {
    WebCtrlPage* pkPage = FindWebCtrlPage(iWindow);
    if (pkPage) {
        pkPage->m_bShown = bShow;
    }
    return pkPage != nullptr;
}

bool IsWebCtrlWindow(std::int32_t iWindow) {
    return FindWebCtrlPage(iWindow) != nullptr;
}

bool DestroyWebCtrlWindow(std::int32_t iWindow) {
    return GetWebCtrlState().m_kPages.erase(iWindow) != 0;
}

std::string GetWebCtrlWindowText(std::int32_t iWindow) {
    const WebCtrlPage* pkPage = FindWebCtrlPage(iWindow);
    return pkPage ? pkPage->m_kText : std::string();
}

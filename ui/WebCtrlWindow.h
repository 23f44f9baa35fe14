#pragma once
// The "WebCtrl32" web-page window. The game shows some pages (the login notice, the help
// window, mini-house pages) in a window of this class over its main window. This system
// has no browser to embed: a page window opens its address in the system's browser
// (http and https only) and otherwise only keeps its place, so showing, hiding and moving
// it change nothing on the screen.
//
// Addresses follow one rule: "target?body" asks for the target with the body as a form
// (name=value&...); an address without "?" is an ordinary request. An address longer
// than 255 characters, or with an empty target, is not opened. The system browser cannot
// be handed a form post, so it is given the target with the body as its query.
//
// The class is registered at start-up and unregistered at shut-down; windows exist only
// while it is registered. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// One request of the address rule.
struct WebCtrlRequest {
    std::string m_kTarget;
    std::string m_kBody; // empty: no form body
    // Every request carries this header.
    static constexpr const char* kHeaders = "Content-Type: application/x-www-form-urlencoded";
};

inline constexpr std::size_t kWebCtrlMaxAddress = 255;
inline constexpr const char* kWebCtrlClassName = "WebCtrl32";

// The request an address makes; none for one longer than 255 characters or with an
// empty target.
std::optional<WebCtrlRequest> SplitWebCtrlAddress(std::string_view address);

// True when the class exists afterwards (a second call finds it and succeeds).
bool RegisterWebCtrlClass();
// True when the class existed and is gone; its windows go with it.
bool UnregisterWebCtrlClass();
bool IsWebCtrlClassRegistered();

// A page window at the rectangle (screen pixels relative to the main window) that
// navigates to the address at once; its handle, or 0 when the class is not registered.
std::int32_t CreateWebCtrlWindow(std::string_view address, std::int32_t x, std::int32_t y,
                                 std::int32_t w, std::int32_t h);
// Navigates an existing window to a new address (its window text). False for no window.
bool SetWebCtrlWindowText(std::int32_t iWindow, std::string_view address);
// Keeps the new place; false for no window.
bool MoveWebCtrlWindow(std::int32_t iWindow, std::int32_t x, std::int32_t y, std::int32_t w,
                       std::int32_t h);
bool ShowWebCtrlWindow(std::int32_t iWindow, bool bShow);
bool IsWebCtrlWindow(std::int32_t iWindow);
// False for no window (0 included).
bool DestroyWebCtrlWindow(std::int32_t iWindow);
// The address a window was last navigated to (empty for no window).
std::string GetWebCtrlWindowText(std::int32_t iWindow);

// Opens one address by the rule in the system browser, with or without a window; false
// when the rule or the browser refuses it.
bool OpenWebCtrlAddress(std::string_view address);

// Where requests go: the system browser by default; tests put a recorder here. An empty
// function puts the browser back.
using WebCtrlOpener = std::function<bool(const WebCtrlRequest&)>;
void SetWebCtrlOpener(WebCtrlOpener kOpener);

// The clipboard over SDL, or inside the process without a video part.

#include "platform/Clipboard.h"

#include "platform/Cp949.h"

#include <SDL.h>

namespace platform {

namespace {

// One text for the whole process, shared by the getter and the setter.
std::string& ProcessClipboard() {
    static std::string text;
    return text;
}

} // namespace

bool GetClipboardText(std::string& cp949) {
    cp949.clear();
    // The choice is made on each call, so text stored before the video part starts is not seen
    // through SDL afterwards.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        cp949 = ProcessClipboard();
        return !cp949.empty();
    }
    char* utf8 = SDL_GetClipboardText();
    if (!utf8) {
        return false;
    }
    cp949 = Utf8ToCp949Lossy(utf8);
    // SDL hands over an allocated copy, which must go back through SDL_free.
    SDL_free(utf8);
    return !cp949.empty();
}

bool SetClipboardText(std::string_view cp949) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        ProcessClipboard().assign(cp949);
        return true;
    }
    const std::string utf8 = Cp949ToUtf8Lossy(cp949);
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}

} // namespace platform

#pragma once
// The system clipboard's text, in code page 949. With the video part up it is SDL's
// clipboard (shared with other programs under X11; UTF-8 there, converted here: characters
// code page 949 lacks become '?', as the system's own conversion to ANSI text does).
// Without it the text stays inside the process, so tests and tools need no display.

#include <string>
#include <string_view>

namespace platform {

// The clipboard's text; false (and empty) when it holds none.
bool GetClipboardText(std::string& cp949);
// Puts the text on the clipboard; false when the system refused it.
bool SetClipboardText(std::string_view cp949);

} // namespace platform

// The start-up tests make and destroy the program's window again and again, and each time
// SDL opens the OpenGL driver's EGL library and closes it again. What the driver keeps for
// the whole process is then reachable only from a library that is gone, and the leak check
// reported it (matching it to SDL took the slow full-stack unwinding on every allocation,
// which tripled the tests' time). The program loads the driver once and keeps it for its
// run: this test program keeps it loaded too, from start to end.
//
// The EGL library in turn loads the rendering driver itself when a display starts and
// unloads it when the last display ends; that driver also keeps once-made blocks for the
// process (made under a pthread_once), so it is kept loaded as well. It is opened by the
// path the EGL library opens it by: the same file, so the loader counts one library.

#include "platform/SharedLibrary.h"

#include <cstdlib>
#include <string>

namespace {

const platform::SharedLibrary g_kKeptEglLibrary("libEGL.so.1");

std::string SoftwareDriverPath() {
    const char* folder = std::getenv("LIBGL_DRIVERS_PATH");
    return std::string(folder != nullptr && *folder != '\0' ? folder : "/usr/lib/x86_64-linux-gnu/dri") +
           "/swrast_dri.so";
}

const platform::SharedLibrary g_kKeptSoftwareDriver(SoftwareDriverPath().c_str());

} // namespace

// The start-up tests make and destroy the program's window again and again, and each time
// SDL opens the OpenGL driver's EGL library and closes it again. What the driver keeps for
// the whole process is then reachable only from a library that is gone, and the leak check
// reported it (matching it to SDL took the slow full-stack unwinding on every allocation,
// which tripled the tests' time). The program loads the driver once and keeps it for its
// run: this test program keeps it loaded too, from start to end.

#include "platform/SharedLibrary.h"

namespace {

const platform::SharedLibrary g_kKeptEglLibrary("libEGL.so.1");

} // namespace

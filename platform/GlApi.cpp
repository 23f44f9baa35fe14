/*
 * Fills the table through SDL in list order, giving up at the first name SDL cannot find.
 */
#include "platform/GlApi.h"

namespace platform::gl {

bool GlApi::Load(std::string& missing) {
#define PLATFORM_GL_LOAD(ret, name, params)                                                        \
    name = reinterpret_cast<ret(APIENTRY*) params>(SDL_GL_GetProcAddress("gl" #name));             \
    if (!name) {                                                                                   \
        missing = "gl" #name;                                                                      \
        return false;                                                                              \
    }
    // Needs a current context. After a failure the entries before the missing one stay set, so the
    // table is only partly filled.
    PLATFORM_GL_FUNCTIONS(PLATFORM_GL_LOAD)
#undef PLATFORM_GL_LOAD
    return true;
}

} // namespace platform::gl

// A movie's pictures on a window through OpenGL: uploaded into a texture, copied onto the
// window's back buffer with a framebuffer blit (turned upright), then shown.

#include "platform/MovieView.h"

#include "platform/GlApi.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>

namespace platform {

struct MovieView::Impl {
    SDL_Window* m_pkWindow = nullptr;
    // A context of the view's own (null when it draws with the window's).
    SDL_GLContext m_pkOwnContext = nullptr;
    gl::GlApi m_kGl;
    GLuint m_uiTexture = 0;
    GLuint m_uiFramebuffer = 0;
    int m_iTextureWidth = 0;
    int m_iTextureHeight = 0;
    std::int32_t m_iX = 0;
    std::int32_t m_iY = 0;
    std::int32_t m_iWidth = 0;
    std::int32_t m_iHeight = 0;
    bool m_bShown = false;

    ~Impl() {
        if (m_pkOwnContext) {
            SDL_GLContext previous = SDL_GL_GetCurrentContext();
            SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
            if (SDL_GL_MakeCurrent(m_pkWindow, m_pkOwnContext) == 0) {
                m_kGl.DeleteFramebuffers(1, &m_uiFramebuffer);
                m_kGl.DeleteTextures(1, &m_uiTexture);
            }
            SDL_GL_MakeCurrent(previousWindow, previous != m_pkOwnContext ? previous : nullptr);
        }
    }
};

namespace {

// The views' own context: one for the process, made for the first view that needs one and
// kept (the driver does not give back all of a context it deletes, and a context must not
// be deleted once SDL has shut down at exit). The program's windows share one pixel
// layout, so it serves each of them in turn.
SDL_GLContext MovieContextFor(SDL_Window* window) {
    static SDL_GLContext s_pkContext = nullptr;
    if (!s_pkContext) {
        // The context lives as long as SDL's video part and the driver: both are held
        // once for the rest of the process (as the drawing device holds them).
        static const bool s_bVideoKept =
            SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
        (void)s_bVideoKept;
        s_pkContext = SDL_GL_CreateContext(window);
    } else if (SDL_GL_MakeCurrent(window, s_pkContext) != 0) {
        return nullptr;
    }
    return s_pkContext;
}

// Makes the view's context current on its window; gives what was current before.
struct CurrentContext {
    SDL_Window* m_pkWindow = nullptr;
    SDL_GLContext m_pkContext = nullptr;
    bool m_bSwitched = false;
};

CurrentContext UseViewContext(SDL_Window* window, SDL_GLContext own) {
    CurrentContext before{SDL_GL_GetCurrentWindow(), SDL_GL_GetCurrentContext(), false};
    if (own && (before.m_pkContext != own || before.m_pkWindow != window)) {
        before.m_bSwitched = SDL_GL_MakeCurrent(window, own) == 0;
    }
    return before;
}

void RestoreContext(const CurrentContext& before) {
    if (before.m_bSwitched) {
        SDL_GL_MakeCurrent(before.m_pkWindow, before.m_pkContext);
    }
}

} // namespace

MovieView::MovieView(std::unique_ptr<Impl> impl) : m_pkImpl(std::move(impl)) {}

MovieView::~MovieView() = default;

std::unique_ptr<MovieView> MovieView::Create(HWND window, std::string& error) {
    auto* sdlWindow = static_cast<SDL_Window*>(window);
    if (!sdlWindow || !(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_OPENGL)) {
        error = "the window cannot show OpenGL pictures";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->m_pkWindow = sdlWindow;
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    if (!previous || previousWindow != sdlWindow) {
        // No drawing device on this window: the view brings a context of its own.
        impl->m_pkOwnContext = MovieContextFor(sdlWindow);
        if (!impl->m_pkOwnContext) {
            error = std::string("no OpenGL context for the movie: ") + SDL_GetError();
            SDL_GL_MakeCurrent(previousWindow, previous);
            return nullptr;
        }
    }
    std::string missing;
    const bool loaded = impl->m_kGl.Load(missing);
    if (loaded) {
        impl->m_kGl.GenTextures(1, &impl->m_uiTexture);
        impl->m_kGl.GenFramebuffers(1, &impl->m_uiFramebuffer);
    }
    if (impl->m_pkOwnContext) {
        SDL_GL_MakeCurrent(previousWindow, previous);
    }
    if (!loaded) {
        error = "the OpenGL driver lacks " + missing;
        return nullptr;
    }
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(sdlWindow, &w, &h);
    impl->m_iWidth = w;
    impl->m_iHeight = h;
    return std::unique_ptr<MovieView>(new MovieView(std::move(impl)));
}

HWND MovieView::GetWindow() const {
    return m_pkImpl->m_pkWindow;
}

void MovieView::SetRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    m_pkImpl->m_iX = x;
    m_pkImpl->m_iY = y;
    m_pkImpl->m_iWidth = std::max(width, 0);
    m_pkImpl->m_iHeight = std::max(height, 0);
}

std::int32_t MovieView::GetWidth() const {
    return m_pkImpl->m_iWidth;
}

std::int32_t MovieView::GetHeight() const {
    return m_pkImpl->m_iHeight;
}

void MovieView::Show(bool shown) {
    m_pkImpl->m_bShown = shown;
}

bool MovieView::IsShown() const {
    return m_pkImpl->m_bShown;
}

bool MovieView::Draw(const std::uint8_t* bgra, int width, int height, int stride, bool changed) {
    Impl& v = *m_pkImpl;
    if (!v.m_bShown || v.m_iWidth <= 0 || v.m_iHeight <= 0) {
        return false;
    }
    const CurrentContext before = UseViewContext(v.m_pkWindow, v.m_pkOwnContext);
    if (v.m_pkOwnContext && !before.m_bSwitched &&
        (before.m_pkContext != v.m_pkOwnContext || before.m_pkWindow != v.m_pkWindow)) {
        return false;
    }
    const gl::GlApi& gl = v.m_kGl;
    GLint oldRead = 0;
    GLint oldDraw = 0;
    GLint oldTexture = 0;
    GLint oldUnpack = 0;
    gl.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &oldRead);
    gl.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &oldDraw);
    gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &oldTexture);
    gl.GetIntegerv(GL_UNPACK_ROW_LENGTH, &oldUnpack);
    GLint scissor = 0;
    gl.GetIntegerv(GL_SCISSOR_TEST, &scissor);
    gl.BindTexture(GL_TEXTURE_2D, v.m_uiTexture);
    bool ok = v.m_iTextureWidth > 0;
    if (changed && bgra && width > 0 && height > 0 && stride >= width * 4 && stride % 4 == 0) {
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, stride / 4);
        if (width != v.m_iTextureWidth || height != v.m_iTextureHeight) {
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA,
                          GL_UNSIGNED_INT_8_8_8_8_REV, bgra);
            v.m_iTextureWidth = width;
            v.m_iTextureHeight = height;
        } else {
            gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA,
                             GL_UNSIGNED_INT_8_8_8_8_REV, bgra);
        }
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, oldUnpack);
        ok = true;
    }
    if (ok) {
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, v.m_uiFramebuffer);
        gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                v.m_uiTexture, 0);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl.Disable(GL_SCISSOR_TEST);
        int windowWidth = 0;
        int windowHeight = 0;
        SDL_GL_GetDrawableSize(v.m_pkWindow, &windowWidth, &windowHeight);
        // GL counts rows from the bottom: the picture's top row goes to the rectangle's top.
        const GLint left = v.m_iX;
        const GLint right = v.m_iX + v.m_iWidth;
        const GLint top = windowHeight - v.m_iY;
        const GLint bottom = top - v.m_iHeight;
        gl.BlitFramebuffer(0, 0, v.m_iTextureWidth, v.m_iTextureHeight, left, top, right, bottom,
                           GL_COLOR_BUFFER_BIT, GL_LINEAR);
        if (scissor) {
            gl.Enable(GL_SCISSOR_TEST);
        }
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(oldRead));
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(oldDraw));
        SDL_GL_SwapWindow(v.m_pkWindow);
    }
    gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(oldTexture));
    RestoreContext(before);
    return ok;
}

bool MovieView::ReadShownPixel(std::int32_t x, std::int32_t y, std::uint32_t& argb) {
    Impl& v = *m_pkImpl;
    const CurrentContext before = UseViewContext(v.m_pkWindow, v.m_pkOwnContext);
    const gl::GlApi& gl = v.m_kGl;
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GL_GetDrawableSize(v.m_pkWindow, &windowWidth, &windowHeight);
    bool ok = false;
    if (x >= 0 && y >= 0 && x < windowWidth && y < windowHeight) {
        GLint oldRead = 0;
        gl.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &oldRead);
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        gl.ReadBuffer(GL_FRONT);
        std::uint8_t rgba[4] = {};
        gl.ReadPixels(x, windowHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        gl.ReadBuffer(GL_BACK);
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(oldRead));
        argb = (std::uint32_t{rgba[3]} << 24) | (std::uint32_t{rgba[0]} << 16) |
               (std::uint32_t{rgba[1]} << 8) | rgba[2];
        ok = true;
    }
    RestoreContext(before);
    return ok;
}

} // namespace platform

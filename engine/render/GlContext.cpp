/*
 * Makes, checks and gives up an OpenGL context, through EGL when off screen and through SDL for a
 * window. Both creation paths wrap the raw handle first, then make it current to read its version,
 * so a context that fails the check is released by the destructor and a good one is returned
 * already current. The lost flag is never cleared: once it is set, MakeCurrent fails and Swap does
 * nothing. Off-screen contexts share one EGL display, which stays initialized when they are
 * destroyed.
 */
#include "engine/render/GlContext.h"

#include <SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace engine {
namespace {

// The surfaceless display, initialized once for the process: terminating it would end the
// contexts of every other renderer made from it.
EGLDisplay SurfacelessDisplay(std::string& error) {
    // The outcome is kept either way: after a failure, later calls return the stored reason
    // without trying again.
    static EGLDisplay display = EGL_NO_DISPLAY;
    static bool tried = false;
    static std::string why;
    if (!tried) {
        tried = true;
        // Asking with no display lists the client extensions, which can be queried before any
        // display exists.
        if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
            why = "EGL offers no surfaceless platform (Mesa's libegl-mesa0 is needed)";
        } else {
            EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            EGLint major = 0, minor = 0;
            if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor))
                why = "cannot initialize the surfaceless EGL display";
            else
                display = d;
        }
    }
    if (display == EGL_NO_DISPLAY) error = why;
    return display;
}

// Whether the current context is 3.3 core or newer.
bool HasCore33() { return epoxy_is_desktop_gl() && epoxy_gl_version() >= 33; }

}  // namespace

std::unique_ptr<GlContext> GlContext::CreateHeadless(std::string& error) {
    EGLDisplay display = SurfacelessDisplay(error);
    if (display == EGL_NO_DISPLAY) return nullptr;
    // EGL's default API is OpenGL ES, and eglCreateContext makes a context for the API bound on
    // the calling thread.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = "EGL cannot bind the OpenGL API";
        return nullptr;
    }
    const bool robust = epoxy_has_egl_extension(display, "EGL_EXT_create_context_robustness");
    // At most 9 entries are used: 6 for version and profile, 2 for reset notification and the
    // terminator.
    EGLint attributes[16];
    int n = 0;
    for (EGLint a : {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT})
        attributes[n++] = a;
    if (robust) {
        attributes[n++] = EGL_CONTEXT_OPENGL_RESET_NOTIFICATION_STRATEGY_EXT;
        attributes[n++] = EGL_LOSE_CONTEXT_ON_RESET_EXT;
    }
    attributes[n] = EGL_NONE;
    // No config is needed because MakeCurrent binds the context without a surface.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT && robust) {
        // Second try without reset notification: n is 8 here, so the terminator lands on entry 6
        // and cuts off the last pair.
        attributes[n - 2] = EGL_NONE;
        context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    }
    if (context == EGL_NO_CONTEXT) {
        error = "EGL gives no OpenGL 3.3 core context";
        return nullptr;
    }
    std::unique_ptr<GlContext> out(new GlContext());
    out->m_eglContext = context;
    if (!out->MakeCurrent() || !HasCore33()) {
        error = "the OpenGL context is older than 3.3 core";
        return nullptr;
    }
    // Extensions are read from the current context, so this has to follow MakeCurrent. Without
    // this one, IsLost reports only a loss made through Lose.
    out->m_robust = epoxy_has_gl_extension("GL_KHR_robustness");
    return out;
}

// The window is borrowed, not owned. It must outlive the context, because Lose passes it to SDL
// again.
std::unique_ptr<GlContext> GlContext::CreateForWindow(SDL_Window* window, std::string& error) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("no OpenGL 3.3 core context for the window: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<GlContext> out(new GlContext());
    out->m_window = window;
    out->m_sdlContext = context;
    if (!out->MakeCurrent() || !HasCore33()) {
        error = "the window's OpenGL context is older than 3.3 core";
        return nullptr;
    }
    // Frames are paced by the engine's clock, not by the display.
    SDL_GL_SetSwapInterval(0);
    out->m_robust = epoxy_has_gl_extension("GL_KHR_robustness");
    return out;
}

GlContext::~GlContext() { Lose(); }

bool GlContext::MakeCurrent() {
    if (m_lost) return false;
    if (m_sdlContext) return SDL_GL_MakeCurrent(m_window, m_sdlContext) == 0;
    if (!m_eglContext) return false;
    // The display lookup succeeded when this context was made, so it returns the stored display
    // and leaves the error text alone.
    std::string ignored;
    return eglMakeCurrent(SurfacelessDisplay(ignored), EGL_NO_SURFACE, EGL_NO_SURFACE, m_eglContext) == EGL_TRUE;
}

bool GlContext::IsLost() {
    if (m_lost) return true;
    // The reset status belongs to the current context, so asking makes this one current as a side
    // effect. The answer is kept in m_lost because the driver can report no error again once the
    // reset is over. A failed MakeCurrent alone does not count as a loss.
    if (m_robust && MakeCurrent() && glGetGraphicsResetStatus() != GL_NO_ERROR) m_lost = true;
    return m_lost;
}

// Tests the handles rather than m_lost, so a context the driver reset is still released. Clearing
// them makes a second call harmless, as when the destructor follows an explicit Lose. Releasing a
// handle leaves this thread with no current context, even if another one was current, so
// MakeCurrent must come before further drawing.
void GlContext::Lose() {
    if (m_sdlContext) {
        SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(m_sdlContext);
        m_sdlContext = nullptr;
    }
    if (m_eglContext) {
        std::string ignored;
        EGLDisplay display = SurfacelessDisplay(ignored);
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, m_eglContext);
        m_eglContext = nullptr;
    }
    m_lost = true;
}

void GlContext::Swap() {
    if (m_window && !m_lost) SDL_GL_SwapWindow(m_window);
}

std::string GlContext::rendererName() const {
    // Reads from whichever context is current, so call MakeCurrent first. OpenGL gives null on
    // failure, which std::string cannot be built from.
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return s ? s : "";
}

}  // namespace engine

#pragma once
// An OpenGL 3.3 core context the renderer draws in: either its own, off screen on EGL's
// surfaceless platform (Mesa; no display or X server needed), or the one of an SDL window.
// Everything is drawn into framebuffers of the context; a window's context also shows them.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class GlContext {
public:
    // A context that draws nowhere but into framebuffers. None, with a reason, when EGL or the
    // driver cannot give one.
    static std::unique_ptr<GlContext> CreateHeadless(std::string& error);
    // The context of a window made with SDL_WINDOW_OPENGL. None, with a reason, when the video
    // driver offers no OpenGL 3.3 core context.
    static std::unique_ptr<GlContext> CreateForWindow(SDL_Window* window, std::string& error);

    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Makes the context current on this thread; false once it is lost.
    bool MakeCurrent();
    // Whether the context was lost (reset by the driver, or given up): what was made in it is
    // gone, and a new context must be made.
    bool IsLost();
    // Gives the context up as a driver reset would.
    void Lose();
    // The window whose context this is, or null off screen.
    SDL_Window* window() const { return m_window; }
    // Shows the window's default framebuffer.
    void Swap();
    // The driver's name for itself ("llvmpipe ...").
    std::string rendererName() const;

private:
    GlContext() = default;

    void* m_eglContext = nullptr;  // off screen
    SDL_Window* m_window = nullptr;
    void* m_sdlContext = nullptr;  // a window's
    bool m_robust = false;
    bool m_lost = false;
};

}  // namespace engine

#pragma once
// The desktop side of the renderer: an SDL window on the display that shows the frames, and
// the pump that turns its events into the engine's input. Mouse presses become the first
// touch, keys and typed text reach engine/Input.h, and closing the window asks the program to
// end. The window is sized to the device's screen (engine/Screen.h), scaled to fit the display.
//
// The window gets an OpenGL context of its own when the video driver has one; the renderer
// then draws in it and blits each frame to it. Without one the window shows frames drawn off
// screen through its surface. Drawing stays with engine/render/ScreenRenderer.h.
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

struct SDL_Window;

namespace engine {

class GlContext;
struct Color32;

class GameWindow {
public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the window, scaled by `scale` (0: as large as fits the display, at most 1). On
    // success `context` holds the window's GL context, or null when the window shows frames
    // through its surface. False with a reason without a display; SDL's "offscreen" and
    // "dummy" drivers count as none unless SDL_VIDEODRIVER names them.
    bool Open(float scale, std::unique_ptr<GlContext>& context, std::string& error);
    bool isOpen() const { return m_window != nullptr; }
    SDL_Window* handle() const { return m_window; }

    // Whether frames reach the window through its own GL context.
    bool showsThroughGl() const { return m_hasGl; }
    // The window's context is gone and drawing went on off screen: show frames through the
    // surface from now on.
    void ShowThroughSurface() { m_hasGl = false; }
    // The size of the window's GL drawable in pixels.
    void DrawableSize(int& w, int& h) const;
    // Shows a frame read off screen (row 0 is the bottom row), scaled to the window.
    void ShowPixels(const std::vector<Color32>& pixels, int w, int h);

    // Reads the window's pending events into the input.
    void PumpEvents();
    // The window was closed (or the program was asked to stop): the program should end.
    bool quitRequested() const { return m_quit; }
    void RequestQuit() { m_quit = true; }

private:
    // Creates the window, with an OpenGL drawable when `withGl`.
    bool Create(int w, int h, bool withGl);
    // The window's size on the display: the device's size scaled to fit.
    static void SizeFor(float scale, int& w, int& h);
    // A window position in the device's pixels from the bottom left.
    Vec2 ToScreen(int x, int y) const;

    SDL_Window* m_window = nullptr;
    bool m_hasGl = false;
    bool m_videoStarted = false;
    bool m_quit = false;
    bool m_mouseDown = false;
};

}  // namespace engine

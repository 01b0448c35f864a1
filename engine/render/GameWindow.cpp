/*
 * Opens the SDL window, preferably with a GL context, and feeds its events to the engine's input.
 * When no context can be made, the window is created again without OpenGL and frames reach it as
 * pixels through ShowPixels. Mouse positions are converted from window coordinates to screen
 * pixels on the way in, and the left button acts as touch 0. A request to close just sets a flag;
 * the window itself lives until the destructor.
 */
#include "engine/render/GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/AppLifecycle.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "engine/render/GlContext.h"

namespace engine {
namespace {

constexpr const char* kWindowTitle = "hamster";

std::optional<KeyCode> KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_MENU:
            return KeyCode::Menu;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        default:
            break;
    }
    // Letters and digits share their codes with the engine's keys.
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return static_cast<KeyCode>(k);
    return std::nullopt;
}

// A variable that is set but empty counts as no display.
bool HasDisplayVariable() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(var); v && *v) return true;
    return false;
}

// Whether SDL_VIDEODRIVER names the driver (it may list several, separated by commas).
bool DriverAskedFor(const std::string& driver) {
    const char* env = std::getenv("SDL_VIDEODRIVER");
    if (!env) return false;
    // Commas around both the list and the name make whole entries match: "x11,dummy" becomes
    // ",x11,dummy,", which contains ",dummy," but not ",x,".
    const std::string list = std::string(",") + env + ",";
    return list.find("," + driver + ",") != std::string::npos;
}

}  // namespace

GameWindow::~GameWindow() {
    if (m_window) SDL_DestroyWindow(m_window);
    // Video is shut down only if this object started it, and after the window, which depends on
    // it.
    if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GameWindow::Open(float scale, std::unique_ptr<GlContext>& context, std::string& error) {
    context.reset();
    if (m_window) return true;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // A driver named in SDL_VIDEODRIVER may work without a display, so it is let through to SDL.
    if (!HasDisplayVariable() && !(asked && *asked)) {
        error = "cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not set); run with --headless";
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        m_videoStarted = true;
    }
    // SDL falls back to drivers that show nothing; only a caller who names them gets them.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !DriverAskedFor(driver)) {
        error = "cannot open a window: no display (SDL offers only its \"" + driver + "\" driver); run with --headless";
        // Undoes the start made above, and clears the flag so that the destructor does not quit
        // video a second time.
        if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_videoStarted = false;
        return false;
    }
    int w = 1, h = 1;
    SizeFor(scale, w, h);
    std::string glError;
    // SDL can create a GL context only for a window made with the OpenGL flag, so the window comes
    // first.
    if (Create(w, h, true)) context = GlContext::CreateForWindow(m_window, glError);
    m_hasGl = context != nullptr;
    if (!m_hasGl) {
        // Without a GL context of its own the window shows the off-screen frames.
        if (m_window) SDL_DestroyWindow(m_window);
        // The OpenGL window is replaced by a plain one because SDL does not allow its window
        // surface to be combined with GL.
        m_window = nullptr;
        if (Create(w, h, false) && Engine::HasCurrent())
            Engine::Current().log().Warning("The window has no OpenGL context (" + glError +
                                            "); it shows frames drawn off screen");
    }
    if (!m_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    // Enables the text input events that PumpEvents passes on as typed text.
    SDL_StartTextInput();
    return true;
}

bool GameWindow::Create(int w, int h, bool withGl) {
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    if (withGl) flags |= SDL_WINDOW_OPENGL;
    m_window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    return m_window != nullptr;
}

void GameWindow::SizeFor(float scale, int& w, int& h) {
    const float dw = static_cast<float>(Screen::width()), dh = static_cast<float>(Screen::height());
    float s = scale;
    // Written as a negation so that NaN, like zero and negative scales, selects the automatic
    // size. For a 750 x 1334 screen on a usable area of 1920 x 1040 the height decides: 0.95 x
    // 1040 / 1334 is about 0.74, giving 555 x 988.
    if (!(s > 0.0f) || !std::isfinite(s)) {
        // Starts at the screen's own size, so if SDL cannot report the bounds the scale becomes
        // 0.95.
        SDL_Rect usable{0, 0, static_cast<int>(dw), static_cast<int>(dh)};
        SDL_GetDisplayUsableBounds(0, &usable);
        s = std::min({1.0f, 0.95f * static_cast<float>(usable.w) / dw, 0.95f * static_cast<float>(usable.h) / dh});
        if (!(s > 0.0f)) s = 1.0f;
    }
    w = std::max(1, static_cast<int>(std::lround(dw * s)));
    h = std::max(1, static_cast<int>(std::lround(dh * s)));
}

// The size in pixels, which on high-density displays can exceed the window size that mouse
// positions use. Without a window it is 1 x 1.
void GameWindow::DrawableSize(int& w, int& h) const {
    w = 1;
    h = 1;
    if (m_window) SDL_GL_GetDrawableSize(m_window, &w, &h);
}

// Expects at least w x h pixels, bottom row first. SDL surfaces start at the top, so the rows are
// copied in reverse order, and the blit stretches the frame to the window without keeping its
// proportions.
void GameWindow::ShowPixels(const std::vector<Color32>& pixels, int w, int h) {
    if (!m_window) return;
    // Fetched for each frame because a resize invalidates the old surface. It belongs to the
    // window and must not be freed here, unlike the frame.
    SDL_Surface* target = SDL_GetWindowSurface(m_window);
    if (!target) return;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!frame) return;
    SDL_LockSurface(frame);
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<Uint8*>(frame->pixels) + static_cast<size_t>(y) * static_cast<size_t>(frame->pitch),
                    pixels.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w),
                    static_cast<size_t>(w) * 4);
    SDL_UnlockSurface(frame);
    SDL_BlitScaled(frame, nullptr, target, nullptr);
    SDL_FreeSurface(frame);
    SDL_UpdateWindowSurface(m_window);
}

Vec2 GameWindow::ToScreen(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    const float sx = static_cast<float>(Screen::width()) / static_cast<float>(std::max(ww, 1));
    const float sy = static_cast<float>(Screen::height()) / static_cast<float>(std::max(wh, 1));
    // The half moves the point to the centre of its window pixel, and y is flipped to count from
    // the bottom. With a 375 x 667 window for a 750 x 1334 screen, the top-left pixel (0, 0)
    // becomes (1, 1333).
    return Vec2((static_cast<float>(x) + 0.5f) * sx,
                static_cast<float>(Screen::height()) - (static_cast<float>(y) + 0.5f) * sy);
}

void GameWindow::PumpEvents() {
    if (!m_window) return;
    Input& in = Input::Get();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                m_quit = true;
                break;
            case SDL_WINDOWEVENT:
                AppLifecycle::OnWindowEvent(ev.window.event);
                if (ev.window.event == SDL_WINDOWEVENT_CLOSE) m_quit = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                // The flag pairs every touch begin with one end: a release without a recorded
                // press is ignored, and so is a second press.
                if (ev.button.button == SDL_BUTTON_LEFT && !m_mouseDown) {
                    in.BeginTouch(0, ToScreen(ev.button.x, ev.button.y));
                    m_mouseDown = true;
                }
                break;
            case SDL_MOUSEMOTION: {
                const Vec2 p = ToScreen(ev.motion.x, ev.motion.y);
                in.MoveMouse(p);
                if (m_mouseDown) in.MoveTouch(0, p);
                break;
            }
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
                    // The touch moves to the release point first, so it ends where the button was
                    // let go even if no motion event reported that place.
                    in.MoveTouch(0, ToScreen(ev.button.x, ev.button.y));
                    in.EndTouch(0);
                    m_mouseDown = false;
                }
                break;
            case SDL_KEYDOWN:
                // Key repeats are dropped, so a held key is pressed once until its release. This
                // covers the backspace and newline typed below too.
                if (ev.key.repeat) break;
                if (auto k = KeyOf(ev.key.keysym.sym)) in.PressKey(*k);
                // SDL sends no text event for Backspace or Return, so their characters are added
                // to the typed text here.
                if (ev.key.keysym.sym == SDLK_BACKSPACE) in.TypeText("\b");
                if (ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER) in.TypeText("\n");
                break;
            case SDL_KEYUP:
                if (auto k = KeyOf(ev.key.keysym.sym)) in.ReleaseKey(*k);
                break;
            case SDL_TEXTINPUT:
                in.TypeText(ev.text.text);
                break;
            default:
                break;
        }
    }
}

}  // namespace engine

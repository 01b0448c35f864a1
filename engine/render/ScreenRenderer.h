#pragma once
// The picture of the running engine: every live camera in ascending depth draws into one frame
// of the device's size (engine/Screen.h): it clears its viewport as its clear flags say, draws
// the mesh renderers of the layers it sees, then the UI canvases it renders; canvases drawn
// over the screen come last. One OpenGL 3.3 pipeline draws it (engine/render/GlContext.h):
// in a window's context, or off screen on EGL without any display. The frame can be saved as a
// PNG file; the same frame is drawn in both. The window and its input are
// engine/render/GameWindow.h's, the context and its loss engine/render/GpuSession.h's; this
// class keeps the frame: its order, the captures and the file.
//
// Off screen, a frame is drawn only when something reads it (a capture, a saved or read
// screen); cameras that draw into a texture draw every frame, since the game samples it. A
// renderer error (a program that cannot be built, a missing picture, too many bones, a lost
// context) is reported once in the engine's log, naming the asset, and a placeholder is drawn.
//
// The renderer runs in the frame loop's render phase once made:
//   engine::ScreenRenderer& r = engine::ScreenRenderer::Get();   // off screen
//   r.OpenWindow(error);                                          // optional: a window
//   ... e.Step(); ...
//   r.SaveScreenshot("shot.png", error);                          // the last frame
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace engine {

class Texture;

class ScreenRenderer {
public:
    static constexpr Engine::Phase kPhase = Engine::Phase::Render;

    // The renderer of the running engine, made (off screen, drawing every frame) on first use.
    static ScreenRenderer& Get();
    // The renderer when one exists for the running engine; never makes one.
    static ScreenRenderer* Find();

    ScreenRenderer();
    ~ScreenRenderer();
    ScreenRenderer(const ScreenRenderer&) = delete;
    ScreenRenderer& operator=(const ScreenRenderer&) = delete;

    // Shows the frames in a window of the display, scaled by `scale` (0: as large as fits the
    // display, at most 1). Mouse presses on it become touches, keys and typed text reach the
    // input, and closing it asks the program to end. False with a reason without a display;
    // SDL's "offscreen" and "dummy" drivers count as none unless SDL_VIDEODRIVER names them.
    bool OpenWindow(std::string& error, float scale = 0.0f);
    bool hasWindow() const;
    // The window was closed (or the renderer was asked to stop): the program should end.
    bool quitRequested() const;
    void RequestQuit();

    // Off screen, whether frames are drawn when nothing asks for them (a capture always draws
    // its frame). Off by default; a window always draws.
    void SetDrawEveryFrame(bool on);

    // The render phase: draws the frame, shows it, writes requested captures and reads the
    // window's events.
    void OnFrame();
    // Draws every camera now into the frame.
    void DrawFrame();
    // Something drawn over everything else at the end of each frame: the frame's size and a
    // number naming the GL context in use (another number: what was made in the old one is gone).
    using Overlay = std::function<void(int width, int height, std::uint64_t context)>;
    void AddOverlay(Overlay overlay);
    // The frame last drawn (the engine's frame number), or -1 before the first.
    long long drawnFrame() const;
    int width() const;
    int height() const;

    // Saves the frame as a PNG file at the end of the current frame (or of the next one, when
    // called between frames); `done` hears whether it worked and why not.
    using CaptureDone = std::function<void(bool ok, const std::string& error)>;
    void CaptureScreenshot(const std::string& path, CaptureDone done = {});
    // Saves the last drawn frame now, drawing it first when the current frame was not drawn.
    // False with a reason when the file cannot be written.
    bool SaveScreenshot(const std::string& path, std::string& error);
    // The last drawn frame (drawn now if needed) as a texture: row 0 is the bottom row.
    std::shared_ptr<Texture> ReadScreen();
    // The OpenGL driver drawing the frames ("llvmpipe ..."); empty before the first frame.
    std::string rendererName() const;
    // Gives up the GL context as a driver reset would; the next frame reports it and goes on
    // in a new context.
    void LoseContext();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace engine

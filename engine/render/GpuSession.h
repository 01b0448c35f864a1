#pragma once
// The OpenGL context the renderer draws in and what it has made in it (programs, textures,
// meshes, the shadow map, the frames, the drawers). The context is made off screen on first
// use, or taken from a window; when the driver loses it (or it is given up), the loss is
// reported once and drawing goes on in a new context (the window's again when it can, else off
// screen), with everything made anew. When no context can be had, drawing stops and the reason
// is kept for whoever asks for a frame.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/FrameBuffer.h"
#include "engine/render/MeshCache.h"
#include "engine/render/ProgramLibrary.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiDrawer.h"

namespace engine {

class FontLibrary;
class GlContext;

// What lives in one GL context; made after the context is current and dropped before it goes.
struct GpuState {
    ProgramLibrary programs;
    TextureCache textures;
    MeshCache meshes;
    ShadowMap shadows;
    FrameBuffer frame;
    FrameBuffer targets;  // cameras drawing into textures
    SceneDrawer scene{programs, textures, meshes, shadows};
    UiDrawer ui;
    explicit GpuState(FontLibrary& fonts) : ui(programs, textures, fonts) {}
};

class GpuSession {
public:
    // The fonts outlive the session: its text drawer keeps them.
    explicit GpuSession(FontLibrary& fonts);
    ~GpuSession();
    GpuSession(const GpuSession&) = delete;
    GpuSession& operator=(const GpuSession&) = delete;

    // A current context with its objects, remade after a loss; null when none can be had
    // (error() says why).
    GpuState* Ensure();
    // The objects of the context in use, or null before the first frame and after a failure.
    GpuState* state() const { return m_gpu.get(); }
    // Makes the context current; false without one, or once it is lost.
    bool MakeCurrent();
    bool IsLost();
    // Gives the context up as a driver reset would.
    void Lose();
    // Draws in a window's context from now on; what the old context held is dropped.
    void UseWindowContext(std::unique_ptr<GlContext> context);
    // Whether the context in use is a window's.
    bool inWindow() const;
    // Shows the window's default framebuffer.
    void Swap();
    // A number naming the objects in use: it changes whenever they are made anew.
    std::uint64_t generation() const { return m_generation; }
    // Why there is no context, empty while there is one.
    const std::string& error() const { return m_error; }
    // The OpenGL driver's name ("llvmpipe ..."); empty before the first context.
    const std::string& driverName() const { return m_driverName; }

private:
    void Drop();
    void Adopt(std::unique_ptr<GlContext> next);
    // A new context after a loss: the window's when it can be, else off screen.
    bool Replace();

    FontLibrary& m_fonts;
    std::unique_ptr<GlContext> m_gl;
    std::unique_ptr<GpuState> m_gpu;
    bool m_failed = false;
    std::uint64_t m_generation = 0;
    std::string m_error;
    std::string m_driverName;
};

}  // namespace engine

#include "engine/render/ScreenRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <system_error>
#include <unistd.h>

#include "engine/Camera.h"
#include "engine/QualitySettings.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GameWindow.h"
#include "engine/render/GlContext.h"
#include "engine/render/MeshCache.h"
#include "engine/render/ProgramLibrary.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiDrawer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PerEngine.h"

namespace engine {
namespace {

// A camera's viewport in whole pixels of its target.
PixelRect ToPixels(const Rect& r) {
    const long x0 = std::lround(r.x), x1 = std::lround(r.x + r.width);
    const long y0 = std::lround(r.y), y1 = std::lround(r.y + r.height);
    return PixelRect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(std::max(0L, x1 - x0)),
                     static_cast<int>(std::max(0L, y1 - y0))};
}

void Report(const std::string& message) {
    if (Engine::HasCurrent()) Engine::Current().log().Error(message);
}

// Writes the file under a temporary name first, so a reader never sees half a picture.
bool WriteWhole(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error) {
    const std::string temporary = path + ".part" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            out.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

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

struct ScreenRenderer::Impl {
    FontLibrary fonts;  // declared first: outlives the drawers that use it
    GameWindow window;  // declared before the context: outlives the context drawing into it
    std::unique_ptr<GlContext> gl;
    std::unique_ptr<GpuState> gpu;
    bool drawEveryFrame = false;
    bool contextFailed = false;
    long long drawnFrame = -1;
    unsigned qualityVersion = 0;
    std::string contextError;
    std::string driverName;
    struct Capture {
        std::string path;
        CaptureDone done;
    };
    std::vector<Capture> captures;
    std::vector<Renderer*> renderers;  // the frame's, refilled each frame

    ~Impl() {
        DropGpu();
        gl.reset();
    }

    // Frees what the context holds; a context that is gone takes its objects with it, so the
    // deletes then go to a fresh context where they change nothing.
    void DropGpu() {
        if (!gpu) return;
        std::unique_ptr<GlContext> scratch;
        if (!gl || !gl->MakeCurrent()) {
            std::string ignored;
            scratch = GlContext::CreateHeadless(ignored);
            if (!scratch) {
                // No context to take the deletes: the objects died with their context.
                static_cast<void>(gpu.release());
                return;
            }
        }
        gpu.reset();
    }

    // Takes the new context in place of the old one.
    void Adopt(std::unique_ptr<GlContext> next) {
        next->MakeCurrent();
        // The fresh context is current: the old objects' deletes change nothing in it, and the
        // old context frees them itself when it goes.
        gpu.reset();
        gl = std::move(next);
        driverName = gl->rendererName();
    }

    // A current context with its objects; remade after a loss.
    bool EnsureContext() {
        if (gl && gl->IsLost()) {
            Report("The OpenGL context was lost; drawing goes on in a new one");
            std::unique_ptr<GlContext> next;
            std::string error;
            if (gl->window()) next = GlContext::CreateForWindow(gl->window(), error);
            if (!next) next = GlContext::CreateHeadless(error);
            if (!next) {
                DropGpu();
                gl.reset();
                contextFailed = true;
                contextError = error;
                return false;
            }
            if (!next->window()) window.ShowThroughSurface();
            Adopt(std::move(next));
        }
        if (!gl) {
            if (contextFailed) return false;
            std::string error;
            auto next = GlContext::CreateHeadless(error);
            if (!next) {
                contextFailed = true;
                contextError = error;
                Report("No OpenGL context for drawing: " + error);
                return false;
            }
            Adopt(std::move(next));
        }
        if (!gl->MakeCurrent()) return false;
        if (!gpu) gpu = std::make_unique<GpuState>(fonts);
        return true;
    }

    const QualityLevel& Quality() { return QualitySettings::Get().current(); }

    // Remakes what a change of the quality level makes costly, now rather than at a draw.
    void ApplyQuality() {
        QualitySettings* q = PerEngine<QualitySettings>::Find();
        if (!q || !q->expensiveChangesPending()) return;
        q->ClearExpensiveChanges();
        if (!gpu || !gl || !gl->MakeCurrent()) return;
        const QualityLevel& level = q->current();
        if (level.shadows) gpu->shadows.Ensure(level.shadowMapSize);
    }

    void Clear(const PixelRect& area, const Vec4& color, bool colour) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(area.x, area.y, area.w, area.h);
        glDepthMask(GL_TRUE);
        if (colour) {
            auto unit = [](float f) { return std::clamp(std::isfinite(f) ? f : 0.0f, 0.0f, 1.0f); };
            glClearColor(unit(color.x), unit(color.y), unit(color.z), 1.0f);
        }
        // Stencil with depth: the two share their words, and clearing depth alone would have to
        // keep each word's stencil byte.
        glStencilMask(0xFF);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | (colour ? GL_COLOR_BUFFER_BIT : 0));
    }

    // One camera into a target: clear, its shadow map, meshes and the canvases it renders.
    // `unclearedFrame`, when given and still true, asks for the whole target to be cleared to
    // black first (what no camera covers stays black). The rasterizer's threads are kept busy
    // from the start: they write the clears while the scene is gathered and its shadow map sent,
    // draw the shadow map while the canvases are laid out, and shade the meshes while the rest
    // of them is sent.
    void DrawCamera(Camera& cam, const std::vector<Renderer*>& renderers, const std::vector<Canvas*>& canvases,
                    const FrameBuffer& target, bool* unclearedFrame = nullptr,
                    const std::function<void()>& layOutMore = nullptr) {
        const PixelRect whole{0, 0, target.width(), target.height()};
        const PixelRect view = ToPixels(cam.pixelRect()).Intersect(whole);
        if (view.empty()) return;
        glBindFramebuffer(GL_FRAMEBUFFER, target.id());
        if (unclearedFrame && *unclearedFrame) {
            Clear(whole, Vec4(0.0f, 0.0f, 0.0f, 1.0f), true);
            *unclearedFrame = false;
        }
        const bool colour =
            cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox;
        if (colour || cam.clearFlags == CameraClearFlags::Depth) Clear(view, cam.backgroundColor, colour);
        glFlush();
        gpu->scene.Prepare(cam, renderers, Quality());
        glFlush();
        // The canvases are laid out while the shadow map is drawn: the first mesh, which samples
        // the map, would only wait for it.
        for (Canvas* c : canvases)
            if (c->renderCamera() == &cam) gpu->ui.Prepare(*c, view, target.width(), target.height());
        if (layOutMore) layOutMore();
        gpu->scene.Draw(cam, view, target.id(), Quality());
        glFlush();
        glBindFramebuffer(GL_FRAMEBUFFER, target.id());
        glViewport(0, 0, target.width(), target.height());
        for (Canvas* c : canvases)
            if (c->renderCamera() == &cam) gpu->ui.Draw(*c, view, target.width(), target.height());
    }

    // A camera with a target texture draws into that texture instead of the frame; what the
    // texture held stays under a camera that does not clear it.
    void DrawIntoTexture(Camera& cam, const std::vector<Renderer*>& renderers, const std::vector<Canvas*>& canvases) {
        const std::shared_ptr<Texture> texture = cam.targetTexture;
        if (!gpu->targets.Ensure(texture->width(), texture->height())) return;
        gpu->targets.Upload(texture->pixels());
        cam.Render([&](Camera& c) { DrawCamera(c, renderers, canvases, gpu->targets); });
        texture->SetPixels32(gpu->targets.Read(false));
        texture->Apply();
    }

    void DrawTargetCameras(const std::vector<Camera*>& cameras, const std::vector<Renderer*>& renderers,
                           const std::vector<Canvas*>& canvases) {
        for (Camera* cam : cameras)
            if (cam->targetTexture) DrawIntoTexture(*cam, renderers, canvases);
    }

    void EndFrame() {
        gpu->textures.EndFrame();
        gpu->ui.EndFrame();
        gpu->meshes.EndFrame();
    }

    // Off screen and nothing reads the frame: only the cameras whose textures the game samples.
    void DrawTargetsOnly() {
        const std::vector<Camera*> cameras = Camera::allCameras();
        if (std::none_of(cameras.begin(), cameras.end(), [](Camera* c) { return c->targetTexture != nullptr; }))
            return;
        if (!EnsureContext()) return;
        Canvas::ForceUpdateCanvases();
        SceneDrawer::CollectRenderers(renderers);
        DrawTargetCameras(cameras, renderers, Canvas::RootCanvasesInDrawOrder());
        EndFrame();
    }

    void Draw() {
        if (!EnsureContext()) return;
        const int w = Screen::width(), h = Screen::height();
        if (!gpu->frame.Ensure(w, h)) {
            Report("The renderer cannot make a frame of " + std::to_string(w) + " x " + std::to_string(h));
            return;
        }
        // Placements written now, so a frame drawn between two steps shows the latest layout.
        Canvas::ForceUpdateCanvases();
        SceneDrawer::CollectRenderers(renderers);
        const std::vector<Canvas*> canvases = Canvas::RootCanvasesInDrawOrder();
        const std::vector<Camera*> cameras = Camera::allCameras();
        DrawTargetCameras(cameras, renderers, canvases);
        const PixelRect whole{0, 0, w, h};
        // The canvases over the cameras are laid out while the first camera's shadow map is drawn.
        bool overlaysLaidOut = false;
        const auto layOutOverlays = [&] {
            if (overlaysLaidOut) return;
            overlaysLaidOut = true;
            for (Canvas* c : canvases)
                if (!c->renderCamera()) gpu->ui.Prepare(*c, whole, w, h);
        };
        bool uncleared = true;
        for (Camera* cam : cameras)
            if (!cam->targetTexture)
                cam->Render([&](Camera& c) { DrawCamera(c, renderers, canvases, gpu->frame, &uncleared, layOutOverlays); });
        glBindFramebuffer(GL_FRAMEBUFFER, gpu->frame.id());
        if (uncleared) Clear(whole, Vec4(0.0f, 0.0f, 0.0f, 1.0f), true);
        glViewport(0, 0, w, h);
        for (Canvas* c : canvases)
            if (!c->renderCamera()) gpu->ui.Draw(*c, whole, w, h);
        drawnFrame = Engine::HasCurrent() ? Engine::Current().currentFrame() : 0;
        EndFrame();
    }

    bool EnsureDrawn() {
        const long long now = Engine::HasCurrent() ? Engine::Current().currentFrame() : 0;
        if (!gpu || drawnFrame != now || gl->IsLost()) Draw();
        return gpu && gpu->frame.id() != 0 && gl && gl->MakeCurrent();
    }

    std::shared_ptr<Texture> Read() {
        if (!EnsureDrawn()) return nullptr;
        auto t = Texture::FromPixels32(gpu->frame.width(), gpu->frame.height(), gpu->frame.Read(true));
        if (t) t->Apply();
        return t;
    }

    bool Save(const std::string& path, std::string& error) {
        const std::shared_ptr<Texture> shot = Read();
        if (!shot) {
            error = "no frame to save: " + (contextError.empty() ? std::string("nothing was drawn") : contextError);
            return false;
        }
        return WriteWhole(path, shot->EncodeToPNG(), error);
    }

    void Present() {
        if (!gpu || !gl || !gl->MakeCurrent() || !gpu->frame.id()) return;
        if (!window.showsThroughGl()) {
            window.ShowPixels(gpu->frame.Read(true), gpu->frame.width(), gpu->frame.height());
            return;
        }
        int dw = 1, dh = 1;
        window.DrawableSize(dw, dh);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu->frame.id());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, dw, dh);
        glBlitFramebuffer(0, 0, gpu->frame.width(), gpu->frame.height(), 0, 0, dw, dh, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        gl->Swap();
    }
};

ScreenRenderer& ScreenRenderer::Get() { return PerEngine<ScreenRenderer>::Get(); }

ScreenRenderer* ScreenRenderer::Find() { return PerEngine<ScreenRenderer>::Find(); }

ScreenRenderer::ScreenRenderer() : m(std::make_unique<Impl>()) {}

ScreenRenderer::~ScreenRenderer() = default;

bool ScreenRenderer::OpenWindow(std::string& error, float scale) {
    if (m->window.isOpen()) return true;
    std::unique_ptr<GlContext> context;
    if (!m->window.Open(scale, context, error)) return false;
    if (context) {
        m->DropGpu();
        m->Adopt(std::move(context));
    }
    return true;
}

bool ScreenRenderer::hasWindow() const { return m->window.isOpen(); }
bool ScreenRenderer::quitRequested() const { return m->window.quitRequested(); }
void ScreenRenderer::RequestQuit() { m->window.RequestQuit(); }
void ScreenRenderer::SetDrawEveryFrame(bool on) { m->drawEveryFrame = on; }
long long ScreenRenderer::drawnFrame() const { return m->drawnFrame; }
int ScreenRenderer::width() const { return m->gpu && m->gpu->frame.id() ? m->gpu->frame.width() : Screen::width(); }
int ScreenRenderer::height() const {
    return m->gpu && m->gpu->frame.id() ? m->gpu->frame.height() : Screen::height();
}
std::string ScreenRenderer::rendererName() const { return m->driverName; }

void ScreenRenderer::LoseContext() {
    if (m->gl) m->gl->Lose();
}

void ScreenRenderer::OnFrame() {
    const bool windowed = m->window.isOpen();
    if (windowed) m->window.PumpEvents();
    m->ApplyQuality();
    if (windowed || m->drawEveryFrame || !m->captures.empty())
        m->Draw();
    else
        m->DrawTargetsOnly();
    if (windowed) m->Present();
    // Callbacks may ask for further captures: those belong to the next frame.
    std::vector<Impl::Capture> due = std::move(m->captures);
    m->captures.clear();
    for (auto& c : due) {
        std::string error;
        const bool ok = m->Save(c.path, error);
        if (!ok && Engine::HasCurrent()) Engine::Current().log().Error("Screen capture failed: " + error);
        if (c.done) c.done(ok, error);
    }
}

void ScreenRenderer::DrawFrame() { m->Draw(); }

void ScreenRenderer::CaptureScreenshot(const std::string& path, CaptureDone done) {
    m->captures.push_back({path, std::move(done)});
}

bool ScreenRenderer::SaveScreenshot(const std::string& path, std::string& error) { return m->Save(path, error); }

std::shared_ptr<Texture> ScreenRenderer::ReadScreen() { return m->Read(); }

}  // namespace engine

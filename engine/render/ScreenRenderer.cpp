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
#include "engine/render/GameWindow.h"
#include "engine/render/GlContext.h"
#include "engine/render/GpuSession.h"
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

struct ScreenRenderer::Impl {
    FontLibrary fonts;  // declared first: outlives the drawers that use it
    GameWindow window;  // declared before the context: outlives the context drawing into it
    GpuSession session{fonts};
    bool drawEveryFrame = false;
    long long drawnFrame = -1;
    struct Capture {
        std::string path;
        CaptureDone done;
    };
    std::vector<Capture> captures;
    std::vector<Renderer*> renderers;  // the frame's, refilled each frame
    std::vector<Overlay> overlays;

    GpuState* gpu() const { return session.state(); }

    // A current context with its objects; a window whose context was lost goes on showing the
    // frames drawn off screen.
    bool EnsureContext() {
        if (!session.Ensure()) return false;
        if (!session.inWindow()) window.ShowThroughSurface();
        return true;
    }

    const QualityLevel& Quality() { return QualitySettings::Get().current(); }

    // Remakes what a change of the quality level makes costly, now rather than at a draw.
    void ApplyQuality() {
        QualitySettings* q = PerEngine<QualitySettings>::Find();
        if (!q || !q->expensiveChangesPending()) return;
        q->ClearExpensiveChanges();
        if (!gpu() || !session.MakeCurrent()) return;
        const QualityLevel& level = q->current();
        if (level.shadows) gpu()->shadows.Ensure(level.shadowMapSize);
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
        gpu()->scene.Prepare(cam, renderers, Quality());
        glFlush();
        // The canvases are laid out while the shadow map is drawn: the first mesh, which samples
        // the map, would only wait for it.
        for (Canvas* c : canvases)
            if (c->renderCamera() == &cam) gpu()->ui.Prepare(*c, view, target.width(), target.height());
        if (layOutMore) layOutMore();
        gpu()->scene.Draw(cam, view, target.id(), Quality());
        glFlush();
        glBindFramebuffer(GL_FRAMEBUFFER, target.id());
        glViewport(0, 0, target.width(), target.height());
        for (Canvas* c : canvases)
            if (c->renderCamera() == &cam) gpu()->ui.Draw(*c, view, target.width(), target.height());
    }

    // A camera with a target texture draws into that texture instead of the frame; what the
    // texture held stays under a camera that does not clear it.
    void DrawIntoTexture(Camera& cam, const std::vector<Renderer*>& renderers, const std::vector<Canvas*>& canvases) {
        const std::shared_ptr<Texture> texture = cam.targetTexture;
        if (!gpu()->targets.Ensure(texture->width(), texture->height())) return;
        gpu()->targets.Upload(texture->pixels());
        cam.Render([&](Camera& c) { DrawCamera(c, renderers, canvases, gpu()->targets); });
        texture->SetPixels32(gpu()->targets.Read(false));
        texture->Apply();
    }

    void DrawTargetCameras(const std::vector<Camera*>& cameras, const std::vector<Renderer*>& renderers,
                           const std::vector<Canvas*>& canvases) {
        for (Camera* cam : cameras)
            if (cam->targetTexture) DrawIntoTexture(*cam, renderers, canvases);
    }

    void EndFrame() {
        gpu()->textures.EndFrame();
        gpu()->ui.EndFrame();
        gpu()->meshes.EndFrame();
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
        if (!gpu()->frame.Ensure(w, h)) {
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
                if (!c->renderCamera()) gpu()->ui.Prepare(*c, whole, w, h);
        };
        bool uncleared = true;
        for (Camera* cam : cameras)
            if (!cam->targetTexture)
                cam->Render(
                    [&](Camera& c) { DrawCamera(c, renderers, canvases, gpu()->frame, &uncleared, layOutOverlays); });
        glBindFramebuffer(GL_FRAMEBUFFER, gpu()->frame.id());
        if (uncleared) Clear(whole, Vec4(0.0f, 0.0f, 0.0f, 1.0f), true);
        glViewport(0, 0, w, h);
        for (Canvas* c : canvases)
            if (!c->renderCamera()) gpu()->ui.Draw(*c, whole, w, h);
        for (const Overlay& overlay : overlays) {
            glBindFramebuffer(GL_FRAMEBUFFER, gpu()->frame.id());
            overlay(w, h, session.generation());
        }
        drawnFrame = Engine::HasCurrent() ? Engine::Current().currentFrame() : 0;
        EndFrame();
    }

    bool EnsureDrawn() {
        const long long now = Engine::HasCurrent() ? Engine::Current().currentFrame() : 0;
        if (!gpu() || drawnFrame != now || session.IsLost()) Draw();
        return gpu() && gpu()->frame.id() != 0 && session.MakeCurrent();
    }

    std::shared_ptr<Texture> Read() {
        if (!EnsureDrawn()) return nullptr;
        auto t = Texture::FromPixels32(gpu()->frame.width(), gpu()->frame.height(), gpu()->frame.Read(true));
        if (t) t->Apply();
        return t;
    }

    bool Save(const std::string& path, std::string& error) {
        const std::shared_ptr<Texture> shot = Read();
        if (!shot) {
            const std::string& why = session.error();
            error = "no frame to save: " + (why.empty() ? std::string("nothing was drawn") : why);
            return false;
        }
        return WriteWhole(path, shot->EncodeToPNG(), error);
    }

    void Present() {
        if (!gpu() || !session.MakeCurrent() || !gpu()->frame.id()) return;
        if (!window.showsThroughGl()) {
            window.ShowPixels(gpu()->frame.Read(true), gpu()->frame.width(), gpu()->frame.height());
            return;
        }
        int dw = 1, dh = 1;
        window.DrawableSize(dw, dh);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu()->frame.id());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, dw, dh);
        glBlitFramebuffer(0, 0, gpu()->frame.width(), gpu()->frame.height(), 0, 0, dw, dh, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        session.Swap();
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
    if (context) m->session.UseWindowContext(std::move(context));
    return true;
}

bool ScreenRenderer::hasWindow() const { return m->window.isOpen(); }
bool ScreenRenderer::quitRequested() const { return m->window.quitRequested(); }
void ScreenRenderer::RequestQuit() { m->window.RequestQuit(); }
void ScreenRenderer::SetDrawEveryFrame(bool on) { m->drawEveryFrame = on; }
long long ScreenRenderer::drawnFrame() const { return m->drawnFrame; }
int ScreenRenderer::width() const {
    const GpuState* state = m->gpu();
    return state && state->frame.id() ? state->frame.width() : Screen::width();
}
int ScreenRenderer::height() const {
    const GpuState* state = m->gpu();
    return state && state->frame.id() ? state->frame.height() : Screen::height();
}
std::string ScreenRenderer::rendererName() const { return m->session.driverName(); }

void ScreenRenderer::LoseContext() {
    m->session.Lose();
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

void ScreenRenderer::AddOverlay(Overlay overlay) { m->overlays.push_back(std::move(overlay)); }

void ScreenRenderer::CaptureScreenshot(const std::string& path, CaptureDone done) {
    m->captures.push_back({path, std::move(done)});
}

bool ScreenRenderer::SaveScreenshot(const std::string& path, std::string& error) { return m->Save(path, error); }

std::shared_ptr<Texture> ScreenRenderer::ReadScreen() { return m->Read(); }

}  // namespace engine

#include "engine/render/ScreenRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/AppLifecycle.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiDrawer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PerEngine.h"

namespace engine {
namespace {

constexpr const char* kWindowTitle = "hamster";

// A rectangle in pixels from the bottom left as SDL sees it (from the top left).
SDL_Rect ToSdlRect(const Rect& r, int targetHeight) {
    const long x0 = std::lround(r.x), x1 = std::lround(r.x + r.width);
    const long top = targetHeight - std::lround(r.y + r.height), bottom = targetHeight - std::lround(r.y);
    return SDL_Rect{static_cast<int>(x0), static_cast<int>(top), static_cast<int>(std::max(0L, x1 - x0)),
                    static_cast<int>(std::max(0L, bottom - top))};
}

Uint8 ToByte(float f) {
    return static_cast<Uint8>(std::lround(std::clamp(std::isfinite(f) ? f : 0.0f, 0.0f, 1.0f) * 255.0f));
}

// RGBA rows as SDL keeps them (top first) into a texture's order (bottom first), opaque.
std::vector<Color32> RowsBottomFirst(const std::vector<Uint8>& rgba, int width, int height, bool opaque) {
    std::vector<Color32> out(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const Uint8* row = rgba.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            const Uint8* p = row + static_cast<size_t>(x) * 4;
            out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                Color32{p[0], p[1], p[2], opaque ? Uint8{255} : p[3]};
        }
    }
    return out;
}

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

}  // namespace

struct ScreenRenderer::Impl {
    FontLibrary fonts;  // declared first: outlives the drawers that use it
    SDL_Surface* frame = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<UiDrawer> ui;
    SDL_Window* window = nullptr;
    bool videoStarted = false;
    bool drawEveryFrame = true;
    bool quit = false;
    bool mouseDown = false;
    long long drawnFrame = -1;
    struct Capture {
        std::string path;
        CaptureDone done;
    };
    std::vector<Capture> captures;

    ~Impl() {
        ReleaseTarget();
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void ReleaseTarget() {
        ui.reset();
        textures.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (frame) SDL_FreeSurface(frame);
        renderer = nullptr;
        frame = nullptr;
    }

    // The frame and its renderer at the device's size, made again when the size changed.
    bool EnsureTarget(int w, int h) {
        if (frame && frame->w == w && frame->h == h) return true;
        ReleaseTarget();
        frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!frame) return false;
        SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
        renderer = SDL_CreateSoftwareRenderer(frame);
        if (!renderer) {
            ReleaseTarget();
            return false;
        }
        textures = std::make_unique<TextureCache>(renderer);
        ui = std::make_unique<UiDrawer>(renderer, *textures, fonts);
        drawnFrame = -1;
        return true;
    }

    void Clear(const SDL_Rect& area, const Vec4& color) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, ToByte(color.x), ToByte(color.y), ToByte(color.z), 255);
        SDL_RenderFillRect(renderer, &area);
    }

    // One camera into the current target: clear, meshes, then the canvases it renders.
    void DrawCamera(Camera& cam, const std::vector<Renderer*>& renderers, const std::vector<Canvas*>& canvases,
                    int targetHeight) {
        const SDL_Rect view = ToSdlRect(cam.pixelRect(), targetHeight);
        if (view.w <= 0 || view.h <= 0) return;
        SDL_RenderSetClipRect(renderer, &view);
        if (cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox)
            Clear(view, cam.backgroundColor);
        SceneDrawer(renderer, *textures).Draw(cam, renderers, targetHeight);
        for (Canvas* c : canvases)
            if (c->renderCamera() == &cam) ui->Draw(*c, view, targetHeight);
        SDL_RenderSetClipRect(renderer, nullptr);
    }

    // A camera with a target texture draws into that texture instead of the frame.
    void DrawIntoTexture(Camera& cam, const std::vector<Renderer*>& renderers, const std::vector<Canvas*>& canvases) {
        const std::shared_ptr<Texture> target = cam.targetTexture;
        const int w = target->width(), h = target->height();
        SDL_Texture* surface = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!surface) return;
        if (SDL_SetRenderTarget(renderer, surface) == 0) {
            // What the texture held stays under a camera that does not clear it.
            if (SDL_Texture* before = textures->Upload(target)) {
                SDL_SetTextureBlendMode(before, SDL_BLENDMODE_NONE);
                const SDL_Rect source{0, 0, w, h};  // without the cache's extra column and row
                SDL_RenderCopyEx(renderer, before, &source, nullptr, 0.0, nullptr, SDL_FLIP_VERTICAL);
                SDL_SetTextureBlendMode(before, SDL_BLENDMODE_BLEND);
            }
            cam.Render([&](Camera& c) { DrawCamera(c, renderers, canvases, h); });
            std::vector<Uint8> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
            if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0) {
                target->SetPixels32(RowsBottomFirst(rgba, w, h, false));
                target->Apply();
            }
            SDL_SetRenderTarget(renderer, nullptr);
        }
        SDL_DestroyTexture(surface);
    }

    void Draw() {
        const int w = Screen::width(), h = Screen::height();
        if (!EnsureTarget(w, h)) return;
        // Placements written now, so a frame drawn between two steps shows the latest layout.
        Canvas::ForceUpdateCanvases();
        SDL_RenderSetClipRect(renderer, nullptr);
        Clear(SDL_Rect{0, 0, w, h}, Vec4(0.0f, 0.0f, 0.0f, 1.0f));
        const std::vector<Renderer*> renderers = SceneDrawer::CollectRenderers();
        const std::vector<Canvas*> canvases = Canvas::RootCanvasesInDrawOrder();
        const std::vector<Camera*> cameras = Camera::allCameras();
        for (Camera* cam : cameras)
            if (cam->targetTexture) DrawIntoTexture(*cam, renderers, canvases);
        for (Camera* cam : cameras)
            if (!cam->targetTexture) cam->Render([&](Camera& c) { DrawCamera(c, renderers, canvases, h); });
        const SDL_Rect whole{0, 0, w, h};
        for (Canvas* c : canvases)
            if (!c->renderCamera()) ui->Draw(*c, whole, h);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderFlush(renderer);
        drawnFrame = Engine::HasCurrent() ? Engine::Current().currentFrame() : 0;
        textures->EndFrame();
        ui->EndFrame();
    }

    bool EnsureDrawn() {
        const long long now = Engine::HasCurrent() ? Engine::Current().currentFrame() : 0;
        if (!frame || drawnFrame != now) Draw();
        return frame != nullptr;
    }

    bool Save(const std::string& path, std::string& error) {
        if (!EnsureDrawn()) {
            error = std::string("no frame to save: ") + SDL_GetError();
            return false;
        }
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGB24, 0);
        if (!rgb) {
            error = std::string("cannot convert the frame: ") + SDL_GetError();
            return false;
        }
        const int rc = IMG_SavePNG(rgb, path.c_str());
        SDL_FreeSurface(rgb);
        if (rc != 0) {
            error = "cannot write " + path + ": " + IMG_GetError();
            return false;
        }
        return true;
    }

    void Present() {
        SDL_Surface* target = SDL_GetWindowSurface(window);
        if (!target || !frame) return;
        SDL_BlitScaled(frame, nullptr, target, nullptr);
        SDL_UpdateWindowSurface(window);
    }

    // A window position in the device's pixels from the bottom left.
    Vec2 ToScreen(int x, int y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        const float sx = static_cast<float>(Screen::width()) / static_cast<float>(std::max(ww, 1));
        const float sy = static_cast<float>(Screen::height()) / static_cast<float>(std::max(wh, 1));
        return Vec2((static_cast<float>(x) + 0.5f) * sx,
                    static_cast<float>(Screen::height()) - (static_cast<float>(y) + 0.5f) * sy);
    }

    void PumpEvents() {
        Input& in = Input::Get();
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_QUIT:
                    quit = true;
                    break;
                case SDL_WINDOWEVENT:
                    AppLifecycle::OnWindowEvent(ev.window.event);
                    if (ev.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (ev.button.button == SDL_BUTTON_LEFT && !mouseDown) {
                        in.BeginTouch(0, ToScreen(ev.button.x, ev.button.y));
                        mouseDown = true;
                    }
                    break;
                case SDL_MOUSEMOTION: {
                    const Vec2 p = ToScreen(ev.motion.x, ev.motion.y);
                    in.MoveMouse(p);
                    if (mouseDown) in.MoveTouch(0, p);
                    break;
                }
                case SDL_MOUSEBUTTONUP:
                    if (ev.button.button == SDL_BUTTON_LEFT && mouseDown) {
                        in.MoveTouch(0, ToScreen(ev.button.x, ev.button.y));
                        in.EndTouch(0);
                        mouseDown = false;
                    }
                    break;
                case SDL_KEYDOWN:
                    if (ev.key.repeat) break;
                    if (auto k = KeyOf(ev.key.keysym.sym)) in.PressKey(*k);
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
};

ScreenRenderer& ScreenRenderer::Get() { return PerEngine<ScreenRenderer>::Get(); }

ScreenRenderer* ScreenRenderer::Find() { return PerEngine<ScreenRenderer>::Find(); }

ScreenRenderer::ScreenRenderer() : m(std::make_unique<Impl>()) {}

ScreenRenderer::~ScreenRenderer() = default;

bool ScreenRenderer::OpenWindow(std::string& error, float scale) {
    if (m->window) return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        m->videoStarted = true;
    }
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float s = scale;
    if (!(s > 0.0f) || !std::isfinite(s)) {
        SDL_Rect usable{0, 0, static_cast<int>(w), static_cast<int>(h)};
        SDL_GetDisplayUsableBounds(0, &usable);
        s = std::min({1.0f, 0.95f * static_cast<float>(usable.w) / w, 0.95f * static_cast<float>(usable.h) / h});
        if (!(s > 0.0f)) s = 1.0f;
    }
    m->window = SDL_CreateWindow(
        kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, static_cast<int>(std::lround(w * s))),
        std::max(1, static_cast<int>(std::lround(h * s))), SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!m->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_StartTextInput();
    return true;
}

bool ScreenRenderer::hasWindow() const { return m->window != nullptr; }
bool ScreenRenderer::quitRequested() const { return m->quit; }
void ScreenRenderer::RequestQuit() { m->quit = true; }
void ScreenRenderer::SetDrawEveryFrame(bool on) { m->drawEveryFrame = on; }
long long ScreenRenderer::drawnFrame() const { return m->drawnFrame; }
int ScreenRenderer::width() const { return m->frame ? m->frame->w : Screen::width(); }
int ScreenRenderer::height() const { return m->frame ? m->frame->h : Screen::height(); }

void ScreenRenderer::OnFrame() {
    if (m->window) m->PumpEvents();
    if (m->window || m->drawEveryFrame || !m->captures.empty()) m->Draw();
    if (m->window) m->Present();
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

std::shared_ptr<Texture> ScreenRenderer::ReadScreen() {
    if (!m->EnsureDrawn()) return nullptr;
    const int w = m->frame->w, h = m->frame->h;
    std::vector<Uint8> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    SDL_LockSurface(m->frame);
    for (int y = 0; y < h; ++y)
        std::memcpy(
            rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4,
            static_cast<const Uint8*>(m->frame->pixels) + static_cast<size_t>(y) * static_cast<size_t>(m->frame->pitch),
            static_cast<size_t>(w) * 4);
    SDL_UnlockSurface(m->frame);
    auto t = std::make_shared<Texture>(w, h);
    t->SetPixels32(RowsBottomFirst(rgba, w, h, true));
    t->Apply();
    return t;
}

}  // namespace engine

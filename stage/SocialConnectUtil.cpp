/*
 * Sharing runs as coroutines hosted by G::mono, and callers get the result through a callback.
 * Share deletes the old image, requests a capture and polls each frame until the file exists, so
 * its appearance is the signal that the capture is complete. CallSoc skips the capture and uses
 * m_cb both as its callback and as its busy mark.
 */
#include "stage/SocialConnectUtil.h"

#include <filesystem>

#include "engine/Engine.h"
#include "engine/device/ShareSheet.h"
#include "engine/render/ScreenRenderer.h"
#include "model/G.h"

namespace fs = std::filesystem;

std::string SocialConnectUtil::ImagePath() {
    // Without a running engine the path falls back to the working directory.
    const std::string data = engine::Engine::HasCurrent() ? engine::Engine::Current().dataDir() : std::string(".");
    return data + "/" + IMAGE_FILE;
}

void SocialConnectUtil::CaptureScreen(const std::string& path) {
    if (m_capture) {
        m_capture(path);
        return;
    }
    const std::string partial = path + ".part";
    engine::ScreenRenderer::Get().CaptureScreenshot(partial, [path, partial](bool ok, const std::string&) {
        std::error_code ec;
        // A failed capture never creates the final file, so the waiting share ends by its time
        // limit.
        if (ok) fs::rename(partial, path, ec);
        else fs::remove(partial, ec);
    });
}

void SocialConnectUtil::Start(engine::Routine r) {
    if (engine::Component* host = G::mono.get()) host->StartRoutine(std::move(r));
}

void SocialConnectUtil::Share(const std::string& msg, const std::string& url, Done cb) {
    Start(ShareRoutine(msg, url, std::move(cb)));
}

// Text and link are taken by value because the coroutine outlives the call that started it.
engine::Routine SocialConnectUtil::ShareRoutine(std::string msg, std::string url, Done cb) {
    const std::string path = ImagePath();
    std::error_code ec;
    // A photograph of an earlier share must not pass for this one.
    fs::remove(path, ec);
    CaptureScreen(path);
    auto& e = engine::Engine::Current();
    const double deadline = e.realtimeSinceStartup() + CAPTURE_TIMEOUT;
    std::optional<std::string> error;
    // The file is tested before the deadline, so one that appears at the last moment still counts.
    // A wait begun at 20.0 s gives up on the first frame after 25.0 s.
    while (!fs::exists(path, ec)) {
        if (e.realtimeSinceStartup() > deadline) {
            error = TIME_OUT;
            break;
        }
        co_await engine::NextFrame{};
    }
    if (!error) {
        std::string why;
        if (!engine::ShareSheet::Share(msg, url, path, why)) error = why;
    }
    if (cb) cb(error);
}

void SocialConnectUtil::CallSoc(const std::string& text, const std::string& imgpath, Done cb) {
    if (m_cb) {
        if (cb) cb(std::string(ERR_PENDING));
        return;
    }
    m_cb = std::move(cb);
    Start(CallSocRoutine(text, imgpath));
}

engine::Routine SocialConnectUtil::CallSocRoutine(std::string text, std::string imgpath) {
    std::error_code ec;
    const bool exists = fs::exists(imgpath, ec);
    if (exists) {
        std::string why;
        engine::ShareSheet::Share(text, "", imgpath, why);
    }
    co_await engine::NextFrame{};
    // The slot is freed before the callback runs, so the callback may call CallSoc again.
    Done cb = std::move(m_cb);
    m_cb = {};
    if (cb) cb(exists ? std::nullopt : std::optional<std::string>(ERR_NOT_SHARED));
}

#pragma once
// Captures the screen to the photograph file and hands text, link and image to the platform's
// share function. The capture is written under a temporary name and renamed when complete, so
// the share never reads a half-written "image.png".
#include <functional>
#include <optional>
#include <string>

#include "engine/Routine.h"

class SocialConnectUtil {
public:
    using Done = std::function<void(const std::optional<std::string>& error)>;

    static constexpr const char* IMAGE_FILE = "image.png";
    static constexpr const char* TIME_OUT = "Time Out";
    static constexpr const char* ERR_PENDING = "{DE8CBEB1-031A-4150-9558-2231C053249B}";
    static constexpr const char* ERR_NOT_SHARED = "Failed to be shared";
    static constexpr double CAPTURE_TIMEOUT = 5.0;

    // Persistent data folder + "/image.png".
    static std::string ImagePath();

    // Deletes the old photograph, captures the screen, waits up to 5 s for the file and shares
    // it; cb gets the error text, or none when the share was handed on.
    static void Share(const std::string& msg, const std::string& url, Done cb);
    static void Share(const std::string& msg, Done cb) { Share(msg, "", std::move(cb)); }
    // Shares an existing image file; a second call while one is pending is answered at once.
    static void CallSoc(const std::string& text, const std::string& imgpath, Done cb);

    // Writes the screen to `path` at the end of the frame. Replaceable so that a test can make
    // the capture never appear.
    static inline std::function<void(const std::string& path)> m_capture;
    static void CaptureScreen(const std::string& path);

    // The callback of a pending CallSoc.
    static inline Done m_cb;
    // No capture replacement and no pending callback.
    static void ResetStatics() {
        m_capture = {};
        m_cb = {};
    }

private:
    static engine::Routine ShareRoutine(std::string msg, std::string url, Done cb);
    static engine::Routine CallSocRoutine(std::string text, std::string imgpath);
    static void Start(engine::Routine r);
};

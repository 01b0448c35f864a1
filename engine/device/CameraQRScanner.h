#pragma once
// The platform's QR code scanner over the live camera, as a scene component: when it starts it
// opens device camera 0, shows its picture in the image it is given (stretched over the image's
// rectangle) and reads the frames with zbar; each code it finds goes to the handlers of its
// scan-finished notice, on the main thread. Stop ends the reading and releases the camera.
// Without a camera the picture stays dark and one error line says why.
//
// zbar takes longer over a camera frame than half a frame (bench/QrScanBench.cpp), so the
// decode runs on a worker, one frame at a time: a frame's grey copy is handed over in one frame
// and its codes are reported in the next, before the next frame is handed over.
//
//   scanner->m_picture = image;                      // before the first frame
//   int id = scanner->onScanFinished.AddListener([](const std::string& text) { ... });
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Texture.h"
#include "engine/device/DeviceCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Signal.h"

namespace engine {

class CameraQRScanner : public Component {
public:
    static constexpr int kDeviceIndex = 0;
    static constexpr int kRequestedWidth = 1280;
    static constexpr int kRequestedHeight = 720;
    static constexpr int kFps = 30;

    // Where the camera's picture is shown; none shows nothing.
    Ref<Image> m_picture;
    // One decoded text per notice; several codes in one frame give one notice each.
    Signal<std::string> onScanFinished;

    void Start() override;
    void Update() override;
    void OnDestroy() override { Stop(); }
    // Ends the reading and releases the camera; nothing when already stopped.
    void Stop();
    bool isScanning() const { return m_camera != nullptr; }
    // The error line of the camera that could not be opened, empty when it opened.
    const std::string& error() const { return m_error; }

    // The texts of the QR symbols zbar finds in the picture, in zbar's order (the raw bytes of
    // each, no guess of a text encoding).
    static std::vector<std::string> Decode(const Texture& picture);
    // The same over a grey picture, top row first.
    static std::vector<std::string> DecodeGray(const std::vector<unsigned char>& gray, int width, int height);
    // The picture's luminance, top row first.
    static std::vector<unsigned char> GrayOf(const Texture& picture);

private:
    void ShowPicture(const std::shared_ptr<Texture>& tex);

    std::unique_ptr<LiveCameraPicture> m_camera;
    // Reports the codes of the frame on the worker, once it is done.
    void Collect();

    // The picture's version last read, so a frame is decoded once.
    std::optional<unsigned> m_lastVersion;
    // The frame on the worker.
    std::future<std::vector<std::string>> m_decoding;
    std::string m_error;
};

}  // namespace engine

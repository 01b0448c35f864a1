#include "engine/device/CameraQRScanner.h"

#include <zbar.h>

#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {

// Luminance of one pixel (BT.601 weights, integer).
std::uint8_t Gray(Color32 c) { return static_cast<std::uint8_t>((77 * c.r + 150 * c.g + 29 * c.b) >> 8); }

}  // namespace

std::vector<unsigned char> CameraQRScanner::GrayOf(const Texture& picture) {
    const int w = picture.width(), h = picture.height();
    const std::vector<Color32>& px = picture.pixels();
    std::vector<unsigned char> gray(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (px.size() < gray.size()) return {};
    // Textures store the bottom row first; zbar wants the top row first.
    for (int y = 0; y < h; ++y) {
        const Color32* row = px.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w);
        unsigned char* out = gray.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x) out[x] = Gray(row[x]);
    }
    return gray;
}

std::vector<std::string> CameraQRScanner::DecodeGray(const std::vector<unsigned char>& gray, int w, int h) {
    using namespace zbar;
    std::vector<std::string> out;
    if (w <= 0 || h <= 0 || gray.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return out;
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    // The raw bytes: zbar would otherwise guess a legacy text encoding for non-ASCII data.
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, static_cast<unsigned>(w), static_cast<unsigned>(h));
    zbar_image_set_data(image, gray.data(), static_cast<unsigned long>(w) * static_cast<unsigned long>(h), nullptr);
    if (zbar_scan_image(scanner, image) > 0)
        for (const zbar_symbol_t* s = zbar_image_first_symbol(image); s; s = zbar_symbol_next(s))
            out.emplace_back(zbar_symbol_get_data(s), zbar_symbol_get_data_length(s));
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return out;
}

std::vector<std::string> CameraQRScanner::Decode(const Texture& picture) {
    return DecodeGray(GrayOf(picture), picture.width(), picture.height());
}

void CameraQRScanner::ShowPicture(const std::shared_ptr<Texture>& tex) {
    Image* image = m_picture.get();
    if (!image || !tex) return;
    if (!image->sprite || image->sprite->texture != tex) image->sprite = Sprite::Create("CameraPicture", tex);
    image->color = Vec4(1.0f, 1.0f, 1.0f, 1.0f);
}

void CameraQRScanner::Start() {
    if (Image* image = m_picture.get()) {
        image->sprite = nullptr;
        image->color = Vec4(0.0f, 0.0f, 0.0f, 1.0f);  // dark until the camera gives a picture
    }
    try {
        m_camera = LiveCameraPicture::Open(kDeviceIndex, kRequestedWidth, kRequestedHeight, kFps);
        m_camera->Play();
    } catch (const CameraError& e) {
        m_camera.reset();
        m_error = e.what();
        if (Engine::HasCurrent()) Engine::Current().log().Error(std::string("QR scanner: ") + m_error);
    }
}

void CameraQRScanner::Collect() {
    if (!m_decoding.valid()) return;
    // The frame went to the worker a frame ago; a worker slower than a frame is waited for.
    const std::vector<std::string> texts = m_decoding.get();
    for (const std::string& text : texts) {
        if (!m_camera) break;  // a handler stopped the reading: later codes are not seen
        onScanFinished.Invoke(text);
    }
}

void CameraQRScanner::Update() {
    if (!m_camera) return;
    Collect();
    if (!m_camera) return;
    const std::shared_ptr<Texture>& tex = m_camera->texture();
    if (!tex || m_camera->width() <= LiveCameraPicture::kPlaceholderSize) return;  // the camera is warming up
    ShowPicture(tex);
    if (m_lastVersion == tex->version()) return;  // this frame was read already
    m_lastVersion = tex->version();
    m_decoding = std::async(std::launch::async, [gray = GrayOf(*tex), w = tex->width(), h = tex->height()] {
        return DecodeGray(gray, w, h);
    });
}

void CameraQRScanner::Stop() {
    // A frame still on the worker is finished and dropped: nothing is reported after the stop.
    if (m_decoding.valid()) m_decoding.wait();
    m_decoding = {};
    if (!m_camera) return;
    m_camera->Stop();
    m_camera.reset();
}

}  // namespace engine

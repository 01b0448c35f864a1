/*
 * Encodes text with libqrencode and paints the symbol into a square texture, using a whole number
 * of pixels per module so that edges stay sharp. Encode calls MakeTexture with the component's
 * settings and passes the result to the listeners.
 */
#include "framework/QRCodeEncoder.h"

#include <qrencode.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kQuietZone = 4;  // modules of light ground around the symbol

// M leaves the switch and shares the final return, which also catches a value outside the enum.
QRecLevel LevelOf(QRCodeEncoder::Level l) {
    switch (l) {
    case QRCodeEncoder::Level::L: return QR_ECLEVEL_L;
    case QRCodeEncoder::Level::Q: return QR_ECLEVEL_Q;
    case QRCodeEncoder::Level::H: return QR_ECLEVEL_H;
    case QRCodeEncoder::Level::M: break;
    }
    return QR_ECLEVEL_M;
}

} // namespace

// Version 0 lets the library pick the smallest symbol that holds the text at the given level.
std::shared_ptr<engine::Texture> QRCodeEncoder::MakeTexture(const std::string& text, int size, Level level,
                                                            engine::Color32 dark, engine::Color32 light) {
    // 8-bit data keeps any UTF-8 text as it is.
    QRcode* code = QRcode_encodeData(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0,
                                     LevelOf(level));
    if (!code) return nullptr;
    const int modules = code->width + 2 * kQuietZone;
    // Rounds up to whole pixels per module. A symbol 21 modules wide has 29 with the quiet zone;
    // size 256 gives scale 9 and a side of 261. A size of 0 or less counts as 1 and gives scale 1.
    const int scale = std::max(1, (std::max(size, 1) + modules - 1) / modules);
    const int side = modules * scale;
    auto tex = std::make_shared<engine::Texture>(side, side, light);
    tex->name = "QRCode";
    tex->filterMode = engine::FilterMode::Point;
    tex->wrapMode = engine::WrapMode::Clamp;
    // Starting all light covers the quiet zone, so the loop writes only dark modules.
    std::vector<engine::Color32> pixels(static_cast<size_t>(side) * static_cast<size_t>(side), light);
    for (int my = 0; my < code->width; ++my)
        for (int mx = 0; mx < code->width; ++mx) {
            // The lowest bit of a module's byte is its colour; the other bits describe its role in
            // the symbol.
            if (!(code->data[my * code->width + mx] & 1)) continue;
            // Module rows run top down; texture rows bottom up.
            const int x0 = (mx + kQuietZone) * scale;
            // With side 261 and scale 9, module row 0 starts at y = 261 - 5 x 9 = 216 and fills
            // rows 216 to 224, leaving 36 light rows above it.
            const int y0 = side - (my + kQuietZone + 1) * scale;
            for (int y = y0; y < y0 + scale; ++y)
                for (int x = x0; x < x0 + scale; ++x) pixels[static_cast<size_t>(y) * side + x] = dark;
        }
    // The caller owns the symbol, so it is freed here, after its last read.
    QRcode_free(code);
    tex->SetPixels32(pixels);
    tex->Apply();
    return tex;
}

bool QRCodeEncoder::Encode(const std::string& text) {
    std::shared_ptr<engine::Texture> tex = MakeTexture(text, m_size, m_level, m_dark, m_light);
    if (!tex) return false;
    onQREncodeFinished.Invoke(tex);
    return true;
}

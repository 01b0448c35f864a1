#pragma once
// The platform's QR code encoder as a scene component: encodes a text into a square picture
// (dark modules on a light ground, with the standard quiet zone) and hands it to the handlers
// of its finished notice. Picture size, colours and error-correction level are scene data.
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Texture.h"
#include "engine/ui/Signal.h"

class QRCodeEncoder : public engine::Cloneable<QRCodeEncoder> {
public:
    enum class Level { L, M, Q, H };

    // The smallest side of the picture in pixels; the picture is the next whole number of
    // pixels per module at or above it.
    int m_size = 256;
    Level m_level = Level::M;
    engine::Color32 m_dark{0, 0, 0, 255};
    engine::Color32 m_light{255, 255, 255, 255};

    // The finished notice: the texture of the last text encoded.
    engine::Signal<std::shared_ptr<engine::Texture>> onQREncodeFinished;

    // Encodes the text and notifies the handlers before returning; false (and no notice) when
    // the text cannot be encoded, for instance when it is too long for any QR version.
    bool Encode(const std::string& text);

    // The picture of the text, or null when it cannot be encoded.
    static std::shared_ptr<engine::Texture> MakeTexture(const std::string& text, int size, Level level,
                                                        engine::Color32 dark, engine::Color32 light);
};

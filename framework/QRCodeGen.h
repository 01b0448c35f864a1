#pragma once
// Turns a text into a QR code picture through the scene's encoder and hands the texture to the
// caller once it is ready. The cafe screen shows exchange codes with it.
#include <functional>
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Renderer.h"
#include "engine/Routine.h"
#include "engine/Texture.h"
#include "framework/QRCodeEncoder.h"

class QRCodeGen : public engine::Cloneable<QRCodeGen> {
public:
    using TextureCallback = std::function<void(std::shared_ptr<engine::Texture>)>;

    // The label of the test display's button.
    static constexpr const char* BACK_LABEL = "\nB A C K\n";
    // The error line of a text the encoder refuses.
    static constexpr const char* ENCODE_ERROR = "The text could not be encoded as a QR code.";

    static inline QRCodeGen* V = nullptr;

    engine::Ref<QRCodeEncoder> m_qrcon;
    engine::Ref<engine::Renderer> m_rend;
    engine::Ref<engine::Camera> m_cam;
    std::shared_ptr<engine::Texture> m_tex;
    bool m_bFinished = false;
    std::function<void()> m_guifunc;

    void Start() override { V = this; }
    ~QRCodeGen() override;

    // Encodes the code; cb takes the texture (in the same frame when the encoder answers at
    // once). A code the encoder refuses gives an error line and cb with no texture, so the
    // caller never waits for ever.
    void Encode(const std::string& code, TextureCallback cb);
    // The encoder's finished notice.
    void qrEncodeFinished(std::shared_ptr<engine::Texture> tex);
    // The immediate-mode GUI pass.
    void OnGUI();

    // Test display: shows the camera's node, encodes the code and, once the picture is there,
    // offers the back button (BACK_LABEL); pressing it hides the camera node again, drops the
    // GUI callback and calls cb.
    void EncodeTest(const std::string& code, std::function<void()> cb);
    // The back button of the test display was pressed; nothing when it is not shown.
    void PressBack();
    bool backButtonShown() const { return static_cast<bool>(m_onBack); }

private:
    engine::Routine EncodeRoutine(std::string code, TextureCallback cb);
    std::function<void()> m_onBack;
};

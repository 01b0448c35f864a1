#pragma once
// The code-scanning scene "Ham/Scenes/200_qr_scan/QRScan": a cancel button over the camera's
// picture, the first code the scanner reads (or "" on cancel) handed back through
// G::QRScan_text and G::QRScan_done, then the application scene again. The panel is a copy of
// the template "QRScanUI" under the persistent "Static/UI/ui_QR/Canvas", drawn on the layer
// "QR" while the screens' camera is off; the return destroys it.
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/device/CameraQRScanner.h"

class QRScanner : public engine::Cloneable<QRScanner> {
public:
    static constexpr const char* SCENE = "Ham/Scenes/200_qr_scan/QRScan";
    static constexpr const char* TEMPLATE_NAME = "QRScanUI";
    static constexpr const char* CANVAS_PATH = "Static/UI/ui_QR/Canvas";
    static constexpr const char* BUTTON_CANCEL = "Button_Cancel";
    static constexpr const char* PICTURE = "Image_CameraPicture";

    // The scene's scanner; set by the scene's content.
    engine::Ref<engine::CameraQRScanner> m_decodeController;
    // The panel copied from "QRScanUI"; null after the return.
    engine::Ref<engine::Node> m_QRUI;
    // The text handed back: "" until the scanner reports.
    std::string m_s;

    void Start() override;
    // The scanner's result: kept, and the return runs at once.
    void OnScanFinished(const std::string& text);
    // Hands the result back and loads the application scene.
    void backtoapp();

    // Builds the scene: its node with the scanner and this component.
    static void BuildScene();

private:
    std::optional<int> m_listener;
    bool m_returned = false;
};

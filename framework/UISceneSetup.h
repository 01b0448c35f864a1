#pragma once
// The screens' scene data below the persistent root: the shared space and manager
// ("UI/ui_space/Canvas", UIManager), the screen templates (kept inactive under "UI/Templates"
// for UIControl), the code scanner's canvas ("UI/ui_QR/Canvas"), the loading panel
// ("UI/ui_loading"), the sprite manager with every sprite of the UI atlas, and the letterbox
// bars below "frame" that LayerFrame sizes.
#include <string>
#include <vector>

#include "engine/Node.h"

class UISceneSetup {
public:
    // The templates under resources/UI that screens and windows copy their panels from.
    static const std::vector<std::string>& TemplateNames();

    // Builds it all under root; frame may be null.
    static void Build(engine::Node* root, engine::Node* frame);
    static void BuildTemplates(engine::Node* ui);
    static void BuildSprites(engine::Node* ui);
    // The code scanner's canvas "ui_QR/Canvas" on the layer "QR", drawn by its own camera over
    // the screens; empty until the scan scene puts its panel there.
    static void BuildQRCanvas(engine::Node* ui);
    // The loading panel's template, kept here rather than with the screens' templates: only the
    // loading panel copies it.
    static constexpr const char* LOADING_TEMPLATE = "LoadingUI";
    // The loading panel: UILoading on "ui_loading" with the template (inactive) and the canvas
    // "ui_loading/Canvas", drawn by its own camera over the screens, the code scanner, the
    // letterbox bars and the fades, under the splash cover; the advertisements the platform
    // shows cover it.
    static void BuildLoading(engine::Node* ui);
    static void BuildFrame(engine::Node* frame);
};

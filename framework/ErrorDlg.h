#pragma once
// The on-screen error dialog: every error text opens one more box over a full-screen backdrop;
// a box's OK button closes it, and the backdrop goes one frame after the last box.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"

class ErrorDlg : public engine::Component {
public:
    static inline ErrorDlg* V = nullptr;
    static constexpr const char* errorpanelname = "errorpanel";

    // Set by the scene data.
    engine::Ref<engine::Node> m_canvas;       // holds the backdrop and the boxes
    engine::Ref<engine::Node> m_template;     // has a child "Panel": the backdrop
    engine::Ref<engine::Node> m_errorDlgUI;   // one box: a text child "Text" and an OK button
    std::function<void()> m_cb;

    // Builds the dialog's scene data under `parent`: canvas, backdrop template and box template.
    static ErrorDlg* CreateWithSceneData(engine::Node* parent);

    void Awake() override;
    ~ErrorDlg() override;

    // Stores the start-up callback and starts the watch routine.
    void Kick(std::function<void()> cb);
    // Shows one more box with the text.
    void SetError(const std::string& msg);
    void Test() { SetError("!!!"); }

private:
    engine::Routine Watch();
};

// The OK button of one error box: a click of the button on its node calls PushOK.
class ErrorDlgUIBut : public engine::Cloneable<ErrorDlgUIBut> {
public:
    // Wires the click of the node's button; runs again for every copy of the box.
    void Awake() override;
    // Destroys the box (the parent of the button's node) at once.
    void PushOK();
};

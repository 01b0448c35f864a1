/*
 * Builds the error dialog from nodes and shows each error as a copied box on the canvas.
 * CreateWithSceneData makes the canvas and the template; SetError copies from the template, and
 * the button in each copy destroys its own box. Watch, started by Kick, looks at the canvas once
 * per frame and takes the backdrop away. The canvas's children are the state they share: none
 * means that a backdrop is needed, and a lone one named errorpanelname means that no box is left.
 */
#include "framework/ErrorDlg.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ScreenDef.h"
#include "util/UGuiUtil.h"

void ErrorDlg::Awake() { V = this; }

ErrorDlg::~ErrorDlg() {
    // V is cleared only while it still points here, so a newer dialog that has taken it over stays
    // reachable.
    if (V == this) V = nullptr;
}

ErrorDlg* ErrorDlg::CreateWithSceneData(engine::Node* parent) {
    engine::Node* host = engine::Node::Create("ErrorDlg", parent);
    engine::Node* canvas = engine::Node::Create("ErrorCanvas", host);
    canvas->AddComponent<engine::RectTransform>();
    // Drawn over the screen after every camera, above every other canvas.
    auto* c = canvas->AddComponent<engine::Canvas>();
    c->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    c->sortingOrder = 32767;
    canvas->AddComponent<engine::CanvasScaler>();
    engine::Node* tmpl = engine::Node::Create("ErrorTemplate", host);
    // The originals stay hidden under this inactive node; only their copies on the canvas are
    // shown.
    tmpl->SetActive(false);
    engine::Node* panel = engine::Node::Create("Panel", tmpl);
    panel->AddComponent<engine::RectTransform>();
    panel->AddComponent<engine::Image>()->color = engine::Vec4(0.0f, 0.0f, 0.0f, 0.5f);
    engine::Node* box = engine::Node::Create("ErrorDlgUI", tmpl);
    box->AddComponent<engine::RectTransform>()->sizeDelta = engine::Vec2(600.0f, 400.0f);
    // The look of every window (docs/ui-style.md): the sliced frame, body ink, a positive button.
    auto* frame = box->AddComponent<engine::Image>();
    frame->SetSprite("window_frame");
    frame->type = engine::Image::Type::Sliced;
    engine::Node* text = engine::Node::Create("Text", box);
    auto* textRect = text->AddComponent<engine::RectTransform>();
    textRect->sizeDelta = engine::Vec2(560.0f, 280.0f);
    textRect->anchoredPosition = engine::Vec2(0.0f, 40.0f);
    auto* message = text->AddComponent<engine::Text>();
    message->fontSize = 28;
    message->alignment = engine::TextAnchor::MiddleCenter;
    message->color = engine::Vec4(0x4A / 255.0f, 0x32 / 255.0f, 0x22 / 255.0f, 1.0f);
    engine::Node* ok = engine::Node::Create("Button_OK", box);
    auto* okRect = ok->AddComponent<engine::RectTransform>();
    okRect->sizeDelta = engine::Vec2(220.0f, 90.0f);
    okRect->anchoredPosition = engine::Vec2(0.0f, -140.0f);
    auto* okImage = ok->AddComponent<engine::Image>();
    okImage->SetSprite("btn_positive");
    okImage->type = engine::Image::Type::Sliced;
    ok->AddComponent<engine::Button>();
    ok->AddComponent<ErrorDlgUIBut>();
    engine::Node* okText = engine::Node::Create("Text_OK", ok);
    auto* okTextRect = okText->AddComponent<engine::RectTransform>();
    // Anchors from 0 to 1 with a zero sizeDelta stretch the label over the whole button.
    okTextRect->anchorMin = engine::Vec2(0.0f, 0.0f);
    okTextRect->anchorMax = engine::Vec2(1.0f, 1.0f);
    okTextRect->sizeDelta = engine::Vec2(0.0f, 0.0f);
    okTextRect->anchoredPosition = engine::Vec2(0.0f, 4.0f);  // above the button's lower lip
    auto* okLabel = okText->AddComponent<engine::Text>();
    okLabel->text = "OK";
    okLabel->fontSize = 36;
    okLabel->alignment = engine::TextAnchor::MiddleCenter;
    okLabel->color = engine::Vec4(1.0f, 1.0f, 1.0f, 1.0f);

    auto* dlg = host->AddComponent<ErrorDlg>();
    dlg->m_canvas = canvas;
    dlg->m_template = tmpl;
    dlg->m_errorDlgUI = box;
    return dlg;
}

// The callback does not run inside this call: Watch calls it after one frame, so the caller has to
// wait for it.
void ErrorDlg::Kick(std::function<void()> cb) {
    m_cb = std::move(cb);
    StartRoutine(Watch());
}

void ErrorDlg::SetError(const std::string& msg) {
    engine::Node* canvas = m_canvas.get();
    if (!canvas) return;
    // Only the first box brings a backdrop, placed before it as child 0, where Watch looks. Two
    // errors in a row leave three children: one backdrop and two boxes.
    if (canvas->childCount() == 0) {
        engine::Node* backdrop = UGuiUtil::FindAndClone(m_template.get(), "Panel", canvas);
        if (backdrop) {
            backdrop->SetName(errorpanelname);
            backdrop->SetActive(true);
            UGuiUtil::SetPivot(backdrop, "MC");
            UGuiUtil::SetAnchor(backdrop, UIANCHORPOS::MC);
            UGuiUtil::SetSize(backdrop, ScreenDef::reference_width, ScreenDef::reference_height);
            UGuiUtil::SetPos(backdrop, 0.0f, 0.0f, 0.0f);
        }
    }
    if (!m_errorDlgUI) return;
    engine::Node* box = engine::Node::Instantiate(m_errorDlgUI.get(), canvas, true);
    box->SetActive(true);
    UGuiUtil::SetPos(box, 0.0f, 0.0f, 0.0f);
    UGuiUtil::SetText(box, msg, std::string("Text"));
}

engine::Routine ErrorDlg::Watch() {
    co_await engine::NextFrame{};
    if (m_cb) m_cb();
    for (;;) {
        engine::Node* canvas = m_canvas.get();
        // With one box open the count is 2 and the backdrop stays; after OK it is 1. The name test
        // spares a lone box when no backdrop could be cloned.
        if (canvas && canvas->childCount() == 1 && canvas->GetChild(0)->name() == errorpanelname)
            engine::Node::DestroyImmediate(canvas->GetChild(0));
        co_await engine::NextFrame{};
    }
}

void ErrorDlgUIBut::Awake() {
    if (auto* button = node()->GetComponent<engine::Button>())
        button->onClick.AddListener([self = engine::Ref<ErrorDlgUIBut>(this)] {
            if (ErrorDlgUIBut* live = self.get()) live->PushOK();
        });
}

void ErrorDlgUIBut::PushOK() {
    // The parent is the box, so this destroys the button and this component too; nothing after it
    // may touch members.
    if (engine::Node* box = node()->parent()) engine::Node::DestroyImmediate(box);
}

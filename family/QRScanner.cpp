#include "family/QRScanner.h"

#include "data/TP.h"
#include "engine/Engine.h"
#include "engine/Layers.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Debug.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "session/AppScenenManager.h"
#include "util/HierarchyUtility.h"
#include "util/UGuiUtil.h"

void QRScanner::BuildScene() {
    engine::Node* scene = engine::Node::Create("QRScan");
    // The panel (and with it the scanner's picture) is set up before the scanner starts.
    auto* self = scene->AddComponent<QRScanner>();
    self->m_decodeController = engine::Ref<engine::CameraQRScanner>(scene->AddComponent<engine::CameraQRScanner>());
}

void QRScanner::Start() {
    engine::Canvas* tmpl = UIUtil::GetCanvasInPrefab(TEMPLATE_NAME);
    engine::Node* canvas = HierarchyUtility::FindGameObjectByUncPath(nullptr, CANVAS_PATH);
    engine::Node* panel = tmpl && canvas ? UGuiUtil::FindAndClone(tmpl->node(), "Panel", canvas) : nullptr;
    if (!panel) Debug::LogError(std::string("QRScanner: no panel from ") + TEMPLATE_NAME + " under " + CANVAS_PATH);
    m_QRUI = engine::Ref<engine::Node>(panel);
    if (panel) {
        if (engine::RectTransform* r = engine::RectOf(panel)) {
            r->SetOffsetMin(engine::Vec2(0.0f, 0.0f));
            r->SetOffsetMax(engine::Vec2(0.0f, 0.0f));
        }
        HierarchyUtility::TraverseSetLayerMask(panel, engine::Layers::NameToLayer("QR"));
        if (engine::Node* cancel = HierarchyUtility::FindGameObject(panel, BUTTON_CANCEL)) {
            if (auto* b = cancel->GetComponent<engine::Button>()) {
                const engine::Ref<QRScanner> self(this);
                b->onClick.AddListener([self] {
                    if (QRScanner* s = self.get()) s->backtoapp();
                });
            }
            if (auto* t = cancel->GetComponentInChildren<engine::Text>(true)) t->text = TP::Get(TID::g_cancel);
        }
    }
    UIUtil::UICameraOnOff(false);
    // A canvas whose camera is off is drawn over the whole screen instead: the screens' canvas
    // goes too, so nothing of the screens lies over the camera's picture.
    UIUtil::ShowCanvas(false);
    if (engine::CameraQRScanner* scanner = m_decodeController.get()) {
        if (engine::Node* pic = HierarchyUtility::FindGameObject(panel, PICTURE))
            scanner->m_picture = engine::Ref<engine::Image>(pic->GetComponent<engine::Image>());
        const engine::Ref<QRScanner> self(this);
        m_listener = scanner->onScanFinished.AddListener([self](const std::string& text) {
            if (QRScanner* s = self.get()) s->OnScanFinished(text);
        });
    }
    m_s.clear();
}

void QRScanner::OnScanFinished(const std::string& text) {
    m_s = text;
    backtoapp();
}

void QRScanner::backtoapp() {
    if (m_returned) return;  // only the first result or cancel counts
    m_returned = true;
    if (engine::CameraQRScanner* scanner = m_decodeController.get()) {
        if (m_listener) scanner->onScanFinished.RemoveListener(*m_listener);
        scanner->Stop();
    }
    m_listener.reset();
    G::QRScan_done = true;
    G::QRScan_text = m_s;
    // At the end of the frame: the cancel button may be the caller.
    if (engine::Node* panel = m_QRUI.get()) engine::Node::Destroy(panel);
    m_QRUI = nullptr;
    UIUtil::ShowCanvas(true);
    UIUtil::UICameraOnOff(true);
    if (engine::Engine::HasCurrent()) engine::Engine::Current().scenes().LoadScene(AppScenenManager::APP);
}

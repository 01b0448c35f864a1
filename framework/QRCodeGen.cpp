/*
 * Runs each encode request as a routine that listens to the encoder, waits for the finished notice
 * and then hands the texture to the callback. The notice arrives through qrEncodeFinished, which
 * fills m_tex and m_bFinished; these hold one result at a time for the whole component. EncodeTest
 * builds a closable display on top of the same path.
 */
#include "framework/QRCodeGen.h"

#include "engine/Material.h"
#include "engine/Node.h"
#include "framework/Debug.h"

QRCodeGen::~QRCodeGen() {
    if (V == this) V = nullptr;
}

void QRCodeGen::Encode(const std::string& code, TextureCallback cb) { StartRoutine(EncodeRoutine(code, std::move(cb))); }

// The parameters are taken by value because the routine can outlive the call that started it.
engine::Routine QRCodeGen::EncodeRoutine(std::string code, TextureCallback cb) {
    // Reset before encoding: the encoder sends its notice inside Encode, and a later reset would
    // wipe it and leave the loop waiting.
    m_bFinished = false;
    m_tex = nullptr;
    QRCodeEncoder* encoder = m_qrcon.get();
    bool accepted = false;
    if (encoder) {
        // Every request registers once more; repeated notices only store the same values again.
        const engine::Ref<QRCodeGen> self(this);
        encoder->onQREncodeFinished.AddListener([self](std::shared_ptr<engine::Texture> tex) {
            if (QRCodeGen* g = self.get()) g->qrEncodeFinished(std::move(tex));
        });
        accepted = encoder->Encode(code);
    }
    if (!accepted) {
        Debug::LogError(ENCODE_ERROR);
        if (cb) cb(nullptr);
        co_return;
    }
    while (!m_bFinished) co_await engine::NextFrame{};
    if (cb) cb(m_tex);
}

void QRCodeGen::qrEncodeFinished(std::shared_ptr<engine::Texture> tex) {
    m_bFinished = true;
    m_tex = std::move(tex);
    if (engine::Renderer* r = m_rend.get())
        if (std::shared_ptr<engine::Material> m = r->material()) m->SetTexture("_MainTex", m_tex);
}

void QRCodeGen::OnGUI() {
    if (m_guifunc) m_guifunc();
}

void QRCodeGen::EncodeTest(const std::string& code, std::function<void()> cb) {
    if (engine::Camera* cam = m_cam.get()) cam->node()->SetActive(true);
    // Also runs with no texture after a refused text, so the display can still be closed.
    Encode(code, [this, cb = std::move(cb)](std::shared_ptr<engine::Texture>) {
        m_onBack = [this, cb] {
            if (engine::Camera* cam = m_cam.get()) cam->node()->SetActive(false);
            // Cleared before cb runs, so a cb that opens another test display keeps its new
            // callbacks.
            m_guifunc = nullptr;
            m_onBack = nullptr;
            if (cb) cb();
        };
        // The GUI pass shows the back button while the callback is set.
        m_guifunc = [] {};
    });
}

void QRCodeGen::PressBack() {
    if (!m_onBack) return;
    // Works on a copy, because the callback empties m_onBack while it is running and still needs
    // its captured cb afterwards.
    const std::function<void()> back = m_onBack;
    back();
}

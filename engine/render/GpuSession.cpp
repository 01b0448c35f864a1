#include "engine/render/GpuSession.h"

#include "engine/Engine.h"
#include "engine/render/GlContext.h"

namespace engine {
namespace {

void Report(const std::string& message) {
    if (Engine::HasCurrent()) Engine::Current().log().Error(message);
}

}  // namespace

GpuSession::GpuSession(FontLibrary& fonts) : m_fonts(fonts) {}

GpuSession::~GpuSession() {
    Drop();
    m_gl.reset();
}

// Frees what the context holds; a context that is gone takes its objects with it, so the
// deletes then go to a fresh context where they change nothing.
void GpuSession::Drop() {
    if (!m_gpu) return;
    std::unique_ptr<GlContext> scratch;
    if (!m_gl || !m_gl->MakeCurrent()) {
        std::string ignored;
        scratch = GlContext::CreateHeadless(ignored);
        if (!scratch) {
            // No context to take the deletes: the objects died with their context.
            static_cast<void>(m_gpu.release());
            return;
        }
    }
    m_gpu.reset();
}

// Takes the new context in place of the old one.
void GpuSession::Adopt(std::unique_ptr<GlContext> next) {
    next->MakeCurrent();
    // The fresh context is current: the old objects' deletes change nothing in it, and the
    // old context frees them itself when it goes.
    m_gpu.reset();
    m_gl = std::move(next);
    m_driverName = m_gl->rendererName();
}

bool GpuSession::Replace() {
    Report("The OpenGL context was lost; drawing goes on in a new one");
    std::unique_ptr<GlContext> next;
    std::string error;
    if (m_gl->window()) next = GlContext::CreateForWindow(m_gl->window(), error);
    if (!next) next = GlContext::CreateHeadless(error);
    if (!next) {
        Drop();
        m_gl.reset();
        m_failed = true;
        m_error = error;
        return false;
    }
    Adopt(std::move(next));
    return true;
}

GpuState* GpuSession::Ensure() {
    if (m_gl && m_gl->IsLost() && !Replace()) return nullptr;
    if (!m_gl) {
        if (m_failed) return nullptr;
        std::string error;
        auto next = GlContext::CreateHeadless(error);
        if (!next) {
            m_failed = true;
            m_error = error;
            Report("No OpenGL context for drawing: " + error);
            return nullptr;
        }
        Adopt(std::move(next));
    }
    if (!m_gl->MakeCurrent()) return nullptr;
    if (!m_gpu) {
        m_gpu = std::make_unique<GpuState>(m_fonts);
        ++m_generation;
    }
    return m_gpu.get();
}

bool GpuSession::MakeCurrent() { return m_gl && m_gl->MakeCurrent(); }

bool GpuSession::IsLost() { return m_gl && m_gl->IsLost(); }

void GpuSession::Lose() {
    if (m_gl) m_gl->Lose();
}

void GpuSession::UseWindowContext(std::unique_ptr<GlContext> context) {
    Drop();
    Adopt(std::move(context));
}

bool GpuSession::inWindow() const { return m_gl && m_gl->window(); }

void GpuSession::Swap() {
    if (m_gl) m_gl->Swap();
}

}  // namespace engine

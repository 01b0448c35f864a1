#pragma once
// The timing of the least-form controllers: a request is answered at the controller's update
// after the one that found it, whichever came first in the frame, the writer or the controller.
//
//   void Update() override {
//       if (!m_gate.Due(static_cast<bool>(m_reqcb))) return;
//       ...answer...
//   }
class NextUpdateGate {
public:
    // True once per pending request, at the second update that sees it pending.
    bool Due(bool pending) {
        if (!pending) {
            m_seen = false;
            return false;
        }
        if (!m_seen) {
            m_seen = true;
            return false;
        }
        m_seen = false;
        return true;
    }

private:
    bool m_seen = false;
};

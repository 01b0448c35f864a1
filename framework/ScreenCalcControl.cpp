/*
 * Works out the screen's reference measures by walking through one state per Update. The shape
 * test picks the tall or the wide branch, both meet at the mask test, and the last states store
 * the sizes and the orthographic size. Values are computed on a state's first call, then the
 * successor is staged and promoted with Pass. Later states read what earlier ones wrote, so the
 * order matters.
 */
#include "framework/ScreenCalcControl.h"

#include <stdexcept>

void ScreenCalcStateManager::Update() {
    do {
        if (m_nextfunc) {
            m_curfunc = m_nextfunc;
            // Emptied before the call, so the state can set its successor; clearing it afterwards
            // would lose that.
            m_nextfunc = {};
            m_noWait = false;
            m_curfunc(true);
        } else {
            m_noWait = false;
            if (!m_curfunc) return;
            m_curfunc(false);
        }
    } while (m_noWait);
}

void ScreenCalcControl::Run() {
    constexpr int kMaxSteps = 100000;
    Start();
    for (int i = 0; i < kMaxSteps; ++i) {
        if (IsEnd()) return;
        Update();
    }
    throw std::runtime_error("Unexpected.");
}

void ScreenCalcControl::S_START(bool) {
    br_NotAbove(ST(S_CHECK_IPAD));
    Pass();
}

void ScreenCalcControl::S_CHECK_IPAD(bool bFirst) {
    if (bFirst) {
        m_ref_height = m_real_height * 750.0f / m_real_width;
        // Below 1334 the screen is wider than 750 : 1334.
        m_bYesNo = m_ref_height < 1334.0f;
    }
    br_YES(ST(S_IPAD));
    br_NO(ST(S_IPHONE5_8));
    Pass();
}

void ScreenCalcControl::S_IPAD(bool bFirst) {
    if (bFirst) {
        m_ref_height = 1334.0f;
        m_ref_width = m_real_width * 1334.0f / m_real_height;
        m_HMask = m_ref_width > 1000.0f;
    }
    br_NotAbove(ST(S_CALC_MASK));
    Pass();
}

void ScreenCalcControl::S_IPHONE5_8(bool bFirst) {
    if (bFirst) m_ref_width = 750.0f;
    br_NotAbove(ST(S_CALC_MASK));
    Pass();
}

void ScreenCalcControl::S_CALC_MASK(bool bFirst) {
    if (bFirst) {
        m_view_x = 0.0f;
        m_view_y = 0.0f;
        m_view_w = 1.0f;
        m_view_h = 1.0f;
    }
    // The mask branch must come first, because br_NotAbove stages its state whenever none is
    // staged yet.
    br_HMask(ST(S_HMASK));
    br_NotAbove(ST(S_SETNOMASK));
    Pass();
}

void ScreenCalcControl::S_HMASK(bool bFirst) {
    if (bFirst) {
        // A 2000 x 2000 screen arrives with a reference width of 1334: the view gets about 0.75 of
        // the width and starts at about 0.125.
        m_view_w = 1000.0f / m_ref_width;
        m_view_x = (1.0f - 1000.0f / m_ref_width) / 2.0f;
    }
    br_NotAbove(ST(S_SEPHMASK));
    Pass();
}

void ScreenCalcControl::S_SEPHMASK(bool bFirst) {
    if (bFirst) {
        // Kept before the width is cut to 1000, so the refwm pair still spans the side bars.
        m_refwm_height = m_ref_height;
        m_refwm_width = m_ref_width;
        m_ref_width = 1000.0f;
    }
    br_NotAbove(ST(S_ORTHOSIZE));
    Pass();
}

void ScreenCalcControl::S_SETNOMASK(bool bFirst) {
    if (bFirst) {
        m_refwm_height = m_ref_height;
        m_refwm_width = m_ref_width;
    }
    br_NotAbove(ST(S_ORTHOSIZE));
    Pass();
}

void ScreenCalcControl::S_ORTHOSIZE(bool bFirst) {
    if (bFirst) m_ortho_size = m_ref_height / 2.0f;
    br_NotAbove(ST(S_END));
    Pass();
}

void ScreenCalcControl::S_END(bool) {}

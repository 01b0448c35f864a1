/*
 * Runs the base initialisation as a chain of states, each naming its successor through
 * GoNextFrame. The error dialog step waits for the callback handed to Kick; the steps after it do
 * their work on the first pass and move on at once. S_END is the resting state that IsEnd looks
 * for, left only when a next state has been set.
 */
#include "framework/BaseControl.h"

#include "debug/LogHandler.h"
#include "framework/ErrorDlg.h"
#include "framework/Fade.h"
#include "framework/LayerFrame.h"
#include "services/NotificationManager.h"
#include "util/ComponentUtil.h"
#include "util/StaticObj.h"

void BaseControl::S_START(bool) { GoNextFrame(ST(S_ERRORDLG_INIT)); }

void BaseControl::S_ERRORDLG_INIT(bool bFirst) {
    if (bFirst) {
        m_errordlg_done = false;
        if (ErrorDlg::V) ErrorDlg::V->Kick([this] { m_errordlg_done = true; });
    }
    if (!m_errordlg_done) return;
    GoNextFrame(ST(S_DEBUG_INIT));
}

void BaseControl::S_DEBUG_INIT(bool bFirst) {
    if (bFirst) LogHandler::Create();
    GoNextFrame(ST(S_LOCALPUSH_INIT));
}

void BaseControl::S_LOCALPUSH_INIT(bool bFirst) {
    if (bFirst) NotificationManager::Create();
    GoNextFrame(ST(S_FADE_INIT));
}

void BaseControl::S_FADE_INIT(bool bFirst) {
    if (bFirst) {
        engine::Node* root = StaticObj::V ? StaticObj::V->baseRoot.get() : nullptr;
        engine::Node* fades[] = {Fade::Create(), Fade3D::Create("Fade3D", 10.0f), Fade3Db::Create("Fade3Db", 9.0f)};
        // Without a base root the fades still exist, but stay unparented.
        if (root)
            for (engine::Node* f : fades) f->SetParent(root, true);
    }
    GoNextFrame(ST(S_FRAME_INIT));
}

void BaseControl::S_FRAME_INIT(bool bFirst) {
    if (bFirst) {
        engine::Node* root = StaticObj::V ? StaticObj::V->baseRoot.get() : nullptr;
        // With no root or no "frame" node the letterbox is skipped and the chain still goes on.
        if (engine::Node* frame = root ? root->Find("frame") : nullptr)
            ComponentUtil::AddComponentIfNotExist<LayerFrame>(frame)->Initialize();
    }
    GoNextFrame(ST(S_END));
}

void BaseControl::S_END(bool) {
    if (HasNextState()) GoNextState();
}

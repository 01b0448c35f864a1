// The selection of the hamster that stays in the main cage, and its confirmation: routines on the
// global host that read the screen's event of each frame.
#include "data/TP.h"
#include "family/UIFarewellControl.h"
#include "framework/Debug.h"
#include "model/G.h"

namespace {

// Tests only the beginning of the name: a backward search from position 0 can match nowhere else.
// With the prefix "ab", "abc" gives 0 and passes, while "xab" gives npos and fails.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Treats a node that has gone or was not found as nothing to do, so the routines below can keep
// Refs across frames and pass them here untested.
void Show(const engine::Ref<engine::Node>& n, bool b) {
    if (engine::Node* node = n.get()) node->SetActive(b);
}

}  // namespace

engine::Routine UIFarewellControl::select_ham_co(engine::Ref<UIFarewellControl> self) {
    return SelectRoutine(std::move(self), false);
}

engine::Routine UIFarewellControl::select_ham_maincage_co(engine::Ref<UIFarewellControl> self) {
    return SelectRoutine(std::move(self), true);
}

engine::Routine UIFarewellControl::decide_ham_co(engine::Ref<UIFarewellControl> self) {
    return DecideRoutine(std::move(self));
}

engine::Routine UIFarewellControl::decide_ham_main_co(engine::Ref<UIFarewellControl> self) {
    return DecideRoutine(std::move(self));
}

// Both selection routines end here and differ only in the headline and in the confirmation they
// await. The routine returns once a confirmation has set isdecide, and also when the screen is
// gone or has no event queue.
engine::Routine UIFarewellControl::SelectRoutine(engine::Ref<UIFarewellControl> self, bool mainCage) {
    UIFarewellControl* s = self.get();
    if (!s) co_return;
    const engine::Ref<engine::Node> window(s->Find(SELECT_WINDOW));
    UIUtil::FindAndSetText(window.get(), TEXT_SELECT_INFO, TP::Get(mainCage ? TID::evf_select_main : TID::evf_select));
    UIUtil::FindAndSetText(window.get(), TEXT_PARENT, TP::Get(TID::evf_parent));
    UIUtil::FindAndSetText(window.get(), TEXT_CHILD, TP::Get(TID::evf_child));
    Show(window, true);
    // Cleared on opening because the loop reads it as the confirmation's answer: a true left by an
    // earlier selection would close the window on the first pass.
    s->isdecide = false;
    co_await engine::NextFrame{};

    for (;;) {
        // The screen can be destroyed while the routine sleeps, so the pointer is taken anew from
        // the Ref on each pass, also after the nested confirmation.
        s = self.get();
        if (!s) co_return;
        if (s->isdecide) {
            Show(window, false);
            co_return;
        }
        EventManager* q = s->GetEventManager();
        if (!q) {
            Debug::LogError(NO_QUEUE_SELECT);
            co_return;
        }
        auto ev = std::dynamic_pointer_cast<MainStateEvent>(q->CUR);
        const bool parent = ev && ev->name == BUTTON_PARENT;
        const bool child = ev && ev->name == BUTTON_CHILD;
        if (parent || child) {
            s->m_evt = ev;
            s->selectHamImg = engine::Ref<engine::Node>(s->Find(parent ? IMAGE_PARENT : IMAGE_CHILD));
            // The image of the chosen side stays off until DecideRoutine turns it on with its own
            // window; either answer there turns it off again.
            Show(s->selectHamImg, false);
            // Written before the confirmation, so a No leaves the last candidate here, while
            // G::bleedchild changes only on Yes. The ceremony records branch on this value.
            bleedingtype = parent ? HamBleedingType::Parent : HamBleedingType::Child;
            if (mainCage)
                co_await decide_ham_main_co(self);
            else
                co_await decide_ham_co(self);
            continue;  // a confirmed choice ends the window in this same frame
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine UIFarewellControl::DecideRoutine(engine::Ref<UIFarewellControl> self) {
    UIFarewellControl* s = self.get();
    if (!s) co_return;
    const engine::Ref<engine::Node> window(s->Find(DECIDE_WINDOW));
    UIUtil::FindAndSetText(window.get(), TEXT_DECIDE_INFO, TP::Get(TID::evf_confirm));
    UIUtil::FindAndSetText(window.get(), TEXT_PARENT, TP::Get(TID::evf_parent));
    UIUtil::FindAndSetText(window.get(), TEXT_CHILD, TP::Get(TID::evf_child));
    UIUtil::FindAndSetText(window.get(), "Text_YES", TP::Get(TID::g_yes));
    UIUtil::FindAndSetText(window.get(), "Text_NO", TP::Get(TID::g_no));
    Show(window, true);
    Show(s->selectHamImg, true);
    co_await engine::NextFrame{};

    for (;;) {
        s = self.get();
        if (!s) co_return;
        EventManager* q = s->GetEventManager();
        if (!q) {
            Debug::LogError(NO_QUEUE_DECIDE);
            co_return;
        }
        auto ev = std::dynamic_pointer_cast<MainStateEvent>(q->CUR);
        const bool yes = ev && StartsWith(ev->name, BUTTON_YES_PREFIX);
        const bool no = ev && StartsWith(ev->name, BUTTON_NO_PREFIX);
        if (yes || no) {
            s->m_evt = ev;
            // On No these three keep their values, and SelectRoutine, whose window was not hidden
            // meanwhile, goes on waiting for another choice.
            if (yes) {
                G::bleedchild = bleedingtype == HamBleedingType::Child;
                s->isdecide = true;
                s->m_selectdone = true;
            }
            Show(window, false);
            Show(s->selectHamImg, false);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

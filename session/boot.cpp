#include "session/boot.h"

#include "data/TP.h"
#include "engine/Engine.h"
#include "framework/Fade.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "services/FirebaseAnalytics.h"
#include "util/StaticObj.h"

void boot::Init(engine::Engine& e) {
    e.SetTimeScale(1.0);
    e.log().SetEnabled(false);
}

bool boot::RepairFirstHamsterDate() {
    if (G::play_mode() != PlayMode::PLAY) return false;
    PP* pp = G::pp();
    if (!pp || pp->first_hamster_date() || pp->endts() != DateTime::MinValue()) return false;
    pp->set_first_hamster_date(pp->date());
    PlayerPrefsUtil::Save();
    return true;
}

void boot::Awake() {
    PlayerPrefsUtil::Load();
    RepairFirstHamsterDate();
    try {
        TP::CreateList();
    } catch (const std::exception& e) {
        // No screen can show a text without them: the run ends here, and says why.
        throw MessageListError(e.what());
    }
    TP::Lang();
    FirebaseAnalytics::init();
}

void boot::Start() {
    // Made here already, under the kept root, so the cover outlives the boot scene.
    engine::Node* overlay = Fade::Create();
    if (engine::Node* base = StaticObj::V ? StaticObj::V->baseRoot.get() : nullptr) overlay->SetParent(base, true);
    Fade::HideImmediate();
}

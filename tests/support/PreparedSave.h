#pragma once
// The prepared save every scripted outside run starts from: written through the real key store
// and preference store of the current engine's data folder. A new golden hamster's starting
// parameters, then play mode PLAY, the name and sex, closeness 0 with level 1 stored, the last
// time stamp and the last game start with a present at now (no away-time report), the packaged
// terms accepted, the update notice seen for this release, the stroking tutorial done and the
// tips off; the language unset, so the run's locale decides. A run names each value it changes:
// `raw` entries go into the key table as they are, past the setters.
#include <map>
#include <string>

#include "data/HAMSTERTYPE.h"
#include "data/SettingIni.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/PreferenceStore.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicManpukuParamControl.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"

struct PreparedSave {
    static constexpr const char* kName = "Mochi";

    static void Write(const std::map<std::string, std::string>& raw = {}) {
        engine::Node* n = engine::Node::Create("prepared-save");
        n->AddComponent<LogicManpukuParamControl>()->set_param_init();
        engine::Node::DestroyImmediate(n);
        G::set_play_mode(PlayMode::PLAY);
        PP& pp = *G::pp();
        pp.set_animal_type(AnimalType::HAMSTER);
        pp.set_ham_type(HAMSTERTYPE::GOLDEN);
        pp.set_name(kName);
        pp.set_sex(Sex::MALE);
        pp.set_closeness(0);
        pp.set_closenessLevel(1);
        SettingsSaves::set_LATESTTIMESTAMP(GameTime::now());
        SettingsSaves::set_LATEST_GAMESTART_W_PRESENT(GameTime::now());
        SettingsSaves::set_EULA_TOS_DATE(SettingIni::eula_tos_date_get());
        SettingsSaves::set_FUREAI_TUTO_DONE(true);
        SettingsSaves::set_TIPS_ENABLE(false);
        engine::Engine::Current().prefs().SetString("updateshow_version_key", G::releaseVersion.value_or(""));
        for (const auto& [key, value] : raw) PlayerPrefsUtil::SetString(key, value);
        PlayerPrefsUtil::Save();
    }
};

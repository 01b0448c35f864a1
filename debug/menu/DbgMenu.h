#pragma once
// The debug menu scene's tools: debug options, the remote skin tests and the advertisement
// test. It draws nothing; its operations are called by whoever tests them.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/HAMSTERTYPE.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "stage/DestroyMode.h"
#include "util/ExclusionUtil.h"

namespace engine {
class EventSystem;
}

class DbgMenu : public engine::Component {
public:
    // The remote skin under test.
    static inline std::string m_remote_skin;

    ExclusionUtil::Depo m_uidepo;
    float m_bw = 0.0f;
    std::vector<std::string> m_comp_ratio;
    std::vector<std::string> m_birth_ratio;
    std::vector<std::string> m_extra_cage_opt;
    std::vector<int> m_friendshipnum_option;
    int m_friendship_dbg_index = 11;
    std::vector<int> m_esthvalues;
    std::vector<int> friendship_group;
    std::vector<int> friendlist_max_options;
    DestroyMode m_tmp_destroy_mode = DestroyMode::backto_title_only;
    std::vector<std::pair<std::string, std::string>> m_skin_dic;
    HAMSTERTYPE m_osu = HAMSTERTYPE::NONE;
    HAMSTERTYPE m_mesu = HAMSTERTYPE::NONE;
    bool m_bRemote_ab_test = false;
    bool m_busy = false;
    engine::EventSystem* m_es = nullptr;

    void Start() override;

    // The exclusive switches, filled once on first use and normalised.
    ExclusionUtil::Depo& uidepo();
    // The food choices of the cage's dish; none without cage builder or dish.
    static std::optional<std::vector<std::string>> m_food_option();

    // Plays a rewarded advertisement through G.admobc and logs its end and error; refused
    // (returns at once) while one runs.
    engine::Routine start_ad();
    void reset_remoteskin(HAMSTERTYPE osu, HAMSTERTYPE mesu);
    void reset_remoteskin_j(HAMSTERTYPE osu, HAMSTERTYPE mesu);
    engine::Routine remote_ab_test();
    engine::Routine remote_ab_test_random();
    engine::Routine remote_ab_test_random_j();

private:
    bool m_depoFilled = false;
};

/*
 * Prepares the option lists of the debug menu and runs its advertisement and remote skin tests.
 * The reset methods choose a skin for a pair of breeds and leave its name in the static
 * m_remote_skin, which remote_ab_test then applies; the random tests work the other way and report
 * the skin they got there. The tests are routines that span frames, and m_busy and
 * m_bRemote_ab_test show that one is under way.
 */
#include "debug/menu/DbgMenu.h"

#include "debug/DebugLog.h"
#include "debug/DebugPrimary.h"
#include "debug/DebugSaveKey.h"
#include "engine/Node.h"
#include "engine/ui/EventSystem.h"
#include "framework/ScreenDef.h"
#include "model/G.h"
#include "model/JungSkinTable.h"
#include "services/AdBannerUtil.h"
#include "services/AdMobControl.h"
#include "stage/Cage3CreateControl.h"
#include "stage/RemoteSkin.h"

namespace {

// The exclusive switches: the build's constant switches, so turning one on changes nothing.
struct DepoEntry {
    const char* name;
    // A function and not the switch itself, so the switch is fetched at each reading and not while
    // this static table is built.
    DebugSaveKey& (*key)();
};
const DepoEntry kDepo[] = {
    {"UIHOME", &DebugPrimary::USE_UIHOMEDBGUI},
    {"UIPARAM", &DebugPrimary::USE_PRAMDBGGUI},
    {"DBGTRM", &DebugPrimary::USE_DBGTERMGUI},
};

}  // namespace

void DbgMenu::Start() {
    AdBannerUtil::HideBanner();
    m_bw = ScreenDef::GetRealSize(80.0f);
    m_es = engine::EventSystem::Find();
    m_comp_ratio = {"ランダム", "いつもVERY GOOD", "いつもGOOD", "いつもBAD", "いつもVERY BAD"};
    m_birth_ratio = {"ランダム", "いつも成功", "いつも失敗"};
    m_extra_cage_opt = {"", "christmas/cage_a_christmas", "newyear/cage_a_newyear"};
    m_friendshipnum_option = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    m_esthvalues = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    friendship_group = {0, 1, 2, 3, 4, 5};
    friendlist_max_options = {10, 20, 50, 100};
    // Fills the switches now; the returned reference is not needed here.
    uidepo();
}

ExclusionUtil::Depo& DbgMenu::uidepo() {
    if (!m_depoFilled) {
        m_depoFilled = true;
        for (const DepoEntry& e : kDepo) {
            // The getter below outlives this loop, so it captures this pointer by value.
            DebugSaveKey& (*key)() = e.key;
            m_uidepo.Add(e.name, [key] { return key().m_use(); }, [](bool) {});
        }
        // Runs once, after the last switch has been added, so that it sees the whole set.
        m_uidepo.Normalize();
    }
    return m_uidepo;
}

std::optional<std::vector<std::string>> DbgMenu::m_food_option() {
    Cage3CreateControl* cage = Cage3CreateControl::V;
    if (!cage || !cage->m_dish()) return std::nullopt;
    const std::string& name = cage->m_dish()->name();
    // "_a" is tested first, so a dish name holding both marks gets the three foods of this list. A
    // name with neither mark gives no choice.
    if (name.find("_a") != std::string::npos) return std::vector<std::string>{"dish_a_food-01", "dish_a_food-02", "dish_a_food-03"};
    if (name.find("_b") != std::string::npos) return std::vector<std::string>{"dish_b_food-01"};
    return std::nullopt;
}

engine::Routine DbgMenu::start_ad() {
    if (m_busy) co_return;
    AdMobControl* ad = G::admobc();
    if (!ad) co_return;
    // Set only once a control is found, so the early returns above leave the flag clear.
    m_busy = true;
    // The wait below ends as soon as m_bOk holds a value, true or false, so a failed advertisement
    // ends it too.
    ad->Kick();
    while (!ad->m_bOk.has_value()) co_await engine::NextFrame();
    DebugLog::Silent("Advertisement end : " + std::string(*ad->m_bOk ? "True" : "False"));
    DebugLog::Silent("Ad Error :" + ad->m_error.value_or(""));
    m_busy = false;
}

void DbgMenu::reset_remoteskin(HAMSTERTYPE osu, HAMSTERTYPE mesu) {
    m_osu = osu;
    m_mesu = mesu;
    m_skin_dic = RemoteSkin::GetFileAndPathSet(osu, mesu);
    // When no file is found, the skin chosen before stays selected; reset_remoteskin_j clears it
    // instead.
    if (!m_skin_dic.empty()) m_remote_skin = m_skin_dic.front().first;
}

void DbgMenu::reset_remoteskin_j(HAMSTERTYPE osu, HAMSTERTYPE mesu) {
    m_osu = osu;
    m_mesu = mesu;
    m_remote_skin = JungSkinTable::GetSkin(osu, mesu).value_or("");
}

engine::Routine DbgMenu::remote_ab_test() {
    m_bRemote_ab_test = true;
    // Uses the name left by the last reset or random test. The flag stays set across the wait.
    co_await RemoteSkin::ChangeMainAnimalTexture(m_remote_skin);
    m_bRemote_ab_test = false;
}

engine::Routine DbgMenu::remote_ab_test_random() {
    m_bRemote_ab_test = true;
    co_await RemoteSkin::ChangeAllAnimalTextureRandom();
    // Read after the wait, when the change has ended, so that the menu names the skin that was
    // picked.
    m_remote_skin = RemoteSkin::m_file;
    m_bRemote_ab_test = false;
}

engine::Routine DbgMenu::remote_ab_test_random_j() {
    m_bRemote_ab_test = true;
    co_await RemoteSkin::ChangeAllAnimalTextureRandom_j();
    m_remote_skin = RemoteSkin::m_file;
    m_bRemote_ab_test = false;
}

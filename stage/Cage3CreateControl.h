#pragma once
// The cage builder: on a request (m_reqDestroy, then m_request) it loads the cage shell and its
// five pieces of furniture for the current cage and animal type, instances them under the stage
// root, mounts the furniture on the shell's named nodes, sets up their materials in the
// background and publishes the cage as G::cage_obj; it keeps the built cage for the next request
// and destroys it on a destroy request.
//
//   Cage3CreateControl::V->m_reqDestroy = false;
//   Cage3CreateControl::V->m_request = [this] { m_bCageDone = true; };
//
// A piece whose package yields nothing is left out with an error line; a shell that yields
// nothing becomes an empty node "cage_{0}", so the build always answers.
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Texture.h"
#include "engine/assets/ObjectTemplate.h"
#include "model/StagedStateStepper.h"
#include "stage/ModelCreateControl.h"

class Cage3CreateControl : public engine::Component, public StagedStateStepper<Cage3CreateControl> {
public:
    using StateOwner = Cage3CreateControl;
    static constexpr int kTouchPause = 15;
    static constexpr const char* kTextureFolder = "ham_bg_texture";

    static inline Cage3CreateControl* V = nullptr;

    ~Cage3CreateControl() override;
    void Awake() override;
    void Update() override;

    std::function<void()> m_request;
    bool m_reqDestroy = false;
    bool m_bAbDone = false;
    bool m_bYesNo = false;
    int m_busy = 0;

    std::shared_ptr<engine::ObjectTemplate> m_cage_p, m_house_p, m_wheel_p, m_sandpit_p, m_water_p, m_dish_p;
    std::shared_ptr<engine::Texture> m_j_house_tex;
    engine::Ref<engine::Node> m_cage_o, m_house_o, m_wheel_o, m_sandpit_o, m_water_o, m_dish_o;
    engine::Ref<engine::Node> m_save;
    engine::Ref<engine::Node> m_roof;
    const engine::Ref<engine::Node>& m_dish() const { return m_dish_ref; }

    std::string m_house_n = "obj_house";
    std::string m_wheel_n = "obj_wheel";
    std::string m_sandpit_n = "obj_sandpit";
    std::string m_water_n = "obj_water";
    std::string m_dish_n = "obj_dish";

    void show_dish(bool b);
    bool is_show_dish() const;
    void show_roof(bool b);
    bool is_show_roof() const;

    // The package paths of the current cage and animal type.
    static std::string CagePath();
    // The shell path for an extra cage name ("" for none).
    static std::string CagePathFor(const std::string& extraName);
    static std::string HousePath();
    static std::string HouseTexturePath();
    static std::string WheelPath();
    static std::string WaterPath();
    static std::string SandpitPath();
    static std::string DishPath();
    // The letter of the current cage: "a", "b" or "c".
    static std::string CageLetter();
    // The cage letter a water bottle template's name ends in ("jobj_water_c" gives 'c'); 0 for none.
    static char WaterLetter(const std::string& templateName);

private:
    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_WAIT_REQUEST(bool bFirst);
    void S_CHECK_EXISTS(bool bFirst);
    void S_GETAB_CAGE(bool bFirst);
    void S_CHECK_ANIMALTYPE1(bool bFirst);
    void S_GETAB_HOUSE(bool bFirst);
    void S_GETAB_HOUSE1(bool bFirst);
    void S_GETAB_HOUSE3(bool bFirst);
    void S_GETAB_WHEEL(bool bFirst);
    void S_CHECK_ANIMALTYPE(bool bFirst);
    void S_GETAB_WATER(bool bFirst);
    void S_GETAB_WATER1(bool bFirst);
    void S_GETAB_SANDPIT(bool bFirst);
    void S_GETAB_DISH(bool bFirst);
    void S_INSTANCE1(bool bFirst);
    void S_CLEARFLG(bool bFirst);
    void S_SETUPMAT2(bool bFirst);
    void S_LOCATE_HOUSE_WHEEL(bool bFirst);
    void S_LOCATE_SANDPIT_WATER(bool bFirst);
    void S_CLEAR_OCLUSION(bool bFirst);
    void S_ADJUST_JUNGALIAN(bool bFirst);
    void S_SET_CAGE(bool bFirst);
    void S_SET_DISH(bool bFirst);
    void S_HIDE_DISH(bool bFirst);
    void S_SET_HOUSEROOF(bool bFirst);
    void S_DONE(bool bFirst);
    void S_DESTROY(bool bFirst);

    bool TouchPause();
    // A load state: starts the load on entry; true once it has answered (results in m_load).
    bool Loading(bool bFirst, const std::string& path);
    std::shared_ptr<engine::ObjectTemplate> LoadedTemplate(const std::string& path) const;
    engine::Node* Place(const std::shared_ptr<engine::ObjectTemplate>& t, engine::Node* root) const;
    void Mount(engine::Node* piece, const std::string& mountName);
    void DestroyHeld();
    engine::Routine MaterialSetup();
    void ApplyHouseTexture();
    void ApplyWaterMaterials();

    std::shared_ptr<ModelCreateControl::Loaded> m_load;
    std::string m_loadPath;
    engine::Ref<engine::Node> m_dish_ref;
    engine::RoutineHandle m_setup;
    std::string m_water_tmpl_name;
};

// The food shop's eating scene: a double of the hamster eats, drinks or takes the medicine in
// front of the event camera; the stage is given back as it was found.
#include "behaviour/AnimalEventControl.h"
#include "data/CageID.h"
#include "data/PItemUtil.h"
#include "data/SettingIni.h"
#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "services/AdBannerUtil.h"
#include "shop/UIFoodControl.h"
#include "stage/ABControl.h"
#include "stage/AttachObjCreateControl.h"
#include "stage/Cage3CreateControl.h"
#include "stage/ToiletControl.h"
#include "util/EnumUtil.h"
#include "util/HierarchyUtility.h"

namespace {

// Plays the eating scene as a chain of states, each handing over to the next, mostly one per
// frame. After a full fade-out the motion and play item are chosen, the regular hamsters and main
// camera are switched off, and an event hamster with its prop or dish is set up before the event
// camera. The motion then plays for a fixed time, and a second fade-out covers the undoing of
// those changes. The states share m_target, m_itemId, m_motion, m_pi and sa, so tab and item must
// be set before S_EAT_BEGIN and stay unchanged until the dish is done.
engine::Animation* FirstAnimation(engine::Ref<engine::Animation>& cache, const engine::Ref<engine::Node>& animal) {
    // Filled on demand: a lookup that finds nothing leaves the cache empty and is tried again at
    // the next call.
    if (!cache && animal) cache = engine::Ref<engine::Animation>(animal->GetComponentInChildren<engine::Animation>(true));
    return cache.get();
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that itself contains the
    // pattern, such as "_a_" for "_a_", does not loop forever. The pattern must not be empty,
    // since that matches everywhere.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return s;
}

void SetActive(const engine::Ref<engine::Node>& n, bool b) {
    if (engine::Node* node = n.get()) node->SetActive(b);
}

}  // namespace

engine::Animation* UIFoodControl::m_sa() { return FirstAnimation(__sa, G::event_animal); }
engine::Animation* UIFoodControl::m_sa_child() { return FirstAnimation(__sa_child, G::child_event_animal); }
engine::Animation* UIFoodControl::m_sa_baby() { return FirstAnimation(__sa_baby, G::baby_event_animal); }

void UIFoodControl::S_EAT_BEGIN(bool) { GoNextFrame(ST(S_FADEOUT1)); }

void UIFoodControl::S_FADEOUT1(bool bFirst) {
    if (bFirst) Fade::FadeOut();
    // The state runs again each frame until the cover is complete, so that none of the stage
    // changes that follow can be seen. FadeOut is started on the first pass only.
    if (Fade::Alpha() != 1.0f) return;  // nothing to do yet
    GoNextFrame(ST(S_ADBANNEROFF4));
}

void UIFoodControl::S_ADBANNEROFF4(bool) {
    AdBannerUtil::HideBanner();
    GoNextFrame(ST(S_MSG_OFF));
}

void UIFoodControl::S_MSG_OFF(bool) {
    G::set_msg_onoff(false);
    GoNextFrame(ST(S_INIT_CAM_POS));
}

// Fresh defaults for every scene. S_INIT_CAM_POS1 replaces them only when a play item is found, so
// without this reset a scene lacking one would inherit the previous pose and camera.
void UIFoodControl::S_INIT_CAM_POS(bool) {
    ANML_pos = ANML_pos1;
    ANML_rot = ANML_rot1;
    CAM_pos = CAM_pos1;
    CAM_rot = CAM_rot1;
    CAM_fov = CAM_fov1;
    adjust_posZ = 0.03f;
    GoNextFrame(ST(S_PLAYSWITCH1));
}

void UIFoodControl::S_PLAYSWITCH1(bool) {
    m_motion.clear();
    switch (m_target) {
        case FOODTAG::FOOD: GoNextFrame(ST(S_PLAY4)); break;
        case FOODTAG::OYATU: GoNextFrame(ST(S_PLAY5)); break;
        // Water and medicine share S_PLAY6, which tells them apart by m_target.
        default: GoNextFrame(ST(S_PLAY6)); break;
    }
}

// The three S_PLAY4 to S_PLAY6 states only choose growth, motion and animation component; the
// motion itself starts in S_PLAY, after the stage is set.
void UIFoodControl::S_PLAY4(bool) {
    m_growth = HamsterGrowth::parent;
    m_motion = "t_eat_03";
    sa = engine::Ref<engine::Animation>(m_sa());
    GoNextFrame(ST(S_READINI));
}

void UIFoodControl::S_PLAY5(bool) {
    m_growth = HamsterGrowth::parent;
    m_motion = "t_eat_02";
    sa = engine::Ref<engine::Animation>(m_sa());
    GoNextFrame(ST(S_READINI));
}

void UIFoodControl::S_PLAY6(bool) {
    // The growth and time-stop medicines are recognised by id and play on the baby or child
    // double. Water and the remaining medicines fall through to the grown-up's drinking motion.
    const std::string id = EnumUtil::ToString(m_itemId);
    if (m_target == FOODTAG::DRUG && id == "item_growth01a") {
        m_growth = HamsterGrowth::child;
        m_motion = "n_growth_01-b";
        sa = engine::Ref<engine::Animation>(m_sa_baby());
    } else if (m_target == FOODTAG::DRUG && id == "item_growth02a") {
        m_growth = HamsterGrowth::child;
        m_motion = "c_water_01-c";
        sa = engine::Ref<engine::Animation>(m_sa_child());
    } else if (m_target == FOODTAG::DRUG && id.rfind("item_timestop", 0) == 0) {
        m_growth = HamsterGrowth::child;
        m_motion = "c_growth_01-c";
        sa = engine::Ref<engine::Animation>(m_sa_child());
    } else {
        m_growth = HamsterGrowth::parent;
        m_motion = "t_water_02";
        sa = engine::Ref<engine::Animation>(m_sa());
    }
    GoNextFrame(ST(S_READINI));
}

void UIFoodControl::S_READINI(bool) {
    // Reads the list for m_growth, so it has to come after the state that chose the growth.
    m_pitems = PItemUtil::create_playinfo(m_growth, true);
    GoNextFrame(ST(S_FIND_PI));
}

void UIFoodControl::S_FIND_PI(bool) {
    m_pi = PItemUtil::FindWithNext(m_motion, m_pitems);
    if (!m_pi) {
        m_pi = PItemUtil::FindByName(m_motion, m_pitems);
        // Only the lookup by name swaps the motion for the item's first one. Later states,
        // S_CHECK_TARGET1 and S_PLAY included, see the name as it stands after this step.
        if (m_pi) m_motion = m_pi->firstmotion;
    }
    GoNextFrame(ST(S_INIT_CAM_POS1));
}

void UIFoodControl::S_INIT_CAM_POS1(bool) {
    // Without a play item the defaults from S_INIT_CAM_POS stay in force and the scene still runs.
    if (m_pi) {
        ANML_pos = m_pi->pos;
        ANML_rot = m_pi->rot;
        CAM_pos = m_pi->cpos;
        CAM_rot = m_pi->crot;
        CAM_fov = m_pi->cfov;
    }
    GoNextFrame(ST(S_MAIN_ANIMAL_RENDER_OFF1));
}

// Only the rendering of the regular hamsters stops, so that they don't appear beside their double.
// S_MAIN_ANIMAL_RENDER_ON1 turns it back on.
void UIFoodControl::S_MAIN_ANIMAL_RENDER_OFF1(bool) {
    G::set_main_animal_renders_onoff(false);
    G::set_child_animal_renders_onoff(false);
    G::set_baby_animal_renders_onoff(false);
    GoNextFrame(ST(S_CHECK_TARGET));
}

// Food and snacks need a prop in the hand before the double appears, medicine may need the child
// or baby double, and water goes straight to the grown-up.
void UIFoodControl::S_CHECK_TARGET(bool) {
    switch (m_target) {
        case FOODTAG::FOOD:
        case FOODTAG::OYATU: GoNextFrame(ST(S_ATTACHOBJ)); break;
        case FOODTAG::DRUG: GoNextFrame(ST(S_CHECK_TARGET1)); break;
        default: GoNextFrame(ST(S_SET_EVENTANIMAL)); break;
    }
}

void UIFoodControl::S_ATTACHOBJ(bool bFirst) {
    if (bFirst) {
        // Cleared before the request goes out, so that an answer arriving at once is not wiped and
        // waited for forever.
        m_get_foodobj_done = false;
        AttachObjCreateControl* props = AttachObjCreateControl::V;
        const auto model = SettingIni::foodobj_get_modelfbx(m_itemId);
        if (props && model) {
            props->m_req = AttachObjCreateControl::REQ::create;
            props->m_obj_name = *model;
            // The answer may come after this screen is gone, so the callback holds a Ref and does
            // nothing if that is empty.
            props->m_reqcb = [ref = engine::Ref<UIFoodControl>(this)] {
                if (UIFoodControl* self = ref.get()) self->m_get_foodobj_done = true;
            };
        } else {
            m_get_foodobj_done = true;  // nothing to ask for: reported as a missing object below
        }
    }
    if (!m_get_foodobj_done) return;  // nothing to do yet
    // Runs once, after the request is answered. If the prop or bone is missing it logs an error
    // and the scene goes on with empty hands.
    AttachFoodObj();
    GoNextFrame(ST(S_SET_EVENTANIMAL));
}

void UIFoodControl::AttachFoodObj() {
    engine::Node* obj = AttachObjCreateControl::V ? AttachObjCreateControl::V->m_attach_obj.get() : nullptr;
    if (!obj) {
        Debug::LogError(kNoFoodObj);
        return;
    }
    engine::Node* animal = G::event_animal.get();
    // Always the grown-up double, because only food and snacks come here and both play on it.
    engine::Node* bone = animal ? HierarchyUtility::FindGameObject(animal, "weapon_R") : nullptr;
    if (!bone) {
        Debug::LogError(kNoWeaponBone);
        return;
    }
    // The parent is set first because the offset, rotation and scale that follow are relative to
    // the bone. The prop ends up adjust_posZ, 0.03, along the bone's z axis.
    obj->SetParent(bone, false);
    obj->SetLocalPosition(engine::Vec3(0.0f, 0.0f, adjust_posZ));
    obj->SetLocalRotation(engine::IdentityQuat());
    obj->SetLocalScale(engine::Vec3(1.0f));
    obj->SetActive(true);
}

// Decides by motion name, not by item id: if "n_growth_01-b" is still in m_motion after S_FIND_PI,
// the baby double is placed.
void UIFoodControl::S_CHECK_TARGET1(bool) {
    if (m_motion == "c_growth_01-c" || m_motion == "f_water_01-c")
        GoNextFrame(ST(S_SET_EVENT_CHILD));
    else if (m_motion == "n_growth_01-b")
        GoNextFrame(ST(S_SET_EVENT_BABY));
    else
        GoNextFrame(ST(S_SET_EVENTANIMAL));
}

void UIFoodControl::PlaceEventAnimal(engine::Node* animal) {
    if (!animal) return;
    // The pose is set while the double is still off, so it never appears where the last scene left
    // it.
    animal->SetPosition(ANML_pos);
    animal->SetRotation(engine::EulerToQuat(ANML_rot));
    animal->SetActive(true);
}

void UIFoodControl::S_SET_EVENTANIMAL(bool) {
    PlaceEventAnimal(G::event_animal.get());
    GoNextFrame(ST(S_DISABLE_MAINCAMERA));
}

void UIFoodControl::S_SET_EVENT_CHILD(bool) {
    PlaceEventAnimal(G::child_event_animal.get());
    GoNextFrame(ST(S_ATTACHOBJ2));
}

void UIFoodControl::S_SET_EVENT_BABY(bool) {
    PlaceEventAnimal(G::baby_event_animal.get());
    GoNextFrame(ST(S_ATTACHOBJ2));
}

void UIFoodControl::S_ATTACHOBJ2(bool bFirst) {
    // Without a play item there are no props to hang; without the routine's host there is no one to hang them.
    if (!m_pi || !AnimalEventControl::V) {
        GoNextFrame(ST(S_DISABLE_MAINCAMERA));
        return;
    }
    // Asked for once, then polled below each frame; the scene does not move on before the props
    // are hung.
    if (bFirst) AnimalEventControl::V->attachobj_init(*m_pi);
    if (!AnimalEventControl::V->attachobj_done()) return;  // nothing to do yet
    GoNextFrame(ST(S_DISABLE_MAINCAMERA));
}

// The main view goes off before the event camera comes on, so the two are not active together.
// Touch control stays off for the whole scene; S_ENABLE_MAINCAMERA restores all three settings.
void UIFoodControl::S_DISABLE_MAINCAMERA(bool) {
    SetActive(G::main_cam_root, false);
    Fade3Db::RenderOnOff(false);
    G::touch_control_onoff = false;
    GoNextFrame(ST(S_ENABLE_EVENT_CAM));
}

void UIFoodControl::S_ENABLE_EVENT_CAM(bool) {
    if (engine::Camera* cam = G::event_cam.get()) cam->node()->SetActive(true);
    GoNextFrame(ST(S_SETUP_CAM));
}

void UIFoodControl::S_SETUP_CAM(bool) {
    if (engine::Camera* cam = G::event_cam.get()) {
        cam->node()->SetPosition(CAM_pos);
        cam->node()->SetRotation(engine::EulerToQuat(CAM_rot));
        cam->fieldOfView = CAM_fov;
    }
    // Comes after the direct camera settings, so whatever the play item sets here is applied on
    // top of them.
    if (m_pi) PItemUtil::SetParam(G::event_animal.get(), G::event_cam.get(), m_pi);
    GoNextFrame(ST(S_HIDE_PANEL));
}

void UIFoodControl::S_HIDE_PANEL(bool) {
    if (engine::Node* p = m_panel.get()) p->SetActive(false);
    GoNextFrame(ST(S_UI_SET));
}

void UIFoodControl::S_UI_SET(bool) {
    // Reversed by S_UI_SET1 once the main camera is back.
    UIUtil::HomeTopOnlyShow(true);
    GoNextFrame(ST(S_HIDE_TOILET));
}

void UIFoodControl::S_HIDE_TOILET(bool) {
    if (ToiletControl::V) ToiletControl::V->Show(false);
    GoNextFrame(ST(S_0001));
}

// Only the food tab shows a dish; the others skip straight to the fade-in.
void UIFoodControl::S_0001(bool) { GoNextFrame(m_target == FOODTAG::FOOD ? ST(S_ISPURCHASE1) : ST(S_FADEIN)); }

void UIFoodControl::S_ISPURCHASE1(bool) { GoNextFrame(ST(S_SHOWDISH)); }

void UIFoodControl::S_SHOWDISH(bool bFirst) {
    if (bFirst) {
        m_get_dish_tex_done = false;
        const auto dish = SettingIni::foodobj_get_dishtex(m_itemId);
        if (ABControl::V && dish) {
            const std::string cage = EnumUtil::ToString(G::cage_id());
            // The "_a_" in the configured name stands for the cage: "dish_a_01" with cage "b"
            // loads "ham_bg_texture/dish_b_01".
            ABControl::V->m_filepath = "ham_bg_texture/" + ReplaceAll(*dish, "_a_", "_" + cage + "_");
            ABControl::V->set_m_reqcb([ref = engine::Ref<UIFoodControl>(this)] {
                UIFoodControl* self = ref.get();
                if (!self) return;
                // The loader is tested again because this runs later, when it may no longer exist.
                // The flag is set even if the texture could not be applied, so a failed load can't
                // stall the scene.
                self->RetextureDish(ABControl::V ? ABControl::V->m_retobj : nullptr);
                self->m_get_dish_tex_done = true;
            });
        } else {
            // Called with nothing on purpose: it logs the missing texture and leaves the dish as
            // it is.
            RetextureDish(nullptr);
            m_get_dish_tex_done = true;
        }
    }
    if (!m_get_dish_tex_done) return;  // nothing to do yet
    // The dish appears only after its texture has been dealt with, so the food of an earlier meal
    // does not flash up first.
    if (Cage3CreateControl::V) Cage3CreateControl::V->show_dish(true);
    GoNextFrame(ST(S_FADEIN));
}

void UIFoodControl::RetextureDish(const std::shared_ptr<engine::Object>& loaded) {
    // The cast gives null both for a failed load and for an asset that is not a texture, so one
    // test covers both.
    auto tex = std::dynamic_pointer_cast<engine::Texture>(loaded);
    if (!tex) {
        Debug::LogError(kNoDishTexture);
        return;
    }
    engine::Node* dish = Cage3CreateControl::V ? Cage3CreateControl::V->m_dish().get() : nullptr;
    // The food part is named after the cage, for example "dish_b_food" for cage "b".
    engine::Node* food = dish ? HierarchyUtility::FindGameObject(dish, "dish_" + EnumUtil::ToString(G::cage_id()) + "_food") : nullptr;
    if (!food) {
        Debug::LogError(kNoDishNode);
        return;
    }
    auto* renderer = food->GetComponent<engine::Renderer>();
    const auto material = renderer ? renderer->material() : nullptr;
    if (!material) {
        Debug::LogError(kNoDishRenderer);
        return;
    }
    material->SetTexture(engine::Material::kMainTex, tex);
}

void UIFoodControl::S_FADEIN(bool) {
    // Nobody waits for this fade: S_PLAY starts the motion in the next frame, while the picture is
    // still brightening.
    Fade::FadeIn();
    GoNextFrame(ST(S_PLAY));
}

void UIFoodControl::S_PLAY(bool) {
    // With no animation component the motion is skipped, but the timed states after it still run,
    // so the scene ends normally.
    if (engine::Animation* a = sa.get()) a->CrossFade(m_motion, PLAY_CROSSFADE);
    GoNextFrame(ST(S_WAIT_AND_MSG_ON));
}

void UIFoodControl::S_WAIT_AND_MSG_ON(bool bFirst) {
    // m_limit is shared with S_WAIT_4_SEC, so each of the two starts it anew on its first pass.
    if (bFirst) m_limit = TimeUtil::WaitTime(MSG_ON_DELAY);
    if (!m_limit.IsDone()) return;  // nothing to do yet
    G::set_msg_onoff(true);
    GoNextFrame(ST(S_WAIT_4_SEC));
}

void UIFoodControl::S_WAIT_4_SEC(bool bFirst) {
    // The length comes from SCENE_HOLD, 5 seconds, not from the state's name. With the 1 second
    // before it, the scene holds for about 6 seconds after the motion starts.
    if (bFirst) m_limit = TimeUtil::WaitTime(SCENE_HOLD);
    if (!m_limit.IsDone()) return;  // nothing to do yet
    GoNextFrame(ST(S_SET_PARAMETER));
}

void UIFoodControl::S_SET_PARAMETER(bool) {
    // Done before the fade-out starts, while the scene is still in view.
    UIUtil::affect_param_im();
    GoNextFrame(ST(S_FADEOUT2));
}

void UIFoodControl::S_FADEOUT2(bool bFirst) {
    if (bFirst) Fade::FadeOut();
    // As at the start, the stage is taken apart only behind a complete cover.
    if (Fade::Alpha() != 1.0f) return;  // nothing to do yet
    GoNextFrame(ST(S_MSGOFF));
}

void UIFoodControl::S_MSGOFF(bool) {
    G::set_msg_onoff(false);
    G::msg_reset();
    GoNextFrame(ST(S_SHOW_TOILET));
}

void UIFoodControl::S_SHOW_TOILET(bool) {
    if (ToiletControl::V) ToiletControl::V->Show(true);
    GoNextFrame(ST(S_HIDEDISH1));
}

void UIFoodControl::S_HIDEDISH1(bool) {
    if (Cage3CreateControl::V) Cage3CreateControl::V->show_dish(false);
    GoNextFrame(ST(S_DISABLE_EVENT_ANIMAL));
}

// Asks for the prop back on every tab, including those that did not request one in S_ATTACHOBJ.
void UIFoodControl::S_DISABLE_EVENT_ANIMAL(bool bFirst) {
    if (bFirst) {
        m_return_foodobj_done = false;
        if (AttachObjCreateControl* props = AttachObjCreateControl::V) {
            props->m_req = AttachObjCreateControl::REQ::giveback;
            props->m_reqcb = [ref = engine::Ref<UIFoodControl>(this)] {
                if (UIFoodControl* self = ref.get()) self->m_return_foodobj_done = true;
            };
        } else {
            m_return_foodobj_done = true;
        }
    }
    // The prop hangs on a bone of the event hamster, so the doubles stay on until it has been
    // handed back.
    if (!m_return_foodobj_done) return;  // nothing to do yet
    // All three go off whichever one played, so this state needs no record of the choice.
    SetActive(G::event_animal, false);
    SetActive(G::child_event_animal, false);
    SetActive(G::baby_event_animal, false);
    GoNextFrame(ST(S_DISABLE_EVENT_CAM));
}

void UIFoodControl::S_DISABLE_EVENT_CAM(bool) {
    if (engine::Camera* cam = G::event_cam.get()) cam->node()->SetActive(false);
    GoNextFrame(ST(S_MAIN_ANIMAL_RENDER_ON1));
}

void UIFoodControl::S_MAIN_ANIMAL_RENDER_ON1(bool) {
    G::set_main_animal_renders_onoff(true);
    G::set_child_animal_renders_onoff(true);
    G::set_baby_animal_renders_onoff(true);
    GoNextFrame(ST(S_ENABLE_MAINCAMERA));
}

// Runs after S_DISABLE_EVENT_CAM, the reverse of the order used on the way in, so again only one
// camera is active.
void UIFoodControl::S_ENABLE_MAINCAMERA(bool) {
    G::touch_control_onoff = true;
    SetActive(G::main_cam_root, true);
    Fade3Db::RenderOnOff(true);
    GoNextFrame(ST(S_UI_SET1));
}

void UIFoodControl::S_UI_SET1(bool) {
    UIUtil::HomeTopOnlyShow(false);
    GoNextFrame(ST(S_FADEIN1));
}

void UIFoodControl::S_FADEIN1(bool) {
    Fade::FadeIn();
    // Moves on without waiting for the next frame or for the fade to finish, so S_BRANCH begins
    // while the screen is still covered.
    GoNow(ST(S_BRANCH));
}

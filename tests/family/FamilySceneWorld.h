#pragma once
// The whole program on the fake clock, taken into the home loop, for the family scenes: the cafe
// scene player, the baby's scene player and the birth screen on the real stage with the
// generated content. Tests play the cafe visit's side: they write the requests and wait for the
// callbacks. Error lines are read from the error dialog, where the player sees them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Renderer.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/PackageFolders.h"
#include "engine/ui/Text.h"
#include "family/AnimalCafeControl.h"
#include "family/AnimalGrowthControl.h"
#include "family/UIBirthControl.h"
#include "family/UICafeControl.h"
#include "framework/ErrorDlg.h"
#include "framework/Fade.h"
#include "model/G.h"
#include "session/UIHomeControl.h"
#include "stage/ToiletControl.h"
#include "tests/behaviour/TouchSceneWorld.h"
#include "util/HierarchyUtility.h"

class FamilySceneWorld : public TouchSceneWorld {
protected:
    void SetUp() override {
        TouchSceneWorld::SetUp();
        UICafeControl::m_born_ok = false;
    }
    void TearDown() override {
        UICafeControl::m_born_ok = false;
        AnimalGrowthControl::isEntry = false;
        UIBirthControl::m_child_tex = nullptr;
        TouchSceneWorld::TearDown();
    }

    static AnimalCafeControl* Cafe() { return AnimalCafeControl::V; }
    static AnimalGrowthControl* Growth() { return AnimalGrowthControl::V; }
    static UIBirthControl* Birth() {
        return dynamic_cast<UIBirthControl*>(MainEventMachine::GetStateManager("UIBirthControl"));
    }

    // A cafe request as the cafe visit writes it.
    void RequestCafe(AnimalCafeControl::MotionType t, std::shared_ptr<engine::Texture> coat = nullptr) {
        called = 0;
        Cafe()->mtype = t;
        if (t != AnimalCafeControl::MotionType::Fin) Cafe()->m_spouse_tex = std::move(coat);
        Cafe()->m_reqcb = [this] { ++called; };
    }
    void RequestGrowth(bool entry) {
        called = 0;
        AnimalGrowthControl::SetEntry(entry);
        Growth()->m_reqcb = [this] { ++called; };
    }
    bool RunToCallback(int maxFrames = 900) {
        return RunUntil([this] { return called > 0; }, maxFrames);
    }

    // A packaged coat texture ("ham_gold-b": the panda).
    std::shared_ptr<engine::Texture> Coat(const std::string& name) {
        const std::string path = "ham_gold_texture/" + name + ".png";
        const auto file = engine::PackageFolders::Default(engine().dataDir()).LocatePacked(path);
        const auto pkg = file ? engine::AssetPackage::OpenFile(*file, path) : nullptr;
        return pkg ? std::dynamic_pointer_cast<engine::Texture>(pkg->firstAsset()) : nullptr;
    }

    // What the cage view's pieces are doing, read in one go.
    struct Stage {
        bool mainRenders, childRenders, babyRenders, touch, rig, fade3db, toilets, uiCam, paused;
    };
    Stage Now() const {
        bool fade3db = false;
        if (engine::Node* n = Fade3Db::m_obj.get())
            HierarchyUtility::TraverseComponent<engine::Renderer>(
                n, [&](engine::Renderer* r) { fade3db = fade3db || r->enabled(); });
        const ToiletControl* t = ToiletControl::V;
        return {G::main_animal_renders_onoff(),
                G::child_animal_renders_onoff(),
                G::baby_animal_renders_onoff(),
                G::touch_control_onoff,
                G::main_cam_root && G::main_cam_root->activeSelf(),
                fade3db,
                t && t->m_root && t->m_root->activeSelf(),
                G::ui_cam() && G::ui_cam()->enabled(),
                Cafe() && Cafe()->m_bCmdpaused};
    }

    static bool HomeShown() {
        UIHomeControl* h = UIUtil::GetHomeControl();
        return h && h->m_panel && h->m_panel->activeSelf();
    }

    static bool Near(const engine::Vec3& a, const engine::Vec3& b, float tol = 0.01f) {
        return glm::length(a - b) < tol;
    }
    // Angles compared as directions, so that 180 and -180 agree.
    static bool SameAngles(const engine::Vec3& a, const engine::Vec3& b) {
        const engine::Quat qa = engine::EulerToQuat(a), qb = engine::EulerToQuat(b);
        return glm::length(qa * engine::Vec3(0, 0, 1) - qb * engine::Vec3(0, 0, 1)) < 0.01f &&
               glm::length(qa * engine::Vec3(0, 1, 0) - qb * engine::Vec3(0, 1, 0)) < 0.01f;
    }
    static engine::Node* Find(engine::Node* root, const char* name) {
        return root ? HierarchyUtility::FindGameObject(root, name) : nullptr;
    }

    // The texts of the error boxes on show, oldest first.
    static std::vector<std::string> ErrorBoxes() {
        std::vector<std::string> out;
        engine::Node* c = ErrorDlg::V ? ErrorDlg::V->m_canvas.get() : nullptr;
        for (int i = 0; c && i < c->childCount(); ++i)
            if (engine::Node* t = c->GetChild(i)->activeSelf() ? Find(c->GetChild(i), "Text") : nullptr)
                if (auto* text = t->GetComponent<engine::Text>()) out.push_back(text->text);
        return out;
    }
    // The error boxes that came after the first `before` ones.
    static std::vector<std::string> ErrorsSince(size_t before) {
        std::vector<std::string> all = ErrorBoxes();
        return before < all.size() ? std::vector<std::string>(all.begin() + static_cast<long>(before), all.end())
                                   : std::vector<std::string>{};
    }

    int called = 0;
};

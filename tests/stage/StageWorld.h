/*
 * Sets up and steps a small scene for the tests that derive from it. SetUp hooks the package
 * opener and the log before it creates the controllers, then fixes the player settings;
 * AddStageHost is a separate call for tests that need the lifecycle. Tests write a request on a
 * controller and wait for its callback with RunUntil or FramesUntil. The hook and the log
 * subscription point back at the fixture, so TearDown must remove both.
 */
#pragma once
// The stage's scene on the fake clock: the routine host, the stage root, the loader with the
// build's packages, the hamster model builder, the skin fetcher, the cage builder, the props and
// the lifecycle host with its main camera. Every package the loader opens is recorded in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AnimalType.h"
#include "data/CageID.h"
#include "data/HAMSTERTYPE.h"
#include "data/PlayMode.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/QualitySettings.h"
#include "engine/Shader.h"
#include "engine/assets/AssetPackage.h"
#include "model/G.h"
#include "model/GraphicQuality.h"
#include "model/KohamForm.h"
#include "model/PP.h"
#include "stage/ABControl.h"
#include "stage/AnimalManager.h"
#include "stage/AttachObjCreateControl.h"
#include "stage/Cage3CreateControl.h"
#include "stage/LateTextureControl.h"
#include "stage/ModelCreate.h"
#include "stage/RemoteSkinSaveControl.h"
#include "stage/Stage.h"
#include "stage/Stage2.h"
#include "stage/Stage2MainControl.h"
#include "tests/support/TestWorld.h"

class StageWorld : public TestWorld {
protected:
    // An empty component, there to give G::mono something to refer to.
    class Host : public engine::Component {};

    void SetUp() override {
        TestWorld::SetUp();
        engine::Material::ClearCache();
        engine::Shader::ClearCache();
        opened.clear();
        missing.clear();
        lines.clear();
        m_logSub = engine().log().Subscribe(
            [this](const std::string& m, const std::string&, engine::LogType) { lines.push_back(m); });
        // Set before the ABControl component exists, so its first opening is recorded too. The
        // name is noted before the check against missing, so a refused package also counts as
        // opened; the refusal is an empty pointer.
        ABControl::m_openPackage = [this](const std::string& file, const std::string& name) {
            opened.push_back(name);
            for (const auto& m : missing)
                if (m == name) return std::shared_ptr<engine::AssetPackage>();
            return engine::AssetPackage::OpenFile(file, name);
        };
        G::mono = engine::Ref<engine::Component>(engine::Node::Create("Static")->AddComponent<Host>());
        engine::Node* stage = engine::Node::Create("stage");
        root = engine::Node::Create("Stage", stage);
        stage->AddComponent<Stage>()->m_root = root;
        engine::Node* app = engine::Node::Create("app");
        ab = app->AddComponent<ABControl>();
        app->AddComponent<AnimalManager>();
        app->AddComponent<ModelCreate>();
        app->AddComponent<RemoteSkinSaveControl>();
        app->AddComponent<LateTextureControl>();
        cage = stage->AddComponent<Cage3CreateControl>();
        props = stage->AddComponent<AttachObjCreateControl>();
        ab->m_rqCaheLoadCb = [] {};
        // A fixed starting point; a test changes a value before it asks for a build, as the baby
        // test does with set_cur_koham_form.
        pp().set_animal_type(AnimalType::HAMSTER);
        pp().set_ham_type(HAMSTERTYPE::GOLDEN);
        pp().set_ham_skin("");
        pp().set_graphicquality(GraphicQuality::q3);
        pp().set_cur_koham_form(KohamForm::none);
        G::set_cage_id(CageID::a);
        G::cage_request_longfade = false;
    }
    void TearDown() override {
        // m_openPackage is static and would outlive the fixture whose pointer it holds; the log
        // subscription holds the same pointer.
        ABControl::m_openPackage = nullptr;
        engine().log().Unsubscribe(m_logSub);
        G::mono = {};
        engine::Input::Get().EndTouch(0);
        engine::QualitySettings::Get().SetQualityLevel("High");
        engine::Material::ClearCache();
        TestWorld::TearDown();
    }
    static PP& pp() { return *G::pp(); }

    // The lifecycle host with a main camera (inactive, as the scene makes it).
    void AddStageHost() {
        // The camera hangs below the node above root, and Stage2 sits on that same node, beside
        // the cage and prop controllers.
        engine::Node* camNode = engine::Node::Create("Main Camera", root->parent());
        camNode->SetActive(false);
        mainCam = camNode->AddComponent<engine::Camera>();
        host = root->parent()->AddComponent<Stage2>();
        host->m_cam = mainCam;
        host->m_mainCamRoot = root->parent();
    }
    // Steps until done is set; false after maxFrames.
    bool RunUntil(const bool& done, int maxFrames = 900) {
        // done is a reference so that a callback run inside Step can end the loop; if it is
        // already true, no frame is run.
        for (int i = 0; i < maxFrames && !done; ++i) Step();
        return done;
    }
    // Steps until done is set and gives the frames it took (-1 after maxFrames).
    int FramesUntil(const bool& done, int maxFrames = 900) {
        // Counting starts at 1, so an answer in the first step gives 1. Unlike RunUntil it steps
        // at least once, even if done was set before.
        for (int i = 1; i <= maxFrames; ++i) {
            Step();
            if (done) return i;
        }
        return -1;
    }
    // Matches any part of any line logged since SetUp; lines are not cleared in between.
    bool Logged(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // Plain pointers into the scene; host and mainCam stay null until AddStageHost.
    engine::Node* root = nullptr;
    ABControl* ab = nullptr;
    Cage3CreateControl* cage = nullptr;
    AttachObjCreateControl* props = nullptr;
    Stage2* host = nullptr;
    engine::Camera* mainCam = nullptr;
    std::vector<std::string> opened;
    std::vector<std::string> missing;
    std::vector<std::string> lines;

private:
    int m_logSub = 0;
};

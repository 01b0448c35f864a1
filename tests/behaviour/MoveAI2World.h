#pragma once
// A test world for the movement layer: a stand-in hamster whose animation component has every
// clip the layer plays, the layer's scene object under a test root, and a resources root of
// the test's own for map texts.
#include <filesystem>
#include <fstream>
#include <string>

#include "behaviour/MoveAI2_Control.h"
#include "engine/Animation.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "model/G.h"
#include "tests/support/TestWorld.h"

class MoveAI2World : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        m_root = engine::Node::Create("test_root");
        engine::Node* hamster = engine::Node::Create("hamster", m_root);
        engine::Node* body = engine::Node::Create("body", hamster);
        m_anim = body->AddComponent<engine::Animation>();
        for (const char* clip : {"n_idle_01", "n_idle_02", "n_walk_01", "n_turn_01", "n_turn_02", "e_back_01",
                                 "n_look_01", "n_look_02", "n_look_03", "n_cage_01a", "n_cage_01b", "n_dig_01",
                                 "n_sleep_01", "n_sleep_04", "n_yawn_01", "n_stretch_01", "n_run_01"})
            m_anim->AddClip(clip, 2.0, true);
        G::main_animal = hamster;
        m_hamster = hamster;
    }

    // The layer's scene object, as the stage makes it.
    engine::Node* BuildLayer() { return MoveAI2_Control::CreateSceneData(m_root); }

    // Switches to a resources root of the test's own that holds the map text.
    void OwnMap(const std::string& text) {
        const std::string root = TempDir("res");
        std::filesystem::create_directories(root + "/AI_Move");
        std::ofstream(root + "/" + MoveAI2_Control::MAP_PATH, std::ios::binary) << text;
        engine().resources().SetRoot(root);
    }

    // The clip fading in or playing at full weight.
    std::string Playing() const {
        const engine::AnimationState* s = m_anim->playing();
        return s ? s->name() : "";
    }

    engine::Node* m_root = nullptr;
    engine::Node* m_hamster = nullptr;
    engine::Animation* m_anim = nullptr;
};

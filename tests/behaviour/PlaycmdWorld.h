#pragma once
// A world for the motion-script tests: the app scene's runner and event player, the global
// routine host, a hamster node, and the engine's log lines as they are written.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "behaviour/MoveCmdEventControl.h"
#include "behaviour/Move_CMD.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "model/G.h"
#include "stage/AnimalUnit.h"
#include "tests/support/TestWorld.h"

class PlaycmdWorld : public TestWorld {
protected:
    // Hosts the routines of static helpers, as the persistent root's first component does.
    class RoutineHost : public engine::Component {};

    void SetUp() override {
        TestWorld::SetUp();
        m_logId = engine().log().Subscribe(
            [this](const std::string& m, const std::string&, engine::LogType) { m_lines.push_back(m); });
        engine::Node* statics = engine::Node::Create("Static");
        G::mono = engine::Ref<engine::Component>(statics->AddComponent<RoutineHost>());
        engine::Node* app = engine::Node::Create("app");
        app->AddComponent<Move_CMD>();
        app->AddComponent<MoveCmdEventControl>();
        Step();  // the components start
    }
    void TearDown() override {
        engine().log().Unsubscribe(m_logId);
        TestWorld::TearDown();
    }

    Move_CMD& cmd() { return *Move_CMD::V; }

    // A hamster with a unit, an animation player holding the clips (name, seconds; looping when
    // the length is negative) and an "All_Ctrl" node, published as the main hamster or the child.
    engine::Node* MakeHamster(const std::string& name = "ham", bool child = false,
                              const std::vector<std::pair<std::string, double>>& clips = DefaultClips()) {
        engine::Node* unit = engine::Node::Create(name);
        unit->AddComponent<AnimalUnit>();
        engine::Node* model = engine::Node::Create("model", unit);
        auto* anim = model->AddComponent<engine::Animation>();
        for (const auto& [clip, seconds] : clips) anim->AddClip(clip, seconds < 0 ? -seconds : seconds, seconds < 0);
        engine::Node::Create("All_Ctrl", model);
        (child ? G::child_animal : G::main_animal) = engine::Ref<engine::Node>(unit);
        return unit;
    }
    static std::vector<std::pair<std::string, double>> DefaultClips() {
        return {{"n_idle_01", -2.0}, {"n_walk_01", -1.0}, {"n_look_01", 3.0}, {"o_house_02", -4.0}};
    }

    // Runs a script text on the runner (argument 0 seeds the predefined variables).
    void RunText(const std::string& text, std::optional<std::int32_t> arg = 0) { cmd().Run(text, arg); }

    std::optional<std::int32_t> Var(const std::string& name) {
        const auto& values = cmd().m_ws->value_list;
        auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional<std::int32_t>(it->second);
    }
    std::optional<playcmd::VEC> Vec(const std::string& name) {
        const auto& vecs = cmd().m_ws->vec_list;
        auto it = vecs.find(name);
        return it == vecs.end() ? std::nullopt : std::optional<playcmd::VEC>(it->second);
    }

    // Log lines that contain the text.
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& l : m_lines) n += l.find(text) != std::string::npos;
        return n;
    }
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> out;
        for (const auto& l : m_lines)
            if (l.rfind("ERROR AT ", 0) == 0) out.push_back(l);
        return out;
    }

    std::vector<std::string> m_lines;
    int m_logId = 0;
};

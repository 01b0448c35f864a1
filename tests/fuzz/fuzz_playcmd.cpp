// The motion-script reader and interpreter: any text reads as one command per line, never
// fails, and runs for a few frames on a hamster without a crash or a hang.
#include <string>

#include "behaviour/MoveCmdEventControl.h"
#include "behaviour/Move_CMD.h"
#include "behaviour/playcmd/pc_analize_sentence.h"
#include "behaviour/playcmd/pc_analize_word.h"
#include "behaviour/playcmd/pc_prepare_run.h"
#include "engine/Animation.h"
#include "engine/Node.h"
#include "model/G.h"
#include "stage/AnimalUnit.h"
#include "tests/fuzz/FuzzWorld.h"

namespace {

// The runner, the event player and a hamster, made once for the run.
void Stage() {
    static bool made = false;
    if (made) return;
    made = true;
    engine::Node* app = engine::Node::Create("app");
    app->AddComponent<Move_CMD>();
    app->AddComponent<MoveCmdEventControl>();
    engine::Node* ham = engine::Node::Create("ham");
    ham->AddComponent<AnimalUnit>();
    engine::Node* model = engine::Node::Create("model", ham);
    auto* anim = model->AddComponent<engine::Animation>();
    for (const char* clip : {"n_idle_01", "n_walk_01", "o_house_02"}) anim->AddClip(clip, 1.0, true);
    anim->AddClip("n_look_01", 0.5, false);
    engine::Node::Create("All_Ctrl", model);
    G::main_animal = engine::Ref<engine::Node>(ham);
    G::child_animal = engine::Ref<engine::Node>(engine::Node::Instantiate(ham));
    fuzz::World().Step();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& world = fuzz::World();
    Stage();
    const std::string text = fuzz::Text(data, size);
    const auto cmds = playcmd::pc_analize_sentence::Analyze(playcmd::pc_analize_word::Analyze(text));
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    if (!text.empty() && text.back() != '\n') ++lines;
    if (cmds.size() != lines) fuzz::Finding("not one command per line");
    for (size_t i = 0; i < cmds.size(); ++i)
        if (cmds[i].linenum != static_cast<int>(i + 1)) fuzz::Finding("a line number out of order");
    const auto ws = playcmd::pc_prepare_run::prepare(cmds);
    for (const auto& [label, index] : ws->label_list)
        if (index < 0 || static_cast<size_t>(index) >= ws->cmds.size()) fuzz::Finding("a label outside the script");

    Move_CMD* cmd = Move_CMD::V;
    if (!cmd) fuzz::Finding("no runner");
    cmd->Run(text, 0);
    world.StepFrames(6);
    cmd->StopWoPlayIdle();
    cmd->ClearRunExec();
    // Background moves outlive their script; none may pile up over the run.
    if (AnimalUnit* unit = G::main_animal_unit()) unit->StopAllRoutines();
    G::bMoveCmdTargetChild = false;
    world.Step();
    return 0;
}

// The effect bone table from outside: any text is a table or no table. Every emotion is then
// asked for once; each request must be answered, and each emotion with a template (four of them)
// must leave its effect under "Effect Root". A request of no emotion is left out: it takes the
// first template that names no emotion, which the table does not decide.
#include <memory>
#include <string>

#include "behaviour/EffectStageControl.h"
#include "engine/Node.h"
#include "engine/assets/ObjectTemplate.h"
#include "model/G.h"
#include "tests/fuzz/FuzzWorld.h"
#include "util/EnumUtil.h"

namespace {

std::shared_ptr<engine::ObjectTemplate> Template(const std::string& name) {
    engine::ModelData d;
    engine::ModelNodeData root;
    root.name = name;
    d.nodes = {root};
    return std::make_shared<engine::ObjectTemplate>(name, d);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& world = fuzz::World();
    engine::Node* host = engine::Node::Create("EffectStage");
    auto* fx = host->AddComponent<EffectStageControl>();
    for (const char* n : {"fx_01", "fx_02", "fx_05", "fx_09", "fx_eat"}) fx->m_templates.push_back(Template(n));
    fx->m_ini = fuzz::Text(data, size);
    engine::Node* ham = engine::Node::Create("ham");
    engine::Node::Create("joint_Head", engine::Node::Create("joint_Body", ham));
    G::main_animal = ham;
    world.StepFrames(3);
    int placed = 0;
    for (EmotionID e : EnumUtil::GetValues<EmotionID>()) {
        if (e == EmotionID::unknown) continue;
        bool answered = false;
        fx->m_req = e;
        fx->m_reqcb = [&answered] { answered = true; };
        world.StepFrames(1);
        if (!answered) fuzz::Finding("a request left unanswered");
        placed = fx->m_root ? fx->m_root->childCount() : 0;
    }
    if (placed != 4) fuzz::Finding("an emotion with a template placed no effect");
    engine::Node::DestroyImmediate(host);
    engine::Node::DestroyImmediate(ham);
    G::main_animal = nullptr;
    return 0;
}

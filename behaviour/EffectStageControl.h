#pragma once
// Emotion effects of the touch scene: on request, an object made from the emotion's effect
// template is placed once at the world position of a named bone of the hamster, under
// "Effect Root" on the layer "Effect"; Stop() removes every live effect at once. The machine is
// stepped in the late update, so a request written during a frame's updates is served at the
// end of that frame.
//
//   EffectStageControl::V->m_eventOrMain = true;            // bone of G::event_animal
//   EffectStageControl::V->m_req = EmotionID::love;
//   EffectStageControl::V->m_reqcb = [this] { m_bEffectDone = true; };
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/EmotionID.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "framework/StateStepper.h"
#include "util/IniUtil.h"

namespace engine {
class ObjectTemplate;
}

class EffectStageControl : public engine::Component, public StateStepper<EffectStageControl> {
public:
    using StateOwner = EffectStageControl;
    using State = StateStepper<EffectStageControl>::State;

    static constexpr const char* ROOT_NAME = "Effect Root";
    static constexpr const char* LAYER_NAME = "Effect";
    // The self-destroying effects go after this many seconds.
    static constexpr double SHORT_EFFECT_SECONDS = 10.0;

    // One effect template with the emotion its name gives.
    struct Item {
        std::shared_ptr<engine::ObjectTemplate> obj;
        EmotionID emoID = EmotionID::unknown;
        std::string name;  // the emotion's name; the template's name for no emotion
        bool bEmotion() const { return emoID != EmotionID::unknown; }
    };

    // The live instance, set when the machine starts and cleared when it is destroyed.
    static inline EffectStageControl* V = nullptr;

    ~EffectStageControl() override;
    void Start() override;
    void LateUpdate() override;

    // The emotion of a template name: the first of "_01" .. "_09" it contains, else unknown.
    static EmotionID EmotionOfName(const std::string& templateName);

    // Destroys "Effect Root" with every live effect; the next effect makes a new root.
    void Stop();
    // The sand smoke, odour and eating effects, placed as an effect of the emotion last asked
    // for; the smoke and the eating effect go after 10 seconds, the odour stays until Stop().
    void do_sandsmoke();
    void do_odor();
    void do_eat();

    // Scene set-up: the effect templates and the bone table (one section per emotion name, key
    // "bone": a part of the name of the hamster node the effect is put at).
    std::vector<std::shared_ptr<engine::ObjectTemplate>> m_templates;
    std::string m_ini;

    std::vector<Item> m_items;
    std::optional<IniTable> m_bones;
    engine::Ref<engine::Node> m_root;

    // The request: written before m_reqcb, which makes it pending.
    EmotionID m_req = EmotionID::unknown;
    bool m_eventOrMain = false;  // true: the bone is looked up on G::event_animal, else G::main_animal
    // Another hamster to take the bone from, for this request only (a child's scene).
    engine::Ref<engine::Node> m_target;
    std::function<void()> m_reqcb;

    void S_START(bool bFirst);
    void S_SETINSTANCE(bool bFirst);
    void S_SETUP(bool bFirst);
    void S_WAITREQ(bool bFirst);
    void S_SHOWEFFECT(bool bFirst);
    void S_REQDONE(bool bFirst);
    void S_END(bool bFirst);

private:
    // Makes the item's object under the root and puts it at the bone of emotion e; null for none.
    engine::Node* Place(const Item* item, EmotionID e);
    const Item* FindEmotion(EmotionID e) const;
    const Item* FindNamed(const std::string& part) const;
    engine::Node* TargetAnimal() const;
    engine::Routine DestroyLater(engine::Ref<engine::Node> n);
};

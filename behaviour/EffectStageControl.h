#pragma once
// Emotion effects at a bone of the hamster, on request; Stop removes them all. Least form of the
// in-game effects: the templates come from the scene set-up (none, until the effect art exists),
// the bone table from m_ini, and a request is carried out in the late update of the frame that
// sees it.
//
//   EffectStageControl::V->m_eventOrMain = true;
//   EffectStageControl::V->m_req = EmotionID::happy;
//   EffectStageControl::V->m_reqcb = [this] { m_bShown = true; };
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/EmotionID.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "util/IniUtil.h"

class EffectStageControl : public engine::Component {
public:
    static constexpr const char* ROOT_NAME = "Effect Root";

    // One effect template and the emotion its name gives.
    struct Item {
        engine::Ref<engine::Node> prefab;
        EmotionID emoID = EmotionID::unknown;
        std::string name;
        bool bEmotion() const { return emoID != EmotionID::unknown; }
    };

    static inline EffectStageControl* V = nullptr;

    // Scene set-up: the effect templates and the bone table (a section per emotion, key "bone").
    std::vector<engine::Ref<engine::Node>> m_prefabs;
    std::string m_ini;

    std::vector<Item> m_items;
    engine::Ref<engine::Node> m_root;

    // The request: the emotion, on the event copy (true) or the cage's hamster (false), or on
    // m_target when one is given; pending while m_reqcb is set.
    EmotionID m_req = EmotionID::unknown;
    bool m_eventOrMain = true;
    engine::Ref<engine::Node> m_target;
    std::function<void()> m_reqcb;

    void Awake() override { V = this; }
    void Start() override;
    void LateUpdate() override;
    ~EffectStageControl() override;

    // Removes every live effect with their root.
    void Stop();
    // The emotion a template's name gives.
    static EmotionID EmotionOfName(const std::string& name);

private:
    void Place(const Item& item);

    std::optional<IniTable> m_bones;
};

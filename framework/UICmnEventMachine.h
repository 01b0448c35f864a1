#pragma once
// The host of one screen: a component on the UI manager's node that owns the screen's machine
// (made from its class name by Kick), steps it once per frame, keeps its template canvas and
// its creation callback, and is found by the screen's name (its class name).
//
//   UICmnEventMachine* host = UIUtil::Create("UIMsgwinControl", [this] { m_created = true; });
//   host->Kick();   // the screen enters S_START at the host's next step
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "framework/EventMachine.h"

namespace engine {
class Camera;
class Canvas;
}

class UICmnEventMachine : public engine::Component {
public:
    std::string m_statemachine_name;
    std::unique_ptr<EventMachine> m_eventmachine;  // absent until Kick
    StateManager* m_statemachine = nullptr;
    engine::Ref<engine::Canvas> m_template;       // written by the screen when it loads its template
    std::function<void()> m_create_done_cb;        // called by the screen once its panel is built

    // Every live host by screen name.
    static std::map<std::string, engine::Ref<UICmnEventMachine>>& m_ui_dic();
    static void ResetStatics() { m_ui_dic().clear(); }

    // The screen's class name when a machine class of that name exists.
    std::optional<std::string> m_statemachine_type() const;
    // The shared UI canvas and camera (of UISpace::V), or null.
    engine::Canvas* m_canvas() const;
    engine::Camera* m_camera() const;

    // Adds a host for the name to the node and lists it. A name whose host still lives is
    // refused with std::invalid_argument (destroy the screen before creating it again).
    static UICmnEventMachine* Create(engine::Node* node, const std::string& name, std::function<void()> cb);
    // Makes the screen's machine and queue, points the machine at this host, starts the pair and
    // registers the machine under the name.
    void Kick();
    // Whether the screen's machine is in S_END; false before Kick.
    bool IsEnd() const;

    // The host of the name; none, with an error line in the error dialog, when absent.
    static UICmnEventMachine* Get(const std::string& name);
    // Whether the named screen ended; false (with a second error line) for an absent name, and
    // false without an error before the screen was kicked.
    static bool IsDone(const std::string& name);
    // Destroys the host (its machine is no longer stepped), unlists it and revokes its name
    // from the registry; the screen's panel stays. An absent name gives Get's error line.
    static void Destroy(const std::string& name);

    void Update() override;
};

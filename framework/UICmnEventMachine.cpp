/*
 * Keeps a table from screen name to host and drives each host's machine. Create lists the host,
 * Kick builds its machine from the name, and Update steps that machine from then on. IsDone and
 * Destroy look the name up through Get, so an absent name is reported there first.
 */
#include "framework/UICmnEventMachine.h"

#include <stdexcept>

#include "framework/Debug.h"
#include "framework/MainEventMachine.h"
#include "framework/UISpace.h"

namespace {
constexpr const char* kGetError = "Unexpected! {E1C39FEF-1036-4B96-A84D-480F4719A873}";
constexpr const char* kIsDoneError = "Unexpected! {450C3B41-794D-421D-9B53-6B3B651112A7}";
}

std::map<std::string, engine::Ref<UICmnEventMachine>>& UICmnEventMachine::m_ui_dic() {
    static std::map<std::string, engine::Ref<UICmnEventMachine>> dic;
    return dic;
}

std::optional<std::string> UICmnEventMachine::m_statemachine_type() const {
    if (!MachineFactory::Has(m_statemachine_name)) return std::nullopt;
    return m_statemachine_name;
}

engine::Canvas* UICmnEventMachine::m_canvas() const { return UISpace::V ? UISpace::V->m_canvas.get() : nullptr; }
engine::Camera* UICmnEventMachine::m_camera() const { return UISpace::V ? UISpace::V->m_camera.get() : nullptr; }

UICmnEventMachine* UICmnEventMachine::Create(engine::Node* node, const std::string& name, std::function<void()> cb) {
    if (!node) throw std::invalid_argument("UICmnEventMachine.Create needs a node");
    auto& dic = m_ui_dic();
    auto it = dic.find(name);
    // A listed host that still lives keeps its name; a dead one's entry is stale.
    if (it != dic.end() && it->second) throw std::invalid_argument("A screen named " + name + " exists already");
    auto* host = node->AddComponent<UICmnEventMachine>();
    host->m_statemachine_name = name;
    host->m_create_done_cb = std::move(cb);
    dic[name] = engine::Ref<UICmnEventMachine>(host);
    return host;
}

void UICmnEventMachine::Kick() {
    // An unknown class name shows up only here: the host stays listed without a machine, Update
    // does nothing and IsEnd stays false.
    auto machine = MachineFactory::Create(m_statemachine_name);
    if (!machine) {
        Debug::LogError("UICmnEventMachine.Kick: no screen class named " + m_statemachine_name);
        return;
    }
    // The raw pointer is taken before the move below gives the machine to m_eventmachine, which
    // owns it from then on. The parent is set before Start, so the machine knows its host when it
    // begins.
    m_statemachine = machine.get();
    m_statemachine->m_parent = this;
    m_eventmachine = std::make_unique<EventMachine>(std::move(machine));
    m_eventmachine->Start();
    MainEventMachine::Register(m_statemachine_name, m_statemachine);
}

bool UICmnEventMachine::IsEnd() const { return m_eventmachine && m_eventmachine->IsEnd(); }

void UICmnEventMachine::Update() {
    if (m_eventmachine) m_eventmachine->Update();
}

UICmnEventMachine* UICmnEventMachine::Get(const std::string& name) {
    auto& dic = m_ui_dic();
    auto it = dic.find(name);
    // An entry whose host has died yields null here and counts as absent, just as Create treats it
    // as stale.
    UICmnEventMachine* host = it == dic.end() ? nullptr : it->second.get();
    if (!host) Debug::LogError(kGetError);
    return host;
}

bool UICmnEventMachine::IsDone(const std::string& name) {
    UICmnEventMachine* host = Get(name);
    if (!host) {
        Debug::LogError(kIsDoneError);
        return false;
    }
    return host->IsEnd();
}

void UICmnEventMachine::Destroy(const std::string& name) {
    UICmnEventMachine* host = Get(name);
    if (!host) return;
    engine::Component::Destroy(host);
    // Erasing the entry frees the name for a new Create.
    m_ui_dic().erase(name);
    MainEventMachine::Revoke(name);
}

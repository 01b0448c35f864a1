#pragma once
// The title screen: built once and hidden; each time the main flow sets m_kickcb it shows the
// title logo of the player's language, uncovers the screen, plays the main music and waits for a
// press, pressing its own start button once G::skip_title_time has passed. The pressed name goes
// to G::title_result; then it covers the screen, hides and calls m_kickcb once.
#include <any>
#include <functional>
#include <string>

#include "engine/Node.h"
#include "framework/StateManager.h"
#include "framework/StateManagerFieldInterface.h"

class UICmnEventMachine;
enum class Lang : int;

class UITitle2Control : public StateManager, public StateManagerFieldInterface {
    HAM_MACHINE(UITitle2Control)
public:
    static constexpr const char* TEMPLATE_NAME = "title";
    static constexpr const char* SET_TITLE_ERROR = "{1352EF9E-968B-4AB7-B930-6606A35B7C7C}";
    static constexpr const char* SHOW_BTN_ERROR = "{8D7410CA-33F7-431B-AAA6-916F25229B31}";

    engine::Ref<engine::Node> m_panel;
    float m_timelimit = 0.0f;
    std::function<void()> m_kickcb;

    // The title logo sprite of a language; the first language's for NONE.
    static std::string TitleSprite(Lang l);

    // "m_kickcb" takes a std::function<void()>.
    bool SetField(const std::string& field_name, const std::any& val) override;

    // The panel on or off; the option and backup buttons always hidden; the start button shown
    // only once an ending was reached.
    void show(bool b);
    // The start and option buttons on or off; a missing one throws std::runtime_error.
    void show_btn(bool b);
    // The title logo of G::language(), reporting a missing node or sprite on the error log.
    void set_title();
    // The same from the sprite manager, silently.
    void change_title();

    void S_START(bool bFirst);
    void S_0008(bool bFirst);
    void S_CHECK_EXIST(bool bFirst);
    void S_0002(bool bFirst);
    void S_0003(bool bFirst);
    void S_0005(bool bFirst);
    void S_SET_TITLE(bool bFirst);
    void S_CREATE_DONE(bool bFirst);
    void S_HIDE1(bool bFirst);
    void S_0007(bool bFirst);
    void S_SHOW(bool bFirst);
    void S_SET_TIMELIMIT(bool bFirst);
    void S_0004(bool bFirst);
    void S_0006(bool bFirst);
    void S_0009(bool bFirst);
    void S_HIDE2(bool bFirst);
    void S_0010(bool bFirst);
    void S_END(bool bFirst);

private:
    UICmnEventMachine* m_uiCEM() const;
    void SetActive(const char* name, bool on, bool required);
};

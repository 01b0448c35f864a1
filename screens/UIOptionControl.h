#pragma once
// The options screen: one scrolling list of rows on one panel (volume, quality, language, rename,
// life record, notices, tips, how to play, cache, staff roll, documents, contact, backup,
// restore). Opened by the main flow from home or from the title (then the five home-only areas
// are hidden); it calls back once when the player closes it, and leaves what the visit changed
// in the settings and in G::sig_destroy. Built with the window chain from "optionUI_CloudSave".
//
// Its dialogs (document viewer, staff roll, life record, language, rename) run as routines on
// the global routine host, read this machine's own event of the frame, and end by setting a
// completion flag that the waiting state polls. Other screens borrow the viewer while the screen
// waits for its kick:
//
//   opt->show(true); opt->isTuto = true; opt->textbox_start("TermsOfService");
//   ... once opt->m_txtbox_done: opt->showTextBox(false); opt->show(false);
#include <functional>
#include <string>
#include <vector>

#include "data/FontType.h"
#include "data/Lang.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"
#include "framework/EventManager.h"
#include "framework/UIWindowMachine.h"
#include "model/GraphicQuality.h"
#include "model/Volume.h"

class UIOptionControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UIOptionControl)
    using Base = UIWindowMachine<UIKickInterface>;

public:
    static constexpr const char* TEMPLATE_NAME = "optionUI_CloudSave";
    static constexpr const char* VIEWER = "Image_HTMLViewBG";
    static constexpr const char* VIEWER_CONTENTS = "Text_HTMLContents";
    static constexpr const char* VIEWER_TITLE = "Text_HTMLViewTitle";
    static constexpr const char* OPTION_LIST = "ScrollView_Option";
    // Logged when a dialog runs on a screen that has no event queue.
    static constexpr const char* ERR_NO_QUEUE = "{F9C9C808-AD1B-44F2-9CC5-D5754229F722}";
    static constexpr const char* ERR_UNKNOWN_SELECT = "{C8C7F9FD-959A-48F3-AA6D-A483489F9812}";
    static constexpr const char* ERR_RENAME_NO_QUEUE = "{77D7C458-126A-4AFF-B68C-B701CAC886B9}";
    static constexpr const char* ERR_CHECK_NO_QUEUE = "{1B73A0B0-29FD-4B6D-969A-36FA3BF10EA4}";
    static constexpr const char* MAIL_SUBJECT = "KIVORAL SUPPORT (きぼらるサポート)";

    // The areas only a visit from home shows.
    static const std::vector<std::string>& HomeOnlyAreas();
    // The label table written at every opening: node name and text identifier name.
    static const std::vector<std::pair<std::string, std::string>>& Labels();

    // One language button of the language dialog and the choice it makes.
    struct LangButton {
        const char* button;
        const char* part;
        Lang lang;
        FontType font;
    };
    static const std::vector<LangButton>& LangButtons();
    static inline const engine::Vec4 FOCUS_ON{0.50980395f, 0.6666667f, 0.5882353f, 1.0f};
    static inline const engine::Vec4 FOCUS_OFF{0.3137255f, 0.27450982f, 0.23529412f, 1.0f};

    // Written by the caller before the kick: true when opened from the title.
    bool m_fromTitleOrHome = false;
    // The quality read when the screen opened.
    GraphicQuality m_save_gq = GraphicQuality::q3;
    bool m_bGoHowToPlay = false;
    // Completion flags of the tip request, the how-to-play menu and the cloud requests.
    bool m_S_TIPS = false, m_bPlayDone = false, m_backup_done = false, m_restore_done = false;
    // Language and rename dialogs.
    bool m_langdone = false, m_namedone = false, changeend = false;
    std::string name;
    // Staff roll, viewer and life record.
    bool m_staffdone = false;
    float sr_fadetime = 1.0f;
    bool m_txtbox_done = false;
    // When set, the viewer stays on screen after its exit button: the caller hides it.
    bool isTuto = false;
    std::vector<std::string> textlist;
    std::vector<engine::Ref<engine::Node>> tblist;
    engine::Ref<engine::Node> m_lifebg;
    bool m_S_HAMSTER_LIFE = false;

    // Activates or deactivates the viewer.
    void showTextBox(bool b) { UIWindowParts::ShowNode(m_panel.get(), VIEWER, b); }
    void textbox_start(const std::string& title);
    bool textbox_done() const { return m_txtbox_done; }
    void staffroll_start();
    bool staffroll_done() const { return m_staffdone; }
    void hamsterlife_start(std::function<void()> cb);
    void setLifeText(const std::string& node, const std::string& text);
    void lang_change_start();
    bool lang_change_done() const { return m_langdone; }
    void name_change_start();
    bool name_change_done() const { return m_namedone; }

    // The packaged paths of a document in the current language, in display order.
    static std::vector<std::string> DocumentPaths(const std::string& title);
    // The text identifier of a document's caption: "st_<title, lower case>".
    static std::string CaptionKey(const std::string& title);
    // The contact mail's body, with the device's model and system.
    static std::string ContactBody(const std::string& model, const std::string& os);
    // The time since start, in seconds; the engine's real time unless set.
    static inline std::function<double()> SecondsSinceStart;
    // The support address of the packaged settings.
    static std::string SupportAddress();

    // The chain (the window base's states where they are the same).
    void S_SETEVENT(bool bFirst) override;
    void S_0016(bool bFirst);
    void S_INTI_SOME(bool bFirst);
    void S_SETTEXT(bool bFirst);
    void S_SETBG(bool bFirst);
    void S_WAIT_KICK2(bool bFirst);
    void S_SHOW(bool bFirst) override;
    void S_0004(bool bFirst);
    void S_TIPS(bool bFirst);
    void S_WAIT_EVENT(bool bFirst) override;
    void S_BACKTO_WAIT_EVENT(bool bFirst);
    void S_WAIT(bool bFirst);
    void S_VOLUME(bool bFirst);
    void S_GRAPHICQUALITY(bool bFirst);
    void S_GRAPHICQUALITY2(bool bFirst);
    void S_GRAPHICQUALITY3(bool bFirst);
    void S_GRAPHICQUALITY1(bool bFirst);
    void S_LANGUAGE(bool bFirst);
    void S_NAMING(bool bFirst);
    void S_HAMSTER_LIFE(bool bFirst);
    void S_LOCALPUSH(bool bFirst);
    void S_TIPS_ONOFF(bool bFirst);
    void S_HOWTOPLAY(bool bFirst);
    void S_CLEAR_CACHE(bool bFirst);
    void S_CHEAT_FOR_V501(bool bFirst);
    void S_CLEAR_CACHE1(bool bFirst);
    void S_0011(bool bFirst);
    void S_STAFFROLL(bool bFirst);
    void S_0012(bool bFirst);
    void S_SHOWTXT(bool bFirst);
    void S_BROWSE_PRIVERCY(bool bFirst);
    void S_BROWSE_NOTICE(bool bFirst);
    void S_OPEN_CONTACT(bool bFirst);
    void S_BACKUP(bool bFirst);
    void S_RESTORE(bool bFirst);
    void S_GO_TITLE(bool bFirst);
    void S_0007(bool bFirst);
    void S_0008(bool bFirst);
    void S_BRANCH_IF_HOWTO(bool bFirst);
    void S_IF_CHANGE_GQ(bool bFirst);
    void S_0009(bool bFirst);
    void S_0006(bool bFirst);
    void S_0005(bool bFirst);
    void S_SAVE(bool bFirst);
    void S_START_TUTO_BGM(bool bFirst);
    void S_HOWTOPLAY_START(bool bFirst);
    void S_HOWTOPLAY1(bool bFirst);
    void S_HOWTOPLAY_END(bool bFirst);
    void S_BACK_MAIN_BGM(bool bFirst);

protected:
    const char* TemplateName() const override { return TEMPLATE_NAME; }
    State AfterKick() override { return ST(S_INTI_SOME); }

private:
    // The host the dialogs run on: the global one, or the screen's own without it.
    engine::Component* RoutineHost();
    // The name of this machine's event of the frame ("" without one); nullopt without a queue.
    std::optional<std::string> CurrentName();
    engine::Node* Find(const std::string& node);
    void SetLabels();
    void RefreshVolume();
    void RefreshQuality();
    void RefreshLocalPush();
    void RefreshTips();
    void ShowSwitch(const char* text, const char* button, bool on);
    void FillTextBox(const std::string& title);
    void Highlight(Lang lang);
    // A cloud row: the request, then onDone after a completed job, else back to waiting.
    void CloudRow(bool bFirst, int mode, bool& done, const State& onDone);
    // A row state that waits for a flag, then goes back to waiting for a row.
    void WaitFlag(bool flag);

    engine::Routine TextBoxRoutine();
    engine::Routine StaffRollRoutine();
    engine::Routine LifeRoutine(std::function<void()> cb);
    engine::Routine LangRoutine();
    engine::Routine NameRoutine();
    engine::Routine CheckRoutine();
    engine::Routine CloudRoutine(int mode, bool* done);

    engine::RoutineHandle m_txtbox_routine;
    // The event a row state was chosen by; the waiting state does not take it twice.
    EventRef m_handled;
};

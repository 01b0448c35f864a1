#pragma once
// The tutorial screen: the one view every tutorial flow draws on (backgrounds, the staff window
// in its tap and button forms, the opening episode, the terms, kind, sex and naming panels, the
// how-to-play menu, a guide window holding a copy of one help panel, and guide markers). The
// screen decides nothing: flows show and hide its parts and write its texts through V, and
// learn of a press by assigning m_kickcb (or Kick); the screen never changes its own panel's
// visibility when kicked or answering.
//
// Sources: UITutoControl.cpp (the machine and visibility), UITutoControlTexts.cpp (texts, kind,
// sex, name), UITutoControlGuide.cpp (guide window and markers), UITutoControlEpisode.cpp (the
// episode wipe).
//
//   UITutoControl::V->show(true);
//   UITutoControl::V->show_TypeSelectBG(true);
//   UITutoControl::V->Kick([this](const std::string& name) { m_btn = name; m_bUIDone = true; });
#include <string>
#include <vector>

#include "data/HAMSTERTYPE.h"
#include "data/Sex.h"
#include "engine/Node.h"
#include "framework/UIWindowMachine.h"

class UITutoControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UITutoControl)
public:
    using Base = UIWindowMachine<UIKickInterface>;

    enum class Mode { sellang = 0, expmodal = 1, inpuname = 2, btnexpmodal = 3 };

    static constexpr const char* TEMPLATE_NAME = "tutorialUI";
    // The failure of show_parts for a node the panel lacks; the node's name follows.
    static constexpr const char* kMissingPart = "Unexpected! { 77E186B9 - A052 - 4A10 - B608 - 07AF3C9B7A96 } ";
    static constexpr const char* kNoGuideKey = "{7E9AD883-4A97-4672-8F3A-FED5A65B5E85}";
    static constexpr const char* kNoHelpPanel = " {E5AEE2B1-11AB-459A-B062-AB0E7525CE3B}";
    static constexpr const char* kNoDjanIcon = "{989E826C-B43A-4581-AC1E-95207BC44931}";
    static constexpr const char* kMarkerParent = "Image_TutorialMaker";
    static constexpr const char* kGuideHolder = "reproot";

    static inline UITutoControl* V = nullptr;

    // The marker now shown (or hidden by an empty type), and the type last shown.
    engine::Ref<engine::Node> active_maker;
    std::string maker_str;
    float MOVEDISTANCE = 800.0f;
    float TIMEDISTANCE = 10.0f;
    int TextLine = 7;
    bool isanimend = false;
    Mode m_mode = Mode::sellang;

    ~UITutoControl() override;

    // --- Visibility.
    void show(bool b) override { Base::show(b); }
    // The named node under the panel on or off; a missing node throws kMissingPart + name.
    void show_parts(const std::string& name, bool b);
    void show_ExplanationBG(bool b) { show_parts("Image_ExplanationBG", b); }
    void show_TutorialBG(bool b) { show_parts("Image_TutorialBG", b); }
    void show_GuidWindow(bool b) { show_parts("Image_GuidWindow", b); }
    void show_TypeSelectBG(bool b) { show_parts("Image_TypeSelectBG", b); }
    void show_TypeDecideBG(bool b) { show_parts("Image_TypeDecideBG", b); }
    void show_TransBG(bool b) { show_parts("Image_TransBG", b); }
    void show_WhiteBG(bool b) { show_parts("Image_WhiteBG", b); }
    void show_GenderSelectBG(bool b) { show_parts("Image_GenderSelectBG", b); }
    void show_GenderDecideBG(bool b) { show_parts("Image_GenderDecideBG", b); }
    void show_StartSelectBG(bool b) { show_parts("Image_StartSelectBG", b); }
    void show_NamingBG(bool b) { show_parts("Image_NamingBG", b); }
    void show_AgreeBG(bool b) { show_parts("Image_AgreeBG", b); }
    void show_TutorialEpisode(bool b) { show_parts("Image_TutorialEpisode", b); }
    void show_TutorialWindowTap(bool b) { show_parts("Image_TutorialWindowTap", b); }
    void show_LanguageBG(bool b) { show_parts("Image_LanguageBG", b); }
    void show_ButtonTutorialWindowBG(bool b) { show_parts("Image_ButtonTutorialWindowBG", b); }
    void show_TutorialMaker(bool b) { show_parts(kMarkerParent, b); }
    void show_TutorialWindowButton(bool b) { show_parts("Image_TutorialWindowButton", b); }
    // The eighteen parts hidden, the panel's own visibility kept.
    void hide_all();
    // The parts hide_all hides, in its order.
    static const std::vector<std::string>& AllParts();

    // --- Texts and panels (UITutoControlTexts.cpp).
    // The fixed texts into the panel, then the kind names.
    void set_text();
    void set_text(engine::Node* panel);
    // The kind names of the animal being raised, and the button offering the other kind while
    // that kind has never been played.
    void set_hamster_type_name(engine::Node* panel);
    void set_type(HAMSTERTYPE type);
    void set_gender(Sex sex);
    void reset_inputname();
    // The length of the field's text in 16-bit units.
    static int get_namelen(engine::Node* input);
    void enable_okbtn(bool ok);
    // A name as the naming field keeps it: control characters dropped, cut to
    // PP::kNameMaxLength 16-bit units without splitting a character.
    static std::string FitName(const std::string& text);
    // The tap-form staff window at that world position.
    void move_serifwindow(float x, float y, float z);

    // --- Guide window and markers (UITutoControlGuide.cpp).
    void change_guidwindow(const std::string& name);
    void change_guidmaker(const std::string& type);
    // The help panel the guide name selects by its first matching key; empty for none.
    static std::string GuidePanelOf(const std::string& name);

    // --- Episode (UITutoControlEpisode.cpp): starts the wipe on G::mono; isanimend is false
    // at once and true when it has ended.
    void setEpisodeAnim();

    // --- The machine.
    void S_INIT(bool bFirst) override;
    void S_SETEVENT(bool bFirst) override;
    void S_ADJUST(bool bFirst);
    void S_WAIT_KICK(bool bFirst) override;
    void S_SETUPMODE(bool bFirst);
    void S_WAIT_EVENT(bool bFirst) override;
    void S_RETURN_CB(bool bFirst);

    // The sound a press of the tutorial panel's button plays.
    static SoundManager::SE_KIND SoundOf(const std::string& buttonName);

protected:
    const char* TemplateName() const override { return TEMPLATE_NAME; }

private:
    // The first node of that name under the panel, or null.
    engine::Node* Find(const std::string& name) const;
    void WriteFixedTexts(engine::Node* panel);
    // The naming field keeps every text it is given to FitName.
    void LimitNameField();
    void LocaliseHelpPanel(engine::Node* clone, const std::string& panelName);
};

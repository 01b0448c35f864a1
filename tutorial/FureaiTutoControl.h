#pragma once
// The stroking tutorial: pages in the guide's balloon that teach the double tap, then the
// strokes, then ask whether to go through it again. It sleeps until the main flow wakes it with
// Resume, and meets the main flow and the stroking scene at three points through the tri-state
// flags G::fureai_plunge, G::fureai_begin and G::fureai_exit: it sets a flag false and waits;
// the partner, arriving, sets it true and waits; the tutorial shows its pages and unsets it.
#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "framework/StateStepper.h"

class FureaiTutoControl : public engine::Component, public StateStepper<FureaiTutoControl> {
public:
    using StateOwner = FureaiTutoControl;

    // The error line when woken although the tutorial is done.
    static constexpr const char* kWokenWhenDone = "{F193E941-5EBF-4B87-848A-16505280719B}";
    // The pause between the double tap and the success balloon, in seconds.
    static constexpr double kPlungePause = 0.5;

    static inline FureaiTutoControl* V = nullptr;

    // The machine is not stepped while true.
    bool m_stopflg = false;
    // Set by Resume, cleared when the tutorial starts waiting for the flag.
    bool m_resume = false;
    // The page series now shown: its name prefix, its "num" text and the page, from 1.
    std::string m_sermsg_id;
    int m_sermsg_num = 0;
    int m_sermsg_idx = 0;
    // Resume calls so far.
    int m_resume_count = 0;

    void Awake() override;
    void Update() override;
    ~FureaiTutoControl() override;

    // Lets the tutorial run on from where it stopped.
    void Resume();
    // Closes the balloon and stops the tutorial.
    void Stop();
    // The stored result, G::fureai_tuto_done.
    std::optional<bool> m_tutodone() const;
    void set_m_tutodone(std::optional<bool> v);

    void S_START(bool bFirst);
    void S_init(bool bFirst);
    void S_wait(bool bFirst);
    void S_error(bool bFirst);
    void S_setmsg(bool bFirst);
    void S_GSB000(bool bFirst);
    void S_semsg(bool bFirst);
    void S_msg_read_num(bool bFirst);
    void S_msg_init(bool bFirst);
    void S_msg_show(bool bFirst);
    void S_msg_next(bool bFirst);
    void S_msg_prev(bool bFirst);
    void S_msg_hide(bool bFirst);
    void S_RET000(bool bFirst);
    void S_touchseyo(bool bFirst);
    void S_catch_plunge(bool bFirst);
    void S_onesanhide(bool bFirst);
    void S_WT(bool bFirst);
    void S_touchseyo1(bool bFirst);
    void S_onesanhide1(bool bFirst);
    void S_fureai_plunge_off(bool bFirst);
    void S_catch_begin(bool bFirst);
    void S_beginmsg(bool bFirst);
    void S_GSB001(bool bFirst);
    void S_fureai_begin_end(bool bFirst);
    void S_catch_exit(bool bFirst);
    void S_endmsg(bool bFirst);
    void S_GSB002(bool bFirst);
    void S_0008(bool bFirst);
    void S_0009(bool bFirst);
    void S_endflg_off(bool bFirst);
    void S_endflg_off2(bool bFirst);
    void S_Tuto_off(bool bFirst);
    void S_BACKTO(bool bFirst);

private:
    // A callback that stores the answer in the field, unless this component is gone.
    std::function<void(bool)> Answer(std::optional<bool> FureaiTutoControl::*field);

    std::optional<bool> m_page_answer;  // true: next, false: back
    std::optional<bool> m_suc_answer;
    std::optional<bool> m_ask_answer;   // true: No
    double m_wait_end = 0.0;
};
